#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/FrontEnd/GameOptionsDialogWindow.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Window/ScreenTextList.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/StatefulEnumScreenButton.h"

#include <vector>

namespace Yarv
{

class GalaxyScenarioDef;
class GameSaveSystem;

// What a galaxy setup or a saved file holds, in a few lines: the map's name, players, stars and
// planets; for a saved file its players and playing time, and whether this version can load it.
class GalaxyInfoWindow : public ScreenWindow
{
public:
    enum Mode
    {
        MODE_GALAXY_SETUP = 0,
        MODE_SAVED_FILE = 1,
    };

    static constexpr int LINE_HEIGHT = 24;

    GalaxyInfoWindow(const wchar_t* name, Mode mode);

    void Clear();
    // The map of the setup, read from its file.
    void Show(const GalaxySetup& galaxySetup, const GalaxyScenarioDef* pDef);
    // The header of a saved file; false (and nothing valid) when it is missing, damaged or of
    // another version.
    bool ShowSavedFile(const GameSaveSystem& saveSystem, int saveType, const wchar_t* fileName);
    bool IsValid() const { return m_IsValid; }
    const GameOptions& GetGameOptions() const { return m_GameOptions; }
    const wchar_t* GetText() const { return m_Text.c_str(); }

    void Render(const CursorCoord& position) override;

private:
    Mode m_Mode;
    bool m_IsValid = false;
    std::wstring m_Text;
    GameOptions m_GameOptions;
};

// The new game's choice of map: the map size (the built-in sizes, the player's own maps), the
// maps of that size, what the chosen one holds, and the game's options, which start from the
// player's last choices and are kept as the new last choices when accepted.
class GalaxySetupWindow : public ScreenWindow,
                          public StatefulScreenButtonCallback,
                          public TextListCallback,
                          public ScreenButtonCallback,
                          public GameOptionsDialogWindowCallback
{
public:
    GalaxySetupWindow(const wchar_t* name, const GalaxyScenarioDef& scenarioDef);
    ~GalaxySetupWindow() override;

    void Load(Archive& archive) override;
    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);
    // The options dialog covers the whole of the given window (the screen) while open.
    void AddDialogsTo(Window& parent);
    void RemoveDialogsFrom(Window& parent);
    // Lists the maps of the chosen size again (the files may have changed).
    void Refresh();
    bool HasSelectedScenario() const;
    GalaxySetup GetGalaxySetup() const;
    ScreenTextList& GetScenarioList() { return m_ScenarioList; }
    StatefulEnumScreenButton& GetLocationButton() { return m_LocationButton; }
    ScreenButton& GetOpenGameOptionsDialogButton() { return m_OpenGameOptionsDialogButton; }
    GameOptionsDialogWindow& GetGameOptionsDialog() { return m_GameOptionsDialog; }

    void OnStateChanged(StatefulEnumScreenButton& button) override;
    void OnTextListSelectionChanged(TextList& list) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool UsesLastSelectedOptions() const override { return true; }
    bool IsReadOnly() const override { return false; }
    // The options are read from the dialog when the game's setup is made.
    void OnOptionsAccepted() override {}

private:
    const GalaxyScenarioDef& m_ScenarioDef;
    std::vector<std::wstring> m_ScenarioNames;
    bool m_IsBuilt = false;
    ScreenTextList m_ScenarioList;
    GalaxyInfoWindow m_GalaxyInfoWindow;
    FixedIconAndTextScreenButton m_OpenGameOptionsDialogButton;
    GameOptionsDialogWindow m_GameOptionsDialog;
    // Last: it tells this window its first state while being built.
    StatefulEnumScreenButton m_LocationButton;
};

} // namespace Yarv
