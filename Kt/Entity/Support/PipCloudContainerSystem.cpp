/*
 * Keeps the pip clouds of the wells and of the hyperspace node in line with what the active player
 * sees. StartUp or Load provides the node, and Update then empties the clouds and refills them in
 * three passes: stars, other wells, ships in hyperspace. AddToWell notes in m_WellIdOfEntity which
 * well took an entity, and RemoveEntity uses that note to take it out again between updates. The
 * sorting into kinds is left to PipCloudContainer, which looks at the active player when an entity
 * is added, so a change of player calls for a refill.
 */
#include "Kt/Entity/Support/PipCloudContainerSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IEmpireWindowNode.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPipCloud.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Entity/Support/PipCloudContainer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// Null is passed through at each step, so callers may hand in a missing node, a cloud's cleared
// holder or an entity that holds no clouds.
PipCloudContainer* GetEntityPipClouds(Entity* pEntity)
{
    IPipCloudContainer* const pHolder = pEntity != nullptr ? pEntity->GetIPipCloudContainerPtr() : nullptr;
    return pHolder != nullptr ? pHolder->GetPipCloudContainer() : nullptr;
}

} // namespace

void PipCloudContainerSystem::StartUp()
{
    ASSERT_TEXT(m_pHyperspaceNode == nullptr, L"hyperspaceNode == 0");
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    // Data that defines no node (a test's small tree) shows no ships between wells.
    if (m_pHyperspaceNode != nullptr || pEntitySystem == nullptr ||
        pEntitySystem->GetEmpireWindowNodeDefName().GetIndex() < 0)
    {
        return;
    }
    m_pHyperspaceNode = m_Galaxy.CreateEntity(pEntitySystem->GetEmpireWindowNodeDefName());
    if (m_pHyperspaceNode == nullptr || m_pHyperspaceNode->GetIEmpireWindowNodePtr() == nullptr)
    {
        return;
    }
    m_pHyperspaceNode->GetIEmpireWindowNodePtr()->SetHyperspaceNode(true);
    if (PipCloudContainer* const pClouds = GetEntityPipClouds(m_pHyperspaceNode))
    {
        // The clouds get the node as their holder, which is how RemoveEntity later finds the slot
        // of a cloud that is let go.
        pClouds->CreateClouds(m_Galaxy, m_pHyperspaceNode);
    }
    // Placeholder: the node's empire-window entry refreshes itself here, with the empire window.
    m_Galaxy.FlushCreatedEntities();
}

void PipCloudContainerSystem::ShutDown()
{
    // A galaxy started bare (a tool's simulation, a record with nothing to play) never had a node.
    m_WellIdOfEntity.clear();
    if (m_pHyperspaceNode == nullptr)
    {
        return;
    }
    m_Galaxy.ReleaseEntity(m_pHyperspaceNode);
    m_pHyperspaceNode = nullptr;
}

void PipCloudContainerSystem::AddToWell(Entity& well, Entity& entity)
{
    PipCloudContainer* const pClouds = GetEntityPipClouds(&well);
    // The default isNormalSpaceOnly applies, so a ship in hyperspace is turned down here and left
    // to the node. Only an entity that a cloud took is noted; if a second well takes it, the later
    // note replaces the earlier.
    if (pClouds != nullptr && pClouds->AddEntity(&entity))
    {
        m_WellIdOfEntity[&entity] = well.GetEntityID();
    }
}

void PipCloudContainerSystem::Update()
{
    m_WellIdOfEntity.clear();
    const EntityList& wells = m_Galaxy.GetOrbitSystem().GetOrbitBodies();
    // Wells the player has not detected are emptied as well, so one that drops off the detected
    // list does not go on showing its old contents.
    for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
    {
        if (PipCloudContainer* const pClouds = GetEntityPipClouds(*i))
        {
            pClouds->ClearAll();
        }
    }
    const Entity* const pActivePlayer = m_Galaxy.GetPlayerSystem().GetActivePlayer();
    const bool isEverythingVisible = m_Galaxy.GetSensorSystem().IsEverythingVisible();

    // A star gathers everything at it, its planets included.
    const EntityList& stars = m_Galaxy.GetEntityListOfType(EntityType::Star);
    // Without an active player this loop does not run, and the wells stay empty.
    for (EntityList::ConstIterator star = stars.Begin(); pActivePlayer != nullptr && star != stars.End(); ++star)
    {
        if (const IParent* const pParent = (*star)->GetIParentPtr())
        {
            const EntityList& children = pParent->GetChildren();
            for (EntityList::ConstIterator child = children.Begin(); child != children.End(); ++child)
            {
                AddToWell(**star, **child);
            }
        }
    }

    // Every other well this player knows of gathers what is at it, planets aside. A star gathered
    // all of its children above already: it is not filled twice.
    if (pActivePlayer != nullptr)
    {
        const EntityList& seen = isEverythingVisible ? wells : pActivePlayer->GetIPlayerPtr()->GetDetectedOrbitBodies();
        for (EntityList::ConstIterator well = seen.Begin(); well != seen.End(); ++well)
        {
            const IParent* const pParent = (*well)->GetIParentPtr();
            if (pParent == nullptr || (*well)->GetIStarPtr() != nullptr)
            {
                continue;
            }
            const EntityList& children = pParent->GetChildren();
            for (EntityList::ConstIterator child = children.Begin(); child != children.End(); ++child)
            {
                if ((*child)->GetIPlanetPtr() == nullptr)
                {
                    AddToWell(**well, **child);
                }
            }
        }
    }

    // The ships between wells; a galaxy started bare has no node for them.
    PipCloudContainer* const pNodeClouds = GetEntityPipClouds(m_pHyperspaceNode);
    if (pNodeClouds == nullptr)
    {
        return;
    }
    // Emptied before the check for a player, so that the node shows no leftover ships when there
    // is none.
    pNodeClouds->ClearAll();
    if (pActivePlayer == nullptr)
    {
        return;
    }
    const IPlayer& player = *pActivePlayer->GetIPlayerPtr();
    const EntityList& travelling = m_Galaxy.GetOrbitSystem().GetShipsInHyperspace();
    for (EntityList::ConstIterator i = travelling.Begin(); i != travelling.End(); ++i)
    {
        if (isEverythingVisible || player.IsEntityDetected(**i))
        {
            // These ships are outside normal space, so the default of true would make GetCloudType
            // refuse them. They get no entry in m_WellIdOfEntity, which is why RemoveEntity asks
            // the node separately.
            pNodeClouds->AddEntity(*i, false);
        }
    }
}

void PipCloudContainerSystem::OnActivePlayerChanged()
{
    const EntityList& fleets = m_Galaxy.GetEntityListOfType(EntityType::Fleet);
    for (EntityList::ConstIterator i = fleets.Begin(); i != fleets.End(); ++i)
    {
        IFleet* const pFleet = (*i)->GetIFleetPtr();
        // The ships were sorted into friend and enemy clouds for the former player, so the old
        // contents cannot be kept.
        pFleet->GetPipCloudContainer().ClearAll();
        pFleet->RebuildPipClouds();
    }
    if (m_pHyperspaceNode != nullptr)
    {
        Update();
    }
}

void PipCloudContainerSystem::RemoveEntity(const Entity& entity)
{
    // A cloud let go on its own leaves its holder's slot, whichever goes first.
    if (const IPipCloud* const pCloud = entity.GetIPipCloudPtr())
    {
        // The holder is already null when the container itself is releasing the cloud; then there
        // is no slot to empty here.
        if (PipCloudContainer* const pClouds = GetEntityPipClouds(pCloud->GetHolder()))
        {
            pClouds->ForgetCloud(&entity);
        }
        return;
    }
    if (&entity == m_pHyperspaceNode)
    {
        // Update and GetHyperspaceNode would otherwise go on using a released entity.
        m_pHyperspaceNode = nullptr;
        return;
    }
    if (entity.GetISpatialPtr() == nullptr)
    {
        return;
    }
    const auto found = m_WellIdOfEntity.find(&entity);
    if (found != m_WellIdOfEntity.end())
    {
        // The well is looked up by its id now, because a stored pointer could outlive the well.
        if (PipCloudContainer* const pClouds = GetEntityPipClouds(m_Galaxy.GetEntityByID(found->second)))
        {
            pClouds->RemoveEntity(&entity);
        }
        // The key is the entity's address, which a later entity may be given again, so the entry
        // must not stay behind.
        m_WellIdOfEntity.erase(found);
    }
    if (PipCloudContainer* const pNodeClouds = GetEntityPipClouds(m_pHyperspaceNode))
    {
        pNodeClouds->RemoveEntity(&entity);
    }
}

void PipCloudContainerSystem::Load(Archive& archive)
{
    // The notes belong to the entities from before the load; the next Update makes new ones.
    m_WellIdOfEntity.clear();
    ArchivableEntityPtr node(&m_pHyperspaceNode);
    archive.ReadSingleLine(L"hyperspaceNode", node);
}

void PipCloudContainerSystem::Save(Archive& archive) const
{
    archive.WriteSingleLine(L"hyperspaceNode", ArchivableEntityPtr(static_cast<Entity* const*>(&m_pHyperspaceNode)));
}

CheckSum PipCloudContainerSystem::GetCheckSum() const
{
    // Without a node, or with one that lacks ICheckSum, the sum comes from FromEntity, which gets
    // null in the first case.
    const ICheckSum* const pSum = m_pHyperspaceNode != nullptr ? m_pHyperspaceNode->GetICheckSumPtr() : nullptr;
    return pSum != nullptr ? CheckSum(static_cast<int32_t>(pSum->GetCheckSum()))
                           : CheckSum::FromEntity(m_pHyperspaceNode);
}

} // namespace Yarv
