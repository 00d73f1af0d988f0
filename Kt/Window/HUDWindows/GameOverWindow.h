#pragma once

#include "Engine/Window/Brush.h"
#include "Kt/Player/PlayerDataDef.h"
#include "Kt/Window/DialogWindow.h"

namespace Yarv
{

class WindowDefs;

// The dialog that tells the local player the game has ended for them: the race's victory or
// defeat picture, the player's emblem on the race's backdrop, a line naming the player and a
// phrase, chosen by won or lost and by a military or a diplomatic end. It cannot be cancelled; its
// button leaves the game for the front end.
class GameOverWindow : public DialogWindow
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"GameOverDialog";
    static constexpr const wchar_t* BRUSH_SET = L"GameOver";

    GameOverWindow();

    void StartUp(WindowDefs& windowDefs);
    void ShutDown(WindowDefs& windowDefs);

    // The status format and the phrase for a game result (1 won, 2 lost) and its kind (1 military,
    // 2 diplomatic); any other combination takes the diplomatic defeat's.
    static void ChooseTextIds(const PlayerDataDef::GameOverWindowData& data, int gameResult, int resultKind,
                              const std::wstring*& statusFormatId, const std::wstring*& phraseId);

    const wchar_t* GetTitle() const override;
    bool GetIsAcceptButtonEnabled() const override { return true; }
    bool OnAccept() override;
    bool OnCancel() override { return true; }
    void OnOpened() override;
    void OnClosed() override;
    void Load(Archive& archive) override;
    void Render(const CursorCoord& position) override;

private:
    Rectangle m_PictureArea;
    Rectangle m_ThemeBackdropArea;
    Rectangle m_ThemeIconArea;
    Rectangle m_TextBackdropArea;
    Rectangle m_PlayerStatusTextArea;
    Rectangle m_PlayerPhraseTextArea;
    int m_PlayerStatusTextFont = -1;
    int m_PlayerPhraseTextFont = -1;
    BrushRef m_TextBackdropBrush;
    BrushRef m_TextOverlayBrush;
    BrushRef m_PictureOverlayBrush;
    bool m_IsBrushSetHeld = false;
};

} // namespace Yarv
