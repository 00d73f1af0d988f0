/*
 * Edits one line of text in a fixed buffer, with a caret and an anchor whose span is the
 * selection; when they are equal nothing is selected. Keyboard events become edits or caret moves,
 * each of which scrolls the view through KeepCaretVisible, and edits then notify the callback.
 * Cursor presses place the caret, and Render lets it follow the cursor while a selection is being
 * dragged. Widths are measured on the displayed form, so masked passwords, clicks and caret agree.
 * ComputeRenderInfo turns this state into positioned runs for painting.
 */
#include "Engine/Window/TextEntry.h"

#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/String/String.h"
#include "Engine/Window/Clipboard.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/WindowImpl.h"

#include <algorithm>

namespace Yarv
{

namespace
{

// True for the characters Windows bars from file names, and for null, backspace and tab. Typing
// drops those control codes by its own test, so they matter here for pasted text.
bool IsRefusedInFileName(wchar_t character)
{
    switch (character)
    {
        case L'\\':
        case L'/':
        case L':':
        case L'*':
        case L'?':
        case L'"':
        case L'<':
        case L'>':
        case L'|':
        case 0:
        case 8:
        case 9:
            return true;
        default:
            return false;
    }
}

} // namespace

TextEntry::TextEntry(const wchar_t* name) : Window(name), m_FontId(FontID::TextEntry) {}

const Font* TextEntry::GetFont() const
{
    return g_FontSystem.GetFont(static_cast<FontID::Enum>(m_FontId));
}

Color TextEntry::GetTextColor() const
{
    // The window's alpha scales the text's own, so a text alpha of 0.8 in a window at 0.5 is drawn
    // at 0.4.
    return Color(m_TextColor.r, m_TextColor.g, m_TextColor.b, m_TextColor.a * GetAlpha());
}

int TextEntry::GetTextWidth(const wchar_t* text) const
{
    const Font* pFont = GetFont();
    // Without a font all text measures 0.
    return pFont != nullptr ? pFont->GetTextWidth(text) : 0;
}

// Replaces the text, cut to the maximum length, and puts the caret at the end with nothing
// selected. The callback is not notified, so a handler may call this without triggering itself.
void TextEntry::SetText(const wchar_t* text)
{
    const int length = String::GetLength(text);
    if (length > m_MaxTextLength)
    {
        LOG(L"Text is too large for TextEntry.");
        String::CopySubString(m_Text.GetStringBuffer(), text, 0, m_MaxTextLength);
    }
    else
    {
        m_Text = text;
    }
    m_Caret = GetTextLength();
    m_Anchor = m_Caret;
    KeepCaretVisible();
}

void TextEntry::SelectAll()
{
    m_Anchor = 0;
    // The caret goes to the end, not the start, so a long text is scrolled to show its tail.
    m_Caret = GetTextLength();
    KeepCaretVisible();
}

void TextEntry::SetMaxTextLength(int maxTextLength)
{
    ASSERT_TEXT(maxTextLength < BUFFER_SIZE, L"maxTextLength < m_Text.GetBufferSize()");
    // One place stays reserved for the terminator. Text already longer than the new limit is not
    // cut.
    m_MaxTextLength = std::clamp(maxTextLength, 0, BUFFER_SIZE - 1);
}

void TextEntry::SetCallback(TextEntryCallback* pCallback)
{
    ASSERT_TEXT(m_callback == nullptr, L"m_callback == NULL");
    // The first callback stays; a later one is not taken.
    if (m_callback == nullptr)
    {
        m_callback = pCallback;
    }
}

void TextEntry::NotifyTextChanged()
{
    if (m_callback != nullptr)
    {
        m_callback->OnTextChanged(*this);
    }
}

// ---- Editing ----

void TextEntry::DeleteSelection()
{
    if (!HasSelection())
    {
        return;
    }
    const int start = GetSelectionStart();
    const int length = GetSelectionLength();
    wchar_t* text = m_Text.GetText();
    const int total = GetTextLength();
    // Closes the gap by moving the tail together with its terminator, hence the + 1. Removing two
    // characters at 1 from "abcdef" copies "def" to 1 and leaves "adef". A forward copy is right
    // because the destination lies before the source.
    std::copy(text + start + length, text + total + 1, text + start);
    m_Caret = start;
    m_Anchor = start;
    KeepCaretVisible();
    // Notified last, so the handler sees text, caret and view already consistent.
    NotifyTextChanged();
}

// Replaces the selection with count copies of the character. The filters are asked once for the
// key, but each inserted copy sends its own notification.
void TextEntry::InsertCharacter(wchar_t character, int count)
{
    // The selection goes even when the character is then refused.
    DeleteSelection();
    // Codes up to 31 are control characters and are not text.
    bool isAllowed = character > 31;
    if (isAllowed && m_IsFileName && IsRefusedInFileName(character))
    {
        isAllowed = false;
    }
    // Digits-only takes precedence: the callback is then not asked.
    if (isAllowed && m_IsDigitsOnly)
    {
        isAllowed = String::IsDigit(character);
    }
    else if (isAllowed && m_callback != nullptr)
    {
        isAllowed = m_callback->IsCharacterAllowed(*this, character);
    }
    if (!isAllowed)
    {
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        // Read again for each copy, since the previous one lengthened the text and the callback
        // may have changed it.
        const int length = GetTextLength();
        if (length >= m_MaxTextLength)
        {
            LOG(L"TextEntry (%s): Max text length reached while adding character.\n", GetName());
            continue;
        }
        wchar_t* text = m_Text.GetText();
        // Opens a gap of one, terminator included. The ranges overlap toward the end, so the copy
        // must run backward or it would overwrite characters not yet moved.
        std::copy_backward(text + m_Caret, text + length + 1, text + length + 2);
        text[m_Caret] = character;
        ++m_Caret;
        m_Anchor = m_Caret;
        KeepCaretVisible();
        NotifyTextChanged();
    }
}

// Clamps, so callers may overshoot: Left with a repeat of 5 from index 2 asks for -3 and lands on
// 0. When not extending, the anchor follows and the selection collapses.
void TextEntry::MoveCaret(int caret, bool isExtending)
{
    m_Caret = std::clamp(caret, 0, GetTextLength());
    if (!isExtending)
    {
        m_Anchor = m_Caret;
    }
    KeepCaretVisible();
}

// Goes back over one run of characters of the same class, alphanumeric or not. In "ab cd" the
// caret goes from 5 to 3, then to 2 across the space, then to 0.
int TextEntry::FindWordLeft() const
{
    const wchar_t* text = m_Text.GetText();
    const int length = GetTextLength();
    auto isWord = [&](int i) { return i >= 0 && i < length && String::IsAlphaNumeric(text[i]); };
    int position = m_Caret;
    const bool wordClass = isWord(position - 1);
    while (position > 0 && isWord(position - 1) == wordClass)
    {
        --position;
    }
    return position;
}

int TextEntry::FindWordRight() const
{
    const wchar_t* text = m_Text.GetText();
    const int length = GetTextLength();
    auto isWord = [&](int i) { return i >= 0 && i < length && String::IsAlphaNumeric(text[i]); };
    // The class is taken from the character after the next one, so a single space is passed
    // together with the word behind it: in "ab cd" the caret goes from 0 to 2, then straight to 5.
    // At the end of the text this starts beyond the length, which the final min corrects.
    int position = m_Caret + 1;
    const bool wordClass = isWord(position);
    while (position < length && isWord(position) == wordClass)
    {
        ++position;
    }
    return std::min(position, length);
}

void TextEntry::CopySelection() const
{
    // The selection has no terminator of its own inside m_Text, so it is copied out first.
    FixedString<BUFFER_SIZE> selection;
    String::CopySubString(selection.GetStringBuffer(), m_Text, GetSelectionStart(), GetSelectionLength());
    Clipboard::SetText(selection);
}

void TextEntry::Paste()
{
    wchar_t pasted[BUFFER_SIZE];
    // Leaves an empty string to work with should the clipboard write nothing.
    pasted[0] = 0;
    Clipboard::GetText(pasted, BUFFER_SIZE);
    DeleteSelection();
    int inserted = 0;
    for (int i = 0; pasted[i] != 0; ++i)
    {
        if (GetTextLength() >= m_MaxTextLength)
        {
            break;
        }
        // A name that becomes a path keeps its separators out, pasted or typed.
        if (m_IsFileName && IsRefusedInFileName(pasted[i]))
        {
            continue;
        }
        wchar_t* text = m_Text.GetText();
        const int length = GetTextLength();
        // m_Caret stays put during the loop, so the characters inserted so far are added to find
        // the next place: from caret 3, the second one goes to 4.
        const int at = m_Caret + inserted;
        std::copy_backward(text + at, text + length + 1, text + length + 2);
        text[at] = pasted[i];
        ++inserted;
    }
    // One notification covers the whole pasted run, after any that deleting the selection sent.
    if (inserted > 0)
    {
        m_Caret += inserted;
        m_Anchor = m_Caret;
        KeepCaretVisible();
        NotifyTextChanged();
    }
    else if (pasted[0] != 0 && GetTextLength() >= m_MaxTextLength)
    {
        LOG(L"TextEntry (%s): Max text length reached while pasting text.", GetName());
    }
}

bool TextEntry::OnKeyboardEvent(const KeyboardEventInfo& event)
{
    // A repeat count of 0 still means one key press.
    const int count = std::max(event.GetRepeat(), 1);
    // The modifiers are read as the event is handled; the event does not carry them.
    const bool isShift = event.IsShiftDown();
    switch (event.GetKey())
    {
        case Key::CHARCODE:
            InsertCharacter(event.GetCharCode(), count);
            return true;
        case Key::SPACE:
            InsertCharacter(L' ', count);
            return true;
        case Key::BACKSPACE:
            // With a repeat count, the first pass removes a selection whole and the others take
            // one character each.
            for (int i = 0; i < count; ++i)
            {
                if (HasSelection())
                {
                    DeleteSelection();
                }
                else if (m_Caret > 0)
                {
                    // A single character is deleted by selecting it first, so DeleteSelection does
                    // all the removing: from caret 3 the anchor becomes 2 and the character at 2
                    // goes.
                    m_Anchor = m_Caret - 1;
                    DeleteSelection();
                }
            }
            return true;
        case Key::DELETE:
            for (int i = 0; i < count; ++i)
            {
                if (HasSelection())
                {
                    DeleteSelection();
                }
                else if (m_Caret < GetTextLength())
                {
                    // Selects the character after the caret; the selection then starts at the
                    // caret, which therefore stays where it is.
                    m_Anchor = m_Caret + 1;
                    DeleteSelection();
                }
            }
            return true;
        case Key::LEFT:
        case Key::RIGHT:
        {
            const bool isLeft = event.GetKey() == Key::LEFT;
            if (event.IsControlDown())
            {
                // A word jump is made once, whatever the repeat count.
                MoveCaret(isLeft ? FindWordLeft() : FindWordRight(), isShift);
                return true;
            }
            // A plain arrow only drops the selection, leaving the caret at the end it already
            // occupies, whichever arrow was pressed.
            if (!isShift && HasSelection())
            {
                m_Anchor = m_Caret;
                KeepCaretVisible();
                return true;
            }
            MoveCaret(m_Caret + (isLeft ? -count : count), isShift);
            return true;
        }
        case Key::HOME:
            MoveCaret(0, isShift);
            return true;
        case Key::END:
            MoveCaret(GetTextLength(), isShift);
            return true;
        case Key::CUT:
            // The copy has to come first, as the deletion removes what it reads.
            CopySelection();
            DeleteSelection();
            return true;
        case Key::COPY:
            CopySelection();
            return true;
        case Key::PASTE:
            Paste();
            return true;
        default:
            // Other keys, such as Tab or Return, are reported as unhandled.
            return false;
    }
}

// ---- Layout ----

void TextEntry::GetDisplayedText(int first, int count, FixedString<512>& out) const
{
    // Both values are clamped, so a start past the end or a negative count yields an empty string
    // and callers need not check.
    first = std::clamp(first, 0, GetTextLength());
    count = std::clamp(count, 0, GetTextLength() - first);
    if (!m_IsPassword)
    {
        String::CopySubString(out.GetStringBuffer(), m_Text, first, count);
        return;
    }
    out = L"";
    const wchar_t* mask = WindowImpl::Get().GetPasswordCharacter();
    // The mask is appended once per character, so the mask reveals the number of characters but
    // not the text.
    for (int i = 0; i < count; ++i)
    {
        String::Append(out.GetStringBuffer(), mask);
    }
}

int TextEntry::GetDisplayedWidth(int first, int count) const
{
    FixedString<512> displayed;
    GetDisplayedText(first, count, displayed);
    return GetTextWidth(displayed);
}

void TextEntry::KeepCaretVisible()
{
    // A caret left of the view becomes its first character.
    if (m_Caret < m_FirstVisible)
    {
        m_FirstVisible = m_Caret;
        return;
    }
    Rectangle textArea;
    WindowImpl::Get().GetTextEntryContentArea(textArea, GetRect());
    const int textStart = textArea.m_Left + GetTextWidth(m_LeadingText);
    const int room = textArea.m_Right - textStart;
    // Drops characters from the left until the part up to the caret fits. With characters 10 wide,
    // room for 50 and the caret at 8, the first visible index goes from 0 to 3. The length check
    // ends the loop even when the leading text leaves negative room.
    while (m_FirstVisible < GetTextLength() && GetDisplayedWidth(m_FirstVisible, m_Caret - m_FirstVisible) > room)
    {
        ++m_FirstVisible;
    }
}

int TextEntry::GetCharacterIndexAt(int x) const
{
    Rectangle textArea;
    WindowImpl::Get().GetTextEntryContentArea(textArea, GetRect());
    const int textStart = textArea.m_Left + GetTextWidth(m_LeadingText);
    const int length = GetTextLength();
    for (int i = m_FirstVisible; i < length; ++i)
    {
        // The boundary is the middle of each character, so a click goes to the nearer side. With
        // text starting at 100 and characters 10 wide, 104 gives index 0 and 105 gives index 1.
        // Anything beyond the last middle gives the end of the text.
        const int boundary =
            textStart + GetDisplayedWidth(m_FirstVisible, i - m_FirstVisible) + GetDisplayedWidth(i, 1) / 2;
        if (boundary > x)
        {
            return i;
        }
    }
    return length;
}

bool TextEntry::OnCursorDown(const CursorCoord& position, int)
{
    // Read before SetFocus, which would otherwise hide that this click brought the focus.
    const bool hadFocus = HasFocus();
    if (GetFocusWindow() != nullptr)
    {
        SetFocus();
    }
    m_Caret = GetCharacterIndexAt(position.x);
    // With Shift held the anchor stays, so the click extends the selection.
    if (!KeyboardEventInfo::IsShiftDown())
    {
        m_Anchor = m_Caret;
        // A click behind the text that also brings the focus selects everything, ready to be typed
        // over.
        if (!hadFocus && m_Caret >= GetTextLength())
        {
            m_Anchor = 0;
        }
    }
    KeepCaretVisible();
    m_IsSelecting = true;
    return ConsumesCursorInput();
}

void TextEntry::Render(const CursorCoord& position)
{
    // Advanced before painting, so caretAlpha in ComputeRenderInfo is current for this frame.
    m_CaretBlinkGate.Update(WindowImpl::Get().GetCaretBlinkRate(), true);
    WindowImpl::Get().PaintTextEntry(*this);
    if (m_IsSelecting)
    {
        // Only the caret follows the cursor; the anchor keeps the other end. This comes after
        // painting, so the change shows in the next frame.
        m_Caret = GetCharacterIndexAt(position.x);
        KeepCaretVisible();
    }
}

void TextEntry::AddToFocusWindow()
{
    if (HasParent())
    {
        AddToNearestFocusWindow(GetParent(), this);
    }
}

// Splits the visible text into leading text and the parts before, inside and after the selection,
// laid end to end from the left edge of the text area.
TextEntryRenderInfo TextEntry::ComputeRenderInfo() const
{
    TextEntryRenderInfo info;
    Rectangle textArea;
    WindowImpl::Get().GetTextEntryContentArea(textArea, GetRect());
    info.textAreaRight = textArea.m_Right;
    const int length = GetTextLength();
    // The part of a selection scrolled out on the left is left out: with the first visible index 3
    // and a selection from 1 to 5, the run before it is empty and the selection run covers 3 to 5.
    const int selectionStart = std::max(GetSelectionStart(), m_FirstVisible);
    const int selectionEnd = std::max(GetSelectionStart() + GetSelectionLength(), m_FirstVisible);
    info.runs[TextEntryRenderInfo::LEADING] = m_LeadingText;
    GetDisplayedText(m_FirstVisible, selectionStart - m_FirstVisible, info.runs[TextEntryRenderInfo::BEFORE_SELECTION]);
    GetDisplayedText(selectionStart, selectionEnd - selectionStart, info.runs[TextEntryRenderInfo::SELECTION]);
    GetDisplayedText(selectionEnd, length - selectionEnd, info.runs[TextEntryRenderInfo::AFTER_SELECTION]);
    int x = textArea.m_Left;
    int beforeSelectionStart = x;
    for (int run = 0; run < TextEntryRenderInfo::RUN_COUNT; ++run)
    {
        FixedString<512>& text = info.runs[run];
        int textLength = text.GetLength();
        // Cut from the end until the run fits the room left.
        while (textLength > 0 && GetTextWidth(text) >= textArea.m_Right - x)
        {
            text.GetText()[--textLength] = 0;
        }
        const int width = GetTextWidth(text);
        if (run == TextEntryRenderInfo::BEFORE_SELECTION)
        {
            beforeSelectionStart = x;
        }
        info.runAreas[run] = Rectangle(x, textArea.m_Top, x + width, textArea.m_Bottom);
        // Each run starts where the previous one ended, so what one run uses is no longer
        // available to those behind it.
        x += width;
    }
    info.isCaretShown = IsEnabledInTree() && HasFocus();
    // Measured from the start of the entry's own text, past the leading text, because the caret
    // may stand at either end of the selection.
    const int caretLeft = beforeSelectionStart + GetDisplayedWidth(m_FirstVisible, m_Caret - m_FirstVisible);
    info.caretArea =
        Rectangle(caretLeft, textArea.m_Top, caretLeft + WindowImpl::Get().GetCaretWidth(), textArea.m_Bottom);
    info.caretAlpha = m_CaretBlinkGate.GetValue();
    return info;
}

} // namespace Yarv
