/*
 * Three groups of checks around choosing a saved game: stepping a selector window through the save
 * kinds, refilling a file list when the kind changes, and validating the saved game a setup names.
 * The selector test works through a callback that logs the new kind on each button press. The list
 * tests write real saves through the game's save system first, then read back what the list
 * selects. The setup test turns the same saves into accepted and refused cases by changing only
 * the kind and the file name.
 */
#include "Engine/Window/ButtonPressType.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/FrontEnd/SelectGameSaveTypeWindow.h"
#include "Kt/FrontEnd/SinglePlayerSetupScreen.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// Records the kind read back from the window inside the callback, so the window must hold its new
// kind before it notifies. Comparing the whole log checks the order of the kinds and also that
// each press notifies exactly once.
class TypeChanges : public SelectGameSaveTypeWindowCallback
{
public:
    void OnSaveTypeChanged(SelectGameSaveTypeWindow& window) override { types.push_back(window.GetGameSaveType()); }
    std::vector<int> types;
};

TEST(SelectGameSaveTypeWindowTest, EachModeStepsThroughItsKindsAndWrapsBothWays)
{
    constexpr int S = GameSaveType::SavedSinglePlayer;
    constexpr int SM = GameSaveType::SavedMultiPlayer;
    constexpr int A = GameSaveType::AutoSavedSinglePlayer;
    constexpr int AM = GameSaveType::AutoSavedMultiPlayer;
    constexpr int R = GameSaveType::RecordedSinglePlayer;
    constexpr int RM = GameSaveType::RecordedMultiPlayer;
    constexpr int AR = GameSaveType::AutoRecordedSinglePlayer;
    constexpr int ARM = GameSaveType::AutoRecordedMultiPlayer;
    struct Case
    {
        int mode;
        int presses;
        bool isPrimary;
        std::vector<int> expected;
    };
    // Each row has enough presses to pass the wrap. Mode 0 has eight kinds, so the eighth forward
    // press returns to S and the ninth gives A again; backwards from S the first press lands on
    // ARM. Modes 3 and 4 hold two kinds each, so both directions simply alternate.
    const Case cases[] = {
        {0, 9, true, {A, SM, AM, R, AR, RM, ARM, S, A}},
        {0, 2, false, {ARM, RM}},
        {1, 5, true, {A, SM, AM, S, A}},
        {1, 1, false, {AM}},
        {2, 5, true, {AR, RM, ARM, R, AR}},
        {2, 1, false, {ARM}},
        {3, 3, true, {AM, SM, AM}},
        {3, 2, false, {AM, SM}},
        {4, 3, false, {ARM, RM, ARM}},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each row starts with an empty log. It is declared before the window
        // that is given it, so it is destroyed after the window.
        TypeChanges owner;
        SelectGameSaveTypeWindow window(owner, c.mode);
        // Checked before any press, since the expected sequences count from the first kind of the
        // mode.
        EXPECT_EQ(window.GetGameSaveType(), SelectGameSaveTypeWindow::GetModeType(c.mode, 0)) << "mode " << c.mode;
        for (int i = 0; i < c.presses; ++i)
        {
            window.OnScreenButtonPressed(window.GetChangeTypeButton(), c.isPrimary ? ButtonPressType::CURSOR_BUTTON_0
                                                                                   : ButtonPressType::CURSOR_BUTTON_1);
        }
        EXPECT_EQ(owner.types, c.expected) << "mode " << c.mode << (c.isPrimary ? " forward" : " back");
    }
    EXPECT_EQ(SelectGameSaveTypeWindow::GetModeType(1, 0), S);
    EXPECT_EQ(SelectGameSaveTypeWindow::GetModeType(2, 0), R);
    EXPECT_EQ(SelectGameSaveTypeWindow::GetModeType(3, 0), SM);
    EXPECT_EQ(SelectGameSaveTypeWindow::GetModeType(4, 0), RM);
    // Modes on either side of the range 0 to 4 have no kinds, rather than falling back to another
    // mode's.
    EXPECT_EQ(SelectGameSaveTypeWindow::GetModeTypeCount(5), 0);
    EXPECT_EQ(SelectGameSaveTypeWindow::GetModeTypeCount(-1), 0);
}

// Returns the index of the first row whose text equals the name exactly, or -1 if there is none.
// An index holds only until the list is filled again.
int FindItem(const FileNameListWindow& list, const wchar_t* name)
{
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (list.GetItem(i).m_Text == name)
        {
            return i;
        }
    }
    return -1;
}

class FileNameListWindowTest : public Testing::MovementTest
{
};

TEST_F(FileNameListWindowTest, EachKindSelectsAgainTheFileLastSelectedInIt)
{
    GameSaveSystem& saves = m_Game.GetSaveSystem();
    ASSERT_TRUE(saves.Save(GameSaveType::SavedSinglePlayer, L"ListFirst", GetGalaxy(), false));
    ASSERT_TRUE(saves.Save(GameSaveType::SavedSinglePlayer, L"ListSecond", GetGalaxy(), false));
    ASSERT_TRUE(saves.Save(GameSaveType::AutoSavedSinglePlayer, L"ListAuto", GetGalaxy(), false));

    FileNameListWindow list(L"fileNameList");
    list.SetSaveType(m_Game, GameSaveType::SavedSinglePlayer, true);
    // Only the presence of a selection is asserted, not which of the two saves counts as the
    // newest. The explicit selection below makes the remembered file certain.
    ASSERT_NE(list.GetSelectedFileName(), nullptr) << "with selectFirst the newest is selected";
    const int second = FindItem(list, L"ListSecond");
    ASSERT_NE(second, -1);
    ASSERT_NE(FindItem(list, L"ListFirst"), -1);
    list.SetSelectedItem(second);

    list.SetSaveType(m_Game, GameSaveType::AutoSavedSinglePlayer, false);
    EXPECT_EQ(list.GetSelectedFileName(), nullptr) << "a kind without a remembered file and without selectFirst";
    list.SetSelectedItem(FindItem(list, L"ListAuto"));

    // The list has shown another kind in between, so the selection has to come back from what was
    // remembered for this kind. It is compared by name, not by row.
    list.SetSaveType(m_Game, GameSaveType::SavedSinglePlayer, false);
    // Stops the test on null, because building a std::wstring from a null pointer is undefined
    // behaviour.
    ASSERT_NE(list.GetSelectedFileName(), nullptr);
    EXPECT_EQ(std::wstring(list.GetSelectedFileName()), L"ListSecond");
    list.SetSaveType(m_Game, GameSaveType::AutoSavedSinglePlayer, true);
    ASSERT_NE(list.GetSelectedFileName(), nullptr);
    EXPECT_EQ(std::wstring(list.GetSelectedFileName()), L"ListAuto");

    // A remembered file that is gone: the newest is selected instead, or nothing.
    ASSERT_TRUE(saves.EraseSave(GameSaveType::SavedSinglePlayer, L"ListSecond"));
    // ListFirst still exists, but without selectFirst it must not take the place of the erased
    // file.
    list.SetSaveType(m_Game, GameSaveType::SavedSinglePlayer, false);
    EXPECT_EQ(list.GetSelectedFileName(), nullptr);
    list.SetSaveType(m_Game, GameSaveType::RecordedMultiPlayer, true);
    EXPECT_EQ(list.GetSelectedFileName(), nullptr) << "a kind with no files lists nothing";
    EXPECT_EQ(list.GetNumItems(), 0);
}

// A host's lobby names the saved game every machine starts from: a guest takes it only from its own
// multiplayer saves of that name, never a single-player save of the name, a record or a path.
TEST_F(FileNameListWindowTest, AGuestPlaysOnlyItsOwnMultiPlayerSaveOfTheNameTheHostSends)
{
    GameSaveSystem& saves = m_Game.GetSaveSystem();
    // The same name exists in three kinds, so the refusal of the single-player row below cannot be
    // put down to a missing file.
    for (const GameSaveType::Enum type :
         {GameSaveType::SavedMultiPlayer, GameSaveType::AutoSavedMultiPlayer, GameSaveType::SavedSinglePlayer})
    {
        ASSERT_TRUE(saves.Save(type, L"Shared", GetGalaxy(), false));
    }
    ASSERT_TRUE(saves.Save(GameSaveType::SavedSinglePlayer, L"OnlyAlone", GetGalaxy(), false));
    struct Case
    {
        int type;
        const wchar_t* name;
        bool isAccepted;
        const char* what;
    };
    const Case cases[] = {
        {GameSaveType::SavedMultiPlayer, L"Shared", true, "a multiplayer save of the name"},
        {GameSaveType::AutoSavedMultiPlayer, L"Shared", true, "an automatic multiplayer save of the name"},
        {GameSaveType::SavedSinglePlayer, L"Shared", false, "a single-player save, though the file is here"},
        {GameSaveType::SavedMultiPlayer, L"OnlyAlone", false, "a name only a single-player save has"},
        {GameSaveType::RecordedMultiPlayer, L"Shared", false, "a record"},
        {GameSaveType::SavedMultiPlayer, L"../Save-SinglePlayer/Shared", false, "a path"},
        {GameSaveType::Count, L"Shared", false, "no kind at all"},
    };
    for (const Case& c : cases)
    {
        // Only the kind and the name differ from a default setup. The two accepted rows show that
        // the defaults raise no error themselves, so an error in another row comes from one of
        // these two fields.
        GalaxySetup setup;
        setup.savedGameType = c.type;
        setup.savedGameFileName = c.name;
        // A null result means the setup has no error, hence the comparison of "is null" with the
        // expected acceptance.
        EXPECT_EQ(m_Game.GetGameSetup().GetGalaxySetupError(setup, 0) == nullptr, c.isAccepted) << c.what;
    }
}

} // namespace
} // namespace Yarv
