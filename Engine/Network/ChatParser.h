#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

using ChatParserNameVector = DynamicVector<const wchar_t*, 1>;

// The chat entry that owns a parser: its text and the names a line may be addressed to.
class ChatParserCallback
{
public:
    enum NameList
    {
        // In a game the other human players still playing; online the channel's members.
        NAME_LIST_WHISPER = 0,
        // In a game the human players allied with the local player; online none.
        NAME_LIST_ALLIES = 1,
        NAME_LIST_FRIENDS = 2,
        // The parser's own recent whisperers; never asked of the callback.
        NAME_LIST_RECENT_WHISPERERS = 3,
    };

    virtual const wchar_t* GetText() = 0;
    virtual void SetText(const wchar_t* text) = 0;
    virtual void GetNames(int nameList, ChatParserNameVector& names) = 0;

protected:
    ~ChatParserCallback() = default;
};

// Splits a typed chat line into a command, a name and a message, tells the owner what to do with
// it, remembers the last players who whispered to the user, and completes or cycles names.
//
// A line is "/command name message" for the commands that take a name ("w", "wa", "wf", "wr",
// "ignore"), "/command message" for the others, or a bare message. A name between quote
// characters may hold blanks; one blank after the name is dropped. Commands ignore case.
class ChatParser
{
public:
    static constexpr int TEXT_SIZE = 256;
    static constexpr int MAX_RECENT_WHISPERERS = 20;

    using Text = FixedString<TEXT_SIZE>;

    struct ParsedLine
    {
        Text command;
        Text name;
        Text message;
    };

    enum ResultType
    {
        RESULT_UNCLASSIFIED = -1,
        RESULT_INVALID = 0,
        RESULT_HELP = 1,
        RESULT_SAY = 2,
        RESULT_ALLIES = 3,
        RESULT_FRIENDS = 4,
        RESULT_WHISPER = 5,
        RESULT_WHISPER_ALLY = 6,
        RESULT_WHISPER_FRIEND = 7,
        RESULT_IGNORE = 8,
    };

    struct Result
    {
        ResultType type = RESULT_UNCLASSIFIED;
        Text name;
        Text message;
    };

    explicit ChatParser(ChatParserCallback* pCallback) : m_pCallback(pCallback) {}

    static ParsedLine Parse(const wchar_t* line);
    Result Classify() const;
    void AddRecentWhisperer(const wchar_t* name);
    // On the completion key: mode 0 plain, 1 and 2 the entry's two other completion keys.
    void CycleName(bool isForward, int mode);

    static Text BuildText(const wchar_t* command, const wchar_t* message, const wchar_t* name);
    static Text BuildWhisper(const wchar_t* name) { return BuildText(L"w", L"", name); }
    static Text BuildAllies() { return BuildText(L"a", L"", L""); }

    int GetRecentWhispererCount() const { return m_RecentWhisperers.Size(); }
    const wchar_t* GetRecentWhisperer(int index) const { return m_RecentWhisperers[index]; }

private:
    void GetNames(int nameList, ChatParserNameVector& names) const;
    void CycleWithinList(const ParsedLine& line, int nameList, bool isForward, bool isWrapping);

    ChatParserCallback* m_pCallback;
    FixedVector<Text, MAX_RECENT_WHISPERERS> m_RecentWhisperers;
};

} // namespace Yarv
