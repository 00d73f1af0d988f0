#pragma once

#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/TimeGate.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

class Font;
class TextEntry;

class TextEntryCallback
{
public:
    virtual ~TextEntryCallback() = default;
    virtual bool IsCharacterAllowed(const TextEntry&, wchar_t) { return true; }
    virtual void OnTextChanged(TextEntry&) {}
};

// What the window implementation draws of a text entry this frame: up to four runs of text (the
// leading text, the text before the selection, the selection, the text after it; the last three
// masked for passwords), where each goes, and the caret.
struct TextEntryRenderInfo
{
    enum Run : int
    {
        LEADING = 0,
        BEFORE_SELECTION = 1,
        SELECTION = 2,
        AFTER_SELECTION = 3,
        RUN_COUNT = 4,
    };
    FixedString<512> runs[RUN_COUNT];
    Rectangle runAreas[RUN_COUNT];
    int textAreaRight = 0;
    bool isCaretShown = false;
    Rectangle caretArea;
    float caretAlpha = 0.0f;
};

// The one-line text field: a caret, a selection made with Shift or by dragging, word moves with
// Control, cut, copy and paste through the system clipboard, filters for file names and digits,
// password masking, a length limit, and horizontal scrolling that keeps the caret in view. Typed
// characters arrive as the window system's text input, so keyboard layouts and input methods work.
// It draws nothing itself: the window implementation draws what ComputeRenderInfo gives.
//
// Pasted text is cut to the limit but not filtered: the filters judge typing only.
class TextEntry : public Window
{
public:
    static constexpr int BUFFER_SIZE = 512;

    explicit TextEntry(const wchar_t* name);

    void SetText(const wchar_t* text);
    const wchar_t* GetText() const { return m_Text; }
    int GetTextLength() const { return m_Text.GetLength(); }
    void SelectAll();
    void SetMaxTextLength(int maxTextLength);
    int GetMaxTextLength() const { return m_MaxTextLength; }
    void SetCallback(TextEntryCallback* pCallback);
    void SetIsPassword() { m_IsPassword = true; }
    void SetIsFileName() { m_IsFileName = true; }
    void SetIsDigitsOnly() { m_IsDigitsOnly = true; }
    bool IsPassword() const { return m_IsPassword; }
    void SetFontId(int fontId) { m_FontId = fontId; }
    int GetFontId() const { return m_FontId; }
    const Font* GetFont() const;
    Color GetTextColor() const;
    void SetTextColor(const Color& color) { m_TextColor = color; }
    bool DrawsBackdrop() const { return m_DrawsBackdrop; }
    void SetDrawsBackdrop(bool drawsBackdrop) { m_DrawsBackdrop = drawsBackdrop; }

    int GetCaret() const { return m_Caret; }
    int GetAnchor() const { return m_Anchor; }
    int GetFirstVisible() const { return m_FirstVisible; }
    int GetSelectionStart() const { return m_Anchor < m_Caret ? m_Anchor : m_Caret; }
    int GetSelectionLength() const { return m_Anchor < m_Caret ? m_Caret - m_Anchor : m_Anchor - m_Caret; }
    bool IsSelecting() const { return m_IsSelecting; }

    TextEntryRenderInfo ComputeRenderInfo() const;

    void OnRectChanged() override { m_FirstVisible = 0; }
    bool OnCursorDown(const CursorCoord& position, int button) override;
    bool OnCursorUp(const CursorCoord&, int) override { return true; }
    void OnAnyCursorUp(const CursorCoord&, int) override { m_IsSelecting = false; }
    bool OnKeyboardEvent(const KeyboardEventInfo& event) override;
    void Render(const CursorCoord& position) override;
    void AddToFocusWindow() override;

    // The character boundary under an x position (the drag selection and clicks).
    int GetCharacterIndexAt(int x) const;

protected:
    // The width of a text in the entry's font; tests measure with a font of their own.
    virtual int GetTextWidth(const wchar_t* text) const;

private:
    void InsertCharacter(wchar_t character, int count);
    void DeleteSelection();
    bool HasSelection() const { return m_Anchor != m_Caret; }
    void MoveCaret(int caret, bool isExtending);
    void KeepCaretVisible();
    int FindWordLeft() const;
    int FindWordRight() const;
    void CopySelection() const;
    void Paste();
    void NotifyTextChanged();
    void GetDisplayedText(int first, int count, FixedString<512>& out) const;
    int GetDisplayedWidth(int first, int count) const;

    int m_FontId;
    FixedString<BUFFER_SIZE> m_Text;
    FixedString<BUFFER_SIZE> m_LeadingText;
    int m_MaxTextLength = BUFFER_SIZE - 1;
    Color m_TextColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_DrawsBackdrop = true;
    bool m_IsPassword = false;
    int m_FirstVisible = 0;
    int m_Caret = 0;
    int m_Anchor = 0;
    TimeGate m_CaretBlinkGate;
    TextEntryCallback* m_callback = nullptr;
    bool m_IsSelecting = false;
    bool m_IsFileName = false;
    bool m_IsDigitsOnly = false;
};

} // namespace Yarv
