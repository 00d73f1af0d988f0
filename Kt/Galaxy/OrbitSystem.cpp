/*
 * Moves orbiters, turns planets and spreads culture along the lanes on each update, and keeps the
 * list of ships in hyperspace. Orbiters and wells are listed as entities join and leave the
 * galaxy, while a ship is listed from the start of its jump to its end, without a parent and known
 * to its destination well meanwhile. Culture is worked out afresh each time: lane rates are reset,
 * wells push their leading player's rate outward, then the lanes settle and tell the wells at
 * their ends who is connected. Of all this state, only the hyperspace list is saved here and
 * enters the checksum.
 */
#include "Kt/Galaxy/OrbitSystem.h"

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFormation.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrbiter.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/MovementConstants.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"

#include <vector>

namespace Yarv
{

namespace
{

// Every well in the order it joined the galaxy, which is the order of its id: the order a loaded
// game rebuilds as well, so that the sums into the lanes add up alike.
void CollectOrbitBodies(const Galaxy& galaxy, EntityList& out)
{
    const EntityList& stars = galaxy.GetEntityListOfType(EntityType::Star);
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    EntityList::ConstIterator star = stars.Begin();
    EntityList::ConstIterator planet = planets.Begin();
    while (star != stars.End() || planet != planets.End())
    {
        // The two lists are merged as sorted runs, so each must already be in ascending id order:
        // stars 3 and 9 with planets 5 and 7 give 3, 5, 7, 9. Once one list is used up the other
        // is drained, and the end tests come first so that no end iterator is read.
        const bool isStarNext =
            planet == planets.End() || (star != stars.End() && (*star)->GetEntityID() < (*planet)->GetEntityID());
        // A reference, so that the step at the bottom of the loop advances the list the entity
        // came from, even when the entity has no orbit body and is not collected.
        EntityList::ConstIterator& next = isStarNext ? star : planet;
        if ((*next)->GetIOrbitBodyPtr() != nullptr)
        {
            out.PushBack(*next);
        }
        ++next;
    }
}

// Gives 0 when the index leads to no player, which leaves the caller with the plain propagation
// share.
float GetCultureSpreadDecayAdjustment(int playerIndex, const Entity* pContext)
{
    const Entity* const pPlayer = IPlayerOwned::GetPlayerFromIndex(playerIndex, pContext);
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    return pIPlayer != nullptr
               ? pIPlayer->GetResearchFloatModifier(ResearchFloatModifierType::CultureSpreadDecayAdjustment)
               : 0.0f;
}

// Pushes the player's rate from the well into each of its lanes and on beyond the lanes the player
// holds. A well already on this path is not entered again, so a ring of lanes cannot loop.
void SpreadCulture(const EntityList& visitedSoFar, Entity* pWell, int playerIndex, float rate)
{
    if (visitedSoFar.Contains(pWell))
    {
        return;
    }
    // Each call copies the path, so branches do not block one another: a well reachable by two
    // routes is entered along both, and its lanes collect a rate from each. One list shared by all
    // branches would drop the second.
    EntityList visited = visitedSoFar;
    visited.PushBack(pWell);
    const GameplayConstantsSystem::CultureData& data = g_GameplayConstantsSystem.GetCultureData();
    const EntityList& lanes = pWell->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
    for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
    {
        IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
        Entity* const pOther = pLane != nullptr ? pLane->GetOtherEndPoint(pWell) : nullptr;
        const IOrbitBody* const pOtherWell = pOther != nullptr ? pOther->GetIOrbitBodyPtr() : nullptr;
        if (pOtherWell == nullptr)
        {
            continue;
        }
        // The far well's resistance comes off before the lane receives anything, and the floor at
        // 0 keeps a strongly resisting well from taking away rate that others put in the lane.
        const float resistance = pOtherWell->GetCultureInfo().GetCultureRepelRate(playerIndex, rate);
        const float remaining = Math::Max(rate - resistance, 0.0f);
        pLane->AddCultureRate(pWell, playerIndex, remaining);
        // The rate enters the lane whoever holds it, but goes past it only for the player who
        // dominates it.
        if (pLane->GetDominantPlayer() != playerIndex)
        {
            continue;
        }
        const int otherLaneCount = pOtherWell->GetPhaseLaneConnections().Size();
        ASSERT_TEXT(otherLaneCount > 0, L"otherPlanet->GetIOrbitBodyPtr()->GetPhaseLaneConnections().Size() > 0");
        const float base = data.culturePropagationPerc;
        const float research = GetCultureSpreadDecayAdjustment(playerIndex, pWell);
        // Research closes a share of the gap between the base and 1. With a base of 0.5 and
        // research of 0.2 the factor is 0.5 + 0.2 * 0.5 = 0.6.
        const float factor = Math::Min(base + research * (1.0f - base), 1.0f);
        // The lane the culture arrived by is not counted. A remaining rate of 10 with a factor of
        // 0.6 into a well with 4 lanes sends on 0.6 * 10 / 3 = 2 for each. A dead end has 1 lane
        // and divides by 1 instead of 0.
        const int onwardLaneCount = otherLaneCount > 1 ? otherLaneCount - 1 : 1;
        const float nextRate = factor * remaining / static_cast<float>(onwardLaneCount);
        if (nextRate > data.minPropagatedCultureRate)
        {
            // The call walks the lane back to this well as well, adding a rate from the far end,
            // before the visited test stops it from entering here again.
            SpreadCulture(visited, pOther, playerIndex, nextRate);
        }
    }
}

} // namespace

OrbitSystem::OrbitSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}

// Both lists must have been emptied by RemoveEntity or RemoveShipInHyperspace before the system
// goes.
OrbitSystem::~OrbitSystem()
{
    ASSERT_TEXT(m_orbitersAffectedByGravity.Size() == 0, L"m_orbitersAffectedByGravity.Size() == 0");
    ASSERT_TEXT(m_shipsInHyperspace.Size() == 0, L"m_shipsInHyperspace.Size() == 0");
}

void OrbitSystem::AddEntity(Entity& entity)
{
    const IOrbiter* const pOrbiter = entity.GetIOrbiterPtr();
    // Gravity is asked about once, as the entity joins; a later change of the answer does not move
    // it in or out of the list. RemoveEntity goes by the orbiter part alone, so it does not depend
    // on the answer.
    if (pOrbiter != nullptr && pOrbiter->IsAffectedByGravity())
    {
        m_orbitersAffectedByGravity.PushBack(&entity);
    }
    if (entity.GetIOrbitBodyPtr() != nullptr)
    {
        m_OrbitBodies.PushBack(&entity);
    }
}

void OrbitSystem::RemoveEntity(Entity& entity)
{
    // Only an orbiter or an orbit body joined either list: the many releases of anything else (a
    // shell, a buff, a ship) search neither.
    if (entity.GetIOrbiterPtr() != nullptr)
    {
        m_orbitersAffectedByGravity.TryRemove(&entity);
    }
    if (entity.GetIOrbitBodyPtr() != nullptr)
    {
        m_OrbitBodies.TryRemove(&entity);
    }
    if (entity.GetIHyperspacePtr() == nullptr || !m_shipsInHyperspace.Contains(&entity))
    {
        return;
    }
    m_shipsInHyperspace.TryRemove(&entity);
    // The destination is not known here, so every well is told to drop the ship; otherwise one
    // could keep a pointer to an entity that has left.
    for (EntityList::Iterator i = m_OrbitBodies.Begin(); i != m_OrbitBodies.End(); ++i)
    {
        (*i)->GetIOrbitBodyPtr()->RemoveIncomingHyperspacer(&entity);
    }
}

// The destination may be null or have no orbit body; the ship is then listed and loses its parent,
// but no well expects it.
void OrbitSystem::AddShipInHyperspace(Entity* pShip, Entity* pDestination)
{
    ASSERT_TEXT(!m_shipsInHyperspace.Contains(pShip),
                L"Algorithm::Find(m_shipsInHyperspace.ConstBegin(), m_shipsInHyperspace.ConstEnd(), ship) == "
                L"m_shipsInHyperspace.ConstEnd()");
    m_shipsInHyperspace.PushBack(pShip);
    if (IChild* const pChild = pShip->GetIChildPtr())
    {
        pChild->SetParent(nullptr);
    }
    if (IOrbitBody* const pOrbitBody = pDestination != nullptr ? pDestination->GetIOrbitBodyPtr() : nullptr)
    {
        pOrbitBody->AddIncomingHyperspacer(pShip);
    }
}

// Ends what AddShipInHyperspace began and makes the destination the ship's parent; null leaves it
// without one. Only the well passed in drops the ship from its incoming ones, so it has to be the
// one given at the start.
void OrbitSystem::RemoveShipInHyperspace(Entity* pShip, Entity* pDestination)
{
    const bool isListed = m_shipsInHyperspace.Contains(pShip);
    ASSERT_TEXT(isListed, L"i != m_shipsInHyperspace.End()");
    m_shipsInHyperspace.TryRemove(pShip);
    if (IChild* const pChild = pShip->GetIChildPtr())
    {
        pChild->SetParent(pDestination);
    }
    if (IOrbitBody* const pOrbitBody = pDestination != nullptr ? pDestination->GetIOrbitBodyPtr() : nullptr)
    {
        pOrbitBody->RemoveIncomingHyperspacer(pShip);
    }
}

void OrbitSystem::Update(float dt)
{
    UpdateOrbiters(m_orbitersAffectedByGravity, dt);
    TurnPlanets(m_Galaxy, dt);
    UpdateCulture(m_Galaxy, dt);
}

void OrbitSystem::UpdateOrbiters(const EntityList& orbiters, float dt)
{
    for (EntityList::ConstIterator i = orbiters.Begin(); i != orbiters.End(); ++i)
    {
        (*i)->GetIOrbiterPtr()->Update(*i, dt);
    }
}

void OrbitSystem::TurnPlanets(Galaxy& galaxy, float dt)
{
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        ISpatialModification* const pModification = (*i)->GetISpatialModificationPtr();
        if (pModification == nullptr)
        {
            continue;
        }
        // The basis is changed in place. The turn is about the planet's own up axis, so its tilt
        // stays as it is, and the angle grows with dt.
        Matrix33& rotation = pModification->GetBasis().rotation;
        rotation *= Matrix33::CreateRotationAboutAxis(rotation.GetUp(), dt * MovementConstants::ONE_DEGREE);
        // Rounding errors from repeated multiplication would slowly skew and scale the axes
        // without this.
        rotation.Orthonormalize();
    }
}

// Puts the leader at the body's position plus the offset, facing the body, and the other ships
// around it with the same facing. An empty list or a null body does nothing.
void OrbitSystem::PlaceShips(const DynamicVector<Entity*, 1>& ships, Entity* pOrbitBody, const Vector3& offset)
{
    if (ships.Size() == 0 || pOrbitBody == nullptr)
    {
        return;
    }
    std::vector<Entity*> members;
    for (int i = 0; i < ships.Size(); ++i)
    {
        if (ships[i]->GetIFormationMemberPtr() != nullptr)
        {
            members.push_back(ships[i]);
        }
    }
    // Ships brought in together stand in one formation around its leader.
    const Entity* const pFormation = members.size() > 1 ? IFormation::CreateFormation(members) : nullptr;
    // Fewer than two ships able to join a formation make none, and the first ship in the list then
    // leads.
    Entity* const pLeader = pFormation != nullptr ? pFormation->GetIFormationPtr()->GetLeader() : ships[0];
    const GalaxyPosition& bodyPosition = ISpatial::GetEntityPosition(pOrbitBody);
    const GalaxyPosition target = bodyPosition + offset;
    GalaxyBasis leaderBasis;
    leaderBasis.SetLookAtTarget(target, bodyPosition);
    for (int i = 0; i < ships.Size(); ++i)
    {
        Entity* const pShip = ships[i];
        ISpatialModification* const pModification = pShip->GetISpatialModificationPtr();
        if (pModification == nullptr)
        {
            continue;
        }
        if (pShip == pLeader)
        {
            pModification->SetSpatialBasis(leaderBasis);
        }
        else
        {
            pModification->GetBasis().SetOrthonormalized(leaderBasis);
            const IFormationMember* const pMember = pShip->GetIFormationMemberPtr();
            if (pMember != nullptr && pMember->GetFormation() != nullptr)
            {
                // Replaces only the position, so it has to follow the copying of the leader's
                // basis, which would overwrite the slot.
                pModification->GetBasis().position = target + pMember->GetSlotWorldOffset(nullptr);
            }
        }
    }
    // A separate pass after the placing, because the vector is read from where each ship now
    // stands; taken earlier, it would record the place the ship came from.
    for (int i = 0; i < ships.Size(); ++i)
    {
        if (IOrder* const pOrder = ships[i]->GetIOrderPtr())
        {
            const Vector3 fromBody = ISpatial::GetVectorBetween(pOrbitBody, ships[i]);
            pOrder->SetPreAutoActionPosition(pOrbitBody, GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, fromBody));
        }
    }
}

CheckSum OrbitSystem::GetCheckSum() const
{
    // The orbiter and well lists are left out, so a difference in them does not show in this sum.
    return CheckSum::FromEntityList(m_shipsInHyperspace);
}

void OrbitSystem::PrintCheckSum(File& file) const
{
    file.Printf(L"OrbitSystem Checksum: %d\n", GetCheckSum().GetValue());
}

// Restores the hyperspace list alone; the other two lists are filled by AddEntity. The field name
// must match the one in Save.
void OrbitSystem::Load(Archive& archive)
{
    ArchivableEntityPtrList<EntityList> ships(&m_shipsInHyperspace, L"numShipsInHyperspace");
    ships.Load(archive);
}

void OrbitSystem::Save(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> ships(&m_shipsInHyperspace, L"numShipsInHyperspace");
    ships.Save(archive);
}

// The passes cannot be merged. A well's culture may reach lanes far away, so every lane is reset
// before the first well spreads, and no lane settles until the last well has pushed its rate.
void OrbitSystem::UpdateCulture(Galaxy& galaxy, float dt)
{
    const EntityList& lanes = galaxy.GetEntityListOfType(EntityType::PlanetConnection);
    EntityList wells;
    CollectOrbitBodies(galaxy, wells);

    for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
    {
        if (IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr())
        {
            pLane->ResetCultureRates();
        }
    }
    for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
    {
        OrbitBodyCultureInfo& culture = (*i)->GetIOrbitBodyPtr()->GetCultureInfo();
        // Flags are cleared for every normal player because the lane pass below only raises them;
        // a connection lost since the last update would otherwise stay.
        for (int player = 0; player < PlayerSystem::NORMAL_PLAYER_COUNT; ++player)
        {
            culture.SetDoesPlayerHaveFullCultureConnection(player, false);
        }
    }
    const EntityList noneVisited;
    for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
    {
        int playerIndex = -1;
        float rate = -1.0f;
        (*i)->GetIOrbitBodyPtr()->GetCultureInfo().GetHighestCultureRate(playerIndex, rate);
        // Only the player with the highest rate in a well spreads from it; a well with no normal
        // player in front pushes nothing.
        if (PlayerSystem::IsNormalPlayerIndex(playerIndex))
        {
            // Each well starts with an empty path, so wells visited from one source are open to
            // the next.
            SpreadCulture(noneVisited, *i, playerIndex, rate);
        }
    }
    for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
    {
        IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
        if (pLane == nullptr)
        {
            continue;
        }
        pLane->UpdateCulture(dt);
        const int dominant = pLane->GetDominantPlayer();
        if (dominant == -1)
        {
            continue;
        }
        // One dominated lane is enough to connect its player at both ends. Since flags are only
        // raised here, the order of the lanes does not matter, and a well whose lanes have
        // different holders counts as connected for each of them.
        for (Entity* pEnd : {pLane->GetEndPointA(), pLane->GetEndPointB()})
        {
            if (IOrbitBody* const pWell = pEnd != nullptr ? pEnd->GetIOrbitBodyPtr() : nullptr)
            {
                pWell->GetCultureInfo().SetDoesPlayerHaveFullCultureConnection(dominant, true);
            }
        }
    }
    // Comes last, when every well's rates and connection flags are final for this update.
    for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
    {
        (*i)->GetIOrbitBodyPtr()->GetCultureInfo().UpdateEnemyCulturePenalty();
    }
}

} // namespace Yarv
