/*
 * Splits a chat line into command, name and message, decides what kind of line it is, and rewrites
 * it as the user steps through names. Parse does the splitting for both Classify and CycleName,
 * and BuildText joins the parts again in the form Parse reads. Classify only returns a result,
 * while CycleName hands the new line to the owner through the callback. Both draw on the list of
 * recent whisperers, which AddRecentWhisperer keeps with the newest last.
 */
#include "Engine/Network/ChatParser.h"

#include "Engine/String/String.h"

namespace Yarv
{

namespace
{

constexpr wchar_t QUOTE = L'"';
constexpr wchar_t BLANK = L' ';

bool IsCommand(const wchar_t* command, const wchar_t* name)
{
    return String::IsEqualNoCase(command, name);
}

bool TakesName(const wchar_t* command)
{
    // "r" is absent because its recipient comes from the recent whisperers, so everything after it
    // is message.
    return IsCommand(command, L"w") || IsCommand(command, L"wa") || IsCommand(command, L"wf") ||
           IsCommand(command, L"wr") || IsCommand(command, L"ignore");
}

// Appends what fits: a line never grows past its buffer, however long its parts.
void AppendChar(ChatParser::Text& text, wchar_t character)
{
    const int length = text.GetLength();
    // The last slot is kept for the terminating zero, so at most 255 characters are stored and the
    // rest is dropped.
    if (length < ChatParser::TEXT_SIZE - 1)
    {
        text[length] = character;
        text[length + 1] = 0;
    }
}

void AppendText(ChatParser::Text& text, const wchar_t* source)
{
    for (int i = 0; source[i] != 0; ++i)
    {
        AppendChar(text, source[i]);
    }
}

// The text must not be empty, or the copy would start past its terminator; both callers test the
// first character beforehand.
ChatParser::Text DropFirst(const ChatParser::Text& text)
{
    return ChatParser::Text(text.GetText() + 1);
}

} // namespace

// Reads the line once, character by character, with the state telling which part receives each
// one. For /w "Red Fox" hi the command is w, the name collects "Red Fox with its opening quote,
// and the message collects a blank and hi; the steps after the loop then drop that quote and that
// blank.
ChatParser::ParsedLine ChatParser::Parse(const wchar_t* line)
{
    enum State
    {
        STATE_COMMAND,
        STATE_NAME,
        STATE_MESSAGE,
    };

    ParsedLine parsed;
    if (line == nullptr || line[0] == 0)
    {
        return parsed;
    }
    State state = STATE_MESSAGE;
    if (line[0] == L'/')
    {
        state = STATE_COMMAND;
    }
    else
    {
        // The loop starts at index 1, so the first character of a bare message has to be stored
        // here.
        AppendChar(parsed.message, line[0]);
    }
    for (int i = 1; line[i] != 0; ++i)
    {
        const wchar_t character = line[i];
        switch (state)
        {
            case STATE_COMMAND:
                if (character == BLANK)
                {
                    state = TakesName(parsed.command) ? STATE_NAME : STATE_MESSAGE;
                }
                else
                {
                    AppendChar(parsed.command, character);
                }
                break;
            case STATE_NAME:
            {
                // The opening quote stays in the name while reading, as the mark that blanks
                // belong to it and only another quote ends it. The name is still empty at its
                // first character, so a second blank after the command ends it at once.
                const wchar_t terminator = parsed.name[0] == QUOTE ? QUOTE : BLANK;
                if (character == terminator)
                {
                    state = STATE_MESSAGE;
                }
                else
                {
                    AppendChar(parsed.name, character);
                }
                break;
            }
            case STATE_MESSAGE:
                AppendChar(parsed.message, character);
                break;
        }
    }
    if (parsed.name[0] == QUOTE)
    {
        parsed.name = DropFirst(parsed.name);
    }
    // After a quoted name this is the blank behind the closing quote. A plain name has already
    // used up its blank as terminator. A bare message that starts with a blank loses it too.
    if (parsed.message[0] == BLANK)
    {
        parsed.message = DropFirst(parsed.message);
    }
    return parsed;
}

ChatParser::Result ChatParser::Classify() const
{
    const ParsedLine line = Parse(m_pCallback->GetText());
    Result result;
    const wchar_t* const command = line.command;
    if (IsCommand(command, L"?"))
    {
        result.type = RESULT_HELP;
    }
    else if (line.command.IsEmpty())
    {
        // A bare message has no command, and neither has a lone slash or a slash followed by a
        // blank, so "/ hi" says "hi".
        result.type = RESULT_SAY;
    }
    else if (IsCommand(command, L"a"))
    {
        result.type = RESULT_ALLIES;
    }
    else if (IsCommand(command, L"f"))
    {
        result.type = RESULT_FRIENDS;
    }
    else if (IsCommand(command, L"w") || IsCommand(command, L"wr"))
    {
        result.type = RESULT_WHISPER;
        result.name = line.name;
    }
    else if (IsCommand(command, L"wa"))
    {
        result.type = RESULT_WHISPER_ALLY;
        result.name = line.name;
    }
    else if (IsCommand(command, L"wf"))
    {
        result.type = RESULT_WHISPER_FRIEND;
        result.name = line.name;
    }
    else if (IsCommand(command, L"r"))
    {
        if (m_RecentWhisperers.Size() == 0)
        {
            result.type = RESULT_INVALID;
            return result;
        }
        result.type = RESULT_WHISPER;
        // The newest whisperer is at the end of the list.
        result.name = m_RecentWhisperers[m_RecentWhisperers.Size() - 1];
    }
    else if (IsCommand(command, L"ignore"))
    {
        result.type = RESULT_IGNORE;
        result.name = line.name;
        // Returns before the message is copied, so the result carries the name alone.
        return result;
    }
    else
    {
        result.type = RESULT_INVALID;
        return result;
    }
    result.message = line.message;
    return result;
}

void ChatParser::AddRecentWhisperer(const wchar_t* name)
{
    if (m_RecentWhisperers.Size() == MAX_RECENT_WHISPERERS)
    {
        m_RecentWhisperers.Erase(m_RecentWhisperers.Begin());
    }
    for (int i = 0; i < m_RecentWhisperers.Size(); ++i)
    {
        if (String::IsEqual(m_RecentWhisperers[i], name))
        {
            // A name already listed is taken out and appended again below, which makes it the one
            // that "r" answers. The break matters because erasing shifts the later entries.
            m_RecentWhisperers.Erase(m_RecentWhisperers.Begin() + i);
            break;
        }
    }
    Text entry;
    entry.AssignTruncated(name);
    m_RecentWhisperers.PushBack(entry);
}

ChatParser::Text ChatParser::BuildText(const wchar_t* command, const wchar_t* message, const wchar_t* name)
{
    Text text;
    if (command != nullptr && command[0] != 0)
    {
        AppendChar(text, L'/');
        AppendText(text, command);
        AppendChar(text, BLANK);
    }
    if (name != nullptr && name[0] != 0)
    {
        // A name with a blank needs quotes, or Parse would end it at that blank and put the rest
        // in the message.
        const bool hasBlank = String::FindChar(name, BLANK) != nullptr;
        if (hasBlank)
        {
            AppendChar(text, QUOTE);
        }
        AppendText(text, name);
        if (hasBlank)
        {
            AppendChar(text, QUOTE);
        }
        AppendChar(text, BLANK);
    }
    if (message != nullptr)
    {
        AppendText(text, message);
    }
    return text;
}

void ChatParser::GetNames(int nameList, ChatParserNameVector& names) const
{
    names.Clear();
    if (nameList == ChatParserCallback::NAME_LIST_RECENT_WHISPERERS)
    {
        for (int i = 0; i < m_RecentWhisperers.Size(); ++i)
        {
            // These are pointers into the stored entries, not copies, so they must be used before
            // the list changes.
            names.PushBack(m_RecentWhisperers[i].GetText());
        }
        return;
    }
    m_pCallback->GetNames(nameList, names);
}

void ChatParser::CycleWithinList(const ParsedLine& line, int nameList, bool isForward, bool isWrapping)
{
    ChatParserNameVector names;
    GetNames(nameList, names);
    const int count = names.Size();
    // Leaves the line alone, and also protects the modulo and names[0] below from an empty list.
    if (count == 0)
    {
        return;
    }
    int listed = -1;
    for (int i = 0; i < count && listed == -1; ++i)
    {
        if (String::IsEqualNoCase(names[i], line.name))
        {
            listed = i;
        }
    }
    if (listed != -1)
    {
        int next = listed + (isForward ? 1 : -1);
        const wchar_t* newName = L"";
        // Past either end without wrapping, the new name stays empty and the line is rebuilt
        // without one.
        if (next >= 0 && next < count)
        {
            newName = names[next];
        }
        else if (isWrapping)
        {
            // Adding count keeps the dividend from going negative: of 3 names, stepping back from
            // 0 gives (-1 + 3) % 3 = 2, and forward from 2 gives 6 % 3 = 0.
            next = (next + count) % count;
            newName = names[next];
        }
        m_pCallback->SetText(BuildText(line.command, line.message, newName));
        return;
    }
    // The typed name matches none in the list, as when it is half written, so the nearest one
    // replaces it whatever the direction. The strict comparison keeps the earliest of equally near
    // names.
    int best = 0;
    int bestDistance = String::GetNameDistance(names[0], line.name);
    for (int i = 1; i < count; ++i)
    {
        const int distance = String::GetNameDistance(names[i], line.name);
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    m_pCallback->SetText(BuildText(line.command, line.message, names[best]));
}

void ChatParser::CycleName(bool isForward, int mode)
{
    const ParsedLine line = Parse(m_pCallback->GetText());
    const wchar_t* const command = line.command;
    ChatParserNameVector names;

    // An ally or friend line becomes a whisper to the first or last name of its list, keeping the
    // message. With no names it falls back to the bare message.
    if (IsCommand(command, L"a") || IsCommand(command, L"f"))
    {
        GetNames(IsCommand(command, L"a") ? ChatParserCallback::NAME_LIST_WHISPER
                                          : ChatParserCallback::NAME_LIST_FRIENDS,
                 names);
        if (names.Size() > 0)
        {
            m_pCallback->SetText(BuildText(L"w", line.message, isForward ? names[0] : names[names.Size() - 1]));
        }
        else
        {
            m_pCallback->SetText(line.message);
        }
        return;
    }
    if (IsCommand(command, L"w"))
    {
        // Only mode 0 wraps round here; the other lists below wrap in every mode.
        CycleWithinList(line, ChatParserCallback::NAME_LIST_WHISPER, isForward, mode == 0);
        return;
    }
    if (IsCommand(command, L"wa"))
    {
        CycleWithinList(line, ChatParserCallback::NAME_LIST_ALLIES, isForward, true);
        return;
    }
    if (IsCommand(command, L"wf"))
    {
        CycleWithinList(line, ChatParserCallback::NAME_LIST_FRIENDS, isForward, true);
        return;
    }
    if (IsCommand(command, L"wr"))
    {
        CycleWithinList(line, ChatParserCallback::NAME_LIST_RECENT_WHISPERERS, isForward, true);
        return;
    }
    if (IsCommand(command, L"r") || IsCommand(command, L"ignore"))
    {
        return;
    }
    // What remains is a bare message or a command not handled above. Mode 1 turns it into a
    // whisper, trying the friends when the whisper list is empty; mode 2 addresses it to the
    // allies; mode 0 leaves it unchanged.
    if (mode == 1)
    {
        GetNames(ChatParserCallback::NAME_LIST_WHISPER, names);
        const wchar_t* whisperCommand = L"w";
        if (names.Size() == 0)
        {
            GetNames(ChatParserCallback::NAME_LIST_FRIENDS, names);
            whisperCommand = L"wf";
        }
        if (names.Size() > 0)
        {
            m_pCallback->SetText(
                BuildText(whisperCommand, line.message, isForward ? names[0] : names[names.Size() - 1]));
        }
    }
    else if (mode == 2)
    {
        m_pCallback->SetText(BuildText(L"a", line.message, L""));
    }
}

} // namespace Yarv
