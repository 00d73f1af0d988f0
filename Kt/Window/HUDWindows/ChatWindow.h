#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Network/ChatParser.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/Window.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Yarv
{

class ChatWindow;
class WindowDefs;

// The kinds of chat line a player sends; the values travel in the chat command.
namespace ChatMessageType
{
enum Enum : int32_t
{
    ToAll = 2,
    ToAllies = 3,
    ToOne = 5,
    ToOneAlly = 6,
};
} // namespace ChatMessageType

// What the chat window knows of a normal player's lobby seat when it addresses a line.
struct ChatSeat
{
    bool isHuman = false;
    int32_t networkPlayerID = 0;
    // The seat of this machine's user.
    bool isLocal = false;
    // At peace with the active player.
    bool isAtPeace = false;
    std::wstring name;
};
using ChatSeats = FixedArray<ChatSeat, 10>;
using ChatRecipients = FixedArray<bool, 10>;

// Who a typed line goes to. Kind 2 (plain text) reaches everybody; kind 3 ("/a") the sender and
// everybody at peace with it; kinds 5 and 6 ("/w name", "/wa name", "/r") the sender and the first
// human seat of another machine, joined over the network, whose name matches ignoring case. False,
// with no recipient, for any other kind and for a whisper to a name no such seat has.
bool FindChatRecipients(int kind, const wchar_t* name, int activePlayer, const ChatSeats& seats,
                        ChatRecipients& recipients);

// The chat and notice lines of a running game near the top of the screen, and the one-line entry in
// which the player types chat. Lines fade out on their own after the layout's visible time (real
// time: a paused game fades them too); opening the entry brings them all back. Typed lines are
// parsed and sent as a chat command to the players they address; others' lines arrive when that
// command executes.
class ChatWindow : public Window, public Archivable
{
public:
    static constexpr const wchar_t* DEF_NAME = L"ChatWindow";
    static constexpr int MAX_ENTRY_LENGTH = 199;
    static constexpr int MAX_LINE_COUNT = 10000;
    static constexpr int LINE_HEIGHT = 18;

    struct AreasDef : public Archivable
    {
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        int offsetFromTop = 0;
        IntSize size;
    };

    struct Line
    {
        std::wstring text;
        Color color;
        double fadeStart = 0.0;
        float fadeDuration = 0.0f;
    };

    ChatWindow();
    ~ChatWindow() override;

    void StartUp(WindowDefs& defs);
    void ShutDown(WindowDefs& defs);
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void AddMessage(const wchar_t* text, const Color& color);
    // A notice of this machine (saved game, screenshot, reload), in the system colour, silent.
    void AddSystemMessage(const wchar_t* text);
    void AddNoticeWithSound(const wchar_t* text, const Color& color);
    // A player's chat line as its command executes here; recipients name the whisper's target on
    // the sender's own echo.
    void AddPlayerMessage(int messageType, int senderIndex, const wchar_t* text, const ChatRecipients& recipients);

    void OpenTextEntry();
    void CloseTextEntry();
    bool IsTextEntryOpen() const { return m_IsEntryOpen; }
    void Clear();
    // Sends what the entry holds, as Enter does.
    void SendText();
    void SetEntryText(const wchar_t* text) { m_Entry.SetText(text); }
    const wchar_t* GetEntryText() const { return m_Entry.TextEntry::GetText(); }

    int GetLineCount() const { return static_cast<int>(m_Lines.size()); }
    const Line& GetLine(int index) const { return m_Lines[static_cast<size_t>(index)]; }
    // 1 before the line's fade starts, then falling to 0 over its fade duration.
    static float GetLineAlpha(const Line& line, double now);
    // Whether the list shows at all: only while its newest line has not faded.
    bool IsListShown(double now) const;
    // The area of the window for a display, and whether a full screen is open.
    Rectangle ComputeArea(const Rectangle& display, bool isScreenOpen) const;

    void Render(const CursorCoord& cursor) override;
    bool OnKeyboardEvent(const KeyboardEventInfo& event) override;
    bool OnScrollWheelMoved(const CursorCoord& cursor, float value) override;
    bool OnCursorDown(const CursorCoord&, int) override { return false; }
    bool OnCursorUp(const CursorCoord&, int) override { return false; }

private:
    class Entry : public TextEntry, public ChatParserCallback
    {
    public:
        explicit Entry(ChatWindow& owner);
        bool OnKeyboardEvent(const KeyboardEventInfo& event) override;
        const wchar_t* GetText() override { return TextEntry::GetText(); }
        void SetText(const wchar_t* text) override { TextEntry::SetText(text); }
        void GetNames(int nameList, ChatParserNameVector& names) override;
        ChatParser& GetParser() { return m_Parser; }

    private:
        ChatWindow& m_Owner;
        ChatParser m_Parser;
        std::wstring m_Names[10];
    };

    void RestartFadeClocks();
    void PlaceChildren();
    void FillSeats(ChatSeats& seats) const;

    float m_MessageVisibleTime = 0.0f;
    float m_MessageFadeTime = 0.0f;
    int m_TextEntryHeight = 0;
    int m_TextListTopOffset = 0;
    AreasDef m_LowResFloatingAreasDef;
    AreasDef m_HighResFloatingAreasDef;
    AreasDef m_EmbeddedAreasDef;
    std::deque<Line> m_Lines;
    int m_ScrollFromEnd = 0;
    FocusWindow m_FocusWindow;
    Entry m_Entry;
    bool m_IsEntryOpen = false;
};

} // namespace Yarv
