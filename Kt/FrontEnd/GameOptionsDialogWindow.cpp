/*
 * Shows the game's options as buttons and moves their values between GameOptions, the settings and
 * the layout. The buttons themselves hold the current values; m_pButtons, OPTION_SETTINGS and the
 * Option enumeration share one order, so a single index reaches a button, its setting and its
 * kind. OnOpened loads the last choices if the owner wants them, remembers the result for OnCancel
 * and switches the rules on. From then on a changed button reports to ApplyRules, which corrects
 * the options that depend on each other. OnAccept tells the owner and then stores the values.
 */
#include "Kt/FrontEnd/GameOptionsDialogWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

namespace
{

// Each name stands at the index of its enumeration value. The constructor passes the enumeration's
// Count beside the table, so a new value needs a new name here at the same place.
constexpr const wchar_t* PACE_BUTTON_NAMES[] = {L"Slow", L"Normal", L"Fast", L"Faster"};
constexpr const wchar_t* FLEET_SUPPLY_BUTTON_NAMES[] = {L"Small", L"Normal", L"Large"};
constexpr const wchar_t* NUMBER_OF_VICTORS_BUTTON_NAMES[] = {L"One", L"Two",   L"Three", L"Four", L"Five",
                                                             L"Six", L"Seven", L"Eight", L"Nine", L"Locked"};

// Per option, in the dialog's order: its last-selected setting and whether that setting is a bool.
struct OptionSetting
{
    int settingIndex;
    bool isBool;
};

// Indexed by Option, so the rows must follow that enumeration exactly. The flag also picks the
// cast in GetOptionValue and SetOptionValue, so it must match the real type of the button in
// m_pButtons.
constexpr OptionSetting OPTION_SETTINGS[GameOptionsDialogWindow::OPTION_COUNT] = {
    {SettingIndex::LastSelectedAreTeamsLocked, true},   {SettingIndex::LastSelectedArePiratesActive, true},
    {SettingIndex::LastSelectedUseQuickStart, true},    {SettingIndex::LastSelectedBuildSpeed, false},
    {SettingIndex::LastSelectedCultureSpeed, false},    {SettingIndex::LastSelectedResearchSpeed, false},
    {SettingIndex::LastSelectedIncomeSpeed, false},     {SettingIndex::LastSelectedShipPhysicsSpeed, false},
    {SettingIndex::LastSelectedFleetSupply, false},     {SettingIndex::LastSelectedDiplomaticVictoryEnabled, true},
    {SettingIndex::LastSelectedNumberOfVictors, false}, {SettingIndex::LastSelectedDiplomaticPointsSpeed, false},
};

// The layout's blocks, in the file's order (which differs from the buttons' order).
constexpr GameOptionsDialogWindow::Option READING_ORDER[GameOptionsDialogWindow::OPTION_COUNT] = {
    GameOptionsDialogWindow::OPTION_ARE_TEAMS_LOCKED,   GameOptionsDialogWindow::OPTION_ARE_PIRATES_ACTIVE,
    GameOptionsDialogWindow::OPTION_USE_QUICK_START,    GameOptionsDialogWindow::OPTION_DIPLOMATIC_VICTORY_ENABLED,
    GameOptionsDialogWindow::OPTION_BUILD_SPEED,        GameOptionsDialogWindow::OPTION_CULTURE_SPEED,
    GameOptionsDialogWindow::OPTION_RESEARCH_SPEED,     GameOptionsDialogWindow::OPTION_INCOME_SPEED,
    GameOptionsDialogWindow::OPTION_SHIP_PHYSICS_SPEED, GameOptionsDialogWindow::OPTION_FLEET_SUPPLY_SCALAR,
    GameOptionsDialogWindow::OPTION_NUMBER_OF_VICTORS,  GameOptionsDialogWindow::OPTION_DIPLOMATIC_POINTS_SPEED,
};

// A value from a settings file, a save or a peer that the button does not have becomes the
// option's default rather than wrapping into some other value.
int ValueOrDefault(const StatefulEnumScreenButton& button, int value, int defaultValue)
{
    // With a button of four values, 0 to 3 pass unchanged, while -1 and 4 both give the default.
    return value >= 0 && value < button.GetValueCount() ? value : defaultValue;
}

} // namespace

// m_pButtons lists the buttons in Option order, not in the layout's order; every lookup by option
// depends on that. The callback is only stored here, and its owner must outlive the dialog because
// the reference is kept.
GameOptionsDialogWindow::GameOptionsDialogWindow(GameOptionsDialogWindowCallback& callback)
    : DialogWindow(L"GameOptionsDialogWindow", BUTTONS_BOTH), m_Callback(callback),
      m_AreTeamsLockedButton(L"areTeamsLockedButton", this), m_ArePiratesActiveButton(L"arePiratesActiveButton", this),
      m_UseQuickStartButton(L"useQuickStartButton", this),
      m_BuildSpeedButton(L"buildSpeedButton", PACE_BUTTON_NAMES, GamePace::Count, this),
      m_CultureSpeedButton(L"cultureSpeedButton", PACE_BUTTON_NAMES, GamePace::Count, this),
      m_ResearchSpeedButton(L"researchSpeedButton", PACE_BUTTON_NAMES, GamePace::Count, this),
      m_IncomeSpeedButton(L"incomeSpeedButton", PACE_BUTTON_NAMES, GamePace::Count, this),
      m_ShipPhysicsSpeedButton(L"shipPhysicsSpeedButton", PACE_BUTTON_NAMES, GamePace::Count, this),
      m_FleetSupplyScalarButton(L"fleetSupplyScalarButton", FLEET_SUPPLY_BUTTON_NAMES, FleetSupplyScalar::Count, this),
      m_DiplomaticVictoryEnabledButton(L"diplomaticVictoryEnabledButton", this),
      m_NumberOfVictorsButton(L"numberOfVictorsButton", NUMBER_OF_VICTORS_BUTTON_NAMES, NumberOfVictors::Count, this),
      m_DiplomaticPointsSpeedButton(L"diplomaticPointsSpeedButton", PACE_BUTTON_NAMES, GamePace::Count, this),
      m_pButtons{&m_AreTeamsLockedButton,    &m_ArePiratesActiveButton,
                 &m_UseQuickStartButton,     &m_BuildSpeedButton,
                 &m_CultureSpeedButton,      &m_ResearchSpeedButton,
                 &m_IncomeSpeedButton,       &m_ShipPhysicsSpeedButton,
                 &m_FleetSupplyScalarButton, &m_DiplomaticVictoryEnabledButton,
                 &m_NumberOfVictorsButton,   &m_DiplomaticPointsSpeedButton}
{
    for (ScreenButton* pButton : m_pButtons)
    {
        AddChild(pButton);
    }
    // Gives each button the value of a default GameOptions, so GetGameOptions has a sensible
    // answer even before the dialog is first opened.
    SetGameOptions(GameOptions());
}

GameOptionsDialogWindow::~GameOptionsDialogWindow()
{
    // The buttons are members and go away before the base dialog does, so they are taken out
    // first. Only the children added here are removed; the rest are left to the base class.
    for (ScreenButton* pButton : m_pButtons)
    {
        RemoveChild(pButton);
    }
}

void GameOptionsDialogWindow::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(*this, this, LAYOUT_NAME);
}

void GameOptionsDialogWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(*this);
}

void GameOptionsDialogWindow::SetGameOptions(const GameOptions& options)
{
    // Supplies the fallback for each enumerated option. The yes/no options need no range check, as
    // both values of a bool have a state.
    const GameOptions defaults;
    m_AreTeamsLockedButton.SetState(options.areTeamsLocked);
    m_ArePiratesActiveButton.SetState(options.arePiratesActive);
    m_UseQuickStartButton.SetState(options.useQuickStart);
    m_BuildSpeedButton.SetState(ValueOrDefault(m_BuildSpeedButton, options.buildSpeed, defaults.buildSpeed));
    m_CultureSpeedButton.SetState(ValueOrDefault(m_CultureSpeedButton, options.cultureSpeed, defaults.cultureSpeed));
    m_ResearchSpeedButton.SetState(
        ValueOrDefault(m_ResearchSpeedButton, options.researchSpeed, defaults.researchSpeed));
    m_IncomeSpeedButton.SetState(ValueOrDefault(m_IncomeSpeedButton, options.incomeSpeed, defaults.incomeSpeed));
    m_ShipPhysicsSpeedButton.SetState(
        ValueOrDefault(m_ShipPhysicsSpeedButton, options.shipPhysicsSpeed, defaults.shipPhysicsSpeed));
    m_FleetSupplyScalarButton.SetState(
        ValueOrDefault(m_FleetSupplyScalarButton, options.fleetSupplyScalar, defaults.fleetSupplyScalar));
    m_DiplomaticVictoryEnabledButton.SetState(options.diplomaticVictoryEnabled);
    // Goes through SetNumberOfVictors so that the remembered previous number matches the newly
    // shown one, and the next step is judged from there.
    SetNumberOfVictors(ValueOrDefault(m_NumberOfVictorsButton, options.numberOfVictors, defaults.numberOfVictors));
    m_DiplomaticPointsSpeedButton.SetState(
        ValueOrDefault(m_DiplomaticPointsSpeedButton, options.diplomaticPointsSpeed, defaults.diplomaticPointsSpeed));
}

GameOptions GameOptionsDialogWindow::GetGameOptions() const
{
    GameOptions options;
    options.areTeamsLocked = m_AreTeamsLockedButton.GetState();
    options.arePiratesActive = m_ArePiratesActiveButton.GetState();
    options.useQuickStart = m_UseQuickStartButton.GetState();
    options.buildSpeed = m_BuildSpeedButton.GetState();
    options.cultureSpeed = m_CultureSpeedButton.GetState();
    options.researchSpeed = m_ResearchSpeedButton.GetState();
    options.incomeSpeed = m_IncomeSpeedButton.GetState();
    options.shipPhysicsSpeed = m_ShipPhysicsSpeedButton.GetState();
    options.fleetSupplyScalar = m_FleetSupplyScalarButton.GetState();
    options.diplomaticVictoryEnabled = m_DiplomaticVictoryEnabledButton.GetState();
    options.numberOfVictors = m_NumberOfVictorsButton.GetState();
    options.diplomaticPointsSpeed = m_DiplomaticPointsSpeedButton.GetState();
    return options;
}

// Works from the table instead of building a GameOptions, and leaves the buttons untouched when
// the owner does not use the last choices.
void GameOptionsDialogWindow::LoadLastSelectedOptions()
{
    if (!m_Callback.UsesLastSelectedOptions())
    {
        return;
    }
    // The defaults must be in the buttons before the loop, because the loop takes each button's
    // present state as its fallback. A stored 7 for a button of four values therefore leaves the
    // default in place.
    SetGameOptions(GameOptions());
    for (int i = 0; i < OPTION_COUNT; ++i)
    {
        const OptionSetting& setting = OPTION_SETTINGS[i];
        const Option option = static_cast<Option>(i);
        if (setting.isBool)
        {
            SetOptionValue(option, Settings::GetBool(setting.settingIndex) ? 1 : 0);
        }
        else
        {
            const StatefulEnumScreenButton& button = static_cast<const StatefulEnumScreenButton&>(*m_pButtons[i]);
            SetOptionValue(option, ValueOrDefault(button, Settings::GetInt(setting.settingIndex), button.GetState()));
        }
    }
    // SetOptionValue changes only the button, so the remembered number is brought level here. Left
    // stale, it could send the first step past "Locked" the wrong way.
    m_PreviousNumberOfVictors = m_NumberOfVictorsButton.GetState();
}

// Mirrors LoadLastSelectedOptions: the same table row decides whether a value is written as a bool
// or an int. Settings::Save runs once, after the loop has set all the values.
void GameOptionsDialogWindow::SaveLastSelectedOptions() const
{
    if (!m_Callback.UsesLastSelectedOptions())
    {
        return;
    }
    for (int i = 0; i < OPTION_COUNT; ++i)
    {
        const OptionSetting& setting = OPTION_SETTINGS[i];
        const int value = GetOptionValue(static_cast<Option>(i));
        if (setting.isBool)
        {
            Settings::SetBool(setting.settingIndex, value != 0);
        }
        else
        {
            Settings::SetInt(setting.settingIndex, value);
        }
    }
    Settings::Save();
}

const wchar_t* GameOptionsDialogWindow::GetTitle() const
{
    return g_StringSystem.GetString(m_TitleStringId.GetText());
}

// The owner is told first. The values to store are read from the buttons afterwards, so anything
// the owner changes in the dialog during that call is stored as well.
bool GameOptionsDialogWindow::OnAccept()
{
    m_Callback.OnOptionsAccepted();
    SaveLastSelectedOptions();
    return true;
}

bool GameOptionsDialogWindow::OnCancel()
{
    // Restores the remembered number of victors along with the buttons, and writes nothing to the
    // settings.
    SetGameOptions(m_OptionsWhenOpened);
    return true;
}

// The order matters: the last choices are loaded before the copy is taken, so cancelling returns
// to them and not to what the buttons held earlier. The rules come on last and stay on, since
// nothing in this class clears the flag again.
void GameOptionsDialogWindow::OnOpened()
{
    LoadLastSelectedOptions();
    m_OptionsWhenOpened = GetGameOptions();
    m_AreRulesActive = true;
}

void GameOptionsDialogWindow::Load(Archive& archive)
{
    DialogWindow::Load(archive);
    WindowDefRead::ReadStringId(archive, L"titleStringId", m_TitleStringId.GetText(), 256);
    for (const Option option : READING_ORDER)
    {
        // The name given to a button in the constructor is also the name of its layout block, so
        // the two must be changed together.
        archive.ReadBlock(m_pButtons[option]->GetName(), *m_pButtons[option]);
    }
    // The blocks bring new button areas, so the buttons are placed again from them.
    OnRectChanged();
}

// The layout gives each button's area relative to the content area, so it is shifted by the
// content's top left corner. An area starting at 10 in a content area starting at 200 puts the
// button at 210.
void GameOptionsDialogWindow::OnRectChanged()
{
    const Rectangle content = GetContentArea();
    for (ScreenButton* pButton : m_pButtons)
    {
        pButton->SetButtonRect(OffsetArea(pButton->GetInternals().area, content.m_Left, content.m_Top));
    }
}

bool GameOptionsDialogWindow::IsOptionButton(const Window* pWindow) const
{
    for (const ScreenButton* pButton : m_pButtons)
    {
        if (pButton == pWindow)
        {
            return true;
        }
    }
    return false;
}

// A read-only owner disables the option buttons alone. Any other child, such as the dialog's own
// buttons, keeps the base class's answer, so the dialog can still be closed.
bool GameOptionsDialogWindow::IsWindowEnabled(const Window* pChild) const
{
    if (IsOptionButton(pChild))
    {
        return !m_Callback.IsReadOnly();
    }
    return DialogWindow::IsWindowEnabled(pChild);
}

// Changes the button and the remembered number together. The number is read back from the button,
// so it records what the button really holds after the call.
void GameOptionsDialogWindow::SetNumberOfVictors(int value)
{
    m_NumberOfVictorsButton.SetState(value);
    m_PreviousNumberOfVictors = m_NumberOfVictorsButton.GetState();
}

// The option is used as an index without a check, so it must be below OPTION_COUNT.
bool GameOptionsDialogWindow::IsBoolOption(Option option)
{
    return OPTION_SETTINGS[option].isBool;
}

// The static casts are not checked at run time; they rely on the table's flag agreeing with the
// button's type.
int GameOptionsDialogWindow::GetOptionValue(Option option) const
{
    if (IsBoolOption(option))
    {
        return static_cast<const StatefulBoolScreenButton*>(m_pButtons[option])->GetState() ? 1 : 0;
    }
    return static_cast<const StatefulEnumScreenButton*>(m_pButtons[option])->GetState();
}

// Sets the button without a range check and without updating the remembered number of victors.
// Callers check enumerated values first, as LoadLastSelectedOptions does with ValueOrDefault.
void GameOptionsDialogWindow::SetOptionValue(Option option, int value)
{
    if (IsBoolOption(option))
    {
        static_cast<StatefulBoolScreenButton*>(m_pButtons[option])->SetState(value != 0);
    }
    else
    {
        static_cast<StatefulEnumScreenButton*>(m_pButtons[option])->SetState(value);
    }
}

void GameOptionsDialogWindow::OnStateChanged(StatefulEnumScreenButton& button)
{
    ApplyRules(button);
}

void GameOptionsDialogWindow::OnStatefulBoolScreenButtonChanged(StatefulBoolScreenButton& button)
{
    ApplyRules(button);
}

// Runs after the button has taken its new value, so a forbidden change is undone, not prevented.
// The button is identified by its address, and options without a rule fall through unchanged.
void GameOptionsDialogWindow::ApplyRules(const ScreenButton& button)
{
    // The buttons tell their first state while the dialog is still being built.
    if (!m_AreRulesActive)
    {
        return;
    }
    const bool areTeamsLocked = m_AreTeamsLockedButton.GetState();
    if (&button == &m_AreTeamsLockedButton)
    {
        if (areTeamsLocked)
        {
            SetNumberOfVictors(NumberOfVictors::Locked);
            m_DiplomaticVictoryEnabledButton.SetState(false);
        }
        else
        {
            // Freeing the teams starts again at "One", whatever number was chosen before they were
            // locked. Diplomatic victory stays off until the player turns it on.
            SetNumberOfVictors(NumberOfVictors::One);
        }
    }
    else if (&button == &m_NumberOfVictorsButton)
    {
        // The button already shows the new value while m_PreviousNumberOfVictors still holds the
        // old one; comparing them gives the direction. A plain step from "Two" to "Three" passes
        // both tests below and just makes "Three" the remembered number.
        int value = m_NumberOfVictorsButton.GetState();
        if (areTeamsLocked)
        {
            // With locked teams every step is put straight back to "Locked".
            value = NumberOfVictors::Locked;
        }
        else if (value == NumberOfVictors::Locked)
        {
            // Past "Nine" going up comes "One"; past "One" going down comes "Nine".
            value = m_PreviousNumberOfVictors == NumberOfVictors::Nine ? NumberOfVictors::One : NumberOfVictors::Nine;
        }
        SetNumberOfVictors(value);
    }
    else if (&button == &m_DiplomaticVictoryEnabledButton)
    {
        if (areTeamsLocked)
        {
            m_DiplomaticVictoryEnabledButton.SetState(false);
        }
    }
}

} // namespace Yarv
