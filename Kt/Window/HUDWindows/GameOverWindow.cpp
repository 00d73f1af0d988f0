/*
 * Draws the end-of-game dialog from the active player's own data and handles its button. Load
 * fills the areas, fonts and fixed brushes from the layout, and OnOpened takes the on-demand brush
 * set that OnClosed gives back. Render looks up the player, the texts and the pictures anew on
 * every call, so no result is stored here. The layers go down from back to front, which makes the
 * order of the paint calls part of the look.
 */
#include "Kt/Window/HUDWindows/GameOverWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/PlayerLookBrushes.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

namespace
{

// Null stands for no galaxy, no active player or an entity without a player interface, so Render
// needs a single test. The galaxy is checked first because GetGalaxy is called only behind that
// check.
const IPlayer* GetActivePlayer()
{
    if (!g_Game.HasGalaxy())
    {
        return nullptr;
    }
    const Entity* const pEntity = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer();
    return pEntity != nullptr ? pEntity->GetIPlayerPtr() : nullptr;
}

} // namespace

GameOverWindow::GameOverWindow() : DialogWindow(L"GameOverWindow", BUTTONS_ACCEPT) {}

void GameOverWindow::StartUp(WindowDefs& windowDefs)
{
    windowDefs.Register(*this, this, LAYOUT_NAME);
}

void GameOverWindow::ShutDown(WindowDefs& windowDefs)
{
    Close();
    windowDefs.Unregister(*this);
}

// Hands back pointers into data instead of copies, so they last only as long as data does. Every
// branch sets both, which lets Render dereference them without a test. For example, result 2 with
// kind 1 gives the military defeat pair, while result 0 with kind 0 matches none of the first
// three tests and ends in the last branch.
void GameOverWindow::ChooseTextIds(const PlayerDataDef::GameOverWindowData& data, int gameResult, int resultKind,
                                   const std::wstring*& statusFormatId, const std::wstring*& phraseId)
{
    const bool isWon = gameResult == IPlayer::GAME_RESULT_WON;
    const bool isLost = gameResult == IPlayer::GAME_RESULT_LOST;
    if (resultKind == 1 && isWon)
    {
        statusFormatId = &data.hasWonMilitaryStatusFormatStringId;
        phraseId = &data.hasWonMilitaryPhraseStringId;
    }
    else if (resultKind == 1 && isLost)
    {
        statusFormatId = &data.hasLostMilitaryStatusFormatStringId;
        phraseId = &data.hasLostMilitaryPhraseStringId;
    }
    else if (resultKind == 2 && isWon)
    {
        statusFormatId = &data.hasWonDiplomaticStatusFormatStringId;
        phraseId = &data.hasWonDiplomaticPhraseStringId;
    }
    else
    {
        statusFormatId = &data.hasLostDiplomaticStatusFormatStringId;
        phraseId = &data.hasLostDiplomaticPhraseStringId;
    }
}

const wchar_t* GameOverWindow::GetTitle() const
{
    return g_StringSystem.GetString(L"IDS_GAMEOVER_TITLE");
}

bool GameOverWindow::OnAccept()
{
    LOG(L"GameOver: the player leaves the ended game.\n");
    g_Game.GetGameSetup().QuitToFrontEnd();
    return true;
}

void GameOverWindow::OnOpened()
{
    // The flag remembers that this window took the set: a second call loads nothing more, and a
    // set that isn't found leaves the flag false, so OnClosed has nothing to unload.
    if (!m_IsBrushSetHeld && g_Core.GetBrushSystem().FindBrushSet(BRUSH_SET) != nullptr)
    {
        g_Core.GetBrushSystem().LoadOnDemandBrushSet(BRUSH_SET);
        m_IsBrushSetHeld = true;
    }
}

void GameOverWindow::OnClosed()
{
    if (m_IsBrushSetHeld)
    {
        m_IsBrushSetHeld = false;
        g_Core.GetBrushSystem().UnloadOnDemandBrushSet(BRUSH_SET);
    }
}

void GameOverWindow::Load(Archive& archive)
{
    DialogWindow::Load(archive);
    archive.ReadRect(L"pictureArea", m_PictureArea);
    archive.ReadRect(L"themeBackdropArea", m_ThemeBackdropArea);
    archive.ReadRect(L"themeIconArea", m_ThemeIconArea);
    archive.ReadRect(L"textBackdropArea", m_TextBackdropArea);
    archive.ReadRect(L"playerStatusTextArea", m_PlayerStatusTextArea);
    archive.ReadRect(L"playerPhraseTextArea", m_PlayerPhraseTextArea);
    WindowDefRead::ReadFontId(archive, L"playerStatusTextFont", m_PlayerStatusTextFont);
    WindowDefRead::ReadFontId(archive, L"playerPhraseTextFont", m_PlayerPhraseTextFont);
    archive.ReadSingleLine(L"textBackdropBrush", m_TextBackdropBrush);
    archive.ReadSingleLine(L"textOverlayBrush", m_TextOverlayBrush);
    archive.ReadSingleLine(L"pictureOverlayBrush", m_PictureOverlayBrush);
}

void GameOverWindow::Render(const CursorCoord& position)
{
    DialogWindow::Render(position);
    const IPlayer* const pPlayer = GetActivePlayer();
    // Without a player there is no race data to choose from, so just the brushes from the layout
    // are drawn; all code below relies on pPlayer.
    if (pPlayer == nullptr)
    {
        PaintBrushStretched(*this, m_TextBackdropBrush.GetBrush(), ToScreen(m_TextBackdropArea));
        PaintBrushStretched(*this, m_TextOverlayBrush.GetBrush(), ToScreen(m_TextBackdropArea));
        PaintBrushStretched(*this, m_PictureOverlayBrush.GetBrush(), ToScreen(m_PictureArea));
        return;
    }
    const PlayerDataDef::GameOverWindowData& data = pPlayer->GetDef().data.gameOverWindowData;
    const BrushSystem& brushes = g_Core.GetBrushSystem();
    // HasWon alone picks the picture, so anything but a win shows the defeat one; the texts go by
    // result and kind instead.
    const std::wstring& pictureName = pPlayer->HasWon() ? data.hasWonPicture : data.hasLostPicture;
    PaintBrushStretched(*this, brushes.FindBrush(pictureName.c_str()), ToScreen(m_PictureArea));

    PaintBrushStretched(*this, m_TextBackdropBrush.GetBrush(), ToScreen(m_TextBackdropArea));
    const std::wstring* pStatusId = nullptr;
    const std::wstring* pPhraseId = nullptr;
    ChooseTextIds(data, pPlayer->GetGameResult(), pPlayer->GetVictoryKind(), pStatusId, pPhraseId);
    wchar_t status[512];
    String::Format(StringBuffer(status, 512), g_StringSystem.GetString(pStatusId->c_str()), pPlayer->GetName().c_str());
    const int playerIndex = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex();
    // The window's own alpha goes into both text colours and the emblem's tint, so they fade
    // together with the dialog.
    const float alpha = GetAlphaColor().a;
    PaintText(status, ToScreen(m_PlayerStatusTextArea), TextFormat::H_CENTER, false, m_PlayerStatusTextFont,
              g_HUDColor.GetPlayerColor(playerIndex, alpha));
    PaintText(g_StringSystem.GetString(pPhraseId->c_str()), ToScreen(m_PlayerPhraseTextArea), TextFormat::H_CENTER,
              false, m_PlayerPhraseTextFont, g_HUDColor.GetHighlightColor(alpha));
    // Painted after both texts, so it lies over them as well as over the backdrop.
    PaintBrushStretched(*this, m_TextOverlayBrush.GetBrush(), ToScreen(m_TextBackdropArea));

    PaintBrushStretched(*this, brushes.FindBrush(data.themeBackdropBrush.c_str()), ToScreen(m_ThemeBackdropArea));
    g_WindowPainter.PaintBrush(PlayerLookBrushes::GetPlayerThemeBrush(*pPlayer, PlayerThemeType::Picture),
                               ToScreen(m_ThemeIconArea), g_HUDColor.GetPlayerColor(playerIndex, alpha));
    // Comes last so that it lies over the picture and over any part of the theme brushes that
    // reaches into the picture area.
    PaintBrushStretched(*this, m_PictureOverlayBrush.GetBrush(), ToScreen(m_PictureArea));
}

} // namespace Yarv
