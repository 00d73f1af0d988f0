/*
 * Lets the player choose a galaxy map and the game options, and shows a short summary of the
 * choice. The location button picks a group of maps, and Refresh reads that group's file names,
 * fills the list and settles which row is selected. The selection handler then builds a
 * GalaxySetup and passes it to the info window, which turns it into text once and paints that text
 * on every Render. The options dialog hangs under a parent window given by the caller, so it is
 * attached and detached separately from the other controls.
 */
#include "Kt/FrontEnd/GalaxySetupWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"

#include <cwchar>

namespace Yarv
{

namespace
{

// The button's state is used directly as a file location, so these names must stay in the enum's
// order. The assert below checks only how many there are.
const wchar_t* const LOCATION_NAMES[] = {L"BuiltInSmall", L"BuiltInMedium", L"BuiltInLarge", L"UserGenerated",
                                         L"Starloom"};
static_assert(sizeof(LOCATION_NAMES) / sizeof(LOCATION_NAMES[0]) == GalaxyScenarioFileLocation::Count);

// One summary row, closed by the line break on which Render splits: the label "Stars" with 12
// gives "Stars: 12" and a break.
std::wstring FormatLine(const wchar_t* stringId, int value)
{
    wchar_t line[256];
    swprintf(line, 256, L"%ls: %d\n", g_StringSystem.GetString(stringId), value);
    return line;
}

} // namespace

GalaxyInfoWindow::GalaxyInfoWindow(const wchar_t* name, Mode mode) : ScreenWindow(name), m_Mode(mode)
{
    SetConsumesCursorInput(false);
}

void GalaxyInfoWindow::Clear()
{
    m_IsValid = false;
    m_Text.clear();
    m_GameOptions = GameOptions();
}

void GalaxyInfoWindow::Show(const GalaxySetup& galaxySetup, const GalaxyScenarioDef* pDef)
{
    // Clearing first means a setup whose map cannot be obtained leaves no text or options of the
    // previous one behind. The valid flag is set last, once everything is filled in.
    Clear();
    GalaxyScenario scenario(pDef);
    if (!galaxySetup.GetScenario(scenario))
    {
        return;
    }
    FixedString<256> displayName;
    scenario.GetDisplayName(displayName);
    m_Text = std::wstring(displayName.GetText()) + L"\n";
    m_Text += FormatLine(L"IDS_FRONTEND_GALAXYINFO_PLAYERS", scenario.GetPlayerCount());
    m_Text += FormatLine(L"IDS_FRONTEND_GALAXYINFO_STARS", scenario.GetStarCount());
    m_Text += FormatLine(L"IDS_FRONTEND_GALAXYINFO_PLANETS", scenario.GetPlanetCount());
    m_GameOptions = galaxySetup.gameOptions;
    m_IsValid = true;
}

// A null name, a failed read and a save marked invalid all end the same way: the "unreadable" text
// is shown, false is returned, and the options stay at the defaults set by Clear.
bool GalaxyInfoWindow::ShowSavedFile(const GameSaveSystem& saveSystem, int saveType, const wchar_t* fileName)
{
    Clear();
    GameSaveInfo info;
    if (fileName == nullptr || !saveSystem.ReadSaveInfo(static_cast<GameSaveType::Enum>(saveType), fileName, info) ||
        !info.isValid)
    {
        m_Text = g_StringSystem.GetString(L"IDS_FRONTEND_GALAXYINFO_UNREADABLE");
        return false;
    }
    m_Text = std::wstring(fileName) + L"\n";
    m_Text += FormatLine(L"IDS_FRONTEND_GALAXYINFO_PLAYERS", info.playerCount);
    // The cast drops the fraction, so a gameTime of 150 shows as 2.
    m_Text += FormatLine(L"IDS_FRONTEND_GALAXYINFO_MINUTES", static_cast<int>(info.gameTime / 60.0f));
    m_GameOptions = info.gameOptions;
    m_IsValid = true;
    return true;
}

void GalaxyInfoWindow::Render(const CursorCoord&)
{
    // One line a row, from the top.
    const Rectangle& area = GetRect();
    // For "A\nB\n" the rows start at 0 and 2; begin then reaches 4, the text's size, so the final
    // break adds no empty row.
    size_t begin = 0;
    for (int row = 0; begin < m_Text.size(); ++row)
    {
        size_t end = m_Text.find(L'\n', begin);
        if (end == std::wstring::npos)
        {
            // Text without a closing break, as the "unreadable" message may be, runs to its end;
            // begin then passes the size and the loop stops.
            end = m_Text.size();
        }
        const std::wstring line = m_Text.substr(begin, end - begin);
        const int top = area.m_Top + row * LINE_HEIGHT;
        PaintText(line.c_str(), Rectangle(area.m_Left, top, area.m_Right, top + LINE_HEIGHT), TextFormat::H_LEFT, true,
                  FontID::ListItem, ApplyAlpha(Color(NAMED_COLOR_WHITE)));
        begin = end + 1;
    }
}

GalaxySetupWindow::GalaxySetupWindow(const wchar_t* name, const GalaxyScenarioDef& scenarioDef)
    : ScreenWindow(name), m_ScenarioDef(scenarioDef), m_ScenarioList(L"scenarioList"),
      m_GalaxyInfoWindow(L"galaxyInfoWindow", GalaxyInfoWindow::MODE_GALAXY_SETUP),
      m_OpenGameOptionsDialogButton(L"openGameOptionsDialogButton", this), m_GameOptionsDialog(*this),
      m_LocationButton(L"ScenarioFileLocationButton", LOCATION_NAMES, GalaxyScenarioFileLocation::Count, this)
{
    SetConsumesCursorInput(false);
    AddChild(&m_LocationButton);
    AddChild(&m_ScenarioList);
    AddChild(&m_GalaxyInfoWindow);
    AddChild(&m_OpenGameOptionsDialogButton);
    m_ScenarioList.SetCallback(this);
    m_IsBuilt = true;
}

GalaxySetupWindow::~GalaxySetupWindow()
{
    // The children are members of this window, so they are detached before the members are
    // destroyed.
    RemoveAllChildren();
}

void GalaxySetupWindow::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    archive.ReadBlock(L"ScenarioFileLocationButton", m_LocationButton);
    archive.ReadBlock(L"scenarioList", m_ScenarioList);
    archive.ReadBlock(L"galaxyInfoWindow", m_GalaxyInfoWindow);
    archive.ReadBlock(L"openGameOptionsDialogButton", m_OpenGameOptionsDialogButton);
}

void GalaxySetupWindow::RegisterDefs(WindowDefs& windowDefs)
{
    m_GameOptionsDialog.RegisterDefs(windowDefs);
}

void GalaxySetupWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    m_GameOptionsDialog.UnregisterDefs(windowDefs);
}

void GalaxySetupWindow::AddDialogsTo(Window& parent)
{
    parent.AddChild(&m_GameOptionsDialog);
}

void GalaxySetupWindow::RemoveDialogsFrom(Window& parent)
{
    parent.RemoveChild(&m_GameOptionsDialog);
}

void GalaxySetupWindow::Refresh()
{
    m_GameOptionsDialog.Close();
    // A game set up without opening the dialog plays with the player's last choices too.
    m_GameOptionsDialog.LoadLastSelectedOptions();
    const int location = m_LocationButton.GetState();
    const int selected = m_ScenarioList.GetSelectedItem();
    // The selection is remembered by name, because a row number may mean another map once the
    // files are listed anew. The copy is taken before the names are cleared.
    const std::wstring selectedName =
        selected >= 0 && selected < static_cast<int>(m_ScenarioNames.size()) ? m_ScenarioNames[selected] : L"";
    DynamicVector<GalaxyScenarioFileSystem::Name, 1> names;
    GalaxyScenarioFileSystem::GetScenarioFileNames(&m_ScenarioDef, names, location);
    m_ScenarioNames.clear();
    m_ScenarioList.RemoveAllItems();
    int reselect = -1;
    for (const GalaxyScenarioFileSystem::Name* pName = names.ConstBegin(); pName != names.ConstEnd(); ++pName)
    {
        FixedString<256> displayName;
        GalaxyScenarioFileSystem::GetScenarioDisplayName(&m_ScenarioDef, location, *pName, displayName);
        if (selectedName == pName->GetText())
        {
            // The size before the name is added is the row it is about to get: with two names
            // stored, the match is row 2.
            reselect = static_cast<int>(m_ScenarioNames.size());
        }
        // Names and list items are added in pairs, so a list row is also the index of its file
        // name.
        m_ScenarioNames.emplace_back(pName->GetText());
        m_ScenarioList.AddItem(TextListItem(displayName.IsEmpty() ? pName->GetText() : displayName.GetText(), false));
    }
    m_ScenarioList.SetSelectedItem(reselect != -1 ? reselect : (m_ScenarioNames.empty() ? -1 : 0));
    // Called directly so that the summary is also brought up to date when the list ends up empty
    // or the same row is selected again.
    OnTextListSelectionChanged(m_ScenarioList);
}

bool GalaxySetupWindow::HasSelectedScenario() const
{
    const int selected = m_ScenarioList.GetSelectedItem();
    // The upper bound matters during Refresh, when the names are already cleared but the list
    // still has its old rows.
    return selected >= 0 && selected < static_cast<int>(m_ScenarioNames.size());
}

// Without a selected map only the game options are filled in. A user map is read from its file on
// every call, and if that fails the setup still carries its name and location, but not the map
// itself.
GalaxySetup GalaxySetupWindow::GetGalaxySetup() const
{
    GalaxySetup galaxySetup;
    if (HasSelectedScenario())
    {
        galaxySetup.scenarioFileName = m_ScenarioNames[static_cast<size_t>(m_ScenarioList.GetSelectedItem())].c_str();
        galaxySetup.scenarioFileLocation = m_LocationButton.GetState();
        // The player's own maps are on this machine alone: the setup carries the whole map, so that
        // every machine of a network game makes the same galaxy from it.
        GalaxyScenario scenario(&m_ScenarioDef);
        if (galaxySetup.scenarioFileLocation == GalaxyScenarioFileLocation::UserGenerated &&
            GalaxyScenarioFileSystem::LoadScenario(scenario, galaxySetup.scenarioFileLocation,
                                                   galaxySetup.scenarioFileName))
        {
            galaxySetup.useRandomScenario = true;
            galaxySetup.randomScenario = scenario;
        }
    }
    galaxySetup.gameOptions = m_GameOptionsDialog.GetGameOptions();
    return galaxySetup;
}

void GalaxySetupWindow::OnStateChanged(StatefulEnumScreenButton&)
{
    // The maps are read when the page opens, not while the window is being built.
    if (!m_IsBuilt)
    {
        return;
    }
    // Without this, Refresh would look for the old location's map name in the new location and
    // could select a different map of the same name.
    m_ScenarioList.ClearSelection();
    Refresh();
}

void GalaxySetupWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    ASSERT(&button == &m_OpenGameOptionsDialogButton);
    m_GameOptionsDialog.Open();
}

void GalaxySetupWindow::OnTextListSelectionChanged(TextList&)
{
    if (HasSelectedScenario())
    {
        m_GalaxyInfoWindow.Show(GetGalaxySetup(), &m_ScenarioDef);
    }
    else
    {
        m_GalaxyInfoWindow.Clear();
    }
}

} // namespace Yarv
