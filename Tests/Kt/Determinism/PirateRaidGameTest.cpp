#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/Vector3.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/CommandTransport.h"
#include "Kt/Command/Types/RequestAllianceChangeCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <algorithm>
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

// The raid system steps on every hundredth tick; the developers' shortcut ends each wait before the
// next step, so that the warning falls at tick 200 and the launch at tick 400, with the save between.
constexpr int RAID_WARN_FORCE_TICK = 150;
constexpr int RAID_SAVE_TICK = 250;
constexpr int RAID_LAUNCH_FORCE_TICK = 350;
constexpr int RAID_GAME_TICKS = 600;

Entity* FindBody(Galaxy& galaxy, EntityType::Enum type, const wchar_t* definition)
{
    const EntityList& bodies = galaxy.GetEntityListOfType(type);
    for (EntityList::ConstIterator it = bodies.ConstBegin(); it != bodies.ConstEnd(); ++it)
    {
        if (std::wstring((*it)->GetEntityDef()->GetName().GetText()) == definition)
        {
            return *it;
        }
    }
    return nullptr;
}

// The pirates of the shipped galaxy hold the desert planet, one lane from the barren planet
// of player 0 (Arden), on whose head player 1 puts a bounty.
void SetUpPirates(Game& game)
{
    Galaxy& galaxy = game.GetGalaxy();
    PlayerSystem& players = galaxy.GetPlayerSystem();
    const int pirateIndex = players.GetPirateRaiderPlayer()->GetIPlayerPtr()->GetIndex();
    Entity* const pHome = FindBody(galaxy, EntityType::Planet, L"Planet_Barren");
    Entity* const pLair = FindBody(galaxy, EntityType::Planet, L"Planet_Desert");
    ASSERT_NE(pHome, nullptr);
    ASSERT_NE(pLair, nullptr);
    Entity* const pLane = galaxy.CreateEntity(EntityDefName(L"PhaseLane"));
    pLane->GetIPlanetConnectionPtr()->SetUp(PlanetConnectionType::PhaseLane, pHome, pLair);
    pHome->GetIOrbitBodyPtr()->AddConnection(pLane);
    pLair->GetIOrbitBodyPtr()->AddConnection(pLane);
    galaxy.FlushCreatedEntities();
    pHome->GetIPlanetPtr()->ChangeOwner(0, IPlanet::OWNER_CHANGE_OTHER);
    pLair->GetIPlanetPtr()->ChangeOwner(pirateIndex, IPlanet::OWNER_CHANGE_OTHER);
    players.GetNormalPlayer(0)->GetIPlayerPtr()->SetName(L"Arden");
    IPlayer& sponsor = *players.GetNormalPlayer(1)->GetIPlayerPtr();
    sponsor.AddResource(ResourceType::Credits, 1000.0f, ResourceChangeContext::GainedFromQuest);
    sponsor.IncreaseBounty(0, 500.0f, true);
}

struct RaidOutcome
{
    int warnings = 0;
    int launches = 0;
    std::wstring warningDetail;
    std::wstring launchDetail;
    int pirateFrigates = 0;
    float timesChosen = 0.0f;
    PirateRaidState::Enum state = PirateRaidState::Invalid;
    float bountyOnTarget = 0.0f;
};

// The notices of player 0's machine: a harness game's own event system answers for the program's
// one game, which is not running.
class RaidEventEnvironment : public GameEventGameEnvironment
{
public:
    int32_t GetLocalPlayerIndex() const override { return 0; }
    bool IsSimulationStarted() const override { return true; }
};

RaidOutcome InspectRaid(Game& game, const GameEventSystem& events)
{
    RaidOutcome outcome;
    for (int category = 0; category < GameEventCategory::Count; ++category)
    {
        const auto kind = static_cast<GameEventCategory::Enum>(category);
        for (int i = 0; i < events.GetEventCount(kind); ++i)
        {
            const GameEvent& event = events.GetEvent(kind, i);
            if (event.type == GameEventType::PirateRaidImminent)
            {
                ++outcome.warnings;
                outcome.warningDetail = event.detailString.GetText();
            }
            else if (event.type == GameEventType::PirateRaidLaunched)
            {
                ++outcome.launches;
                outcome.launchDetail = event.detailString.GetText();
            }
        }
    }
    Galaxy& galaxy = game.GetGalaxy();
    const int pirateIndex = galaxy.GetPlayerSystem().GetPirateRaiderPlayer()->GetIPlayerPtr()->GetIndex();
    const EntityList& frigates = galaxy.GetEntityListOfType(EntityType::Frigate);
    for (EntityList::ConstIterator it = frigates.ConstBegin(); it != frigates.ConstEnd(); ++it)
    {
        outcome.pirateFrigates += IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == pirateIndex ? 1 : 0;
    }
    IPlayer& target = *galaxy.GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
    outcome.timesChosen = target.GetPlayerStats().GetMiscStat(PlayerStats::CHOSEN_AS_PIRATE_TARGET_STAT);
    outcome.state = galaxy.GetPirateRaidSystem().GetState();
    outcome.bountyOnTarget = galaxy.GetPlayerSystem().GetTotalBountyOnPlayer(0, UISimulationContext::Simulation);
    return outcome;
}

// A raid game whose notices an event system of the test's own collects for player 0's machine, with
// the raid timer pushed on at the forced ticks.
class PirateRaidGameTest : public ::testing::Test
{
protected:
    // The options of a game on the galaxy of the kind, set up by setUpMap once the notices' data is
    // loaded and before the event system is handed to the players, and played by script, if any,
    // beside the forced raid steps.
    Harness::Options MakeRaidOptions(Harness::GalaxyKind kind, const std::function<void(Game&)>& setUpMap,
                                     const std::function<void(Game&, int)>& script = nullptr)
    {
        Harness::Options options{4711, 0, kind};
        options.isCommanding = false;
        // The harness reaches the data only once it is built.
        options.setUp = [this, setUpMap](Game& game)
        {
            m_Events.LoadData();
            setUpMap(game);
            game.GetGalaxy().GetPlayerSystem().SetGameEventSystem(&m_Events);
        };
        options.script = [script](Game& game, int tick)
        {
            if (tick == RAID_WARN_FORCE_TICK || tick == RAID_LAUNCH_FORCE_TICK)
            {
                game.GetGalaxy().GetPirateRaidSystem().ForceNextStep();
            }
            if (script)
            {
                script(game, tick);
            }
        };
        return options;
    }

    // A second run of the harness's game agrees with the first on every tick, and so does the game
    // continued from the first run's save.
    static void ExpectRunsAlike(Harness& harness, const CheckSums& first, int tickCount, const wchar_t* saveName)
    {
        const CheckSums second = harness.RunNewGame(tickCount);
        ASSERT_EQ(Determinism::FirstDifference(first, second), -1);

        const CheckSums continued = harness.ContinueSavedGame(saveName, tickCount);
        ASSERT_EQ(continued.size(), first.size() - RAID_SAVE_TICK);
        for (size_t i = 0; i < continued.size(); ++i)
        {
            ASSERT_EQ(continued[i], first[RAID_SAVE_TICK + i]) << "tick " << RAID_SAVE_TICK + i;
        }
    }

    RaidEventEnvironment m_Environment;
    GameEventSystem m_Events{m_Environment};
};

// The player with a bounty on his head is warned of a raid, which is launched a while later from
// the pirates' planet: the pirates' ships come out of hyperspace there, the target is counted as
// chosen once, and the timer waits to warn again. Two runs agree on every tick, and so does a run
// continued from a save taken while the raid was waiting to be launched.
TEST_F(PirateRaidGameTest, ABountiedPlayerIsWarnedThenRaidedAlikeInEveryRunAndAcrossASave)
{
    Harness::Options options = MakeRaidOptions(Harness::GalaxyKind::Pirates, &SetUpPirates);
    options.localPlayerIndex = 0;
    RaidOutcome outcome;
    options.inspectAtEnd = [this, &outcome](Game& game) { outcome = InspectRaid(game, m_Events); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(RAID_GAME_TICKS, RAID_SAVE_TICK, L"PirateRaidGame");
    const RaidOutcome firstOutcome = outcome;
    EXPECT_EQ(firstOutcome.warnings, 1);
    EXPECT_EQ(firstOutcome.launches, 1);
    EXPECT_EQ(firstOutcome.warningDetail, L"The pirates are about to raid you, Arden!");
    EXPECT_EQ(firstOutcome.launchDetail, L"The pirates are raiding you, Arden!");
    EXPECT_GT(firstOutcome.pirateFrigates, 0);
    EXPECT_FLOAT_EQ(firstOutcome.timesChosen, 1.0f);
    EXPECT_EQ(firstOutcome.state, PirateRaidState::WaitingToWarn);
    EXPECT_FLOAT_EQ(firstOutcome.bountyOnTarget, 500.0f);

    ASSERT_NO_FATAL_FAILURE(ExpectRunsAlike(harness, first, RAID_GAME_TICKS, L"PirateRaidGame"));
    EXPECT_EQ(outcome.pirateFrigates, firstOutcome.pirateFrigates);
    EXPECT_FLOAT_EQ(outcome.timesChosen, 1.0f);
}

// How the raid on the bountied player stood at the end of a longer game.
struct ArrivedRaidOutcome
{
    RaidOutcome raid;
    bool isBeingRaided = false;
    int raidersAtTarget = 0;
    // The hull and shields left to the player's guard at its planet, as fractions: 0 once it is
    // destroyed.
    float guardHull = 1.0f;
    float guardShields = 1.0f;
    // The least hull fraction of a raider at the planet.
    float leastRaiderHull = 1.0f;
};

// The bountied player keeps a heavy frigate at its planet.
void SetUpPiratesWithAGuard(Game& game)
{
    SetUpPirates(game);
    Entity* const pHome = FindBody(game.GetGalaxy(), EntityType::Planet, L"Planet_Barren");
    Harness::PlaceShip(game, *pHome, L"Frigate_Halden_Heavy", 0, Vector3(0.0f, 0.0f, 20000.0f),
                       Vector3(0.0f, 0.0f, -1.0f));
    game.GetGalaxy().FlushCreatedEntities();
}

// Long enough after the launch at tick 400 for the pirate player's mission update to send the raid
// on its way across the lane and for the raiders to fight there.
constexpr int RAID_ARRIVAL_TICKS = 24000;

ArrivedRaidOutcome InspectArrivedRaid(Game& game, const GameEventSystem& events)
{
    ArrivedRaidOutcome outcome;
    outcome.raid = InspectRaid(game, events);
    Galaxy& galaxy = game.GetGalaxy();
    const PirateRaidSystem& raids = galaxy.GetPirateRaidSystem();
    outcome.isBeingRaided = raids.IsPlayerBeingRaided(0);
    Entity* const pHome = FindBody(galaxy, EntityType::Planet, L"Planet_Barren");
    const int pirateIndex = galaxy.GetPlayerSystem().GetPirateRaiderPlayer()->GetIPlayerPtr()->GetIndex();
    const EntityList& frigates = galaxy.GetEntityListOfType(EntityType::Frigate);
    for (EntityList::ConstIterator it = frigates.ConstBegin(); it != frigates.ConstEnd(); ++it)
    {
        outcome.raidersAtTarget += IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == pirateIndex &&
                                           (*it)->GetIChildPtr()->GetOrbitBody() == pHome
                                       ? 1
                                       : 0;
    }
    outcome.guardHull = 0.0f;
    outcome.guardShields = 0.0f;
    for (EntityList::ConstIterator it = frigates.ConstBegin(); it != frigates.ConstEnd(); ++it)
    {
        const IDamage& damage = *(*it)->GetIDamagePtr();
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(*it);
        if (owner == 0)
        {
            outcome.guardHull = damage.GetHullPercentage();
            outcome.guardShields = damage.GetShieldPercentage();
        }
        else if (owner == pirateIndex && (*it)->GetIChildPtr()->GetOrbitBody() == pHome)
        {
            outcome.leastRaiderHull = std::min(outcome.leastRaiderHull, damage.GetHullPercentage());
        }
    }
    return outcome;
}

// The raid sets out: the pirate player's raid mission leads the spawned raiders from their base
// across the lane to the bountied player's only planet and fights its guard there. While the raid
// runs the player counts as raided. Two runs agree on every tick, and so does the game continued
// from the save taken before the launch.
TEST_F(PirateRaidGameTest, TheRaidLeavesTheBaseAndFightsAtTheBountiedPlayersPlanet)
{
    // Once a game second, once the raid was launched: the most raiders seen at the planet, the least
    // of the guard's hull and shields and of a raider's hull there, and whether the player counted
    // as raided.
    int mostRaidersAtTarget = 0;
    float leastFightingStrength = 1.0f;
    bool wasRaided = false;
    Harness::Options options =
        MakeRaidOptions(Harness::GalaxyKind::Pirates, &SetUpPiratesWithAGuard,
                        [this, &mostRaidersAtTarget, &leastFightingStrength, &wasRaided](Game& game, int tick)
                        {
                            if (tick <= RAID_LAUNCH_FORCE_TICK || tick % 100 != 0)
                            {
                                return;
                            }
                            const ArrivedRaidOutcome now = InspectArrivedRaid(game, m_Events);
                            mostRaidersAtTarget = std::max(mostRaidersAtTarget, now.raidersAtTarget);
                            leastFightingStrength =
                                std::min({leastFightingStrength, now.guardHull, now.guardShields, now.leastRaiderHull});
                            wasRaided = wasRaided || now.isBeingRaided;
                        });
    options.localPlayerIndex = 0;
    ArrivedRaidOutcome outcome;
    options.inspectAtEnd = [this, &outcome](Game& game) { outcome = InspectArrivedRaid(game, m_Events); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(RAID_ARRIVAL_TICKS, RAID_SAVE_TICK, L"ArrivedRaidGame");
    EXPECT_EQ(outcome.raid.launches, 1);
    EXPECT_TRUE(wasRaided);
    EXPECT_GT(mostRaidersAtTarget, 0) << "the raiders crossed the lane";
    EXPECT_LT(leastFightingStrength, 1.0f) << "and fought the guard there";
    const int firstMost = mostRaidersAtTarget;
    const float firstLeast = leastFightingStrength;

    mostRaidersAtTarget = 0;
    leastFightingStrength = 1.0f;
    const CheckSums second = harness.RunNewGame(RAID_ARRIVAL_TICKS);
    ASSERT_EQ(Determinism::FirstDifference(first, second), -1);
    EXPECT_EQ(mostRaidersAtTarget, firstMost);
    EXPECT_FLOAT_EQ(leastFightingStrength, firstLeast);

    const CheckSums continued = harness.ContinueSavedGame(L"ArrivedRaidGame", RAID_ARRIVAL_TICKS);
    ASSERT_EQ(continued.size(), first.size() - RAID_SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[RAID_SAVE_TICK + i]) << "tick " << RAID_SAVE_TICK + i;
    }
}

// What a raid on a shipped map left behind: the seat it chose, whether that seat's home lies at
// another star than the raiders' base, and where the raiders' ships came out.
struct ChartedRaidOutcome
{
    RaidOutcome raid;
    int targetIndex = -1;
    bool isTargetHomeAway = false;
    int pirateFrigatesAtBase = 0;
    bool hasStarCharts = false;
    bool isTargetHomeReachedFromBase = false;
};

ChartedRaidOutcome InspectChartedRaid(Game& game, const GameEventSystem& events)
{
    ChartedRaidOutcome outcome;
    outcome.raid = InspectRaid(game, events);
    Galaxy& galaxy = game.GetGalaxy();
    PlayerSystem& players = galaxy.GetPlayerSystem();
    Entity* const pRaiders = players.GetPirateRaiderPlayer();
    const EntityList& bases = pRaiders->GetIPlayerPtr()->GetOwnedPlanets();
    if (bases.Size() != 1)
    {
        return outcome;
    }
    Entity* const pBase = *bases.ConstBegin();
    const int pirateIndex = pRaiders->GetIPlayerPtr()->GetIndex();
    const EntityList& frigates = galaxy.GetEntityListOfType(EntityType::Frigate);
    for (EntityList::ConstIterator it = frigates.ConstBegin(); it != frigates.ConstEnd(); ++it)
    {
        outcome.pirateFrigatesAtBase += IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == pirateIndex &&
                                                (*it)->GetIChildPtr()->GetOrbitBody() == pBase
                                            ? 1
                                            : 0;
    }
    outcome.hasStarCharts =
        pRaiders->GetIPlayerPtr()->GetResearchBoolModifier(ResearchBoolModifierType::AllowGalaxyTravel);
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        Entity* const pSeat = players.GetNormalPlayer(i);
        if (pSeat == nullptr ||
            pSeat->GetIPlayerPtr()->GetPlayerStats().GetMiscStat(PlayerStats::CHOSEN_AS_PIRATE_TARGET_STAT) < 1.0f)
        {
            continue;
        }
        outcome.targetIndex = i;
        const EntityList& homes = pSeat->GetIPlayerPtr()->GetOwnedPlanets();
        if (homes.Size() > 0)
        {
            Entity* const pHome = *homes.ConstBegin();
            outcome.isTargetHomeAway = pHome->GetIChildPtr()->GetStar() != pBase->GetIChildPtr()->GetStar();
            outcome.isTargetHomeReachedFromBase = galaxy.GetPirateRaidSystem().FindNearestPiratePlanet(*pHome) == pBase;
        }
    }
    return outcome;
}

// On a shipped map the raiders hold their base at the centre star, away from the seats' homes. The
// raid timer warns a seat, buys the raiders' star charts as the raid is launched, and the raid's
// ships come out at the base, from which the seat's home in another star system is now reached.
// Two runs agree on every tick, and so does a run continued from a save taken between the warning
// and the launch.
TEST_F(PirateRaidGameTest, TheRaidersChartTheStarsAndRaidASeatInAnotherStarSystemOnAShippedMap)
{
    Harness::Options options =
        MakeRaidOptions(Harness::GalaxyKind::Generated, [](Game& game)
                        { ASSERT_TRUE(game.GetGalaxy().GetPlayerSystem().GetGameOptions().arePiratesActive); });
    ChartedRaidOutcome outcome;
    options.inspectAtEnd = [this, &outcome](Game& game) { outcome = InspectChartedRaid(game, m_Events); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(RAID_GAME_TICKS, RAID_SAVE_TICK, L"ChartedRaidGame");
    const ChartedRaidOutcome firstOutcome = outcome;
    EXPECT_EQ(firstOutcome.raid.warnings, 1);
    EXPECT_EQ(firstOutcome.raid.launches, 1);
    EXPECT_EQ(firstOutcome.raid.state, PirateRaidState::WaitingToWarn);
    ASSERT_GE(firstOutcome.targetIndex, 0) << "a seat was chosen";
    EXPECT_TRUE(firstOutcome.isTargetHomeAway);
    EXPECT_TRUE(firstOutcome.hasStarCharts);
    EXPECT_TRUE(firstOutcome.isTargetHomeReachedFromBase);
    EXPECT_GT(firstOutcome.pirateFrigatesAtBase, 0);
    EXPECT_EQ(firstOutcome.pirateFrigatesAtBase, firstOutcome.raid.pirateFrigates)
        << "every raider came out at the base";

    ASSERT_NO_FATAL_FAILURE(ExpectRunsAlike(harness, first, RAID_GAME_TICKS, L"ChartedRaidGame"));
    EXPECT_EQ(outcome.targetIndex, firstOutcome.targetIndex);
    EXPECT_EQ(outcome.pirateFrigatesAtBase, firstOutcome.pirateFrigatesAtBase);
    EXPECT_TRUE(outcome.hasStarCharts);
    EXPECT_TRUE(outcome.isTargetHomeReachedFromBase);
}

// Beside the raid: the local player's culture works on a planet of player 3 one lane from its home,
// and player 0 and player 2 sign a cease fire, each by a command of its own machine.
constexpr int FRONTIER_OFFER_TICK = 120;
constexpr int FRONTIER_ACCEPT_TICK = 320;
constexpr int FRONTIER_GAME_TICKS = 1500;
constexpr int FRONTIER_CULTURE_VICTIM = 3;
constexpr int FRONTIER_PACT_PARTNER = 2;
// The allegiance the victim's planet starts from: low enough for the culture to take it in the game.
constexpr float FRONTIER_START_ALLEGIANCE = 0.05f;

// The home planet of player 0 (the barren one) gains a culture centre and a lane to the ferrous
// planet, which player 3 holds with little allegiance left.
void SetUpFrontierCulture(Game& game)
{
    Galaxy& galaxy = game.GetGalaxy();
    Entity* const pHome = FindBody(galaxy, EntityType::Planet, L"Planet_Barren");
    Entity* const pVictim = FindBody(galaxy, EntityType::Planet, L"Planet_Ferrous");
    ASSERT_NE(pHome, nullptr);
    ASSERT_NE(pVictim, nullptr);
    // A lane a hundredth of the reference length: culture crosses it a hundred times as fast.
    const float laneLength = g_GameplayConstantsSystem.GetCultureSpeedData(galaxy.GetGalaxySetup().gameOptions)
                                 .cultureConnectionReferenceLength /
                             100.0f;
    Entity* const pLane = galaxy.CreateEntity(EntityDefName(L"PhaseLane"));
    pLane->GetIPlanetConnectionPtr()->SetUp(PlanetConnectionType::PhaseLane, pHome, pVictim, laneLength);
    pHome->GetIOrbitBodyPtr()->AddConnection(pLane);
    pVictim->GetIOrbitBodyPtr()->AddConnection(pLane);
    galaxy.FlushCreatedEntities();
    pVictim->GetIPlanetPtr()->ChangeOwner(FRONTIER_CULTURE_VICTIM, IPlanet::OWNER_CHANGE_OTHER);
    pVictim->GetINamePtr()->SetName(L"Orrin");
    IPlanet& victim = *pVictim->GetIPlanetPtr();
    victim.AdjustAllegiance(FRONTIER_START_ALLEGIANCE - victim.GetAllegiance());
    const EntityDefName centre(L"PlanetModule_Halden_CultureCentre");
    // The well's free-spot search steps and turns in the well's first plane, as a generated galaxy
    // sets it.
    pHome->GetIOrbitBodyPtr()->SetInitialRot(ISpatial::GetEntityBasis(pHome).rotation);
    GalaxyPosition position = ISpatial::GetEntityPosition(pHome);
    ASSERT_TRUE(
        BuildPlanetModulesAI::ChooseModulePosition(pHome, centre, g_Core.GetDeterministicRandomStream(), position));
    ASSERT_NE(pHome->GetIPlanetPtr()->modules.AddModule(position, nullptr, centre, true, false), nullptr);
    galaxy.FlushCreatedEntities();
}

// A simulation command of another player's machine, as its bytes reach the host on the connection
// bound to that player.
void ReceiveFromPlayersMachine(Game& game, const Command& command, int playerIndex)
{
    BitStreamArchive stream;
    CommandSystem::CommandHeader header;
    header.commandId = command.GetCommandId();
    header.senderPlayerIndex = playerIndex;
    header.receiveAction = static_cast<int32_t>(ReceiveAction::Queue);
    header.Save(stream);
    command.Save(stream);
    game.GetCommandSystem().ReceiveCommandData(stream.GetData(), stream.GetSize(),
                                               CommandLink::FromClient(playerIndex));
}

// Sends the requester's offer of a cease fire to the requestee from the machine of the given player:
// this machine's own, or another player's through its connection to this host.
void SendCeaseFireOffer(Game& game, int requester, int requestee, int machinePlayerIndex)
{
    RequestAllianceChangeCommand offer;
    offer.action = RequestAllianceChangeCommand::ACTION_CHANGE_OFFER;
    offer.requesterPlayerIndex = requester;
    offer.requesteePlayerIndex = requestee;
    offer.allianceType = AllianceType::CeaseFire;
    offer.isOffering = true;
    if (machinePlayerIndex == 0)
    {
        game.GetCommandSystem().SendCommand(offer);
    }
    else
    {
        ReceiveFromPlayersMachine(game, offer, machinePlayerIndex);
    }
}

struct FrontierOutcome
{
    RaidOutcome raid;
    int victimOwner = -2;
    float victimAllegiance = -1.0f;
    std::vector<std::wstring> cultureNotices;
    bool offered = false;
    bool isSigned = false;
};

FrontierOutcome InspectFrontier(Game& game, const GameEventSystem& events)
{
    FrontierOutcome outcome;
    outcome.raid = InspectRaid(game, events);
    for (int category = 0; category < GameEventCategory::Count; ++category)
    {
        const auto kind = static_cast<GameEventCategory::Enum>(category);
        for (int i = 0; i < events.GetEventCount(kind); ++i)
        {
            const GameEvent& event = events.GetEvent(kind, i);
            if (event.type == GameEventType::PlayerCultureFlippedEnemyPlanet)
            {
                outcome.cultureNotices.push_back(event.contextString.GetText());
            }
        }
    }
    Galaxy& galaxy = game.GetGalaxy();
    Entity* const pVictim = FindBody(galaxy, EntityType::Planet, L"Planet_Ferrous");
    outcome.victimOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(pVictim);
    outcome.victimAllegiance = pVictim->GetIPlanetPtr()->GetAllegiance();
    IPlayer& local = *galaxy.GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
    outcome.offered = local.HasAllianceTypeWith(FRONTIER_PACT_PARTNER, AllianceType::CeaseFire);
    outcome.isSigned = local.HasMutualAllianceType(FRONTIER_PACT_PARTNER, AllianceType::CeaseFire);
    return outcome;
}

// A game on the frontier: the local player's culture turns a planet of player 3 and takes it from
// its ruler, the pirates warn the bountied local player and raid him, and player 0 and player 2
// sign a cease fire, each by a command sent from its own machine (player 2's on its connection to
// this host, accepted after the save). Two runs agree on every tick, and a run continued from the
// save agrees with the first.
TEST_F(PirateRaidGameTest, CultureTakesAPlanetAndTwoPlayersSignAPactBesideTheRaid)
{
    const auto setUpMap = [](Game& game)
    {
        SetUpPirates(game);
        SetUpFrontierCulture(game);
        // The two partners regard each other well enough for a cease fire.
        PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
        players.GetNormalPlayer(0)->GetIPlayerPtr()->GetDiplomacyAI().ChangeRelationship(
            FRONTIER_PACT_PARTNER, RelationshipChangeType::DiplomaticAction, 30.0f);
        players.GetNormalPlayer(FRONTIER_PACT_PARTNER)
            ->GetIPlayerPtr()
            ->GetDiplomacyAI()
            .ChangeRelationship(0, RelationshipChangeType::DiplomaticAction, 30.0f);
    };
    const auto script = [](Game& game, int tick)
    {
        if (tick == FRONTIER_OFFER_TICK)
        {
            SendCeaseFireOffer(game, 0, FRONTIER_PACT_PARTNER, 0);
        }
        if (tick == FRONTIER_ACCEPT_TICK)
        {
            // Player 2's machine may not speak for player 0: its forged withdrawal is dropped.
            SendCeaseFireOffer(game, 0, FRONTIER_PACT_PARTNER, FRONTIER_PACT_PARTNER);
            SendCeaseFireOffer(game, FRONTIER_PACT_PARTNER, 0, FRONTIER_PACT_PARTNER);
        }
    };
    Harness::Options options = MakeRaidOptions(Harness::GalaxyKind::Pirates, setUpMap, script);
    options.localPlayerIndex = 0;
    FrontierOutcome outcome;
    options.inspectAtEnd = [this, &outcome](Game& game) { outcome = InspectFrontier(game, m_Events); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(FRONTIER_GAME_TICKS, RAID_SAVE_TICK, L"FrontierGame");
    const FrontierOutcome firstOutcome = outcome;
    EXPECT_EQ(firstOutcome.raid.warnings, 1);
    EXPECT_EQ(firstOutcome.raid.launches, 1);
    EXPECT_GT(firstOutcome.raid.pirateFrigates, 0);
    EXPECT_EQ(firstOutcome.victimOwner, -1) << firstOutcome.victimAllegiance;
    EXPECT_EQ(firstOutcome.cultureNotices,
              std::vector<std::wstring>{L"Our culture has turned Orrin against its rulers."});
    EXPECT_TRUE(firstOutcome.offered);
    EXPECT_TRUE(firstOutcome.isSigned);

    ASSERT_NO_FATAL_FAILURE(ExpectRunsAlike(harness, first, FRONTIER_GAME_TICKS, L"FrontierGame"));
    EXPECT_EQ(outcome.victimOwner, -1);
    EXPECT_TRUE(outcome.isSigned);
    EXPECT_EQ(outcome.raid.pirateFrigates, firstOutcome.raid.pirateFrigates);
}

} // namespace
} // namespace Yarv
