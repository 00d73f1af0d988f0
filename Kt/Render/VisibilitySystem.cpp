/*
 * Works out for one camera which entities are drawn as meshes or icons, and where they land on
 * screen. Update gathers the entities that have an IRender, measures their distances, picks mesh
 * candidates, samples their bases, tests them against the view, fades and sorts the icons, and
 * projects what is left. The steps hand results on through each entity's RenderCameraRecord,
 * stamped with m_FrameNumber. IncrementFrameNumber therefore has to be called between frames, or
 * UpdateRenderBasis keeps the old basis. ClearLists has to run before the next Update and before
 * destruction, which both assert that the main lists are empty.
 */
#include "Kt/Render/VisibilitySystem.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/Math/Math.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SpatialSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/GalaxyCamera.h"

#include <algorithm>

namespace Yarv
{

namespace
{

// Takes the largest radius that the entity's interfaces report, so that none of them is cut short:
// 10 for render, 14 for mesh and 12 for spatial give 14. An entity with none of the three has
// radius 0. The mesh distance, the view test and the screen size all use this value.
float GetVisibilityRenderRadius(const Entity& entity)
{
    float radius = 0.0f;
    if (const IRender* const pRender = entity.GetIRenderPtr())
    {
        radius = pRender->GetRenderRadius();
    }
    if (const IMesh* const pMesh = entity.GetIMeshPtr())
    {
        radius = Math::Max(radius, pMesh->GetMeshRadius());
    }
    if (const ISpatial* const pSpatial = entity.GetISpatialPtr())
    {
        radius = Math::Max(radius, pSpatial->GetSpatialRadius());
    }
    return radius;
}

float GetVisibilityRadiusMultiplier(EntityType::Enum type)
{
    // Before the constants are started up there is no data to read, so each type gets 0, as the
    // types not listed below do.
    if (!g_GameplayConstantsSystem.IsStartedUp())
    {
        return 0.0f;
    }
    const GameplayConstantsSystem::VisibilityDistanceData& data = g_GameplayConstantsSystem.GetVisibilityDistanceData();
    switch (type)
    {
        case EntityType::CapitalShip:
            return data.capitalShipRadiusMultiplier;
        case EntityType::EntryVehicle:
            return data.entryVehicleRadiusMultiplier;
        case EntityType::Frigate:
            return data.frigateRadiusMultiplier;
        case EntityType::Planet:
            return data.planetRadiusMultiplier;
        case EntityType::ResourceAsteroid:
            return data.resourceAsteroidRadiusMultiplier;
        case EntityType::Debris:
            return data.debrisRadiusMultiplier;
        case EntityType::CannonShell:
            return data.cannonShellRadiusMultiplier;
        case EntityType::Star:
            return data.starRadiusMultiplier;
        case EntityType::PlanetModuleHangarDefense:
        case EntityType::PlanetModuleShipFactory:
        case EntityType::PlanetModuleStandard:
        case EntityType::PlanetModuleTradePort:
        case EntityType::PlanetModuleRefinery:
        case EntityType::PlanetModuleWeaponDefense:
            return data.planetModuleRadiusMultiplier;
        case EntityType::StarBase:
            return data.starBaseRadiusMultiplier;
        case EntityType::SpaceMine:
            return data.spaceMineRadiusMultiplier;
        case EntityType::Fighter:
            return data.fighterRadiusMultiplier;
        default:
            return 0.0f;
    }
}

EntityType::Enum GetVisibilityEntityType(const Entity& entity)
{
    // An entity without a definition becomes Invalid, which falls to the default case of the
    // multiplier and so gets a threshold of 0.
    return entity.GetEntityDef() != nullptr ? entity.GetEntityDef()->GetEntityType() : EntityType::Invalid;
}

} // namespace

VisibilitySystem::VisibilitySystem(int cameraID) : m_CameraID(cameraID) {}

VisibilitySystem::~VisibilitySystem()
{
    ASSERT(m_MeshList.size() == 0);
    ASSERT(m_NearPlanets.size() == 0);
    ASSERT(m_IconList.size() == 0);
    ASSERT(m_FleetList.size() == 0);
}

void VisibilitySystem::ClearLists()
{
    // Besides the lists built by Update, this empties m_PlacedIconList, which is filled from
    // outside through AddPlacedIcon. Since Update calls this at its start, icons have to be placed
    // after Update to last through the frame.
    m_Potentials.clear();
    m_MeshCandidates.clear();
    m_MeshList.clear();
    m_NearPlanets.clear();
    m_IconList.clear();
    m_FleetList.clear();
    m_PlacedIconList.clear();
}

float VisibilitySystem::GetMeshDistanceThreshold(const Entity& entity)
{
    // A radius of 50 with a multiplier of 40 gives a threshold of 2000. If either factor is 0, so
    // is the threshold.
    return GetVisibilityRenderRadius(entity) * GetVisibilityRadiusMultiplier(GetVisibilityEntityType(entity));
}

// Needs an entity with an IRender, which holds for those in m_Potentials. It has to run before
// WantsMesh, because that reads the near or far decision made here.
void VisibilitySystem::UpdateDistance(Entity& entity, const GalaxyCamera& camera)
{
    IRender* const pRender = entity.GetIRenderPtr();
    RenderCameraRecord& record = pRender->GetCameraRecord(m_CameraID);
    const ISpatial* const pSpatial = entity.GetISpatialPtr();
    // Without an ISpatial the distance is measured to a default GalaxyPosition.
    const GalaxyPosition position = pSpatial != nullptr ? pSpatial->GetSpatialPosition() : GalaxyPosition();
    record.distanceToCamera = GalaxyPosition::DifferenceBySector(camera.GetPosition(), position).GetLength();
    record.distanceFrame = m_FrameNumber;
    // The entity types' own frame step decides this per type; it stands here for every type with
    // a mesh, so that the decision follows the camera in every frame.
    if (IMesh* const pMesh = entity.GetIMeshPtr())
    {
        pMesh->GetMeshVisibility().Update(m_CameraID, record.distanceToCamera, GetMeshDistanceThreshold(entity));
    }
}

void VisibilitySystem::UpdateRenderBasis(Entity& entity, int gameTick, float secondsSinceTick)
{
    IRender* const pRender = entity.GetIRenderPtr();
    if (pRender == nullptr)
    {
        return;
    }
    RenderCameraRecord& record = pRender->GetCameraRecord(m_CameraID);
    // The zoom target may also be a mesh candidate, and a candidate may also have an icon. The
    // stamp makes the later calls return at once, so the entity is sampled once and keeps one
    // basis for the whole frame.
    if (record.renderBasisFrame == m_FrameNumber)
    {
        return;
    }
    record.renderBasis =
        m_IsBasisSampled ? pRender->GetInterpolatedBasis(pRender->GetInterpolationPercent(gameTick, secondsSinceTick))
                         : IRender::GetEntityBasis(&entity, false);
    record.renderBasisFrame = m_FrameNumber;
}

// Reads record.renderBasis without checking its stamp, so UpdateRenderBasis has to come first in
// the frame; Update sees to that for both the candidates and the icons.
void VisibilitySystem::UpdateScreenSpace(Entity& entity, const GalaxyCamera& camera)
{
    IRender* const pRender = entity.GetIRenderPtr();
    RenderCameraRecord& record = pRender->GetCameraRecord(m_CameraID);
    record.screenFrame = m_FrameNumber;
    record.isProjected = camera.ProjectPositionToScreen(record.renderBasis.position, record.screenX, record.screenY,
                                                        &record.screenDepth);
    int pixels = 0;
    if (camera.GetScreenRadius(record.renderBasis.position, GetVisibilityRenderRadius(entity), pixels))
    {
        record.AcceptScreenSize(pixels);
    }
    else
    {
        // Where no size projects, it starts afresh.
        record.screenSize = 0;
        record.lastScreenSizeChange = 0;
    }
}

bool VisibilitySystem::WantsMesh(const Entity& entity) const
{
    const IMesh* const pMesh = entity.GetIMeshPtr();
    if (pMesh == nullptr)
    {
        return false;
    }
    bool isNear = !IRender::IsEntityHidden(&entity) && pMesh->GetMeshVisibility().IsNear(m_CameraID);
    const EntityType::Enum type = GetVisibilityEntityType(entity);
    // Placeholder: the developer switches "Force Mesh Visible - Star", "- Planet" and "- Other" make
    // an entity a candidate here, with the debug menu; so does the front end for a planet, with the
    // front end.
    if (type == EntityType::Star || type == EntityType::Planet)
    {
        // Stars and planets depend on their own distance alone; the parent rule and the
        // construction rule below do not reach them.
        return isNear;
    }
    // IsSetup is tested first so that the setting is not read before the settings exist; until
    // then the icons count as not shown.
    const bool isIconsShown = Settings::IsSetup() && Settings::GetBool(SettingIndex::ShowMainViewIcons);
    // With icons switched off and Alt not held, an entity beyond its own threshold borrows its
    // parent's decision. A small module on a near planet can so stay a mesh as long as the planet
    // does, where no icon would stand in for it.
    if (!isNear && !isIconsShown && !g_DirectInput.IsAltDown())
    {
        const IChild* const pChild = entity.GetIChildPtr();
        const Entity* const pParent = pChild != nullptr ? pChild->GetParent() : nullptr;
        const IMesh* const pParentMesh = pParent != nullptr ? pParent->GetIMeshPtr() : nullptr;
        // An entity that names itself as parent gains nothing, and neither does one whose parent
        // has no mesh.
        isNear = pParent != &entity && pParentMesh != nullptr && pParentMesh->GetMeshVisibility().IsNear(m_CameraID);
    }
    // A structure whose building has not begun is seen only by those its owner lets see it.
    const IBuildOverTime* const pBuild = entity.GetIBuildOverTimePtr();
    return isNear && (pBuild == nullptr || !pBuild->IsHiddenFromLocalPlayer());
}

// The entity must have an IMainViewIcon, which Update checks before calling. The answer is only
// the wish to show the icon; the fade in Update decides when it really leaves the list.
bool VisibilitySystem::WantsIcon(const Entity& entity, int localPlayerIndex) const
{
    if (IRender::IsEntityHidden(&entity))
    {
        return false;
    }
    MainViewIconCamera iconCamera;
    iconCamera.cameraID = m_CameraID;
    iconCamera.frame = m_FrameNumber;
    if (!entity.GetIMainViewIconPtr()->IsIconVisibleToCamera(iconCamera))
    {
        return false;
    }
    const IBuildOverTime* const pBuild = entity.GetIBuildOverTimePtr();
    // An entity that is not built over time passes, and so does one the local player owns. Another
    // player's passes only once its construction has risen above zero.
    return pBuild == nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) == localPlayerIndex ||
           !pBuild->IsConstructionPercZero();
}

void VisibilitySystem::AddFleet(const Entity& entity)
{
    const IFleetMember* const pMember = entity.GetIFleetMemberPtr();
    Entity* const pFleet = pMember != nullptr ? pMember->GetFleet() : nullptr;
    // The search keeps a fleet with five visible members down to one entry. Fleets stand in the
    // order first met, those found through meshes ahead of those found only through icons.
    if (pFleet != nullptr && std::find(m_FleetList.begin(), m_FleetList.end(), pFleet) == m_FleetList.end())
    {
        m_FleetList.push_back(pFleet);
    }
}

bool VisibilitySystem::IsMeshInView(const Entity& entity, const GalaxyCamera& camera) const
{
    const RenderCameraRecord& record = entity.GetIRenderPtr()->GetCameraRecord(m_CameraID);
    ASSERT_TEXT(record.renderBasisFrame == m_FrameNumber, L"IsRenderBasisValid()");
    // Any result but OUTSIDE counts, so a sphere that only cuts the edge of the view is kept.
    return camera.GetFrustrum().TestSphere(record.renderBasis.position, GetVisibilityRenderRadius(entity)) !=
           GalaxyFrustrum::OUTSIDE;
}

void VisibilitySystem::Update(const Galaxy& galaxy, CameraController& controller, const GalaxyCamera& camera,
                              int gameTick, float secondsSinceTick)
{
    ASSERT(m_MeshList.size() == 0);
    ASSERT(m_NearPlanets.size() == 0);
    ASSERT(m_IconList.size() == 0);
    ASSERT(m_FleetList.size() == 0);
    // The asserts cover four lists; this also empties the potentials, the candidates and the
    // placed icons left from the last frame.
    ClearLists();
    // Has to be set before the first UpdateRenderBasis, which chooses between interpolated and
    // simulation bases by it.
    m_IsBasisSampled = galaxy.GetSpatialSystem().IsDrawn();
    // In type order, then in each type's list order: the same on every frame of a game.
    for (int type = 0; type < EntityType::Count; ++type)
    {
        const EntityList& entities = galaxy.GetEntityListOfType(static_cast<EntityType::Enum>(type));
        for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
        {
            if ((*i)->GetIRenderPtr() != nullptr)
            {
                m_Potentials.push_back(*i);
            }
        }
    }
    const int localPlayerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
    // The first of three camera steps: this one comes before the distances are measured, the next
    // after the candidates' bases are known, and the last before anything is projected.
    controller.Update();
    for (Entity* pEntity : m_Potentials)
    {
        UpdateDistance(*pEntity, camera);
        if (WantsMesh(*pEntity))
        {
            m_MeshCandidates.push_back(pEntity);
        }
    }
    // The zoom target may be no mesh candidate at all, yet the next controller step needs its
    // basis, so it is sampled separately.
    if (Entity* const pZoomTarget = controller.GetZoomTarget())
    {
        UpdateRenderBasis(*pZoomTarget, gameTick, secondsSinceTick);
    }
    // A loop of its own, because the bases have to be ready before the controller runs again, and
    // IsMeshInView asserts that they are.
    for (Entity* pEntity : m_MeshCandidates)
    {
        UpdateRenderBasis(*pEntity, gameTick, secondsSinceTick);
    }
    // Again, so that the camera follows its target's basis of this frame.
    controller.Update();
    for (Entity* pEntity : m_MeshCandidates)
    {
        RenderCameraRecord& record = pEntity->GetIRenderPtr()->GetCameraRecord(m_CameraID);
        // Stamped on each candidate, while meshFrame below is stamped only on those in view, so
        // the record tells a near entity off screen from a drawn one.
        record.candidateFrame = m_FrameNumber;
        if (IsMeshInView(*pEntity, camera))
        {
            m_MeshList.push_back(pEntity);
            record.meshFrame = m_FrameNumber;
            AddFleet(*pEntity);
        }
        // Stands outside the view test, so an orbit body behind the camera is still listed as long
        // as it is a candidate.
        if (pEntity->GetIOrbitBodyPtr() != nullptr)
        {
            m_NearPlanets.push_back(pEntity);
        }
    }
    // Every icon fades toward shown or hidden; only one fully hidden leaves the list.
    for (Entity* pEntity : m_Potentials)
    {
        IMainViewIcon* const pIcon = pEntity->GetIMainViewIconPtr();
        if (pIcon == nullptr)
        {
            continue;
        }
        MainViewIconVisibility& iconVisibility = pIcon->GetVisibility(m_CameraID);
        // Called on unwanted icons too, since they need the step to fade out; an icon no longer
        // wanted stays in the list until IsFadedOut.
        iconVisibility.UpdateFade(WantsIcon(*pEntity, localPlayerIndex));
        if (!iconVisibility.IsFadedOut())
        {
            m_IconList.push_back(pEntity);
            AddFleet(*pEntity);
        }
    }
    // Icons of entities that were not mesh candidates have no basis for this frame yet; for the
    // others the call returns early.
    for (Entity* pEntity : m_IconList)
    {
        UpdateRenderBasis(*pEntity, gameTick, secondsSinceTick);
    }
    // Farthest first, so that nearer icons are drawn over farther ones; ties keep the list's order.
    std::stable_sort(m_IconList.begin(), m_IconList.end(),
                     [this](const Entity* pFirst, const Entity* pSecond)
                     {
                         // The distances are those UpdateDistance stored earlier in this frame.
                         // The comparison is strict, as the sort requires: two equal distances
                         // must each compare false against the other.
                         return pFirst->GetIRenderPtr()->GetCameraRecord(m_CameraID).distanceToCamera >
                                pSecond->GetIRenderPtr()->GetCameraRecord(m_CameraID).distanceToCamera;
                     });
    controller.Update();
    // Goes over the candidates rather than m_MeshList, so near entities outside the view get a
    // fresh screen record as well.
    for (Entity* pEntity : m_MeshCandidates)
    {
        UpdateScreenSpace(*pEntity, camera);
    }
    for (Entity* pEntity : m_IconList)
    {
        UpdateScreenSpace(*pEntity, camera);
    }
}

} // namespace Yarv
