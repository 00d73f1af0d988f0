/*
 * Checks how a player's name, theme, colour and picture travel from the front-end windows into the
 * settings and a multiplayer seat, and that the data behind them is complete. The fixture points
 * the settings at a temporary folder and loads the shipped data, then puts the earlier state back.
 * Tests press buttons or call window callbacks directly, then read the result from Settings, from
 * a recording callback or from a PlayerSetup. Where the file itself matters, the settings are
 * saved, shut down and set up again before being read. The grid and seat tests need none of this
 * and run without the fixture.
 */
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/FilePath.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/Os.h"
#include "Engine/Window/ButtonPressType.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/FrontEnd/PlayerSetupContentWindow.h"
#include "Kt/FrontEnd/PlayerThemePickerWindow.h"
#include "Kt/Player/PlayerBrushGroup.h"
#include "Kt/Player/PlayerPicturesDef.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerThemesDef.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

// What a picker's owner was asked and told.
class PickerOwner : public PlayerThemePickerWindowCallback
{
public:
    // Hands the picker its starting choice. The values are plain public fields, so a test can
    // change them between two openings.
    void GetCurrent(int& themeIndex, int& colorIndex) const override
    {
        themeIndex = currentTheme;
        colorIndex = currentColor;
    }
    // Appends instead of overwriting, so a test can tell no call, one call and repeated calls
    // apart.
    void OnPicked(int themeIndex, int colorIndex) override { picks.emplace_back(themeIndex, colorIndex); }
    // Refuses exactly one colour. By default it is the same as currentColor, which sets up the
    // awkward case of an owner whose own colour cannot be offered.
    bool IsColorAvailable(int colorIndex) const override { return colorIndex != unavailableColor; }

    int currentTheme = 7;
    int currentColor = 5;
    int unavailableColor = 5;
    std::vector<std::pair<int, int>> picks;
};

// The shipped data: the default theme group has ten themes, and the shipped layouts place the
// picker's and the profile's controls.
class PlayerProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The present folder has to be read before the override below replaces it, as TearDown
        // hands this copy back.
        wchar_t previous[1024];
        Platform::GetLocalAppDataFolder(previous, 1024);
        m_PreviousUserFolder = previous;
        m_WasSettingsSetUp = Settings::IsSetup();
        // Settings already in use are shut down while the old folder is still in force. The flag
        // is taken first because IsSetup could no longer tell afterwards.
        if (m_WasSettingsSetUp)
        {
            Settings::Shutdown();
        }
        // One or more fixed paths count as "already set up". This must be read before Clear below.
        m_WasDataSetUp = g_Core.GetDataFileSystem().GetFixedPathCount() > 0;
        Platform::SetLocalAppDataFolderOverride(m_Folder.GetWidePath().c_str());
        // Defaults go in before Setup, so values left in memory by an earlier test cannot pass for
        // values read from the file.
        Settings::SetDefaults(Settings::GROUP_ALL);
        ASSERT_TRUE(Settings::Setup());
        g_Core.GetDataFileSystem().Clear();
        g_Core.GetDataFileSystem().Setup();
        m_Themes.Load();
        // The picker test relies on this count: its button numbers and the wrap of theme 13 to
        // button 3 hold for ten themes.
        ASSERT_EQ(m_Themes.GetDefaultGroupThemeCount(), 10);
    }

    // Everything as the test found it.
    void TearDown() override
    {
        m_Themes.Unload();
        // The file system is emptied if it had no paths before the test; otherwise the setup made
        // in SetUp stays for whoever used it earlier.
        if (!m_WasDataSetUp)
        {
            g_Core.GetDataFileSystem().Clear();
        }
        // GoogleTest runs TearDown even after a fatal failure in SetUp, and a failed reload also
        // ends up here, so the settings may not be set up at this point.
        if (Settings::IsSetup())
        {
            Settings::Shutdown();
        }
        Settings::SetDefaults(Settings::GROUP_ALL);
        // The folder goes back before Setup runs again, so that the settings are not set up on the
        // temporary folder.
        Platform::SetLocalAppDataFolderOverride(m_PreviousUserFolder.c_str());
        if (m_WasSettingsSetUp)
        {
            Settings::Setup();
        }
    }

    // The settings as the file holds them: set up again from it.
    static void ReloadSettings()
    {
        // Shutting down and restoring the defaults discards what memory held, so a value seen
        // afterwards came from the file or is a default. A failing ASSERT here leaves this helper
        // but not the calling test.
        Settings::Shutdown();
        Settings::SetDefaults(Settings::GROUP_ALL);
        ASSERT_TRUE(Settings::Setup());
    }

    // GoogleTest builds a new fixture object for each test, so no test sees a settings file
    // written by another. Declared first, the folder is destroyed last, after the members below
    // it.
    Testing::TemporaryFolder m_Folder;
    std::wstring m_PreviousUserFolder;
    bool m_WasSettingsSetUp = false;
    bool m_WasDataSetUp = false;
    PlayerThemesDef m_Themes;
};

// A button's column is index % maxRowCount and its row index / maxRowCount; its corner is origin +
// offset + column and row times the stride. Index 9 gives column 1, row 2: left 100 + 6 + 50 =
// 156, top 200 + 8 + 72 = 280, and the 40 by 30 size makes the right 196 and the bottom 310.
TEST(PlayerThemePickerGridTest, ButtonsFillRowsOfTheMaximumCountFromTheOrigin)
{
    PlayerThemePickerWindow::Grid grid;
    // The stride exceeds the size by 10 across and 6 down, so mixing up the two would show in the
    // expected areas.
    grid.size = Point{40, 30};
    grid.stride = Point{50, 36};
    grid.topLeftOffset = Point{6, 8};
    grid.maxRowCount = 4;
    const Point origin{100, 200};
    struct Case
    {
        int index;
        Rectangle expected;
    };
    // Ten buttons: rows of 4, 4 and 2.
    const Case cases[] = {
        {0, Rectangle(106, 208, 146, 238)}, {3, Rectangle(256, 208, 296, 238)}, {4, Rectangle(106, 244, 146, 274)},
        {7, Rectangle(256, 244, 296, 274)}, {8, Rectangle(106, 280, 146, 310)}, {9, Rectangle(156, 280, 196, 310)},
    };
    for (const Case& c : cases)
    {
        const Rectangle area = grid.GetButtonArea(origin, c.index);
        EXPECT_EQ(area.m_Left, c.expected.m_Left) << c.index;
        EXPECT_EQ(area.m_Top, c.expected.m_Top) << c.index;
        EXPECT_EQ(area.m_Right, c.expected.m_Right) << c.index;
        EXPECT_EQ(area.m_Bottom, c.expected.m_Bottom) << c.index;
    }
}

// One picker goes through four openings in a row: accepted untouched, changed and cancelled,
// changed and accepted, and without an owner. Each opening must start from the callback's values
// and not from what the previous one left behind.
TEST_F(PlayerProfileTest, ThePickerKeepsItsChoiceUntilAcceptedAndOffersOnlyAvailableColours)
{
    WindowDefs defs;
    PlayerThemePickerWindow picker;
    picker.RegisterDefs(defs);
    PickerOwner owner;
    picker.SetCallback(&owner);

    // Accepting untouched gives back what the owner had, even an unavailable colour.
    picker.Open();
    ASSERT_EQ(picker.GetThemeButtonCount(), 10);
    ASSERT_EQ(picker.GetColorButtonCount(), PlayerThemePickerWindow::COLOR_COUNT);
    EXPECT_TRUE(picker.GetThemeButton(7).GetCallback().IsSelected());
    EXPECT_FALSE(picker.GetThemeButton(6).GetCallback().IsSelected());
    // Enabled and selected are separate states: colour 5 cannot be pressed, yet it remains the
    // choice that Accept reports.
    EXPECT_FALSE(picker.GetColorButton(5).IsEnabled());
    EXPECT_TRUE(picker.GetColorButton(5).GetCallback().IsSelected()) << "the owner's colour stays chosen";
    EXPECT_TRUE(picker.GetColorButton(4).IsEnabled());
    picker.Accept();
    EXPECT_FALSE(picker.IsOpen());
    EXPECT_EQ(owner.picks, (std::vector<std::pair<int, int>>{{7, 5}}));

    // Presses change the dialog's choice only; cancelling tells nobody.
    owner.picks.clear();
    picker.Open();
    picker.GetThemeButton(2).Press(ButtonPressType::CURSOR_BUTTON_0);
    picker.GetColorButton(8).Press(ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_EQ(picker.GetSelectedThemeIndex(), 2);
    EXPECT_EQ(picker.GetSelectedColorIndex(), 8);
    EXPECT_TRUE(picker.GetThemeButton(2).GetCallback().IsSelected());
    EXPECT_FALSE(picker.GetThemeButton(7).GetCallback().IsSelected());
    EXPECT_TRUE(owner.picks.empty());
    // Close is the cancelling path. Unlike Accept, it must not reach OnPicked, so the presses on
    // theme 2 and colour 8 are dropped.
    picker.Close();
    EXPECT_TRUE(owner.picks.empty());

    // Opening again starts from the owner's values; a theme beyond the group shows the one it wraps to.
    owner.currentTheme = 13;
    picker.Open();
    // The stored index stays 13 and just the highlighted button wraps, 13 % 10 = 3. An untouched
    // picker can therefore hand back the larger index instead of reducing it.
    EXPECT_EQ(picker.GetSelectedThemeIndex(), 13);
    EXPECT_TRUE(picker.GetThemeButton(3).GetCallback().IsSelected());
    picker.GetThemeButton(9).Press(ButtonPressType::CURSOR_BUTTON_0);
    picker.GetColorButton(0).Press(ButtonPressType::CURSOR_BUTTON_0);
    picker.Accept();
    // The list was empty until this Accept, so the comparison also proves that the cancelled
    // choice of 2 and 8 was never delivered late.
    EXPECT_EQ(owner.picks, (std::vector<std::pair<int, int>>{{9, 0}}));

    // Without an owner nothing is built.
    picker.SetCallback(nullptr);
    // The previous opening had ten theme buttons, so counts of zero show that old buttons do not
    // survive an opening without an owner.
    picker.Open();
    EXPECT_EQ(picker.GetThemeButtonCount(), 0);
    EXPECT_EQ(picker.GetColorButtonCount(), 0);
    picker.Close();
    picker.UnregisterDefs(defs);
}

// Each case changes all four values through the tab and then reloads. The test makes no Save after
// the changes, so a change that the tab left in memory would be lost by the reload and fail.
TEST_F(PlayerProfileTest, EveryChangeOfTheProfileIsInTheSettingsFileAtOnce)
{
    struct Case
    {
        const wchar_t* name;
        int theme;
        int color;
        int forwardPictureSteps;
    };
    // Themes 42 and 100 lie beyond the ten themes of the default group and must be stored
    // unreduced. The last case, with zero steps, checks that the picture stays as it was.
    const Case cases[] = {
        {L"Ilsa Varn", 0, 0, 1}, {L"Kestrel", 9, 9, 3}, {L"A", 42, 3, 0}, {L"Twenty characters!!!", 100, 6, 5}};
    WindowDefs defs;
    PlayerSetupContentWindow tab;
    tab.RegisterDefs(defs);
    for (const Case& c : cases)
    {
        // Starting from picture 0 makes the number of presses equal to the expected index. Saving
        // it matters for the case without presses, where the tab has no reason to write the
        // picture.
        Settings::SetInt(SettingIndex::PlayerPictureIndex, 0);
        Settings::Save();
        // The tab is itself the picker's callback, so calling OnPicked stands in for an accepted
        // picker without opening one.
        tab.OnPicked(c.theme, c.color);
        tab.OnScreenButtonPressed(tab.GetChangeNameButton(), ButtonPressType::CURSOR_BUTTON_0);
        ASSERT_TRUE(tab.GetNameDialog().IsOpen());
        tab.GetNameDialog().GetNameEntry().SetText(c.name);
        tab.GetNameDialog().Accept();
        for (int i = 0; i < c.forwardPictureSteps; ++i)
        {
            tab.OnScreenButtonPressed(tab.GetChangePictureButton(), ButtonPressType::CURSOR_BUTTON_0);
        }
        ReloadSettings();
        EXPECT_STREQ(Settings::GetString(SettingIndex::PlayerName), c.name);
        EXPECT_EQ(Settings::GetInt(SettingIndex::PlayerThemeIndex), c.theme) << c.theme;
        EXPECT_EQ(Settings::GetInt(SettingIndex::PlayerColorIndex), c.color) << c.color;
        EXPECT_EQ(Settings::GetInt(SettingIndex::PlayerPictureIndex), c.forwardPictureSteps);
        // The picker opened from the tab starts from the stored profile.
        int theme = -1;
        int color = -1;
        // Both variables start at -1, which no case uses, so a value that GetCurrent failed to
        // fill in would be noticed.
        tab.GetCurrent(theme, color);
        EXPECT_EQ(theme, c.theme);
        EXPECT_EQ(color, c.color);
    }
    tab.UnregisterDefs(defs);
}

TEST_F(PlayerProfileTest, ThePictureStepsBothWaysButNotBelowZeroAndAnEmptyNameIsRefused)
{
    WindowDefs defs;
    PlayerSetupContentWindow tab;
    tab.RegisterDefs(defs);
    Settings::SetInt(SettingIndex::PlayerPictureIndex, 1);
    // From picture 1, the second cursor button steps back to 0 and then stays at 0 instead of
    // going to -1. The first cursor button and the Enter key each step forward, to 1 and 2.
    const ButtonPressType::Enum presses[] = {ButtonPressType::CURSOR_BUTTON_1, ButtonPressType::CURSOR_BUTTON_1,
                                             ButtonPressType::CURSOR_BUTTON_0, ButtonPressType::ENTER_KEY};
    const int expected[] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i)
    {
        tab.OnScreenButtonPressed(tab.GetChangePictureButton(), presses[i]);
        EXPECT_EQ(Settings::GetInt(SettingIndex::PlayerPictureIndex), expected[i]) << i;
    }

    Settings::SetString(SettingIndex::PlayerName, L"Kestrel");
    PlayerSetupContentWindow::ChangePlayerNameDialogWindow& dialog = tab.GetNameDialog();
    dialog.Open();
    EXPECT_STREQ(dialog.GetNameEntry().GetText(), L"Kestrel");
    dialog.GetNameEntry().SetText(L"");
    EXPECT_FALSE(dialog.GetIsAcceptButtonEnabled());
    // Called directly, past the disabled button, because the dialog must refuse an empty name by
    // itself. False means refused, and the stored name stays as it was.
    EXPECT_FALSE(dialog.OnAccept());
    EXPECT_STREQ(Settings::GetString(SettingIndex::PlayerName), L"Kestrel");
    dialog.Close();

    // A button the tab does not own is a fault.
    FixedIconAndTextScreenButton stranger(L"stranger", &tab);
    // The recorder has to exist before the press, so that the expected report is collected for the
    // comparison below.
    Testing::ExpectedReports reports;
    tab.OnScreenButtonPressed(stranger, ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"false"});
    tab.UnregisterDefs(defs);
}

// Theme and picture are valid from 0 to 100, colour from 0 to 9, both ends included. Each index is
// judged alone: in the first case theme 5000 is replaced while picture 42 and colour 3 are kept.
TEST_F(PlayerProfileTest, IndicesOutOfRangeInTheSettingsFileAreChosenAgainAndTheOthersKept)
{
    struct Case
    {
        int theme;
        int picture;
        int color;
    };
    // -1 is unset; the rest come from a file edited by hand.
    const Case cases[] = {{5000, 42, 3}, {7, -9, 57}, {-1, 100, -3}, {INT_MIN, INT_MAX, 10}, {0, 0, 9}};
    RandomStream stream;
    // A fixed seed gives the same choices on each run, so a failure can be repeated.
    stream.Seed(11);
    for (const Case& c : cases)
    {
        Settings::SetInt(SettingIndex::PlayerThemeIndex, c.theme);
        Settings::SetInt(SettingIndex::PlayerPictureIndex, c.picture);
        Settings::SetInt(SettingIndex::PlayerColorIndex, c.color);
        Settings::Save();
        ReloadSettings();
        GameSetup::ChooseUnsetPlayerIndices(stream);
        const int values[] = {Settings::GetInt(SettingIndex::PlayerThemeIndex),
                              Settings::GetInt(SettingIndex::PlayerPictureIndex),
                              Settings::GetInt(SettingIndex::PlayerColorIndex)};
        // The three arrays share the order theme, picture, colour, which lets one loop check them.
        // A replaced index is tested for its range alone, since its exact value depends on the
        // stream.
        const int read[] = {c.theme, c.picture, c.color};
        const int maxValues[] = {100, 100, 9};
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_TRUE(values[k] >= 0 && values[k] <= maxValues[k]) << k << ": " << values[k];
            if (read[k] >= 0 && read[k] <= maxValues[k])
            {
                EXPECT_EQ(values[k], read[k]) << "an index in range is kept: " << k;
            }
        }
    }
}

// Values from a peer are clamped to 0..100, unlike the settings above, which are chosen anew: 101
// becomes 100 and -5 becomes 0. Both ways into a seat are covered, joining and a later change
// command.
TEST(PlayerSetupLookTest, APeersThemeAndPictureAreBoundedWhenItJoinsOrChangesItsSeat)
{
    struct Case
    {
        int32_t sent;
        int32_t kept;
    };
    const Case cases[] = {{-5, 0}, {INT32_MIN, 0}, {0, 0}, {42, 42}, {100, 100}, {101, 100}, {INT32_MAX, 100}};
    for (const Case& c : cases)
    {
        PlayerSetup setup;
        setup.type = PlayerSetupType::MultiPlayerLANHostSkirmish;
        setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(0).name = L"Host";
        // The host holds seat 0, so the guest must land in seat 1. The same number is sent as
        // theme and as picture, so one expected value serves both.
        const int joined = setup.OnPlayerJoined(L"Guest", false, 7, c.sent, c.sent, 2);
        ASSERT_EQ(joined, 1);
        EXPECT_EQ(setup.GetSlot(joined).themeIndex, c.kept) << c.sent;
        EXPECT_EQ(setup.GetSlot(joined).pictureIndex, c.kept) << c.sent;

        // The edited slot is a copy. The setup's own seat changes through the command, which has
        // to apply the bounds again.
        PlayerSetupSlot changed = setup.GetSlot(joined);
        changed.themeIndex = c.sent;
        changed.pictureIndex = c.sent;
        setup.OnChangePlayerSetupSlotCommand(joined, changed);
        EXPECT_EQ(setup.GetSlot(joined).themeIndex, c.kept) << c.sent;
        EXPECT_EQ(setup.GetSlot(joined).pictureIndex, c.kept) << c.sent;
    }
}

// Reads a PNG's size from its header; false when the file is not there or is no PNG.
bool ReadPngSize(const wchar_t* fileName, int& width, int& height)
{
    // On failure width and height are left untouched, so callers should set them beforehand and
    // check the result.
    FilePath path;
    if (!g_Core.GetDataFileSystem().FindFile(path, L"Textures", fileName, true))
    {
        return false;
    }
    std::ifstream file(Testing::ToNarrow(path.GetText()), std::ios::binary);
    // A PNG starts with an 8-byte signature holding "PNG" at offsets 1 to 3, then the header
    // chunk's length and type, 4 bytes each. Width and height follow at offsets 16 and 20, so 24
    // bytes are enough. A shorter file fails the read and counts as no PNG.
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), 24) || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
    {
        return false;
    }
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 2, 0 give 2 << 8 = 512.
    width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    return true;
}

// Every brush of every shipped theme and picture group lies inside a texture that is shipped.
TEST_F(PlayerProfileTest, EveryShippedThemeAndPortraitIsCutFromAShippedTexture)
{
    PlayerPicturesDef pictures;
    pictures.Load();
    ASSERT_GE(m_Themes.GetDefaultGroupIndex(), 0);
    ASSERT_GE(m_Themes.GetSpecialGroupIndex(), 0);
    ASSERT_GE(pictures.GetDefaultGroupIndex(), 0);
    // Counts brushes whose texture was found and read. The total of 192 + 200 = 392 compared at
    // the end catches missing themes, pictures or kinds, which the loops would simply not visit.
    int checked = 0;
    const auto checkKind = [&checked](const wchar_t* groupName, const PlayerBrushKindDef& kind, int count)
    {
        // Each kind needs one brush per theme or picture, because the same index is used across
        // all kinds of a group.
        EXPECT_EQ(kind.GetBrushCount(), count) << Testing::ToNarrow(groupName);
        for (int i = 0; i < kind.GetBrushCount(); ++i)
        {
            const PlayerBrushSource* pBrush = kind.GetBrushAt(i);
            int width = 0;
            int height = 0;
            // A failing ASSERT inside a lambda leaves the lambda alone. The remaining brushes of
            // this kind are skipped, the next kind is still checked, and the final count comes out
            // short.
            ASSERT_TRUE(ReadPngSize(pBrush->textureName.GetText(), width, height))
                << Testing::ToNarrow(pBrush->textureName.GetText());
            // Right and bottom may equal the texture's size, as they mark the edge just past the
            // last pixel: an area from 0 to 64 fits a texture 64 wide.
            EXPECT_TRUE(pBrush->area.m_Left >= 0 && pBrush->area.m_Top >= 0 && pBrush->area.m_Right <= width &&
                        pBrush->area.m_Bottom <= height)
                << Testing::ToNarrow(pBrush->textureName.GetText()) << " " << i;
            ++checked;
        }
    };
    ASSERT_EQ(m_Themes.GetGroupCount(), 7);
    for (int g = 0; g < m_Themes.GetGroupCount(); ++g)
    {
        const PlayerThemeGroup& group = *m_Themes.GetGroup(g);
        // An empty group would pass the brush checks without testing anything, so it is ruled out
        // first.
        ASSERT_GT(group.GetThemeCount(), 0) << Testing::ToNarrow(group.GetName());
        for (int kind = 0; kind < PlayerThemeType::Count; ++kind)
        {
            checkKind(group.GetName(), group.GetKind(kind), group.GetThemeCount());
        }
    }
    ASSERT_EQ(pictures.GetGroupCount(), 6);
    for (int g = 0; g < pictures.GetGroupCount(); ++g)
    {
        const PlayerPictureGroup& group = *pictures.GetGroup(g);
        ASSERT_GT(group.GetPictureCount(), 0) << Testing::ToNarrow(group.GetName());
        for (int kind = 0; kind < PlayerPictureType::Count; ++kind)
        {
            checkKind(group.GetName(), group.GetKind(kind), group.GetPictureCount());
        }
    }
    // 48 themes of four kinds, 40 portraits of five.
    EXPECT_EQ(checked, 48 * 4 + 40 * 5);
    pictures.Unload();
}

} // namespace
} // namespace Yarv
