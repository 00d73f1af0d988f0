/*
 * Turns a fleet composition into ships at a gravity well. ChooseShips draws a budget of fleet
 * points, spends it on the required ships first and then on weighted random ones, and records the
 * result as type and count pairs. Spawn caps the budget by the player's free supply, creates the
 * picked ships, places them and, if there is an arrival delay, sends them in by hyperspace.
 * Spawn's draws come from the deterministic stream, so changing their number or order changes what
 * the simulation draws afterwards.
 */
#include "Kt/Galaxy/SpawnShips.h"

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Core/Core.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Player/PlayerSystem.h"

#include <climits>

namespace Yarv
{

namespace
{

// Repeated types are merged into one pick, which keeps the place of its first appearance; Spawn
// creates the ships in that order.
void AddPick(SpawnShips::Picks& picks, const EntityDefName& type)
{
    for (SpawnShips::Pick* pPick = picks.Begin(); pPick != picks.End(); ++pPick)
    {
        if (pPick->type == type)
        {
            ++pPick->count;
            return;
        }
    }
    SpawnShips::Pick* const pPick = picks.PushBackDefault();
    pPick->type = type;
    pPick->count = 1;
}

// A budget far beyond any fleet still converts to a defined number of picks.
int TruncateBudget(float budget)
{
    // Written as a negated comparison so that NaN also gives 0.
    if (!(budget > 0.0f))
    {
        return 0;
    }
    // Converting a float beyond int's range is undefined, hence the test before the cast. A budget
    // of 7.9 gives 7.
    return budget >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(budget);
}

// A unit vector from three draws, each in [-1, 1].
Vector3 DrawDirection(RandomStream& stream)
{
    // Three separate statements fix the order of the draws; as constructor arguments they could be
    // evaluated in any order.
    const float x = stream.GetFloat(-1.0f, 1.0f);
    const float y = stream.GetFloat(-1.0f, 1.0f);
    const float z = stream.GetFloat(-1.0f, 1.0f);
    Vector3 direction(x, y, z);
    // A zero vector has no direction to normalise, so a fixed axis stands in.
    if (direction.GetLengthSquared() <= 0.0f)
    {
        return Vector3(0.0f, 0.0f, 1.0f);
    }
    return direction.Normalize();
}

} // namespace

// The cost of one ship in fleet points, read from its frigate definition. A type missing from the
// manifest, or no active entity system, quietly costs 1; a listed type that is not a frigate also
// costs 1, but is reported.
float SpawnShips::GetFleetPoints(const EntityDefName& type)
{
    EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    if (pEntitySystem == nullptr || pEntitySystem->FindManifestIndex(type.GetText()) < 0)
    {
        return 1.0f;
    }
    const Entity* const pRef = pEntitySystem->GetEntityRef(type);
    if (pRef == nullptr || pRef->GetIFrigatePtr() == nullptr)
    {
        ASSERT(false);
        return 1.0f;
    }
    const float fleetPointsUsed = pRef->GetIFrigatePtr()->GetDefinition().slotCount;
    ASSERT_TEXT(fleetPointsUsed > 0.f, L"fleetPointsUsed > 0.f");
    return fleetPointsUsed;
}

float SpawnShips::ChooseShips(RandomStream& stream, float minFleetPoints, float maxFleetPoints, float scale,
                              FleetPointsQuery fleetPoints, Picks& picks) const
{
    // The scale multiplies the drawn value: a draw of 15 at scale 2 gives 30 points.
    float budget = stream.GetFloat(minFleetPoints, maxFleetPoints) * scale;

    for (const SpawnShipsRequiredEntity* pRequired = requiredShips.Begin(); pRequired != requiredShips.End();
         ++pRequired)
    {
        const EntityDefName type(pRequired->type.GetText());
        // The count is drawn even if the budget is already spent, so each required entry takes its
        // draw.
        const int count = stream.GetInt(pRequired->minCount, pRequired->maxCount);
        for (int i = 0; i < count; ++i)
        {
            const float points = fleetPoints(type);
            // Ends this entry only; a cheaper required type after it may still fit. With 5 points
            // and ships of 2, two are taken and 1 point is left.
            if (budget - points < 0.0f)
            {
                break;
            }
            budget -= points;
            AddPick(picks, type);
        }
    }

    struct Threshold
    {
        const SpawnShipsRandomEntity* pEntry;
        float value;
    };
    FixedVector<Threshold, MAX_RANDOM_SHIPS> thresholds;
    float weightSum = 0.0f;
    for (const SpawnShipsRandomEntity* pRandom = randomShips.Begin(); pRandom != randomShips.End(); ++pRandom)
    {
        // Running sums turn the weights into upper bounds: weights 1, 1 and 2 give 1, 2 and 4,
        // which the next loop scales to 0.25, 0.5 and 1.
        weightSum += static_cast<float>(pRandom->weight);
        thresholds.PushBack(Threshold{pRandom, weightSum});
    }
    for (Threshold* pThreshold = thresholds.Begin(); pThreshold != thresholds.End(); ++pThreshold)
    {
        pThreshold->value /= weightSum;
    }
    if (thresholds.Size() > 0)
    {
        // The last sum is divided by itself, so a draw of up to 1 always finds an entry.
        ASSERT_TEXT(thresholds[thresholds.Size() - 1].value == 1.0f,
                    L"thresholds.At(thresholds.Size() - 1).threshold == 1.f");
    }

    // The number of tries is fixed from what the required ships left over. With 5.5 points there
    // are at most 5 tries; if every ship costs 2, the third try finds 1.5 points and stops.
    const int pickCount = TruncateBudget(budget);
    for (int i = 0; i < pickCount; ++i)
    {
        const float u = stream.GetFloat(0.0f, 1.0f);
        const Threshold* pChosen = nullptr;
        for (const Threshold* pThreshold = thresholds.Begin(); pThreshold != thresholds.End(); ++pThreshold)
        {
            // The first bound at or above the draw wins: with bounds 0.25, 0.5 and 1, a draw of
            // 0.3 picks the second entry.
            if (pThreshold->value >= u)
            {
                pChosen = pThreshold;
                break;
            }
        }
        // Reached when there are no random ships: one number has been drawn by then, and the loop
        // ends.
        if (pChosen == nullptr)
        {
            break;
        }
        const EntityDefName type(pChosen->pEntry->type.GetText());
        const float points = fleetPoints(type);
        // Unlike a required entry, a random pick that does not fit ends the whole selection, even
        // if a cheaper type is listed. What remains is returned to the caller.
        if (budget - points < 0.0f)
        {
            break;
        }
        budget -= points;
        AddPick(picks, type);
    }
    return budget;
}

void SpawnShips::Spawn(DynamicVector<Entity*, 1>* pOutput, Entity* pLocation, int playerIndex, float minFleetPoints,
                       float maxFleetPoints, float scale, float arrivalDelaySeconds,
                       HyperspaceSpawnType::Enum spawnType) const
{
    if (pLocation == nullptr || pLocation->GetGalaxy() == nullptr)
    {
        return;
    }
    Galaxy& galaxy = *pLocation->GetGalaxy();
    Entity* const pPlayer = galaxy.GetPlayerSystem().GetAnyPlayer(playerIndex);
    if (pPlayer == nullptr || pPlayer->GetIPlayerPtr() == nullptr)
    {
        return;
    }
    // Only normal players are held to their supply. A range of 10 to 30 with 20 slots free becomes
    // 10 to 20, before the scale is applied.
    if (PlayerSystem::IsNormalPlayerIndex(playerIndex))
    {
        const float freeSupply =
            pPlayer->GetIPlayerPtr()->GetAvailableSupplySlots(false, UISimulationContext::Simulation);
        minFleetPoints = minFleetPoints > freeSupply ? freeSupply : minFleetPoints;
        maxFleetPoints = maxFleetPoints > freeSupply ? freeSupply : maxFleetPoints;
    }

    Picks picks;
    ChooseShips(g_Core.GetDeterministicRandomStream(), minFleetPoints, maxFleetPoints, scale,
                &SpawnShips::GetFleetPoints, picks);

    DynamicVector<Entity*, 1> localShips;
    DynamicVector<Entity*, 1>& ships = pOutput != nullptr ? *pOutput : localShips;
    // The caller's list may already hold ships; those before this index are left alone.
    const int firstShip = ships.Size();
    for (const Pick* pPick = picks.Begin(); pPick != picks.End(); ++pPick)
    {
        for (int i = 0; i < pPick->count; ++i)
        {
            Entity* const pShip = IShipBuilder::CreateShip(pPick->type, playerIndex, galaxy);
            // A ship that could not be created is skipped and its points are not spent on another.
            if (pShip == nullptr)
            {
                continue;
            }
            // It belongs to the well it arrives at.
            if (IChild* const pChild = pShip->GetIChildPtr())
            {
                pChild->SetParent(pLocation);
            }
            ships.PushBack(pShip);
            ASSERT_TEXT(pShip->GetIHyperspacePtr() != nullptr, L"ship->GetIHyperspacePtr() != 0");
            if (IHyperspace* const pHyperspace = pShip->GetIHyperspacePtr())
            {
                pHyperspace->SetSpawnType(spawnType);
            }
        }
    }
    // Without new ships no direction is drawn, so the stream advances only when there is something
    // to place.
    if (ships.Size() > firstShip)
    {
        const Vector3 direction = DrawDirection(g_Core.GetDeterministicRandomStream());
        const float speed = pPlayer->GetIPlayerPtr()->GetDef().data.hyperspaceData.baseHyperspaceSpeed;
        DynamicVector<Entity*, 1> spawned;
        for (int i = firstShip; i < ships.Size(); ++i)
        {
            // Copies out this call's ships alone, since placing and jumping must not touch earlier
            // entries of the output list.
            spawned.PushBack(ships[i]);
        }
        // The offset is speed times delay along the drawn direction: at speed 100 and a delay of 5
        // seconds the ships start 500 units out. Without a delay it is zero, and no jump follows.
        OrbitSystem::PlaceShips(spawned, pLocation, direction * (speed * arrivalDelaySeconds));
        // Placed where a jump at the race's speed sets out the arrival delay before it reaches the
        // well, each ship makes that jump: it charges, travels in and is announced as it arrives.
        if (arrivalDelaySeconds > 0.0f)
        {
            for (int i = 0; i < spawned.Size(); ++i)
            {
                if (IMove* const pMove = spawned[i]->GetIMovePtr())
                {
                    pMove->HyperspaceToPosition(pLocation, nullptr, false, true);
                }
            }
        }
    }
    // Runs once after all the ships have been created, and also when none were.
    pPlayer->GetIPlayerPtr()->RecalculateShipSlots();
}

void SpawnShipsRequiredEntity::Load(Archive& archive)
{
    archive.ReadString(L"type", type.GetText(), decltype(type)::BUFFER_SIZE);
    archive.ReadInt(L"minCount", minCount);
    archive.ReadInt(L"maxCount", maxCount);
}

// Written in full: a composition written back (a reloaded constants file, a tool) must keep its
// required ships.
void SpawnShipsRequiredEntity::Save(Archive& archive) const
{
    archive.WriteString(L"type", type.GetText(), decltype(type)::BUFFER_SIZE);
    archive.WriteInt(L"minCount", minCount);
    archive.WriteInt(L"maxCount", maxCount);
}

void SpawnShipsRandomEntity::Load(Archive& archive)
{
    archive.ReadString(L"type", type.GetText(), decltype(type)::BUFFER_SIZE);
    archive.ReadInt(L"weight", weight);
}

void SpawnShipsRandomEntity::Save(Archive& archive) const
{
    archive.WriteString(L"type", type.GetText(), decltype(type)::BUFFER_SIZE);
    archive.WriteInt(L"weight", weight);
}

void SpawnShips::Load(Archive& archive)
{
    // The first key names the element count and the second the elements; Save must use the same
    // pair for each list.
    ArchiveArray::Read(archive, L"requiredShipCount", L"requiredShip", requiredShips);
    ArchiveArray::Read(archive, L"randomShipCount", L"randomShip", randomShips);
}

void SpawnShips::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"requiredShipCount", L"requiredShip", requiredShips);
    ArchiveArray::Write(archive, L"randomShipCount", L"randomShip", randomShips);
}

void SpawnShipsWithInternalFleetPoints::Spawn(Entity* pLocation, int playerIndex, float scale,
                                              float arrivalDelaySeconds, HyperspaceSpawnType::Enum spawnType) const
{
    // The qualified name is needed because this class's own Spawn hides the base one. The null
    // output means the caller gets no list of the ships.
    SpawnShips::Spawn(nullptr, pLocation, playerIndex, minFleetPoints, maxFleetPoints, scale, arrivalDelaySeconds,
                      spawnType);
}

void SpawnShipsWithInternalFleetPoints::Load(Archive& archive)
{
    archive.ReadFloat(L"minFleetPoints", minFleetPoints);
    archive.ReadFloat(L"maxFleetPoints", maxFleetPoints);
    // The two bounds come before the base class's ship lists, in the same order as Save writes
    // them.
    SpawnShips::Load(archive);
}

void SpawnShipsWithInternalFleetPoints::Save(Archive& archive) const
{
    archive.WriteFloat(L"minFleetPoints", minFleetPoints);
    archive.WriteFloat(L"maxFleetPoints", maxFleetPoints);
    SpawnShips::Save(archive);
}

} // namespace Yarv
