#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Window/DialogWindow.h"
#include "Kt/Window/StatefulBoolScreenButton.h"
#include "Kt/Window/StatefulEnumScreenButton.h"

namespace Yarv
{

class Archive;
class Window;
class WindowDefs;

// What the owner of a game options dialog decides: whether the dialog starts from and stores into
// the player's last-selected options in the settings (the new game's map choice does; the lobbies
// show the setup's own options), whether the options may be changed at all (not on a joined
// machine, not for a saved game), and what accepting them does.
class GameOptionsDialogWindowCallback
{
public:
    virtual ~GameOptionsDialogWindowCallback() = default;
    virtual bool UsesLastSelectedOptions() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual void OnOptionsAccepted() = 0;
};

// The twelve options of a game about to start, each a button that steps through its values: the four
// yes/no options flip between their two states, the others step through their enumerations. The
// dialog keeps three of them consistent once it has been opened: locked teams fix the number of
// victors at "Locked" and keep diplomatic victory off; with teams free the number of victors runs
// from "One" to "Nine" and wraps past "Locked", in the direction the player stepped.
class GameOptionsDialogWindow : public DialogWindow,
                                public StatefulScreenButtonCallback,
                                public StatefulBoolScreenButtonCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"GameOptionsDialog";

    enum Option
    {
        OPTION_ARE_TEAMS_LOCKED = 0,
        OPTION_ARE_PIRATES_ACTIVE,
        OPTION_USE_QUICK_START,
        OPTION_BUILD_SPEED,
        OPTION_CULTURE_SPEED,
        OPTION_RESEARCH_SPEED,
        OPTION_INCOME_SPEED,
        OPTION_SHIP_PHYSICS_SPEED,
        OPTION_FLEET_SUPPLY_SCALAR,
        OPTION_DIPLOMATIC_VICTORY_ENABLED,
        OPTION_NUMBER_OF_VICTORS,
        OPTION_DIPLOMATIC_POINTS_SPEED,
        OPTION_COUNT
    };

    explicit GameOptionsDialogWindow(GameOptionsDialogWindowCallback& callback);
    ~GameOptionsDialogWindow() override;

    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);

    // Every button shows the options' values; the consistency rules do not run for it.
    void SetGameOptions(const GameOptions& options);
    GameOptions GetGameOptions() const;
    // The player's last choices from the settings (defaults where the file lacks them), when the
    // owner uses them.
    void LoadLastSelectedOptions();
    void SaveLastSelectedOptions() const;

    ScreenButton& GetOptionButton(Option option) { return *m_pButtons[option]; }
    // The option's value as the dialog holds it: 0 or 1 for the yes/no options.
    int GetOptionValue(Option option) const;

    const wchar_t* GetTitle() const override;
    bool GetIsAcceptButtonEnabled() const override { return true; }
    bool OnAccept() override;
    // The options go back to what they were when the dialog opened.
    bool OnCancel() override;
    void OnOpened() override;
    void Load(Archive& archive) override;
    void OnRectChanged() override;
    bool IsWindowEnabled(const Window* pChild) const override;
    void OnStateChanged(StatefulEnumScreenButton& button) override;
    void OnStatefulBoolScreenButtonChanged(StatefulBoolScreenButton& button) override;

private:
    bool IsOptionButton(const Window* pWindow) const;
    static bool IsBoolOption(Option option);
    void SetOptionValue(Option option, int value);
    void SetNumberOfVictors(int value);
    // The consistency rules after the button changed.
    void ApplyRules(const ScreenButton& button);

    GameOptionsDialogWindowCallback& m_Callback;
    FixedString<256> m_TitleStringId;
    // Ahead of the buttons: they ask the rules while they are being built.
    bool m_AreRulesActive = false;
    // The number of victors before the last change, to tell which way the player stepped.
    int m_PreviousNumberOfVictors = NumberOfVictors::One;
    GameOptions m_OptionsWhenOpened;
    // Built in the table's order; each tells the dialog its first state while being built, which
    // the rules ignore until the dialog opens.
    StatefulBoolScreenButton m_AreTeamsLockedButton;
    StatefulBoolScreenButton m_ArePiratesActiveButton;
    StatefulBoolScreenButton m_UseQuickStartButton;
    StatefulEnumScreenButton m_BuildSpeedButton;
    StatefulEnumScreenButton m_CultureSpeedButton;
    StatefulEnumScreenButton m_ResearchSpeedButton;
    StatefulEnumScreenButton m_IncomeSpeedButton;
    StatefulEnumScreenButton m_ShipPhysicsSpeedButton;
    StatefulEnumScreenButton m_FleetSupplyScalarButton;
    StatefulBoolScreenButton m_DiplomaticVictoryEnabledButton;
    StatefulEnumScreenButton m_NumberOfVictorsButton;
    StatefulEnumScreenButton m_DiplomaticPointsSpeedButton;
    ScreenButton* m_pButtons[OPTION_COUNT];
};

} // namespace Yarv
