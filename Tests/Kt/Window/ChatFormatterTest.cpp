/*
 * Checks the text and colour of the chat lines built from a message kind, a player's name and a
 * message. The fixture copies the shipped English table into a temporary data tree and starts the
 * global string system on it, so the expected texts are the ones players read. Formatted lines
 * share one text buffer, so a test has to check or copy a line's text before it formats the next.
 */
#include "Kt/Window/ChatFormatter.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

// The shipped English string table, read through the data search path.
class ChatFormatterTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        // Read before the base fixture sets up its own tree; the copy written below is what the
        // string system then loads.
        const std::string table = Testing::ReadShippedDataFile(L"String", L"English.str");
        DataTreeTest::SetUp();
        // A fatal failure here ends SetUp and skips the test body, though TearDown still runs.
        ASSERT_FALSE(table.empty());
        WriteFile("dev/DataSource/String/English.str", table);
        // The search path has to be set once the file is in place and before Setup, which reads
        // the table through it.
        SetupSearchPath();
        g_StringSystem.Setup();
    }

    void TearDown() override
    {
        g_StringSystem.ShutDown();
        DataTreeTest::TearDown();
    }

    ChatFormatter m_Formatter;
};

TEST_F(ChatFormatterTest, EachKindOfGameLineHasItsTextAndTheColourOfItsContext)
{
    struct Case
    {
        int kind;
        const wchar_t* sent;
        int sentContext;
        const wchar_t* received;
        int receivedContext;
    };
    // A sent line does not name its sender, while a received one does. Whispers also change their
    // tag, from "[Whisper]" to "[From Brann]".
    const Case cases[] = {
        {2, L"gg all", ChatTextContext::GameMessageToAllSent, L"Brann: gg all",
         ChatTextContext::GameMessageToAllReceived},
        {3, L"[Allies] gg all", ChatTextContext::GameMessageToAlliesSent, L"[Allies] Brann: gg all",
         ChatTextContext::GameMessageToAlliesReceived},
        {5, L"[Whisper] gg all", ChatTextContext::GameMessageToOneSent, L"[From Brann] gg all",
         ChatTextContext::GameMessageToOneReceived},
        {6, L"[Whisper to ally] gg all", ChatTextContext::GameMessageToOneAllySent, L"[From ally Brann] gg all",
         ChatTextContext::GameMessageToOneAllyReceived},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const ChatLine sent = m_Formatter.FormatGameMessageSent(c.kind, L"gg all");
        // Has to stand before the received line is formatted, which overwrites the text that sent
        // points to.
        EXPECT_STREQ(sent.text, c.sent);
        EXPECT_EQ(sent.color, g_HUDColor.GetChatTextColor(c.sentContext));
        const ChatLine received = m_Formatter.FormatGameMessageReceived(c.kind, L"Brann", L"gg all");
        EXPECT_STREQ(received.text, c.received);
        EXPECT_EQ(received.color, g_HUDColor.GetChatTextColor(c.receivedContext));
    }
}

TEST_F(ChatFormatterTest, AKindThePlayersCannotSendIsAFaultAndGivesTheEmptyLine)
{
    // Covers both ends and the gap: 4 lies between the valid kinds 3 and 5, so a plain range check
    // from 2 to 6 would let it through.
    for (const int kind : {-1, 0, 1, 4, 7, 8, 1000})
    {
        SCOPED_TRACE(kind);
        // Created anew for each kind, so the reports of one pass do not add to the next.
        Testing::ExpectedReports reports;
        const ChatLine sent = m_Formatter.FormatGameMessageSent(kind, L"text");
        const ChatLine received = m_Formatter.FormatGameMessageReceived(kind, L"Brann", L"text");
        EXPECT_TRUE(sent.IsEmpty());
        EXPECT_TRUE(received.IsEmpty());
        EXPECT_EQ(sent.color, Color());
        // Two entries, one from each of the two calls: both must report the fault.
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"false"}));
    }
}

TEST_F(ChatFormatterTest, ThePeersTextsAreFilledInAsTheyStandNeverReadAsFormats)
{
    // If the finished line were formatted a second time, these percent signs would ask for
    // arguments that nobody passed. They must come out unchanged, in the name as well as in the
    // message.
    const ChatLine line = m_Formatter.FormatGameMessageReceived(2, L"%s%n%d", L"100% %s done");
    EXPECT_STREQ(line.text, L"%s%n%d: 100% %s done");
    const ChatLine ignored = m_Formatter.FormatIgnoreChange(L"%s", true);
    EXPECT_STREQ(ignored.text, L"%s is now ignored.");
}

TEST_F(ChatFormatterTest, TheLobbyNoticeAndTheIgnoreListChangesHaveTheirOwnLines)
{
    const ChatLine changed = m_Formatter.FormatGameSetupChanged();
    EXPECT_STREQ(changed.text, L"The host changed the game options.");
    EXPECT_EQ(changed.color, g_HUDColor.GetChatTextColor(ChatTextContext::GameSystemMessage));
    const ChatLine added = m_Formatter.FormatIgnoreChange(L"Cyra", true);
    EXPECT_STREQ(added.text, L"Cyra is now ignored.");
    EXPECT_EQ(added.color, g_HUDColor.GetChatTextColor(ChatTextContext::IgnoreNameAdded));
    // The text lives in the shared buffer: the next line replaces it.
    const std::wstring kept = added.text;
    // The flag alone picks the wording and the colour: true for a name added to the list, false
    // for one removed.
    const ChatLine removed = m_Formatter.FormatIgnoreChange(L"Cyra", false);
    EXPECT_STREQ(removed.text, L"Cyra is no longer ignored.");
    EXPECT_EQ(removed.color, g_HUDColor.GetChatTextColor(ChatTextContext::IgnoreNameRemoved));
    EXPECT_EQ(kept, L"Cyra is now ignored.");
}

} // namespace
} // namespace Yarv
