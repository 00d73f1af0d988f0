/*
 * Sorts the entities one camera sees into lists by the way they are drawn, then draws each list
 * with its own pipeline effect. Update fills the lists from the visibility results; Render walks
 * them, once for the normal scene or once for the bloom source, and ClearCachedLists must empty
 * them before the next Update. The lists hold bare entity pointers and their filters are relied on
 * later: drawing reads meshes and camera records without testing them again. Planet asteroids and
 * elevators are drawn through separate calls with the data passed in. Positions go to the shaders
 * relative to the camera.
 */
#include "Kt/Render/EntityMeshRenderer.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildEffectHolder.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IShield.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Galaxy/AsteroidField.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CoronaSystem.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/PlanetElevators.h"
#include "Kt/Render/PlanetSceneryRenderer.h"
#include "Kt/Render/PostProcess.h"
#include "Kt/Render/SkyboxRenderer.h"
#include "Kt/Render/VisibilitySystem.h"

namespace Yarv
{

namespace
{

// Beyond this many units from its surface a ship has its brightest shadow floor.
constexpr float MESH_RENDERER_MAX_SHADOW_DISTANCE = 20000.0f;

// Before the settings are set up every setting asked for here reads as off, so debris is hidden
// and ships are not brightened.
bool GetMeshRendererSetting(int index)
{
    return Settings::IsSetup() && Settings::GetBool(index);
}

Mesh* GetMeshWithTextureOptions(const wchar_t* name, const Mesh::TextureLoadInfo& info)
{
    // A mesh system that is neither started nor mocked is not asked at all. Callers must expect
    // null, both then and for an empty name.
    if (name == nullptr || name[0] == L'\0' || !(g_MeshSystem.IsStartedUp() || g_MeshSystem.IsMock()))
    {
        return nullptr;
    }
    return g_MeshSystem.GetMesh(name, info);
}

} // namespace

// The camera is borrowed: its pointer is kept and read at every draw, so it has to outlive the
// drawing done here.
EntityMeshRenderer::EntityMeshRenderer(int cameraID, const GalaxyCamera* pCamera)
    : m_CameraID(cameraID), m_pGalaxyCamera(pCamera)
{
}

EntityMeshRenderer::~EntityMeshRenderer()
{
    // ShutDown has to run before destruction, since the destructor does not release the ring
    // texture itself.
    ASSERT(m_pRingTexture == NULL);
}

void EntityMeshRenderer::StartUp()
{
    // A second StartUp without a ShutDown between would overwrite the pointer and lose track of
    // the texture already held.
    ASSERT(m_pRingTexture == NULL);
    m_pRingTexture = g_TextureSystem.GetFileTexture(L"PlanetRings", true);
}

void EntityMeshRenderer::ShutDown()
{
    // The test and the reset to null let ShutDown run twice, or without a StartUp before it.
    if (m_pRingTexture != nullptr)
    {
        g_TextureSystem.ReleaseFileTexture(m_pRingTexture);
        m_pRingTexture = nullptr;
    }
    m_CloudLayerTextures.Release();
}

FileTexture* EntityMeshRenderer::GetCloudLayerTexture(const Entity& planet)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? m_CloudLayerTextures.Get(pPlanet->GetDefinition().cloudLayerTextureName.GetText())
                              : nullptr;
}

Mesh* EntityMeshRenderer::GetPlainMesh(const wchar_t* name)
{
    Mesh::TextureLoadInfo info;
    info.hasMipMaps = false;
    return GetMeshWithTextureOptions(name, info);
}

Mesh* EntityMeshRenderer::GetAsteroidMesh(const wchar_t* name)
{
    // The bump setting stands for the self-illumination map and the data setting for the normal map.
    Mesh::TextureLoadInfo info;
    info.hasMipMaps = true;
    info.diffuseQualitySettingIndex = SettingIndex::TextureQualityForModuleColor;
    info.selfIlluminationQualitySettingIndex = SettingIndex::TextureQualityForModuleBump;
    info.normalQualitySettingIndex = SettingIndex::TextureQualityForModuleData;
    return GetMeshWithTextureOptions(name, info);
}

Mesh* EntityMeshRenderer::GetModuleMesh(const wchar_t* name)
{
    Mesh::TextureLoadInfo info;
    info.hasMipMaps = true;
    info.diffuseQualitySettingIndex = SettingIndex::TextureQualityForModuleColor;
    // Data governs the self-illumination map and bump the normal map here, the other way round
    // from GetAsteroidMesh. Keep the two methods apart when changing either.
    info.selfIlluminationQualitySettingIndex = SettingIndex::TextureQualityForModuleData;
    info.normalQualitySettingIndex = SettingIndex::TextureQualityForModuleBump;
    return GetMeshWithTextureOptions(name, info);
}

// Goes by the definition's type first. An entity without a definition counts as Invalid and falls
// to the default case, where having a mesh interface is enough to be drawn as a ship. A planet
// whose definition marks it as an asteroid takes the asteroid path, with its lists and its shader.
MeshRenderType EntityMeshRenderer::GetMeshRenderType(const Entity& entity)
{
    const EntityType::Enum type =
        entity.GetEntityDef() != nullptr ? entity.GetEntityDef()->GetEntityType() : EntityType::Invalid;
    switch (type)
    {
        case EntityType::Star:
            return MeshRenderType::Star;
        case EntityType::Planet:
        {
            const IPlanet* const pPlanet = entity.GetIPlanetPtr();
            return pPlanet != nullptr && pPlanet->GetDefinition().isAsteroid ? MeshRenderType::Asteroid
                                                                             : MeshRenderType::Planet;
        }
        case EntityType::ResourceAsteroid:
            return MeshRenderType::Asteroid;
        case EntityType::Debris:
            return GetMeshRendererSetting(SettingIndex::ShowDebris) ? MeshRenderType::Ship : MeshRenderType::None;
        default:
            return entity.GetIMeshPtr() != nullptr ? MeshRenderType::Ship : MeshRenderType::None;
    }
}

// The tests run from strongest to weakest: being out of normal space decides alone, then the
// phase-out buff, then the illusion. An entity without buffs can only be phased out by the first.
bool EntityMeshRenderer::IsRenderedPhasedOut(const Entity& entity)
{
    if (!IHyperspace::IsInNormalSpace(&entity))
    {
        return true;
    }
    const IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr();
    if (pBuffs == nullptr)
    {
        return false;
    }
    // A cancelling buff outweighs the phase-out however many buffs ask for it, but the entity
    // still goes on to the illusion test below.
    if (pBuffs->GetBoolModifier(BuffEntityBoolModifierType::PhaseOut) &&
        !pBuffs->GetBoolModifier(BuffEntityBoolModifierType::CancelPhaseOut))
    {
        return true;
    }
    if (!pBuffs->GetBoolModifier(BuffEntityBoolModifierType::IsIllusionShip))
    {
        return false;
    }
    // An illusion gives itself away only to its owner and to those at peace with it; to everyone
    // else it looks like the ship it copies.
    const Galaxy* const pGalaxy = entity.GetGalaxy();
    const Entity* const pViewer = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayer() : nullptr;
    const IPlayer* const pViewerPlayer = pViewer != nullptr ? pViewer->GetIPlayerPtr() : nullptr;
    return pViewerPlayer != nullptr && pViewerPlayer->IsAtPeaceWith(IPlayerOwned::GetEntityPlayerOwnerIndex(&entity));
}

// The floor stays at minShadow until the camera is one radius from the surface, then rises
// linearly and is clamped at maxShadow. With a radius of 500, shadows of 0.1 and 0.5 and a camera
// 10750 from the centre, the surface is 10250 away. That is half-way from 500 to 20000, so the
// result is 0.3.
float EntityMeshRenderer::GetMinShadow(float minShadow, float maxShadow, float spatialRadius, float distanceToCamera)
{
    if (!GetMeshRendererSetting(SettingIndex::IsShipBrighteningEnabled))
    {
        return 0.0f;
    }
    return Math::InterpolateLinearClamped(minShadow, spatialRadius, maxShadow, MESH_RENDERER_MAX_SHADOW_DISTANCE,
                                          distanceToCamera - spatialRadius);
}

void EntityMeshRenderer::Update(const VisibilitySystem& visibility)
{
    // The caller is expected to have emptied the lists after the last drawing. The clear below
    // empties them in any case, so that no entity of an earlier frame is drawn again.
    ASSERT(m_CachedAsteroids.size() == 0);
    ASSERT(m_CachedShips.size() == 0);
    ASSERT(m_CachedStructuresBuilding.size() == 0);
    ASSERT(m_CachedShipsBuilding.size() == 0);
    ASSERT(m_CachedShipsPhasedOut.size() == 0);
    ASSERT(m_CachedPlanets.size() == 0);
    ASSERT(m_CachedColonizedPlanets.size() == 0);
    ASSERT(m_CachedStars.size() == 0);
    ASSERT(m_CachedShieldEntities.size() == 0);
    ASSERT(m_CachedNearPlanets.size() == 0);
    ClearCachedLists();
    for (Entity* pEntity : visibility.GetMeshList())
    {
        IMesh* const pMesh = pEntity->GetIMeshPtr();
        if (pMesh == nullptr)
        {
            continue;
        }
        // Entities without a loaded mesh object draw themselves and enter no list filled in this
        // loop. The building and planet passes depend on that, as they read the mesh without a
        // test.
        if (pMesh->GetMesh() == nullptr)
        {
            pMesh->RenderWithoutMesh(m_CameraID);
            continue;
        }
        // A dying entity's explosion hides its hull part-way through.
        if (!pMesh->IsMeshVisible())
        {
            continue;
        }
        // Taken before the explored test and whatever the render type: an unexplored planet and
        // one drawn as an asteroid are both in this list.
        if (pEntity->GetIPlanetPtr() != nullptr)
        {
            m_CachedColonizedPlanets.push_back(pEntity);
        }
        // A well the active player has not explored keeps its bodies to itself: no mesh, no corona.
        const IOrbitBody* const pOrbitBody = pEntity->GetIOrbitBodyPtr();
        // An entity that is no orbit body has nothing to explore and passes.
        const bool isExplored = pOrbitBody == nullptr || pOrbitBody->IsExploredByActivePlayer();
        switch (GetMeshRenderType(*pEntity))
        {
            case MeshRenderType::Asteroid:
                if (isExplored)
                {
                    m_CachedAsteroids.push_back(pEntity);
                }
                break;
            case MeshRenderType::Ship:
            {
                const IBuildOverTime* const pBuild = pEntity->GetIBuildOverTimePtr();
                // The order picks exactly one of three lists: phased out wins over under
                // construction, which wins over finished. A structure at 0.4 that is phased out is
                // therefore drawn with the phased-out shader and not with the building one.
                if (IsRenderedPhasedOut(*pEntity))
                {
                    m_CachedShipsPhasedOut.push_back(pEntity);
                }
                else if (pBuild != nullptr && pBuild->GetConstructionPerc() < 1.0f)
                {
                    m_CachedStructuresBuilding.push_back(pEntity);
                }
                else
                {
                    m_CachedShips.push_back(pEntity);
                }
                // Called for whichever of the three lists the entity went into. As this is the
                // place where the renderer advances exhausts, a ship outside the mesh list gets no
                // update from it.
                g_EffectSystem.UpdateShipExhaust(*pEntity, m_CameraID);
                // Drawn this frame: its build effects live on, and the ship it builds is drawn too.
                if (IBuildEffectHolder* const pHolder = pEntity->GetIBuildEffectHolderPtr())
                {
                    pHolder->UpdateBuildEffects();
                    if (pHolder->IsBuilding())
                    {
                        m_CachedShipsBuilding.push_back(pEntity);
                    }
                }
                break;
            }
            case MeshRenderType::Planet:
            {
                // With a bounding radius of 1000, a camera at a distance of 1000 or less keeps the
                // planet out of the list. Its corona goes too, because RenderCoronas draws planets
                // from the same list.
                const RenderCameraRecord& record = pEntity->GetIRenderPtr()->GetCameraRecord(m_CameraID);
                // A camera inside the planet's mesh leaves it to the planet's own near drawing.
                if (isExplored && record.distanceToCamera > IMesh::GetBoundingRadius(pMesh->GetMesh()))
                {
                    m_CachedPlanets.push_back(pEntity);
                }
                break;
            }
            case MeshRenderType::Star:
                // Stars skip the explored test that asteroids and planets must pass.
                m_CachedStars.push_back(pEntity);
                break;
            case MeshRenderType::None:
                break;
        }
        // Stands outside the switch, so the bubble does not depend on the render type: a
        // phased-out ship can still show its shield.
        if (IsShieldShown(*pEntity))
        {
            m_CachedShieldEntities.push_back(pEntity);
        }
    }
    // Copied whole, without the mesh and explored tests above; RenderPlanetRings therefore makes
    // its own checks on each entry.
    m_CachedNearPlanets = visibility.GetNearPlanets();
}

// Drops pointers only and deletes no entity. It should run before entities may be destroyed, since
// the lists would otherwise keep pointers to them.
void EntityMeshRenderer::ClearCachedLists()
{
    m_CachedAsteroids.clear();
    m_CachedStars.clear();
    m_CachedPlanets.clear();
    m_CachedShips.clear();
    m_CachedStructuresBuilding.clear();
    m_CachedShipsBuilding.clear();
    m_CachedShipsPhasedOut.clear();
    m_CachedShieldEntities.clear();
    m_CachedColonizedPlanets.clear();
    m_CachedNearPlanets.clear();
}

// Draws the whole mesh once for each pass of the effect. The caller must have called Begin and
// committed the parameters of this mesh first, and calls End after its last mesh. A null mesh
// draws nothing.
void EntityMeshRenderer::RenderMesh(PipelineEffect& effect, const Mesh* pMesh)
{
    if (pMesh == nullptr)
    {
        return;
    }
    // Drawing makes the mesh's render info on first use; the mesh is shared and not otherwise
    // changed.
    Mesh* const pDrawn = const_cast<Mesh*>(pMesh);
    const int passCount = effect.GetNumPasses();
    for (int pass = 0; pass < passCount; ++pass)
    {
        effect.BeginPass(pass);
        pDrawn->Render(&effect);
        effect.EndPass();
    }
}

// Update asks this before it lists an entity, so RenderShields may rely on a shield interface and
// a shield mesh being there. With both present and the shield rendered, either the buff or the
// developer switch is enough.
bool EntityMeshRenderer::IsShieldShown(const Entity& entity)
{
    const IShield* const pShield = entity.GetIShieldPtr();
    if (pShield == nullptr || pShield->GetShieldMesh() == nullptr || !pShield->IsShieldRendered())
    {
        return false;
    }
    const IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr();
    if (pBuffs != nullptr && pBuffs->GetBoolModifier(BuffEntityBoolModifierType::HasShieldMeshEffect))
    {
        return true;
    }
    // The developer switch shows the bubble of every selected entity that has one.
    return g_Game.GetDebugMenu().m_ShowEntityShield.GetValue() && g_Selection.IsSelected(&entity);
}

// The colour comes from the owner's player definition; an entity without an owning player gets
// opaque white.
Color EntityMeshRenderer::GetShieldColor(const Entity& entity)
{
    const IPlayer* const pPlayer = CombatRules::GetOwnerPlayer(&entity);
    return pPlayer != nullptr ? pPlayer->GetDef().data.shieldData.shieldColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void EntityMeshRenderer::RenderShields()
{
    PipelineEffect* const pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::KT_SHIELD);
    if (pEffect == nullptr || m_CachedShieldEntities.empty())
    {
        return;
    }
    pEffect->Begin();
    // Strength and reflection map are alike for all bubbles and are set once. Matrices and colour
    // differ for each entity and are set in the loop, followed by a commit before its mesh is
    // drawn.
    pEffect->SetFloat(PipelineEffectParam::g_ShieldPercent, 0.2f);
    pEffect->SetTexture(PipelineEffectParam::g_TextureEnvironmentCube,
                        g_SkyboxRenderer.GetReflectionCubeMap(m_CameraID));
    for (const Entity* pEntity : m_CachedShieldEntities)
    {
        const Mesh* const pShieldMesh = pEntity->GetIShieldPtr()->GetShieldMesh();
        ASSERT_TEXT(pShieldMesh != nullptr, L"pShieldMesh != NULL");
        const RenderCameraRecord& record = pEntity->GetIRenderPtr()->GetCameraRecord(m_CameraID);
        // Uses the basis recorded for this camera, the same one the hull is drawn with, so that
        // bubble and ship do not drift apart.
        const Matrix44 world = m_pGalaxyCamera->GetRelativeWorldMatrix(record.renderBasis);
        pEffect->SetMatrix(PipelineEffectParam::g_World, world);
        pEffect->SetMatrix(PipelineEffectParam::g_WorldViewProjection, world * m_pGalaxyCamera->GetViewProjection());
        pEffect->SetColor(PipelineEffectParam::g_GlowColor, GetShieldColor(*pEntity));
        pEffect->CommitChanges();
        RenderMesh(*pEffect, pShieldMesh);
    }
    pEffect->End();
}

// Null means that the default light position applies. That holds for a star, which has no star to
// light it, for an entity without a child interface, and for a child whose star is not found.
Entity* EntityMeshRenderer::GetLightSource(const Entity& entity)
{
    if (entity.GetIStarPtr() != nullptr || entity.GetIChildPtr() == nullptr)
    {
        return nullptr;
    }
    return entity.GetIChildPtr()->GetStar();
}

void EntityMeshRenderer::SetLighting(PipelineEffect& effect, const Entity& entity) const
{
    // The tangent of 30 degrees, about 0.577. A planet 10000 units from its star is lit from a
    // point about 5770 units above the star, so the light falls on it at a slope of 30 degrees. It
    // is worked out once and kept.
    static const float s_PlanetLightRaise = Math::Tan(30.0f * 3.1415927f / 180.0f);
    const Entity* const pLight = GetLightSource(entity);
    GalaxyPosition lightPosition = m_DefaultLightPosition;
    if (pLight != nullptr && pLight->GetISpatialPtr() != nullptr)
    {
        lightPosition = pLight->GetISpatialPtr()->GetSpatialPosition();
        if (entity.GetIPlanetPtr() != nullptr && pLight->GetIRenderPtr() != nullptr)
        {
            // Planets are lit from above their star's equator, so that their poles are not in shade.
            const RenderCameraRecord& record = entity.GetIRenderPtr()->GetCameraRecord(m_CameraID);
            // Only the length is used, so the order of the two positions does not matter.
            const float distance =
                GalaxyPosition::DifferenceBySector(record.renderBasis.position, lightPosition).GetLength();
            // Row 1 is the star's up axis as drawn, so the light rises along the star's own axis
            // and not along a fixed galaxy axis.
            const Vector3 up = pLight->GetIRenderPtr()->GetRenderBasis().rotation.GetRow(1);
            lightPosition = lightPosition + up * (s_PlanetLightRaise * distance);
        }
    }
    // The shader gets the light relative to the camera, in the same space as the world matrices
    // from GetRelativeWorldMatrix. Passing a galaxy position here would light every mesh from the
    // wrong side.
    const Vector3 lightOffset = GalaxyPosition::DifferenceBySector(m_pGalaxyCamera->GetPosition(), lightPosition);
    effect.SetVector3(PipelineEffectParam::g_Light0_Position, lightOffset.x, lightOffset.y, lightOffset.z);
    float diffuseScalar = 1.0f;
    float ambientScalar = 1.0f;
    const IPlanet* const pPlanet = entity.GetIPlanetPtr();
    const int skyboxIndex = g_SkyboxRenderer.GetPropertiesIndex(m_CameraID);
    // Index 0 and indices past the planet's table leave both scalars at 1. A table of three
    // entries is thus read at 1 and 2 only.
    if (pPlanet != nullptr && skyboxIndex >= 1 && skyboxIndex < pPlanet->GetDefinition().skyboxScalars.Size())
    {
        diffuseScalar = pPlanet->GetDefinition().skyboxScalars[skyboxIndex].diffuseScalar;
        ambientScalar = pPlanet->GetDefinition().skyboxScalars[skyboxIndex].ambientScalar;
    }
    // Alpha is scaled along with the colour channels.
    const auto scaled = [](const Color& color, float scalar)
    { return Color(color.r * scalar, color.g * scalar, color.b * scalar, color.a * scalar); };
    // A volcanic planet gets full white on both its lit and its dark side, so neither the skybox
    // colours nor the scalars above affect its diffuse and ambient light.
    if (pPlanet != nullptr && pPlanet->GetDefinition().renderAsVolcanic)
    {
        const Color white(1.0f, 1.0f, 1.0f, 1.0f);
        effect.SetColor(PipelineEffectParam::g_Light0_DiffuseLite, white);
        effect.SetColor(PipelineEffectParam::g_Light0_DiffuseDark, white);
        effect.SetColor(PipelineEffectParam::g_Light_AmbientLite, white);
        effect.SetColor(PipelineEffectParam::g_Light_AmbientDark, white);
    }
    else
    {
        effect.SetColor(PipelineEffectParam::g_Light0_DiffuseLite,
                        scaled(g_SkyboxRenderer.GetDiffuseLiteColor(m_CameraID), diffuseScalar));
        effect.SetColor(PipelineEffectParam::g_Light0_DiffuseDark,
                        scaled(g_SkyboxRenderer.GetDiffuseDarkColor(m_CameraID), diffuseScalar));
        effect.SetColor(PipelineEffectParam::g_Light_AmbientLite,
                        scaled(g_SkyboxRenderer.GetAmbientLiteColor(m_CameraID), ambientScalar));
        effect.SetColor(PipelineEffectParam::g_Light_AmbientDark,
                        scaled(g_SkyboxRenderer.GetAmbientDarkColor(m_CameraID), ambientScalar));
    }
    // Set for volcanic planets too, and never scaled by the planet's table.
    effect.SetColor(PipelineEffectParam::g_Light0_Specular, g_SkyboxRenderer.GetSpecularColor(m_CameraID));
    effect.SetTexture(PipelineEffectParam::g_TextureEnvironmentCube, g_SkyboxRenderer.GetReflectionCubeMap(m_CameraID));
}

// Sets parameters without committing them: the caller adds its own and commits once before
// drawing. The basis is passed separately from the entity, because a ship under construction
// stands elsewhere than the factory that supplies the light.
void EntityMeshRenderer::SetWorldParameters(PipelineEffect& effect, const Entity& entity,
                                            const GalaxyBasis& basis) const
{
    const Matrix44 world = m_pGalaxyCamera->GetRelativeWorldMatrix(basis);
    SetLighting(effect, entity);
    effect.SetMatrix(PipelineEffectParam::g_World, world);
    effect.SetMatrix(PipelineEffectParam::g_WorldViewProjection, world * m_pGalaxyCamera->GetViewProjection());
}

void EntityMeshRenderer::SetShadowParameters(PipelineEffect& effect, const Entity& entity, float minShadowScale) const
{
    // Placeholder: with "ShowMeshTeamColor" on, HUDColor::GetEntityDisplayColor at alpha 1, with the HUD colours.
    effect.SetColor(PipelineEffectParam::g_TeamColor, Color(0.0f, 0.0f, 0.0f, 0.0f));
    const RenderCameraRecord& record = entity.GetIRenderPtr()->GetCameraRecord(m_CameraID);
    const IRenderDefinition& def = entity.GetIRenderPtr()->GetRenderDef();
    const ISpatial* const pSpatial = entity.GetISpatialPtr();
    // Without a spatial interface the radius is 0, and the shadow floor is then measured from the
    // entity's centre.
    const float radius = pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f;
    // The scale is applied after the distance is taken into account: a floor of 0.3 drawn with a
    // scale of 0.5 reaches the shader as 0.15. Phased-out entities and those being built are
    // passed 0.5 and so stay darker.
    effect.SetFloat(PipelineEffectParam::g_MinShadow,
                    minShadowScale * GetMinShadow(def.minShadow, def.maxShadow, radius, record.distanceToCamera));
}

// Mesh and basis may belong to something other than the entity: for a ship inside a factory they
// are the new ship's, while light, shadow and camera record are the factory's. The mesh's bounding
// box goes along with the percentage, so that the shader can relate a point of the mesh to the
// progress.
void EntityMeshRenderer::SetBuildingParameters(PipelineEffect& effect, const Entity& entity, const GalaxyBasis& basis,
                                               const Mesh& mesh, float buildPercentage, float minShadowScale) const
{
    SetWorldParameters(effect, entity, basis);
    const Mesh::Data& data = mesh.GetData();
    effect.SetVector3(PipelineEffectParam::g_minExtents, data.MinBoundingExtents.x, data.MinBoundingExtents.y,
                      data.MinBoundingExtents.z);
    effect.SetVector3(PipelineEffectParam::g_maxExtents, data.MaxBoundingExtents.x, data.MaxBoundingExtents.y,
                      data.MaxBoundingExtents.z);
    SetShadowParameters(effect, entity, minShadowScale);
    effect.SetFloat(PipelineEffectParam::g_buildPercentage, buildPercentage);
}

// Each pass sets only what its shader takes. Building goes its own way and returns early, Planet
// adds glow and clouds, Plain stops after world and light, Shadowed adds the shadow floor, and
// Ship adds the flash on top of that. Nothing is committed here; RenderList does that.
void EntityMeshRenderer::SetEntityParameters(PipelineEffect& effect, const Entity& entity, EntityPass pass,
                                             float minShadowScale)
{
    const RenderCameraRecord& record = entity.GetIRenderPtr()->GetCameraRecord(m_CameraID);
    if (pass == EntityPass::Building)
    {
        const IBuildOverTime* const pBuild = entity.GetIBuildOverTimePtr();
        // Something without construction progress counts as complete, at 1.
        SetBuildingParameters(effect, entity, record.renderBasis, *entity.GetIMeshPtr()->GetMesh(),
                              pBuild != nullptr ? pBuild->GetConstructionPerc() : 1.0f, minShadowScale);
        return;
    }
    SetWorldParameters(effect, entity, record.renderBasis);
    if (pass == EntityPass::Planet)
    {
        const IPlanet* const pPlanet = entity.GetIPlanetPtr();
        // May be null, for a non-planet or when no cloud texture is found; the cloud colour below
        // is then fully transparent.
        FileTexture* const pClouds = GetCloudLayerTexture(entity);
        const Color none(0.0f, 0.0f, 0.0f, 0.0f);
        effect.SetColor(PipelineEffectParam::g_GlowColor,
                        pPlanet != nullptr ? pPlanet->GetDefinition().glowColor : none);
        // A sampler without a texture reads white: without a layer the colour alone would veil the
        // whole planet.
        effect.SetColor(PipelineEffectParam::g_CloudColor,
                        pPlanet != nullptr && pClouds != nullptr ? pPlanet->GetCloudColor() : none);
        effect.SetTexture(PipelineEffectParam::g_TextureDiffuse2, pClouds);
        effect.SetFloat(PipelineEffectParam::g_Radius, IMesh::GetBoundingRadius(entity.GetIMeshPtr()->GetMesh()));
        return;
    }
    if (pass == EntityPass::Plain)
    {
        return;
    }
    SetShadowParameters(effect, entity, minShadowScale);
    if (pass == EntityPass::Ship)
    {
        // Real time is used for the flash, unlike the game time RenderList gives the shader.
        effect.SetColor(PipelineEffectParam::g_GlowColor, GetFlashColor(entity, g_TimeSystem.GetRealTime()));
    }
}

// The strength of the flash travels in alpha over constant white. An entity without a user
// interface gets 0 and so shows no flash.
Color EntityMeshRenderer::GetFlashColor(const Entity& entity, double realTime)
{
    const IUserInterface* const pUserInterface = entity.GetIUserInterfacePtr();
    const float flash = pUserInterface != nullptr ? pUserInterface->GetFlash(realTime) : 0.0f;
    return Color(1.0f, 1.0f, 1.0f, flash);
}

// Takes the mesh from the reference entity of the ship type and not from a new ship, as none needs
// to exist yet. Null comes back when nothing is being built, the type is invalid, no entity system
// is active or the index lies outside its entries.
const Mesh* EntityMeshRenderer::GetShipBuildingMesh(const Entity& holderEntity)
{
    const IBuildEffectHolder* const pHolder = holderEntity.GetIBuildEffectHolderPtr();
    if (pHolder == nullptr || !pHolder->IsBuilding())
    {
        return nullptr;
    }
    const EntityDefName& type = pHolder->GetBuildingShipType();
    if (!type.IsValid())
    {
        ASSERT_TEXT(false, L"false");
        return nullptr;
    }
    // The reference entity is read as it stands: giving it the factory's owner, as a lookup for the
    // simulation does, would have drawing change what the simulation reads.
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const int index = type.GetIndex();
    const Entity* const pReference = pEntitySystem != nullptr && index >= 0 && index < pEntitySystem->GetNumEntries()
                                         ? pEntitySystem->GetEntryRef(index)
                                         : nullptr;
    return IMesh::GetEntityMesh(pReference);
}

void EntityMeshRenderer::RenderShipsBuilding(PipelineEffect* pEffect, float colorMultiplier)
{
    if (pEffect == nullptr || m_CachedShipsBuilding.empty())
    {
        return;
    }
    pEffect->Begin();
    pEffect->SetFloat(PipelineEffectParam::colorMultiplier, colorMultiplier);
    for (const Entity* pEntity : m_CachedShipsBuilding)
    {
        // The holder is asked again here, because it may have finished since Update listed it. The
        // null test therefore also guards the building request, which is read without a test
        // further down.
        const Mesh* const pMesh = GetShipBuildingMesh(*pEntity);
        if (pMesh == nullptr)
        {
            continue;
        }
        // This is the factory's record: it gives the ship its place, its light and its distance
        // for the shadow floor.
        const RenderCameraRecord& record = pEntity->GetIRenderPtr()->GetCameraRecord(m_CameraID);
        ASSERT_TEXT(record.renderBasisFrame != 0, L"IsRenderBasisValid()");
        const IBuildEffectHolder& holder = *pEntity->GetIBuildEffectHolderPtr();
        // The ship stands at the factory's drawn place, not at its last simulated one, so that it
        // moves with the factory.
        SetBuildingParameters(*pEffect, *pEntity, holder.GetShipBuildBasis(record.renderBasis), *pMesh,
                              holder.GetBuildingRequest()->constructionPercentage, 0.5f);
        pEffect->CommitChanges();
        RenderMesh(*pEffect, pMesh);
    }
    pEffect->End();
}

// A null effect or an empty list leaves before Begin, so no effect is begun without being ended.
// What the list shares, such as time and noise texture, is set once before the loop. What belongs
// to one entity is set and committed just before its mesh.
void EntityMeshRenderer::RenderList(const EntityPtrList& entities, PipelineEffect* pEffect, float colorMultiplier,
                                    EntityPass pass, float minShadowScale)
{
    if (pEffect == nullptr || entities.empty())
    {
        return;
    }
    pEffect->Begin();
    pEffect->SetFloat(PipelineEffectParam::colorMultiplier, colorMultiplier);
    pEffect->SetFloat(PipelineEffectParam::g_Time, g_TimeSystem.GetGameTime());
    pEffect->SetTexture(PipelineEffectParam::g_TextureNoise3D, g_TextureSystem.GetTurbulenceTexture());
    for (const Entity* pEntity : entities)
    {
        // A frame of 0 marks a record that holds no basis for this camera yet; drawing from it
        // would put the mesh in the wrong place.
        ASSERT_TEXT(pEntity->GetIRenderPtr()->GetCameraRecord(m_CameraID).renderBasisFrame != 0,
                    L"IsRenderBasisValid()");
        SetEntityParameters(*pEffect, *pEntity, pass, minShadowScale);
        pEffect->CommitChanges();
        RenderMesh(*pEffect, pEntity->GetIMeshPtr()->GetMesh());
    }
    if (pass == EntityPass::Ship)
    {
        // The ship effect also draws elevator stations and mesh particles, which never flash.
        pEffect->SetColor(PipelineEffectParam::g_GlowColor, Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    pEffect->End();
}

void EntityMeshRenderer::RenderPlanetAsteroids(const Entity& planet, const AsteroidField& field, const AsteroidDef& def,
                                               PlanetSceneryRenderer& scenery)
{
    PipelineEffect* const pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::KT_ASTEROID);
    if (pEffect == nullptr || field.GetInstanceCount() == 0 || planet.GetIRenderPtr() == nullptr)
    {
        return;
    }
    const GalaxyPosition& planetPosition = planet.GetIRenderPtr()->GetCameraRecord(m_CameraID).renderBasis.position;
    pEffect->Begin();
    // Set once from the planet, so all rocks of the field share its light and its skybox scalars;
    // the loop changes only matrices and shadow floor.
    SetLighting(*pEffect, planet);
    for (int i = 0; i < field.GetInstanceCount(); ++i)
    {
        const AsteroidInstance& instance = field.GetInstance(i);
        const Mesh* const pMesh = scenery.GetAsteroidMesh(def, instance);
        if (pMesh == nullptr)
        {
            continue;
        }
        GalaxyBasis basis;
        // The offset is added without the planet's rotation, so the field follows the planet's
        // place but does not turn with it, unlike the elevator stations.
        basis.position = planetPosition + instance.offset;
        basis.rotation = instance.orientation;
        GalaxyBasis orthonormal;
        // Only the cleaned copy goes into the matrix: a stored rotation that is not quite
        // orthonormal would stretch or shear the mesh.
        orthonormal.SetOrthonormalized(basis);
        const Matrix44 world = m_pGalaxyCamera->GetRelativeWorldMatrix(orthonormal);
        pEffect->SetMatrix(PipelineEffectParam::g_World, world);
        pEffect->SetMatrix(PipelineEffectParam::g_WorldViewProjection, world * m_pGalaxyCamera->GetViewProjection());
        pEffect->SetFloat(PipelineEffectParam::g_MinShadow, 0.0f);
        pEffect->CommitChanges();
        RenderMesh(*pEffect, pMesh);
    }
    pEffect->End();
}

// Works in three independent stages: the stations as meshes, the cars as textured quads, and the
// connection lines behind a developer switch. A missing ship effect skips only the stations.
void EntityMeshRenderer::RenderPlanetElevators(const Entity& planet, const PlanetElevators& elevators,
                                               int32_t stepCount)
{
    if (elevators.GetElevatorCount() == 0 || planet.GetIRenderPtr() == nullptr)
    {
        return;
    }
    const GalaxyBasis& planetBasis = planet.GetIRenderPtr()->GetCameraRecord(m_CameraID).renderBasis;
    // The planet as seen from the camera. Cars and lines add their rotated positions to it, while
    // the stations get the same shift from GetRelativeWorldMatrix.
    const Vector3 planetOffset =
        GalaxyPosition::DifferenceBySector(m_pGalaxyCamera->GetPosition(), planetBasis.position);
    // Every station stands on the planet's surface, turned with the planet.
    PipelineEffect* const pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::KT_SHIP);
    if (pEffect != nullptr)
    {
        pEffect->Begin();
        SetLighting(*pEffect, planet);
        pEffect->SetFloat(PipelineEffectParam::g_MinShadow, 0.0f);
        pEffect->SetColor(PipelineEffectParam::g_TeamColor, Color(0.0f, 0.0f, 0.0f, 0.0f));
        for (int i = 0; i < elevators.GetElevatorCount(); ++i)
        {
            const PlanetElevators::Elevator& elevator = elevators.GetElevator(i);
            const Mesh* const pMesh = elevators.GetMesh(elevator.type);
            if (pMesh == nullptr)
            {
                continue;
            }
            GalaxyBasis basis;
            // Elevator positions are kept in the planet's frame; multiplying by its rotation turns
            // them into galaxy directions before they are added to its centre.
            basis.position = planetBasis.position + elevator.position * planetBasis.rotation;
            basis.rotation = planetBasis.rotation;
            const Matrix44 world = m_pGalaxyCamera->GetRelativeWorldMatrix(basis);
            pEffect->SetMatrix(PipelineEffectParam::g_World, world);
            pEffect->SetMatrix(PipelineEffectParam::g_WorldViewProjection,
                               world * m_pGalaxyCamera->GetViewProjection());
            pEffect->CommitChanges();
            RenderMesh(*pEffect, pMesh);
        }
        pEffect->End();
    }
    // The cars: quads along their link, each car index taking the animation's next frame.
    const PlanetElevatorsData& data = g_PlanetElevatorsData;
    const TextureAnimation& animation = data.GetCarAnimation();
    const PlanetElevatorsData::Values& values = data.GetValues();
    // The frame count must be above zero for the remainder taken in the loop, which would
    // otherwise divide by zero.
    if (animation.GetFrameCount() > 0 && values.numCars > 0)
    {
        const Billboard::AnchorOffsets centre = Billboard::GetAnchorOffsets(Billboard::ANCHOR_CENTER);
        const Color white(1.0f, 1.0f, 1.0f, 1.0f);
        // Runs on across links and elevators and is not reset. With 4 frames and 6 cars a link,
        // the first link uses 0, 1, 2, 3, 0, 1 and the second begins at 2.
        int frame = 0;
        g_Prim3D.Start(Primative::TRIANGLE, m_pGalaxyCamera->GetViewProjection(),
                       PipelineEffectID::PARTICLE_NOT_ADDITIVE, animation.GetTexture());
        for (int i = 0; i < elevators.GetElevatorCount(); ++i)
        {
            const PlanetElevators::Elevator& elevator = elevators.GetElevator(i);
            for (int link = 0; link < elevator.links.Size(); ++link)
            {
                const Vector3& start = elevator.position;
                const Vector3& end = elevators.GetElevator(elevator.links[link]).position;
                const Vector3 direction = (end - start).GetNormalized();
                // Positions are measured from the planet's centre, so the normalised end point is
                // the outward direction there. The cross product gives a sideways direction, at
                // right angles to both the link and that outward direction.
                const Vector3 side = Vector3::GetCross(direction, end.GetNormalized());
                for (int car = 0; car < values.numCars; ++car)
                {
                    Vector3 carPosition;
                    Vector3 carDirection;
                    // A false result means that this car is not shown at this step, and no quad is
                    // drawn for it.
                    if (data.GetCarPlacement(elevator.id, link, car, start, end, direction, side, stepCount,
                                             carPosition, carDirection))
                    {
                        const Vector3 position = planetOffset + carPosition * planetBasis.rotation;
                        const Vector3 axis = carDirection * planetBasis.rotation;
                        // The quad keeps its axis along the car's travel and can only turn about
                        // it to face the viewer. The camera is the origin of these positions, so
                        // the normalised position is also the line of sight.
                        const Billboard::Axes axes = Billboard::GetAxialAxes(axis, position.GetNormalized(), 0.0f);
                        const TextureAnimation::FrameTexCoords& coords = animation.GetFrameTexCoords(frame);
                        const Prim3D::TextureCoord quad[4] = {{coords.u[0], coords.v[0]},
                                                              {coords.u[1], coords.v[1]},
                                                              {coords.u[2], coords.v[2]},
                                                              {coords.u[3], coords.v[3]}};
                        Billboard::Render(position, axes, centre, values.carWidth, values.carHeight, white, white,
                                          quad);
                    }
                    // Advanced for a hidden car too, so that the other cars keep their frames when
                    // one appears or vanishes.
                    frame = (frame + 1) % animation.GetFrameCount();
                }
            }
        }
        g_Prim3D.Stop();
    }
    if (g_Game.GetDebugMenu().m_ShowElevatorConnections.GetValue())
    {
        const Color white(1.0f, 1.0f, 1.0f, 1.0f);
        g_Prim3D.Start(Primative::LINE, m_pGalaxyCamera->GetViewProjection(), PipelineEffectID::PRIM_3D_PRIMATIVE,
                       nullptr);
        for (int i = 0; i < elevators.GetElevatorCount(); ++i)
        {
            const PlanetElevators::Elevator& elevator = elevators.GetElevator(i);
            for (int link = 0; link < elevator.links.Size(); ++link)
            {
                const Vector3& end = elevators.GetElevator(elevator.links[link]).position;
                g_Prim3D.RenderLine(planetOffset + elevator.position * planetBasis.rotation,
                                    planetOffset + end * planetBasis.rotation, white);
            }
        }
        g_Prim3D.Stop();
    }
}

// Built from the initial rotation, so the rings do not spin with the planet. The tilt turns about
// row 0 of that rotation, which leaves this axis as it was and tips the other two. The last step
// removes rounding errors from the product.
Matrix33 EntityMeshRenderer::GetRingOrientation(const Matrix33& initialRotation)
{
    // Tilted by ten degrees about the planet's own first axis, so that rings are not seen edge on
    // from the orbit plane.
    static const float s_RingTilt = 10.0f * 3.1415927f / 180.0f;
    Matrix33 ring = initialRotation;
    ring *= Matrix33::CreateRotationAboutAxis(initialRotation.GetRow(0), s_RingTilt);
    ring.Orthonormalize();
    return ring;
}

void EntityMeshRenderer::RenderPlanetRings()
{
    // Rings are shown when no settings are set up, the opposite of what GetMeshRendererSetting
    // would answer, so that helper cannot simply replace this test.
    if (m_pRingTexture == nullptr || (Settings::IsSetup() && !Settings::GetBool(SettingIndex::ShowPlanetRings)))
    {
        return;
    }
    const Billboard::AnchorOffsets centre = Billboard::GetAnchorOffsets(Billboard::ANCHOR_CENTER);
    for (const Entity* pEntity : m_CachedNearPlanets)
    {
        const IPlanet* const pPlanet = pEntity->GetIPlanetPtr();
        const IOrbitBody* const pOrbitBody = pEntity->GetIOrbitBodyPtr();
        // The near planets come straight from the visibility system, so an unexplored planet has
        // to be turned away here for its rings not to give it away.
        if (pPlanet == nullptr || !pPlanet->HasRings() || pOrbitBody == nullptr ||
            !pOrbitBody->IsExploredByActivePlayer() || pEntity->GetISpatialPtr() == nullptr)
        {
            continue;
        }
        const Matrix33 ring = GetRingOrientation(pOrbitBody->GetInitialRot());
        const RenderCameraRecord& record = pEntity->GetIRenderPtr()->GetCameraRecord(m_CameraID);
        const Vector3 position =
            GalaxyPosition::DifferenceBySector(m_pGalaxyCamera->GetPosition(), record.renderBasis.position);
        // The ring lies in the plane of its first and third axes; its face turns to the camera.
        Billboard::Axes axes{ring.GetRow(0), ring.GetRow(2)};
        // The position points from the camera to the planet, so a positive product means that the
        // ring's normal points away from the viewer. Negating just one axis reverses the winding
        // of the quad; negating both would leave it as it was.
        if (Vector3::GetDot(ring.GetRow(1), position) > 0.0f)
        {
            axes.up = axes.up * -1.0f;
        }
        // The full side of the square: a planet of radius 500 gets a quad of 2000, whose edges lie
        // 1000 from the centre, twice the radius.
        const float side = 4.0f * pEntity->GetISpatialPtr()->GetSpatialRadius();
        g_Prim3D.Start(Primative::TRIANGLE, m_pGalaxyCamera->GetViewProjection(), PipelineEffectID::PARTICLE_ADDITIVE,
                       m_pRingTexture);
        Billboard::Render(position, axes, centre, side, side, pPlanet->GetDefinition().ringColor);
        g_Prim3D.Stop();
    }
}

void EntityMeshRenderer::RenderCoronas(const EntityPtrList& entities, bool isStar, float colorMultiplier)
{
    const CoronaSystem::CoronaInfo& info = isStar ? g_CoronaSystem.GetStarInfo() : g_CoronaSystem.GetPlanetInfo();
    const FileTexture* const pTexture =
        isStar ? g_CoronaSystem.GetStarCoronaTexture() : g_CoronaSystem.GetPlanetCoronaTexture();
    const PipelineEffectID::Enum effectID =
        isStar ? PipelineEffectID::KT_STAR_CORONA : PipelineEffectID::KT_PLANET_CORONA;
    PipelineEffect* const pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(effectID);
    if (pEffect == nullptr || pTexture == nullptr || entities.empty())
    {
        return;
    }
    const Matrix33& cameraRotation = m_pGalaxyCamera->GetBasis().rotation;
    // The camera's own right and up axes serve every corona, so all quads lie parallel to the
    // screen wherever they are in view.
    const Billboard::Axes axes{cameraRotation.GetRow(0), cameraRotation.GetRow(1)};
    const Billboard::AnchorOffsets centre = Billboard::GetAnchorOffsets(Billboard::ANCHOR_CENTER);
    // Prim3D is given this effect by its ID further down, so the parameters are set on the effect
    // object before each Start and no Begin is called here.
    pEffect->SetFloat(PipelineEffectParam::colorMultiplier, colorMultiplier);
    for (const Entity* pEntity : entities)
    {
        const IMesh* const pMesh = pEntity->GetIMeshPtr();
        // The full width of the quad: a mesh radius of 1000 and a multiplier of 1.5 give 3000. An
        // entity without a mesh interface comes to 0 and is skipped.
        const float size = (pMesh != nullptr ? pMesh->GetMeshRadius() : 0.0f) * 2.0f * info.radiusMultiplier;
        if (size <= 0.0f)
        {
            continue;
        }
        Color color(1.0f, 1.0f, 1.0f, 1.0f);
        if (isStar && pEntity->GetIStarPtr() != nullptr)
        {
            const IStarDefinition& def = pEntity->GetIStarPtr()->GetStarDef();
            pEffect->SetColor(PipelineEffectParam::g_CoronaStartColor, def.coronaStartColor);
            pEffect->SetColor(PipelineEffectParam::g_CoronaEndColor, def.coronaEndColor);
            pEffect->SetFloat(PipelineEffectParam::g_CoronaStartColorDistance, def.coronaStartColorDistance);
            pEffect->SetFloat(PipelineEffectParam::g_CoronaEndColorDistance, def.coronaEndColorDistance);
            // Half the width, so the shader's radius includes the multiplier: 1500 in the case
            // above.
            pEffect->SetFloat(PipelineEffectParam::g_Radius, size * 0.5f);
        }
        else if (!isStar && pEntity->GetIPlanetPtr() != nullptr)
        {
            // A planet's colour goes through the quad's vertices, while a star's start and end
            // colours go through the effect and its vertices stay white.
            color = pEntity->GetIPlanetPtr()->GetDefinition().glowColor;
        }
        const RenderCameraRecord& record = pEntity->GetIRenderPtr()->GetCameraRecord(m_CameraID);
        const Vector3 position =
            GalaxyPosition::DifferenceBySector(m_pGalaxyCamera->GetPosition(), record.renderBasis.position);
        // Each corona has its own Start and Stop, because a star's effect parameters must not
        // reach the quads of the next one.
        g_Prim3D.Start(Primative::TRIANGLE, m_pGalaxyCamera->GetViewProjection(), effectID, pTexture);
        Billboard::Render(position, axes, centre, size, size, color);
        g_Prim3D.Stop();
    }
}

// Draws the same lists for either scene and leaves them filled, so one Update can serve both. The
// bloom source swaps in bloom shaders and applies the glow multipliers; in the normal scene every
// multiplier is 1. Each corona list is drawn before the bodies it belongs to, so that the body is
// drawn over the middle of its glow.
void EntityMeshRenderer::Render(bool isBloomSource)
{
    const PostProcessData& glow = g_PostProcess.GetData();
    const auto multiplier = [isBloomSource](float value) { return isBloomSource ? value : 1.0f; };
    const auto effect = [isBloomSource](PipelineEffectID::Enum normal, PipelineEffectID::Enum bloom)
    { return g_PipelineEffectSystem.GetPipelineEffectPtr(isBloomSource ? bloom : normal); };
    RenderCoronas(m_CachedStars, true, multiplier(glow.starCoronaColorMultiplier));
    RenderList(m_CachedStars, effect(PipelineEffectID::KT_STAR, PipelineEffectID::KT_STAR_BLOOM), 1.0f,
               EntityPass::Plain, 1.0f);
    RenderList(m_CachedShips, effect(PipelineEffectID::KT_SHIP, PipelineEffectID::KT_SHIP_BLOOM),
               multiplier(glow.shipColorMultiplier), EntityPass::Ship, 1.0f);
    RenderList(m_CachedAsteroids, effect(PipelineEffectID::KT_ASTEROID, PipelineEffectID::KT_ASTEROID_BLOOM),
               multiplier(glow.asteroidColorMultiplier), EntityPass::Shadowed, 1.0f);
    RenderCoronas(m_CachedPlanets, false, multiplier(glow.planetCoronaColorMultiplier));
    RenderList(m_CachedPlanets, effect(PipelineEffectID::KT_PLANET, PipelineEffectID::KT_PLANET_BLOOM), 1.0f,
               EntityPass::Planet, 1.0f);
    // Buildings and phased-out ships have their own shaders only in the normal scene; as a bloom
    // source they share the ship's bloom shader.
    RenderList(m_CachedStructuresBuilding, effect(PipelineEffectID::KT_SHIP_BUILDING, PipelineEffectID::KT_SHIP_BLOOM),
               multiplier(glow.shipColorMultiplier), EntityPass::Building, 0.5f);
    RenderShipsBuilding(effect(PipelineEffectID::KT_SHIP_BUILDING, PipelineEffectID::KT_SHIP_BLOOM),
                        multiplier(glow.shipColorMultiplier));
    RenderList(m_CachedShipsPhasedOut, effect(PipelineEffectID::KT_SHIP_PHASED_OUT, PipelineEffectID::KT_SHIP_BLOOM),
               multiplier(glow.shipColorMultiplier), EntityPass::Shadowed, 0.5f);
    // Shields and rings take no part in the switch: they use the same shaders and strength in both
    // scenes.
    RenderShields();
    RenderPlanetRings();
    // Placeholder: the colonized planets' owner icons draw here, alike in both scenes, with the HUD
    // icons.
}

} // namespace Yarv
