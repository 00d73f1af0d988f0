/*
 * Runs a modal dialog from opening to closing: visibility and its sounds, placement, painting and
 * input. Load reads areas relative to the box, and ToScreen shifts them by the centred corner for
 * the buttons and the painting. Buttons, keys and game pad lead to the OnAccept and OnCancel hooks
 * of the derived dialog, and closing ends in OnClosed. MessageWindow is a ready dialog that has to
 * be registered before Show has an effect.
 */
#include "Kt/Window/DialogWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/GamePadEvent.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

DialogWindow::DialogWindow(const wchar_t* name, int buttonsMode)
    : Window(name), m_CancelButton(L"cancelButton", this), m_AcceptButton(L"acceptButton", this),
      m_ButtonsMode(buttonsMode)
{
    SetFocusParent(this);
    FocusWindow::SetCallback(this);
    AddChild(&m_CancelButton);
    AddChild(&m_AcceptButton);
    // Mode 3 passes neither test, so both buttons stay hidden. This has to be settled before Load,
    // which reads a button's block only if the button is visible.
    m_CancelButton.SetIsVisible(buttonsMode == BUTTONS_BOTH || buttonsMode == BUTTONS_CANCEL);
    m_AcceptButton.SetIsVisible(buttonsMode == BUTTONS_BOTH || buttonsMode == BUTTONS_ACCEPT);
    // Every dialog starts closed, quietly.
    SetIsVisible(false);
}

DialogWindow::~DialogWindow()
{
    // The buttons are members, destroyed after this body, so the child list lets go of them while
    // they still exist.
    RemoveAllChildren();
}

// The base version asserts: a dialog with an accept button has to override this and OnAccept.
bool DialogWindow::GetIsAcceptButtonEnabled() const
{
    ASSERT(false);
    return false;
}

bool DialogWindow::OnAccept()
{
    ASSERT(false);
    return false;
}

// The sound depends on the old visibility, so it is tested before the change. Opening an open
// dialog is silent but still runs OnOpened.
void DialogWindow::Open()
{
    if (!IsVisible())
    {
        g_SoundSystem.PlayUISound(UISoundType::WindowOpen);
    }
    SetIsVisible(true);
    OnOpened();
}

// OnClosed runs even if the dialog was already closed, so an override has to cope with a call that
// had no Open before it.
void DialogWindow::Close()
{
    if (IsVisible())
    {
        g_SoundSystem.PlayUISound(UISoundType::WindowClose);
    }
    SetIsVisible(false);
    OnClosed();
}

// The caller makes sure that accepting is enabled. When OnAccept returns false the dialog stays
// open.
void DialogWindow::Accept()
{
    ASSERT_TEXT(GetIsAcceptButtonEnabled(), L"this->GetIsAcceptButtonEnabled()");
    if (OnAccept())
    {
        Close();
    }
}

// Centres the box in the parent, or in the dialog's own rectangle without one. A 600 by 400 box in
// a parent from (0, 0) to (1920, 1080) gets x = 960 - 300 = 660 and y = 540 - 200 = 340.
Point DialogWindow::GetBoxTopLeft() const
{
    const Rectangle parent = HasParent() ? GetParent()->GetRect() : GetRect();
    Point corner;
    corner.x = parent.m_Left + (parent.m_Right - parent.m_Left) / 2 - m_Size.x / 2;
    corner.y = parent.m_Top + (parent.m_Bottom - parent.m_Top) / 2 - m_Size.y / 2;
    return corner;
}

Rectangle DialogWindow::ToScreen(const Rectangle& area) const
{
    const Point corner = GetBoxTopLeft();
    return OffsetArea(area, corner.x, corner.y);
}

void DialogWindow::Load(Archive& archive)
{
    archive.ReadFloat(L"backdropDimPercentage", m_BackdropDimPercentage);
    archive.ReadSingleLine(L"backdropBrush", m_BackdropBrush);
    archive.ReadSingleLine(L"titleOverlayBrush", m_TitleOverlayBrush);
    archive.ReadIntPair(L"size", m_Size);
    archive.ReadRect(L"contentRefArea", m_ContentRefArea);
    archive.ReadRect(L"titleRefArea", m_TitleRefArea);
    archive.ReadRect(L"titleOverlayRefArea", m_TitleOverlayRefArea);
    if (m_CancelButton.IsVisible())
    {
        archive.ReadBlock(L"cancelButton", m_CancelButton);
    }
    if (m_AcceptButton.IsVisible())
    {
        archive.ReadBlock(L"acceptButton", m_AcceptButton);
    }
}

void DialogWindow::OnParentRectChanged()
{
    // The whole screen: the dialog dims it and takes every click.
    SetRect(g_MainWindow.GetRect());
    // Button areas are relative to the box, so they are placed again here. SetRect comes first
    // because GetBoxTopLeft falls back on the dialog's own rectangle.
    m_CancelButton.SetButtonRect(ToScreen(m_CancelButton.GetInternals().area));
    m_AcceptButton.SetButtonRect(ToScreen(m_AcceptButton.GetInternals().area));
}

// Paints from back to front: dimming, box, title, title overlay, focus frame. A null title drops
// the overlay as well; an empty one does not.
void DialogWindow::Render(const CursorCoord&)
{
    if (m_BackdropDimPercentage > 0.0f)
    {
        // The dimming fades with the dialog: alpha 0.5 and a dim value of 0.6 give 0.3.
        g_WindowPainter.PaintRectangle(
            g_MainWindow.GetRect(), Color(0.0f, 0.0f, 0.0f, GetAlpha() * m_BackdropDimPercentage), PaintBlend::NORMAL);
    }
    const Point corner = GetBoxTopLeft();
    PaintBrushStretched(*this, m_BackdropBrush.GetBrush(),
                        Rectangle(corner.x, corner.y, corner.x + m_Size.x, corner.y + m_Size.y));
    if (const wchar_t* title = GetTitle())
    {
        PaintText(title, ToScreen(m_TitleRefArea), TextFormat::H_CENTER, true, FontID::WindowTitle,
                  ApplyAlpha(Color(NAMED_COLOR_WHITE)));
        PaintBrush(m_TitleOverlayBrush.GetBrush(), ToScreen(m_TitleOverlayRefArea));
    }
    PaintFocusFrameIfEnabled(ToScreen(m_ContentRefArea), Color(46.0f / 255.0f, 140.0f / 255.0f, 87.0f / 255.0f, 1.0f),
                             2);
}

const wchar_t* FixedTitleDialogWindow::GetTitle() const
{
    return WindowDefRead::GetLocalizedText(m_TitleStringId);
}

void FixedTitleDialogWindow::Load(Archive& archive)
{
    DialogWindow::Load(archive);
    WindowDefRead::ReadStringId(archive, L"titleStringId", m_TitleStringId.GetText(), 256);
}

// Enter tests the button's visibility first, so a dialog without an accept button does not reach
// the asserting base methods. With accepting disabled, Enter does nothing, whereas Accept would
// assert.
bool DialogWindow::OnKeyboardEventAfterFocusedChild(const KeyboardEventInfo& event)
{
    if (event.GetKey() == Key::ESCAPE)
    {
        OnCancel();
        Close();
    }
    else if (event.GetKey() == Key::ENTER && m_AcceptButton.IsVisible() && GetIsAcceptButtonEnabled() && OnAccept())
    {
        Close();
    }
    // No key passes through a dialog.
    return true;
}

// Button 1 cancels, if OnCancel agrees; the result is true for every button, whether or not it did
// anything.
bool DialogWindow::OnGamePadButton(const GamePadEvent& input)
{
    if (input.GetButton() == 1 && OnCancel())
    {
        Close();
    }
    return true;
}

// One callback serves both buttons, so they are told apart by address.
void DialogWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_CancelButton)
    {
        if (OnCancel())
        {
            Close();
        }
    }
    else if (&button == &m_AcceptButton)
    {
        Accept();
    }
}

// Only the accept button can be disabled; for other children GetIsAcceptButtonEnabled is not
// asked.
bool DialogWindow::IsWindowEnabled(const Window* pChild) const
{
    return pChild != &m_AcceptButton || GetIsAcceptButtonEnabled();
}

MessageWindow::MessageWindow() : DialogWindow(L"MessageWindow", BUTTONS_ACCEPT) {}

void MessageWindow::RegisterDefs(WindowDefs& windowDefs)
{
    g_MainWindow.AddProxyChild(this);
    windowDefs.Register(*this, this, LAYOUT_NAME);
}

void MessageWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(*this);
    g_MainWindow.RemoveProxyChild(this);
}

// A null title or text becomes an empty string. Calling this on an open box replaces its contents
// without a second opening sound.
void MessageWindow::Show(const wchar_t* title, const wchar_t* text, int fontId)
{
    if (!HasParent())
    {
        return;
    }
    m_Title = title != nullptr ? title : L"";
    m_Text = text != nullptr ? text : L"";
    m_TextFontId = fontId;
    Open();
}

void MessageWindow::ShowMessage(const wchar_t* title, const wchar_t* text)
{
    Show(title, text, FontID::NotificationUser);
}

void MessageWindow::Render(const CursorCoord& position)
{
    // The base paints first, so the text lands on top of the backdrop.
    DialogWindow::Render(position);
    PaintText(m_Text.GetText(), GetContentArea(), TextFormat::H_CENTER, false, m_TextFontId,
              ApplyAlpha(Color(NAMED_COLOR_WHITE)));
}

} // namespace Yarv
