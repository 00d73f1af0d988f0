/*
 * Tests the tabs and controls of the options screen: percentage bars, quality buttons, video
 * modes, key bindings, saved games and mods. The fixtures give each test a folder or data tree of
 * its own, and most tests run on a core started on the null device. The tests call the handlers of
 * the controls directly and then look at the live settings or systems, at which buttons are
 * enabled, and often at the file on disk. Some controls act only while being drawn, so a test has
 * to draw them before it checks the outcome.
 */
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/Window/MultiSampleTypeList.h"
#include "Engine/DirectX/Window/RefreshRateList.h"
#include "Engine/DirectX/Window/ResolutionList.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/Window/CursorCoord.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/FrontEnd/Options/KeyBindingsTabContentWindow.h"
#include "Kt/FrontEnd/Options/ManageFilesTabs.h"
#include "Kt/FrontEnd/Options/OptionTabs.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/UserInput/UserInputSystem.h"
#include "Kt/Window/PercentageSettingScrollBar.h"
#include "Kt/Window/SettingScreenButtons.h"
#include "Tests/Engine/Core/CoreTestFixture.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/FakeClock.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// The core started on the null device, with its per-user folder (settings, key bindings, saves) in
// a scratch folder of the test.
class OptionsTest : public Testing::CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        wchar_t previous[1024];
        // Remembered before the override is set, so that TearDown can put the folder back for the
        // tests that follow.
        Platform::GetLocalAppDataFolder(previous, 1024);
        m_PreviousUserFolder = previous;
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders.
        m_UserFolder =
            std::filesystem::temp_directory_path() / ("options-test-" + std::to_string(Platform::GetProcessId()));
        // Clears what an aborted run with the same process id may have left behind.
        std::filesystem::remove_all(m_UserFolder);
        std::filesystem::create_directories(m_UserFolder);
        Platform::SetLocalAppDataFolderOverride(m_UserFolder.wstring().c_str());
        // Called between the override and the start of the core. That is the only point where a
        // derived fixture can place files that the core finds while starting.
        PrepareUserFolder();
        StartCore();
        // The bindings as the game's start-up leaves them without a key-binding file.
        g_UserInputSystem.ResetToDefaults();
    }

    // What the per-user folder holds before the program starts.
    virtual void PrepareUserFolder() {}

    void TearDown() override
    {
        // Settings and bindings are global and outlive the fixture. They are reset while the
        // override is still in place, so anything written on the way lands in the scratch folder.
        Settings::SetDefaults(Settings::GROUP_ALL);
        g_UserInputSystem.ResetToDefaults();
        // The core is shut down before the user folder is switched back and the scratch folder is
        // deleted, so nothing is still using it then.
        CoreTest::TearDown();
        Platform::SetLocalAppDataFolderOverride(m_PreviousUserFolder.c_str());
        std::filesystem::remove_all(m_UserFolder);
    }

    // The settings file as the next start of the program reads it.
    static std::string ReadSettingsFile()
    {
        std::ifstream file(Testing::ToNarrow(Settings::GetFilePath()));
        // A file that is not there reads as an empty string, so the searches in the tests fail
        // instead of passing by accident.
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // One frame of the interface pass around the window's drawing.
    static void Draw(Window& window)
    {
        g_WindowPainter.BeginRender(CursorCoord(), false);
        // Drawing is more than output for some controls: the percentage bar stores its thumb and
        // the confirmation dialog checks its time here.
        window.Render(CursorCoord());
        g_WindowPainter.EndRender();
    }

    std::filesystem::path m_UserFolder;
    std::wstring m_PreviousUserFolder;
};

TEST_F(OptionsTest, APercentageScrollBarShowsItsSettingAndStoresItsThumb)
{
    ScreenScrollBarDef def;
    PercentageSettingScrollBar scrollBar(def, L"musicVolumeScrollBar", SettingIndex::SoundMusicVolume);
    struct Case
    {
        float stored;
        int thumb;
        // What the setting holds after one drawing. It differs from the stored value when the
        // thumb cannot show that value exactly, as 0.257 becoming 25 and then 0.25.
        float storedAfterDrawing;
    };
    const Case cases[] = {
        {0.257f, 25, 0.25f}, // the thumb truncates; drawing stores what the thumb shows
        {1.7f, 100, 1.0f},   // an edited file's value beyond the range shows at the end
        {-0.4f, 0, 0.0f},    {0.3f, 30, 0.3f}, {0.0f, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Settings::SetFloat(SettingIndex::SoundMusicVolume, c.stored);
        EXPECT_EQ(scrollBar.GetScrollBar().GetMinPosition(), 0);
        EXPECT_EQ(scrollBar.GetScrollBar().GetMaxPosition(), 100);
        // Read before the drawing: the thumb follows the setting at once, while the setting
        // follows the thumb only when the bar is drawn.
        EXPECT_EQ(scrollBar.GetValue(), c.thumb);
        Draw(scrollBar);
        EXPECT_FLOAT_EQ(Settings::GetFloat(SettingIndex::SoundMusicVolume), c.storedAfterDrawing);
        // Storing must not move the thumb: 0.25 was written back, and the bar still has to stand
        // at 25.
        EXPECT_EQ(scrollBar.GetValue(), c.thumb);
    }
}

TEST_F(OptionsTest, ADraggedScrollBarChangesItsSettingInTheSameFrameAndKeepsItsThumb)
{
    ScreenScrollBarDef def;
    PercentageSettingScrollBar scrollBar(def, L"uiVolumeScrollBar", SettingIndex::SoundUIVolume);
    // 53 / 100 as a float times 100 truncates to 52: the bar must not take its own store back.
    scrollBar.GetScrollBar().SetPosition(53);
    // One drawing has to be enough to carry the new thumb position into the setting.
    Draw(scrollBar);
    EXPECT_FLOAT_EQ(Settings::GetFloat(SettingIndex::SoundUIVolume), 0.53f);
    EXPECT_EQ(scrollBar.GetValue(), 53);
    // Another writer moves the thumb.
    Settings::SetFloat(SettingIndex::SoundUIVolume, 0.8f);
    // No drawing is needed for this direction. The bar has to tell its own stored 0.53, which
    // leaves the thumb alone, from a value that somebody else wrote.
    EXPECT_EQ(scrollBar.GetValue(), 80);
}

TEST_F(OptionsTest, ATextureQualityButtonStepsAndWrapsAndSavesAtOnce)
{
    TextureQualitySettingButton button(L"shipColorTextureQualityButton", SettingIndex::TextureQualityForShipColor);
    struct Case
    {
        int stored;
        ButtonPressType::Enum press;
        int expected;
    };
    // The results are those of one step followed by wrapping to 0..3: from 7 forward is 8, which
    // gives 0, and from -1 back is -2, which gives 2.
    const Case cases[] = {
        {3, ButtonPressType::CURSOR_BUTTON_0, 0}, // Highest wraps to Low
        {0, ButtonPressType::CURSOR_BUTTON_1, 3}, // the second button steps back from Low to Highest
        {1, ButtonPressType::ENTER_KEY, 2},        {2, ButtonPressType::CURSOR_BUTTON_1, 1},
        {7, ButtonPressType::CURSOR_BUTTON_0, 0},  // an edited file's 7: the next press wraps it in
        {-1, ButtonPressType::CURSOR_BUTTON_1, 2}, // and -1 stepped back
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Settings::SetInt(SettingIndex::TextureQualityForShipColor, c.stored);
        const bool isInRange = c.stored >= 0 && c.stored <= 3;
        // A null text is the expected answer for a stored value such as 7 or -1. The press that
        // follows brings the setting back into the range.
        EXPECT_EQ(button.GetText() != nullptr, isInRange) << "a value outside 0..3 shows no text";
        button.OnScreenButtonPressed(button, c.press);
        EXPECT_EQ(Settings::GetInt(SettingIndex::TextureQualityForShipColor), c.expected);
        // The file is read again after every press, so each row shows a save of its own.
        EXPECT_NE(ReadSettingsFile().find("TextureQualityForShipColor " + std::to_string(c.expected)),
                  std::string::npos)
            << "the press writes the settings file";
    }
    // The textures reload once, when the owner applies.
    EXPECT_TRUE(button.IsChanged());
    // The presses only mark the button as changed. Reloading is left to ApplyChange, so several
    // presses lead to one request.
    EXPECT_FALSE(g_Core.IsTextureReloadRequested());
    button.ApplyChange();
    EXPECT_TRUE(g_Core.IsTextureReloadRequested());
    EXPECT_FALSE(button.IsChanged());
}

TEST_F(OptionsTest, EachResetButtonRestoresItsGroupAndLeavesTheSettingsItMustKeep)
{
    OptionsScreenSharedDef sharedDef;
    SoundOptionsTabContentWindow sound(sharedDef);
    EffectOptionsTabContentWindow effects(sharedDef);
    UserInterfaceOptionsTabContentWindow userInterface(sharedDef);
    // The settings that should be reset get a value other than the one checked afterwards, so a
    // reset that did nothing would be noticed. The others get a value that must still be there
    // afterwards.
    Settings::SetFloat(SettingIndex::SoundMusicVolume, 0.9f);
    Settings::SetBool(SettingIndex::SoundUseHardware, true);
    Settings::SetBool(SettingIndex::ShowAsteroids, false);
    Settings::SetBool(SettingIndex::IsPostProcessSceneEnabled, true);
    Settings::SetBool(SettingIndex::IsShipBrighteningEnabled, false);
    Settings::SetInt(SettingIndex::TextureQualityForShipBump, 3);
    Settings::SetBool(SettingIndex::ShowNames, true);
    Settings::SetBool(SettingIndex::IsCameraZoomToCursor, false);
    Settings::SetBool(SettingIndex::IsCameraFreeRotateEnabled, true);
    Settings::SetBool(SettingIndex::ShowUserInputOnInfoCards, false);

    // A quality setting was just written directly, and apply is still disabled: it looks at the
    // tab's own buttons and reset, not at the stored values.
    EXPECT_FALSE(effects.IsWindowEnabled(&effects.GetApplyButton()));
    // All three resets run before the first check, so the checks also show that no tab's reset
    // undoes the work of another.
    sound.OnScreenButtonPressed(sound.GetResetButton(), ButtonPressType::CURSOR_BUTTON_0);
    effects.OnScreenButtonPressed(effects.GetResetButton(), ButtonPressType::CURSOR_BUTTON_0);
    userInterface.OnScreenButtonPressed(userInterface.GetResetButton(), ButtonPressType::CURSOR_BUTTON_0);

    EXPECT_FLOAT_EQ(Settings::GetFloat(SettingIndex::SoundMusicVolume), 0.3f);
    EXPECT_FALSE(Settings::GetBool(SettingIndex::SoundUseHardware)) << "the sound group is more than the tab";
    EXPECT_TRUE(Settings::GetBool(SettingIndex::ShowAsteroids));
    EXPECT_EQ(Settings::GetInt(SettingIndex::TextureQualityForShipBump), 0);
    EXPECT_TRUE(Settings::GetBool(SettingIndex::IsPostProcessSceneEnabled)) << "not reset by the effect tab";
    EXPECT_FALSE(Settings::GetBool(SettingIndex::IsShipBrighteningEnabled)) << "not reset by the effect tab";
    EXPECT_FALSE(Settings::GetBool(SettingIndex::ShowNames));
    EXPECT_FALSE(Settings::GetBool(SettingIndex::IsCameraZoomToCursor)) << "not reset by the interface tab";
    EXPECT_TRUE(Settings::GetBool(SettingIndex::IsCameraFreeRotateEnabled)) << "not reset by the interface tab";
    EXPECT_TRUE(Settings::GetBool(SettingIndex::ShowUserInputOnInfoCards)) << "the key-binding tab's box";
    // The effect reset enables apply although no quality button was pressed.
    EXPECT_TRUE(effects.IsWindowEnabled(&effects.GetApplyButton()));
    effects.OnScreenButtonPressed(effects.GetApplyButton(), ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_TRUE(g_Core.IsTextureReloadRequested());
    // Applying clears the mark that the reset left, so the same change cannot be applied twice.
    EXPECT_FALSE(effects.IsWindowEnabled(&effects.GetApplyButton()));
    // Only the beginning of the number is searched for, so the digits written after 0.3 do not
    // matter.
    EXPECT_NE(ReadSettingsFile().find("SoundMusicVolume 0.3"), std::string::npos) << "the resets save at once";
}

// The null adapter lists 1024 x 768 to 1920 x 1080 at 60 Hz (1024 x 768 also at 75), and none, two
// and four samples.
class VideoOptionsTest : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        // Built here and not as a plain member because it needs the core, which the base SetUp has
        // just started.
        m_pTab = std::make_unique<VideoOptionsTabContentWindow>(m_SharedDef);
        m_Screen.AddChild(m_pTab.get());
        // The confirmation dialog belongs to the tab but hangs under the screen beside it, so the
        // two can be drawn and opened separately.
        m_Screen.AddChild(&m_pTab->GetConfirmDialog());
    }

    void TearDown() override
    {
        // The screen holds plain pointers to the tab and its dialog, so both are taken out before
        // the tab is destroyed. The tab in turn has to go before the base shuts the core down.
        m_Screen.RemoveAllChildren();
        m_pTab.reset();
        OptionsTest::TearDown();
    }

    int FindResolutionRow(int width, int height)
    {
        ResolutionList& list = *m_pTab->GetResolutionList();
        for (int i = 0; i < list.GetRowCount(); ++i)
        {
            if (list.GetRow(i).value0 == width && list.GetRow(i).value1 == height)
            {
                return i;
            }
        }
        // No such row. Callers that pass the result on as a selection need a size which the null
        // adapter lists.
        return -1;
    }

    // Picks full screen at 1280 x 1024 and applies it.
    void ApplyFullScreen1280()
    {
        m_pTab->GetIsWindowedCheckBox().SetIsChecked(false);
        const int row = FindResolutionRow(1280, 1024);
        // The ASSERT macros leave a function with a plain return, so a helper that uses them has
        // to return void.
        ASSERT_GE(row, 0);
        m_pTab->GetResolutionList()->GetTextList().SetSelectedItem(row);
        ASSERT_TRUE(m_pTab->IsWindowEnabled(&m_pTab->GetApplyButton()));
        // Applying changes the display at once and opens the dialog. The new size is not stored
        // until the dialog is accepted.
        m_pTab->OnScreenButtonPressed(m_pTab->GetApplyButton(), ButtonPressType::CURSOR_BUTTON_0);
        ASSERT_TRUE(m_pTab->GetConfirmDialog().IsOpen());
        const D3D9DisplaySettings display = g_Core.GetD3D9()->GetCurrentDisplaySettings();
        ASSERT_FALSE(display.isWindowed);
        ASSERT_EQ(display.width, 1280);
    }

    OptionsScreenSharedDef m_SharedDef;
    // Declared before the tab, so on destruction the tab goes first if it is still there.
    Window m_Screen{L"screen"};
    std::unique_ptr<VideoOptionsTabContentWindow> m_pTab;
};

TEST_F(VideoOptionsTest, ApplyIsEnabledOnlyForACompleteChoiceThatDiffersFromTheDisplay)
{
    VideoOptionsTabContentWindow& tab = *m_pTab;
    ASSERT_NE(tab.GetResolutionList(), nullptr);
    ASSERT_TRUE(tab.GetResolutionList()->HasSelectedResolution());
    EXPECT_EQ(tab.GetResolutionList()->GetSelectedWidth(), 1024);
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetApplyButton())) << "the lists show the display in use";

    // The choice is complete and now differs from the display in one list, which is enough to
    // enable apply.
    tab.GetResolutionList()->GetTextList().SetSelectedItem(FindResolutionRow(1280, 1024));
    EXPECT_TRUE(tab.IsWindowEnabled(&tab.GetApplyButton()));
    tab.GetRefreshRateList()->GetTextList().ClearSelection();
    // The resolution still differs from the display, so it is the empty refresh rate list alone
    // that disables apply.
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetApplyButton())) << "a list without a pick";

    // The windowed box is stored and saved at once, but the display keeps its mode.
    tab.GetIsWindowedCheckBox().SetIsChecked(false);
    // The box writes its setting as soon as it is clicked, unlike the resolution, which waits for
    // a confirmed apply.
    EXPECT_FALSE(Settings::GetBool(SettingIndex::VideoIsWindowed));
    EXPECT_NE(ReadSettingsFile().find("VideoIsWindowed FALSE"), std::string::npos);
    EXPECT_TRUE(g_Core.GetD3D9()->GetCurrentDisplaySettings().isWindowed);

    // The video reset picks the defaults in the lists without writing the file.
    Settings::SetInt(SettingIndex::VideoRefreshRate, 75);
    tab.OnScreenButtonPressed(tab.GetResetButton(), ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_TRUE(Settings::GetBool(SettingIndex::VideoIsWindowed));
    EXPECT_EQ(tab.GetRefreshRateList()->GetSelectedRefreshRate(), 60);
    EXPECT_EQ(tab.GetResolutionList()->GetSelectedWidth(), 1024);
    EXPECT_EQ(tab.GetMultiSampleTypeList()->GetSelectedMultiSampleType(), 2);
    // The setting is TRUE again in memory while the file still holds the FALSE of the earlier
    // click. That difference is what shows that the reset did not save.
    EXPECT_NE(ReadSettingsFile().find("VideoIsWindowed FALSE"), std::string::npos);
}

TEST_F(VideoOptionsTest, AnUnconfirmedModeFallsBackAfterFifteenSecondsAndStoresNothing)
{
    ApplyFullScreen1280();
    ConfirmVideoChangesDialogWindow& dialog = m_pTab->GetConfirmDialog();
    m_Clock.Advance(14.9);
    // Moving the clock alone does nothing; the dialog compares the time when it is drawn. The two
    // steps, 14.9 and then 15.1 seconds in total, lie on either side of the limit.
    Draw(dialog);
    EXPECT_TRUE(dialog.IsOpen()) << "still waiting at 14.9 s";
    EXPECT_FALSE(g_Core.GetD3D9()->GetCurrentDisplaySettings().isWindowed);
    m_Clock.Advance(0.2);
    Draw(dialog);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_TRUE(g_Core.GetD3D9()->GetCurrentDisplaySettings().isWindowed) << "the stored mode returns";
    // Applying the full-screen mode had cleared the box and saved FALSE. Falling back has to undo
    // that in the setting and in the file, or the next start would use the refused mode.
    EXPECT_TRUE(Settings::GetBool(SettingIndex::VideoIsWindowed)) << "the box goes back and is saved";
    // The width never became 1280, because the size is stored only on acceptance.
    EXPECT_EQ(Settings::GetInt(SettingIndex::VideoFullScreenWidth), 1024);
    EXPECT_EQ(m_pTab->GetResolutionList()->GetSelectedWidth(), 1024);
    EXPECT_NE(ReadSettingsFile().find("VideoIsWindowed TRUE"), std::string::npos);
}

TEST_F(VideoOptionsTest, AConfirmedModeIsStoredAndSaved)
{
    ApplyFullScreen1280();
    m_pTab->GetConfirmDialog().Accept();
    EXPECT_FALSE(m_pTab->GetConfirmDialog().IsOpen());
    // Well past the fifteen seconds, so a countdown that was still running would switch the mode
    // back in the next drawing.
    m_Clock.Advance(20.0);
    Draw(m_pTab->GetConfirmDialog());
    EXPECT_FALSE(g_Core.GetD3D9()->GetCurrentDisplaySettings().isWindowed) << "no time-out after the answer";
    EXPECT_EQ(Settings::GetInt(SettingIndex::VideoFullScreenWidth), 1280);
    EXPECT_EQ(Settings::GetInt(SettingIndex::VideoFullScreenHeight), 1024);
    const std::string file = ReadSettingsFile();
    EXPECT_NE(file.find("VideoFullScreenWidth 1280"), std::string::npos);
    EXPECT_NE(file.find("VideoIsWindowed FALSE"), std::string::npos);
    EXPECT_FALSE(m_pTab->IsWindowEnabled(&m_pTab->GetApplyButton())) << "the choice is the display now";
}

TEST_F(OptionsTest, TheKeyBindingListHoldsEveryNamedActionUnderItsCategory)
{
    UIMappingList list;
    list.Rebuild();
    // A header and a blank row for each category would already make 2 * COUNT rows, so a larger
    // number shows that actions are listed too. Fatal, because rows are read by index next.
    ASSERT_GT(list.GetNumItems(), 2 * UserInputIDCategory::COUNT);
    EXPECT_EQ(list.GetItem(0).categoryIndex, 0);
    // The two fields tell the kind of row: a header has a category and no action, an action has an
    // id and no category, and a blank row has -1 in both.
    EXPECT_EQ(list.GetItem(0).userInputId, -1);
    EXPECT_EQ(list.GetItem(list.GetNumItems() - 1).categoryIndex, -1) << "the list ends with a blank row";
    EXPECT_EQ(list.GetItem(list.GetNumItems() - 1).userInputId, -1);
    // Counts the headers and at the same time gives the category the next one must have, so a
    // skipped, repeated or swapped category fails.
    int headers = 0;
    int category = -1;
    int previousId = -1;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        const UIMappingListItem& item = list.GetItem(i);
        if (item.categoryIndex != -1)
        {
            EXPECT_EQ(item.categoryIndex, headers) << "headers in category order";
            category = item.categoryIndex;
            // Started afresh for each category, because the ids ascend only within a category.
            previousId = -1;
            ++headers;
            continue;
        }
        if (item.userInputId == -1)
        {
            continue;
        }
        // An action row does not name its category, so the id's own category is compared with the
        // last header passed.
        EXPECT_EQ(UserInputID::GetCategory(item.userInputId), category) << "row " << i;
        EXPECT_NE(UserInputID::GetDisplayStringID(item.userInputId), nullptr);
        EXPECT_GT(item.userInputId, previousId) << "actions in id order";
        previousId = item.userInputId;
    }
    EXPECT_EQ(headers, UserInputIDCategory::COUNT);
    EXPECT_GE(list.FindActionRow(UserInputID::ActionTogglePaused), 0);
    // Rebuilding selects nothing, which leaves the add and clear buttons without an action until
    // the user picks one.
    EXPECT_EQ(list.GetSelectedIndex(), -1);
}

TEST_F(OptionsTest, ABindingCapturedOnTheTabIsWrittenAndReadByTheNextStart)
{
    OptionsScreenSharedDef sharedDef;
    KeyBindingsTabContentWindow tab(sharedDef);
    tab.OnTabActivated();
    UIMappingList& list = tab.GetMappingList();

    // Headers and blank rows are no actions: nothing to bind.
    for (const int row : {0, list.GetNumItems() - 1})
    {
        list.SetSelectedIndex(row);
        EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetAddMappingButton()));
        EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetClearMappingButton()));
    }
    const int id = UserInputID::ActionTogglePaused;
    list.SetSelectedIndex(list.FindActionRow(id));
    ASSERT_TRUE(tab.IsWindowEnabled(&tab.GetAddMappingButton()));

    constexpr int KEY_P = 0x19;
    // This only arms the capture. The next button that reaches the input system is taken as the
    // binding for the awaited action.
    tab.OnScreenButtonPressed(tab.GetAddMappingButton(), ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_EQ(g_UserInputSystem.GetIDAwaitingMapping(), id);
    g_UserInputSystem.OnButton(UserInputDevice::KEYBOARD, KEY_P, true);
    g_UserInputSystem.OnButton(UserInputDevice::KEYBOARD, KEY_P, false);
    // The capture ends after one key; the presses after it are ordinary input again.
    EXPECT_EQ(g_UserInputSystem.GetIDAwaitingMapping(), UserInputID::Invalid);
    EXPECT_NE(g_UserInputSystem.FindMapping(id, UserInputDevice::KEYBOARD, KEY_P), nullptr);
    EXPECT_EQ(list.GetSelectedIndex(), list.FindActionRow(id)) << "the selection stays on the row";

    // The next start reads the file.
    UserInputSystem nextStart;
    nextStart.LoadMappingsFrom(UserInputSystem::GetFilePath());
    EXPECT_NE(nextStart.FindMapping(id, UserInputDevice::KEYBOARD, KEY_P), nullptr);

    tab.OnScreenButtonPressed(tab.GetClearMappingButton(), ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_EQ(g_UserInputSystem.GetMappingCount(id), 0);
    UserInputSystem afterClear;
    afterClear.LoadMappingsFrom(UserInputSystem::GetFilePath());
    // An action without bindings has to stay without them after loading; the file must not bring
    // the default back.
    EXPECT_EQ(afterClear.GetMappingCount(id), 0);

    tab.OnScreenButtonPressed(tab.GetResetAllMappingsButton(), ButtonPressType::CURSOR_BUTTON_0);
    // Gives the expected counts, so the test need not repeat how many default bindings the action
    // has.
    UserInputSystem defaults;
    defaults.ResetToDefaults();
    EXPECT_EQ(g_UserInputSystem.GetMappingCount(id), defaults.GetMappingCount(id));
    EXPECT_EQ(g_UserInputSystem.FindMapping(id, UserInputDevice::KEYBOARD, KEY_P), nullptr);
    UserInputSystem afterReset;
    afterReset.LoadMappingsFrom(UserInputSystem::GetFilePath());
    EXPECT_EQ(afterReset.GetMappingCount(id), defaults.GetMappingCount(id));

    // Switching tabs drops the selection.
    tab.OnTabActivated();
    EXPECT_EQ(list.GetSelectedIndex(), -1);
}

TEST_F(OptionsTest, TheSavedGamesTabListsAKindAndErasesOneOrAllOfIt)
{
    const GameSaveSystem& saves = g_Game.GetSaveSystem();
    struct File
    {
        GameSaveType::Enum type;
        const wchar_t* name;
    };
    const File files[] = {
        {GameSaveType::SavedSinglePlayer, L"Alpha"},
        {GameSaveType::SavedSinglePlayer, L"Beta"},
        {GameSaveType::RecordedSinglePlayer, L"Gamma"},
        {GameSaveType::RecordedSinglePlayer, L"Delta"},
    };
    for (const File& file : files)
    {
        const std::filesystem::path path(Testing::ToNarrow(saves.GetPath(file.type, file.name, true)));
        std::filesystem::create_directories(path.parent_path());
        // The text is no valid save. The list therefore has to go by the files themselves, while
        // the galaxy window, which needs the content, has to report that it has nothing to show.
        std::ofstream(path) << "not a real save";
    }

    ManageSaveGamesWindow tab(g_Game);
    tab.Refresh();
    FileNameListWindow& list = tab.GetFileNameList();
    ASSERT_EQ(tab.GetGameSaveType(), GameSaveType::SavedSinglePlayer);
    ASSERT_EQ(list.GetFileCount(), 2);
    ASSERT_NE(list.GetSelectedFileName(), nullptr) << "the newest is selected";
    EXPECT_TRUE(tab.IsWindowEnabled(&tab.GetEraseButton()));
    EXPECT_FALSE(tab.GetGalaxyInfoWindow().IsValid()) << "a damaged file shows no galaxy";
    // Copied before the erase, because the list is refilled by it. The name is asked for and not
    // assumed, since both files are written at nearly the same moment and either can be the
    // newest.
    const std::wstring erased = list.GetSelectedFileName();
    tab.OnScreenButtonPressed(tab.GetEraseButton(), ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_FALSE(saves.DoesSaveExist(GameSaveType::SavedSinglePlayer, erased.c_str()));
    ASSERT_EQ(list.GetFileCount(), 1);
    list.ClearSelection();
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetEraseButton())) << "nothing selected";
    // Erasing everything needs files in the list but no selection, unlike the button for a single
    // file.
    EXPECT_TRUE(tab.IsWindowEnabled(&tab.GetEraseAllButton()));

    // The selector steps to the records: the list follows the kind.
    for (int press = 0; press < GameSaveType::RecordedSinglePlayer; ++press)
    {
        tab.GetSaveTypeButton().OnScreenButtonPressed(tab.GetSaveTypeButton(), ButtonPressType::CURSOR_BUTTON_0);
    }
    ASSERT_EQ(tab.GetGameSaveType(), GameSaveType::RecordedSinglePlayer);
    EXPECT_EQ(list.GetFileCount(), 2);
    tab.OnScreenButtonPressed(tab.GetEraseAllButton(), ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_EQ(list.GetFileCount(), 0);
    EXPECT_FALSE(saves.DoesSaveExist(GameSaveType::RecordedSinglePlayer, L"Gamma"));
    EXPECT_FALSE(saves.DoesSaveExist(GameSaveType::RecordedSinglePlayer, L"Delta"));
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetEraseAllButton())) << "an empty list";
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetEraseButton()));
    // Either Alpha or Beta was erased above, so the test counts what is left and does not name the
    // file.
    const int savedGamesLeft = (saves.DoesSaveExist(GameSaveType::SavedSinglePlayer, L"Alpha") ? 1 : 0) +
                               (saves.DoesSaveExist(GameSaveType::SavedSinglePlayer, L"Beta") ? 1 : 0);
    EXPECT_EQ(savedGamesLeft, 1) << "erasing the records left the saved games";
}

TEST_F(OptionsTest, ACapturedKeyReplacesTheSecondBindingAndStaysWithTheOtherActionsItServes)
{
    OptionsScreenSharedDef sharedDef;
    KeyBindingsTabContentWindow tab(sharedDef);
    tab.OnTabActivated();
    const int id = UserInputID::ActionOpenNetworkStatusScreen;
    const int other = UserInputID::ActionOpenPlayerScreen;
    constexpr int KEY_F1 = 0x3B;
    constexpr int KEY_F5 = 0x3F;
    constexpr int KEY_P = 0x19;
    constexpr int KEY_O = 0x18;
    // The rows below start from exactly one default binding, F5, and from F1 being used by another
    // action. These checks stop the test if the defaults change.
    ASSERT_EQ(g_UserInputSystem.GetMappingCount(id), 1);
    ASSERT_EQ(g_UserInputSystem.GetMapping(id, 0).deviceInputID, KEY_F5);
    ASSERT_NE(g_UserInputSystem.FindMapping(other, UserInputDevice::KEYBOARD, KEY_F1), nullptr);
    struct Case
    {
        int key;
        int second;
        const char* what;
    };
    // The rows build on each other: the bindings go from F5 alone to F5 and P, then F5 and O, then
    // F5 and F1. The count stays at two throughout.
    const Case cases[] = {
        {KEY_P, KEY_P, "a second binding joins the default"},
        {KEY_O, KEY_O, "a third replaces the second; the first stays"},
        {KEY_F1, KEY_F1, "a key of another action is shared, not taken"},
    };
    // Selected only once. The later captures work because a capture leaves the selection on its
    // row.
    tab.GetMappingList().SetSelectedIndex(tab.GetMappingList().FindActionRow(id));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tab.OnScreenButtonPressed(tab.GetAddMappingButton(), ButtonPressType::CURSOR_BUTTON_0);
        g_UserInputSystem.OnButton(UserInputDevice::KEYBOARD, c.key, true);
        g_UserInputSystem.OnButton(UserInputDevice::KEYBOARD, c.key, false);
        ASSERT_EQ(g_UserInputSystem.GetMappingCount(id), 2);
        EXPECT_EQ(g_UserInputSystem.GetMapping(id, 0).deviceInputID, KEY_F5);
        EXPECT_EQ(g_UserInputSystem.GetMapping(id, 1).deviceInputID, c.second);
    }
    // The last row bound F1 to the first action as well. The other action must still have it,
    // since one key may serve several actions.
    EXPECT_NE(g_UserInputSystem.FindMapping(other, UserInputDevice::KEYBOARD, KEY_F1), nullptr);
    wchar_t text[256];
    g_UserInputSystem.GetMappingText(id, text, 256);
    // The text lists the bindings in their stored order, with the first one that was never
    // replaced in front.
    EXPECT_EQ(Testing::ToNarrow(text), "F5, F1") << "the row shows both bindings";
}

class ManageModsTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        DataTreeTest::SetUp();
        for (const char* mod : {"Alpha", "Beta"})
        {
            WriteFile(std::string("user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/") + mod + "/GameInfo/Rules.txt", mod);
        }
        // Called after the files are written, so that both mod folders are there when the search
        // path is set up.
        SetupSearchPath();
    }

    static void Select(ScreenTextList& list, const wchar_t* text)
    {
        list.SelectItemByText(text);
        // Stops a test step with a clear failure when the text is not in the list, before a button
        // acts on some other row.
        ASSERT_GE(list.GetSelectedItem(), 0);
    }
};

TEST_F(ManageModsTest, EnablingAndOrderingModsFollowsTheButtonsRules)
{
    ManageModsWindow tab(g_Game, GetDataFileSystem());
    tab.OnTabActivated();
    ASSERT_EQ(tab.GetAvailableModNameList().GetNumItems(), 2);
    // Cleared here so that the check does not depend on what activating the tab may have selected.
    tab.GetAvailableModNameList().ClearSelection();
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetEnableModButton())) << "nothing selected";
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetApplyModChangesButton())) << "nothing changed";

    Select(tab.GetAvailableModNameList(), L"Alpha");
    ASSERT_TRUE(tab.IsWindowEnabled(&tab.GetEnableModButton()));
    tab.OnScreenButtonPressed(tab.GetEnableModButton(), ButtonPressType::CURSOR_BUTTON_0);
    // Alpha is still selected in the available list, so it is its being enabled already that
    // disables the button.
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetEnableModButton())) << "an enabled mod cannot be enabled twice";
    EXPECT_EQ(tab.GetAvailableModNameList().GetNumItems(), 2) << "the available list still shows it";
    Select(tab.GetAvailableModNameList(), L"Beta");
    tab.OnScreenButtonPressed(tab.GetEnableModButton(), ButtonPressType::CURSOR_BUTTON_0);
    ASSERT_EQ(GetDataFileSystem().GetEnabledModCount(), 2);
    // The index is the priority, and an added mod goes to the end: Alpha stands at 0 and Beta at
    // 1.
    EXPECT_STREQ(GetDataFileSystem().GetEnabledModName(1).GetText(), L"Beta") << "new mods come last";

    ScreenTextList& enabled = tab.GetEnabledModNameList();
    Select(enabled, L"Alpha");
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetIncreaseModPriorityButton())) << "the first cannot move up";
    EXPECT_TRUE(tab.IsWindowEnabled(&tab.GetDecreaseModPriorityButton()));
    Select(enabled, L"Beta");
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetDecreaseModPriorityButton())) << "the last cannot move down";
    // Swaps the two, so the order becomes Beta, Alpha. The order is read back from the file
    // system, which shows that the tab changes it directly and not only in its own list.
    tab.OnScreenButtonPressed(tab.GetIncreaseModPriorityButton(), ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_STREQ(GetDataFileSystem().GetEnabledModName(0).GetText(), L"Beta");
    EXPECT_EQ(enabled.GetSelectedItem(), 0) << "the selection follows the moved mod";
    EXPECT_STREQ(enabled.GetSelectedItemText(), L"Beta");

    EXPECT_TRUE(tab.IsWindowEnabled(&tab.GetApplyModChangesButton()));
    tab.OnScreenButtonPressed(tab.GetApplyModChangesButton(), ButtonPressType::CURSOR_BUTTON_0);
    // Applying only asks for the restart. The list of enabled mods was already changed by the
    // buttons before.
    EXPECT_TRUE(GetDataFileSystem().IsRestartPending());
    EXPECT_FALSE(tab.IsWindowEnabled(&tab.GetApplyModChangesButton())) << "disabled again after apply";

    // Beta is still selected after the move, so Beta is the one disabled and Alpha remains.
    tab.OnScreenButtonPressed(tab.GetDisableModButton(), ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_EQ(GetDataFileSystem().GetEnabledModCount(), 1);
    EXPECT_STREQ(GetDataFileSystem().GetEnabledModName(0).GetText(), L"Alpha");
}

// The program with two mods in its per-user folder, each with its own copy of a data file.
class ModRestartTest : public OptionsTest
{
protected:
    void PrepareUserFolder() override
    {
        for (const char* mod : {"Alpha", "Beta"})
        {
            const std::filesystem::path folder =
                m_UserFolder / "Tavrel Games/Calvorin/Mods-Ostrel v1.01" / mod / "GameInfo";
            std::filesystem::create_directories(folder);
            // Each copy holds the name of its mod, so the text that is found tells which mod
            // served the file.
            std::ofstream(folder / "Rules.txt") << mod;
        }
    }

    static std::string FindRules()
    {
        DataFileSystem::Path path;
        if (!g_Core.GetDataFileSystem().FindFile(path, L"GameInfo", L"Rules.txt", false))
        {
            // An empty string stands for "not found". The two copies are never empty, so the two
            // cases cannot be confused.
            return "";
        }
        std::ifstream file(Testing::ToNarrow(path));
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

TEST_F(ModRestartTest, AModEnabledOnTheTabServesTheDataAfterTheRestart)
{
    // Both mods lie in the user folder already, but neither is enabled, so their files must not be
    // found yet.
    EXPECT_EQ(FindRules(), "");
    ManageModsWindow tab(g_Game, g_Core.GetDataFileSystem());
    tab.OnTabActivated();
    tab.GetAvailableModNameList().SelectItemByText(L"Beta");
    tab.OnScreenButtonPressed(tab.GetEnableModButton(), ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_NE(tab.GetEnabledModsChecksum(), 0u) << "the checksum follows the enabled list";
    tab.OnScreenButtonPressed(tab.GetApplyModChangesButton(), ButtonPressType::CURSOR_BUTTON_0);
    // Emptied so that the restart searched for below can only come from the update that follows.
    m_Game.calls.clear();

    // The next update step restarts the engine's systems, which read their data anew.
    g_Core.Update(Core::UPDATE_STEP);
    EXPECT_NE(std::find(m_Game.calls.begin(), m_Game.calls.end(), L"engine restarted"), m_Game.calls.end());
    EXPECT_FALSE(g_Core.GetDataFileSystem().IsRestartPending());
    EXPECT_EQ(FindRules(), "Beta");

    // The list is kept for the next start of the program.
    std::ifstream file(m_UserFolder / "Tavrel Games/Calvorin/Mods-Ostrel v1.01/EnabledMods.txt");
    // The extra parentheses around the first argument are needed: without them the line would
    // declare a function instead of reading the file.
    const std::string list((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(list.find("Beta"), std::string::npos);
    // Only enabled mods are written. Alpha is installed but was not enabled, so its name must not
    // appear.
    EXPECT_EQ(list.find("Alpha"), std::string::npos);
}

} // namespace
} // namespace Yarv
