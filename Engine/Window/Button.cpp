/*
 * Turns cursor releases, Enter and a pad button into presses, and paints a button from layered
 * brushes. The three input handlers all lead to Press, which logs, plays the sound and then tells
 * the callback; the key and pad handlers act only while the button has the focus. Painting is
 * separate: Render passes the button to the window implementation, while PaintLayers works from
 * its arguments and the painter's cursor button state.
 */
#include "Engine/Window/Button.h"

#include "Engine/Debug/Report.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/GamePadEvent.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/WindowImpl.h"
#include "Engine/Window/WindowPainter.h"

namespace Yarv
{

namespace ButtonPressType
{

const wchar_t* GetName(int value)
{
    switch (value)
    {
        case ENTER_KEY:
            return L"ENTER_KEY";
        case CURSOR_BUTTON_0:
            return L"CURSOR_BUTTON_0";
        case CURSOR_BUTTON_1:
            return L"CURSOR_BUTTON_1";
        case GAMEPAD_ACCEPT:
            return L"GAMEPAD_ACCEPT";
        default:
            ASSERT(false);
            return nullptr;
    }
}

// An unknown value asserts and then counts as secondary.
bool IsPrimary(int value)
{
    switch (value)
    {
        case ENTER_KEY:
        case CURSOR_BUTTON_0:
        case GAMEPAD_ACCEPT:
            return true;
        case CURSOR_BUTTON_1:
            return false;
        default:
            ASSERT(false);
            return false;
    }
}

} // namespace ButtonPressType

Button::Button(const wchar_t* name, ButtonCallback* pCallback) : Window(name), m_pButtonCallback(pCallback) {}

bool Button::OnCursorUp(const CursorCoord&, int button)
{
    if (button == 0)
    {
        Press(ButtonPressType::CURSOR_BUTTON_0);
    }
    else if (button == 1)
    {
        Press(ButtonPressType::CURSOR_BUTTON_1);
    }
    // Releases of other cursor buttons are used up too, without a press.
    return true;
}

bool Button::OnKeyboardEvent(const KeyboardEventInfo& event)
{
    if (HasFocus() && event.GetKey() == Key::ENTER)
    {
        Press(ButtonPressType::ENTER_KEY);
        return true;
    }
    return false;
}

bool Button::OnGamePadButton(const GamePadEvent& input)
{
    if (HasFocus() && input.GetButton() == 0)
    {
        Press(ButtonPressType::GAMEPAD_ACCEPT);
        return true;
    }
    return false;
}

void Button::Render(const CursorCoord&)
{
    WindowImpl::Get().PaintButton(*this);
}

void Button::AddToFocusWindow()
{
    if (HasParent())
    {
        AddToNearestFocusWindow(GetParent(), this);
    }
}

void Button::Press(ButtonPressType::Enum pressType)
{
    LOG(L"Window(%s) Button Press from %s.\n", GetName(), ButtonPressType::GetName(pressType));
    g_SoundSystem.PlayUISound(UISoundType::ButtonPress);
    // The callback comes last, and nothing of the button is touched after it. Without one, the
    // press is just logged and heard.
    if (m_pButtonCallback != nullptr)
    {
        m_pButtonCallback->OnButtonPressed(*this, pressType);
    }
}

// Paints back to front: underlay, picture, overlay. alpha reaches just the underlay and overlay,
// so a fading button needs its picture's alpha in pictureColor.
void Button::PaintLayers(bool isEnabled, bool isOn, bool isFocused, const Rectangle& area, float alpha,
                         const CursorCoord& cursor, const Brush* pUnderlayWhenOn, const Brush* pUnderlayWhenOff,
                         const Brush* pOverlayWhenOn, const Brush* pOverlayWhenOff, const Brush* pPicture,
                         const Color& pictureColor, int pictureOffsetX, int pictureOffsetY, int pressedOffsetX,
                         int pressedOffsetY) const
{
    BrushInfo underlay;
    underlay.pBrush = isOn ? pUnderlayWhenOn : pUnderlayWhenOff;
    underlay.area = area;
    underlay.color = Color(1.0f, 1.0f, 1.0f, alpha);
    underlay.drawType = BrushDrawType::NATURAL;
    underlay.isEnabled = isEnabled;
    underlay.isFocused = isFocused;
    g_WindowPainter.PaintBrush(underlay);
    if (pPicture != nullptr)
    {
        // The edges do not count as inside: with m_Left 10 and m_Right 20, x must be 11 to 19.
        const bool isStrictlyInside =
            area.m_Left < cursor.x && cursor.x < area.m_Right && area.m_Top < cursor.y && cursor.y < area.m_Bottom;
        // A button that is on has its picture shifted as pressed wherever the cursor is.
        const bool isPressed = isOn || (g_WindowPainter.IsCursorButtonHeld() && isStrictlyInside);
        const int dx = pictureOffsetX + (isPressed ? pressedOffsetX : 0);
        const int dy = pictureOffsetY + (isPressed ? pressedOffsetY : 0);
        BrushInfo picture;
        picture.pBrush = pPicture;
        // Opposite sides move by the same amount, so the size stays and the centred picture
        // shifts: left 100, offset 2 and pressed offset 1 give 103, or 102 when not pressed.
        picture.area = Rectangle(area.m_Left + dx, area.m_Top + dy, area.m_Right + dx, area.m_Bottom + dy);
        picture.color = pictureColor;
        picture.drawType = BrushDrawType::NATURAL;
        picture.isEnabled = isEnabled;
        picture.isFocused = isFocused;
        g_WindowPainter.PaintBrush(picture);
    }
    BrushInfo overlay;
    overlay.pBrush = isOn ? pOverlayWhenOn : pOverlayWhenOff;
    overlay.area = area;
    overlay.color = Color(1.0f, 1.0f, 1.0f, alpha);
    overlay.drawType = BrushDrawType::NATURAL;
    // The overlay is painted as enabled even on a disabled button; the layers below follow
    // isEnabled.
    overlay.isEnabled = true;
    overlay.isFocused = isFocused;
    g_WindowPainter.PaintBrush(overlay);
}

} // namespace Yarv
