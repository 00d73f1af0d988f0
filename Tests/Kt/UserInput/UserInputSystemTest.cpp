/*
 * Drives a real UserInputSystem with scripted input events and checks which calls come out, in
 * which order. Events queue up until Frame() hands the DirectInput to UserInputSystem::Update, and
 * the recording handler turns each call into a line of text. The handler's flags steer its
 * answers, and those answers decide whether a release passes on to the next bound id or a pad
 * press reaches a binding at all. The fixture starts from the default bindings, so expected ids
 * rest on those defaults unless a test changes them. The remaining tests cover binding text, the
 * binding file and the id tables.
 */
#include "Kt/UserInput/UserInputSystem.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Os.h"
#include "Tests/Support/ReportRecorder.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

// Named rather than anonymous: the fixtures below hold these types.
namespace UserInputTesting
{

// The same numbers serve as the scripted keys and as the deviceInputID of a binding, so a test can
// press a key and then look for that value in a mapping.
constexpr int BINDING_KEY_F = 0x21;
constexpr int BINDING_KEY_U = 0x16;
constexpr int BINDING_KEY_5 = 0x06;
constexpr int BINDING_KEY_ESCAPE = 0x01;
constexpr int BINDING_KEY_LEFT_CTRL = 0x1D;
constexpr int BINDING_KEY_LEFT_SHIFT = 0x2A;
constexpr int BINDING_KEY_LEFT_ALT = 0x38;

// Writes every call the input system makes outside itself, and answers handled for the ids set.
class RecordingUserInputHandler : public UserInputSystem::Handler
{
public:
    // Answers handled whatever isUserActionHandled says; that flag steers user actions only.
    bool PerformGlobalAction(UserInputID::Enum id) override
    {
        calls.push_back(std::string("global ") + Narrow(id));
        return true;
    }
    // The call is recorded before the answer is given, so an unhandled action shows in the list
    // too. Answering false lets the release go on to the next id pressed by the same key and keeps
    // it out of GetUserActionCount.
    bool PerformUserAction(UserInputID::Enum id) override
    {
        calls.push_back(std::string("action ") + Narrow(id));
        return isUserActionHandled;
    }
    // The delta is cut to a whole number, so -3.0 reads "-3" but 0.5 would read "0". Scripts
    // should use whole deltas.
    void OnCursorMove(int axis, float delta) override
    {
        calls.push_back("move " + std::to_string(axis) + " " + std::to_string(static_cast<int>(delta)));
    }
    void OnScrollWheel(float delta) override { calls.push_back("wheel " + std::to_string(static_cast<int>(delta))); }
    void OnCursorButton(int button, bool isDown) override
    {
        calls.push_back("cursor " + std::to_string(button) + (isDown ? " down" : " up"));
    }
    void OnCursorPlaced(int x, int y) override
    {
        calls.push_back("placed " + std::to_string(x) + "," + std::to_string(y));
    }
    // With this set, the left button, scripted as 0, arrives at OnCursorButton as 1, while button
    // 2 keeps its number.
    bool AreMouseButtonsSwapped() const override { return areButtonsSwapped; }
    // Records the press or release even when it answers taken, so a "pad" line proves only that
    // the button was offered here, not that a binding saw it.
    bool OnGamePadButton(int button, bool isDown) override
    {
        calls.push_back("pad " + std::to_string(button) + (isDown ? " down" : " up"));
        return isPadTaken;
    }

    // Copies each wide character into one char, which is right only for plain ASCII names. The id
    // must have a name: GetName gives null past the end of the table, and wcslen would then read
    // through null.
    static std::string Narrow(UserInputID::Enum id)
    {
        const wchar_t* pName = UserInputID::GetName(id);
        return std::string(pName, pName + wcslen(pName));
    }

    // Grows over all frames of a test in call order. A test clears it between stages, otherwise
    // the next comparison also sees the earlier calls.
    std::vector<std::string> calls;
    bool isUserActionHandled = true;
    bool areButtonsSwapped = false;
    bool isPadTaken = false;
};

class UserInputSystemTest : public ::testing::Test
{
protected:
    // The script functions take no device, so their state is not tied to this fixture's objects;
    // resetting here and in TearDown keeps a key left held by one test out of the next. The
    // defaults are loaded last, into a newly made system.
    void SetUp() override
    {
        input.ResetForTesting();
        system = std::make_unique<UserInputSystem>();
        system->SetDirectInput(&input);
        system->SetHandler(&handler);
        system->ResetToDefaults();
    }
    void TearDown() override { input.ResetForTesting(); }

    // One frame: the scripted events so far reach the system.
    void Frame() { system->Update(input); }

    // Press and release arrive in one Update, which is enough for an action to fire, since both
    // edges are handled in order. Modifiers pressed beforehand without a Frame() are delivered in
    // this same update, ahead of the key.
    void Tap(int key)
    {
        Platform::Input::Script::PressKey(key);
        Platform::Input::Script::ReleaseKey(key);
        Frame();
    }

    // Declared before the system, which holds pointers to both input and handler: members are
    // destroyed in reverse order, so the system goes first and its pointers never outlive their
    // targets.
    DirectInput input;
    RecordingUserInputHandler handler;
    std::unique_ptr<UserInputSystem> system;
};

} // namespace UserInputTesting

using namespace UserInputTesting;

TEST_F(UserInputSystemTest, ModifiersDecideWhichIdAPressReaches)
{
    namespace Script = Platform::Input::Script;
    struct Case
    {
        const char* what;
        std::vector<int> modifiers;
        int key;
        std::vector<std::string> expected;
    };
    // Each expected list is complete, so an extra call fails as well as a missing one. The handler
    // answers handled here, so where two ids match, as with Ctrl+5, only the first is called. Alt
    // is itself bound to ShowAllBars, yet pressing it adds no call in the Alt+Shift+F case.
    const std::vector<Case> cases = {
        {"Shift+F: the fleet, not the grid button that wants no modifier",
         {BINDING_KEY_LEFT_SHIFT},
         BINDING_KEY_F,
         {"action ActionCreateFleet"}},
        {"F alone: the grid button", {}, BINDING_KEY_F, {"action LeftClickActionGridButton31"}},
        {"Ctrl+F: the right-click grid button",
         {BINDING_KEY_LEFT_CTRL},
         BINDING_KEY_F,
         {"action RightClickActionGridButton31"}},
        {"Alt+Shift+F: nothing binds it", {BINDING_KEY_LEFT_ALT, BINDING_KEY_LEFT_SHIFT}, BINDING_KEY_F, {}},
        {"Shift+5: selecting a group ignores modifiers",
         {BINDING_KEY_LEFT_SHIFT},
         BINDING_KEY_5,
         {"action ActionSelectHotKeyGroup5"}},
        {"Ctrl+5: maps the group; selecting ignores Ctrl but comes later",
         {BINDING_KEY_LEFT_CTRL},
         BINDING_KEY_5,
         {"action ActionMapHotKeyGroup5"}},
        {"Ctrl+Shift+5: mapping needs Ctrl exactly",
         {BINDING_KEY_LEFT_CTRL, BINDING_KEY_LEFT_SHIFT},
         BINDING_KEY_5,
         {"action ActionSelectHotKeyGroup5"}},
    };
    for (const Case& c : cases)
    {
        handler.calls.clear();
        // Modifiers must go down before the key, because the press is what picks the matching ids.
        for (int modifier : c.modifiers)
        {
            Script::PressKey(modifier);
        }
        Tap(c.key);
        for (int modifier : c.modifiers)
        {
            Script::ReleaseKey(modifier);
        }
        // Delivers the modifier releases before the comparison, so a call caused by them would be
        // noticed, and the next case starts with no modifier held.
        Frame();
        EXPECT_EQ(handler.calls, c.expected) << c.what;
    }
}

TEST_F(UserInputSystemTest, ActionsFireOnReleaseOnlyAndAReleaseIgnoresChangedModifiers)
{
    namespace Script = Platform::Input::Script;
    Script::PressKey(BINDING_KEY_ESCAPE);
    // Two frames with the key held show that neither the press nor holding it fires the action;
    // only the down state is set.
    Frame();
    Frame();
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_TRUE(system->GetUserInput(UserInputID::ActionDoEscapeAction).IsDown());
    Script::ReleaseKey(BINDING_KEY_ESCAPE);
    Frame();
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"action ActionDoEscapeAction"}));
    EXPECT_EQ(system->GetUserActionCount(), 1);

    // Ctrl held at the press, let go before the key: the mapping id still gets its release.
    handler.calls.clear();
    // All four events fall into one frame, and their order still counts: Ctrl is up by the time 5
    // is released. Matching the release against the modifiers of that moment would miss the
    // mapping id and leave it down.
    Script::PressKey(BINDING_KEY_LEFT_CTRL);
    Script::PressKey(BINDING_KEY_5);
    Script::ReleaseKey(BINDING_KEY_LEFT_CTRL);
    Script::ReleaseKey(BINDING_KEY_5);
    Frame();
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"action ActionMapHotKeyGroup5"}));
    EXPECT_FALSE(system->GetUserInput(UserInputID::ActionMapHotKeyGroup5).IsDown());

    // The global action of Ctrl+Shift+Z likewise waits for the release.
    handler.calls.clear();
    Script::PressKey(BINDING_KEY_LEFT_CTRL);
    Script::PressKey(BINDING_KEY_LEFT_SHIFT);
    Script::PressKey(0x2C);
    Frame();
    EXPECT_TRUE(handler.calls.empty());
    Script::ReleaseKey(0x2C);
    Script::ReleaseKey(BINDING_KEY_LEFT_SHIFT);
    Script::ReleaseKey(BINDING_KEY_LEFT_CTRL);
    Frame();
    // The "global" prefix shows that this id goes through PerformGlobalAction instead of
    // PerformUserAction.
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"global ToggleHUD"}));
}

TEST_F(UserInputSystemTest, AKeyOfTwoIdsReleasesBothWhenTheFirstHandlesIt)
{
    namespace Script = Platform::Input::Script;
    // Alt+U is bound to showing names and to selecting planets with upgrades.
    Script::PressKey(BINDING_KEY_LEFT_ALT);
    Tap(BINDING_KEY_U);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"action ActionToggleShowNames"}));
    // The second id was pressed too; the handled release of the first must not leave it down.
    EXPECT_FALSE(system->GetUserInput(UserInputID::ActionToggleShowNames).IsDown());
    EXPECT_FALSE(system->GetUserInput(UserInputID::SelectOwnedPlanetsWithUpgrades).IsDown());

    // So the next press reaches both again, and an unhandled release passes on to the second.
    handler.calls.clear();
    handler.isUserActionHandled = false;
    // Alt has stayed down since the start of the test, so this is Alt+U again, this time with a
    // handler that refuses.
    Tap(BINDING_KEY_U);
    Script::ReleaseKey(BINDING_KEY_LEFT_ALT);
    Frame();
    EXPECT_EQ(handler.calls,
              (std::vector<std::string>{"action ActionToggleShowNames", "action SelectOwnedPlanetsWithUpgrades"}));
    // Only the handled release counted; the unhandled ones did not.
    EXPECT_EQ(system->GetUserActionCount(), 1);
}

TEST_F(UserInputSystemTest, CursorIdsReachTheCursorHandlersAtPressAndRelease)
{
    namespace Script = Platform::Input::Script;
    // The whole drag is queued in a single frame, so the expected list tests order within one
    // update. MoveMouse yields one call per axis, 0 for x and 1 for y.
    Script::PlaceCursor(300, 200);
    Script::PressMouseButton(0);
    Script::MoveMouse(4.0f, -3.0f);
    Script::RollWheel(2.0f);
    Script::PlaceCursor(310, 190);
    Script::ReleaseMouseButton(0);
    Frame();
    // Set only after the first frame, so the earlier press and release of button 0 keep their
    // number and only the second batch is swapped.
    handler.areButtonsSwapped = true;
    Script::PressMouseButton(0);
    Script::PressMouseButton(2);
    Frame();
    // A placed cursor comes in its place among the buttons: a drag's press and release land where placed.
    EXPECT_EQ(handler.calls,
              (std::vector<std::string>{"placed 300,200", "cursor 0 down", "move 0 4", "move 1 -3", "wheel 2",
                                        "placed 310,190", "cursor 0 up", "cursor 1 down", "cursor 2 down"}));
}

TEST_F(UserInputSystemTest, AnAwaitedBindingTakesTheNextReleaseWithItsModifiers)
{
    namespace Script = Platform::Input::Script;
    system->SetIDAwaitingMapping(UserInputID::ActionCameraFocus);
    Script::PressKey(BINDING_KEY_LEFT_SHIFT);
    Script::PressKey(BINDING_KEY_F); // a press is handled as usual: nothing fires on a press
    Script::ReleaseKey(BINDING_KEY_F);
    Frame();
    // Shift+F is bound to ActionCreateFleet by default, so an empty list shows that the awaited
    // binding used up the release instead of passing it on.
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_EQ(system->GetIDAwaitingMapping(), UserInputID::Invalid);
    // ActionCameraFocus has no default binding, so the one found here is the one just taken.
    ASSERT_EQ(system->GetMappingCount(UserInputID::ActionCameraFocus), 1);
    const UserInputSystem::MappingInfo& mapping = system->GetMapping(UserInputID::ActionCameraFocus, 0);
    EXPECT_EQ(mapping.device, UserInputDevice::KEYBOARD);
    EXPECT_EQ(mapping.deviceInputID, BINDING_KEY_F);
    EXPECT_FALSE(mapping.isAltDown);
    EXPECT_FALSE(mapping.isCtrlDown);
    EXPECT_TRUE(mapping.isShiftDown);

    // Shift is let go only now: it had to be held when F was released for the new binding to
    // include it.
    Script::ReleaseKey(BINDING_KEY_LEFT_SHIFT);
    Frame();
    // Removes the user's binding file in case the taken binding was saved there. If there is no
    // such file, std::remove merely fails, and the result is ignored.
    std::remove(std::filesystem::path(UserInputSystem::GetFilePath().GetText()).string().c_str());
}

TEST_F(UserInputSystemTest, BindingsAddReplaceAndDescribeThemselves)
{
    wchar_t text[128];
    system->GetMappingText(UserInputID::ActionMapHotKeyGroup1, text, 128);
    // The text puts modifiers before the key, joined by "+", and separates two bindings by a
    // comma. Other devices show as device name and number, and an id without bindings gives an
    // empty string.
    EXPECT_STREQ(text, L"Ctrl+1");
    system->GetMappingText(UserInputID::ShowAllBars, text, 128);
    EXPECT_STREQ(text, L"Alt, Right Alt");
    system->GetMappingText(UserInputID::CURSOR_BUTTON_1, text, 128);
    EXPECT_STREQ(text, L"MOUSE_BUTTONS:1");
    system->GetMappingText(UserInputID::ActionCameraFocus, text, 128);
    EXPECT_STREQ(text, L"");

    // A third binding replaces the second.
    system->AddMapping(UserInputID::ShowAllBars, UserInputDevice::KEYBOARD, 0x1E, true, true, false);
    EXPECT_EQ(system->GetMappingCount(UserInputID::ShowAllBars), 2);
    system->GetMappingText(UserInputID::ShowAllBars, text, 128);
    EXPECT_STREQ(text, L"Alt, Alt+Ctrl+A");
    // 0xB8 is the Right Alt binding that gave way; the first one, Alt, keeps its place.
    EXPECT_EQ(system->FindMapping(UserInputID::ShowAllBars, UserInputDevice::KEYBOARD, 0xB8), nullptr);
}

TEST_F(UserInputSystemTest, TheBindingFileRoundTripsAndCapsAnEditedCount)
{
    // The process id in the folder name keeps test runs going on at the same time from sharing a
    // file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("yarv_bindings_" + std::to_string(Platform::GetProcessId()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "ostrel.uimappings.setting";
    const FilePath filePath(path.wstring().c_str());

    // Between them the two bindings cover two devices and set each modifier flag once, so a lost
    // or exchanged flag shows up. ActionRetreat is emptied to cover a count of zero.
    system->ClearMappings(UserInputID::ActionPing);
    system->AddMapping(UserInputID::ActionPing, UserInputDevice::GAMEPAD_BUTTONS, 6, false, true, true);
    system->AddMapping(UserInputID::ActionPing, UserInputDevice::KEYBOARD, 0x19, true, false, false);
    system->ClearMappings(UserInputID::ActionRetreat);
    ASSERT_TRUE(system->SaveMappingsTo(filePath));

    UserInputSystem loaded;
    loaded.LoadMappingsFrom(filePath);
    for (int id = 0; id < UserInputID::COUNT; ++id)
    {
        // Must be an ASSERT: the inner loop indexes both systems by this count.
        ASSERT_EQ(loaded.GetMappingCount(id), system->GetMappingCount(id)) << id;
        for (int i = 0; i < system->GetMappingCount(id); ++i)
        {
            const UserInputSystem::MappingInfo& a = system->GetMapping(id, i);
            const UserInputSystem::MappingInfo& b = loaded.GetMapping(id, i);
            EXPECT_EQ(a.device, b.device);
            EXPECT_EQ(a.deviceInputID, b.deviceInputID);
            EXPECT_EQ(a.isAltDown, b.isAltDown);
            EXPECT_EQ(a.isCtrlDown, b.isCtrlDown);
            EXPECT_EQ(a.isShiftDown, b.isShiftDown);
        }
    }

    // An edited file asking for five bindings of one id keeps the first two.
    std::FILE* pFile = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    std::string content;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0;)
    {
        content.append(buffer, n);
    }
    std::fclose(pFile);
    const std::string pingBlock = "ActionPing";
    // Finds the plain ActionPing only because it comes before ActionPingAllyAttack in the file,
    // whose name begins the same way.
    const size_t at = content.find(pingBlock);
    ASSERT_NE(at, std::string::npos);
    const size_t countAt = content.find("NumMappings", at);
    const size_t countEnd = content.find('\n', countAt);
    // The search starts after the count line because "NumMappings" itself contains "Mapping". The
    // next search adds 7, the length of "Mapping", to step past this hit to the second binding.
    const size_t mappingAt = content.find("Mapping", countEnd);
    const size_t mappingEnd = content.find("Mapping", mappingAt + 7);
    std::string firstMapping = content.substr(mappingAt, mappingEnd - mappingAt);
    // Three more copies of the second binding's block.
    const size_t secondEnd = content.find("ActionPingAllyAttack", mappingEnd);
    const std::string secondMapping = content.substr(mappingEnd, secondEnd - mappingEnd);
    // The slice from countEnd to secondEnd already holds both bindings, and three copies make
    // five, matching the new count. The loader therefore has to read three surplus blocks and drop
    // them to stay in step with the ids that follow.
    std::string edited = content.substr(0, countAt) + "NumMappings 5" + content.substr(countEnd, secondEnd - countEnd) +
                         secondMapping + secondMapping + secondMapping + content.substr(secondEnd);
    const size_t trimmed = edited.find("NumMappings 5");
    ASSERT_NE(trimmed, std::string::npos);
    pFile = std::fopen(path.string().c_str(), "wb");
    std::fwrite(edited.data(), 1, edited.size(), pFile);
    std::fclose(pFile);

    UserInputSystem edited2;
    edited2.LoadMappingsFrom(filePath);
    ASSERT_EQ(edited2.GetMappingCount(UserInputID::ActionPing), 2);
    EXPECT_EQ(edited2.GetMapping(UserInputID::ActionPing, 0).device, UserInputDevice::GAMEPAD_BUTTONS);
    EXPECT_EQ(edited2.GetMapping(UserInputID::ActionPing, 1).deviceInputID, 0x19);
    // The ids after it still read.
    EXPECT_EQ(edited2.GetMappingCount(UserInputID::ActionPingAllyAttack), 0);
    // A count of one is the stronger check: the zero above would also result if reading had
    // stopped early.
    EXPECT_EQ(edited2.GetMappingCount(UserInputID::SelectOwnedColonyShips), 1);
    std::filesystem::remove_all(folder);
}

TEST(UserInputIDTest, NamesTypesCategoriesAndDisplayStrings)
{
    struct Case
    {
        int id;
        const wchar_t* name;
        int category;
        const wchar_t* displayStringID;
        UserInputType type;
    };
    // The rows include both ends of the table, -1 and 330. A category of -1 means none, and
    // category and display string are independent: id 23 has a category but no display string.
    const Case cases[] = {
        {-1, L"Invalid", -1, nullptr, UserInputType::ISDOWN},
        {0, L"CURSOR_MOVE_X", -1, nullptr, UserInputType::DELTAVALUE},
        {5, L"SCROLLWHEEL", -1, nullptr, UserInputType::DELTAVALUE},
        {12, L"TOGGLE_FULLSCREEN", 2, L"IDS_UIMAPPINGNAME_TOGGLE_FULLSCREEN", UserInputType::ISDOWN},
        {23, L"ActionDoEscapeAction", 2, nullptr, UserInputType::ISDOWN},
        {25, L"ActionOpenPlayerScreen", 0, L"IDS_UIMAPPINGNAME_OPENPLAYERSWINDOW", UserInputType::ISDOWN},
        {71, L"ACTION_CAPITALSHIP_ATTACK", 10, L"IDS_UIMAPPINGNAME_ATTACK", UserInputType::ISDOWN},
        {225, L"ACTION_RESPOND_TO_GALAXYEVENT", 2, L"IDS_UIMAPPINGNAME_RESPONDTOGALAXYEVENT", UserInputType::ISDOWN},
        {240, L"ActionPingAllyAttack", 18, L"IDS_UIMAPPINGNAME_ACTIONPINGALLYATTACK", UserInputType::ISDOWN},
        {265, L"ActionSelectHotKeyGroup0", 8, L"IDS_UIMAPPINGNAME_SELECTHOTKEYGROUP0", UserInputType::ISDOWN},
        {316, L"ActionStarBaseCancelBuildUpgrade9", 19, L"IDS_UIMAPPINGNAME_STARBASECANCELBUILDUPGRADE9",
         UserInputType::ISDOWN},
        {317, L"DEBUGMENU_TOGGLEOPENCLOSE", -1, nullptr, UserInputType::ISDOWN},
        {330, L"DebugNextMusicTrack", -1, nullptr, UserInputType::ISDOWN},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(UserInputID::GetName(c.id), c.name);
        EXPECT_EQ(UserInputID::GetCategory(c.id), c.category) << c.id;
        // EXPECT_STREQ accepts null pointers: two nulls are equal, and null differs from an empty
        // string.
        EXPECT_STREQ(UserInputID::GetDisplayStringID(c.id), c.displayStringID);
        EXPECT_EQ(UserInputID::GetType(c.id), c.type) << c.id;
    }
    EXPECT_STREQ(UserInputIDCategory::GetStringID(19), L"IDSUserInputIDCategoryStarBaseUpgrades");

    // Has to exist before the calls below, since it collects the checks they trip. GetName(331)
    // reports "false"; asking the wheel, a delta input, for IsDown() reports the type check and
    // still returns false. GetDeltaValue() reports nothing.
    Testing::ExpectedReports reports;
    EXPECT_EQ(UserInputID::GetName(331), nullptr);
    UserInput wheel;
    wheel.SetID(UserInputID::SCROLLWHEEL);
    EXPECT_EQ(wheel.GetDeltaValue(), 0.0f);
    EXPECT_FALSE(wheel.IsDown());
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"GetType() == UserInputType::ISDOWN"}));
}

} // namespace Yarv

namespace Yarv
{
using namespace UserInputTesting;

// The windows see a pad button before the bindings; a press they take never reaches a binding, and
// the release still lets go of a binding that saw its press.
TEST_F(UserInputSystemTest, APadPressTakenByAWindowReachesNoBinding)
{
    constexpr int PAD_A = 6;
    system->ClearMappings(UserInputID::ActionPing);
    system->AddMapping(UserInputID::ActionPing, UserInputDevice::GAMEPAD_BUTTONS, PAD_A, false, false, false);
    const auto tapPad = [this]()
    {
        Platform::Input::QueueEvent({Platform::Input::EventKind::GAMEPAD_BUTTON, PAD_A, true});
        Platform::Input::QueueEvent({Platform::Input::EventKind::GAMEPAD_BUTTON, PAD_A, false});
        Frame();
    };

    handler.isPadTaken = true;
    tapPad();
    // The window is offered both edges, and no action follows the release, because the binding
    // never saw the press.
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"pad 6 down", "pad 6 up"}));
    EXPECT_FALSE(system->GetUserInput(UserInputID::ActionPing).IsDown());

    handler.calls.clear();
    handler.isPadTaken = false;
    tapPad();
    // The pad calls come first, then the action, which fires on the release as it does for a key.
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"pad 6 down", "pad 6 up", "action ActionPing"}));

    // Pressed while no window wanted it, released over one that takes releases: not left down.
    handler.calls.clear();
    Platform::Input::QueueEvent({Platform::Input::EventKind::GAMEPAD_BUTTON, PAD_A, true});
    Frame();
    EXPECT_TRUE(system->GetUserInput(UserInputID::ActionPing).IsDown());
    handler.isPadTaken = true;
    Platform::Input::QueueEvent({Platform::Input::EventKind::GAMEPAD_BUTTON, PAD_A, false});
    Frame();
    EXPECT_FALSE(system->GetUserInput(UserInputID::ActionPing).IsDown());
}

} // namespace Yarv
