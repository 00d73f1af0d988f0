/*
 * Checks how a chat line is split, built, classified and rewritten. Parse and the Build functions
 * work on text alone, while Classify and CycleName reach the chat entry through a callback, which
 * the tests replace with an entry holding a string and fixed name lists. A test sets the entry's
 * text, calls the parser, and reads the returned result or the changed text. The parser also
 * remembers recent whisperers, which gives "/r" its target and "/wr" its names.
 */
#include "Engine/Network/ChatParser.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace ChatParserTestSupport
{

// A chat entry with fixed name lists.
class TestEntry : public ChatParserCallback
{
public:
    // The pointer is valid until the text next changes, as with any c_str().
    const wchar_t* GetText() override { return text.c_str(); }
    void SetText(const wchar_t* newText) override { text = newText; }
    // Appends to the vector without clearing it; nameList is used directly as the index into
    // lists.
    void GetNames(int nameList, ChatParserNameVector& names) override
    {
        for (const std::wstring& name : lists[nameList])
        {
            names.PushBack(name.c_str());
        }
    }

    std::wstring text;
    std::vector<std::wstring> lists[3];
};

} // namespace ChatParserTestSupport

using ChatParserTestSupport::TestEntry;

TEST(ChatParserTest, LinesSplitIntoCommandNameAndMessage)
{
    struct Case
    {
        const wchar_t* line;
        const wchar_t* command;
        const wchar_t* name;
        const wchar_t* message;
    };
    // The command decides whether a name is expected: w, wa and ignore take the next word or
    // quoted text as a name, while r and a leave everything to the message.
    const Case cases[] = {
        {L"testing", L"", L"", L"testing"},
        {L"/w name message", L"w", L"name", L"message"},
        {L"/w \"name\" message", L"w", L"name", L"message"},
        {L"/w \"two words\" hello there", L"w", L"two words", L"hello there"},
        {L"/r name message", L"r", L"", L"name message"},
        {L"/wa name message", L"wa", L"name", L"message"},
        {L"/ignore Pest", L"ignore", L"Pest", L""},
        // The blank that ends the name and one more are dropped; the rest belong to the message.
        {L"/w name   three blanks", L"w", L"name", L" three blanks"},
        {L"/a  spaced", L"a", L"", L"spaced"},
        {L"/a", L"a", L"", L""},
        {L"", L"", L"", L""},
    };
    for (const Case& c : cases)
    {
        const ChatParser::ParsedLine line = ChatParser::Parse(c.line);
        EXPECT_STREQ(line.command.GetText(), c.command) << c.line;
        EXPECT_STREQ(line.name.GetText(), c.name) << c.line;
        EXPECT_STREQ(line.message.GetText(), c.message) << c.line;
    }
}

TEST(ChatParserTest, BuiltLinesQuoteNamesWithBlanks)
{
    EXPECT_STREQ(ChatParser::BuildText(L"w", L"message", L"name").GetText(), L"/w name message");
    EXPECT_STREQ(ChatParser::BuildText(L"w", L"message", L"name 2").GetText(), L"/w \"name 2\" message");
    // With neither command nor name, the line is just the message, without a slash.
    EXPECT_STREQ(ChatParser::BuildText(L"", L"message", L"").GetText(), L"message");
    // The trailing blank ends the name, so a message can be typed straight after it.
    EXPECT_STREQ(ChatParser::BuildWhisper(L"name").GetText(), L"/w name ");
    EXPECT_STREQ(ChatParser::BuildAllies().GetText(), L"/a ");
    // A line never grows past its buffer.
    const std::wstring longMessage(400, L'm');
    // The message of 400 characters is cut off, and the last place in the buffer is left for the
    // terminating zero.
    EXPECT_EQ(ChatParser::BuildText(L"w", longMessage.c_str(), L"name").GetLength(), ChatParser::TEXT_SIZE - 1);
}

TEST(ChatParserTest, LinesClassifyByTheirCommandInAnyCase)
{
    TestEntry entry;
    ChatParser parser(&entry);
    struct Case
    {
        const wchar_t* line;
        ChatParser::ResultType type;
        const wchar_t* name;
        const wchar_t* message;
    };
    // No whisperer has been added yet, so "/r" has nobody to answer and is invalid, just like an
    // unknown command. The names are added after the loop for this reason.
    const Case cases[] = {
        {L"/?", ChatParser::RESULT_HELP, L"", L""},
        {L"hello", ChatParser::RESULT_SAY, L"", L"hello"},
        {L"/a attack now", ChatParser::RESULT_ALLIES, L"", L"attack now"},
        {L"/F hi all", ChatParser::RESULT_FRIENDS, L"", L"hi all"},
        {L"/W Bob hi", ChatParser::RESULT_WHISPER, L"Bob", L"hi"},
        {L"/wr Bob hi", ChatParser::RESULT_WHISPER, L"Bob", L"hi"},
        {L"/wa Ann go", ChatParser::RESULT_WHISPER_ALLY, L"Ann", L"go"},
        {L"/wf Cid yo", ChatParser::RESULT_WHISPER_FRIEND, L"Cid", L"yo"},
        {L"/ignore Pest", ChatParser::RESULT_IGNORE, L"Pest", L""},
        {L"/r anyone?", ChatParser::RESULT_INVALID, L"", L""},
        {L"/dance", ChatParser::RESULT_INVALID, L"", L""},
    };
    for (const Case& c : cases)
    {
        // The parser reads the entry's text when Classify is called, so the line must be set
        // first.
        entry.text = c.line;
        const ChatParser::Result result = parser.Classify();
        EXPECT_EQ(result.type, c.type) << c.line;
        EXPECT_STREQ(result.name.GetText(), c.name) << c.line;
        EXPECT_STREQ(result.message.GetText(), c.message) << c.line;
    }

    parser.AddRecentWhisperer(L"Early");
    parser.AddRecentWhisperer(L"Late");
    entry.text = L"/r thanks";
    const ChatParser::Result reply = parser.Classify();
    EXPECT_EQ(reply.type, ChatParser::RESULT_WHISPER);
    // The reply goes to the whisperer added last, and the result carries that name although the
    // line has none.
    EXPECT_STREQ(reply.name.GetText(), L"Late");
    EXPECT_STREQ(reply.message.GetText(), L"thanks");
}

TEST(ChatParserTest, RecentWhisperersKeepTheLastTwentyMostRecentLast)
{
    TestEntry entry;
    ChatParser parser(&entry);
    for (int i = 0; i < 21; ++i)
    {
        parser.AddRecentWhisperer(std::to_wstring(i).c_str());
    }
    ASSERT_EQ(parser.GetRecentWhispererCount(), ChatParser::MAX_RECENT_WHISPERERS);
    // The names "0" to "20" are one too many, so the oldest, "0", has been dropped.
    EXPECT_STREQ(parser.GetRecentWhisperer(0), L"1");
    parser.AddRecentWhisperer(L"5");
    EXPECT_EQ(parser.GetRecentWhispererCount(), ChatParser::MAX_RECENT_WHISPERERS - 1);
    // A name that whispers again moves to the end and so becomes the target of the next reply.
    EXPECT_STREQ(parser.GetRecentWhisperer(parser.GetRecentWhispererCount() - 1), L"5");
}

TEST(ChatParserTest, NamesCycleAndComplete)
{
    TestEntry entry;
    // The list for "/wa" stays empty, which is why its line below does not change.
    entry.lists[ChatParserCallback::NAME_LIST_WHISPER] = {L"Ann", L"Bob", L"Cid"};
    entry.lists[ChatParserCallback::NAME_LIST_FRIENDS] = {L"Dee"};
    ChatParser parser(&entry);
    struct Case
    {
        const wchar_t* before;
        bool isForward;
        int mode;
        const wchar_t* after;
    };
    // Stepping past either end of a list wraps round in mode 0. A line without a name enters the
    // list at its first name going forward and at its last going backward, and becomes a whisper.
    // Plain text changes in modes 1 and 2 but stays as it is in mode 0.
    const Case cases[] = {
        {L"/w Ann hi", true, 0, L"/w Bob hi"},
        {L"/w ann hi", false, 0, L"/w Cid hi"},
        {L"/w Cid hi", true, 0, L"/w Ann hi"},
        // Outside mode 0 the whisper list ends in an empty name.
        {L"/w Cid hi", true, 1, L"/w hi"},
        // A name not listed is completed to the nearest.
        {L"/w Bod hi", true, 0, L"/w Bob hi"},
        {L"/a hi", true, 0, L"/w Ann hi"},
        {L"/a hi", false, 0, L"/w Cid hi"},
        {L"/f hi", true, 0, L"/w Dee hi"},
        {L"/wf Dee hi", true, 0, L"/wf Dee hi"},
        {L"/wa x hi", true, 0, L"/wa x hi"},
        {L"/r hi", true, 0, L"/r hi"},
        {L"hi", true, 1, L"/w Ann hi"},
        {L"hi", true, 2, L"/a hi"},
        {L"hi", true, 0, L"hi"},
    };
    for (const Case& c : cases)
    {
        // CycleName writes its result back to the entry, so each case has to set the text afresh.
        entry.text = c.before;
        parser.CycleName(c.isForward, c.mode);
        EXPECT_EQ(entry.text, c.after) << c.before << " forward " << c.isForward << " mode " << c.mode;
    }

    parser.AddRecentWhisperer(L"Old");
    parser.AddRecentWhisperer(L"New");
    entry.text = L"/wr New hi";
    parser.CycleName(true, 0);
    // "/wr" steps through the recent whisperers. New is the last of them, so going forward wraps
    // round to Old, and the message is kept.
    EXPECT_EQ(entry.text, L"/wr Old hi");
}

} // namespace Yarv
