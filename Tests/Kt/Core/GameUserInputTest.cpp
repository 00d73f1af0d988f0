#include "Kt/Core/GameUserInput.h"
#include "Engine/Window/Button.h"
#include "Engine/Window/ButtonPressType.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/Window.h"
#include "Kt/Core/Game.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

class AcceptLog : public ButtonCallback
{
public:
    void OnButtonPressed(Button&, ButtonPressType::Enum pressType) override { presses.push_back(pressType); }
    std::vector<int> presses;
};

class SilentButton : public Button
{
public:
    explicit SilentButton(ButtonCallback* pCallback) : Button(L"accept", pCallback) {}
    void Render(const CursorCoord&) override {}
};

// The pad's A button presses the focused control of a screen on the root; other pad buttons and an
// A press with no focused control are left to the key bindings.
TEST(GameUserInputTest, ThePadsAButtonPressesTheFocusedControl)
{
    AcceptLog log;
    Window screen(L"screen");
    FocusWindow focus;
    focus.SetFocusParent(&screen);
    SilentButton button(&log);
    GameUserInputHandler handler(g_Game);

    g_MainWindow.AddTopLevelWindow(&screen);
    EXPECT_FALSE(handler.OnGamePadButton(GameUserInputHandler::PAD_ACCEPT_BUTTON, true));
    screen.AddChild(&button);
    ASSERT_TRUE(button.HasFocus());
    EXPECT_FALSE(handler.OnGamePadButton(GameUserInputHandler::PAD_ACCEPT_BUTTON + 1, true));
    EXPECT_TRUE(handler.OnGamePadButton(GameUserInputHandler::PAD_ACCEPT_BUTTON, true));
    // The release presses nothing more.
    EXPECT_FALSE(handler.OnGamePadButton(GameUserInputHandler::PAD_ACCEPT_BUTTON, false));
    EXPECT_EQ(log.presses, (std::vector<int>{ButtonPressType::GAMEPAD_ACCEPT}));

    screen.RemoveAllChildren();
    g_MainWindow.RemoveTopLevelWindow(&screen);
}

} // namespace
} // namespace Yarv
