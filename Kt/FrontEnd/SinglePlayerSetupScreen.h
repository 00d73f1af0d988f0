#pragma once

#include "Kt/FrontEnd/AchievementsWindow.h"
#include "Kt/FrontEnd/FrontEndScreen.h"
#include "Kt/FrontEnd/GalaxyRandomizerWindow.h"
#include "Kt/FrontEnd/GalaxySetupWindow.h"
#include "Kt/FrontEnd/PlayerSetupContentWindow.h"
#include "Kt/FrontEnd/SelectGameSaveTypeWindow.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenLabel.h"
#include "Kt/Window/ScreenTextList.h"
#include "Kt/Window/StatefulEnumScreenButton.h"
#include "Kt/Window/TabWindow.h"

#include <string>
#include <vector>

namespace Yarv
{

class Game;

// The saved files of one kind, newest first; the kind is chosen by the owner. The file selected in
// each kind is remembered, and selected again when the list comes back to that kind.
class FileNameListWindow : public ScreenTextList
{
public:
    explicit FileNameListWindow(const wchar_t* name) : ScreenTextList(name) {}

    // Lists the files of the kind again and selects the one last selected in it; failing that, with
    // selectFirst, the newest.
    void SetSaveType(const Game& game, int saveType, bool selectFirst);
    int GetSaveType() const { return m_SaveType; }
    // The selected file's name without its extension; null when none is selected.
    const wchar_t* GetSelectedFileName() const;
    int GetFileCount() const { return static_cast<int>(m_FileNames.size()); }
    const wchar_t* GetFileName(int index) const { return m_FileNames[static_cast<size_t>(index)].c_str(); }
    // The saved game or record the selection names, for the galaxy setup of a game started from it.
    bool FillGalaxySetupFromSelectedFile(GalaxySetup& galaxySetup) const;

private:
    int m_SaveType = -1;
    std::vector<std::wstring> m_FileNames;
    std::wstring m_LastSelectedFileNames[8];
};

// The new game page: the map choice and the button that goes on to the lobby.
class SinglePlayerNewGameContentWindow : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
{
public:
    explicit SinglePlayerNewGameContentWindow(Game& game);
    ~SinglePlayerNewGameContentWindow() override;

    void Load(Archive& archive) override;
    void OnTabActivated() override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;

    GalaxySetupWindow& GetGalaxySetupWindow() { return m_GalaxySetupWindow; }
    ScreenButton& GetPlayButton() { return m_PlayNewGameButton; }

private:
    Game& m_Game;
    GalaxySetupWindow m_GalaxySetupWindow;
    FixedIconAndTextScreenButton m_PlayNewGameButton;
};

// What every load page shows: the saved games (or the records) of the kinds its selector offers,
// what the selected one holds, and the button that loads it. The owner decides what loading does.
class SavedFileContentWindow : public FixedIconAndTextTabContentWindow,
                               public ScreenButtonCallback,
                               public ScreenLabelCallback,
                               public SelectGameSaveTypeWindowCallback,
                               public TextListCallback
{
public:
    SavedFileContentWindow(Game& game, const wchar_t* name, int selectorMode);
    ~SavedFileContentWindow() override;

    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);
    void OnTabActivated() override;
    bool IsWindowEnabled(const Window* pChild) const override;
    const wchar_t* GetText(const ScreenLabel& label) const override;
    void OnSaveTypeChanged(SelectGameSaveTypeWindow& window) override;
    void OnTextListSelectionChanged(TextList& list) override;

    int GetGameSaveType() const;
    FileNameListWindow& GetFileNameList() { return m_FileNameList; }
    ScreenButton& GetLoadButton() { return m_LoadButton; }
    ScreenButton& GetSaveTypeButton() { return m_SaveTypeWindow.GetChangeTypeButton(); }
    SelectGameSaveTypeWindow& GetSaveTypeWindow() { return m_SaveTypeWindow; }
    const GalaxyInfoWindow& GetGalaxyInfoWindow() const { return m_GalaxyInfoWindow; }

protected:
    // The list's blocks of the layout, after the page's own.
    void LoadFileControls(Archive& archive);

    Game& m_Game;
    ScreenLabel m_FileNameListLabel;
    FileNameListWindow m_FileNameList;
    SelectGameSaveTypeWindow m_SaveTypeWindow;
    FixedIconAndTextScreenButton m_LoadButton;
    GalaxyInfoWindow m_GalaxyInfoWindow;
};

// A single-player load page: saved games by hand or automatic, single player or multiplayer, go on
// to the lobby; a record plays at once.
class SinglePlayerLoadSavedGameContentWindow : public SavedFileContentWindow
{
public:
    SinglePlayerLoadSavedGameContentWindow(Game& game, const wchar_t* name, bool isRecorded);

    void Load(Archive& archive) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
};

// Single player: a new game against computer players, a saved game or a record, and the player's
// profile, the random map editor and the achievements. A new game and a saved game go on to the lobby; a record plays
// at once.
class SinglePlayerSetupScreen : public FrontEndScreen, public TabWindowCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"SinglePlayerSetupScreen";
    static constexpr int MAX_TABS = 8;

    explicit SinglePlayerSetupScreen(FrontEnd& frontEnd);
    ~SinglePlayerSetupScreen() override;

    bool HasLayout() const override { return true; }
    void RegisterDefs(WindowDefs& windowDefs) override;
    void UnregisterDefs(WindowDefs& windowDefs) override;
    void Load(Archive& archive) override;
    void OnShown() override;
    void OnHidden() override;
    void OnCloseButtonPressed() override;

    TabWindow& GetTabWindow() { return m_TabWindow; }
    SinglePlayerNewGameContentWindow& GetNewGameTab() { return m_NewGame; }
    SinglePlayerLoadSavedGameContentWindow& GetLoadSavedGameTab() { return m_LoadSavedGame; }
    SinglePlayerLoadSavedGameContentWindow& GetLoadRecordedGameTab() { return m_LoadRecordedGame; }
    PlayerSetupContentWindow& GetPlayerSetupTab() { return m_PlayerSetup; }
    GalaxyRandomizerTabContentWindow& GetGalaxyRandomizerTab() { return m_GalaxyRandomizer; }
    AchievementsTabContentWindow& GetAchievementsTab() { return m_Achievements; }

private:
    TabWindow m_TabWindow;
    SinglePlayerNewGameContentWindow m_NewGame;
    SinglePlayerLoadSavedGameContentWindow m_LoadSavedGame;
    SinglePlayerLoadSavedGameContentWindow m_LoadRecordedGame;
    PlayerSetupContentWindow m_PlayerSetup;
    GalaxyRandomizerTabContentWindow m_GalaxyRandomizer;
    AchievementsTabContentWindow m_Achievements;
};

} // namespace Yarv
