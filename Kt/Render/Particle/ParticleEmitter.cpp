/*
 * Turns emitter settings into newborn particles: how many to spawn in a time step, then where each
 * one starts, which way it faces and how it moves. Settings arrive through Load or CopyFrom. Load
 * only fills fields, so AcquireResources has to follow it to fetch the textures, mesh and
 * animation, and ReleaseResources has to run before destruction. For a step, GetEmitCount gives
 * the number of particles and InitParticle prepares one at a time, setting the shared values
 * before the derived class's SpawnShape places it. The derived classes also add their own settings
 * through LoadKind, SaveKind and CopyKind. Random values come from the caller's stream, so the
 * order of the draws is part of the result.
 */
#include "Kt/Render/Particle/ParticleEmitter.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"

#include <cmath>

namespace Yarv
{

namespace
{

// The name tables below are looked up by enum value, so the order of the strings has to follow the
// order of the enumerators.
const wchar_t* const EMITTER_TYPE_NAMES[] = {L"Point", L"Sphere", L"Ring", L"MeshSurface"};
const wchar_t* const AFFECTOR_TYPE_NAMES[] = {L"ColorOscillator",
                                              L"Drag",
                                              L"Fade",
                                              L"Jitter",
                                              L"KillParticlesNearPoint",
                                              L"LinearBoundedInflate",
                                              L"LinearForceInDirection",
                                              L"LinearForceToPoint",
                                              L"LinearInflate",
                                              L"RotateAboutAxis",
                                              L"SizeOscillator",
                                              L"Exposed_By_Controller"};
// Load and Save hand these names to ArchiveEnum through GetName, so treat their spelling and order
// as part of the saved form.
const wchar_t* const FRAME_SPAWN_TYPE_NAMES[] = {L"FirstFrame", L"SequentialFrames", L"RandomFrames"};

// Gives ArchiveEnum::Read and Write a plain function to call for the names of pipeline effects, in
// the same form as the GetName functions below.
const wchar_t* GetEffectName(PipelineEffectID::Enum value)
{
    return PipelineEffectID::ToString(value);
}

// A random draw whose bounds may be out of order (reported by the caller): taken as they are.
float Uniform(RandomStream& stream, float minimum, float maximum)
{
    // Bounds of 2 and 6 with a draw of 0.25 give 3. Reversed bounds still give a value between the
    // two, and equal bounds give that value, though a number is taken from the stream all the
    // same.
    return minimum + stream.GetUnitFloat() * (maximum - minimum);
}

// Takes a vector from an emitter's own axes to the space the axes are given in: x runs along
// cross, y along up and z along forward. The ring therefore lies in the cross and up plane with
// forward as its normal, and the sphere has its poles on forward.
Vector3 Local(const Matrix33& axes, float x, float y, float z)
{
    return axes.GetCross() * x + axes.GetUp() * y + axes.GetForward() * z;
}

} // namespace

// The constructor also uses this as the first name of a new emitter.
const wchar_t* ParticleEmitterType::GetName(Enum value)
{
    return ArchiveEnum::NameOf(value, EMITTER_TYPE_NAMES);
}

const wchar_t* ParticleAffectorType::GetName(Enum value)
{
    return ArchiveEnum::NameOf(value, AFFECTOR_TYPE_NAMES);
}

const wchar_t* TextureAnimationSpawnType::GetName(Enum value)
{
    return ArchiveEnum::NameOf(value, FRAME_SPAWN_TYPE_NAMES);
}

// Picks a unit vector evenly over the sphere. Slices of equal height on a sphere have equal area,
// so an even z with an even angle around the z axis favours no region, which two evenly drawn
// angles would not achieve.
Vector3 ParticleRandom::GetRandomDirection(RandomStream& stream)
{
    const float z = stream.GetFloat(-1.0f, 1.0f);
    const float angle = stream.GetFloat(0.0f, MathConst::TwoPi());
    // The radius of the slice at height z: z = 0.6 gives r = 0.8, so the vector has length 1. The
    // clamp keeps rounding near z = 1 or -1 from putting a negative number under the root.
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(angle), r * std::sin(angle), z);
}

// Sets the name directly, not through SetName, so the owner is not asked to rename any references
// while the emitter is being built.
ParticleEmitter::ParticleEmitter(ParticleEmitterType::Enum type, ParticleSimulationDefinition* pOwner)
    : m_Type(type), m_pOwner(pOwner), m_Name(ParticleEmitterType::GetName(type))
{
}

// ReleaseResources must have been called already. The destructor only checks that the textures and
// mesh are gone and does not give them back itself.
ParticleEmitter::~ParticleEmitter()
{
    ASSERT_TEXT(m_pMesh == nullptr, L"m_pMesh == NULL");
    ASSERT_TEXT(m_Textures[0] == nullptr && m_Textures[1] == nullptr, L"m_Textures.At(i) == NULL");
    ASSERT_TEXT(m_NumTextures == 0, L"m_NumTextures == 0");
    // A loaded animation must be released before it is destroyed.
    m_TextureAnimation.Release();
}

// Renames the emitter and lets the owner update whatever refers to it by name. Null counts as an
// empty name, and a name that is too long is cut to fit.
void ParticleEmitter::SetName(const wchar_t* name)
{
    // The old text has to be copied before the assignment, since the owner needs both names to
    // find and replace its references.
    FixedString<NAME_SIZE> previous = m_Name;
    m_Name.AssignTruncated(name != nullptr ? name : L"");
    // The comparison uses the stored name after cutting, so a long name that is cut to the same
    // text as before causes no rename.
    if (m_pOwner != nullptr && !(previous == m_Name.GetText()))
    {
        m_pOwner->RenameEmitterReferences(previous.GetText(), m_Name.GetText());
    }
}

// The four offsets are a cached result of the anchor. Changing m_BillboardAnchor anywhere else
// would leave them describing the previous anchor, which is why Load and CopyFrom both go through
// here.
void ParticleEmitter::SetBillboardAnchor(int anchor)
{
    m_BillboardAnchor = anchor;
    const Billboard::AnchorOffsets offsets = Billboard::GetAnchorOffsets(anchor);
    m_AnchorLeft = offsets.left;
    m_AnchorTop = offsets.top;
    m_AnchorRight = offsets.right;
    m_AnchorBottom = offsets.bottom;
}

// Fills the settings shared by all kinds, then those of the derived class. It loads no textures,
// mesh or animation: it only stores their names for AcquireResources. Keys must be spelled as in
// Save, including their mixed capitals.
void ParticleEmitter::Load(Archive& archive)
{
    // Read into a local first so that SetName still finds the old name in m_Name and can pass it
    // to the owner.
    FixedString<NAME_SIZE> name;
    archive.ReadString(L"Name", name.GetText(), NAME_SIZE);
    SetName(name.GetText());
    archive.ReadBool(L"Enabled", m_Enabled);
    archive.ReadFloat(L"EmitRate", m_EmitRate);
    archive.ReadBool(L"HasInfiniteEmitCount", m_HasInfiniteEmitCount);
    archive.ReadInt(L"MaxEmitCount", m_MaxEmitCount);
    archive.ReadBool(L"hasEmitIntervals", m_HasEmitIntervals);
    archive.ReadFloat(L"emitIntervalRunDuration", m_EmitIntervalRunDuration);
    archive.ReadFloat(L"emitIntervalWaitDuration", m_EmitIntervalWaitDuration);
    archive.ReadFloat(L"ParticleLifeTime", m_ParticleLifeTime);
    archive.ReadFloat(L"ParticleMinStartLinearSpeed", m_ParticleMinStartLinearSpeed);
    archive.ReadFloat(L"ParticleMaxStartLinearSpeed", m_ParticleMaxStartLinearSpeed);
    archive.ReadFloat(L"ParticleMinStartAngularSpeed", m_ParticleMinStartAngularSpeed);
    archive.ReadFloat(L"ParticleMaxStartAngularSpeed", m_ParticleMaxStartAngularSpeed);
    archive.ReadFloat(L"ParticleMinStartRotation", m_ParticleMinStartRotation);
    archive.ReadFloat(L"ParticleMaxStartRotation", m_ParticleMaxStartRotation);
    ASSERT_TEXT(m_ParticleMinStartLinearSpeed <= m_ParticleMaxStartLinearSpeed,
                L"m_ParticleMinStartLinearSpeed <= m_ParticleMaxStartLinearSpeed");
    ASSERT_TEXT(m_ParticleMinStartAngularSpeed <= m_ParticleMaxStartAngularSpeed,
                L"m_ParticleMinStartAngularSpeed <= m_ParticleMaxStartAngularSpeed");
    archive.ReadFloat(L"ParticleStartMass", m_ParticleStartMass);
    archive.ReadColor(L"ParticleStartColor", m_ParticleStartColor);
    archive.ReadFloat(L"ParticleWidth", m_ParticleWidth);
    archive.ReadFloat(L"ParticleHeight", m_ParticleHeight);
    archive.ReadString(L"MeshName", m_MeshName.GetText(), 256);
    archive.ReadVector3(L"Position", m_Position);
    archive.ReadMatrix33(L"Orientation", m_Orientation);
    archive.ReadFloat(L"RotateAboutForward", m_RotateAboutForward);
    archive.ReadFloat(L"RotateAboutUp", m_RotateAboutUp);
    archive.ReadFloat(L"RotateAboutCross", m_RotateAboutCross);
    archive.ReadFloat(L"StartTime", m_StartTime);
    archive.ReadBool(L"HasInfiniteLifeTime", m_HasInfiniteLifeTime);
    archive.ReadFloat(L"TotalLifeTime", m_TotalLifeTime);
    // Starts from the present anchor and ends in SetBillboardAnchor, so the cached offsets are
    // worked out again from the value read.
    int anchor = m_BillboardAnchor;
    archive.ReadInt(L"BillboardAnchor", anchor);
    SetBillboardAnchor(anchor);
    archive.ReadInt(L"ParticleFacing", m_ParticleFacing);
    ASSERT_TEXT(m_ParticleFacing > -1 && m_ParticleFacing < ParticleFacing::EnumSize,
                L"m_ParticleFacing > -1 && m_ParticleFacing < ParticleFacing::EnumSize");
    ArchiveEnum::Read(archive, L"PipelineEffectID", m_PipelineEffectID, PipelineEffectID::COUNT, &GetEffectName);
    archive.ReadBool(L"AreParticlesAttached", m_AreParticlesAttached);
    // The stored count is only checked. The loop below reads NUM_TEXTURES names whatever the
    // archive says, so changing that constant changes the layout of saved emitters.
    int numTextures = NUM_TEXTURES;
    archive.ReadInt(L"numTextures", numTextures);
    ASSERT_TEXT(numTextures == NUM_TEXTURES, L"numTextures == 2");
    for (int i = 0; i < NUM_TEXTURES; ++i)
    {
        // Every slot uses the same key, so only the order of the calls tells the first texture
        // from the second. Save writes them in the same order.
        archive.ReadString(L"textureName", m_TextureNames[i].GetText(), 256);
    }
    archive.ReadString(L"textureAnimationName", m_TextureAnimationName.GetText(), 256);
    ArchiveEnum::Read(archive, L"textureAnimationSpawnType", m_TextureAnimationSpawnType,
                      TextureAnimationSpawnType::Count, &TextureAnimationSpawnType::GetName);
    archive.ReadFloat(L"textureAnimationOnParticleFPS", m_TextureAnimationOnParticleFPS);
    archive.ReadBool(L"ParticlesRotate", m_ParticlesRotate);
    archive.ReadInt(L"MeshParticleRotationAxisType", m_MeshParticleRotationAxisType);
    archive.ReadVector3(L"MeshParticleRotationAxis", m_MeshParticleRotationAxis);
    archive.ReadInt(L"RotationDirectionType", m_RotationDirectionType);
    // The derived settings come after the shared ones, and SaveKind stands in the same place in
    // Save. Keep the two in step.
    LoadKind(archive);
}

// Writes the settings under the same keys and in the same order as Load reads them. A new setting
// needs a line in Load, Save and CopyFrom alike. Loaded resources and the cached anchor offsets
// are left out because they can be rebuilt from the names and the anchor.
void ParticleEmitter::Save(Archive& archive) const
{
    archive.WriteString(L"Name", m_Name.GetText(), NAME_SIZE);
    archive.WriteBool(L"Enabled", m_Enabled);
    archive.WriteFloat(L"EmitRate", m_EmitRate);
    archive.WriteBool(L"HasInfiniteEmitCount", m_HasInfiniteEmitCount);
    archive.WriteInt(L"MaxEmitCount", m_MaxEmitCount);
    archive.WriteBool(L"hasEmitIntervals", m_HasEmitIntervals);
    archive.WriteFloat(L"emitIntervalRunDuration", m_EmitIntervalRunDuration);
    archive.WriteFloat(L"emitIntervalWaitDuration", m_EmitIntervalWaitDuration);
    archive.WriteFloat(L"ParticleLifeTime", m_ParticleLifeTime);
    archive.WriteFloat(L"ParticleMinStartLinearSpeed", m_ParticleMinStartLinearSpeed);
    archive.WriteFloat(L"ParticleMaxStartLinearSpeed", m_ParticleMaxStartLinearSpeed);
    archive.WriteFloat(L"ParticleMinStartAngularSpeed", m_ParticleMinStartAngularSpeed);
    archive.WriteFloat(L"ParticleMaxStartAngularSpeed", m_ParticleMaxStartAngularSpeed);
    archive.WriteFloat(L"ParticleMinStartRotation", m_ParticleMinStartRotation);
    archive.WriteFloat(L"ParticleMaxStartRotation", m_ParticleMaxStartRotation);
    archive.WriteFloat(L"ParticleStartMass", m_ParticleStartMass);
    archive.WriteColor(L"ParticleStartColor", m_ParticleStartColor);
    archive.WriteFloat(L"ParticleWidth", m_ParticleWidth);
    archive.WriteFloat(L"ParticleHeight", m_ParticleHeight);
    archive.WriteString(L"MeshName", m_MeshName.GetText(), 256);
    archive.WriteVector3(L"Position", m_Position);
    archive.WriteMatrix33(L"Orientation", m_Orientation);
    archive.WriteFloat(L"RotateAboutForward", m_RotateAboutForward);
    archive.WriteFloat(L"RotateAboutUp", m_RotateAboutUp);
    archive.WriteFloat(L"RotateAboutCross", m_RotateAboutCross);
    archive.WriteFloat(L"StartTime", m_StartTime);
    archive.WriteBool(L"HasInfiniteLifeTime", m_HasInfiniteLifeTime);
    archive.WriteFloat(L"TotalLifeTime", m_TotalLifeTime);
    archive.WriteInt(L"BillboardAnchor", m_BillboardAnchor);
    archive.WriteInt(L"ParticleFacing", m_ParticleFacing);
    ArchiveEnum::Write(archive, L"PipelineEffectID", m_PipelineEffectID, &GetEffectName);
    archive.WriteBool(L"AreParticlesAttached", m_AreParticlesAttached);
    archive.WriteInt(L"numTextures", NUM_TEXTURES);
    for (int i = 0; i < NUM_TEXTURES; ++i)
    {
        archive.WriteString(L"textureName", m_TextureNames[i].GetText(), 256);
    }
    archive.WriteString(L"textureAnimationName", m_TextureAnimationName.GetText(), 256);
    ArchiveEnum::Write(archive, L"textureAnimationSpawnType", m_TextureAnimationSpawnType,
                       &TextureAnimationSpawnType::GetName);
    archive.WriteFloat(L"textureAnimationOnParticleFPS", m_TextureAnimationOnParticleFPS);
    archive.WriteBool(L"ParticlesRotate", m_ParticlesRotate);
    archive.WriteInt(L"MeshParticleRotationAxisType", m_MeshParticleRotationAxisType);
    archive.WriteVector3(L"MeshParticleRotationAxis", m_MeshParticleRotationAxis);
    archive.WriteInt(L"RotationDirectionType", m_RotationDirectionType);
    SaveKind(archive);
}

// Takes over the settings of another emitter of the same kind. The name and owner stay as they
// are, so references to this emitter by name keep working. Resource pointers are not copied: this
// emitter fetches its own by name, and so releases only what it acquired.
void ParticleEmitter::CopyFrom(const ParticleEmitter& other)
{
    // CopyKind casts the other emitter to its own class without a check, so the types have to
    // match before it is called.
    ASSERT(other.m_Type == m_Type);
    m_Enabled = other.m_Enabled;
    m_EmitRate = other.m_EmitRate;
    m_HasInfiniteEmitCount = other.m_HasInfiniteEmitCount;
    m_MaxEmitCount = other.m_MaxEmitCount;
    m_HasEmitIntervals = other.m_HasEmitIntervals;
    m_EmitIntervalRunDuration = other.m_EmitIntervalRunDuration;
    m_EmitIntervalWaitDuration = other.m_EmitIntervalWaitDuration;
    m_ParticleLifeTime = other.m_ParticleLifeTime;
    m_ParticleMinStartLinearSpeed = other.m_ParticleMinStartLinearSpeed;
    m_ParticleMaxStartLinearSpeed = other.m_ParticleMaxStartLinearSpeed;
    m_ParticleMinStartAngularSpeed = other.m_ParticleMinStartAngularSpeed;
    m_ParticleMaxStartAngularSpeed = other.m_ParticleMaxStartAngularSpeed;
    m_ParticleMinStartRotation = other.m_ParticleMinStartRotation;
    m_ParticleMaxStartRotation = other.m_ParticleMaxStartRotation;
    m_ParticleStartMass = other.m_ParticleStartMass;
    m_ParticleStartColor = other.m_ParticleStartColor;
    m_ParticleWidth = other.m_ParticleWidth;
    m_ParticleHeight = other.m_ParticleHeight;
    m_MeshName = other.m_MeshName;
    m_Position = other.m_Position;
    m_Orientation = other.m_Orientation;
    m_RotateAboutForward = other.m_RotateAboutForward;
    m_RotateAboutUp = other.m_RotateAboutUp;
    m_RotateAboutCross = other.m_RotateAboutCross;
    m_StartTime = other.m_StartTime;
    m_HasInfiniteLifeTime = other.m_HasInfiniteLifeTime;
    m_TotalLifeTime = other.m_TotalLifeTime;
    SetBillboardAnchor(other.m_BillboardAnchor);
    m_ParticleFacing = other.m_ParticleFacing;
    m_PipelineEffectID = other.m_PipelineEffectID;
    m_AreParticlesAttached = other.m_AreParticlesAttached;
    for (int i = 0; i < NUM_TEXTURES; ++i)
    {
        m_TextureNames[i] = other.m_TextureNames[i];
    }
    m_TextureAnimationName = other.m_TextureAnimationName;
    m_TextureAnimationSpawnType = other.m_TextureAnimationSpawnType;
    m_TextureAnimationOnParticleFPS = other.m_TextureAnimationOnParticleFPS;
    m_ParticlesRotate = other.m_ParticlesRotate;
    m_MeshParticleRotationAxisType = other.m_MeshParticleRotationAxisType;
    m_MeshParticleRotationAxis = other.m_MeshParticleRotationAxis;
    m_RotationDirectionType = other.m_RotationDirectionType;
    CopyKind(other);
    // The names have just changed while the old resources are still held. They must be released
    // first, because AcquireResources expects empty pointers and would otherwise overwrite
    // references that still have to be given back.
    ReleaseResources();
    AcquireResources();
}

// Fetches what the stored names refer to. It expects to start with nothing held, so call
// ReleaseResources before calling it a second time. m_NumTextures counts the textures that were
// really obtained, not the names that were set.
void ParticleEmitter::AcquireResources()
{
    ASSERT_TEXT(m_pMesh == nullptr, L"m_pMesh == NULL");
    for (int i = 0; i < NUM_TEXTURES; ++i)
    {
        if (m_TextureNames[i].IsEmpty())
        {
            continue;
        }
        ASSERT(m_Textures[i] == nullptr);
        m_Textures[i] = g_TextureSystem.GetFileTexture(m_TextureNames[i].GetText(), true);
        if (m_Textures[i] != nullptr)
        {
            ++m_NumTextures;
        }
        // Slots have to be filled from the front. This reports a second texture whose first slot
        // is unnamed or failed to load. An empty second slot never gets here, because the loop has
        // already moved on.
        ASSERT_TEXT((i == 0) || (m_Textures[i - 1] != nullptr), L"(i == 0) || (m_Textures.At(i - 1) != NULL)");
    }
    if (!m_MeshName.IsEmpty())
    {
        m_pMesh = g_MeshSystem.GetMesh(m_MeshName.GetText(), Mesh::TextureLoadInfo());
    }
    m_TextureAnimation.Load(m_TextureAnimationName.GetText());
    // Can only be asked once the animation has been loaded above. The conflict is reported but
    // both stay loaded, and GetPrimaryTexture then settles it in favour of the animation.
    if (HasTextureAnimation() && m_Textures[0] != nullptr)
    {
        Report::ErrorBox(
            L"%s: ParticleEmitter has both a Primary Texture and a TextureAnimation set. Only one can be used.",
            m_pOwner != nullptr ? m_pOwner->GetName() : L"");
    }
}

// Gives back everything AcquireResources obtained and leaves the state that it and the destructor
// check for. Pointers are cleared as they are released, so a second call does not return a texture
// or mesh twice.
void ParticleEmitter::ReleaseResources()
{
    for (int i = 0; i < NUM_TEXTURES; ++i)
    {
        if (m_Textures[i] != nullptr)
        {
            g_TextureSystem.ReleaseFileTexture(m_Textures[i]);
            m_Textures[i] = nullptr;
        }
    }
    m_NumTextures = 0;
    if (m_pMesh != nullptr)
    {
        g_MeshSystem.ReleaseMesh(m_pMesh);
        m_pMesh = nullptr;
    }
    m_TextureAnimation.Release();
}

// An animation takes precedence over the first texture slot. Without one the result is null when
// that slot holds nothing, so callers have to allow for that.
const FileTexture* ParticleEmitter::GetPrimaryTexture() const
{
    return HasTextureAnimation() ? m_TextureAnimation.GetTexture() : m_Textures[0];
}

// Tells whether the emitter may still spawn, from the number spawned so far and the time on the
// same clock as m_StartTime. The count is checked first, so a used-up emitter stays inactive even
// with an infinite lifetime.
bool ParticleEmitter::IsActiveAt(int emittedCount, float time) const
{
    if (!m_HasInfiniteEmitCount && emittedCount >= m_MaxEmitCount)
    {
        return false;
    }
    if (m_StartTime > time)
    {
        return false;
    }
    // Both ends are included: a start of 2 with a lifetime of 3 is active from 2 up to and
    // including 5.
    return m_HasInfiniteLifeTime || time <= m_StartTime + m_TotalLifeTime;
}

// Works out how many particles to spawn in the step of length dt that begins at time. It keeps no
// remainder between calls but derives it from the elapsed time, so the caller must move time on by
// the same dt for the totals to add up.
int ParticleEmitter::GetEmitCount(int emittedCount, float dt, float time, bool hasLimit, int limit) const
{
    if (!IsActiveAt(emittedCount, time))
    {
        return 0;
    }
    const float elapsed = std::fmax(time - m_StartTime, 0.0f);
    const float owed = m_EmitRate * elapsed;
    // The fraction of a particle already owed at the start of the step is added to what the step
    // itself earns, and whole particles are taken. With a rate of 10, 0.75 elapsed and a dt of
    // 0.25, 7.5 are owed, so 0.5 + 2.5 gives 3. That equals the 10 due by the end less the 7
    // already due. Dropping the fraction would lose particles, and with short steps could mean
    // none at all.
    int count = static_cast<int>(std::floor((owed - std::floor(owed)) + m_EmitRate * dt));
    // The first particle appears at once instead of waiting until a whole one is earned: at a rate
    // of 0.5 that would take 2 time units. It comes on top of what the rate earns.
    if (count <= 0 && emittedCount == 0 && m_EmitRate > 0.0f)
    {
        count = 1;
    }
    if (!m_HasInfiniteEmitCount)
    {
        // IsActiveAt has already turned away an emitter that reached its maximum, so at least 1 is
        // left here.
        count = std::min(count, m_MaxEmitCount - emittedCount);
    }
    if (hasLimit)
    {
        // The caller's limit is also a total over the emitter's life, not a number for this step:
        // with a limit of 100 and 98 already emitted, a count of 5 becomes 2.
        count = std::min(count, limit - emittedCount);
    }
    return count;
}

// Prepares one particle, which may hold values from earlier use. Resources must be acquired first,
// since the mesh and animation decide which branches run. Draws are taken in a fixed order, spin
// axis, direction, speed, rotation, frame and then shape, so adding or moving one changes
// everything drawn after it from the same stream.
void ParticleEmitter::InitParticle(Particle& particle, ParticleSimulation* pSimulation, const GalaxyBasis& frame,
                                   int emittedCount, int& sequentialCounter, RandomStream& stream)
{
    particle.mass = m_ParticleStartMass;
    particle.color = m_ParticleStartColor;
    particle.lifeTime = m_ParticleLifeTime;
    particle.velocity = Vector3();
    particle.m_LinearAcceleration = Vector3();
    particle.width = m_ParticleWidth;
    particle.height = m_ParticleHeight;
    Matrix33 frameOrientation;
    GalaxyPosition framePosition;
    // Attached particles start in the unrotated frame: neither the emitter's offset nor its axes
    // take up frame.rotation. Detached ones are turned by it here, once, at birth.
    if (m_AreParticlesAttached)
    {
        frameOrientation = m_Orientation;
        framePosition = frame.position + m_Position;
    }
    else
    {
        // The emitter's own orientation is on the left and so applies first, followed by the
        // frame's. This matches the next line, where the vector also stands to the left of the
        // rotation.
        frameOrientation = Matrix33::GetProduct(m_Orientation, frame.rotation);
        framePosition = frame.position + m_Position * frame.rotation;
    }
    particle.spinAxis = Vector3();
    particle.rotation = 0.0f;
    particle.angularSpeed = 0.0f;
    if (m_ParticlesRotate)
    {
        // Only mesh particles get a spin axis. For others, and for axis types besides 1 and 2, it
        // stays the zero vector set above.
        if (m_pMesh != nullptr)
        {
            if (m_MeshParticleRotationAxisType == 2)
            {
                particle.spinAxis = ParticleRandom::GetRandomDirection(stream);
            }
            else if (m_MeshParticleRotationAxisType == 1)
            {
                particle.spinAxis = m_MeshParticleRotationAxis;
            }
        }
        // An unlisted direction type leaves the sign at zero, so the particle does not turn but
        // still gets a random starting rotation below.
        float sign = 0.0f;
        switch (m_RotationDirectionType)
        {
            case 0:
                sign = -1.0f;
                break;
            case 1:
                sign = 1.0f;
                break;
            case 2:
                sign = stream.GetUnitFloat() > 0.5f ? 1.0f : -1.0f;
                break;
            default:
                break;
        }
        // The sign is applied after the draw, so the bounds describe the size of the speed: bounds
        // of 1 and 3 with a draw of 0.25 give 1.5, and direction type 0 makes that -1.5.
        particle.angularSpeed = Uniform(stream, m_ParticleMinStartAngularSpeed, m_ParticleMaxStartAngularSpeed) * sign;
        particle.rotation = Uniform(stream, m_ParticleMinStartRotation, m_ParticleMaxStartRotation);
    }
    particle.pSimulation = pSimulation;
    particle.pEmitter = this;
    particle.age = 0.0f;
    particle.isDead = false;
    particle.animationFrame = -1;
    // Cuts any link left from earlier use. Putting the particle into a list is up to the caller.
    particle.pNext = nullptr;
    if (HasTextureAnimation())
    {
        const int frameCount = m_TextureAnimation.GetFrameCount();
        int frameIndex = 0;
        switch (m_TextureAnimationSpawnType)
        {
            case TextureAnimationSpawnType::SequentialFrames:
                // Takes the frame after the one used last and returns to the first after the end:
                // with 4 frames, a counter of 3 gives frame 0. A counter of -1 also gives frame 0.
                frameIndex = Math::Wrap(sequentialCounter + 1, 0, frameCount - 1);
                break;
            case TextureAnimationSpawnType::RandomFrames:
                frameIndex = stream.GetIndex(frameCount);
                break;
            default:
                break;
        }
        const TextureAnimation::FrameTexCoords& coords = m_TextureAnimation.GetFrameTexCoords(frameIndex);
        for (int i = 0; i < 4; ++i)
        {
            particle.u[i] = coords.u[i];
            particle.v[i] = coords.v[i];
        }
        // The caller keeps this counter between particles, and it is what moves the sequence on.
        // It holds the last frame used, not the number of particles, and is also overwritten in
        // the other two modes.
        sequentialCounter = frameIndex;
    }
    else
    {
        // Without an animation the corners come from default-constructed coordinates, so the
        // particle never keeps the frame of an earlier use.
        const TextureAnimation::FrameTexCoords whole;
        for (int i = 0; i < 4; ++i)
        {
            particle.u[i] = whole.u[i];
            particle.v[i] = whole.v[i];
        }
    }
    // Has to come last: it sets position, orientation and velocity, and the zero velocity assigned
    // at the top would wipe out its result if the order were reversed.
    SpawnShape(particle, frameOrientation, framePosition, emittedCount, stream);
}

// With a variance of Pi, each of the two turns in SpawnShape can reach half a circle either way,
// so particles leave in all directions until a narrower value is loaded or copied.
ParticleEmitter_Point::ParticleEmitter_Point(ParticleSimulationDefinition* pOwner)
    : ParticleEmitter(ParticleEmitterType::Point, pOwner), m_AngleVariance(MathConst::Pi())
{
}

// Starts every particle at the same point and sends it along its own forward axis, which is the
// frame's forward turned by two random angles. A variance of 0 gives a straight jet along the
// frame's forward.
void ParticleEmitter_Point::SpawnShape(Particle& particle, const Matrix33& frameOrientation,
                                       const GalaxyPosition& framePosition, int, RandomStream& stream)
{
    particle.position = framePosition;
    const float a1 = Uniform(stream, -m_AngleVariance, m_AngleVariance);
    const float a2 = Uniform(stream, -m_AngleVariance, m_AngleVariance);
    const Matrix33 aboutUp = Matrix33::CreateRotationAboutAxis(frameOrientation.GetUp(), a1);
    const Matrix33 aboutCross = Matrix33::CreateRotationAboutAxis(frameOrientation.GetCross(), a2);
    // The turn about up is applied first, then the one about cross. Both axes are those of the
    // untouched frame, so the second turn does not follow the first. Swapping the factors would
    // change the spread.
    particle.orientation = Matrix33::GetProduct(Matrix33::GetProduct(frameOrientation, aboutUp), aboutCross);
    particle.velocity = particle.orientation.GetForward() *
                        Uniform(stream, m_ParticleMinStartLinearSpeed, m_ParticleMaxStartLinearSpeed);
}

void ParticleEmitter_Point::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"AngleVariance", m_AngleVariance);
}

void ParticleEmitter_Point::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"AngleVariance", m_AngleVariance);
}

// Relies on the type check in CopyFrom for the cast, as do the other CopyKind methods.
void ParticleEmitter_Point::CopyKind(const ParticleEmitter& other)
{
    m_AngleVariance = static_cast<const ParticleEmitter_Point&>(other).m_AngleVariance;
}

ParticleEmitter_Ring::ParticleEmitter_Ring(ParticleSimulationDefinition* pOwner)
    : ParticleEmitter(ParticleEmitterType::Ring, pOwner), m_SpawnAngleStop(MathConst::TwoPi())
{
}

// Places the particle on an ellipse in the frame's cross and up plane, shifts it along the normal,
// and builds its velocity from radial, tangential and normal parts.
void ParticleEmitter_Ring::SpawnShape(Particle& particle, const Matrix33& frameOrientation,
                                      const GalaxyPosition& framePosition, int emittedCount, RandomStream& stream)
{
    ASSERT_TEXT(m_RingRadiusXMin <= m_RingRadiusXMax, L"m_RingRadiusXMin <= m_RingRadiusXMax");
    ASSERT_TEXT(m_RingRadiusYMin <= m_RingRadiusYMax, L"m_RingRadiusYMin <= m_RingRadiusYMax");
    // The two radii are drawn separately, so even equal ranges for X and Y give ellipses of
    // varying shape, not only circles.
    const float rx = Uniform(stream, m_RingRadiusXMin, m_RingRadiusXMax);
    const float ry = Uniform(stream, m_RingRadiusYMin, m_RingRadiusYMax);
    ASSERT_TEXT(m_SpawnAngleStart <= m_SpawnAngleStop, L"m_SpawnAngleStart <= m_SpawnAngleStop");
    float angle = m_SpawnAngleStart;
    if (m_IsSpawnAngleRandom)
    {
        angle = Uniform(stream, m_SpawnAngleStart, m_SpawnAngleStop);
    }
    else if (m_NonRandomSpawnLoopEmittedParticleCount > 0)
    {
        // Spreads particles evenly by their number. With a loop of 4 over a full turn, counts 0 to
        // 3 give 0, 90, 180 and 270 degrees, and count 4 starts again at 0. The stop angle is
        // never reached, so a full circle has no doubled point. The caller must raise emittedCount
        // for each particle, or those of one step share an angle. A loop of zero or less leaves
        // the start angle and avoids dividing by zero.
        const int loop = m_NonRandomSpawnLoopEmittedParticleCount;
        const float fraction = static_cast<float>(emittedCount % loop) / static_cast<float>(loop);
        angle = m_SpawnAngleStart + (m_SpawnAngleStop - m_SpawnAngleStart) * fraction;
    }
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector3 point(rx * c, ry * s, 0.0f);
    float scale = 1.0f;
    // Slows particles that start further in. The scale compares the point's distance with that of
    // the outermost ellipse at the same angle: both radii at 2 with maxima of 4 give 0.5. If the
    // outer distance is zero, the scale stays 1 to avoid the division.
    if (m_ScaleStartSpeedsByRadius)
    {
        const float largest = Vector3(m_RingRadiusXMax * c, m_RingRadiusYMax * s, 0.0f).GetLength();
        scale = largest > 0.0f ? point.GetLength() / largest : 1.0f;
    }
    // The height moves only the position. Scale, radial and tangent are worked out from the flat
    // point, so a raised particle still moves out parallel to the plane unless a normal speed is
    // set.
    const float height = Uniform(stream, m_MinSpawnHeight, m_MaxSpawnHeight);
    particle.position = framePosition + Local(frameOrientation, point.x, point.y, 0.0f);
    particle.position = particle.position + frameOrientation.GetForward() * height;
    const Vector3 radial = point.GetNormalized();
    // Points toward growing angle: at angle 0 it is (0, 1), the frame's up. It is the tangent of a
    // circle, so on an ellipse it is not exactly along the curve.
    const Vector3 tangent = Vector3(-s, c, 0.0f).GetNormalized();
    const float speed = Uniform(stream, m_ParticleMinStartLinearSpeed, m_ParticleMaxStartLinearSpeed);
    // Only the radial part uses the random speed. The normal and tangential speeds are taken as
    // they stand, in spite of the Max in their names, and all three are scaled alike.
    const Vector3 local = Vector3(0.0f, 0.0f, scale * m_ParticleMaxStartSpeedRingNormal) + radial * (speed * scale) +
                          tangent * (scale * m_ParticleMaxStartSpeedTangential);
    particle.velocity = Local(frameOrientation, local.x, local.y, local.z);
    if (m_SpawnDirectionIsParallelToPlane)
    {
        // The particle faces the way it moves. A velocity too small to give a dependable direction
        // is replaced by the outward direction.
        const Vector3 forward = particle.velocity.GetLengthSquared() > MathConst::ZeroWithErrorTolerance()
                                    ? particle.velocity.GetNormalized()
                                    : Local(frameOrientation, radial.x, radial.y, radial.z);
        particle.orientation.SetOrientation(forward, frameOrientation.GetUp());
    }
    else
    {
        particle.orientation = frameOrientation;
    }
}

// Keys and order match SaveKind, and a new ring setting also needs a line in CopyKind.
void ParticleEmitter_Ring::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"RingRadiusXMin", m_RingRadiusXMin);
    archive.ReadFloat(L"RingRadiusXMax", m_RingRadiusXMax);
    archive.ReadFloat(L"RingRadiusYMin", m_RingRadiusYMin);
    archive.ReadFloat(L"RingRadiusYMax", m_RingRadiusYMax);
    archive.ReadFloat(L"ParticleMaxStartSpeedTangential", m_ParticleMaxStartSpeedTangential);
    archive.ReadFloat(L"ParticleMaxStartSpeedRingNormal", m_ParticleMaxStartSpeedRingNormal);
    archive.ReadBool(L"ScaleStartSpeedsByRadius", m_ScaleStartSpeedsByRadius);
    archive.ReadFloat(L"SpawnAngleStart", m_SpawnAngleStart);
    archive.ReadFloat(L"SpawnAngleStop", m_SpawnAngleStop);
    archive.ReadFloat(L"minSpawnHeight", m_MinSpawnHeight);
    archive.ReadFloat(L"maxSpawnHeight", m_MaxSpawnHeight);
    archive.ReadBool(L"spawnDirectionIsParallelToPlane", m_SpawnDirectionIsParallelToPlane);
    archive.ReadBool(L"isSpawnAngleRandom", m_IsSpawnAngleRandom);
    archive.ReadInt(L"nonRandomSpawnLoopEmittedParticleCount", m_NonRandomSpawnLoopEmittedParticleCount);
}

void ParticleEmitter_Ring::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"RingRadiusXMin", m_RingRadiusXMin);
    archive.WriteFloat(L"RingRadiusXMax", m_RingRadiusXMax);
    archive.WriteFloat(L"RingRadiusYMin", m_RingRadiusYMin);
    archive.WriteFloat(L"RingRadiusYMax", m_RingRadiusYMax);
    archive.WriteFloat(L"ParticleMaxStartSpeedTangential", m_ParticleMaxStartSpeedTangential);
    archive.WriteFloat(L"ParticleMaxStartSpeedRingNormal", m_ParticleMaxStartSpeedRingNormal);
    archive.WriteBool(L"ScaleStartSpeedsByRadius", m_ScaleStartSpeedsByRadius);
    archive.WriteFloat(L"SpawnAngleStart", m_SpawnAngleStart);
    archive.WriteFloat(L"SpawnAngleStop", m_SpawnAngleStop);
    archive.WriteFloat(L"minSpawnHeight", m_MinSpawnHeight);
    archive.WriteFloat(L"maxSpawnHeight", m_MaxSpawnHeight);
    archive.WriteBool(L"spawnDirectionIsParallelToPlane", m_SpawnDirectionIsParallelToPlane);
    archive.WriteBool(L"isSpawnAngleRandom", m_IsSpawnAngleRandom);
    archive.WriteInt(L"nonRandomSpawnLoopEmittedParticleCount", m_NonRandomSpawnLoopEmittedParticleCount);
}

void ParticleEmitter_Ring::CopyKind(const ParticleEmitter& other)
{
    const ParticleEmitter_Ring& ring = static_cast<const ParticleEmitter_Ring&>(other);
    m_RingRadiusXMin = ring.m_RingRadiusXMin;
    m_RingRadiusXMax = ring.m_RingRadiusXMax;
    m_RingRadiusYMin = ring.m_RingRadiusYMin;
    m_RingRadiusYMax = ring.m_RingRadiusYMax;
    m_ParticleMaxStartSpeedTangential = ring.m_ParticleMaxStartSpeedTangential;
    m_ParticleMaxStartSpeedRingNormal = ring.m_ParticleMaxStartSpeedRingNormal;
    m_ScaleStartSpeedsByRadius = ring.m_ScaleStartSpeedsByRadius;
    m_SpawnAngleStart = ring.m_SpawnAngleStart;
    m_SpawnAngleStop = ring.m_SpawnAngleStop;
    m_MinSpawnHeight = ring.m_MinSpawnHeight;
    m_MaxSpawnHeight = ring.m_MaxSpawnHeight;
    m_SpawnDirectionIsParallelToPlane = ring.m_SpawnDirectionIsParallelToPlane;
    m_IsSpawnAngleRandom = ring.m_IsSpawnAngleRandom;
    m_NonRandomSpawnLoopEmittedParticleCount = ring.m_NonRandomSpawnLoopEmittedParticleCount;
}

// Half a turn from pole to pole and a full turn around are the default stop angles, until LoadKind
// or CopyKind replaces them.
ParticleEmitter_Sphere::ParticleEmitter_Sphere(ParticleSimulationDefinition* pOwner)
    : ParticleEmitter(ParticleEmitterType::Sphere, pOwner), m_SpawnAngleLatitudinalStop(MathConst::Pi()),
      m_SpawnAngleLongitudinalStop(MathConst::TwoPi())
{
}

// Places the particle on an ellipsoid with separately drawn radii and builds its velocity from
// radial, polar and azimuthal parts. Unlike the ring, it always turns the particle to face its
// motion.
void ParticleEmitter_Sphere::SpawnShape(Particle& particle, const Matrix33& frameOrientation,
                                        const GalaxyPosition& framePosition, int, RandomStream& stream)
{
    const float rx = Uniform(stream, m_SphereRadiusXMin, m_SphereRadiusXMax);
    const float ry = Uniform(stream, m_SphereRadiusYMin, m_SphereRadiusYMax);
    const float rz = Uniform(stream, m_SphereRadiusZMin, m_SphereRadiusZMax);
    const float o = Uniform(stream, m_SpawnAngleLongitudinalStart, m_SpawnAngleLongitudinalStop);
    // Measured from the forward axis, not from the equator: 0 is the forward pole and a quarter
    // turn is the equator. The angle is drawn evenly, so points lie closer together near the poles
    // than GetRandomDirection would put them.
    const float l = Uniform(stream, m_SpawnAngleLatitudinalStart, m_SpawnAngleLatitudinalStop);
    const float sl = std::sin(l);
    const float cl = std::cos(l);
    const float so = std::sin(o);
    const float co = std::cos(o);
    const Vector3 point(rx * sl * co, ry * sl * so, rz * cl);
    float scale = 1.0f;
    // The same scaling as for the ring, measured against the outermost ellipsoid at the drawn
    // angles.
    if (m_ScaleStartSpeedsByRadius)
    {
        const float largest =
            Vector3(m_SphereRadiusXMax * sl * co, m_SphereRadiusYMax * sl * so, m_SphereRadiusZMax * cl).GetLength();
        scale = largest > 0.0f ? point.GetLength() / largest : 1.0f;
    }
    // A point drawn at the centre has no direction of its own: it goes out along the drawn angles.
    const Vector3 radial = point.GetLengthSquared() > 0.0f ? point.GetNormalized() : Vector3(sl * co, sl * so, cl);
    // Points along growing longitude, while polar points along growing latitude angle, away from
    // the forward pole. On the equator at longitude 0, radial is (1, 0, 0), azimuthal is (0, 1, 0)
    // and polar is (0, 0, -1).
    const Vector3 azimuthal = Vector3(-sl * so, sl * co, 0.0f).GetNormalized();
    const Vector3 polar = Vector3(co * cl, so * cl, -sl).GetNormalized();
    const float speed = Uniform(stream, m_ParticleMinStartLinearSpeed, m_ParticleMaxStartLinearSpeed);
    // As with the ring, only the radial speed is random; the two tangential speeds are fixed
    // settings multiplied by the scale.
    const Vector3 local = polar * (scale * m_ParticleMaxStartSpeedPolarTangential) + radial * (speed * scale) +
                          azimuthal * (scale * m_ParticleMaxStartSpeedAzimuthalTangential);
    particle.velocity = Local(frameOrientation, local.x, local.y, local.z);
    particle.position = framePosition + Local(frameOrientation, point.x, point.y, point.z);
    // Without usable motion the particle faces outward. Radial has its own fallback for a point at
    // the centre, so a direction remains even then.
    const Vector3 forward = particle.velocity.GetLengthSquared() > MathConst::ZeroWithErrorTolerance()
                                ? particle.velocity.GetNormalized()
                                : Local(frameOrientation, radial.x, radial.y, radial.z);
    particle.orientation.SetOrientation(forward, frameOrientation.GetUp());
}

// Each maximum is read before its minimum here, the reverse of the ring. SaveKind uses the same
// order, so change both together.
void ParticleEmitter_Sphere::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"SphereRadiusXMax", m_SphereRadiusXMax);
    archive.ReadFloat(L"SphereRadiusXMin", m_SphereRadiusXMin);
    archive.ReadFloat(L"SphereRadiusYMax", m_SphereRadiusYMax);
    archive.ReadFloat(L"SphereRadiusYMin", m_SphereRadiusYMin);
    archive.ReadFloat(L"SphereRadiusZMax", m_SphereRadiusZMax);
    archive.ReadFloat(L"SphereRadiusZMin", m_SphereRadiusZMin);
    archive.ReadFloat(L"ParticleMaxStartSpeedAzimuthalTangential", m_ParticleMaxStartSpeedAzimuthalTangential);
    archive.ReadFloat(L"ParticleMaxStartSpeedPolarTangential", m_ParticleMaxStartSpeedPolarTangential);
    archive.ReadBool(L"ScaleStartSpeedsByRadius", m_ScaleStartSpeedsByRadius);
    archive.ReadFloat(L"SpawnAngleLatitudinalStart", m_SpawnAngleLatitudinalStart);
    archive.ReadFloat(L"SpawnAngleLatitudinalStop", m_SpawnAngleLatitudinalStop);
    archive.ReadFloat(L"SpawnAngleLongitudinalStart", m_SpawnAngleLongitudinalStart);
    archive.ReadFloat(L"SpawnAngleLongitudinalStop", m_SpawnAngleLongitudinalStop);
}

void ParticleEmitter_Sphere::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"SphereRadiusXMax", m_SphereRadiusXMax);
    archive.WriteFloat(L"SphereRadiusXMin", m_SphereRadiusXMin);
    archive.WriteFloat(L"SphereRadiusYMax", m_SphereRadiusYMax);
    archive.WriteFloat(L"SphereRadiusYMin", m_SphereRadiusYMin);
    archive.WriteFloat(L"SphereRadiusZMax", m_SphereRadiusZMax);
    archive.WriteFloat(L"SphereRadiusZMin", m_SphereRadiusZMin);
    archive.WriteFloat(L"ParticleMaxStartSpeedAzimuthalTangential", m_ParticleMaxStartSpeedAzimuthalTangential);
    archive.WriteFloat(L"ParticleMaxStartSpeedPolarTangential", m_ParticleMaxStartSpeedPolarTangential);
    archive.WriteBool(L"ScaleStartSpeedsByRadius", m_ScaleStartSpeedsByRadius);
    archive.WriteFloat(L"SpawnAngleLatitudinalStart", m_SpawnAngleLatitudinalStart);
    archive.WriteFloat(L"SpawnAngleLatitudinalStop", m_SpawnAngleLatitudinalStop);
    archive.WriteFloat(L"SpawnAngleLongitudinalStart", m_SpawnAngleLongitudinalStart);
    archive.WriteFloat(L"SpawnAngleLongitudinalStop", m_SpawnAngleLongitudinalStop);
}

void ParticleEmitter_Sphere::CopyKind(const ParticleEmitter& other)
{
    const ParticleEmitter_Sphere& sphere = static_cast<const ParticleEmitter_Sphere&>(other);
    m_SphereRadiusXMax = sphere.m_SphereRadiusXMax;
    m_SphereRadiusXMin = sphere.m_SphereRadiusXMin;
    m_SphereRadiusYMax = sphere.m_SphereRadiusYMax;
    m_SphereRadiusYMin = sphere.m_SphereRadiusYMin;
    m_SphereRadiusZMax = sphere.m_SphereRadiusZMax;
    m_SphereRadiusZMin = sphere.m_SphereRadiusZMin;
    m_ParticleMaxStartSpeedAzimuthalTangential = sphere.m_ParticleMaxStartSpeedAzimuthalTangential;
    m_ParticleMaxStartSpeedPolarTangential = sphere.m_ParticleMaxStartSpeedPolarTangential;
    m_ScaleStartSpeedsByRadius = sphere.m_ScaleStartSpeedsByRadius;
    m_SpawnAngleLatitudinalStart = sphere.m_SpawnAngleLatitudinalStart;
    m_SpawnAngleLatitudinalStop = sphere.m_SpawnAngleLatitudinalStop;
    m_SpawnAngleLongitudinalStart = sphere.m_SpawnAngleLongitudinalStart;
    m_SpawnAngleLongitudinalStop = sphere.m_SpawnAngleLongitudinalStop;
}

} // namespace Yarv
