#include "Kt/Window/HUDWindows/ChatWindow.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Network/IgnoreSystem.h"
#include "Engine/String/LogText.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Window/HUDWindows/GameEventWindow.h"
#include "Kt/Window/HUDWindows/QuickMarketWindow.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Window/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

void ExpectChatRect(const Rectangle& actual, const Rectangle& expected)
{
    EXPECT_EQ(actual.m_Left, expected.m_Left);
    EXPECT_EQ(actual.m_Top, expected.m_Top);
    EXPECT_EQ(actual.m_Right, expected.m_Right);
    EXPECT_EQ(actual.m_Bottom, expected.m_Bottom);
}

ChatSeats MakeSeats()
{
    // 0: this machine's player; 1: a human over the network at peace with it; 2: a human over the
    // network at war; 3: a computer player named like a human; 4: a human seat with no network id
    // yet; 5: a second seat of this machine.
    ChatSeats seats;
    seats[0] = ChatSeat{true, 11, true, false, L"Ada"};
    seats[1] = ChatSeat{true, 12, false, true, L"Brann"};
    seats[2] = ChatSeat{true, 13, false, false, L"Cyra"};
    seats[3] = ChatSeat{false, 0, false, true, L"Dov"};
    seats[4] = ChatSeat{true, 0, false, false, L"Eli"};
    seats[5] = ChatSeat{true, 11, true, false, L"Fen"};
    return seats;
}

std::string Flags(const ChatRecipients& recipients)
{
    std::string text;
    for (int i = 0; i < ChatRecipients::Size(); ++i)
    {
        text += recipients[i] ? '1' : '0';
    }
    return text;
}

TEST(ChatRecipientsTest, EachKindOfLineReachesItsPlayers)
{
    struct Case
    {
        const char* name;
        int kind;
        const wchar_t* target;
        bool isSent;
        const char* flags;
    };
    const Case cases[] = {
        {"plain text reaches all ten", ChatMessageType::ToAll, L"", true, "1111111111"},
        {"allies: the sender and whoever it is at peace with", ChatMessageType::ToAllies, L"", true, "1101000000"},
        {"a whisper matches the name ignoring case", ChatMessageType::ToOne, L"cYRA", true, "1010000000"},
        {"a whisper to an ally alike", ChatMessageType::ToOneAlly, L"brann", true, "1100000000"},
        {"a computer player is nobody to whisper to", ChatMessageType::ToOne, L"Dov", false, "0000000000"},
        {"a seat without a network id neither", ChatMessageType::ToOne, L"Eli", false, "0000000000"},
        {"nor a seat of this machine", ChatMessageType::ToOne, L"Fen", false, "0000000000"},
        {"an unknown name is not sent", ChatMessageType::ToOne, L"Zed", false, "0000000000"},
        {"help, friends and ignore go to no player", 8, L"Cyra", false, "0000000000"},
        {"an unparsed line neither", 0, L"", false, "0000000000"},
    };
    const ChatSeats seats = MakeSeats();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChatRecipients recipients;
        EXPECT_EQ(FindChatRecipients(c.kind, c.target, 0, seats, recipients), c.isSent);
        EXPECT_EQ(Flags(recipients), c.flags);
    }
    // At war with everybody, a line to the allies reaches only its sender.
    ChatSeats atWar = MakeSeats();
    for (int i = 0; i < ChatSeats::Size(); ++i)
    {
        atWar[i].isAtPeace = false;
    }
    ChatRecipients recipients;
    EXPECT_TRUE(FindChatRecipients(ChatMessageType::ToAllies, L"", 0, atWar, recipients));
    EXPECT_EQ(Flags(recipients), "1000000000");
}

// The shipped layouts of the chat and game event windows, read through the layout registry, with a
// clock the test sets.
class ChatWindowTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        std::vector<std::pair<std::string, std::string>> layouts;
        for (const wchar_t* name : {L"ChatWindow.window", L"GameEventWindow.window", L"QuickMarket.window"})
        {
            layouts.emplace_back("Window/" + Testing::ToNarrow(name), Testing::ReadShippedDataFile(L"Window", name));
        }
        // The English texts, for the tests that start the string table.
        layouts.emplace_back("String/English.str", Testing::ReadShippedDataFile(L"String", L"English.str"));
        DataTreeTest::SetUp();
        for (const auto& [name, layout] : layouts)
        {
            ASSERT_FALSE(layout.empty()) << name;
            WriteFile("dev/DataSource/" + name, layout);
        }
        SetupSearchPath();
        Testing::WindowClock::Set(100.0);
    }

    Testing::WindowClock m_Clock;
};

TEST_F(ChatWindowTest, LinesStayForTheVisibleTimeFadeOverTheFadeTimeAndComeBackWhenTheEntryOpens)
{
    Window display(L"display");
    ChatWindow chat;
    display.AddChild(&chat);
    WindowDefs defs;
    chat.StartUp(defs);
    EXPECT_FALSE(chat.IsListShown(100.0)) << "an empty list shows nothing";
    chat.AddSystemMessage(L"first");
    Testing::WindowClock::Set(105.0);
    chat.AddSystemMessage(L"second");
    // The layout keeps a line 10 seconds and fades it over 2.
    struct Case
    {
        double now;
        float first;
        float second;
        bool isShown;
    };
    const Case cases[] = {
        {100.0, 1.0f, 1.0f, true},  {109.9, 1.0f, 1.0f, true},  {110.0, 1.0f, 1.0f, true},
        {111.0, 0.5f, 1.0f, true},  {112.0, 0.0f, 1.0f, true},  {115.0, 0.0f, 1.0f, true},
        {116.5, 0.0f, 0.25f, true}, {117.0, 0.0f, 0.0f, false}, {300.0, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.now);
        EXPECT_FLOAT_EQ(ChatWindow::GetLineAlpha(chat.GetLine(0), c.now), c.first);
        EXPECT_FLOAT_EQ(ChatWindow::GetLineAlpha(chat.GetLine(1), c.now), c.second);
        EXPECT_EQ(chat.IsListShown(c.now), c.isShown);
    }
    // Opening the entry at 200 brings every line back for another 10 seconds.
    Testing::WindowClock::Set(200.0);
    chat.OpenTextEntry();
    EXPECT_TRUE(chat.IsTextEntryOpen());
    EXPECT_FLOAT_EQ(ChatWindow::GetLineAlpha(chat.GetLine(0), 209.0), 1.0f);
    EXPECT_FLOAT_EQ(ChatWindow::GetLineAlpha(chat.GetLine(1), 211.0), 0.5f);
    EXPECT_TRUE(chat.IsListShown(209.0));
    chat.CloseTextEntry();
    EXPECT_FALSE(chat.IsTextEntryOpen());
    // The entry holds at most 199 characters.
    chat.SetEntryText(std::wstring(250, L'x').c_str());
    EXPECT_EQ(std::wstring(chat.GetEntryText()).size(), 199u);
    chat.Clear();
    EXPECT_EQ(chat.GetLineCount(), 0);
    EXPECT_STREQ(chat.GetEntryText(), L"");
    chat.ShutDown(defs);
    display.RemoveChild(&chat);
}

// What Enter does with a typed line: the command decides, with the shipped English texts. Outside a
// galaxy nobody is there to whisper to.
TEST_F(ChatWindowTest, ATypedLineIsIgnoredWhisperedOrExplainedAsItsCommandSays)
{
    g_StringSystem.Setup();
    Window display(L"display");
    ChatWindow chat;
    display.AddChild(&chat);
    WindowDefs defs;
    chat.StartUp(defs);
    IgnoreSystem& ignored = g_Core.GetIgnoreSystem();
    ignored.Clear();
    struct Case
    {
        const wchar_t* typed;
        // The line the chat shows for it; null for none.
        const wchar_t* shown;
        // What the entry keeps for the next line.
        const wchar_t* kept;
        bool isBrannIgnored;
    };
    const Case cases[] = {
        {L"/ignore Brann", L"Brann is now ignored.", L"", true},
        {L"/IGNORE brann", L"brann is no longer ignored.", L"", false},
        {L"/w Zed hi", L"No player here is named Zed.", L"/w Zed ", false},
        {L"/w \"Zed Two\" hi", L"No player here is named Zed Two.", L"/w \"Zed Two\" ", false},
        {L"/?", L"Chat: type to talk to everybody, /a to your allies, /w name to whisper, /r to reply, /ignore name.",
         L"", false},
        {L"/f hi", L"Friends and the online service are not reachable from this game.", L"", false},
        {L"/r hi", nullptr, L"", false},
        {L"/nonsense hi", nullptr, L"", false},
        {L"/a together", nullptr, L"/a ", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.typed));
        const int before = chat.GetLineCount();
        chat.SetEntryText(c.typed);
        chat.SendText();
        if (c.shown != nullptr)
        {
            ASSERT_EQ(chat.GetLineCount(), before + 1);
            EXPECT_EQ(chat.GetLine(before).text, c.shown);
        }
        else
        {
            EXPECT_EQ(chat.GetLineCount(), before);
        }
        EXPECT_STREQ(chat.GetEntryText(), c.kept);
        EXPECT_EQ(ignored.IsIgnored(L"BRANN"), c.isBrannIgnored);
    }
    ignored.Clear();
    chat.ShutDown(defs);
    display.RemoveChild(&chat);
    g_StringSystem.ShutDown();
}

TEST_F(ChatWindowTest, TheChatStandsCentredUnderTheTopBarWiderOnDisplaysTallerThan768)
{
    ChatWindow chat;
    WindowDefs defs;
    chat.StartUp(defs);
    // Low: 520 x 160 at 44; high: 640 x 220 at 48; under an open screen: 520 x 120 at 4.
    ExpectChatRect(chat.ComputeArea(Rectangle(0, 0, 1024, 768), false), Rectangle(252, 44, 772, 204));
    ExpectChatRect(chat.ComputeArea(Rectangle(0, 0, 1024, 769), false), Rectangle(192, 48, 832, 268));
    ExpectChatRect(chat.ComputeArea(Rectangle(0, 0, 1024, 769), true), Rectangle(252, 4, 772, 124));
    // Halves round towards zero.
    ExpectChatRect(chat.ComputeArea(Rectangle(0, 0, 1023, 600), false), Rectangle(251, 44, 771, 204));
    chat.ShutDown(defs);
}

TEST_F(ChatWindowTest, TheEventLineFadesInGameTimeAndMovesOverAScreenThatCoversIt)
{
    struct Case
    {
        float elapsed;
        float fade;
    };
    // Visible 6 seconds, then fading over 2; a paused game's elapsed time stands, and so does the fade.
    const Case cases[] = {{0.0f, 1.0f}, {6.0f, 1.0f}, {7.0f, 0.5f}, {7.5f, 0.25f}, {8.0f, 0.0f}, {60.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.elapsed);
        EXPECT_FLOAT_EQ(GameEventWindow::GetFade(c.elapsed, 6.0f, 2.0f), c.fade);
    }
    GameEventWindow line;
    WindowDefs defs;
    line.StartUp(defs);
    const Rectangle display(0, 0, 1024, 768);
    // 600 x 24, its top 150 above the display's bottom.
    ExpectChatRect(line.ComputeArea(display, false, display), Rectangle(212, 618, 812, 642));
    // A screen ending above the line leaves it where it floats.
    ExpectChatRect(line.ComputeArea(display, true, Rectangle(100, 50, 924, 600)), Rectangle(212, 618, 812, 642));
    // A screen reaching below its top takes it in, 40 above the screen's bottom.
    ExpectChatRect(line.ComputeArea(display, true, Rectangle(100, 50, 924, 700)), Rectangle(212, 660, 812, 684));
    line.ShutDown(defs);
}

TEST(QuickMarketTest, ButtonsShowWhatOnePressCostsAndThePanelHangsFromTheTopRight)
{
    const struct
    {
        float price;
        float amount;
        const wchar_t* text;
    } totals[] = {{2.0f, 100.0f, L"200"}, {1.234f, 100.0f, L"123"}, {1.236f, 1000.0f, L"1236"}, {0.0f, 100.0f, L"0"}};
    for (const auto& total : totals)
    {
        wchar_t text[32];
        QuickMarketTradeButton::FormatTotal(total.price, total.amount, text);
        EXPECT_STREQ(text, total.text);
    }
    ExpectChatRect(QuickMarketWindow::ComputeArea(Rectangle(0, 0, 1024, 768), Rectangle(-204, 40, -4, 128)),
                   Rectangle(820, 40, 1020, 128));
    // The countdown bar fills its share of the width, truncated, and never beyond it.
    const Rectangle bar(10, 20, 198, 23);
    ExpectChatRect(QuickPirateWindow::GetTimeBarFill(bar, 0.5f), Rectangle(10, 20, 104, 23));
    ExpectChatRect(QuickPirateWindow::GetTimeBarFill(bar, 0.999f), Rectangle(10, 20, 197, 23));
    ExpectChatRect(QuickPirateWindow::GetTimeBarFill(bar, 1.5f), Rectangle(10, 20, 198, 23));
    ExpectChatRect(QuickPirateWindow::GetTimeBarFill(bar, -1.0f), Rectangle(10, 20, 10, 23));
    // The bar fills as the raid comes: empty at the wait's start, a quarter with three quarters of
    // it left, and full when no wait runs (no raid clock, or the raid about to launch).
    const struct
    {
        float remaining;
        float total;
        float fraction;
    } countdowns[] = {{120.0f, 120.0f, 0.0f}, {90.0f, 120.0f, 0.25f}, {0.0f, 120.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    for (const auto& countdown : countdowns)
    {
        EXPECT_FLOAT_EQ(QuickPirateWindow::GetCountdownFraction(countdown.remaining, countdown.total),
                        countdown.fraction)
            << countdown.remaining << " of " << countdown.total;
    }
}

// The amounts one press of the market and bounty keys trades come from the shipped NPC screen
// layout; a missing layout leaves them all 0.
class PressAmountsTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        m_Layout = Testing::ReadShippedDataFile(L"Window", L"NPCScreen.window");
        DataTreeTest::SetUp();
    }

    std::string m_Layout;
};

TEST_F(PressAmountsTest, TheMarketAndBountyKeysPressTheAmountsOfTheNPCScreensLayout)
{
    UserActionSystem actions;
    SetupSearchPath();
    EXPECT_FALSE(actions.LoadPressAmounts());
    EXPECT_EQ(actions.GetPressAmount(PressAmountKind::Buy).GetIncrease(false), 0.0f);
    ASSERT_FALSE(m_Layout.empty());
    WriteFile("dev/DataSource/Window/NPCScreen.window", m_Layout);
    SetupSearchPath();
    ASSERT_TRUE(actions.LoadPressAmounts());
    const struct
    {
        PressAmountKind::Enum kind;
        float small;
        float large;
    } amounts[] = {{PressAmountKind::Buy, 100.0f, 1000.0f},
                   {PressAmountKind::Sell, 100.0f, 1000.0f},
                   {PressAmountKind::BucketQuantity, 100.0f, 1000.0f},
                   {PressAmountKind::BucketPrice, 0.05f, 0.2f},
                   {PressAmountKind::Bounty, 100.0f, 500.0f}};
    for (const auto& amount : amounts)
    {
        SCOPED_TRACE(amount.kind);
        EXPECT_FLOAT_EQ(actions.GetPressAmount(amount.kind).GetIncrease(false), amount.small);
        EXPECT_FLOAT_EQ(actions.GetPressAmount(amount.kind).GetIncrease(true), amount.large);
        EXPECT_FLOAT_EQ(actions.GetPressAmount(amount.kind).GetAmount(false, false), -amount.small);
    }
}

TEST(LogTextTest, OutsideTextReachesTheLogOnOneLineAndBounded)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* logged;
    } cases[] = {
        {L"hello there", L"hello there"},
        {L"two\nlines", L"two\\nlines"},
        {L"Game: fake line\r\n[Error] forged", L"Game: fake line\\r\\n[Error] forged"},
        {L"tab\tand \x1b[31mcolour", L"tab\\tand \\x1b[31mcolour"},
        {L"back\\slash", L"back\\\\slash"},
        {L"del\x7f and c1\x85", L"del\\x7f and c1\\x85"},
        {L"Ünïcödé stays", L"Ünïcödé stays"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LogText::Escape(c.text), std::wstring(c.logged));
    }
    EXPECT_EQ(LogText::Escape(nullptr), std::wstring());
    const std::wstring exact(LogText::MAX_LENGTH, L'a');
    EXPECT_EQ(LogText::Escape(exact.c_str()), exact);
    const std::wstring longer(LogText::MAX_LENGTH + 1, L'a');
    EXPECT_EQ(LogText::Escape(longer.c_str()), exact + L"...");
}

} // namespace
} // namespace Yarv
