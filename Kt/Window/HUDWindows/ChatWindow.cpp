/*
 * Keeps the in-game chat list and its one-line entry, from typed text to painted lines. Enter
 * opens the entry; a second Enter parses the text, works out its recipients from the lobby seats
 * and sends a chat command. Nothing typed is listed at that point: a player's line is added
 * through AddPlayerMessage, which formats it and appends it to the shared line queue. Render draws
 * that queue, fading each line by its own clock, while the scroll offset picks which stretch of
 * the queue is visible.
 */
#include "Kt/Window/HUDWindows/ChatWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/GameClient.h"
#include "Engine/Network/IgnoreSystem.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/InGameChatMessageCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/ChatFormatter.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

#include <algorithm>

namespace Yarv
{

namespace
{

constexpr const wchar_t* NOTICE_SOUND = L"UI_COMMON_DEFAULTNOTICE";

// Falls back to the string ID itself while the string system is not started, so callers have text
// to show in either case.
const wchar_t* Localized(const wchar_t* stringId)
{
    return g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(stringId) : stringId;
}

// Both values are passed on, so a format that needs one gets an empty string for the other. The
// result is returned as a std::wstring because the formatted object is a temporary that is gone
// when this returns.
std::wstring FormatLine(const wchar_t* stringId, const wchar_t* value0, const wchar_t* value1)
{
    const wchar_t* const values[] = {value0, value1};
    return InfoCardStringInfo::FormatText(Localized(stringId), values, 2).GetText();
}

void PlayNotice()
{
    g_SoundSystem.PlaySoundByName(NOTICE_SOUND);
}

// Null when there is no galaxy, when the index is not a normal player's, or when that seat has no
// player entity. Callers must handle the null.
const IPlayer* GetPlayer(int index)
{
    if (!g_Game.HasGalaxy() || !PlayerSystem::IsNormalPlayerIndex(index))
    {
        return nullptr;
    }
    const Entity* const pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(index);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// Gives -1 without a galaxy, which FindChatRecipients treats as having no sender.
int GetActivePlayerIndex()
{
    return g_Game.HasGalaxy() ? g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex() : -1;
}

} // namespace

// Clears the recipients first, so a false result leaves nobody marked whatever the caller passed
// in. Only a line to all works without a valid active player; the other kinds have to mark the
// sender as well.
bool FindChatRecipients(int kind, const wchar_t* name, int activePlayer, const ChatSeats& seats,
                        ChatRecipients& recipients)
{
    for (int i = 0; i < ChatRecipients::Size(); ++i)
    {
        recipients[i] = false;
    }
    // The index is used to write into recipients, so it is checked against both ends of the array
    // here, -1 included.
    const bool hasSender = activePlayer >= 0 && activePlayer < ChatRecipients::Size();
    switch (kind)
    {
        case ChatMessageType::ToAll:
            for (int i = 0; i < ChatRecipients::Size(); ++i)
            {
                recipients[i] = true;
            }
            return true;
        case ChatMessageType::ToAllies:
            if (!hasSender)
            {
                return false;
            }
            // The sender is marked on its own account and the loop below keeps that mark with its
            // "or", so the result does not depend on whether a player counts as at peace with
            // itself. With sender 2 and seats 4 and 7 at peace, seats 2, 4 and 7 are marked.
            recipients[activePlayer] = true;
            for (int i = 0; i < ChatRecipients::Size(); ++i)
            {
                recipients[i] = recipients[i] || seats[i].isAtPeace;
            }
            return true;
        case ChatMessageType::ToOne:
        case ChatMessageType::ToOneAlly:
            if (!hasSender || name == nullptr || name[0] == 0)
            {
                return false;
            }
            for (int i = 0; i < ChatSeats::Size(); ++i)
            {
                const ChatSeat& seat = seats[i];
                // The first matching seat wins, so if two players share a name the one in the
                // lower seat gets the whisper. The local seat is skipped, which means that
                // whispering to one's own name fails like an unknown name.
                if (seat.isHuman && seat.networkPlayerID != 0 && !seat.isLocal &&
                    String::IsEqualNoCase(seat.name.c_str(), name))
                {
                    recipients[i] = true;
                    recipients[activePlayer] = true;
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

void ChatWindow::AreasDef::Load(Archive& archive)
{
    archive.ReadInt(L"offsetFromTop", offsetFromTop);
    archive.ReadIntPair(L"size", size);
}

void ChatWindow::AreasDef::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// The parser is given the entry as its callback and reaches the typed text and the player names
// through it. The owner is only stored here, as the chat window is still being constructed at this
// point.
ChatWindow::Entry::Entry(ChatWindow& owner) : TextEntry(L"ChatTextEntry"), m_Owner(owner), m_Parser(this)
{
    SetMaxTextLength(MAX_ENTRY_LENGTH);
    SetFontId(FontID::ChatTextEntry);
}

bool ChatWindow::Entry::OnKeyboardEvent(const KeyboardEventInfo& event)
{
    switch (event.GetKey())
    {
        case Key::ENTER:
            // Sending comes first, but closing does not touch the text: SendText has already
            // replaced it with the prefix to keep, and that is what the entry holds when it is
            // opened again.
            m_Owner.SendText();
            m_Owner.CloseTextEntry();
            return true;
        case Key::TAB:
            // Tab steps through names one way and Shift+Tab the other. The key is consumed, so it
            // does not reach the base text entry.
            m_Parser.CycleName(!KeyboardEventInfo::IsShiftDown(), 0);
            return true;
        case Key::ESCAPE:
            // The escape binding closes the entry, as the first thing it closes.
            return false;
        default:
            return TextEntry::OnKeyboardEvent(event);
    }
}

// Offers the names of the other human players for a whisper, and only those at peace with the
// active player for the allies' list. Any other list gets no names.
void ChatWindow::Entry::GetNames(int nameList, ChatParserNameVector& names)
{
    if (nameList != NAME_LIST_WHISPER && nameList != NAME_LIST_ALLIES)
    {
        // Placeholder: the online service's friends are the names of list 2, with the online service.
        return;
    }
    ChatSeats seats;
    m_Owner.FillSeats(seats);
    for (int i = 0; i < ChatSeats::Size(); ++i)
    {
        if (seats[i].isHuman && !seats[i].isLocal && (nameList == NAME_LIST_WHISPER || seats[i].isAtPeace))
        {
            // The seats are local to this call while the list receives a bare character pointer,
            // so the name is first copied into a member that outlives the call. The pointers hold
            // until the next call overwrites these strings.
            m_Names[i] = seats[i].name;
            names.PushBack(m_Names[i].c_str());
        }
    }
}

ChatWindow::ChatWindow() : Window(L"ChatWindow"), m_Entry(*this)
{
    SetConsumesCursorInput(false);
    m_FocusWindow.SetFocusParent(this);
    AddChild(&m_Entry);
    m_Entry.SetIsVisible(false);
}

// The entry is a member, not a heap object, so it has to be detached from the child list before it
// is destroyed along with this window.
ChatWindow::~ChatWindow()
{
    RemoveChild(&m_Entry);
}

void ChatWindow::StartUp(WindowDefs& defs)
{
    defs.Register(*this, this, DEF_NAME);
}

void ChatWindow::ShutDown(WindowDefs& defs)
{
    defs.Unregister(*this);
}

// The two times are copied into a line when it is added, so a changed layout affects later lines.
// Lines already listed keep their fade duration, and get the new visible time only when their
// clocks restart.
void ChatWindow::Load(Archive& archive)
{
    archive.ReadFloat(L"messageVisibleTime", m_MessageVisibleTime);
    archive.ReadFloat(L"messageFadeTime", m_MessageFadeTime);
    archive.ReadInt(L"textEntryHeight", m_TextEntryHeight);
    archive.ReadInt(L"textListTopOffset", m_TextListTopOffset);
    archive.ReadBlock(L"lowResFloatingAreasDef", m_LowResFloatingAreasDef);
    archive.ReadBlock(L"highResFloatingAreasDef", m_HighResFloatingAreasDef);
    archive.ReadBlock(L"embeddedAreasDef", m_EmbeddedAreasDef);
}

void ChatWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// Takes null text as an empty line. At the line limit the oldest line is dropped first, so the
// queue never grows past MAX_LINE_COUNT through here. A new line also returns the view to the end
// of the list, even if the player had scrolled back.
void ChatWindow::AddMessage(const wchar_t* text, const Color& color)
{
    if (static_cast<int>(m_Lines.size()) == MAX_LINE_COUNT)
    {
        m_Lines.pop_front();
    }
    Line line;
    line.text = text != nullptr ? text : L"";
    line.color = color;
    line.fadeStart = WindowTime::Now() + m_MessageVisibleTime;
    line.fadeDuration = m_MessageFadeTime;
    m_Lines.push_back(line);
    m_ScrollFromEnd = 0;
}

void ChatWindow::AddSystemMessage(const wchar_t* text)
{
    AddMessage(text, g_HUDColor.GetChatTextColor(ChatTextContext::GameSystemMessage));
}

void ChatWindow::AddNoticeWithSound(const wchar_t* text, const Color& color)
{
    AddMessage(text, color);
    PlayNotice();
}

void ChatWindow::AddPlayerMessage(int messageType, int senderIndex, const wchar_t* text, const ChatRecipients&)
{
    ASSERT_TEXT(senderIndex != -1, L"iPlayer != -1");
    // Repeats the asserted condition so that a line without a sender is still dropped if execution
    // goes on past the assertion.
    if (senderIndex == -1)
    {
        return;
    }
    // The kind comes from the sender's machine: one this game does not send reads as a line to all.
    if (messageType != ChatMessageType::ToAll && messageType != ChatMessageType::ToAllies &&
        messageType != ChatMessageType::ToOne && messageType != ChatMessageType::ToOneAlly)
    {
        messageType = ChatMessageType::ToAll;
    }
    const ChatFormatter& formatter = g_Game.GetChatFormatter();
    // Without a galaxy the active index is -1, which cannot match here because a sender of -1 has
    // already been turned away.
    if (senderIndex == GetActivePlayerIndex())
    {
        // The echo of this player's own line.
        const ChatLine line = formatter.FormatGameMessageSent(messageType, text);
        AddNoticeWithSound(line.text, line.color);
        return;
    }
    const IPlayer* const pSender = GetPlayer(senderIndex);
    // A sender that cannot be resolved gets an empty name, and the line goes on through the same
    // steps as others.
    const std::wstring name = pSender != nullptr ? pSender->GetName() : std::wstring();
    m_Entry.GetParser().AddRecentWhisperer(name.c_str());
    if (g_Core.GetIgnoreSystem().IsIgnored(name.c_str()))
    {
        return;
    }
    const ChatLine line = formatter.FormatGameMessageReceived(messageType, name.c_str(), text);
    AddNoticeWithSound(line.text, line.color);
}

// A player who has lost gets a system message instead of the entry, unless the galaxy's setup
// allows chat after losing. With no active player the entry opens.
void ChatWindow::OpenTextEntry()
{
    const Entity* const pActive = g_Game.HasGalaxy() ? g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer() : nullptr;
    const bool hasLost = pActive != nullptr && pActive->GetIPlayerPtr()->HasLost();
    if (hasLost && !g_Game.GetGalaxy().GetGalaxySetup().isChatEnabledWhenLost)
    {
        AddSystemMessage(Localized(L"IDS_CHATDISABLEDWHENLOST"));
        return;
    }
    m_Entry.SetIsVisible(true);
    m_Entry.SetFocus();
    m_IsEntryOpen = true;
    // Faded lines come back here, so the player can read the conversation while typing.
    RestartFadeClocks();
}

// Leaves the typed text alone. Clear is the one that also empties it.
void ChatWindow::CloseTextEntry()
{
    m_Entry.SetIsVisible(false);
    m_IsEntryOpen = false;
}

void ChatWindow::Clear()
{
    m_Lines.clear();
    m_ScrollFromEnd = 0;
    m_Entry.SetText(L"");
    CloseTextEntry();
}

// Without a galaxy the seats are left as the caller passed them; freshly made ones are neither
// human nor local, so no whisper can match them.
void ChatWindow::FillSeats(ChatSeats& seats) const
{
    if (!g_Game.HasGalaxy())
    {
        return;
    }
    const PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    const GameClient& client = g_Game.GetNetworkSystem().GetGameClient();
    // An ID of 0 stands for no connection when the slots are asked whether they belong to this
    // machine.
    const int32_t connectedID = client.IsConnected() ? client.GetPlayerNetworkId() : 0;
    const Entity* const pActive = players.GetActivePlayer();
    for (int i = 0; i < ChatSeats::Size(); ++i)
    {
        const PlayerSetupSlot& slot = players.GetPlayerSetupSlot(i);
        ChatSeat& seat = seats[i];
        seat.isHuman = slot.IsHuman();
        seat.networkPlayerID = slot.networkPlayerID;
        seat.isLocal = slot.IsLocalPlayer(connectedID);
        seat.isAtPeace = pActive != nullptr && pActive->GetIPlayerPtr()->IsAtPeaceWithOther(i);
        const IPlayer* const pPlayer = GetPlayer(i);
        // The name comes from the player entity where there is one and from the lobby slot
        // otherwise. This is the name that whispers are matched against and that Tab completes.
        seat.name = pPlayer != nullptr ? pPlayer->GetName() : std::wstring(slot.name.GetText());
    }
}

// Tries the line as chat first and handles the parser's other results only if it has no
// recipients. A plain line always has them, so the second part deals with ignore, help, friends
// and whispers that found nobody. The entry's text is replaced at the very end, after the parser
// has read it.
void ChatWindow::SendText()
{
    const ChatParser::Result result = m_Entry.GetParser().Classify();
    // What the entry keeps for the next line: the allies' prefix after an allies' line, the
    // whisper's after a whisper, so that the next line goes the same way.
    ChatParser::Text kept;
    if (result.type == ChatParser::RESULT_ALLIES)
    {
        kept = ChatParser::BuildAllies();
    }
    else if (result.type == ChatParser::RESULT_WHISPER || result.type == ChatParser::RESULT_WHISPER_ALLY)
    {
        kept = ChatParser::BuildWhisper(result.name);
    }
    ChatSeats seats;
    FillSeats(seats);
    const int activeIndex = GetActivePlayerIndex();
    ChatRecipients recipients;
    // The parser's result type is used directly as the message kind, here and in the command, so
    // its numbers must stay equal to those of ChatMessageType.
    const bool isAddressed = FindChatRecipients(result.type, result.name, activeIndex, seats, recipients);
    if (isAddressed)
    {
        // An addressed line with no message sends nothing and reports nothing, but its prefix is
        // still kept. Typing only an allies' prefix therefore sets up the next line.
        if (!result.message.IsEmpty() && g_Game.HasGalaxy())
        {
            InGameChatMessageCommand command;
            command.message.AssignTruncated(result.message);
            command.fromPlayer = activeIndex;
            for (int i = 0; i < ChatRecipients::Size(); ++i)
            {
                command.sendToPlayer[i] = recipients[i];
            }
            command.messageType = result.type;
            g_Game.GetCommandSystem().SendCommand(command);
        }
    }
    else
    {
        switch (result.type)
        {
            case ChatParser::RESULT_IGNORE:
                if (!result.name.IsEmpty())
                {
                    // The same command adds and removes a name; the returned flag picks which of
                    // the two changes is reported.
                    const bool isAdded = g_Core.GetIgnoreSystem().Toggle(result.name);
                    const ChatLine line = g_Game.GetChatFormatter().FormatIgnoreChange(result.name, isAdded);
                    AddMessage(line.text, line.color);
                }
                break;
            case ChatParser::RESULT_HELP:
                AddSystemMessage(Localized(L"IDSChatFormatHelp"));
                break;
            case ChatParser::RESULT_WHISPER:
            case ChatParser::RESULT_WHISPER_ALLY:
                // Placeholder: a name no seat here has goes to the online service, when it is connected.
                AddSystemMessage(FormatLine(L"IDSChatFormatUnknownPlayer", result.name, L"").c_str());
                break;
            case ChatParser::RESULT_FRIENDS:
            case ChatParser::RESULT_WHISPER_FRIEND:
                // Placeholder: friends' lines go to the online service, when it is connected.
                AddSystemMessage(Localized(L"IDSChatFormatNotInGame"));
                break;
            // An allies' line without a valid active player ends here and is dropped silently.
            default:
                break;
        }
    }
    m_Entry.SetText(kept);
}

// With a fade start of 10 and a duration of 2, the alpha is 1 until 10, 0.5 at 11 and 0 from 12
// on; at 13 the formula gives -0.5, which the clamp raises to 0.
float ChatWindow::GetLineAlpha(const Line& line, double now)
{
    if (now < line.fadeStart)
    {
        return 1.0f;
    }
    // A duration of zero makes the line vanish at once, and must be caught before the division
    // below.
    if (line.fadeDuration <= 0.0f)
    {
        return 0.0f;
    }
    const double alpha = 1.0 - (now - line.fadeStart) / line.fadeDuration;
    return static_cast<float>(std::clamp(alpha, 0.0, 1.0));
}

bool ChatWindow::IsListShown(double now) const
{
    return !m_Lines.empty() && GetLineAlpha(m_Lines.back(), now) > 0.0f;
}

// Gives the whole queue one common start, so after this old and new lines stay visible equally
// long. Each line keeps its own fade duration.
void ChatWindow::RestartFadeClocks()
{
    const double fadeStart = WindowTime::Now() + m_MessageVisibleTime;
    for (Line& line : m_Lines)
    {
        line.fadeStart = fadeStart;
    }
}

// An open screen takes precedence over the display's height, and a height of exactly 768 still
// counts as low resolution. The area is centred: on a display from 0 to 1920, a width of 600 gives
// a left edge of 960 - 300 = 660.
Rectangle ChatWindow::ComputeArea(const Rectangle& display, bool isScreenOpen) const
{
    const AreasDef& def = isScreenOpen                              ? m_EmbeddedAreasDef
                          : display.m_Bottom - display.m_Top <= 768 ? m_LowResFloatingAreasDef
                                                                    : m_HighResFloatingAreasDef;
    const int left = display.m_Left + (display.m_Right - display.m_Left) / 2 - def.size.width / 2;
    return Rectangle(left, def.offsetFromTop, left + def.size.width, def.offsetFromTop + def.size.height);
}

void ChatWindow::PlaceChildren()
{
    const Rectangle& area = GetRect();
    m_Entry.SetRect(Rectangle(area.m_Left, area.m_Top, area.m_Right, area.m_Top + m_TextEntryHeight));
}

void ChatWindow::Render(const CursorCoord&)
{
    if (!HasParent())
    {
        return;
    }
    const Rectangle area = ComputeArea(GetParent()->GetRect(), g_HUD.IsAnyScreenVisible());
    const Rectangle& current = GetRect();
    // Acting only on a real change matters because the branch resets the scroll offset; done each
    // frame, it would undo the player's scrolling.
    if (area.m_Left != current.m_Left || area.m_Top != current.m_Top || area.m_Right != current.m_Right ||
        area.m_Bottom != current.m_Bottom)
    {
        SetRect(area);
        PlaceChildren();
        m_ScrollFromEnd = 0;
    }
    const double now = WindowTime::Now();
    if (!IsListShown(now))
    {
        return;
    }
    const Rectangle list(area.m_Left, area.m_Top + m_TextListTopOffset, area.m_Right, area.m_Bottom);
    // At least one row is drawn even if the list area is lower than a line. A height of 100 gives
    // 100 / 18 = 5 rows.
    const int rows = std::max(1, (list.m_Bottom - list.m_Top) / LINE_HEIGHT);
    const int count = static_cast<int>(m_Lines.size());
    const int last = std::max(0, count - m_ScrollFromEnd);
    const int first = std::max(0, last - rows);
    for (int i = first; i < last; ++i)
    {
        const Line& line = m_Lines[static_cast<size_t>(i)];
        const float alpha = GetLineAlpha(line, now);
        if (alpha <= 0.0f)
        {
            // A faded line still takes up its row, since the position comes from its index. The
            // lines below it do not jump up as it disappears.
            continue;
        }
        const int top = list.m_Top + (i - first) * LINE_HEIGHT;
        Color color = line.color;
        color.a *= alpha * GetAlpha();
        PaintText(line.text.c_str(), Rectangle(list.m_Left, top, list.m_Right, top + LINE_HEIGHT), TextFormat::H_LEFT,
                  true, FontID::ChatListItem, color);
    }
}

// Handles only the Enter that opens the entry. Once it is open, Enter belongs to the entry itself
// and is not consumed here.
bool ChatWindow::OnKeyboardEvent(const KeyboardEventInfo& event)
{
    // Another window that takes the typed keys (the rename window, a name typed in the escape menu)
    // keeps its Enter.
    if (!m_IsEntryOpen && event.GetKey() == Key::ENTER && g_Game.HasGalaxy() && !g_HUD.IsKeyboardCaptured())
    {
        OpenTextEntry();
        return true;
    }
    return false;
}

// Scrolls only while the entry is open and the cursor is over the window; otherwise the wheel is
// left for others. Scrolling also restarts the fade, so lines do not vanish while they are being
// read.
bool ChatWindow::OnScrollWheelMoved(const CursorCoord& cursor, float value)
{
    const Rectangle& area = GetRect();
    if (!m_IsEntryOpen || !area.IsPointInside(cursor.x, cursor.y))
    {
        return false;
    }
    RestartFadeClocks();
    const int step = value > 0.0f ? 1 : -1;
    // Stops one short of the line count, so at least the oldest line stays in view: 20 lines allow
    // an offset of up to 19. With no lines the limit is 0.
    m_ScrollFromEnd = std::clamp(m_ScrollFromEnd + step, 0, std::max(0, static_cast<int>(m_Lines.size()) - 1));
    return true;
}

} // namespace Yarv
