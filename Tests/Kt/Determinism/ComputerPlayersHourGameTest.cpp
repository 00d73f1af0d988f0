#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/MissionType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyGameOver.h"
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerRanking.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

constexpr int HOUR_SEAT_COUNT = 10;
constexpr int HOUR_TICKS = 60 * 60 * 100;
// How often the script looks at the missions: an attack stays under way far longer than this.
constexpr int HOUR_LOOK_PERIOD = 500;
// How often the script looks at the pacts: a pact whose requirement fails ends at once.
constexpr int HOUR_PACT_LOOK_PERIOD = 10;
// The game is saved ten minutes before the hour is up and continued from there.
constexpr int HOUR_SAVE_TICK = 50 * 60 * 100;
// The pirates' misc statistics of quests received and completed.
constexpr int QUESTS_RECEIVED_STAT = 41;
constexpr int QUESTS_COMPLETED_STAT = 42;

// What each seat did over the hour.
struct HourSeat
{
    // An attack mission of the seat's was launched, or one of another's was launched at its planet.
    bool hasAttacked = false;
    bool wasAttacked = false;
    float researchSpent = 0.0f;
    // Credits from the seat's sales, metal and crystal from its purchases.
    float marketGains = 0.0f;
    // The seat's result at the end and its kind (2: by diplomatic points, its own or another's).
    int result = IPlayer::GAME_RESULT_UNDECIDED;
    int resultKind = 0;
};

// Every launched attack (under way: launching or attacking) marks its owner and the owner of its
// target planet.
void LookAtAttacks(Game& game, std::vector<HourSeat>& seats)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(i);
        if (pPlayer == nullptr)
        {
            continue;
        }
        EntityList attacks;
        pPlayer->GetIPlayerPtr()->GetMissionManagement().GetAttackMissionsOfAttackType(AttackMissionType::AttackPlanet,
                                                                                       attacks);
        for (auto it = attacks.Begin(); it != attacks.End(); ++it)
        {
            if (!(*it)->GetIMissionAttackPlanetPtr()->IsUnderWay())
            {
                continue;
            }
            seats[static_cast<size_t>(i)].hasAttacked = true;
            const int victim = IPlayerOwned::GetEntityPlayerOwnerIndex((*it)->GetIMissionPtr()->GetTarget());
            if (victim >= 0 && victim < HOUR_SEAT_COUNT)
            {
                seats[static_cast<size_t>(victim)].wasAttacked = true;
            }
        }
    }
}

// A pact, as (lower seat, higher seat, pact type).
using Pact = std::tuple<int, int, int>;

// A pact that ended: between whom, when it was made and ended (ticks), and why.
struct PactEnd
{
    Pact pact;
    int madeTick = 0;
    int endTick = 0;
    std::string why;
};

// What the seats did to and for each other over the hour.
struct HourDiplomacy
{
    // The pacts in force at the last look, with the tick of the look that first saw each.
    std::map<Pact, int> pacts;
    int pactsMade = 0;
    int pactsBroken = 0;
    std::vector<PactEnd> pactEnds;
    // Looks at which an envoy stood in the gravity well of another seat's planet.
    int envoysAbroad = 0;
    // At the end, over every player (the pirates among them).
    float questsReceived = 0.0f;
    float questsCompleted = 0.0f;
    // At the end, per seat: its place's value in the relationship and diplomatic points rankings.
    std::vector<float> relationship;
    std::vector<float> diplomaticPoints;
    // Per seat: the highest value its place in the diplomatic points ranking held at a look.
    std::vector<float> mostDiplomaticPoints = std::vector<float>(HOUR_SEAT_COUNT, 0.0f);
};

std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; text != nullptr && *text != 0; ++text)
    {
        narrow += static_cast<char>(*text);
    }
    return narrow;
}

// Why a pact is no longer in force, as the rules that end pacts tell it: a seat has lost; neither
// seat regards the other as well as the pact requires; a pact other than the cease fire lasts only
// as long as the cease fire; a cease fire left while both still think well enough of each other was
// broken off by going to war.
std::string WhyThePactEnded(Game& game, const Pact& pact)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    const int a = std::get<0>(pact);
    const int b = std::get<1>(pact);
    const auto type = static_cast<AllianceType::Enum>(std::get<2>(pact));
    const IPlayer& playerA = *players.GetNormalPlayer(a)->GetIPlayerPtr();
    const IPlayer& playerB = *players.GetNormalPlayer(b)->GetIPlayerPtr();
    if (playerA.HasLost() || playerB.HasLost())
    {
        return "seat " + std::to_string(playerA.HasLost() ? a : b) + " has lost";
    }
    const float requirement = PlayerDiplomacyAI::GetDef().relationshipRequirement[type];
    const float regardOfA = playerB.GetDiplomacyAI().GetRelationshipScore(a);
    const float regardOfB = playerA.GetDiplomacyAI().GetRelationshipScore(b);
    if (regardOfA < requirement && regardOfB < requirement)
    {
        return "neither thinks well enough of the other (" + std::to_string(a) + " of " + std::to_string(b) + " " +
               std::to_string(regardOfB) + ", " + std::to_string(b) + " of " + std::to_string(a) + " " +
               std::to_string(regardOfA) + ", the pact needs " + std::to_string(requirement) + ")";
    }
    if (type != AllianceType::CeaseFire && !playerA.HasMutualAllianceType(b, AllianceType::CeaseFire))
    {
        return "their cease fire ended";
    }
    return "broken off by going to war";
}

// Pacts that came into force or ended since the last look.
void LookAtPacts(Game& game, int tick, HourDiplomacy& diplomacy)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    std::set<Pact> pacts;
    for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(i);
        if (pPlayer == nullptr)
        {
            continue;
        }
        const IPlayer& player = *pPlayer->GetIPlayerPtr();
        for (int j = i + 1; j < HOUR_SEAT_COUNT; ++j)
        {
            for (int type = 0; type < AllianceType::Count; ++type)
            {
                if (player.HasMutualAllianceType(j, static_cast<AllianceType::Enum>(type)))
                {
                    pacts.emplace(i, j, type);
                }
            }
        }
    }
    std::map<Pact, int> held;
    for (const Pact& pact : pacts)
    {
        const auto known = diplomacy.pacts.find(pact);
        diplomacy.pactsMade += known == diplomacy.pacts.end() ? 1 : 0;
        held[pact] = known == diplomacy.pacts.end() ? tick : known->second;
    }
    for (const auto& entry : diplomacy.pacts)
    {
        if (pacts.count(entry.first) == 0)
        {
            ++diplomacy.pactsBroken;
            diplomacy.pactEnds.push_back({entry.first, entry.second, tick, WhyThePactEnded(game, entry.first)});
        }
    }
    diplomacy.pacts = held;
}

// Each pact that ended: who, which pact, when it was made and ended, and why.
void TellPactEnds(const HourDiplomacy& diplomacy)
{
    for (const PactEnd& end : diplomacy.pactEnds)
    {
        const auto type = static_cast<AllianceType::Enum>(std::get<2>(end.pact));
        std::cout << Narrow(AllianceType::ToName(type)) << " between seats " << std::get<0>(end.pact) << " and "
                  << std::get<1>(end.pact) << ", made at " << end.madeTick / 100 << " s, ended at " << end.endTick / 100
                  << " s: " << end.why << ".\n";
    }
}

// The envoys standing in the gravity well of another seat's planet now.
void LookAtEnvoys(Game& game, HourDiplomacy& diplomacy)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(i);
        if (pPlayer == nullptr)
        {
            continue;
        }
        float& most = diplomacy.mostDiplomaticPoints[static_cast<size_t>(i)];
        most =
            std::max(most, pPlayer->GetIPlayerPtr()->GetPlayerRanking().GetValue(PlayerRankingType::DiplomaticPoints));
        EntityList envoys;
        pPlayer->GetIPlayerPtr()->GetOwnedFrigatesWithRole(FrigateRoleType::Envoy, envoys);
        for (auto it = envoys.Begin(); it != envoys.End(); ++it)
        {
            const int wellOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(IChild::GetEntityOrbitBody(*it));
            if (wellOwner >= 0 && wellOwner < HOUR_SEAT_COUNT && wellOwner != i)
            {
                ++diplomacy.envoysAbroad;
            }
        }
    }
}

void InspectHourDiplomacy(Game& game, HourDiplomacy& diplomacy)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    for (int i = 0; i < players.GetPlayerCount(); ++i)
    {
        const PlayerStats& stats = players.GetAnyPlayer(i)->GetIPlayerPtr()->GetPlayerStats();
        diplomacy.questsReceived += stats.GetMiscStat(QUESTS_RECEIVED_STAT);
        diplomacy.questsCompleted += stats.GetMiscStat(QUESTS_COMPLETED_STAT);
    }
    diplomacy.relationship.assign(HOUR_SEAT_COUNT, 0.0f);
    diplomacy.diplomaticPoints.assign(HOUR_SEAT_COUNT, 0.0f);
    for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
    {
        if (const Entity* const pPlayer = players.GetNormalPlayer(i))
        {
            const PlayerRanking& ranking = pPlayer->GetIPlayerPtr()->GetPlayerRanking();
            diplomacy.relationship[static_cast<size_t>(i)] = ranking.GetValue(PlayerRankingType::Relationship);
            diplomacy.diplomaticPoints[static_cast<size_t>(i)] = ranking.GetValue(PlayerRankingType::DiplomaticPoints);
        }
    }
}

bool HoldsAValueOtherThanZero(const std::vector<float>& values)
{
    for (const float value : values)
    {
        if (value != 0.0f)
        {
            return true;
        }
    }
    return false;
}

void InspectHourSeats(Game& game, std::vector<HourSeat>& seats)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(i);
        if (pPlayer == nullptr)
        {
            continue;
        }
        const IPlayer& player = *pPlayer->GetIPlayerPtr();
        HourSeat& seat = seats[static_cast<size_t>(i)];
        seat.researchSpent = player.GetBuildAI().GetSpending(BuildSpendingType::Research);
        const ResourceChangeTotals& totals = player.GetResourceChangeTotals();
        seat.marketGains =
            totals.GetContextTotal(ResourceType::Credits, ResourceChangeContext::GainedFromStockMarketPurchase) +
            totals.GetContextTotal(ResourceType::Metal, ResourceChangeContext::GainedFromStockMarketPurchase) +
            totals.GetContextTotal(ResourceType::Crystal, ResourceChangeContext::GainedFromStockMarketPurchase);
        seat.result = player.GetGameResult();
        seat.resultKind = player.GetVictoryKind();
    }
}

// The shipped large random map with ten computer seats and no human, for a whole game hour, the
// seats playing hard and diplomatic victory on. The seats expand until they meet, then fight: every
// seat has launched an attack or had one launched at its planets, every seat has bought research and
// traded on the market. They also deal with each other: a seat hires the pirates, who take the
// quest, and the seats' regard of each other and their diplomatic points show in the rankings, though
// no seat wins or loses by those points within the hour. A second run agrees on
// every tick of the game's own checksum up to a save ten minutes before the end, and the game continued from that
// save agrees on every tick after it.
TEST(ComputerPlayersHourGameTest, TenComputerSeatsFightWithinTheHourAlikeInEveryRun)
{
    Harness::Options options{4711, 1, Harness::GalaxyKind::Generated};
    options.mapName = L"Random-Large";
    options.mapLocation = GalaxyScenarioFileLocation::BuiltInLarge;
    options.seatCount = HOUR_SEAT_COUNT;
    options.humanName = nullptr;
    options.isCommanding = false;
    // The game's own sync checksum (every 50 ticks) rather than the full sum on every tick: the full
    // sum would make the hour several times longer than CI allows a test.
    options.isSummedEveryTick = false;
    // Computer players below hard never pay the pirates, and diplomatic points only count towards
    // a diplomatic victory.
    options.chooseInLobby = [](GalaxySetup& galaxySetup, PlayerSetup& playerSetup)
    {
        galaxySetup.gameOptions.diplomaticVictoryEnabled = true;
        for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
        {
            playerSetup.GetSlot(i).aiDifficulty = PlayerAIDifficulty::Hard;
        }
    };
    std::vector<HourSeat> seats(HOUR_SEAT_COUNT);
    HourDiplomacy diplomacy;
    // What the first run had seen when the save was taken, before that tick's looks: the second run,
    // which ends there, must have seen the same.
    HourDiplomacy firstAtSave;
    bool isFirstRun = true;
    options.script = [&seats, &diplomacy, &firstAtSave, &isFirstRun](Game& game, int tick)
    {
        if (isFirstRun && tick == HOUR_SAVE_TICK)
        {
            firstAtSave = diplomacy;
            InspectHourDiplomacy(game, firstAtSave);
        }
        if (tick % HOUR_LOOK_PERIOD == 0)
        {
            LookAtAttacks(game, seats);
            LookAtEnvoys(game, diplomacy);
        }
        if (tick % HOUR_PACT_LOOK_PERIOD == 0)
        {
            LookAtPacts(game, tick, diplomacy);
        }
    };
    options.inspectAtEnd = [&seats, &diplomacy](Game& game)
    {
        InspectHourSeats(game, seats);
        InspectHourDiplomacy(game, diplomacy);
    };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(HOUR_TICKS, HOUR_SAVE_TICK, L"ComputerPlayersHourGame");
    for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
    {
        const HourSeat& seat = seats[static_cast<size_t>(i)];
        EXPECT_TRUE(seat.hasAttacked || seat.wasAttacked) << "seat " << i << " fought";
        EXPECT_GT(seat.researchSpent, 0.0f) << "seat " << i << " bought research";
        EXPECT_GT(seat.marketGains, 0.0f) << "seat " << i << " traded on the market";
        // Diplomatic points come from the standing a seat has with all the others, over hours:
        // seats that mostly fight each other decide nothing by them within the first hour.
        EXPECT_FALSE(seat.result != IPlayer::GAME_RESULT_UNDECIDED && seat.resultKind == GalaxyGameOver::WIN_DIPLOMATIC)
            << "seat " << i << " was decided by diplomatic points";
    }
    EXPECT_GT(diplomacy.questsReceived, 0.0f) << "a quest was given";
    EXPECT_GT(diplomacy.questsCompleted, 0.0f) << "a quest was finished";
    // Between computer players every pact starts from a cease fire, which a seat offers only to a
    // player it has met whose nearest planet lies within two jumps of its own, who thinks well of
    // it, and when the richest alliance earns more than 1.3 times its income. On this map each seat
    // starts in a star system of its own, so another seat's nearest planet is three jumps away or
    // more, and no seat settles in another's system within the hour: no cease fire is offered.
    // Envoys only visit the players a seat has a pact with. The hour is told, not held to them.
    std::cout << "Pacts made " << diplomacy.pactsMade << ", ended " << diplomacy.pactsBroken
              << "; looks at an envoy abroad " << diplomacy.envoysAbroad << ".\n";
    EXPECT_TRUE(HoldsAValueOtherThanZero(diplomacy.relationship)) << "the relationship ranking";
    // Points are won while the other seats think well of a seat and lost while they think ill of
    // it, down to 0; by the end of the hour's fighting every seat may stand at 0. The ranking is
    // held to have shown points at some look, and the end is told.
    std::cout << "Relationship and diplomatic points at the end:";
    for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
    {
        std::cout << " " << diplomacy.relationship[static_cast<size_t>(i)] << "/"
                  << diplomacy.diplomaticPoints[static_cast<size_t>(i)];
    }
    std::cout << "\n";
    EXPECT_TRUE(HoldsAValueOtherThanZero(diplomacy.mostDiplomaticPoints)) << "the diplomatic points ranking";
    const HourDiplomacy firstDiplomacy = diplomacy;
    isFirstRun = false;

    // The second run stops at the save: from there the continued game below plays the same ticks
    // against the first run's.
    seats.assign(HOUR_SEAT_COUNT, HourSeat());
    diplomacy = HourDiplomacy();
    const CheckSums second = harness.RunNewGame(HOUR_SAVE_TICK);
    EXPECT_EQ(Determinism::FirstDifference(CheckSums(first.begin(), first.begin() + HOUR_SAVE_TICK), second), -1);
    EXPECT_EQ(diplomacy.pactsMade, firstAtSave.pactsMade);
    EXPECT_EQ(diplomacy.relationship, firstAtSave.relationship);
    EXPECT_EQ(diplomacy.diplomaticPoints, firstAtSave.diplomaticPoints);
    EXPECT_EQ(diplomacy.questsCompleted, firstAtSave.questsCompleted);

    diplomacy = HourDiplomacy();
    const CheckSums continued = harness.ContinueSavedGame(L"ComputerPlayersHourGame", HOUR_TICKS);
    ASSERT_EQ(continued.size(), first.size() - static_cast<size_t>(HOUR_SAVE_TICK));
    const CheckSums tail(first.begin() + HOUR_SAVE_TICK, first.end());
    EXPECT_EQ(Determinism::FirstDifference(tail, continued), -1);
    EXPECT_EQ(diplomacy.relationship, firstDiplomacy.relationship);
    EXPECT_EQ(diplomacy.diplomaticPoints, firstDiplomacy.diplomaticPoints);
    EXPECT_EQ(diplomacy.questsCompleted, firstDiplomacy.questsCompleted);
}

// The seats of the neighbours' game are the hour game's ten.
constexpr int NEIGHBOUR_SEAT_COUNT = HOUR_SEAT_COUNT;
constexpr int NEIGHBOUR_TICKS = 60 * 60 * 100;
// Half a minute before the end: the continued game plays the last half minute against the first.
constexpr int NEIGHBOUR_SAVE_TICK = 59 * 60 * 100 + 30 * 100;
// The ten seconds after the save are summed whole on every tick, the rest by the game's own sum.
constexpr int NEIGHBOUR_SUMMED_TICKS = 1000;
constexpr int NEIGHBOUR_ENVOY_LOOK_PERIOD = 500;
// A pact whose requirement fails ends at once: the pacts are looked at often.
constexpr int NEIGHBOUR_PACT_LOOK_PERIOD = 10;
constexpr const wchar_t* NEIGHBOUR_MAP = L"Neighbours-Large";

// Seats per shared home system on the neighbours' map.
constexpr int NEIGHBOUR_SEATS_PER_SYSTEM = 5;

// The large random map as a player makes it over in the random map editor: the same core and ten
// outer systems, but five seats share each of the first two systems and the other eight are left
// to be settled. Every seat has neighbours a jump or two from its planets, within reach of a cease
// fire offer.
bool WriteNeighbourMap()
{
    GalaxyScenario scenario;
    if (!GalaxyScenarioFileSystem::LoadScenario(scenario, GalaxyScenarioFileLocation::BuiltInLarge, L"Random-Large"))
    {
        return false;
    }
    int outerSystems = 0;
    for (GalaxyScenarioRandomizer::StarParams* pStar = scenario.randomizerParams.stars.Begin();
         pStar != scenario.randomizerParams.stars.End(); ++pStar)
    {
        if (pStar->maxPlayerCount > 0)
        {
            const bool isShared = outerSystems < NEIGHBOUR_SEAT_COUNT / NEIGHBOUR_SEATS_PER_SYSTEM;
            pStar->maxPlayerCount = isShared ? NEIGHBOUR_SEATS_PER_SYSTEM : 0;
            ++outerSystems;
        }
    }
    return outerSystems == NEIGHBOUR_SEAT_COUNT && GalaxyScenarioFileSystem::SaveUserScenario(NEIGHBOUR_MAP, scenario);
}

// Ten computer seats, hard, on a map where seats share their home systems: within the game hour
// they offer each other cease fires and the pacts that follow, and a pact made is broken again;
// envoys reach their partners' planets; a quest is given and finished; the relationship ranking
// holds values. A second run agrees on every fiftieth tick of the game's own checksum and on what
// the seats did, and so does the game continued from a save half a minute before the end, whose
// first ten seconds are compared in full on every tick.
//
// Partners send each other envoys, whose visits raise their regard past what deeper pacts (vision
// sharing) require, while every kill a seat makes away from home lowers the regard of those not at
// peace with its victim: a pact that neither partner's regard carries any more ends. Between
// computer players a pact beyond the cease fire is made as soon as one partner's regard reaches its
// need and ends as soon as neither does, so a partner at war wears its deepest pact down within
// minutes of making it. Each ended pact is told with its seats, times and reason. Diplomatic
// victory stays off: the hour game above shows the points ranking.
TEST(NeighbourSeatsDiplomacyGameTest, TenComputerSeatsMakePactsSendEnvoysAndFinishAQuest)
{
    Harness::Options options{4711, 1, Harness::GalaxyKind::Generated};
    options.mapName = NEIGHBOUR_MAP;
    options.mapLocation = GalaxyScenarioFileLocation::UserGenerated;
    options.seatCount = NEIGHBOUR_SEAT_COUNT;
    options.humanName = nullptr;
    options.isCommanding = false;
    options.isSummedEveryTick = false;
    options.summedEveryTickFrom = NEIGHBOUR_SAVE_TICK;
    options.summedEveryTickUntil = NEIGHBOUR_SAVE_TICK + NEIGHBOUR_SUMMED_TICKS;
    options.chooseInLobby = [](GalaxySetup& galaxySetup, PlayerSetup& playerSetup)
    {
        for (int i = 0; i < NEIGHBOUR_SEAT_COUNT; ++i)
        {
            playerSetup.GetSlot(i).aiDifficulty = PlayerAIDifficulty::Hard;
        }
    };
    HourDiplomacy diplomacy;
    options.script = [&diplomacy](Game& game, int tick)
    {
        if (tick % NEIGHBOUR_ENVOY_LOOK_PERIOD == 0)
        {
            LookAtEnvoys(game, diplomacy);
        }
        if (tick % NEIGHBOUR_PACT_LOOK_PERIOD == 0)
        {
            LookAtPacts(game, tick, diplomacy);
        }
    };
    options.inspectAtEnd = [&diplomacy](Game& game) { InspectHourDiplomacy(game, diplomacy); };
    Harness harness(options);
    // The harness has set the data and the per-user folders up: the map is made there.
    ASSERT_TRUE(WriteNeighbourMap());

    const CheckSums first = harness.RunNewGame(NEIGHBOUR_TICKS, NEIGHBOUR_SAVE_TICK, L"NeighbourSeatsDiplomacyGame");
    std::cout << "Pacts made " << diplomacy.pactsMade << ", ended " << diplomacy.pactsBroken
              << "; looks at an envoy abroad " << diplomacy.envoysAbroad << "; quests given "
              << diplomacy.questsReceived << ", finished " << diplomacy.questsCompleted << ".\n";
    TellPactEnds(diplomacy);
    EXPECT_GT(diplomacy.pactsMade, 0) << "pacts were made";
    EXPECT_GT(diplomacy.pactsBroken, 0) << "a pact was broken";
    EXPECT_GT(diplomacy.envoysAbroad, 0) << "envoys reached foreign planets";
    EXPECT_GT(diplomacy.questsReceived, 0.0f) << "a quest was given";
    EXPECT_GT(diplomacy.questsCompleted, 0.0f) << "a quest was finished";
    EXPECT_TRUE(HoldsAValueOtherThanZero(diplomacy.relationship)) << "the relationship ranking";
    const HourDiplomacy firstDiplomacy = diplomacy;

    diplomacy = HourDiplomacy();
    const CheckSums second = harness.RunNewGame(NEIGHBOUR_TICKS);
    EXPECT_EQ(Determinism::FirstDifference(first, second), -1);
    EXPECT_EQ(diplomacy.pactsMade, firstDiplomacy.pactsMade);
    EXPECT_EQ(diplomacy.pactsBroken, firstDiplomacy.pactsBroken);
    EXPECT_EQ(diplomacy.envoysAbroad, firstDiplomacy.envoysAbroad);
    EXPECT_EQ(diplomacy.relationship, firstDiplomacy.relationship);
    EXPECT_EQ(diplomacy.diplomaticPoints, firstDiplomacy.diplomaticPoints);

    diplomacy = HourDiplomacy();
    const CheckSums continued = harness.ContinueSavedGame(L"NeighbourSeatsDiplomacyGame", NEIGHBOUR_TICKS);
    ASSERT_EQ(continued.size(), first.size() - static_cast<size_t>(NEIGHBOUR_SAVE_TICK));
    const CheckSums tail(first.begin() + NEIGHBOUR_SAVE_TICK, first.end());
    EXPECT_EQ(Determinism::FirstDifference(tail, continued), -1);
    EXPECT_EQ(diplomacy.relationship, firstDiplomacy.relationship);
    EXPECT_EQ(diplomacy.diplomaticPoints, firstDiplomacy.diplomaticPoints);
    EXPECT_EQ(diplomacy.questsCompleted, firstDiplomacy.questsCompleted);
}

// The game the probes below play by hand: the neighbours' map, or the hour game's map and its
// diplomatic victory, every seat a hard computer player, summed only by the game's own sync checksum.
Harness::Options ProbeGameOptions(int seed, bool isHourMap)
{
    Harness::Options options{seed, 1, Harness::GalaxyKind::Generated};
    options.mapName = isHourMap ? L"Random-Large" : NEIGHBOUR_MAP;
    options.mapLocation =
        isHourMap ? GalaxyScenarioFileLocation::BuiltInLarge : GalaxyScenarioFileLocation::UserGenerated;
    options.seatCount = NEIGHBOUR_SEAT_COUNT;
    options.humanName = nullptr;
    options.isCommanding = false;
    options.isSummedEveryTick = false;
    options.chooseInLobby = [isHourMap](GalaxySetup& galaxySetup, PlayerSetup& playerSetup)
    {
        galaxySetup.gameOptions.diplomaticVictoryEnabled = isHourMap;
        for (int i = 0; i < NEIGHBOUR_SEAT_COUNT; ++i)
        {
            playerSetup.GetSlot(i).aiDifficulty = PlayerAIDifficulty::Hard;
        }
    };
    return options;
}

// A look at the regard between the seats of the neighbours' game (or, with PACT_MAP=hour, of the
// hour game), for finding out what makes and ends their pacts: each pact made or ended with both
// seats' twelve factors towards each other at that moment, every PACT_EVERY minutes the factors
// between every pair holding a pact, and every five minutes each factor's spread over every ordered
// pair of seats. Run by hand:
//   PACT_SEED=4711 PACT_MINUTES=60 YarvTests --gtest_also_run_disabled_tests
//   --gtest_filter=NeighbourSeatsDiplomacyProbe.*
namespace PactProbe
{

int EnvInt(const char* name, int fallback)
{
    const char* const value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

void PrintFactors(Game& game, int from, int to)
{
    const IPlayer& player = *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(from)->GetIPlayerPtr();
    const PlayerDiplomacyAI& diplomacy = player.GetDiplomacyAI();
    std::printf("  %d of %d score %6.2f:", from, to, static_cast<double>(diplomacy.GetRelationshipScore(to)));
    for (int factor = 0; factor < RelationshipModType::Count; ++factor)
    {
        std::printf(" %6.2f", static_cast<double>(diplomacy.GetRelationshipFactor(to, factor)));
    }
    std::printf("\n");
}

std::string PactsBetween(Game& game, int a, int b)
{
    const IPlayer& player = *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(a)->GetIPlayerPtr();
    std::string names;
    for (int type = 0; type < AllianceType::Count; ++type)
    {
        if (player.HasMutualAllianceType(b, static_cast<AllianceType::Enum>(type)))
        {
            names += " " + Narrow(AllianceType::ToName(static_cast<AllianceType::Enum>(type)));
        }
    }
    return names;
}

void PrintSpread(Game& game, int minute)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    std::printf("minute %d, each factor over the ordered pairs of seats in play (nonzero, min, mean, max):\n", minute);
    for (int factor = 0; factor < RelationshipModType::Count; ++factor)
    {
        int nonzero = 0;
        int pairs = 0;
        float low = 0.0f;
        float high = 0.0f;
        float sum = 0.0f;
        for (int i = 0; i < NEIGHBOUR_SEAT_COUNT; ++i)
        {
            const IPlayer& player = *players.GetNormalPlayer(i)->GetIPlayerPtr();
            for (int j = 0; j < NEIGHBOUR_SEAT_COUNT; ++j)
            {
                if (j == i || player.HasLost() || players.GetNormalPlayer(j)->GetIPlayerPtr()->HasLost())
                {
                    continue;
                }
                const float value = player.GetDiplomacyAI().GetRelationshipFactor(j, factor);
                low = pairs == 0 ? value : std::min(low, value);
                high = pairs == 0 ? value : std::max(high, value);
                sum += value;
                ++pairs;
                nonzero += value != 0.0f ? 1 : 0;
            }
        }
        std::printf("  %-22s %3d %7.2f %7.2f %7.2f\n",
                    Narrow(RelationshipModType::ToLabelStringID(factor)).c_str() + 25, nonzero,
                    static_cast<double>(low), static_cast<double>(pairs > 0 ? sum / pairs : 0.0f),
                    static_cast<double>(high));
    }
}

} // namespace PactProbe

TEST(NeighbourSeatsDiplomacyProbe, DISABLED_PactsMadeAndEnded)
{
    const bool isHourMap = std::getenv("PACT_MAP") != nullptr && std::string(std::getenv("PACT_MAP")) == "hour";
    const int minutes = PactProbe::EnvInt("PACT_MINUTES", 60);
    const int every = PactProbe::EnvInt("PACT_EVERY", 5);
    Harness::Options options = ProbeGameOptions(PactProbe::EnvInt("PACT_SEED", 4711), isHourMap);
    std::set<Pact> held;
    int made = 0;
    int ended = 0;
    int firstEndMinute = -1;
    options.script = [&](Game& game, int tick)
    {
        if (tick % NEIGHBOUR_PACT_LOOK_PERIOD != 0)
        {
            return;
        }
        PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
        std::set<Pact> now;
        for (int i = 0; i < NEIGHBOUR_SEAT_COUNT; ++i)
        {
            const IPlayer& player = *players.GetNormalPlayer(i)->GetIPlayerPtr();
            for (int j = i + 1; j < NEIGHBOUR_SEAT_COUNT; ++j)
            {
                for (int type = 0; type < AllianceType::Count; ++type)
                {
                    if (player.HasMutualAllianceType(j, static_cast<AllianceType::Enum>(type)))
                    {
                        now.emplace(i, j, type);
                    }
                }
            }
        }
        for (const Pact& pact : now)
        {
            if (held.count(pact) == 0)
            {
                ++made;
                std::printf("%d:%02d made %s between %d and %d\n", tick / 6000, tick / 100 % 60,
                            Narrow(AllianceType::ToName(static_cast<AllianceType::Enum>(std::get<2>(pact)))).c_str(),
                            std::get<0>(pact), std::get<1>(pact));
                PactProbe::PrintFactors(game, std::get<0>(pact), std::get<1>(pact));
                PactProbe::PrintFactors(game, std::get<1>(pact), std::get<0>(pact));
            }
        }
        for (const Pact& pact : held)
        {
            if (now.count(pact) == 0)
            {
                ++ended;
                firstEndMinute = firstEndMinute < 0 ? tick / 6000 : firstEndMinute;
                std::printf("%d:%02d ended %s between %d and %d: %s\n", tick / 6000, tick / 100 % 60,
                            Narrow(AllianceType::ToName(static_cast<AllianceType::Enum>(std::get<2>(pact)))).c_str(),
                            std::get<0>(pact), std::get<1>(pact), WhyThePactEnded(game, pact).c_str());
                PactProbe::PrintFactors(game, std::get<0>(pact), std::get<1>(pact));
                PactProbe::PrintFactors(game, std::get<1>(pact), std::get<0>(pact));
            }
        }
        held = now;
        if (tick > 0 && tick % (every * 6000) == 0)
        {
            std::printf("minute %d, pairs holding pacts:\n", tick / 6000);
            std::set<std::pair<int, int>> pairs;
            for (const Pact& pact : now)
            {
                pairs.emplace(std::get<0>(pact), std::get<1>(pact));
            }
            for (const auto& pair : pairs)
            {
                std::printf(" %d and %d:%s\n", pair.first, pair.second,
                            PactProbe::PactsBetween(game, pair.first, pair.second).c_str());
                PactProbe::PrintFactors(game, pair.first, pair.second);
                PactProbe::PrintFactors(game, pair.second, pair.first);
            }
        }
        if (tick > 0 && tick % (5 * 6000) == 0)
        {
            PactProbe::PrintSpread(game, tick / 6000);
        }
        std::fflush(stdout);
    };
    Harness harness(options);
    if (!isHourMap)
    {
        ASSERT_TRUE(WriteNeighbourMap());
    }
    harness.RunNewGame(minutes * 6000);
    std::printf("Seed %d: pacts made %d, ended %d, first end at minute %d\n", options.seed, made, ended,
                firstEndMinute);
}

// A probe run by hand: the neighbours' game (or, with PROBE_HOUR set, the hour game's map) saved at
// several times, each save loaded into a fresh game and played on for PROBE_AFTER ticks (300), every
// one of them summed whole and compared with the uninterrupted game's. PROBE_SEED (4711), PROBE_MINUTES
// (47), PROBE_FIRST (minute of the first save, 4), PROBE_EVERY (minutes between saves, 4),
// PROBE_KILL_RATIO (the data's), PROBE_SNAPSHOTS (a folder: the saves' and loads' checksum snapshots
// are copied there).
TEST(SaveLoadProbe, DISABLED_EverySaveLoadsAndPlaysOnAlike)
{
    const auto envInt = [](const char* name, int fallback)
    {
        const char* value = std::getenv(name);
        return value != nullptr ? std::atoi(value) : fallback;
    };
    const int seed = envInt("PROBE_SEED", 4711);
    const int minutes = envInt("PROBE_MINUTES", 47);
    const int first = envInt("PROBE_FIRST", 4) * 6000 + 1700;
    const int every = envInt("PROBE_EVERY", 4) * 6000;
    const int after = envInt("PROBE_AFTER", 300);
    const char* const killRatio = std::getenv("PROBE_KILL_RATIO");
    const char* const snapshots = std::getenv("PROBE_SNAPSHOTS");
    const bool isHourMap = std::getenv("PROBE_HOUR") != nullptr;
    std::vector<int> saveTicks;
    for (int tick = first; tick + after <= minutes * 6000; tick += every)
    {
        saveTicks.push_back(tick);
    }

    Harness::Options options = ProbeGameOptions(seed, isHourMap);
    int gameDetail = 0;
    int gameFrequency = 0;
    bool isSaving = true;
    std::vector<int> windowStarts = saveTicks;
    options.script = [&](Game& game, int tick)
    {
        if (killRatio != nullptr)
        {
            const_cast<PlayerDiplomacyAIDef&>(PlayerDiplomacyAI::GetDef()).killEnemiesRatio =
                static_cast<float>(std::atof(killRatio));
        }
        bool isInWindow = false;
        for (const int start : windowStarts)
        {
            isInWindow = isInWindow || (tick >= start && tick < start + after);
        }
        Settings::SetInt(SettingIndex::CalculateCheckSumDetail, isInWindow ? 3 : gameDetail);
        Settings::SetInt(SettingIndex::CalculateCheckSumTickFrequency, isInWindow ? 1 : gameFrequency);
        if (isSaving && std::find(saveTicks.begin(), saveTicks.end(), tick) != saveTicks.end())
        {
            const std::wstring name = L"Probe-" + std::to_wstring(tick);
            game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, name.c_str(), game.GetGalaxy(), false);
        }
    };
    Harness harness(options);
    gameDetail = Settings::GetInt(SettingIndex::CalculateCheckSumDetail);
    gameFrequency = Settings::GetInt(SettingIndex::CalculateCheckSumTickFrequency);
    if (snapshots != nullptr)
    {
        Settings::SetBool(SettingIndex::SaveCheckSumSnapShotsOnSave, true);
    }
    ASSERT_TRUE(isHourMap || WriteNeighbourMap());

    const CheckSums whole = harness.RunNewGame(minutes * 6000);
    isSaving = false;
    int differing = 0;
    for (const int tick : saveTicks)
    {
        const std::wstring name = L"Probe-" + std::to_wstring(tick);
        windowStarts = {tick};
        const CheckSums continued = harness.ContinueSavedGame(name.c_str(), tick + after);
        const CheckSums expected(whole.begin() + tick, whole.begin() + tick + after);
        const int difference = continued.empty() ? -2 : Determinism::FirstDifference(expected, continued);
        std::cout << "save at " << tick << " (" << tick / 6000 << ":" << (tick / 100) % 60 << "): "
                  << (difference == -1 ? std::string("alike") : "differs from tick " + std::to_string(difference))
                  << "\n";
        differing += difference != -1 ? 1 : 0;
    }
    if (snapshots != nullptr)
    {
        std::error_code error;
        std::filesystem::copy(
            Narrow(Directories::GetDirectoryPath(Directories::CHECKSUM).GetText()), snapshots,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace Yarv
