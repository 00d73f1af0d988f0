/*
 * Draws the elevators, asteroids and dust clouds around the near planets, one planet at a time.
 * RenderPlanets drives the rest: it filters the planets, brings each one's elevators up to date,
 * advances its asteroid field by elapsed real time and hands both to the mesh renderer, while dust
 * is drawn here as billboards along the camera's axes. Meshes and textures are looked up by name
 * in two lists that fill on demand, and two maps keyed by entity id hold the elevators and the
 * last asteroid times. ShutDown has to run before destruction, since the destructor only asserts
 * that the lists and elevators are gone.
 */
#include "Kt/Render/PlanetSceneryRenderer.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Galaxy/AsteroidField.h"
#include "Kt/Galaxy/DustClouds.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/EntityMeshRenderer.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/PlanetElevators.h"
#include "Kt/Render/SkyboxRenderer.h"

namespace Yarv
{

namespace
{

// Until the settings are set up, all scenery counts as shown. The order of the test matters, as
// GetBool is reached only once the settings exist.
bool IsSceneryShown(int settingIndex)
{
    return !Settings::IsSetup() || Settings::GetBool(settingIndex);
}

} // namespace

PlanetSceneryRenderer::PlanetSceneryRenderer() = default;

PlanetSceneryRenderer::~PlanetSceneryRenderer()
{
    // An entry left here could still hold a mesh or texture that was not given back to its system.
    // The asteroid times own nothing, so they are not checked.
    ASSERT(m_AsteroidMeshes.empty());
    ASSERT(m_DustTextures.empty());
    ASSERT(m_Elevators.empty());
}

void PlanetSceneryRenderer::ShutDown()
{
    for (NamedMesh& mesh : m_AsteroidMeshes)
    {
        // A name that failed to load is kept with a null pointer and has nothing to release.
        if (mesh.pMesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(mesh.pMesh);
        }
    }
    m_AsteroidMeshes.clear();
    for (NamedTexture& texture : m_DustTextures)
    {
        if (texture.pTexture != nullptr)
        {
            g_TextureSystem.ReleaseFileTexture(texture.pTexture);
        }
    }
    m_DustTextures.clear();
    m_LastAsteroidUpdate.clear();
    // This destroys the elevators themselves, so pointers returned by UpdatePlanetElevators must
    // not be used afterwards.
    m_Elevators.clear();
}

// Erasing an id that is not in the maps does nothing, so this also works for entities that were
// never drawn. Cached meshes and textures stay, because they are kept by name and other planets
// may use the same ones.
void PlanetSceneryRenderer::ForgetEntity(const Entity& entity)
{
    m_LastAsteroidUpdate.erase(entity.GetEntityID());
    m_Elevators.erase(entity.GetEntityID());
}

void PlanetSceneryRenderer::GetElevatorCounts(const Entity& planet, int (&counts)[7])
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    const IPlayerOwned* const pOwned = planet.GetIPlayerOwnedPtr();
    // A negative player index counts as unowned, just like an entity without the ownership
    // interface.
    const bool isOwned = pOwned != nullptr && pOwned->GetPlayerIndex() >= 0;
    const int total =
        pPlanet != nullptr ? IPlanet::GetElevatorCount(pPlanet->GetPlanetResources().GetPopulation(), isOwned) : 0;
    IPlanet::GetElevatorSlotCounts(total, counts);
}

const PlanetElevators* PlanetSceneryRenderer::UpdatePlanetElevators(const Entity& planet, double realTime)
{
    if (planet.GetIPlanetPtr() == nullptr)
    {
        return nullptr;
    }
    // The first request for a planet adds an empty slot under its id, which is filled just below;
    // later calls reuse the same object, so its state carries over between frames.
    std::unique_ptr<PlanetElevators>& pSlot = m_Elevators[planet.GetEntityID()];
    if (pSlot == nullptr)
    {
        pSlot = std::make_unique<PlanetElevators>();
    }
    PlanetElevators& elevators = *pSlot;
    // A planet taken by another player raises that race's stations.
    const IPlayerOwned* const pOwned = planet.GetIPlayerOwnedPtr();
    const Entity* const pOwner = pOwned != nullptr ? pOwned->GetPlayer() : nullptr;
    const int32_t ownerID = pOwner != nullptr ? pOwner->GetEntityID() : -1;
    // Meshes are loaded again only when the owner's id differs from the one they were loaded for.
    // An unowned planet uses -1 and passes a null name list.
    if (!elevators.HasMeshesOf(ownerID))
    {
        const IPlayer* const pPlayer = pOwner != nullptr ? pOwner->GetIPlayerPtr() : nullptr;
        elevators.LoadMeshes(ownerID,
                             pPlayer != nullptr ? &pPlayer->GetDef().data.planetElevatorData.meshNames : nullptr);
    }
    // GetElevatorCounts takes a reference to an array of exactly seven, so this compiles only
    // while ElevatorType::Count is 7.
    int counts[ElevatorType::Count];
    GetElevatorCounts(planet, counts);
    const float radius = planet.GetISpatialPtr() != nullptr ? planet.GetISpatialPtr()->GetSpatialRadius() : 0.0f;
    // The explosion is attached to the planet through a non-const pointer, which is the only
    // reason for the cast.
    Entity* const pPlanet = const_cast<Entity*>(&planet);
    elevators.Update(counts, realTime, radius, g_Core.GetNonDeterministicRandomStream(),
                     [pPlanet](const PlanetElevators::Elevator& elevator)
                     {
                         // The station's explosion, facing out from the planet where it stood.
                         const IRender* const pRender = pPlanet->GetIRenderPtr();
                         const Matrix33 rotation =
                             pRender != nullptr ? pRender->GetRenderBasis().rotation : Matrix33::GetIdentity();
                         // The effect's position is given relative to the planet and goes in
                         // unturned, but its orientation is in absolute space, so the direction is
                         // first turned by the planet's drawn rotation.
                         const Vector3 outward = (elevator.position * rotation).GetNormalized();
                         const AttachedEffectInfo info(
                             g_PlanetElevatorsData.GetValues().explosionEffectName.GetText(), pPlanet,
                             GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, elevator.position),
                             GalaxyOrientation(GALAXY_SPACE_ABSOLUTE, outward), L"EXPLOSION_PLANETMODULEDEATH", 0);
                         g_EffectSystem.CreateAttachedEffect(nullptr, info, AttachedEffectType::WeaponHit, 0.0f);
                     });
    return &elevators;
}

float PlanetSceneryRenderer::GetDustCloudAlpha(float distance, float fullVisibilityDistance, float fullAlphaDistance)
{
    if (distance <= fullVisibilityDistance)
    {
        return 1.0f;
    }
    if (distance >= fullAlphaDistance)
    {
        return 0.0f;
    }
    // With full visibility to 100 and full alpha at 300, a distance of 150 gives (300 - 150) /
    // (300 - 100) = 0.75. The two tests above also keep the divisor positive: if the limits are
    // equal or reversed, one of them has already returned.
    return (fullAlphaDistance - distance) / (fullAlphaDistance - fullVisibilityDistance);
}

const Mesh* PlanetSceneryRenderer::GetAsteroidMesh(const AsteroidDef& def, const AsteroidInstance& instance)
{
    // Both indices come from the instance, so each is checked against the definition before use;
    // an index out of range yields no mesh and is not cached.
    if (instance.meshGroupIndex < 0 || instance.meshGroupIndex >= def.meshGroups.Size())
    {
        return nullptr;
    }
    const AsteroidMeshGroup& group = def.meshGroups[instance.meshGroupIndex];
    if (instance.meshIndex < 0 || instance.meshIndex >= group.meshNames.Size())
    {
        return nullptr;
    }
    const FixedString<256>& name = group.meshNames[instance.meshIndex];
    // A linear search by name, so instances that name the same mesh share one entry.
    for (const NamedMesh& mesh : m_AsteroidMeshes)
    {
        if (mesh.name == name.GetText())
        {
            return mesh.pMesh;
        }
    }
    // A name whose mesh is missing is kept with a null mesh: it is reported once, not every frame.
    NamedMesh loaded;
    loaded.name = name;
    loaded.pMesh = EntityMeshRenderer::GetAsteroidMesh(name.GetText());
    m_AsteroidMeshes.push_back(loaded);
    return loaded.pMesh;
}

const FileTexture* PlanetSceneryRenderer::GetDustTexture(const FixedString<256>& name)
{
    for (const NamedTexture& texture : m_DustTextures)
    {
        if (texture.name == name.GetText())
        {
            return texture.pTexture;
        }
    }
    // A failed load is remembered too: its null pointer is found by the search next time, and the
    // texture system is not asked again.
    NamedTexture loaded;
    loaded.name = name;
    loaded.pTexture = g_TextureSystem.GetFileTexture(name.GetText(), true);
    m_DustTextures.push_back(loaded);
    return loaded.pTexture;
}

void PlanetSceneryRenderer::RenderPlanets(const Galaxy& galaxy, const std::vector<Entity*>& nearPlanets,
                                          EntityMeshRenderer& meshRenderer, const GalaxyCamera& camera, double realTime)
{
    const GalaxyGeneratorRecord& record = galaxy.GetGeneratorRecord();
    const bool isShowingAsteroids = IsSceneryShown(SettingIndex::ShowAsteroids);
    const bool isShowingDust = IsSceneryShown(SettingIndex::ShowDustClouds);
    const bool isShowingElevators = IsSceneryShown(SettingIndex::ShowElevators);
    for (Entity* pEntity : nearPlanets)
    {
        const IOrbitBody* const pOrbitBody = pEntity->GetIOrbitBodyPtr();
        // The body must be a planet, have an orbit body and be explored by the active player;
        // failing any of these hides all three kinds of scenery.
        if (pEntity->GetIPlanetPtr() == nullptr || pOrbitBody == nullptr || !pOrbitBody->IsExploredByActivePlayer())
        {
            continue;
        }
        if (isShowingElevators)
        {
            if (const PlanetElevators* const pElevators = UpdatePlanetElevators(*pEntity, realTime))
            {
                meshRenderer.RenderPlanetElevators(*pEntity, *pElevators, g_TimeSystem.GetTick());
            }
        }
        // Elevators are drawn before this lookup because they do not need the generator record. A
        // planet missing from the record still shows them, but has no asteroids or dust.
        const GalaxyGeneratorRecord::Body* const pBody = record.Find(pEntity->GetEntityID());
        if (pBody == nullptr)
        {
            continue;
        }
        if (isShowingAsteroids && pBody->pAsteroids != nullptr && pBody->pAsteroids->GetInstanceCount() > 0)
        {
            // emplace leaves an existing time alone, so the first draw stores the present time and
            // yields 0 seconds. After that, a field last drawn at 10.0 and drawn again at 12.5
            // advances by 2.5, including any time it spent out of view.
            const auto inserted = m_LastAsteroidUpdate.emplace(pEntity->GetEntityID(), realTime);
            const double seconds = realTime - inserted.first->second;
            inserted.first->second = realTime;
            // A clock that has gone backwards counts as no time passed; the stored time has
            // already moved to the new value, so the next frame measures from there.
            pBody->pAsteroids->Update(static_cast<float>(seconds > 0.0 ? seconds : 0.0));
            // The renderer also gets this object, whose GetAsteroidMesh turns an instance's
            // indices into a cached mesh.
            meshRenderer.RenderPlanetAsteroids(*pEntity, *pBody->pAsteroids, record.asteroidDef, *this);
        }
        if (isShowingDust && pBody->pDustClouds != nullptr)
        {
            RenderDustClouds(record.dustCloudsDef, *pBody->pDustClouds, *pEntity, camera);
        }
    }
}

void PlanetSceneryRenderer::RenderDustClouds(const DustCloudsDef& def, const DustClouds& clouds, const Entity& planet,
                                             const GalaxyCamera& camera)
{
    if (clouds.GetSlotCount() == 0 || planet.GetIRenderPtr() == nullptr)
    {
        return;
    }
    // The planet where this frame draws it, relative to the camera.
    const GalaxyPosition& planetPosition = planet.GetIRenderPtr()->GetCameraRecord(0).renderBasis.position;
    const Vector3 toPlanet = GalaxyPosition::DifferenceBySector(camera.GetPosition(), planetPosition);
    const float distance = toPlanet.GetLength();
    const float radius = planet.GetISpatialPtr() != nullptr ? planet.GetISpatialPtr()->GetSpatialRadius() : 0.0f;
    const float moveArea = planet.GetIOrbitBodyPtr() != nullptr ? planet.GetIOrbitBodyPtr()->GetMoveAreaRadius() : 0.0f;
    Color color = g_SkyboxRenderer.GetDustCloudColor();
    // Both limits are multiples of the move area, measured from the planet's surface: a factor of
    // 2 with a move area of 1000 and a radius of 100 gives 2100 from the centre.
    color.a = GetDustCloudAlpha(distance, def.fullVisibilityDistance * moveArea + radius,
                                def.fullAlphaDistance * moveArea + radius);
    // Beyond the far limit nothing would be visible, so the textures are not even looked up.
    if (color.a <= 0.0f)
    {
        return;
    }
    const Matrix33& cameraRotation = camera.GetBasis().rotation;
    const Vector3 right = cameraRotation.GetRow(0);
    const Vector3 up = cameraRotation.GetRow(1);
    const Billboard::AnchorOffsets centre = Billboard::GetAnchorOffsets(Billboard::ANCHOR_CENTER);
    for (int slotIndex = 0; slotIndex < clouds.GetSlotCount(); ++slotIndex)
    {
        const DustCloudSlot& slot = clouds.GetSlot(slotIndex);
        const FileTexture* const pTexture = GetDustTexture(slot.textureName);
        if (pTexture == nullptr || slot.particles.Size() == 0)
        {
            continue;
        }
        // Each slot has its own texture, so it needs its own Start and Stop pair; empty or
        // untextured slots are skipped before Start to keep the pairs matched.
        g_Prim3D.Start(Primative::TRIANGLE, camera.GetViewProjection(), PipelineEffectID::PARTICLE_ADDITIVE, pTexture);
        for (int i = 0; i < slot.particles.Size(); ++i)
        {
            const DustCloudParticle& particle = slot.particles[i];
            // Rolled about the view direction: the camera's own axes turned by the particle's angle.
            const float c = Math::Cos(particle.roll);
            const float s = Math::Sin(particle.roll);
            // At roll 0 these are the camera's right and up; at a quarter turn right becomes up
            // and up becomes minus right. The axes stay perpendicular and keep their length, so
            // rolling does not distort the billboard.
            const Billboard::Axes axes{right * c + up * s, up * c - right * s};
            // The offset is added without the planet's rotation, so the clouds do not spin with
            // it. The width serves for both sides, making each particle square.
            Billboard::Render(toPlanet + particle.offset, axes, centre, particle.width, particle.width, color);
        }
        g_Prim3D.Stop();
    }
}

} // namespace Yarv
