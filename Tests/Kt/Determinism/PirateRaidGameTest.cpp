#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <string>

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

// The player with a bounty on his head is warned of a raid, which is launched a while later from
// the pirates' planet: the pirates' ships come out of hyperspace there, the target is counted as
// chosen once, and the timer waits to warn again. Two runs agree on every tick, and so does a run
// continued from a save taken while the raid was waiting to be launched.
TEST(PirateRaidGameTest, ABountiedPlayerIsWarnedThenRaidedAlikeInEveryRunAndAcrossASave)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Pirates};
    options.localPlayerIndex = 0;
    options.isCommanding = false;
    RaidEventEnvironment environment;
    GameEventSystem events(environment);
    // The harness reaches the data only once it is built.
    options.setUp = [&events](Game& game)
    {
        events.LoadData();
        SetUpPirates(game);
        game.GetGalaxy().GetPlayerSystem().SetGameEventSystem(&events);
    };
    options.script = [](Game& game, int tick)
    {
        if (tick == RAID_WARN_FORCE_TICK || tick == RAID_LAUNCH_FORCE_TICK)
        {
            game.GetGalaxy().GetPirateRaidSystem().ForceNextStep();
        }
    };
    RaidOutcome outcome;
    options.inspectAtEnd = [&outcome, &events](Game& game) { outcome = InspectRaid(game, events); };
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

    const CheckSums second = harness.RunNewGame(RAID_GAME_TICKS);
    ASSERT_EQ(Determinism::FirstDifference(first, second), -1);

    const CheckSums continued = harness.ContinueSavedGame(L"PirateRaidGame", RAID_GAME_TICKS);
    ASSERT_EQ(continued.size(), first.size() - RAID_SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[RAID_SAVE_TICK + i]) << "tick " << RAID_SAVE_TICK + i;
    }
    EXPECT_EQ(outcome.pirateFrigates, firstOutcome.pirateFrigates);
    EXPECT_FLOAT_EQ(outcome.timesChosen, 1.0f);
}

} // namespace
} // namespace Yarv
