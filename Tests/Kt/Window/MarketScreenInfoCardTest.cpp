/*
 * Exercises the cards shown for the market's buy and sell buttons at two levels. The first test
 * calls the static price and percent makers with hand-built prices, so it needs no galaxy. The
 * second shows a card through the global card window, checks that the window's context points back
 * at that card, then calls Build itself with a state that only measures. Its fixture replaces the
 * window's def for the duration of a test and restores it afterwards, because the layout reads
 * that shared def.
 */
#include "Kt/Window/Support/MarketScreenInfoCard.h"

#include "Engine/Math/IntSize.h"
#include "Engine/Render/Color.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/UserInput/UserInputSystem.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <utility>

namespace Yarv
{
namespace
{

TEST(MarketScreenInfoCardTest, APressCostsOrEarnsItsAmountAtTheResearchedPriceRoundedToWholeCredits)
{
    ButtonPressAmount amount;
    amount.smallAmount = 100.0f;
    amount.largeAmount = 1000.0f;
    MarketPrice discounted;
    discounted.price = 2.5f;
    // A discount of a quarter divides the price by 1.25: 2 credits a unit.
    discounted.modifier = -0.25f;
    // The modifier stays at its default here and leaves the price as it is: 100 units come to
    // 123.4, written 123, and 1000 units come to 1234.
    MarketPrice sale;
    sale.price = 1.234f;
    const struct
    {
        const char* name;
        MarketPrice price;
        bool isShiftDown;
        bool isBuy;
        const wchar_t* text;
        Color color;
    } cases[] = {
        {"a buy costs, in the negative colour", discounted, false, true, L"200", g_HUDColor.GetNegativeColor(1.0f)},
        {"Shift buys the large amount", discounted, true, true, L"2000", g_HUDColor.GetNegativeColor(1.0f)},
        {"a sale earns, in the positive colour", sale, false, false, L"123", g_HUDColor.GetPositiveColor(1.0f)},
        {"rounded to the nearest credit", sale, true, false, L"1234", g_HUDColor.GetPositiveColor(1.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const InfoCardStringInfo item =
            MarketScreenInfoCard::MakePressPrice(c.price, amount, c.isShiftDown, c.isBuy, 1.0f);
        EXPECT_EQ(item.GetType(), InfoCardStringInfo::IconValue);
        EXPECT_STREQ(item.GetText(), c.text);
        // The channels are compared one by one, so a failure names the one that differs. Alpha is
        // not compared.
        EXPECT_FLOAT_EQ(item.GetColor().r, c.color.r);
        EXPECT_FLOAT_EQ(item.GetColor().g, c.color.g);
        EXPECT_FLOAT_EQ(item.GetColor().b, c.color.b);
    }
    const std::pair<float, const wchar_t*> bonuses[] = {{0.1f, L"10%"}, {0.25f, L"25%"}, {0.0f, L"0%"}};
    for (const auto& [value, text] : bonuses)
    {
        EXPECT_STREQ(MarketScreenInfoCard::FormatPercent(value).GetText(), text);
    }
}

// Adds a fixed card layout to the movement fixture, whose galaxy supplies the market the card is
// built from.
class MarketScreenInfoCardGameTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_SavedDef = g_DetailedInfoCardWindow.GetDef();
        InfoCardDef& def = g_DetailedInfoCardWindow.GetDefForWrite();
        // No device draws text here: the card lays out without fonts.
        def.fontDefault = -1;
        def.fontEntityName = -1;
        def.categoryGapHeight = 6;
        // With no vertical offset the header is exactly 0 + 32 pixels high, which is the bound the
        // test compares the whole card with. Raising either value means raising that bound too.
        def.entityIconOffsetFromTopAndBottom = 0;
        def.entityIconSize = IntSize{32, 32};
        def.stringInfoIconSizeDefault = IntSize{16, 16};
        def.stringInfoTextSizeCredits = IntSize{48, 16};
    }

    void TearDown() override
    {
        // The card window is global, so a card left showing would carry over into the next test.
        // The def goes back before the base class tears down, the reverse of the order in SetUp.
        g_DetailedInfoCardWindow.Hide();
        g_DetailedInfoCardWindow.GetDefForWrite() = m_SavedDef;
        MovementTest::TearDown();
    }

    InfoCardDef m_SavedDef;
};

// A hovered button hands the card to the card window, which builds it from the running market: more
// than its 32-pixel header (the price, gaps, the description and the keys follow it).
TEST_F(MarketScreenInfoCardGameTest, AHoveredButtonShowsItsCardThroughTheCardWindow)
{
    // The window's context refers to this object by address, so one card serves both passes of the
    // loop and the second Show call has to replace the type left by the first.
    MarketScreenInfoCard card;
    ButtonPressAmount amount;
    amount.smallAmount = 100.0f;
    for (const bool isBuy : {true, false})
    {
        SCOPED_TRACE(isBuy ? "buy" : "sell");
        if (isBuy)
        {
            card.ShowBuyButtonCard(ResourceType::Crystal, false, nullptr, amount);
        }
        else
        {
            card.ShowSellButtonCard(ResourceType::Crystal, false, nullptr, amount);
        }
        const DetailedInfoCardContext& shown = g_DetailedInfoCardWindow.GetContext();
        EXPECT_EQ(shown.kind, DetailedInfoCardContext::Callback);
        EXPECT_EQ(shown.pCallback, &card);
        EXPECT_FALSE(shown.IsForFullScreenDialog());
        EXPECT_EQ(card.GetType(), isBuy ? MarketScreenInfoCardType::BuyButton : MarketScreenInfoCardType::SellButton);
        EXPECT_EQ(card.GetResource(), ResourceType::Crystal);
        IntSize size;
        InfoCardRenderState measure;
        measure.pSize = &size;
        card.Build(measure, GetGalaxy().GetMarket(), 0, false);
        EXPECT_GT(size.height, 32);
    }
    // A card of another kind builds nothing.
    card.Reset(false, ResourceType::Metal);
    // Starts again from an empty size, so a height of zero proves that Build added nothing at all,
    // not even the header.
    IntSize size;
    InfoCardRenderState measure;
    measure.pSize = &size;
    card.Build(measure, GetGalaxy().GetMarket(), 0, false);
    EXPECT_EQ(size.height, 0);
}

} // namespace
} // namespace Yarv
