/*
 * Runs trade, bounty and resource-change commands between seats 0 and 2 and compares the players'
 * stocks and bounties with tabled results. The first test executes a command as though a peer had
 * sent it and reads the simulation's values. The second only predicts and reverts, reading the
 * local player's view beside the simulation's stocks. Both tables share one galaxy across their
 * rows, so the loops first bring the stocks back to 300 credits, 200 metal and no crystal; without
 * that, one row's payment would shift the next row's expected numbers.
 */
#include "Kt/Command/Types/ChangePlayerBountyCommand.h"
#include "Kt/Command/Types/PlayerChangeResourceCommand.h"
#include "Kt/Command/Types/TradeResourceCommand.h"
#include "Tests/Kt/Command/PeerCommand.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <functional>
#include <limits>
#include <memory>

namespace Yarv
{
namespace
{

// Comparisons such as less-than and greater-than are false for NaN, so a check that only asks
// whether the amount is negative would let it through.
constexpr float NAN_AMOUNT = std::numeric_limits<float>::quiet_NaN();
// Infinity is greater than zero, so it passes a sign check and has to be caught as not finite.
constexpr float INF_AMOUNT = std::numeric_limits<float>::infinity();

// The helpers fill in command fields without checking them, so a test can name a payer who is not
// the sender, a seat without a player or an amount that is no number.
class EconomyCommandsTest : public Testing::PlayerSystemTest
{
protected:
    // Supplies the fixture's galaxy to the shared helper. The call must stay qualified: inside the
    // class the plain name finds this two-argument member and hides the free function.
    void ExecuteFromPeer(const Command& sent, int senderPlayerIndex)
    {
        Testing::ExecuteFromPeer(sent, senderPlayerIndex, m_Galaxy);
    }

    // The trader pays and the tradee receives. Nothing ties the trader to the sender, which is
    // what lets a row pay out of another player's stock.
    static std::unique_ptr<Command> Trade(int trader, int tradee, ResourceType::Enum resource, float delta)
    {
        auto pCommand = std::make_unique<TradeResourceCommand>();
        pCommand->traderPlayerIndex = trader;
        pCommand->tradeePlayerIndex = tradee;
        pCommand->resource = resource;
        pCommand->delta = delta;
        return pCommand;
    }

    // The placer pays the credits and the target carries the bounty.
    static std::unique_ptr<Command> Bounty(int placer, int target, float delta)
    {
        auto pCommand = std::make_unique<ChangePlayerBountyCommand>();
        pCommand->playerChangingBounty = placer;
        pCommand->bountyPlayerIndex = target;
        pCommand->delta = delta;
        return pCommand;
    }

    // The delta is signed per resource: a negative part takes from the stock and a positive part
    // adds to it.
    static std::unique_ptr<Command> Change(int player, const Price& delta)
    {
        auto pCommand = std::make_unique<PlayerChangeResourceCommand>();
        pCommand->playerIndex = player;
        pCommand->deltaResource = delta;
        return pCommand;
    }
};

// Each command from a peer: what it does for its own sender, and that a forged payer, a bad amount
// or a missing counterpart changes nothing at all.
TEST_F(EconomyCommandsTest, EconomyCommandsActOnlyForTheirSenderAndDropBadAmountsBeforePaying)
{
    // The prices are absolute stocks after one command, not differences. For the plain trade, 50
    // metal leaves seat 0 with 200 - 50 = 150 and seat 2 with 200 + 50 = 250. A row that must be
    // dropped repeats the starting stocks on both sides, so a payment taken without its
    // counterpart would show.
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<Command>()> make;
        int sender;
        Price stocks0;
        Price stocks2;
        float bounty0On2;
    } cases[] = {
        // 300 credits and 200 metal each to start with.
        {"trade",
         [] { return Trade(0, 2, ResourceType::Metal, 50.0f); },
         0,
         {300.0f, 150.0f, 0.0f},
         {300.0f, 250.0f, 0.0f},
         0.0f},
        {"trade above the stock gives the stock",
         [] { return Trade(0, 2, ResourceType::Metal, 500.0f); },
         0,
         {300.0f, 0.0f, 0.0f},
         {300.0f, 400.0f, 0.0f},
         0.0f},
        {"trade for another payer",
         [] { return Trade(2, 0, ResourceType::Metal, 50.0f); },
         0,
         {300.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
        {"negative trade",
         [] { return Trade(0, 2, ResourceType::Metal, -50.0f); },
         0,
         {300.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
        {"trade of no number",
         [] { return Trade(0, 2, ResourceType::Credits, NAN_AMOUNT); },
         0,
         {300.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
        {"trade to an empty seat",
         [] { return Trade(0, 7, ResourceType::Credits, 10.0f); },
         0,
         {300.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
        {"trade of no resource",
         [] { return Trade(0, 2, ResourceType::Count, 10.0f); },
         0,
         {300.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
        {"bounty above the credits pays the credits",
         [] { return Bounty(0, 2, 1000.0f); },
         0,
         {0.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         300.0f},
        {"bounty for another payer",
         [] { return Bounty(2, 0, 100.0f); },
         0,
         {300.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
        {"bounty on oneself",
         [] { return Bounty(0, 0, 100.0f); },
         0,
         {300.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
        {"infinite bounty",
         [] { return Bounty(0, 2, INF_AMOUNT); },
         0,
         {300.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
        {"negative bounty",
         [] { return Bounty(0, 2, -100.0f); },
         0,
         {300.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
        {"own resources change both ways",
         [] { return Change(0, Price(-100.0f, 25.0f, 5.0f)); },
         0,
         {200.0f, 225.0f, 5.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
        {"another player's resources",
         [] { return Change(2, Price(1000.0f, 0.0f, 0.0f)); },
         0,
         {300.0f, 200.0f, 0.0f},
         {300.0f, 200.0f, 0.0f},
         0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const int seat : {0, 2})
        {
            // Gives each seat the difference to the starting stocks. After the plain trade seat 0
            // holds 150 metal and is given 50, while seat 2 holds 250 and is given -50.
            Give(seat, 300.0f - Stocks(seat).credits, 200.0f - Stocks(seat).metal, -Stocks(seat).crystal);
        }
        // Lowers the bounty by its full current value. The row that pays 300 credits leaves a
        // bounty of 300, which would otherwise still be there in the rows after it.
        PlayerAt(0).DecreaseBounty(2, PlayerAt(0).GetBountyOnPlayer(2, UISimulationContext::Simulation));
        const std::unique_ptr<Command> pCommand = c.make();
        // The sender is passed apart from the command's own fields, so the two can disagree: seat
        // 0 sends a trade whose trader is seat 2.
        ExecuteFromPeer(*pCommand, c.sender);
        EXPECT_FLOAT_EQ(Stocks(0).credits, c.stocks0.credits);
        EXPECT_FLOAT_EQ(Stocks(0).metal, c.stocks0.metal);
        EXPECT_FLOAT_EQ(Stocks(0).crystal, c.stocks0.crystal);
        EXPECT_FLOAT_EQ(Stocks(2).credits, c.stocks2.credits);
        EXPECT_FLOAT_EQ(Stocks(2).metal, c.stocks2.metal);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetBountyOnPlayer(2, UISimulationContext::Simulation), c.bounty0On2);
        // No row may leave a bounty placed by seat 2, since the sender is seat 0 throughout. This
        // catches the row where seat 0 names seat 2 as the payer.
        EXPECT_FLOAT_EQ(PlayerAt(2).GetBountyOnPlayer(0, UISimulationContext::Simulation), 0.0f);
    }
}

// The local player's gifts and bounties show at once in its view, as much as the execution will
// take (at most the stock there is, nothing for an amount it refuses), and the revert before the
// execution takes the prediction back.
TEST_F(EconomyCommandsTest, AGiftOrABountySentShowsAtOnceInTheLocalPlayersView)
{
    // The same getters answer for the view or for the simulation depending on this context, so the
    // two can be compared side by side.
    constexpr UISimulationContext VIEW = UISimulationContext::UI;
    // Makes seat 0 the local player, whose view the predictions below are read from.
    m_Galaxy.GetPlayerSystem().SetActivePlayerIndex(0);
    // The shown values follow the limits of the execution: a bounty of 1000 against 300 credits
    // shows 0 credits and a bounty of 300, not -700 and 1000.
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<Command>()> make;
        Price shown;
        float shownBountyOn2;
    } cases[] = {
        // 300 credits and 200 metal to start with.
        {"trade", [] { return Trade(0, 2, ResourceType::Metal, 50.0f); }, {300.0f, 150.0f, 0.0f}, 0.0f},
        {"trade above the stock", [] { return Trade(0, 2, ResourceType::Metal, 500.0f); }, {300.0f, 0.0f, 0.0f}, 0.0f},
        {"negative trade", [] { return Trade(0, 2, ResourceType::Credits, -50.0f); }, {300.0f, 200.0f, 0.0f}, 0.0f},
        {"trade of no resource", [] { return Trade(0, 2, ResourceType::Count, 10.0f); }, {300.0f, 200.0f, 0.0f}, 0.0f},
        {"bounty", [] { return Bounty(0, 2, 100.0f); }, {200.0f, 200.0f, 0.0f}, 100.0f},
        {"bounty above the credits", [] { return Bounty(0, 2, 1000.0f); }, {0.0f, 200.0f, 0.0f}, 300.0f},
        {"bounty of no number", [] { return Bounty(0, 2, NAN_AMOUNT); }, {300.0f, 200.0f, 0.0f}, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only seat 0 is refilled, because the checks below read no stock of seat 2.
        Give(0, 300.0f - Stocks(0).credits, 200.0f - Stocks(0).metal, -Stocks(0).crystal);
        const std::unique_ptr<Command> pCommand = c.make();
        // Predict is called directly here, without a command system or peer helper to name the
        // sender, so the sender has to be set first.
        pCommand->SetSenderPlayerIndex(0);
        pCommand->Predict(&m_Galaxy);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).credits, c.shown.credits);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).metal, c.shown.metal);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetBountyOnPlayer(2, VIEW), c.shownBountyOn2);
        // A prediction must leave the simulation's stocks alone. If it changed them, the later
        // execution would charge the player a second time.
        EXPECT_FLOAT_EQ(Stocks(0).credits, 300.0f);
        EXPECT_FLOAT_EQ(Stocks(0).metal, 200.0f);
        // Reverting also clears the way for the next row, which expects its prediction to start
        // from an untouched view.
        pCommand->RevertPrediction(&m_Galaxy);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).credits, 300.0f);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).metal, 200.0f);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetBountyOnPlayer(2, VIEW), 0.0f);
    }
}

} // namespace
} // namespace Yarv
