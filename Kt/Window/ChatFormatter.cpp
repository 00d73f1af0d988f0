/*
 * Turns a chat event into a text and the colour that goes with it. The public methods choose a
 * string id and a colour context, the two game message methods through a table keyed by kind, and
 * pass them to MakeLine with the arguments. MakeLine fetches the format, fills it and looks up the
 * colour. An unknown kind skips MakeLine and yields a default ChatLine.
 */
#include "Kt/Window/ChatFormatter.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Window/Support/HUDColor.h"

namespace Yarv
{

namespace
{

// One kind with its string id and colour context for both directions, so a new kind needs a single
// row.
struct GameMessageFormat
{
    int kind;
    const wchar_t* sentId;
    int sentContext;
    const wchar_t* receivedId;
    int receivedContext;
};

// The chat command's kinds a player can send: to everybody, to the allies, to one player, to one ally.
constexpr GameMessageFormat GAME_MESSAGE_FORMATS[] = {
    {2, L"IDSChatFormatGameMessageSentSendToAll", ChatTextContext::GameMessageToAllSent,
     L"IDSChatFormatGameMessageReceivedSendToAll", ChatTextContext::GameMessageToAllReceived},
    {3, L"IDSChatFormatGameMessageSentSendToAllies", ChatTextContext::GameMessageToAlliesSent,
     L"IDSChatFormatGameMessageReceivedSendToAllies", ChatTextContext::GameMessageToAlliesReceived},
    {5, L"IDSChatFormatGameMessageSentSendToOne", ChatTextContext::GameMessageToOneSent,
     L"IDSChatFormatGameMessageReceivedSendToOne", ChatTextContext::GameMessageToOneReceived},
    {6, L"IDSChatFormatGameMessageSentSendToOneAlly", ChatTextContext::GameMessageToOneAllySent,
     L"IDSChatFormatGameMessageReceivedSendToOneAlly", ChatTextContext::GameMessageToOneAllyReceived},
};

// Linear search over the rows: kind 5 stops at the third. Kind 4 has no row, so it asserts and
// gives null, which both callers turn into an empty line.
const GameMessageFormat* FindGameMessageFormat(int kind)
{
    for (const GameMessageFormat& format : GAME_MESSAGE_FORMATS)
    {
        if (format.kind == kind)
        {
            return &format;
        }
    }
    ASSERT_TEXT(false, L"false");
    return nullptr;
}

} // namespace

// A null first argument means no arguments at all, and second is then not looked at. Callers pass
// L"" for a missing string to keep the format's arguments in place.
ChatLine ChatFormatter::MakeLine(const wchar_t* stringId, int context, const wchar_t* first, const wchar_t* second)
{
    // Before the string table starts (tools, tests of other parts) the id stands for its text.
    const wchar_t* const format = g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(stringId) : stringId;
    ChatLine line;
    // The arguments are counted: a format that asks for more than it is given prints nothing for them.
    if (first == nullptr)
    {
        line.text = String::FormatStatic(format);
    }
    else if (second == nullptr)
    {
        line.text = String::FormatStatic(format, first);
    }
    else
    {
        line.text = String::FormatStatic(format, first, second);
    }
    line.color = g_HUDColor.GetChatTextColor(context);
    return line;
}

ChatLine ChatFormatter::FormatGameMessageSent(int kind, const wchar_t* text) const
{
    const GameMessageFormat* const pFormat = FindGameMessageFormat(kind);
    return pFormat != nullptr ? MakeLine(pFormat->sentId, pFormat->sentContext, text != nullptr ? text : L"")
                              : ChatLine();
}

ChatLine ChatFormatter::FormatGameMessageReceived(int kind, const wchar_t* senderName, const wchar_t* text) const
{
    const GameMessageFormat* const pFormat = FindGameMessageFormat(kind);
    // The sender goes first; left null, it would send MakeLine down the branch without arguments
    // and the text would be lost too.
    return pFormat != nullptr ? MakeLine(pFormat->receivedId, pFormat->receivedContext,
                                         senderName != nullptr ? senderName : L"", text != nullptr ? text : L"")
                              : ChatLine();
}

ChatLine ChatFormatter::FormatGameSetupChanged() const
{
    return MakeLine(L"IDSChatFormatGameSetupChanged", ChatTextContext::GameSystemMessage);
}

ChatLine ChatFormatter::FormatIgnoreChange(const wchar_t* playerName, bool isAdded) const
{
    // The flag selects both the string id and the colour context, which have to change together.
    return MakeLine(isAdded ? L"IDSChatFormatIgnoreNameAdded" : L"IDSChatFormatIgnoreNameRemoved",
                    isAdded ? ChatTextContext::IgnoreNameAdded : ChatTextContext::IgnoreNameRemoved,
                    playerName != nullptr ? playerName : L"");
}

} // namespace Yarv
