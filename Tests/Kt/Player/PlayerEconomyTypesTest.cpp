/*
 * Checks the value types behind a player's money: the three amounts of a Price, the texts of
 * ResourceType and the announcements of a Bounty. A ResourceType picks one amount of a Price, and
 * an invalid one is reported and answered with zero or null. A Bounty keeps an amount per player
 * beside a pending sum, which AddUnannounced raises and TryTakeAnnouncement empties. The amounts
 * survive a save, the pending sum does not.
 */
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

// Compares exactly, without a tolerance, so the expected numbers have to be ones a float holds
// precisely, such as 2.5 and 7.5.
void ExpectPrice(const Price& price, float credits, float metal, float crystal)
{
    EXPECT_EQ(price.credits, credits);
    EXPECT_EQ(price.metal, metal);
    EXPECT_EQ(price.crystal, crystal);
}

TEST(PriceTest, ArithmeticIsComponentByComponent)
{
    // Each component takes its own larger value, 5 of 5 and 3, 4 of 1 and 4, so the result can
    // equal neither input.
    ExpectPrice(Price(5, 1, 9).SetToMax(Price(3, 4, 9)), 5, 4, 9);
    // Zero times -2 is negative zero, which compares equal to 0.
    ExpectPrice(Price(Price(7, -2, 3), 0.0f), 0, -0.0f, 0);
    ExpectPrice(Price(Price(10, 20, 30), 0.25f), 2.5f, 5, 7.5f);
    ExpectPrice(Price(1, 2, 3).Add(Price(10, 20, 30)), 11, 22, 33);
    Price charge(1, 2, 3);
    // Nothing is held at zero: 1 - 2 leaves -1 credits, and IsSpendable is what refuses such a
    // price.
    charge.Subtract(Price(2, 2, 2));
    ExpectPrice(charge, -1, 0, 1);

    Price price;
    price.SetAmount(ResourceType::Metal, 40.0f);
    EXPECT_EQ(price.GetAmount(ResourceType::Metal), 40.0f);
    EXPECT_EQ(price.GetAmount(ResourceType::Credits), 0.0f);
    ExpectedReports invalidType;
    EXPECT_EQ(price.GetAmount(ResourceType::Invalid), 0.0f);
    // Count is no resource either. The 7 must land nowhere, and the 40 metal set before must stay.
    price.SetAmount(ResourceType::Count, 7.0f);
    ExpectPrice(price, 0, 40, 0);
    EXPECT_EQ(invalidType.GetExpressions(), (std::vector<std::wstring>{L"false", L"false"}));
}

TEST(PriceTest, OnlyFiniteAmountsOfZeroOrMoreCanBeSpent)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // Each ordered comparison with NaN is false, so a check that merely rejects amounts below zero
    // would let it through, just as infinity passes for zero or more.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        Price price;
        bool isSpendable;
    } cases[] = {
        {Price(0, 0, 0), true},      {Price(100, 50, 25), true},     {Price(-1, 0, 0), false},
        {Price(0, 0, -0.5f), false}, {Price(infinity, 0, 0), false}, {Price(0, nan, 0), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.price.IsSpendable(), c.isSpendable) << c.price.credits << " " << c.price.metal;
    }
}

TEST(ResourceTypeTest, NamesAndTextsOfEachResource)
{
    EXPECT_STREQ(ResourceType::ToString(ResourceType::Credits), L"Credits");
    EXPECT_STREQ(ResourceType::ToString(ResourceType::Crystal), L"Crystal");
    EXPECT_STREQ(ResourceType::ToString(ResourceType::Invalid), L"Invalid");
    EXPECT_STREQ(ResourceType::GetNameStringID(ResourceType::Metal), L"IDS_RESOURCENAME_METAL");
    EXPECT_STREQ(ResourceType::GetInfoCardTitleStringID(ResourceType::Credits), L"IDS_INFOCARD_TITLE_CREDITS");
    ExpectedReports invalid;
    // ToString has a word for Invalid, but there is no string id for it, hence null and one
    // report.
    EXPECT_EQ(ResourceType::GetNameStringID(ResourceType::Invalid), nullptr);
    EXPECT_EQ(invalid.GetCount(), 1);
}

TEST(BountyTest, IncreasesAreAnnouncedWhenLargeQuietOrForced)
{
    // The increase is made at 10 s by a player other than the local one (whose own bounty is 0).
    const struct
    {
        float amount;
        // The waiting time is this value minus 10: 100 means 90 seconds of quiet, 130.5 means
        // 120.5.
        float now;
        bool isForced;
        // In the last case this equals the whole 2000, so nobody else added anything. The same
        // amount at the same time is announced when this is 0.
        float localOwnBounty;
        bool isAnnounced;
    } cases[] = {
        {300.0f, 10.5f, false, 0.0f, false},     // not yet quiet for a second
        {300.0f, 100.0f, false, 0.0f, false},    // quiet, but not for 120 s
        {300.0f, 130.5f, false, 0.0f, true},     // quiet for more than 120 s and at least 250
        {200.0f, 500.0f, false, 0.0f, false},    // quiet long, but small
        {2000.0f, 11.5f, false, 0.0f, true},     // very large, after a second
        {100.0f, 12.0f, false, 0.0f, false},     // small and recent
        {100.0f, 12.0f, true, 0.0f, true},       // the same, forced
        {2000.0f, 11.5f, false, 2000.0f, false}, // made by the local player alone
    };
    for (const auto& c : cases)
    {
        Bounty bounty;
        bounty.AddUnannounced(c.amount, 10.0f);
        // Starts at a value no case uses, so a match below shows that the call filled it in.
        float announced = -1.0f;
        EXPECT_EQ(bounty.TryTakeAnnouncement(announced, c.amount, c.isForced, c.localOwnBounty, c.now), c.isAnnounced)
            << c.amount << " at " << c.now;
        if (c.isAnnounced)
        {
            EXPECT_EQ(announced, c.amount);
            EXPECT_EQ(bounty.GetUnannouncedAmount(), 0.0f);
            // Taken once: nothing is pending any more.
            EXPECT_FALSE(bounty.TryTakeAnnouncement(announced, c.amount, true, 0.0f, c.now + 1000.0f));
        }
    }
}

TEST(BountyTest, SavedAmountsComeBackWithoutPendingAnnouncements)
{
    Testing::TemporaryFolder folder;
    Bounty bounty;
    // Two slots with different amounts, so that a shifted or swapped slot would show.
    bounty.AmountOnPlayer(3) = 150.0f;
    bounty.AmountOnPlayer(9) = 2.5f;
    bounty.AddUnannounced(5000.0f, 0.0f);

    const std::wstring path = folder.GetWidePath() + L"/bounty.txt";
    FileArchive* pArchive =
        g_Core.GetFileArchiveSystem().OpenForWrite(path.c_str(), FileArchiveSystem::KIND_TEXT, false);
    pArchive->WriteBlock(L"bounty", bounty);
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

    Bounty loaded;
    // The target has a pending sum of its own before the read, which loading has to discard.
    loaded.AddUnannounced(5000.0f, 0.0f);
    pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), false);
    pArchive->ReadBlock(L"bounty", loaded);
    EXPECT_FALSE(pArchive->HasFailed());
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

    EXPECT_EQ(loaded.GetAmountOnPlayer(3, UISimulationContext::Simulation), 150.0f);
    EXPECT_EQ(loaded.GetAmountOnPlayer(9, UISimulationContext::Simulation), 2.5f);
    // The first bounty still has 5000 pending and the loaded one has nothing, so the checksum has
    // to leave the pending sum out.
    EXPECT_EQ(loaded.GetCheckSum(), bounty.GetCheckSum());
    float announced = 0.0f;
    // Forced, late and with no bounty of the local player, so an empty pending sum is the one
    // reason left to refuse.
    EXPECT_FALSE(loaded.TryTakeAnnouncement(announced, 10000.0f, true, 0.0f, 1000.0f));
}

} // namespace
} // namespace Yarv
