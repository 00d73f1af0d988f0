#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/RequestAllianceChangeCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerRanking.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Yarv
{
namespace DiplomacyGame
{

using Determinism::CheckSums;
using Determinism::Harness;

// The human's seat, and the computer player it treats with.
constexpr int HUMAN = 0;
constexpr int COMPUTER = 1;
constexpr int SEAT_COUNT = 3;
constexpr int OFFER_TICK = 1000;
constexpr int GAME_TICKS = 12000;
constexpr int SAVE_TICK = 6000;

struct DiplomacyOutcome
{
    bool isCeaseFireSigned = false;
    float computerRegard = 0.0f;
    // The largest relationship ranking value of any seat.
    float bestRelationshipRanking = 0.0f;
};

DiplomacyOutcome Inspect(Game& game)
{
    DiplomacyOutcome outcome;
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    const IPlayer& human = *players.GetNormalPlayer(HUMAN)->GetIPlayerPtr();
    const IPlayer& computer = *players.GetNormalPlayer(COMPUTER)->GetIPlayerPtr();
    outcome.isCeaseFireSigned = human.HasMutualAllianceType(COMPUTER, AllianceType::CeaseFire);
    outcome.computerRegard = computer.GetDiplomacyAI().GetRelationshipFactor(HUMAN, -1);
    for (int i = 0; i < SEAT_COUNT; ++i)
    {
        const float value =
            players.GetNormalPlayer(i)->GetIPlayerPtr()->GetPlayerRanking().GetValue(PlayerRankingType::Relationship);
        outcome.bestRelationshipRanking = std::max(outcome.bestRelationshipRanking, value);
    }
    return outcome;
}

// A human and two computer players on the small random map. The computer player next to the human
// regards it as a friend; the human offers it a cease fire, which the computer's treaty pass
// accepts within its next pass. The relationship ranking holds what the players think of each other. Two runs agree on
// every tick, and so does the game continued from a save halfway through.
TEST(DiplomacyGameTest, AComputerPlayerAnswersAnOfferAlikeInEveryRunAndAcrossASave)
{
    Harness::Options options{4711, 1, Harness::GalaxyKind::Generated};
    options.seatCount = SEAT_COUNT;
    options.localPlayerIndex = HUMAN;
    options.isCommanding = false;
    options.setUp = [](Game& game)
    {
        game.GetGalaxy()
            .GetPlayerSystem()
            .GetNormalPlayer(COMPUTER)
            ->GetIPlayerPtr()
            ->GetDiplomacyAI()
            .ChangeRelationship(HUMAN, RelationshipChangeType::MaximizeDiplomaticActions, 0.0f);
    };
    options.script = [](Game& game, int tick)
    {
        if (tick == OFFER_TICK)
        {
            RequestAllianceChangeCommand offer;
            offer.action = RequestAllianceChangeCommand::ACTION_CHANGE_OFFER;
            offer.requesterPlayerIndex = HUMAN;
            offer.requesteePlayerIndex = COMPUTER;
            offer.allianceType = AllianceType::CeaseFire;
            offer.isOffering = true;
            game.GetCommandSystem().SendCommand(offer);
        }
    };
    DiplomacyOutcome outcome;
    options.inspectAtEnd = [&outcome](Game& game) { outcome = Inspect(game); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(GAME_TICKS, SAVE_TICK, L"DiplomacyGame");
    const DiplomacyOutcome firstOutcome = outcome;
    EXPECT_TRUE(firstOutcome.isCeaseFireSigned);
    EXPECT_GE(firstOutcome.computerRegard, 20.0f);
    EXPECT_GT(firstOutcome.bestRelationshipRanking, 0.0f);

    const CheckSums second = harness.RunNewGame(GAME_TICKS);
    ASSERT_EQ(Determinism::FirstDifference(first, second), -1);

    const CheckSums continued = harness.ContinueSavedGame(L"DiplomacyGame", GAME_TICKS);
    ASSERT_EQ(continued.size(), first.size() - static_cast<size_t>(SAVE_TICK));
    const CheckSums tail(first.begin() + SAVE_TICK, first.end());
    EXPECT_EQ(Determinism::FirstDifference(tail, continued), -1);
    EXPECT_TRUE(outcome.isCeaseFireSigned);
}

} // namespace DiplomacyGame
} // namespace Yarv
