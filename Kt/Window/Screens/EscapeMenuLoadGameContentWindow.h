#pragma once

#include "Kt/FrontEnd/GalaxySetupWindow.h"
#include "Kt/FrontEnd/SinglePlayerSetupScreen.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenLabel.h"
#include "Kt/Window/StatefulEnumScreenButton.h"
#include "Kt/Window/TabWindow.h"

namespace Yarv
{

class EscapeMenuScreen;
class Game;

// The load tab and the watch tab of the escape menu: the saved games (or the records), by hand or
// automatic, what the picked one holds, and the button that leaves this game for it.
class EscapeMenuLoadGameContentWindow : public FixedIconAndTextTabContentWindow,
                                        public ScreenButtonCallback,
                                        public StatefulScreenButtonCallback,
                                        public ScreenLabelCallback,
                                        public TextListCallback
{
public:
    enum Kind
    {
        KIND_LOAD = 0,
        KIND_WATCH = 1,
    };

    EscapeMenuLoadGameContentWindow(Game& game, EscapeMenuScreen& owner, int kind);
    ~EscapeMenuLoadGameContentWindow() override;

    void Load(Archive& archive) override;
    // Not in a multiplayer game, nor in a tutorial.
    bool IsTabAvailable() const override;
    void OnTabActivated() override;
    bool IsWindowEnabled(const Window* pChild) const override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    void OnStateChanged(StatefulEnumScreenButton& button) override;
    const wchar_t* GetText(const ScreenLabel& label) const override;
    void OnTextListSelectionChanged(TextList& list) override;

    int GetGameSaveType() const;
    // Releases this game and starts the picked file: a saved game, or a record played back.
    void LoadGame();

    FileNameListWindow& GetFileNameList() { return m_FileNameList; }
    ScreenButton& GetLoadButton() { return m_LoadButton; }
    const GalaxyInfoWindow& GetGalaxyInfoWindow() const { return m_GalaxyInfoWindow; }

private:
    Game& m_Game;
    EscapeMenuScreen& m_Owner;
    int m_Kind;
    ScreenLabel m_FileNameListLabel;
    FileNameListWindow m_FileNameList;
    FixedIconAndTextScreenButton m_LoadButton;
    GalaxyInfoWindow m_GalaxyInfoWindow;
    // Last: it tells this window its first state while being built.
    StatefulEnumScreenButton m_SaveTypeButton;
};

} // namespace Yarv
