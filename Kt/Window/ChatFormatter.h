#pragma once

#include "Engine/Render/Color.h"

namespace Yarv
{

// One displayable chat line. The text lives in the shared formatting buffer and stays valid only
// until the next formatting anywhere: a receiver copies it at once. An empty line (text "" and a
// colour of all 0) means there is nothing to show.
struct ChatLine
{
    const wchar_t* text = L"";
    Color color;

    bool IsEmpty() const { return text == nullptr || text[0] == L'\0'; }
};

// Every chat line of the game is made here: a localized format whose id begins "IDSChatFormat",
// filled with its arguments in order, and the colour of its kind from the HUD colours. Lines of
// players in a game (sent by this machine's player or received from another), the lobby's notice
// that the game setup changed, and a change of the ignore list.
class ChatFormatter
{
public:
    virtual ~ChatFormatter() = default;

    // A line this machine's player sent, by the chat command's kind (2 to everybody, 3 to the
    // allies, 5 to one player, 6 to one ally): the text alone. Any other kind is a fault and gives
    // the empty line.
    ChatLine FormatGameMessageSent(int kind, const wchar_t* text) const;
    // A line another player sent, by kind: the sender's name, then the text.
    ChatLine FormatGameMessageReceived(int kind, const wchar_t* senderName, const wchar_t* text) const;
    // The lobby's notice that the host changed the game's options.
    ChatLine FormatGameSetupChanged() const;
    // A name added to (isAdded) or removed from the ignore list.
    ChatLine FormatIgnoreChange(const wchar_t* playerName, bool isAdded) const;
    // Placeholder: the online service's lines (its messages, channel and friend changes) are made here, with it.

private:
    static ChatLine MakeLine(const wchar_t* stringId, int context, const wchar_t* first = nullptr,
                             const wchar_t* second = nullptr);
};

} // namespace Yarv
