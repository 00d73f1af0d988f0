#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/ICannonShell.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IEntryVehicle.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

constexpr int SPAWN_SAVE_TICK = 50;
constexpr int SPAWN_GAME_TICKS = 150;

// What the carrier galaxy holds when an action runs: player 0's Halden carrier and player 1's Sorr
// light frigate at the yellow star, and the planets of the shipped data.
struct SpawnScene
{
    Game& game;
    Entity& carrier;
    Entity& raider;

    Galaxy& GetGalaxy() { return game.GetGalaxy(); }
    Entity* GetPlayer(int index) { return GetGalaxy().GetPlayerSystem().GetNormalPlayer(index); }

    Entity* FindPlanet(const wchar_t* definition)
    {
        const EntityList& planets = GetGalaxy().GetEntityListOfType(EntityType::Planet);
        for (auto it = planets.Begin(); it != planets.End(); ++it)
        {
            if (std::wstring((*it)->GetEntityDef()->GetName().GetText()) == definition)
            {
                return *it;
            }
        }
        return nullptr;
    }

    // Runs the action as an ability of the owner's player would, then lets the galaxy take in what
    // it made: the entities of the type made by it, in the order they were made.
    std::vector<Entity*> Run(const BuffInstantAction& action, Entity& owner, Entity* pTarget, EntityType::Enum made)
    {
        BuffInstantActionParams params;
        params.owner = &owner;
        params.firstSpawner = &owner;
        params.lastSpawner = &owner;
        params.target = pTarget;
        params.firstSpawnerPlayerOwner = IPlayerOwned::GetEntityPlayerOwner(&owner);
        if (params.firstSpawnerPlayerOwner == nullptr)
        {
            // A planet fires for the player who holds its cannon.
            params.firstSpawnerPlayerOwner = GetPlayer(0);
        }
        params.level = 0;
        const int firstNewID = GetGalaxy().GetNextEntityID();
        action.Execute(params);
        GetGalaxy().FlushCreatedEntities();
        std::vector<Entity*> spawned;
        const EntityList& entities = GetGalaxy().GetEntityListOfType(made);
        for (auto it = entities.Begin(); it != entities.End(); ++it)
        {
            if ((*it)->GetEntityID() >= firstNewID)
            {
                spawned.push_back(*it);
            }
        }
        return spawned;
    }
};

float DistanceBetween(const Entity* pA, const Entity* pB)
{
    return GalaxyPosition::Difference(ISpatial::GetEntityPosition(pA), ISpatial::GetEntityPosition(pB)).GetLength();
}

const wchar_t* TypeName(const Entity* pEntity)
{
    return pEntity->GetEntityDef()->GetName().GetText();
}

BuffInstantAction MakeFrigateAction(BuffInstantActionType::Enum type, const wchar_t* frigateType, float count)
{
    BuffInstantAction action;
    action.buffInstantActionType = type;
    action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
    action.entityTypeToCreate = EntityDefName(frigateType);
    action.count.SetAllLevels(count);
    action.expiryTime.SetAllLevels(120.0f);
    return action;
}

// Two light frigates leave the carrier where it stands, with its half-spent hull, the overdrive on
// them, the carrier's motion and a push along the carrier's nose (east) on top; they are the
// carrier's player's, in its well, and go again after their two minutes.
void CreateFrigatesAtTheCarrier(SpawnScene& scene)
{
    IDamage& carrierDamage = *scene.carrier.GetIDamagePtr();
    carrierDamage.SetCurrentHullPoints(0.5f * carrierDamage.GetMaxHullPoints());
    BuffInstantAction action = MakeFrigateAction(BuffInstantActionType::CreateFrigate, L"Frigate_Halden_Light", 2.9f);
    action.matchOwnerDamageState = true;
    action.impulse = 500.0f;
    action.buffType = EntityDefName(L"Buff_Halden_Overdrive");
    const std::vector<Entity*> frigates = scene.Run(action, scene.carrier, nullptr, EntityType::Frigate);
    ASSERT_EQ(frigates.size(), 2u);
    for (Entity* pFrigate : frigates)
    {
        EXPECT_STREQ(TypeName(pFrigate), L"Frigate_Halden_Light");
        EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pFrigate), 0);
        EXPECT_EQ(pFrigate->GetIChildPtr()->GetParent(), IChild::GetEntityOrbitBody(&scene.carrier));
        EXPECT_LT(DistanceBetween(pFrigate, &scene.carrier), 1.0f);
        const IDamage& damage = *pFrigate->GetIDamagePtr();
        EXPECT_FLOAT_EQ(damage.GetExpiryTime(), 120.0f);
        EXPECT_FLOAT_EQ(damage.GetCurrentHullPoints(), 0.5f * damage.GetMaxHullPoints());
        EXPECT_TRUE(pFrigate->GetIBuffContainerPtr()->DoesBuffExist(EntityDefName(L"Buff_Halden_Overdrive")));
        // What the carrier's motion gives a body of the frigate's mass, and the impulse beyond it.
        const IRigidBody& body = *pFrigate->GetIRigidBodyPtr();
        const Vector3 carried = scene.carrier.GetIRigidBodyPtr()->GetLinearVelocity() * body.GetMass();
        const Vector3 pushed = body.GetLinearMomentum() - carried;
        EXPECT_NEAR(pushed.x, 500.0f, 0.01f);
        EXPECT_NEAR(pushed.y, 0.0f, 0.01f);
        EXPECT_NEAR(pushed.z, 0.0f, 0.01f);
        EXPECT_GT(carried.GetLength(), 0.0f) << "the carrier is under way when the frigates leave it";
    }
}

// The Sorr frigate copies itself: a light frigate of player 1 beside it, in its well.
void CloneTheRaider(SpawnScene& scene)
{
    const BuffInstantAction action = MakeFrigateAction(BuffInstantActionType::CreateClonedFrigate, L"", 1.0f);
    const std::vector<Entity*> clones = scene.Run(action, scene.raider, nullptr, EntityType::Frigate);
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_STREQ(TypeName(clones[0]), L"Frigate_Sorr_Light");
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(clones[0]), 1);
    EXPECT_EQ(clones[0]->GetIChildPtr()->GetParent(), IChild::GetEntityOrbitBody(&scene.raider));
    EXPECT_LT(DistanceBetween(clones[0], &scene.raider), 1.0f);
    EXPECT_FALSE(clones[0]->GetIBuffContainerPtr()->DoesBuffExist(EntityDefName(L"Buff_Halden_Overdrive")));
}

// Aimed at the Sorr frigate, the heavy frigate still leaves the carrier that called it.
void CreateAFrigateAimedAtTheRaider(SpawnScene& scene)
{
    const BuffInstantAction action =
        MakeFrigateAction(BuffInstantActionType::CreateFrigateAtTarget, L"Frigate_Halden_Heavy", 1.0f);
    const std::vector<Entity*> frigates = scene.Run(action, scene.carrier, &scene.raider, EntityType::Frigate);
    ASSERT_EQ(frigates.size(), 1u);
    EXPECT_STREQ(TypeName(frigates[0]), L"Frigate_Halden_Heavy");
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(frigates[0]), 0);
    EXPECT_LT(DistanceBetween(frigates[0], &scene.carrier), 1.0f);
}

// Of the carrier's interceptors, the one out in space becomes a mine where it flies and dies without
// a blast, leaving its squad; the one still in the hangar stays a fighter.
void TurnTheLaunchedFighterIntoAMine(SpawnScene& scene)
{
    ISquadOwner& hangar = *scene.carrier.GetISquadOwnerPtr();
    hangar.AddSquadRequest(0);
    hangar.Update(0.5f);
    ASSERT_GT(hangar.GetAllSquads().Size(), 0);
    Entity& squad = **hangar.GetAllSquads().Begin();
    Entity* const pDocked = hangar.CreateFighter(&squad);
    Entity* const pLaunched = hangar.CreateFighter(&squad);
    ASSERT_TRUE(pDocked != nullptr && pLaunched != nullptr);
    pLaunched->GetIFighterPtr()->SetDocked(false);
    // Its update puts a squad with a fighter out into the carrier's well.
    squad.GetISquadPtr()->Update(0.5f);
    scene.GetGalaxy().FlushCreatedEntities();
    const GalaxyPosition where = ISpatial::GetEntityPosition(pLaunched);

    BuffInstantAction action;
    action.buffInstantActionType = BuffInstantActionType::ConvertSquadMembersToMines;
    action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
    action.entityTypeToCreate = EntityDefName(L"SpaceMine_Halden");
    action.expiryTime.SetAllLevels(200.0f);
    const std::vector<Entity*> mines = scene.Run(action, squad, nullptr, EntityType::SpaceMine);
    ASSERT_EQ(mines.size(), 1u);
    EXPECT_STREQ(TypeName(mines[0]), L"SpaceMine_Halden");
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(mines[0]), 0);
    EXPECT_EQ(mines[0]->GetIChildPtr()->GetParent(), IChild::GetEntityOrbitBody(&scene.carrier));
    EXPECT_LT(GalaxyPosition::Difference(ISpatial::GetEntityPosition(mines[0]), where).GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(mines[0]->GetIDamagePtr()->GetExpiryTime(), 200.0f);
    EXPECT_TRUE(IDamage::IsEntityDead(pLaunched));
    EXPECT_EQ(pLaunched->GetIFighterPtr()->GetSquad(), nullptr);
    EXPECT_FALSE(IDamage::IsEntityDead(pDocked));
    EXPECT_EQ(pDocked->GetIFighterPtr()->GetSquad(), &squad);
}

// The barren planet fires a shell at the desert planet for player 0: it leaves the barren planet's
// centre and flies under the desert planet.
void FireAShellBetweenPlanets(SpawnScene& scene)
{
    Entity* const pFrom = scene.FindPlanet(L"Planet_Barren");
    Entity* const pAt = scene.FindPlanet(L"Planet_Desert");
    ASSERT_TRUE(pFrom != nullptr && pAt != nullptr);
    BuffInstantAction action;
    action.buffInstantActionType = BuffInstantActionType::CreateCannonShell;
    action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
    action.entityTypeToCreate = EntityDefName(L"CannonShell");
    const std::vector<Entity*> shells = scene.Run(action, *pFrom, pAt, EntityType::CannonShell);
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(shells[0]), 0);
    EXPECT_EQ(shells[0]->GetICannonShellPtr()->GetTargetPlanet(), pAt);
    EXPECT_EQ(shells[0]->GetIChildPtr()->GetParent(), pAt);
    EXPECT_LT(DistanceBetween(shells[0], pFrom), 1.0f);
}

// A carrier of player 0 died at level 3: the living carrier rises to it and the record empties. A
// later record of 2 is below the carrier's level: it stays, and so does the carrier.
void ResurrectTheCarrier(SpawnScene& scene)
{
    IPlayer& player = *scene.GetPlayer(0)->GetIPlayerPtr();
    const EntityDefName type(L"CapitalShip_Halden_Carrier");
    player.RecordDeath(type, 3);
    BuffInstantAction action;
    action.buffInstantActionType = BuffInstantActionType::ResurrectCapitalShip;
    action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
    const ICapitalShip& ship = *scene.carrier.GetICapitalShipPtr();
    ASSERT_EQ(ship.GetExperienceLevel(), 0);
    scene.Run(action, scene.carrier, nullptr, EntityType::CapitalShip);
    EXPECT_EQ(ship.GetExperienceLevel(), 3);
    EXPECT_EQ(player.GetDeadShipLevel(type), 0);
    player.RecordDeath(type, 2);
    scene.Run(action, scene.carrier, nullptr, EntityType::CapitalShip);
    EXPECT_EQ(ship.GetExperienceLevel(), 3);
    EXPECT_EQ(player.GetDeadShipLevel(type), 2);
}

// The carrier sends two vehicles at the desert planet (a count of 2.9): they leave its centre, each
// nosing out within 45 degrees of its heading, and make for the planet's face within 55 degrees of
// the side looking at the carrier, on their own draws.
void LaunchEntryVehiclesAtAPlanet(SpawnScene& scene)
{
    Entity* const pPlanet = scene.FindPlanet(L"Planet_Desert");
    ASSERT_NE(pPlanet, nullptr);
    BuffInstantAction action;
    action.buffInstantActionType = BuffInstantActionType::ApplyBuffToTargetWithEntryVehicles;
    action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
    action.entityTypeToCreate = EntityDefName(L"EntryVehicle_Halden");
    action.count.SetAllLevels(2.9f);
    action.targetFilter.objects.PushBack(TargetObjectType::Planet);
    action.targetFilter.spaces.PushBack(TargetSpaceType::Normal);
    for (const TargetOwnershipType::Enum ownership : {TargetOwnershipType::Player, TargetOwnershipType::Allied,
                                                      TargetOwnershipType::Enemy, TargetOwnershipType::NoOwner})
    {
        action.targetFilter.ownerships.PushBack(ownership);
    }
    const std::vector<Entity*> vehicles = scene.Run(action, scene.carrier, pPlanet, EntityType::EntryVehicle);
    ASSERT_EQ(vehicles.size(), 2u);
    const IPlanet& planet = *pPlanet->GetIPlanetPtr();
    const Vector3 towardsCarrier =
        GalaxyPosition::Difference(planet.GetPlanetBasis().position, ISpatial::GetEntityPosition(&scene.carrier))
            .GetNormalized();
    const Vector3 carrierForward = ISpatial::GetEntityBasis(&scene.carrier).rotation.GetForward();
    std::vector<Vector3> impacts;
    for (Entity* pVehicle : vehicles)
    {
        const IEntryVehicle& vehicle = *pVehicle->GetIEntryVehiclePtr();
        EXPECT_EQ(vehicle.GetTargetPlanet(), pPlanet);
        EXPECT_EQ(vehicle.GetEntryState(), IEntryVehicle::STATE_TRAVELLING);
        EXPECT_TRUE(planet.GetIncomingEntryVehicles().Contains(pVehicle));
        EXPECT_EQ(pVehicle->GetIChildPtr()->GetParent(), IChild::GetEntityOrbitBody(&scene.carrier));
        EXPECT_LT(DistanceBetween(pVehicle, &scene.carrier), 1.0f);
        const Vector3 heading = ISpatial::GetEntityBasis(pVehicle).rotation.GetForward();
        // Each spread is drawn as two turns about perpendicular axes, each within the spread, so the
        // direction keeps at least the product of their cosines along its axis.
        EXPECT_GE(Vector3::GetDot(heading, carrierForward), 0.7071f * 0.7071f - 0.0001f);
        const Vector3 impact = vehicle.GetImpactPointOffset().GetWorldOffset(planet.GetPlanetBasis().rotation);
        ASSERT_GT(impact.GetLength(), 0.0f);
        EXPECT_GE(Vector3::GetDot(impact.GetNormalized(), towardsCarrier), 0.5736f * 0.5736f - 0.0001f);
        impacts.push_back(impact);
    }
    EXPECT_NE(impacts[0], impacts[1]) << "each vehicle draws its own landing point";
}

// The carrier's own fighters take the overdrive; the Sorr frigate, not linked to it, does not.
void BuffTheCarriersFighters(SpawnScene& scene)
{
    ISquadOwner& hangar = *scene.carrier.GetISquadOwnerPtr();
    hangar.AddSquadRequest(0);
    hangar.Update(0.5f);
    ASSERT_GT(hangar.GetAllSquads().Size(), 0);
    Entity& squad = **hangar.GetAllSquads().Begin();
    ASSERT_NE(hangar.CreateFighter(&squad), nullptr);
    ASSERT_NE(hangar.CreateFighter(&squad), nullptr);
    scene.GetGalaxy().FlushCreatedEntities();
    BuffInstantAction action;
    action.buffInstantActionType = BuffInstantActionType::ApplyBuffToTargetsLinked;
    action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
    action.buffType = EntityDefName(L"Buff_Halden_Overdrive");
    action.targetFilter.ownerships.PushBack(TargetOwnershipType::Player);
    action.targetFilter.objects.PushBack(TargetObjectType::Fighter);
    action.targetFilter.objects.PushBack(TargetObjectType::Frigate);
    action.targetFilter.spaces.PushBack(TargetSpaceType::Normal);
    action.targetFilter.constraints.PushBack(TargetConstraintType::LinkedSquad);
    scene.Run(action, scene.carrier, nullptr, EntityType::Buff);
    int buffed = 0;
    const EntityList& squads = hangar.GetAllSquads();
    for (auto it = squads.Begin(); it != squads.End(); ++it)
    {
        const EntityList& fighters = (*it)->GetISquadPtr()->GetFighters();
        for (auto fighter = fighters.Begin(); fighter != fighters.End(); ++fighter)
        {
            if (!IDamage::IsEntityDead(*fighter))
            {
                EXPECT_TRUE((*fighter)->GetIBuffContainerPtr()->DoesBuffExist(action.buffType));
                ++buffed;
            }
        }
    }
    EXPECT_GE(buffed, 2);
    EXPECT_FALSE(scene.raider.GetIBuffContainerPtr()->DoesBuffExist(action.buffType));
}

// A column from the carrier to the Sorr frigate marks the frigate.
void BuffTheRaiderInAColumn(SpawnScene& scene)
{
    BuffInstantAction action;
    action.buffInstantActionType = BuffInstantActionType::ApplyBuffToTargetsInColumn;
    action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
    action.buffType = EntityDefName(L"Buff_Halden_Overdrive");
    action.range.SetAllLevels(100.0f);
    action.maxTargetCount.SetAllLevels(3.0f);
    action.targetFilter.ownerships.PushBack(TargetOwnershipType::Enemy);
    action.targetFilter.objects.PushBack(TargetObjectType::Frigate);
    action.targetFilter.spaces.PushBack(TargetSpaceType::Normal);
    ASSERT_FALSE(scene.raider.GetIBuffContainerPtr()->DoesBuffExist(action.buffType));
    scene.Run(action, scene.carrier, &scene.raider, EntityType::Buff);
    EXPECT_TRUE(scene.raider.GetIBuffContainerPtr()->DoesBuffExist(action.buffType));
    EXPECT_FALSE(scene.carrier.GetIBuffContainerPtr()->DoesBuffExist(action.buffType));
}

// The Sorr frigate, told to attack the carrier, lets go of it and of the order.
void MakeTheRaiderLetGoOfTheCarrier(SpawnScene& scene)
{
    IAttacker& raider = *scene.raider.GetIAttackerPtr();
    IOrder& orders = *scene.raider.GetIOrderPtr();
    orders.PushAttackOrder(&scene.carrier, IOrder::Keep);
    raider.SetUserTarget(&scene.carrier);
    ASSERT_EQ(raider.GetCurrentTarget(), &scene.carrier);
    ASSERT_NE(orders.GetFirstOrderSegmentWithTarget(), nullptr);
    BuffInstantAction action;
    action.buffInstantActionType = BuffInstantActionType::ForceAttackersToRepickAttackTarget;
    action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
    scene.Run(action, scene.carrier, nullptr, EntityType::CapitalShip);
    EXPECT_NE(raider.GetCurrentTarget(), &scene.carrier);
    const IOrder::OrderSegment* pLeft = orders.GetFirstOrderSegmentWithTarget();
    EXPECT_TRUE(pLeft == nullptr || pLeft->m_target != &scene.carrier);
}

struct SpawnCase
{
    const char* name;
    int tick;
    std::function<void(SpawnScene&)> run;
};

// The spawning actions at their own ticks of one carrier game, each checked in its tick. The game
// goes on alike in a second run and from a save taken after them all: the spawned entities, and what
// the actions changed, are saved whole.
TEST(SpawnActionsTest, EachSpawnKindMakesItsEntityForItsPlayerWhereTheOwnerIsAndSurvivesASave)
{
    const std::vector<SpawnCase> cases = {
        {"CreateFrigate", 2, CreateFrigatesAtTheCarrier},
        {"CreateClonedFrigate", 3, CloneTheRaider},
        {"CreateFrigateAtTarget", 4, CreateAFrigateAimedAtTheRaider},
        {"ConvertSquadMembersToMines", 5, TurnTheLaunchedFighterIntoAMine},
        {"CreateCannonShell", 6, FireAShellBetweenPlanets},
        {"ResurrectCapitalShip", 7, ResurrectTheCarrier},
        {"ApplyBuffToTargetWithEntryVehicles", 8, LaunchEntryVehiclesAtAPlanet},
        {"ApplyBuffToTargetsLinked", 9, BuffTheCarriersFighters},
        {"ApplyBuffToTargetsInColumn", 10, BuffTheRaiderInAColumn},
        {"ForceAttackersToRepickAttackTarget", 11, MakeTheRaiderLetGoOfTheCarrier},
    };
    Harness::Options options{4711, 0, Harness::GalaxyKind::Carrier};
    options.localPlayerIndex = 0;
    options.isCommanding = false;
    std::vector<std::string> ran;
    options.script = [&](Game& game, int tick)
    {
        Entity* pCarrier = nullptr;
        Entity* pRaider = nullptr;
        const EntityList& capitalShips = game.GetGalaxy().GetEntityListOfType(EntityType::CapitalShip);
        const EntityList& frigates = game.GetGalaxy().GetEntityListOfType(EntityType::Frigate);
        pCarrier = capitalShips.Size() > 0 ? *capitalShips.Begin() : nullptr;
        for (auto it = frigates.Begin(); it != frigates.End() && pRaider == nullptr; ++it)
        {
            pRaider = IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 1 ? *it : nullptr;
        }
        for (const SpawnCase& spawnCase : cases)
        {
            if (spawnCase.tick == tick && pCarrier != nullptr && pRaider != nullptr)
            {
                SCOPED_TRACE(spawnCase.name);
                SpawnScene scene{game, *pCarrier, *pRaider};
                spawnCase.run(scene);
                ran.push_back(spawnCase.name);
            }
        }
    };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(SPAWN_GAME_TICKS, SPAWN_SAVE_TICK, L"SpawnActions");
    ASSERT_EQ(ran.size(), cases.size());
    const CheckSums second = harness.RunNewGame(SPAWN_GAME_TICKS);
    EXPECT_EQ(Determinism::FirstDifference(first, second), -1);

    const CheckSums continued = harness.ContinueSavedGame(L"SpawnActions", SPAWN_GAME_TICKS);
    ASSERT_EQ(continued.size(), first.size() - SPAWN_SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[SPAWN_SAVE_TICK + i]) << "tick " << SPAWN_SAVE_TICK + i;
    }
}

} // namespace
} // namespace Yarv
