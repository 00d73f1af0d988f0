/*
 * Turns the exhaust points of a ship's mesh into particle plumes and into ribbons. Both holders
 * keep raw pointers to pooled effects, create a missing one during Update and null the pointer
 * when OnEffectReleased reports it gone. SetUp must run before Update, as it finds the mesh
 * points. A ribbon's Update records positions and queues the holder with the camera's trail
 * system, whose Render then draws the queued holders texture by texture. The trail parameters are
 * one shared set that each ribbon reads as it runs.
 */
#include "Kt/Render/Effect/ExhaustTrailEffect.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/Texture.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"

namespace Yarv
{

namespace
{

ExhaustTrailDef s_ExhaustTrailDef;

// An entity without a rigid body counts as standing still, so its plumes emit nothing and it gets
// no new trails.
float GetSpeed(const Entity& entity)
{
    const IRigidBody* const pBody = entity.GetIRigidBodyPtr();
    return pBody != nullptr ? pBody->GetLinearVelocity().GetLength() : 0.0f;
}

// Null also while the mesh data is not loaded yet, so callers need only one test before they read
// mesh points.
const Mesh* GetLoadedMesh(const Entity& entity)
{
    const Mesh* const pMesh = IMesh::GetEntityMesh(&entity);
    return pMesh != nullptr && pMesh->GetData().isLoaded ? pMesh : nullptr;
}

bool IsExhaustPoint(const Mesh& mesh, int pointIndex)
{
    return mesh.GetMeshPoint(pointIndex).m_DataString == L"Exhaust";
}

} // namespace

void ExhaustTrailDef::Read(Archive& archive)
{
    archive.ReadFloat(L"segmentLifeTime", segmentLifeTime);
    archive.ReadFloat(L"segmentMaxLength", segmentMaxLength);
    archive.ReadFloat(L"segmentMaxAngle", segmentMaxAngle);
}

void ExhaustTrailDef::Write(Archive& archive) const
{
    archive.WriteFloat(L"segmentLifeTime", segmentLifeTime);
    archive.WriteFloat(L"segmentMaxLength", segmentMaxLength);
    archive.WriteFloat(L"segmentMaxAngle", segmentMaxAngle);
}

void LoadExhaustTrailDef()
{
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, L"GameInfo", ExhaustTrailDef::FILE_NAME, false))
    {
        return;
    }
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return;
    }
    // The file is read into a copy, so a file that fails halfway cannot leave a mix of old and new
    // parameters.
    ExhaustTrailDef read = s_ExhaustTrailDef;
    read.Read(*pArchive);
    // Asked before CloseArchive, since the archive must not be touched once it is closed.
    const bool hasFailed = pArchive->HasFailed();
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    if (hasFailed)
    {
        LOG(L"ExhaustTrailDef: '%s' is damaged; the trail parameters stay as they were.\n", path.GetText());
        return;
    }
    s_ExhaustTrailDef = read;
}

const ExhaustTrailDef& GetExhaustTrailDef()
{
    return s_ExhaustTrailDef;
}

ExhaustTrailDef& GetMutableExhaustTrailDef()
{
    return s_ExhaustTrailDef;
}

// --- ExhaustParticleEffect ---

void ExhaustParticleEffect::SetUp(const wchar_t* definitionName, MeshPointList* pPointList)
{
    // Lets go of the effects and the point list of an earlier SetUp, which makes a repeated call
    // possible and the assert below hold.
    Clear();
    m_pDefinitionName = definitionName != nullptr ? definitionName : L"";
    const Mesh* const pMesh = GetLoadedMesh(*m_pEntity);
    if (pMesh == nullptr || pPointList == nullptr)
    {
        return;
    }
    ASSERT_TEXT(m_pPointList == nullptr, L"exhaustParticleEffectMeshDefData == NULL");
    m_pPointList = pPointList;
    // Only the first user of a shared list scans the mesh. With three ships on one list the count
    // goes 1, 2, 3, and the second and third take the indices as found.
    if (pPointList->setupReferenceCount == 0)
    {
        pPointList->pointIndices.Clear();
        for (int i = 0; i < pMesh->GetNumMeshPoints() && pPointList->pointIndices.Size() < MAX_POINTS; ++i)
        {
            if (IsExhaustPoint(*pMesh, i))
            {
                pPointList->pointIndices.PushBack(i);
            }
        }
    }
    ++pPointList->setupReferenceCount;
    // One empty slot for each point; Update fills them. Slot i belongs to pointIndices[i], so the
    // two lists must keep the same order and size.
    for (int i = 0; i < pPointList->pointIndices.Size(); ++i)
    {
        m_Effects.PushBack(nullptr);
    }
}

void ExhaustParticleEffect::Clear()
{
    StopAll();
    m_Effects.Clear();
    if (m_pPointList == nullptr)
    {
        return;
    }
    --m_pPointList->setupReferenceCount;
    ASSERT_TEXT(m_pPointList->setupReferenceCount >= 0, L"exhaustParticleEffectMeshDefData->setupReferenceCount >= 0");
    // The last user empties the list, so the next SetUp scans its mesh afresh.
    if (m_pPointList->setupReferenceCount <= 0)
    {
        m_pPointList->setupReferenceCount = 0;
        m_pPointList->pointIndices.Clear();
    }
    m_pPointList = nullptr;
}

void ExhaustParticleEffect::Update(int camera)
{
    const Mesh* const pMesh = GetLoadedMesh(*m_pEntity);
    if (pMesh != nullptr && m_pPointList != nullptr)
    {
        for (int i = 0; i < m_Effects.Size(); ++i)
        {
            // A null slot is either new or was nulled by OnEffectReleased, so an evicted plume is
            // created again at the next Update.
            if (m_Effects[i] != nullptr)
            {
                continue;
            }
            const Mesh::Point& point = pMesh->GetMeshPoint(m_pPointList->pointIndices[i]);
            const AttachedEffectInfo info = AttachedEffectInfo::MakeExhaust(
                m_pDefinitionName, m_pEntity, GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, point.m_Position),
                GalaxyOrientation(GALAXY_SPACE_RELATIVE, point.m_Orientation));
            // A random delay of up to one second keeps the plumes from starting in step. It must
            // not come from the deterministic stream, because this code runs only for entities
            // that a camera shows, and the draws would then depend on the view.
            const float startDelay = g_Core.GetNonDeterministicRandomStream().GetFloat(0.0f, 1.0f);
            AttachedEffect* const pEffect =
                g_EffectSystem.CreateAttachedEffect(nullptr, info, AttachedEffectType::Exhaust, startDelay);
            if (pEffect != nullptr)
            {
                m_Effects[i] = pEffect;
                pEffect->SetReference(this);
                // SetColor reaches only the effects that exist when it is called, so a new one
                // gets the stored colour here.
                pEffect->SetOverrideColor(m_Color);
            }
        }
    }
    const bool isMoving = GetSpeed(*m_pEntity) > 1.0f;
    float distance = 0.0f;
    // Far means beyond 50 radii: an entity of radius 4 is far from a distance above 200. Without a
    // measured distance it counts as near.
    const bool isFar = g_EffectSystem.GetView().GetDistanceToCamera(*m_pEntity, camera, distance) &&
                       distance > 50.0f * ISpatial::GetEntityRadius(m_pEntity);
    for (int i = 0; i < m_Effects.Size(); ++i)
    {
        if (AttachedEffect* const pEffect = m_Effects[i])
        {
            // Three cases: standing still passes 0 and true, moving and far 1 and true, moving and
            // near 1 and false.
            pEffect->SetEmitCountLimit(isMoving ? 1 : 0, isMoving ? isFar : true);
            pEffect->KeepAlive();
        }
    }
}

void ExhaustParticleEffect::StopAll()
{
    for (int i = 0; i < m_Effects.Size(); ++i)
    {
        if (AttachedEffect* const pEffect = m_Effects[i])
        {
            pEffect->Stop();
            // Nulled first, because ClearReference calls back into OnEffectReleased, which then
            // finds nothing left to change.
            m_Effects[i] = nullptr;
            pEffect->ClearReference(this);
        }
    }
}

void ExhaustParticleEffect::SetColor(const Color& color)
{
    m_Color = color;
    for (int i = 0; i < m_Effects.Size(); ++i)
    {
        if (m_Effects[i] != nullptr)
        {
            m_Effects[i]->SetOverrideColor(color);
        }
    }
}

// The call can come from the destructor of EffectWithReference, when the derived part of the
// effect is already gone, so pEffect is only compared and never used. The slot is converted to the
// base type because the base may lie at another address than the whole object.
void ExhaustParticleEffect::OnEffectReleased(EffectWithReference* pEffect)
{
    for (int i = 0; i < m_Effects.Size(); ++i)
    {
        if (m_Effects[i] != nullptr && static_cast<EffectWithReference*>(m_Effects[i]) == pEffect)
        {
            m_Effects[i] = nullptr;
        }
    }
}

// --- ExhaustTrailEffect ---

void ExhaustTrailEffect::Segment::Load(Archive&)
{
    ASSERT_TEXT(false, L"false");
}

void ExhaustTrailEffect::Segment::Save(Archive&) const
{
    ASSERT_TEXT(false, L"false");
}

void ExhaustTrailEffect::TrailEffect::Init(const TrailEffectInfo& info, float startDelay)
{
    SetStartDelay(startDelay);
    m_pEntity = info.pEntity;
    SetCapacity(ExhaustTrailEffect::GetCapacity());
}

// Expiry follows the game clock and not the time step. A trail whose ship is no longer updated
// thus still shrinks, until IsFinished holds.
void ExhaustTrailEffect::TrailEffect::Update(float)
{
    RemoveExpired(g_EffectSystem.GetGameTime());
}

void ExhaustTrailEffect::TrailEffect::RemoveExpired(float gameTime)
{
    const float lifeTime = GetExhaustTrailDef().segmentLifeTime;
    // Positions are stored in order of time, so the loop can stop at the first one still alive.
    // With a life time of 1, a position recorded at 10.0 stays at 11.0 and is gone at 11.5.
    while (m_Segments.Size() > 0 && gameTime > m_Segments[0].time + lifeTime)
    {
        m_Segments.PopFront();
    }
}

void ExhaustTrailEffect::TrailEffect::SetCapacity(int capacity)
{
    // Called at each update, so the ring is touched only on a real change; otherwise the recorded
    // positions would be lost each time.
    if (capacity != m_Segments.MaxSize())
    {
        ASSERT_TEXT(capacity <= MAX_SEGMENTS, L"c <= 20");
        m_Segments.SetMaxSize(capacity);
    }
}

void ExhaustTrailEffect::TrailEffect::AddPosition(const GalaxyPosition& position, float gameTime, int capacity)
{
    SetCapacity(capacity);
    if (capacity <= 0)
    {
        return;
    }
    // Expired positions go before the distance test: if that empties the ring, the point is
    // recorded however little it moved.
    RemoveExpired(gameTime);
    // Measured from the newest recorded position, so small steps add up. With a maximum length of
    // 20 and steps of 8 along a line, the third step records (24 > 20).
    if (m_Segments.Size() == 0 || GalaxyPosition::Difference(m_Segments.Back().position, position).GetLength() >
                                      GetExhaustTrailDef().segmentMaxLength)
    {
        Segment segment;
        segment.position = position;
        segment.time = gameTime;
        m_Segments.PushBackDroppingOldest(segment);
    }
}

// Each pair of neighbouring positions gives one quad, unless the pair has no direction or no
// visible width. The quads are therefore packed by quadCount, which can fall behind k.
int ExhaustTrailEffect::TrailEffect::BuildQuads(const GalaxyPosition& cameraPosition, const Color& color, float width,
                                                Quad (&quads)[MAX_SEGMENTS]) const
{
    const int count = m_Segments.Size();
    int quadCount = 0;
    for (int k = 0; k + 1 < count; ++k)
    {
        const Vector3 older = GalaxyPosition::Difference(cameraPosition, m_Segments[k].position);
        const Vector3 newer = GalaxyPosition::Difference(cameraPosition, m_Segments[k + 1].position);
        const Vector3 along = newer - older;
        // Two positions at the same place give no direction to build a quad along.
        if (along.GetLength() <= 0.0f)
        {
            continue;
        }
        // Turned about its own line to face the camera.
        const Vector3 across = Vector3::GetCross(older + along * 0.5f, along);
        // Zero when the pair's line runs through the camera: seen end on, it has no sideways
        // direction to normalise.
        if (across.GetLength() <= 0.0f)
        {
            continue;
        }
        const Vector3 halfWidth = across.GetNormalized() * (width * 0.5f);
        Quad& quad = quads[quadCount];
        quad.corners[0] = newer - halfWidth;
        quad.corners[1] = newer + halfWidth;
        // The older edge is the newer edge of the quad before, so that the ribbon has no seams.
        quad.corners[2] = quadCount > 0 ? quads[quadCount - 1].corners[1] : older + halfWidth;
        // After a skipped pair, the last quad built is still the one joined, so the ribbon bridges
        // the gap.
        quad.corners[3] = quadCount > 0 ? quads[quadCount - 1].corners[0] : older - halfWidth;
        quad.newerColor = color;
        // Opacity grows towards the ship. With five positions the newer edges get 0, 0.2, 0.4 and
        // 0.6 of the colour's alpha and the older edges 0, 0, 0.2 and 0.4, so where quads meet the
        // alpha matches.
        quad.newerColor.a *= static_cast<float>(k) / static_cast<float>(count);
        quad.olderColor = color;
        quad.olderColor.a *= k == 0 ? 0.0f : static_cast<float>(k - 1) / static_cast<float>(count);
        ++quadCount;
    }
    return quadCount;
}

void ExhaustTrailEffect::TrailEffect::Render(const GalaxyPosition& cameraPosition, const Color& color,
                                             float width) const
{
    Quad quads[MAX_SEGMENTS];
    const int count = BuildQuads(cameraPosition, color, width, quads);
    // In the order of the quad's corners: the first coordinate runs across the ribbon, the second
    // from the newer to the older edge, so each quad shows the whole texture once.
    const Prim3D::TextureCoord coords[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int i = 0; i < count; ++i)
    {
        g_Prim3D.RenderQuad(quads[i].corners, quads[i].newerColor, quads[i].olderColor, coords);
    }
}

// The trails are not deleted, only unlinked, so that none of them calls a dead holder later. This
// has to happen in this destructor, while OnEffectReleased still resolves to this class.
ExhaustTrailEffect::~ExhaustTrailEffect()
{
    for (int i = 0; i < m_Trails.Size(); ++i)
    {
        if (TrailEffect* const pTrail = m_Trails[i].pTrail)
        {
            m_Trails[i].pTrail = nullptr;
            pTrail->ClearReference(this);
        }
    }
}

int ExhaustTrailEffect::GetCapacity()
{
    const float detail = Settings::IsSetup() ? Settings::GetFloat(SettingIndex::ExhaustTrailDetail) : 1.0f;
    // Rounded down, then clamped: a detail of 0.5 gives 10 positions, 0.04 gives 0 and switches
    // trails off, and 2.0 is held at 20.
    const int capacity = static_cast<int>(detail * static_cast<float>(MAX_SEGMENTS));
    return capacity < 0 ? 0 : (capacity > MAX_SEGMENTS ? MAX_SEGMENTS : capacity);
}

void ExhaustTrailEffect::SetUp(const wchar_t* textureName, float width)
{
    ASSERT_TEXT(width > 0.0f, L"width > 0.0f");
    // Only the pointer is kept, so the caller's string must outlive this object.
    m_pTextureName = textureName != nullptr ? textureName : L"";
    m_Width = width;
    m_Trails.Clear();
    const Mesh* const pMesh = GetLoadedMesh(*m_pEntity);
    // Takes the first four exhaust points in mesh order. If the mesh is not loaded there are no
    // trails, and Update does not search again.
    for (int i = 0; pMesh != nullptr && i < pMesh->GetNumMeshPoints() && m_Trails.Size() < MAX_TRAILS; ++i)
    {
        if (IsExhaustPoint(*pMesh, i))
        {
            Pair pair;
            pair.pointIndex = i;
            m_Trails.PushBack(pair);
        }
    }
}

void ExhaustTrailEffect::Update(int camera)
{
    const int capacity = GetCapacity();
    // With trails switched off the holder is not queued, so ribbons that still hold positions
    // vanish at once.
    if (capacity <= 0)
    {
        return;
    }
    const bool isMoving = GetSpeed(*m_pEntity) > 1.0f;
    for (int i = 0; i < m_Trails.Size(); ++i)
    {
        // Only a moving ship asks for a trail. If none is given, the slot stays null and the next
        // Update tries again.
        if (m_Trails[i].pTrail == nullptr && isMoving)
        {
            TrailEffectInfo info;
            info.pEntity = m_pEntity;
            if (TrailEffect* const pTrail = g_EffectSystem.CreateTrailEffect(info))
            {
                m_Trails[i].pTrail = pTrail;
                pTrail->SetReference(this);
            }
        }
    }
    ExhaustTrailEffectSystem* const pSystem = g_CameraSystem.GetExhaustTrailSystem(static_cast<CameraID>(camera));
    const bool isRealTime =
        Settings::IsSetup() ? Settings::GetBool(SettingIndex::Kt_EXHAUSTTRAILUPDATEINREALTIME) : true;
    const int32_t stamp = g_EffectSystem.GetGameTimeStamp();
    // Outside real-time mode, positions are recorded once per game time stamp. A further call with
    // the same stamp may be for another camera, so the holder is still queued there.
    if (!isRealTime && stamp == m_LastUpdateTime)
    {
        if (m_HasSegments && pSystem != nullptr)
        {
            pSystem->Add(this);
        }
        return;
    }
    m_LastUpdateTime = stamp;
    m_HasSegments = false;
    const Mesh* const pMesh = GetLoadedMesh(*m_pEntity);
    const float gameTime = g_EffectSystem.GetGameTime();
    const GalaxyBasis basis = g_EffectSystem.GetView().GetRenderBasis(*m_pEntity, camera);
    for (int i = 0; i < m_Trails.Size(); ++i)
    {
        TrailEffect* const pTrail = m_Trails[i].pTrail;
        if (pTrail == nullptr)
        {
            continue;
        }
        if (pMesh != nullptr && isMoving)
        {
            const Vector3& point = pMesh->GetMeshPoint(m_Trails[i].pointIndex).m_Position;
            // The mesh point is turned by the entity's drawn rotation and added to its drawn
            // position, so the ribbon starts where the camera shows the exhaust.
            pTrail->AddPosition(basis.position + point * basis.rotation, gameTime, capacity);
        }
        else
        {
            // Nothing new is recorded, but the ring still follows the detail setting and the old
            // positions still run out.
            pTrail->SetCapacity(capacity);
            pTrail->RemoveExpired(gameTime);
        }
        m_HasSegments = m_HasSegments || pTrail->GetSegments().Size() > 0;
    }
    if (m_HasSegments && pSystem != nullptr)
    {
        pSystem->Add(this);
    }
}

// Colour and width are read at drawing time, not stored with the positions, so a change shows
// along the whole ribbon.
void ExhaustTrailEffect::Render(int camera) const
{
    const GalaxyPosition& cameraPosition = g_CameraSystem.GetGalaxyCamera(static_cast<CameraID>(camera)).GetPosition();
    for (int i = 0; i < m_Trails.Size(); ++i)
    {
        if (const TrailEffect* const pTrail = m_Trails[i].pTrail)
        {
            pTrail->Render(cameraPosition, m_Color, m_Width);
        }
    }
}

// Compares base pointers only, for the same reason as in ExhaustParticleEffect.
void ExhaustTrailEffect::OnEffectReleased(EffectWithReference* pEffect)
{
    for (int i = 0; i < m_Trails.Size(); ++i)
    {
        if (m_Trails[i].pTrail != nullptr && static_cast<EffectWithReference*>(m_Trails[i].pTrail) == pEffect)
        {
            m_Trails[i].pTrail = nullptr;
        }
    }
}

// --- ExhaustTrailEffectSystem ---

void ExhaustTrailEffectSystem::Add(ExhaustTrailEffect* pHolder)
{
    for (int i = 0; i < m_Groups.Size(); ++i)
    {
        Group& group = m_Groups[i];
        // Names are compared by text, so equal names held in different strings share a group.
        if (String::Compare(group.textureName, pHolder->GetTextureName()) != 0)
        {
            continue;
        }
        if (group.holders.Size() < MAX_HOLDERS - 1)
        {
            group.holders.PushBack(pHolder);
        }
        else if (!m_HasReportedHolders)
        {
            // Clear does not reset this flag, so a full group is logged once per system, not once
            // per frame; the holder is left out either way.
            m_HasReportedHolders = true;
            LOG(L"*** No more space for Exhaust Trail Effect ***\n");
        }
        return;
    }
    // One texture group only: more would cost a texture switch per frame for little gain.
    if (m_Groups.Size() < 1)
    {
        Group& group = *m_Groups.PushBackDefault();
        // The group borrows the name and the holder pointers, so both must stay alive until Clear.
        group.textureName = pHolder->GetTextureName();
        group.holders.Clear();
        group.holders.PushBack(pHolder);
    }
    else if (!m_HasReportedGroups)
    {
        m_HasReportedGroups = true;
        LOG(L"*** No more space for another unique texture Exhaust Trail Effect ***\n");
    }
}

// Each group is one Start and Stop batch with its own texture; the holders only add quads in
// between. The groups are not emptied here, which is left to Clear.
void ExhaustTrailEffectSystem::Render(int camera)
{
    for (int i = 0; i < m_Groups.Size(); ++i)
    {
        const Group& group = m_Groups[i];
        g_Prim3D.Start(Primative::TRIANGLE,
                       g_CameraSystem.GetGalaxyCamera(static_cast<CameraID>(camera)).GetViewProjection(),
                       PipelineEffectID::PARTICLE_ADDITIVE, g_EffectSystem.GetTexture(group.textureName));
        for (int j = 0; j < group.holders.Size(); ++j)
        {
            group.holders[j]->Render(camera);
        }
        g_Prim3D.Stop();
    }
}

} // namespace Yarv
