/*
 * Feeds scripted platform events to DirectInput and checks what its Update hands to a functor,
 * then tests the platform's event queue and key code translation on their own. Script calls only
 * queue events; a later Update takes them in order and calls the functor for each change. The
 * queue belongs to Platform::Input rather than to a DirectInput object, so it outlives a test: the
 * fixture resets the input around each test, and the queue test clears events at both ends.
 */
#include "Engine/DirectX/DirectInput.h"
#include "Engine/Platform/Input.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

// Named rather than anonymous: the fixtures below hold these types.
namespace DirectInputTesting
{

// Writes every report as one line, with the modifier state seen during it.
class RecordingInputFunctor : public DirectInput::UpdateFunctor
{
public:
    explicit RecordingInputFunctor(const DirectInput& input) : m_Input(input) {}

    void OnKeyboardKey(int, int key, bool isDown) override
    {
        // The key prints in decimal, so 0x2A reads "key 42". Shift is asked for during the
        // callback, which shows whether the input updates its key state before or after reporting.
        lines.push_back("key " + std::to_string(key) + (isDown ? " down" : " up") +
                        (m_Input.IsShiftDown() ? " shift" : ""));
    }
    void OnMouseButton(int, int button, bool isDown) override
    {
        lines.push_back("button " + std::to_string(button) + (isDown ? " down" : " up"));
    }
    void OnMouseAxis(int, int axis, float value) override
    {
        // std::to_string writes a float with six decimals, so 3.0f becomes "3.000000" in the
        // expected lines.
        lines.push_back("axis " + std::to_string(axis) + " " + std::to_string(value));
    }
    void OnGamePadButton(int, int button, bool isDown) override
    {
        lines.push_back("pad button " + std::to_string(button) + (isDown ? " down" : " up"));
    }
    void OnGamePadAxis(int, int axis, float value) override
    {
        lines.push_back("pad axis " + std::to_string(axis) + " " + std::to_string(value));
    }
    void OnGamePadPad(int, int, const int* direction) override
    {
        lines.push_back("pad " + std::to_string(direction[0]) + "," + std::to_string(direction[1]));
    }
    void OnCursorPlaced(int, int x, int y) override
    {
        lines.push_back("cursor at " + std::to_string(x) + "," + std::to_string(y));
    }

    // Grows across Updates; a test that wants only the latest reports clears it first.
    std::vector<std::string> lines;

private:
    // Not owned: the input must outlive the functor.
    const DirectInput& m_Input;
};

class DirectInputTest : public ::testing::Test
{
protected:
    void SetUp() override { input.ResetForTesting(); }
    void TearDown() override { input.ResetForTesting(); }

    DirectInput input;
};

} // namespace DirectInputTesting

using namespace DirectInputTesting;

// Eleven script calls give eleven lines, but not one for one: the repeated press yields none,
// while the mouse move yields two, one for each axis.
TEST_F(DirectInputTest, ScriptedEventsReachTheFunctorInOrderAndOnlyAsChanges)
{
    namespace Script = Platform::Input::Script;
    Script::PressKey(DirectInput::KEY_LEFT_SHIFT);
    Script::PressKey(0x21);
    Script::PressKey(0x21); // no change: not reported again
    Script::ReleaseKey(DirectInput::KEY_LEFT_SHIFT);
    Script::ReleaseKey(0x21);
    Script::PlaceCursor(120, 45);
    Script::PressMouseButton(1);
    // Positions outside the 640 x 480 range are legal and must come through as they are, without
    // clamping.
    Script::PlaceCursor(-3, 600);
    Script::ReleaseMouseButton(1);
    Script::MoveMouse(3.0f, -2.0f);
    Script::RollWheel(-1.0f);

    RecordingInputFunctor functor(input);
    input.Update(functor);

    // The Shift key's own press still sees Shift up; its release still sees it down.
    EXPECT_EQ(functor.lines,
              (std::vector<std::string>{"key 42 down", "key 33 down shift", "key 42 up shift", "key 33 up",
                                        "cursor at 120,45", "button 1 down", "cursor at -3,600", "button 1 up",
                                        "axis 0 3.000000", "axis 1 -2.000000", "axis 2 -1.000000"}));
    // Counts Update calls, not the events they handled.
    EXPECT_EQ(input.GetUpdateCount(), 1);
    EXPECT_FALSE(input.IsShiftDown());
}

TEST_F(DirectInputTest, ModifierQueriesAcceptEitherSide)
{
    struct Case
    {
        int key;
        bool alt;
        bool ctrl;
        bool shift;
    };
    const Case cases[] = {
        {0x38, true, false, false}, {0xB8, true, false, false}, {0x1D, false, true, false},  {0x9D, false, true, false},
        {0x2A, false, false, true}, {0x36, false, false, true}, {0x1E, false, false, false},
    };
    // Each key is released and updated before the next case. Otherwise Alt from 0x38 would still
    // be down when 0x1D expects Ctrl alone. The last row, 0x1E, is an ordinary key and must set no
    // modifier.
    for (const Case& c : cases)
    {
        Platform::Input::Script::PressKey(c.key);
        RecordingInputFunctor functor(input);
        input.Update(functor);
        EXPECT_EQ(input.IsAltDown(), c.alt) << c.key;
        EXPECT_EQ(input.IsCtrlDown(), c.ctrl) << c.key;
        EXPECT_EQ(input.IsShiftDown(), c.shift) << c.key;
        Platform::Input::Script::ReleaseKey(c.key);
        input.Update(functor);
    }
}

TEST_F(DirectInputTest, AKeyReleasedWhileInactiveIsReportedReleasedAfterReactivation)
{
    Platform::Input::Script::PressKey(0x1E);
    RecordingInputFunctor functor(input);
    input.Update(functor);
    ASSERT_TRUE(input.IsKeyDown(0x1E));

    // Focus went elsewhere; the release never arrived.
    Platform::Input::ReleaseAllPhysicalKeys();
    // With no release event queued, Update has nothing to go by and the key stays down.
    input.Update(functor);
    EXPECT_TRUE(input.IsKeyDown(0x1E));

    // Acquire is what makes the next Update notice that the held key is physically up; without it
    // the key would stay stuck down.
    input.Acquire();
    // Drops the "key 30 down" line left by the first Update, so that only the release is compared.
    functor.lines.clear();
    input.Update(functor);
    EXPECT_EQ(functor.lines, (std::vector<std::string>{"key 30 up"}));
    EXPECT_FALSE(input.IsKeyDown(0x1E));
}

TEST(PlatformInputTest, AFullQueueDropsMotionButStillTakesPlacementsAndButtons)
{
    namespace Input = Platform::Input;
    Input::ClearEvents();
    // More moves than the queue holds; the assertion after the loop proves that some were dropped,
    // so the limit itself need not be known here.
    for (int i = 0; i < 5000; ++i)
    {
        Input::Script::MoveMouse(1.0f, 0.0f);
    }
    const int motionCount = Input::GetQueuedEventCount();
    ASSERT_LT(motionCount, 5000);
    // A press must land where the script placed the cursor, however much motion came before.
    Input::Script::PlaceCursor(7, 9);
    Input::Script::PressMouseButton(0);
    Input::Script::MoveMouse(1.0f, 0.0f);
    // The two extra events are the placement and the press. The move queued after them is dropped,
    // because motion is still over its limit.
    ASSERT_EQ(Input::GetQueuedEventCount(), motionCount + 2);
    Input::Event event;
    // Events leave in the order they came, so the accepted motion has to be taken before the
    // placement shows up.
    for (int i = 0; i < motionCount; ++i)
    {
        ASSERT_TRUE(Input::TakeEvent(event));
    }
    ASSERT_TRUE(Input::TakeEvent(event));
    EXPECT_EQ(event.kind, Input::EventKind::CURSOR_POSITION);
    EXPECT_EQ(event.x, 7);
    EXPECT_EQ(event.y, 9);
    ASSERT_TRUE(Input::TakeEvent(event));
    EXPECT_EQ(event.kind, Input::EventKind::MOUSE_BUTTON);
    // An empty queue makes TakeEvent return false.
    EXPECT_FALSE(Input::TakeEvent(event));
    Input::ClearEvents();
}

TEST(PlatformInputTest, WindowSystemScanCodesTranslateByPhysicalPosition)
{
    struct Case
    {
        int sdlScancode;
        int keyCode;
        const wchar_t* name;
    };
    // A, Z, 1, 0, Escape, left and right Alt, left Ctrl, left Shift, F10, Print Screen, Up, Next Track.
    const Case cases[] = {
        {4, 0x1E, L"A"},
        {29, 0x2C, L"Z"},
        {30, 0x02, L"1"},
        {39, 0x0B, L"0"},
        {41, 0x01, L"Esc"},
        {226, 0x38, L"Alt"},
        {230, 0xB8, L"Right Alt"},
        {224, 0x1D, L"Ctrl"},
        {225, 0x2A, L"Shift"},
        {67, 0x44, L"F10"},
        {70, 0xB7, L"Print Screen"},
        {82, 0xC8, L"Up"},
        {258, 0x99, L"Next Track"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Platform::Input::KeyCodeFromSdlScancode(c.sdlScancode), c.keyCode) << c.sdlScancode;
        EXPECT_STREQ(Platform::Input::GetKeyName(c.keyCode), c.name);
    }
    // Scan code 0 stands for no key and translates to key code 0.
    EXPECT_EQ(Platform::Input::KeyCodeFromSdlScancode(0), 0);
    DirectInput input;
    // A key code without a name gives a placeholder text, not null.
    EXPECT_STREQ(input.GetKeyName(0xFF), L"*UNKNOWN*");
}

} // namespace Yarv
