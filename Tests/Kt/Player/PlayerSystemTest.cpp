/*
 * Checks a game's player system against known amounts: seats and factions, purchases, refunds,
 * transfers, bounties, income, the economy report, and saving and loading. A test sets stocks with
 * Give, which adds to what is there, sets income with SetRates, acts through PlayerAt or Players
 * and reads the result back through Stocks. Many tests run a table of cases, and in some of them a
 * row starts from what the row before it left. ExpectedReports collects the assertion reports that
 * refused input raises. The save tests write the fixture's galaxy to a text archive, load it into
 * a second galaxy and compare the two, or edit the text first and expect the load to be refused.
 */
#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Player/PlayerTradeNetwork.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;
using Testing::INFINITE;
using Testing::NOT_A_NUMBER;
using Testing::PlayerSystemTest;

// Indices 0 to 9 are the normal seats, in use or not, and the raiding faction follows at index 10,
// which makes 11. Code that walks all players therefore also meets empty seats and a player that
// is no normal one.
TEST_F(PlayerSystemTest, TenNormalPlayersWhateverTheSeatsThenTheFactions)
{
    EXPECT_EQ(Players().GetPlayerCount(), 11);
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ(PlayerAt(i).GetIndex(), i);
        EXPECT_EQ(PlayerAt(i).GetPlayerSystem(), &Players());
    }
    EXPECT_EQ(Players().GetNormalPlayer(4), Players().GetAnyPlayer(4));
    EXPECT_EQ(Players().CountInUseNormalSlots(), 3);
    EXPECT_EQ(Players().CountActiveNormalPlayers(), 3);
    // Losing lowers the active count from 3 to 2 but does not free the seat: seat 2 still answers
    // as a network human afterwards.
    PlayerAt(2).SetHasLost(true);
    EXPECT_EQ(Players().CountActiveNormalPlayers(), 2);
    EXPECT_TRUE(Players().IsNormalPlayerSlotNetworkHuman(2));
    EXPECT_FALSE(Players().IsNormalPlayerSlotNetworkHuman(0));
    // Without a connected client every human seat is this machine's; the last one is the local player.
    EXPECT_EQ(Players().GetActivePlayerIndex(), 2);
    EXPECT_EQ(Players().GetPirateRaiderPlayer(), Players().GetAnyPlayer(10));
    // A faction that was not set up gives null rather than some other player, so callers have to
    // check the pointer.
    EXPECT_EQ(Players().GetRebelPlayer(), nullptr);
    EXPECT_FALSE(PlayerSystem::IsNormalPlayerIndex(-1));
    EXPECT_FALSE(PlayerSystem::IsNormalPlayerIndex(10));
}

// A race the data lacks makes no player, as a start without the data's races would ask: reported,
// and nothing half made is left for the game to trip over.
TEST_F(PlayerSystemTest, ARaceTheDataLacksMakesNoPlayer)
{
    ExpectedReports reports;
    EXPECT_EQ(Players().CreateNPCPlayer(EntityDefName(L"NoSuchRace")), nullptr);
    EXPECT_GT(reports.GetCount(), 0);
    EXPECT_EQ(Players().GetPlayerCount(), 11);
}

TEST_F(PlayerSystemTest, PurchasesChargeWhatIsAffordableAndRefuseAmountsThatAreNotAmounts)
{
    // Each purchase starts from 100 credits, 100 metal and 20 crystal.
    const wchar_t* const unaffordable = L"CanMakePurchase(price, false, UISimulationContext::Simulation)";
    // canBuy and isCharged are separate because they differ for a negative price: -500 is below
    // the stock of 100, so CanMakePurchase agrees, and it is MakePurchase that refuses. The
    // infinite price is also more than the stock, yet the report expected is the one about the
    // amount, so that check has to come before the one about affordability.
    const struct
    {
        Price price;
        bool canBuy;
        bool isCharged;
        const wchar_t* assertion;
    } cases[] = {
        {Price(100, 50, 20), true, true, nullptr},
        {Price(0, 100, 0), true, true, nullptr}, // a zero amount never fails
        {Price(100, 50, 21), false, true, unaffordable},
        {Price(-500, 0, 0), true, false, L"price.IsSpendable()"},
        {Price(INFINITE, 0, 0), false, false, L"price.IsSpendable()"},
        {Price(0, NOT_A_NUMBER, 0), false, false, L"price.IsSpendable()"},
    };
    float spentCredits = 0.0f;
    for (const auto& c : cases)
    {
        // Gives the difference to the starting stock, so the rows do not depend on each other.
        // After the first row, which leaves 0, 50 and 0, this adds 100 credits, 50 metal and 20
        // crystal.
        Give(0, 100 - Stocks(0).credits, 100 - Stocks(0).metal, 20 - Stocks(0).crystal);
        EXPECT_EQ(PlayerAt(0).CanMakePurchase(c.price, false, UISimulationContext::Simulation), c.canBuy);
        // Created after the CanMakePurchase query and anew for each row, so the list holds what
        // this one MakePurchase reported.
        ExpectedReports reports;
        EXPECT_EQ(PlayerAt(0).MakePurchase(c.price, ResourceChangeContext::LostToShipPurchase), c.isCharged);
        // The whole list is compared, so a refused price must raise exactly one report and a paid
        // one none. The texts are the asserted conditions themselves: rewording such a condition
        // means changing it here too.
        EXPECT_EQ(reports.GetExpressions(),
                  c.assertion != nullptr ? std::vector<std::wstring>{c.assertion} : std::vector<std::wstring>{});
        // A refused purchase takes nothing at all. At 100, 50 and 21 the credits and metal would
        // suffice, but the one crystal too many leaves all three stocks as they were.
        const Price expected =
            c.isCharged ? Price(100 - c.price.credits, 100 - c.price.metal, 20 - c.price.crystal) : Price(100, 100, 20);
        EXPECT_EQ(Stocks(0).credits, expected.credits);
        EXPECT_EQ(Stocks(0).metal, expected.metal);
        EXPECT_EQ(Stocks(0).crystal, expected.crystal);
        spentCredits += c.isCharged ? c.price.credits : 0.0f;
    }
    // The two charged rows cost 100 and 0 credits, so 100 is booked under this cause. Refused
    // purchases and the refills by Give must not show up in it.
    EXPECT_EQ(PlayerAt(0).GetResourceChangeTotals().GetContextTotal(ResourceType::Credits,
                                                                    ResourceChangeContext::LostToShipPurchase),
              spentCredits);
}

// The raiding faction starts with no credits, so a price of 30 leaves it at -30. The same shortage
// makes MakePurchase refuse a normal player, so the affordability check must not be applied to
// index 10.
TEST_F(PlayerSystemTest, TheFactionThatRaidsIsChargedEvenIntoDebt)
{
    ExpectedReports none;
    EXPECT_TRUE(PlayerAt(10).MakePurchase(Price(30, 0, 0), ResourceChangeContext::LostToShipPurchase));
    EXPECT_EQ(Stocks(10).credits, -30.0f);
    EXPECT_EQ(none.GetCount(), 0);
}

// The factor is the same for all three resources: (1 - used) + 0.4 * used, with used held between
// 0 and 1. At 0.3 that is 0.7 + 0.12 = 0.82, so 200, 100 and 40 come back as 164, 82 and 32.8.
TEST_F(PlayerSystemTest, RefundsReturnTheUnusedPartAndTheSalvageOfTheUsedPart)
{
    // The used part returns the salvage percentage of the gameplay constants, 40 %.
    const struct
    {
        float usedFraction;
        Price refund;
    } cases[] = {
        {0.0f, Price(200, 100, 40)},   // cancelled before it began: everything back
        {0.3f, Price(164, 82, 32.8f)}, // cancelled at 30 %: 70 % and 40 % of the other 30 %
        {1.0f, Price(80, 40, 16)},     // finished
        {1.5f, Price(80, 40, 16)},     // beyond the end counts as the end
        {-1.0f, Price(200, 100, 40)},  // before the start counts as the start
    };
    const Price price(200, 100, 40);
    for (const auto& c : cases)
    {
        // Asking for a refund pays nothing. The stocks are still empty after the loop, which is
        // why the one RefundPrice below ends at exactly 164 credits.
        const Price refund = PlayerAt(0).GetRefund(nullptr, price, c.usedFraction);
        EXPECT_FLOAT_EQ(refund.credits, c.refund.credits) << c.usedFraction;
        EXPECT_FLOAT_EQ(refund.metal, c.refund.metal) << c.usedFraction;
        EXPECT_FLOAT_EQ(refund.crystal, c.refund.crystal) << c.usedFraction;
    }
    EXPECT_TRUE(PlayerAt(0).RefundPrice(nullptr, price, 0.3f));
    EXPECT_FLOAT_EQ(Stocks(0).credits, 164.0f);
    EXPECT_FLOAT_EQ(Stocks(0).crystal, 32.8f);

    // A refund of something that is not an amount gives nothing.
    ExpectedReports refused;
    // At a used fraction of 0 the whole price would come back, so an accepted price of -1000 would
    // take 1000 credits from the player.
    EXPECT_FALSE(PlayerAt(0).RefundPrice(nullptr, Price(-1000, 0, 0), 0.0f));
    EXPECT_FALSE(PlayerAt(0).RefundPrice(nullptr, Price(INFINITE, 0, 0), 0.0f));
    EXPECT_FALSE(PlayerAt(0).RefundPrice(nullptr, price, NOT_A_NUMBER));
    // One report for each of the three refused calls. The stocks below still hold what the single
    // valid refund paid.
    EXPECT_EQ(refused.GetCount(), 3);
    EXPECT_FLOAT_EQ(Stocks(0).credits, 164.0f);
    EXPECT_FLOAT_EQ(Stocks(0).metal, 82.0f);
}

// The rows run in order on the same stocks, so the expected amounts build up. 30 of 100 credits
// leaves 70 and 30, then a request for 500 moves the remaining 70 and leaves 0 and 100. Rows added
// or moved change the numbers of those that follow.
TEST_F(PlayerSystemTest, TransfersGiveAtMostTheStockAndRefuseWhatCannotBeGiven)
{
    // The 10 metal make sure that the metal rows are refused for their amount or their receiver,
    // and not because the giver has nothing to give.
    Give(0, 100, 10, 0);
    const struct
    {
        int receiver;
        ResourceType::Enum type;
        float amount;
        // A transfer cut down to the stock still counts as done; false means that nothing moved.
        bool isDone;
        float giverCredits;
        float receiverCredits;
    } cases[] = {
        {1, ResourceType::Credits, 30.0f, true, 70.0f, 30.0f},
        {1, ResourceType::Credits, 500.0f, true, 0.0f, 100.0f}, // more than the stock gives the stock
        {1, ResourceType::Credits, -50.0f, false, 0.0f, 100.0f},
        {1, ResourceType::Metal, NOT_A_NUMBER, false, 0.0f, 100.0f},
        {1, ResourceType::Metal, INFINITE, false, 0.0f, 100.0f},
        {0, ResourceType::Metal, 5.0f, false, 0.0f, 100.0f},  // to oneself
        {11, ResourceType::Metal, 5.0f, false, 0.0f, 100.0f}, // to nobody
    };
    for (const auto& c : cases)
    {
        ExpectedReports unknownReceiver;
        EXPECT_EQ(PlayerAt(0).TransferResource(c.receiver, c.type, c.amount), c.isDone) << c.amount;
        // Takes up the reports without counting them, since what matters in these rows is the
        // return value and that the stocks stay put.
        unknownReceiver.Get();
        EXPECT_EQ(Stocks(0).credits, c.giverCredits);
        EXPECT_EQ(Stocks(1).credits, c.receiverCredits);
        EXPECT_EQ(Stocks(0).metal, 10.0f);
        EXPECT_EQ(Stocks(1).metal, 0.0f);
    }
    // The receiver's books show what really arrived, 30 + 70, and not the 530 that was asked for.
    EXPECT_EQ(PlayerAt(1).GetResourceChangeTotals().GetContextTotal(ResourceType::Credits,
                                                                    ResourceChangeContext::GainedFromPlayerTransfer),
              100.0f);
}

// The last argument of IncreaseBounty decides who pays: with true the amount comes out of the
// placing player's credits and is cut down to them, with false it is placed without a charge. The
// steps build on each other, so the order of the calls matters.
TEST_F(PlayerSystemTest, BountyIsPlacedFromCreditsAndCollectedFromTheOtherPlayersOnly)
{
    Give(0, 100, 0, 0);
    PlayerAt(0).IncreaseBounty(2, 150.0f, true); // only 100 credits to give
    EXPECT_EQ(Stocks(0).credits, 0.0f);
    PlayerAt(0).IncreaseBounty(3, 50.0f, true); // nothing left: no bounty
    EXPECT_EQ(PlayerAt(0).GetBountyOnPlayer(3, UISimulationContext::Simulation), 0.0f);
    PlayerAt(1).IncreaseBounty(2, 50.0f, false);
    PlayerAt(3).IncreaseBounty(2, 30.0f, false);
    // 100 from player 0, cut down from 150, plus 50 and 30 placed without a charge. Player 2 is
    // the only one with a price on his head, so the total over all players is the same.
    EXPECT_EQ(Players().GetTotalBountyOnPlayer(2, UISimulationContext::Simulation), 180.0f);
    EXPECT_EQ(Players().GetTotalBountyOnAllPlayers(), 180.0f);

    // Player 0 kills: only what players 1 and 3 placed can reward it; player 1's goes first.
    Players().CollectBounty(0, 2, 60.0f);
    // The 60 consist of all 50 from player 1 and 10 of the 30 from player 3, which leaves 20. The
    // 100 that player 0 placed himself stay untouched, or a player could win back his own bounty.
    EXPECT_EQ(Stocks(0).credits, 60.0f);
    EXPECT_EQ(PlayerAt(0).GetBountyOnPlayer(2, UISimulationContext::Simulation), 100.0f);
    EXPECT_EQ(PlayerAt(1).GetBountyOnPlayer(2, UISimulationContext::Simulation), 0.0f);
    EXPECT_EQ(PlayerAt(3).GetBountyOnPlayer(2, UISimulationContext::Simulation), 20.0f);

    // Player 3 kills: player 0's bounty is now the one that pays, and nothing goes below 0.
    Players().CollectBounty(3, 2, 100.0f);
    // Player 1 has nothing left on this head, so all 100 come from player 0. The 20 that player 3
    // placed himself are not used.
    EXPECT_EQ(Stocks(3).credits, 100.0f);
    EXPECT_EQ(PlayerAt(0).GetBountyOnPlayer(2, UISimulationContext::Simulation), 0.0f);
    EXPECT_EQ(PlayerAt(3).GetBountyOnPlayer(2, UISimulationContext::Simulation), 20.0f);
    // Player 1 placed his 50 without a charge, and its collection is not booked as a loss of
    // credits for him either.
    EXPECT_EQ(PlayerAt(1).GetResourceChangeTotals().GetTotal(ResourceType::Credits, true), 0.0f);

    // The unannounced increases gather on the record of the player whose head it is.
    EXPECT_EQ(PlayerAt(2).GetBounty().GetUnannouncedAmount(), 180.0f - 160.0f);
    // Clears the amount still to be announced, not the bounty itself: the 20 from player 3 can
    // still be read below.
    Players().ClearUnannouncedBounties();
    EXPECT_EQ(PlayerAt(2).GetBounty().GetUnannouncedAmount(), 0.0f);

    // Amounts that are not amounts place and take nothing.
    {
        ExpectedReports refused;
        const float before = Stocks(0).credits;
        // With payment on, an accepted negative amount would add 40 credits to the stock instead
        // of taking them, so the credits are compared as well as the bounty.
        PlayerAt(0).IncreaseBounty(5, -40.0f, true);
        PlayerAt(0).IncreaseBounty(5, NOT_A_NUMBER, true);
        // Lowering by a negative amount would raise the bounty from 20 to 520.
        PlayerAt(3).DecreaseBounty(2, -500.0f);
        EXPECT_EQ(refused.GetCount(), 3);
        EXPECT_EQ(Stocks(0).credits, before);
        EXPECT_EQ(PlayerAt(0).GetBountyOnPlayer(5, UISimulationContext::Simulation), 0.0f);
        EXPECT_EQ(PlayerAt(3).GetBountyOnPlayer(2, UISimulationContext::Simulation), 20.0f);
    }

    // A bounty on one's own head is refused with a report. The expected text is the asserted
    // condition word for word and has to follow any change to it.
    ExpectedReports onOneself;
    PlayerAt(4).IncreaseBounty(4, 10.0f, false);
    EXPECT_EQ(onOneself.GetExpressions(),
              (std::vector<std::wstring>{L"playerIndex != thisEntity->GetIPlayerPtr()->GetIndex()"}));
}

TEST_F(PlayerSystemTest, IncomeOfASecondWithTheComputerPlayersScalarsAndUpkeep)
{
    // Planet tax 8, upkeep 3, trade 2, star base 1, extraction 4 and 6, refineries 0.5 and 0.25.
    const struct
    {
        int player;
        float startCredits;
        float seconds;
        Price after;
    } cases[] = {
        {0, 100.0f, 1.0f, Price(100 + 8 + 1 + 2 - 3, 4 + 0.5f, 6 + 0.25f)},
        // Hard: planet tax and extraction times 1.5; star base, trade and refineries unscaled.
        {1, 100.0f, 1.0f, Price(100 + 12 + 1 + 2 - 3, 6 + 0.5f, 9 + 0.25f)},
        {0, 100.0f, 2.0f, Price(100 + 16 + 2 + 4 - 6, 8 + 1, 12 + 0.5f)},
        {0, 100.0f, 0.0f, Price(100, 0, 0)},
        // Upkeep takes at most what is there once the second's income is in.
        {2, -40.0f, 1.0f, Price(0, 4 + 0.5f, 6 + 0.25f)},
    };
    for (const auto& c : cases)
    {
        // The arguments after the player are tax, upkeep, trade, star base, metal and crystal
        // extraction, then metal and crystal refineries, all per second. The order is easy to mix
        // up, as tax and star base do not stand together.
        SetRates(c.player, 8, 3, 2, 1, 4, 6, 0.5f, 0.25f);
        // Credits go to the row's start and metal and crystal to 0, whatever an earlier row for
        // the same player left there.
        Give(c.player, c.startCredits - Stocks(c.player).credits, -Stocks(c.player).metal, -Stocks(c.player).crystal);
        // Called directly instead of through UpdatePlayers, because that recounts the rates and
        // would throw away the ones just set.
        PlayerAt(c.player).ApplyIncome(c.seconds);
        EXPECT_FLOAT_EQ(Stocks(c.player).credits, c.after.credits) << c.player << " " << c.seconds;
        EXPECT_FLOAT_EQ(Stocks(c.player).metal, c.after.metal) << c.player << " " << c.seconds;
        EXPECT_FLOAT_EQ(Stocks(c.player).crystal, c.after.crystal) << c.player << " " << c.seconds;
    }
    // A stock of -40 credits with upkeep due: the upkeep brings it to 0 and is booked as paid.
    SetRates(3, 0, 25, 0, 0, 0, 0, 0, 0);
    Give(3, -40 - Stocks(3).credits, 0, 0);
    PlayerAt(3).ApplyIncome(1.0f);
    EXPECT_EQ(Stocks(3).credits, 0.0f);
    EXPECT_EQ(PlayerAt(3).GetResourceChangeTotals().GetContextTotal(ResourceType::Credits,
                                                                    ResourceChangeContext::LostToPlanetIncome),
              40.0f);
    // The rate is the net of all sources and upkeep for one second, whatever time was last
    // applied: the last row for player 0 ran for 0 seconds and still leaves 8 credits and 4.5
    // metal.
    EXPECT_FLOAT_EQ(PlayerAt(0).GetIncomeRate(ResourceType::Credits), 8 - 3 + 2 + 1);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetIncomeRate(ResourceType::Metal), 4.5f);

    // How long until a price is affordable at that income: the slowest resource decides.
    const struct
    {
        // Prices are built on the stocks of player 0 at this point, so what he lacks is the part
        // added. They have to be made after the income rows, and nothing may change his stocks
        // before the loop below.
        Price price;
        float seconds;
    } waits[] = {
        {Price(0, 0, 0), 0.0f},
        {Price(Stocks(0).credits + 80, 0, 0), 10.0f},                     // 80 credits at 8 a second
        {Price(0, Stocks(0).metal + 9, Stocks(0).crystal + 12.5f), 2.0f}, // 9 metal at 4.5, 12.5 crystal at 6.25
        {Price(Stocks(0).credits + 8, Stocks(0).metal + 45, 0), 10.0f},
    };
    for (const auto& wait : waits)
    {
        // The wait is the longest of lacking amount divided by rate. In the last row 8 credits at
        // 8 a second take 1 second and 45 metal at 4.5 take 10, so the answer is 10 and not the
        // sum.
        EXPECT_FLOAT_EQ(PlayerAt(0).GetTimeUntilAffordable(wait.price), wait.seconds) << wait.price.credits;
    }
    // Nothing earns crystal for player 3: a crystal price it cannot pay never becomes affordable.
    EXPECT_EQ(PlayerAt(3).GetTimeUntilAffordable(Price(0, 0, 1)), std::numeric_limits<float>::max());
    const ResourceChangeTotals& totals = PlayerAt(3).GetResourceChangeTotals();
    // A cause's share is measured against the losses of that resource, which the argument true
    // selects, not against gains and losses together.
    EXPECT_FLOAT_EQ(totals.GetContextShare(ResourceType::Credits, ResourceChangeContext::LostToPlanetIncome),
                    40.0f / totals.GetTotal(ResourceType::Credits, true));
}

TEST_F(PlayerSystemTest, TheGalaxysSecondRunsEveryPlayersUpdateOnce)
{
    SetRates(0, 5, 0, 0, 0, 0, 0, 0, 0);
    SetRates(10, 7, 0, 0, 0, 0, 0, 0, 0);
    // Zero seconds separate the two things an update does: no income is paid, but the rates are
    // counted again from what the players own. Nothing here earns, so the 5 set by hand falls to
    // 0.
    Players().UpdatePlayers(0.0f);
    EXPECT_EQ(Stocks(0).credits, 0.0f); // 0 s pays nothing, and the rates are recounted
    EXPECT_EQ(PlayerAt(0).GetIncomeRate(ResourceType::Credits), 0.0f);
    // Set once more because the update above recounts the rates. ApplyIncome then pays 7 for one
    // second, also to the faction outside the normal seats.
    SetRates(10, 7, 0, 0, 0, 0, 0, 0, 0);
    PlayerAt(10).ApplyIncome(1.0f);
    EXPECT_EQ(Stocks(10).credits, 7.0f);
}

// The economy report: written at shutdown only with the setting on, a summary of all players and
// one per seated player, each with its gains and losses by cause.
TEST_F(PlayerSystemTest, TheEconomyReportIsWrittenOnlyWhenAskedFor)
{
    const std::filesystem::path stats =
        std::filesystem::path(Testing::ToNarrow(Directories::GetDirectoryPath(Directories::STATS).GetText()));
    // Lists the report directory at the moment of the call. A directory that does not exist counts
    // as empty, since directory_iterator throws on one.
    const auto reports = [&stats]()
    {
        std::vector<std::filesystem::path> found;
        if (std::filesystem::exists(stats))
        {
            for (const auto& entry : std::filesystem::directory_iterator(stats))
            {
                found.push_back(entry.path());
            }
        }
        return found;
    };
    PlayerAt(0).SetName(L"Vessa");
    Give(0, 300, 0, 0);
    Give(2, 100, 50, 0);
    PlayerAt(0).MakePurchase(Price(100, 0, 0), ResourceChangeContext::LostToModulePurchase);
    PlayerAt(0).MakePurchase(Price(50, 0, 0), ResourceChangeContext::LostToShipPurchase);
    m_Galaxy.ShutDown(true);
    // The same stocks and purchases as in the second run, so an empty directory shows that the
    // setting decides and not a lack of anything to report.
    EXPECT_TRUE(reports().empty()) << "the setting is off";

    // Has to be on before the shutdown, which is when the report is written. The first shutdown
    // ended the players, so they are started, named and supplied again.
    Settings::SetBool(SettingIndex::SavePlayerEconomyDetails, true);
    StartPlayers(m_Galaxy);
    PlayerAt(0).SetName(L"Vessa");
    Give(0, 300, 0, 0);
    Give(2, 100, 50, 0);
    PlayerAt(0).MakePurchase(Price(100, 0, 0), ResourceChangeContext::LostToModulePurchase);
    PlayerAt(0).MakePurchase(Price(50, 0, 0), ResourceChangeContext::LostToShipPurchase);
    m_Galaxy.ShutDown(true);
    // The settings are shared by the whole program. Switching back comes before the first ASSERT,
    // which could leave the test early with the setting still on.
    Settings::SetBool(SettingIndex::SavePlayerEconomyDetails, false);
    const std::vector<std::filesystem::path> written = reports();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].extension(), ".stats");
    // rfind with position 0 can match only at the very start, so this is a test for the prefix.
    // The rest of the file name is left open.
    EXPECT_EQ(written[0].filename().string().rfind("PlayerEconomy-", 0), 0u);
    std::ifstream file(written[0]);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
    {
        // Text files open with the byte order mark.
        if (lines.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0)
        {
            line.erase(0, 3);
        }
        // Columns are padded, so lines may end in spaces or a carriage return; cutting them lets
        // whole lines be compared. On a blank line find_last_not_of gives npos, and npos + 1 wraps
        // to 0, which yields an empty string.
        lines.push_back(line.substr(0, line.find_last_not_of(" \r") + 1));
    }
    const auto has = [&lines](const std::string& text)
    { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
    // Three seated players: all, then seats 0, 1 and 2 in order.
    int summaries = 0;
    for (const std::string& line : lines)
    {
        summaries += line.rfind("Summary for ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(summaries, 4);
    EXPECT_EQ(lines[0].rfind("Summary for All Players", 0), 0u);
    EXPECT_NE(lines[0].find("Credits"), std::string::npos);
    char line[256];
    // 300 credits for seat 0 and 100 for seat 2 make 400, which fits only the summary of all
    // players, as no single seat was given that much. A resource without an entry for the cause is
    // shown as a dash.
    std::snprintf(line, sizeof(line), "%-30s : %-30s %-30s %s", "GainedFromDebug", "400        (100%)",
                  "50         (100%)", "-");
    EXPECT_TRUE(has(line)) << line;
    // 100 of the 150 credits lost are 66.7 %, rounded to 67 %.
    std::snprintf(line, sizeof(line), "%-30s : %-30s %-30s %s", "LostToModulePurchase", "100        (67%)", "-", "-");
    EXPECT_TRUE(has(line)) << line;
    // Unlike the lines for single causes, the totals show 0 and not a dash for a resource that
    // lost nothing.
    std::snprintf(line, sizeof(line), "%-30s : %-30s %-30s %s", "Total Lost", "150", "0", "0");
    EXPECT_TRUE(has(line)) << line;
    // The blank after the name keeps a longer name that begins the same from being counted.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& text) { return text.rfind("Summary for Vessa ", 0) == 0; }),
              1);
    // The shutdown above ended the players, so they are started again to leave the galaxy running
    // as the test found it.
    StartPlayers(m_Galaxy);
}

// Saves the player system and every player, loads them into a second galaxy under the same ids,
// and gives the second galaxy's checksum of each player. The archive is returned failed or not.
class PlayerSaveTest : public PlayerSystemTest
{
protected:
    // LoadAll reads the same fields by the same names in the same order, so a change here needs
    // its counterpart there. The file is text because EditSave alters it by searching and
    // replacing.
    void SaveAll()
    {
        const std::wstring path = Testing::ToWide(GetPath("user/players.sav"));
        FileArchive* pArchive =
            g_Core.GetFileArchiveSystem().OpenForWrite(path.c_str(), FileArchiveSystem::KIND_TEXT, false);
        pArchive->WriteInt(L"playerEntityCount", Players().GetPlayerCount());
        for (int i = 0; i < Players().GetPlayerCount(); ++i)
        {
            Entity* pPlayer = Players().GetAnyPlayer(i);
            // The id goes ahead of the entity's own data so that the loader can register the new
            // entity under it, which is how references in the save find their target.
            pArchive->WriteInt(L"entityID", pPlayer->GetEntityID());
            pPlayer->GetIArchivePtr()->Save(*pArchive);
        }
        pArchive->WriteBlock(L"PlayerSystem", Players());
        // The entities the players refer to: research subjects, and the planets and frigates that
        // stand for trade port sites and trade ports.
        int count = 0;
        for (EntityType::Enum type : OTHER_TYPES)
        {
            count += m_Galaxy.GetEntityListOfType(type).Size();
        }
        pArchive->WriteInt(L"otherEntityCount", count);
        for (EntityType::Enum type : OTHER_TYPES)
        {
            const EntityList& entities = m_Galaxy.GetEntityListOfType(type);
            for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
            {
                pArchive->WriteInt(L"entityID", (*i)->GetEntityID());
                // The loader must create the entity before it can load it and needs the
                // definition's name for that. Players are written without one, as LoadAll creates
                // them all from the same definition.
                pArchive->WriteSingleLine(L"defName", (*i)->GetEntityDef()->GetName());
                (*i)->GetIArchivePtr()->Save(*pArchive);
            }
        }
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    }

    // Drives both the counting and the writing, so the number in the save agrees with the entries
    // that follow. A further type that players refer to belongs in this list.
    static constexpr EntityType::Enum OTHER_TYPES[] = {EntityType::ResearchSubject, EntityType::Planet,
                                                       EntityType::Frigate};

    // Returns true only if the archive was read without failure and the loaded players are valid.
    // The steps between BeginLoad and EndLoad have a fixed order: create and register everything
    // first, then resolve references, because players refer to entities that come later in the
    // save.
    bool LoadAll()
    {
        m_OtherGalaxy.StartUp();
        const std::wstring path = Testing::ToWide(GetPath("user/players.sav"));
        FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), false);
        EntityArchive::BeginLoad();
        int count = 0;
        pArchive->ReadInt(L"playerEntityCount", count);
        for (int i = 0; i < count; ++i)
        {
            int entityID = -1;
            pArchive->ReadInt(L"entityID", entityID);
            Entity* pPlayer = m_OtherGalaxy.CreateEntity(EntityDefName(L"TestPlayer"));
            pPlayer->GetIArchivePtr()->Load(*pArchive);
            EntityArchive::RegisterEntity(pPlayer, entityID);
        }
        pArchive->ReadBlock(L"PlayerSystem", m_OtherGalaxy.GetPlayerSystem());
        int otherCount = 0;
        pArchive->ReadInt(L"otherEntityCount", otherCount);
        // Stops at the first failed read, since a definition name from a failed archive cannot be
        // relied on to create an entity.
        for (int i = 0; i < otherCount && !pArchive->HasFailed(); ++i)
        {
            int entityID = -1;
            EntityDefName defName;
            pArchive->ReadInt(L"entityID", entityID);
            pArchive->ReadSingleLine(L"defName", defName);
            Entity* pEntity = m_OtherGalaxy.CreateEntity(defName);
            pEntity->GetIArchivePtr()->Load(*pArchive);
            EntityArchive::RegisterEntity(pEntity, entityID);
        }
        // Asked before the archive is closed, as the pointer must not be used afterwards.
        const bool isRead = !pArchive->HasFailed();
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
        EntityArchive::ResolveFixups(&m_OtherGalaxy);
        EntityArchive::EndLoad();
        m_OtherGalaxy.FlushCreatedEntities();
        // Runs even when the read failed, which is why the result is kept and not called inside
        // the return, where && would skip it.
        const bool isValid = m_OtherGalaxy.GetPlayerSystem().ValidateLoadedPlayers();
        return isRead && isValid;
    }

    // Rewrites one line of the save.
    void EditSave(const std::string& from, const std::string& to)
    {
        const std::string path = GetPath("user/players.sav");
        // Read and written as binary, so the carriage returns stay in the text and patterns that
        // span several lines have to contain them.
        std::string text = ReadFile(path);
        const size_t at = text.find(from);
        // A pattern that no longer occurs fails the test here, so a changed save format does not
        // go unnoticed. If it occurs several times, the first place is the one replaced.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadAll opens it.
        std::ofstream(path, std::ios::binary) << text;
    }

    // A file that cannot be opened gives an empty string, which EditSave then reports as text not
    // found.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The save with one line rewritten is refused with a report, and the galaxy it was read into is
    // shut down again. A broken player system leaves no player behind in it.
    void ExpectEditedSaveRefused(const std::string& from, const std::string& to, bool isPlayerSystemBroken = true)
    {
        // Saves afresh for each case, so the edit of the case before does not carry over.
        SaveAll();
        EditSave(from, to);
        {
            ExpectedReports broken;
            EXPECT_FALSE(LoadAll()) << to;
            broken.Get();
        }
        if (isPlayerSystemBroken)
        {
            // With isPlayerSystemBroken false this is skipped: the fault then lies in another
            // entity's data, and the players themselves may have loaded.
            EXPECT_EQ(m_OtherGalaxy.GetPlayerSystem().GetPlayerCount(), 0) << to;
        }
        {
            ExpectedReports leftBehind;
            // The next case starts this galaxy again in LoadAll, so it has to be shut down here.
            // Reports from a half loaded galaxy are taken up without being counted.
            m_OtherGalaxy.ShutDown(false);
            leftBehind.Get();
        }
    }
};

TEST_F(PlayerSaveTest, TheWholePlayerSystemComesBackEqual)
{
    Give(0, 250, 40, 5);
    PlayerAt(1).IncreaseBounty(0, 75.0f, false);
    PlayerAt(0).MakePurchase(Price(50, 10, 0), ResourceChangeContext::LostToModulePurchase);
    PlayerAt(2).SetHasLost(true);
    SetRates(1, 3, 1, 0, 0, 2, 0, 0, 0);
    PlayerAt(3).RecordDeath(EntityDefName(L"TestCapitalShip"), 4);
    PlayerAt(3).GetPlayerStats().AddToEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::AllFrigates, 3);
    PlayerAt(3).GetPlayerStats().AddToMiscStat(PlayerStats::PIRATES_KILLED_STAT, 2.0f);
    // Made from both sides, since a mutual alliance takes both players. The research pact below is
    // given by player 2 alone, so one-sided state is saved as well.
    for (AllianceType::Enum type : {AllianceType::Trade, AllianceType::CeaseFire})
    {
        PlayerAt(0).ChangeAlliance(1, type, true);
        PlayerAt(1).ChangeAlliance(0, type, true);
    }
    PlayerAt(2).ChangeAlliance(1, AllianceType::ResearchPact, true);
    // Player 0 has no income, so this second leaves his credits at 250 - 50 = 200, the amount
    // expected after the load.
    Players().UpdatePlayers(1.0f);
    SaveAll();

    ASSERT_TRUE(LoadAll());
    PlayerSystem& loaded = m_OtherGalaxy.GetPlayerSystem();
    ASSERT_EQ(loaded.GetPlayerCount(), Players().GetPlayerCount());
    for (int i = 0; i < Players().GetPlayerCount(); ++i)
    {
        const Entity* pLoaded = loaded.GetAnyPlayer(i);
        EXPECT_EQ(pLoaded->GetIPlayerPtr()->GetIndex(), i);
        // Compares a player's state as one number against the galaxy that is still running. The
        // checks that follow read single values, so that a failure points to the part that was
        // lost.
        EXPECT_EQ(pLoaded->GetICheckSumPtr()->GetCheckSum(),
                  Players().GetAnyPlayer(i)->GetICheckSumPtr()->GetCheckSum())
            << i;
    }
    EXPECT_EQ(loaded.GetNormalPlayer(9), loaded.GetAnyPlayer(9));
    EXPECT_EQ(loaded.GetPirateRaiderPlayer(), loaded.GetAnyPlayer(10));
    EXPECT_EQ(loaded.GetAnyPlayer(0)->GetIPlayerPtr()->GetResources(UISimulationContext::Simulation).credits, 200.0f);
    EXPECT_TRUE(loaded.GetAnyPlayer(2)->GetIPlayerPtr()->HasLost());
    EXPECT_EQ(loaded.GetTotalBountyOnPlayer(0, UISimulationContext::Simulation), 75.0f);
    const IPlayer& loadedFirst = *loaded.GetAnyPlayer(0)->GetIPlayerPtr();
    EXPECT_TRUE(loadedFirst.HasMutualAllianceType(1, AllianceType::Trade));
    ASSERT_EQ(loadedFirst.GetTradePartnerPlayers().Size(), 1);
    // Compares pointers: the partner must be the player of the second galaxy, not merely one with
    // the same index, which shows that references were tied to the loaded entities.
    EXPECT_EQ(*loadedFirst.GetTradePartnerPlayers().Begin(), loaded.GetAnyPlayer(1));
    EXPECT_TRUE(loadedFirst.IsAtPeaceWith(1));
    EXPECT_EQ(loaded.GetAnyPlayer(3)->GetIPlayerPtr()->GetDeadShipLevel(EntityDefName(L"TestCapitalShip")), 4);
    const PlayerStats& loadedStats = loaded.GetAnyPlayer(3)->GetIPlayerPtr()->GetPlayerStats();
    EXPECT_EQ(loadedStats.GetEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::AllFrigates), 3);
    EXPECT_EQ(loadedStats.GetMiscStat(PlayerStats::PIRATES_KILLED_STAT), 2.0f);
    m_OtherGalaxy.ShutDown(false);
}

TEST_F(PlayerSaveTest, ASaveWhosePlayerCountsOrIndicesAreWrongIsRefusedWhole)
{
    // The patterns are copied from the save of a freshly started system, so they depend on its
    // numbers. Adding a statistic, for instance, changes the 45, and that row has to follow.
    const struct
    {
        const char* from;
        const char* to;
    } cases[] = {
        {"allPlayersCount 11", "allPlayersCount 5"},      // fewer than the players named
        {"allPlayersCount 11", "allPlayersCount 100000"}, // more than can be
        {"allPlayersCount 11", "allPlayersCount -3"},
        {"playerIndex 4", "playerIndex 6"},       // a player out of its place
        {"type 2", "type 7"},                     // module slot types that cannot be placed
        {"miscStatCount 45", "miscStatCount 44"}, // statistics of another game
    };
    for (const auto& c : cases)
    {
        ExpectEditedSaveRefused(c.from, c.to);
    }
}

TEST_F(PlayerSaveTest, ResearchTheTradeNetworkAndNamesComeBackEqual)
{
    PlayerAt(4).SetupWithGroups(L"Vessa", L"North", L"RaiderThemes", 3, L"RaiderFaces", 12);
    PlayerAt(3).Setup(L"Ilse", L"South", 5, 6);
    // One ship name and just two star base names, so that after the first base name the next one
    // is known whichever came first.
    WriteFile("dev/DataSource/String/English.str", "TXT\nNumStrings 3\nStringInfo\n\tID \"IDS_TEST_SHIP0\"\n\tValue "
                                                   "\"A\"\nStringInfo\n\tID \"IDS_TEST_BASE0\"\n\tValue \"B\"\n"
                                                   "StringInfo\n\tID \"IDS_TEST_BASE1\"\n\tValue \"C\"\n");
    SetupSearchPath();
    StringSystem strings;
    ASSERT_TRUE(strings.Setup());
    RandomStream stream;
    stream.Seed(3);
    PlayerAt(4).InitRandomNames(strings, stream);
    strings.ShutDown();
    const int firstBaseName = PlayerAt(4).GetNextStarBaseNameIndex();
    // Two icons are taken before the save, 0 and 1, so the loaded player must go on with 2.
    EXPECT_EQ(PlayerAt(4).GetNextFleetIconIndex(), 0);
    EXPECT_EQ(PlayerAt(4).GetNextFleetIconIndex(), 1);
    PlayerAt(4).SetHasWon(2);
    Testing::LaneTable lanes;
    // Hands over the address of a local table through a static function. The end of the test sets
    // it back to null before the table goes out of scope.
    PlayerTradeNetwork::SetRouteFinder(&lanes);
    for (int i = 0; i < 2; ++i)
    {
        GiveResearch(i);
        Give(i, 2000, 200, 0);
    }
    IResearchSubject& armor = SubjectOf(0, L"TestArmor");
    ASSERT_TRUE(armor.BuyUpgrade(false));
    ASSERT_TRUE(armor.BuyUpgrade(true));
    ASSERT_TRUE(armor.BuyUpgrade(true));
    // Moves the time on so that the update finishes one of the three levels bought. The save then
    // holds both a reached level and two that are still queued.
    g_TimeSystem.SetGameTime(300, 3.0);
    Players().UpdateResearch(1.0f);
    SubjectOf(1, L"TestRelic").OnArtifactOwnershipChanged(true);
    PlayerAt(1).RebuildDerived();
    // The third site has owner -1, which is no player's index, and serves only as a detected body.
    // One lane joins the first two, so the longest distance between trade ports is 1.
    Entity* pSites[] = {CreateOwned(L"TestPlanet", 0), CreateOwned(L"TestPlanet", 0), CreateOwned(L"TestPlanet", -1)};
    lanes.Connect(pSites[0], pSites[1]);
    PlayerAt(0).AddTradePort(*CreateOwned(L"TestFrigate", 0), *pSites[0]);
    PlayerAt(0).AddTradePort(*CreateOwned(L"TestFrigate", 0), *pSites[1]);
    m_Galaxy.FlushCreatedEntities();
    ASSERT_EQ(PlayerAt(0).GetLongestNodeDistance(), 1);
    PlayerAt(0).AddDetectedOrbitBody(*pSites[2]);
    PlayerAt(0).AddPhaseGateEndPoint(*pSites[1]);
    PlayerAt(0).SetHasTravelledStarLane();
    SaveAll();

    ASSERT_TRUE(LoadAll());
    PlayerSystem& loaded = m_OtherGalaxy.GetPlayerSystem();
    for (int i = 0; i < Players().GetPlayerCount(); ++i)
    {
        EXPECT_EQ(loaded.GetAnyPlayer(i)->GetICheckSumPtr()->GetCheckSum(),
                  Players().GetAnyPlayer(i)->GetICheckSumPtr()->GetCheckSum())
            << i;
    }
    const IPlayer& first = *loaded.GetAnyPlayer(0)->GetIPlayerPtr();
    ASSERT_EQ(first.GetResearchSubjects().Size(), 5);
    const Entity* pArmor = first.FindSubjectByName(EntityDefName(L"TestArmor"));
    ASSERT_NE(pArmor, nullptr);
    EXPECT_EQ(pArmor->GetIResearchSubjectPtr()->GetCurrentLevel(false), 1);
    EXPECT_EQ(pArmor->GetIResearchSubjectPtr()->GetQueuedLevels(UISimulationContext::Simulation), 2);
    // The queue holds one entry per level, so the same subject stands in it twice.
    EXPECT_EQ(first.GetQueue(ResearchField::Combat).Size(), 2);
    EXPECT_EQ(pArmor->GetICheckSumPtr()->GetCheckSum(), armor.GetOwner()->GetICheckSumPtr()->GetCheckSum());
    EXPECT_FLOAT_EQ(first.GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots, true), 25.0f);
    EXPECT_FLOAT_EQ(loaded.GetAnyPlayer(1)->GetIPlayerPtr()->GetResearchFloatModifier(
                        ResearchFloatModifierType::TradeGoodsValueAdjustment),
                    0.5f);
    EXPECT_EQ(first.GetLongestNodeDistance(), 1);
    EXPECT_EQ(first.GetOwnedTradePorts().Size(), 2);
    EXPECT_EQ(first.GetDetectedOrbitBodies().Size(), 1);
    EXPECT_EQ(first.GetPhaseGateEndPoints().Size(), 1);
    EXPECT_TRUE(first.HasTravelledStarLane());
    IPlayer& fifth = *loaded.GetAnyPlayer(4)->GetIPlayerPtr();
    EXPECT_EQ(fifth.GetName(), L"Vessa");
    EXPECT_EQ(fifth.GetScenarioName(), L"North");
    EXPECT_TRUE(fifth.IsThemeSelfColored());
    EXPECT_STREQ(fifth.GetThemeRef().GetGroupName(), L"RaiderThemes");
    EXPECT_EQ(fifth.GetThemeRef().GetThemeIndex(), 3);
    EXPECT_STREQ(fifth.GetPictureRef().GetGroupName(), L"RaiderFaces");
    EXPECT_EQ(fifth.GetPictureRef().GetPictureIndex(), 12);
    EXPECT_FALSE(loaded.GetAnyPlayer(3)->GetIPlayerPtr()->IsThemeSelfColored());
    // The name walk goes on where it stood: the other of the two star base names comes next.
    const int secondBaseName = fifth.GetNextStarBaseNameIndex();
    // The star base names have the indices 1 and 2, so whichever was taken before the save, the
    // other must follow. The original player takes the same step below and has to arrive at the
    // same one.
    EXPECT_EQ(secondBaseName, firstBaseName == 1 ? 2 : 1);
    EXPECT_EQ(PlayerAt(4).GetNextStarBaseNameIndex(), secondBaseName);
    EXPECT_EQ(fifth.GetNextFleetIconIndex(), 2);
    EXPECT_TRUE(fifth.HasWon());
    EXPECT_EQ(fifth.GetVictoryKind(), 0) << "the kind of a win is not saved";
    m_OtherGalaxy.ShutDown(false);
    PlayerTradeNetwork::SetRouteFinder(nullptr);
}

TEST_F(PlayerSaveTest, ASaveWhoseResearchQueuesAreBrokenIsRefusedWhole)
{
    GiveResearch(0);
    Give(0, 2000, 200, 0);
    // Exactly one level is queued, which the patterns below rely on: one entry in the Combat queue
    // and a queued level count of 1.
    ASSERT_TRUE(SubjectOf(0, L"TestArmor").BuyUpgrade(true));
    // The save names subjects by entity id, so the ids are asked for here and built into the
    // patterns.
    const int armorID = SubjectOf(0, L"TestArmor").GetOwner()->GetEntityID();
    const int pactsID = SubjectOf(0, L"TestPacts").GetOwner()->GetEntityID();
    // Has to match the save byte for byte, line ends and tab included. The number after Combat
    // counts the entries that follow, so the row with two entries raises it to 2 as well and
    // differs only in having more entries than levels.
    const std::string queued = "researchSubjectsQueuedForUpgrade:Combat 1\r\n\tid " + std::to_string(armorID);
    const struct
    {
        std::string from;
        std::string to;
    } cases[] = {
        // a subject in another field's queue
        {queued, "researchSubjectsQueuedForUpgrade:Combat 1\r\n\tid " + std::to_string(pactsID)},
        // more entries than levels queued
        {queued, "researchSubjectsQueuedForUpgrade:Combat 2\r\n\tid " + std::to_string(armorID) + "\r\n\tid " +
                     std::to_string(armorID)},
        // an entry that is no entity
        {queued, "researchSubjectsQueuedForUpgrade:Combat 1\r\n\tid 99999"},
    };
    for (const auto& c : cases)
    {
        ExpectEditedSaveRefused(c.from, c.to);
    }
    // More levels queued than the subject has fails the archive itself.
    ExpectEditedSaveRefused("QueuedLevels 1", "QueuedLevels 7", false);
}

} // namespace
} // namespace Yarv
