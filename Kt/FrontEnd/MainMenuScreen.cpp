/*
 * Draws the main menu and sends its button presses to the front end. Load fills the pictures,
 * areas and button blocks from the layout, and Render shifts those areas to wherever the screen
 * stands. GetScreenOfButton is the one place that ties a button to a screen; both the enabling of
 * buttons and the handling of presses ask it. A press therefore either changes the screen or, for
 * the remaining buttons, closes the program.
 */
#include "Kt/FrontEnd/MainMenuScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

namespace
{

// Only the origin's left and top are used, so the size is kept: (10, 20, 110, 60) with an origin
// at (100, 50) becomes (110, 70, 210, 110).
Rectangle Offset(const Rectangle& area, const Rectangle& origin)
{
    return Rectangle(area.m_Left + origin.m_Left, area.m_Top + origin.m_Top, area.m_Right + origin.m_Left,
                     area.m_Bottom + origin.m_Top);
}

} // namespace

MainMenuScreen::MainMenuScreen(FrontEnd& frontEnd)
    : FrontEndScreen(L"MainMenuScreen", frontEnd), m_SinglePlayerButton(L"singlePlayerButton", this),
      m_MultiPlayerButton(L"multiPlayerButton", this), m_QelButton(L"qelButton", this),
      m_OptionsButton(L"optionsButton", this), m_UpdateButton(L"updateButton", this), m_QuitButton(L"quitButton", this),
      m_HelvathButton(L"helvathButton", this)
{
    // The casts give the braced list a single element type, which the loop needs when the buttons
    // are of different classes.
    for (ScreenButton* pButton :
         {static_cast<ScreenButton*>(&m_SinglePlayerButton), static_cast<ScreenButton*>(&m_MultiPlayerButton),
          static_cast<ScreenButton*>(&m_QelButton), static_cast<ScreenButton*>(&m_OptionsButton),
          static_cast<ScreenButton*>(&m_UpdateButton), static_cast<ScreenButton*>(&m_QuitButton),
          static_cast<ScreenButton*>(&m_HelvathButton)})
    {
        AddChild(pButton);
    }
    // The updater and the earlier edition are programs of another platform: this build starts no
    // program named by a layout file (a mod's layout must not choose what runs), so they stay hidden.
    m_UpdateButton.SetIsVisible(false);
    m_HelvathButton.SetIsVisible(false);
}

MainMenuScreen::~MainMenuScreen()
{
    // The buttons are members, destroyed before the base class, so they are detached first.
    RemoveAllChildren();
}

void MainMenuScreen::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(*this, this, LAYOUT_NAME);
}

void MainMenuScreen::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(*this);
}

// The areas read here are relative to the screen's top left corner and are stored that way; Render
// adds the position.
void MainMenuScreen::Load(Archive& archive)
{
    archive.ReadSingleLine(L"backdrop", m_Backdrop);
    archive.ReadRect(L"logoIconRefArea", m_LogoIconRefArea);
    archive.ReadSingleLine(L"logoIcon", m_LogoIcon);
    archive.ReadSingleLine(L"logoIconAlternate", m_LogoIconAlternate);
    archive.ReadRect(L"titleRefArea", m_TitleRefArea);
    WindowDefRead::ReadStringId(archive, L"titleStringId", m_TitleStringId.GetText(), 256);
    WindowDefRead::ReadFontId(archive, L"titleFont", m_TitleFont);
    archive.ReadRect(L"titleOverlayRefArea", m_TitleOverlayRefArea);
    archive.ReadSingleLine(L"titleOverlay", m_TitleOverlay);
    archive.ReadBlock(L"singlePlayerButton", m_SinglePlayerButton);
    archive.ReadBlock(L"multiPlayerButton", m_MultiPlayerButton);
    archive.ReadBlock(L"qelButton", m_QelButton);
    archive.ReadBlock(L"optionsButton", m_OptionsButton);
    archive.ReadBlock(L"updateButton", m_UpdateButton);
    archive.ReadBlock(L"quitButton", m_QuitButton);
    archive.ReadBlock(L"helvathButton", m_HelvathButton);
    archive.ReadString(L"updateProcessCommandLine", m_UpdateProcessCommandLine.GetText(), 256);
    archive.ReadString(L"helvathProcessCommandLine", m_HelvathProcessCommandLine.GetText(), 256);
}

void MainMenuScreen::OnShown()
{
    // Without a device there is no cursor to show, but the front end is still told that the menu
    // was reached.
    if (g_Core.GetD3D9() != nullptr)
    {
        g_Core.GetD3D9()->ShowCursor(true);
    }
    GetFrontEnd().OnMainMenuReached();
}

// Later calls paint over earlier ones, so the backdrop comes first, the overlay follows the title,
// and the focus frames end up on top.
void MainMenuScreen::Render(const CursorCoord&)
{
    const Rectangle& area = GetRect();
    PaintBrushStretched(*this, m_Backdrop.GetBrush(), area);
    PaintBrush(m_LogoIcon.GetBrush(), Offset(m_LogoIconRefArea, area));
    // A null text skips the title alone; the overlay and the frames are still painted.
    if (const wchar_t* title = WindowDefRead::GetLocalizedText(m_TitleStringId))
    {
        PaintText(title, Offset(m_TitleRefArea, area), TextFormat::H_CENTER, true, m_TitleFont,
                  ApplyAlpha(Color(NAMED_COLOR_WHITE)));
    }
    PaintBrush(m_TitleOverlay.GetBrush(), Offset(m_TitleOverlayRefArea, area));
    PaintFocusFrameIfEnabled(Offset(m_LogoIconRefArea, area), Color(NAMED_COLOR_YELLOW), 1);
    PaintFocusFrameIfEnabled(Offset(m_TitleOverlayRefArea, area), Color(NAMED_COLOR_YELLOW), 1);
}

// A new button that leads to a screen needs its case here, or it counts as NO_SCREEN: it would
// look enabled and do nothing when pressed. The quit button and windows that are not buttons of
// this menu also give NO_SCREEN.
int MainMenuScreen::GetScreenOfButton(const Window* pButton) const
{
    if (pButton == &m_SinglePlayerButton)
    {
        return FrontEnd::SINGLE_PLAYER_SETUP;
    }
    if (pButton == &m_MultiPlayerButton)
    {
        return FrontEnd::MULTIPLAYER_SETUP;
    }
    if (pButton == &m_QelButton)
    {
        return FrontEnd::ONLINE_LOGIN;
    }
    if (pButton == &m_OptionsButton)
    {
        return FrontEnd::OPTIONS;
    }
    return FrontEnd::NO_SCREEN;
}

// A button that leads to a screen is enabled only while the front end has that screen. If
// GetScreen(OPTIONS) gives null, the options button is disabled; the quit button has no screen and
// stays enabled.
bool MainMenuScreen::IsWindowEnabled(const Window* pChild) const
{
    const int screen = GetScreenOfButton(pChild);
    return screen == FrontEnd::NO_SCREEN || GetFrontEnd().GetScreen(screen) != nullptr;
}

void MainMenuScreen::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    const int screen = GetScreenOfButton(&button);
    if (screen != FrontEnd::NO_SCREEN)
    {
        GetFrontEnd().ChangeScreen(screen);
        return;
    }
    // These buttons lead to no screen. The two that the constructor hides share the quit button's
    // branch, so they would only close the program and start nothing.
    if (&button == &m_QuitButton || &button == &m_UpdateButton || &button == &m_HelvathButton)
    {
        LOG(L"MainMenu: %s closes the program.\n", button.GetName());
        g_Core.Quit();
    }
}

} // namespace Yarv
