#pragma once

#include "Kt/UserInput/UserInputSystem.h"

namespace Yarv
{

class Game;

// What the game's input ids reach: the global actions, the user actions and the cursor handlers.
class GameUserInputHandler : public UserInputSystem::Handler
{
public:
    // The A button in the pad's button order.
    static constexpr int PAD_ACCEPT_BUTTON = 6;

    explicit GameUserInputHandler(Game& game) : m_Game(game) {}

    bool PerformGlobalAction(UserInputID::Enum id) override;
    bool PerformUserAction(UserInputID::Enum id) override;
    void OnCursorMove(int axis, float delta) override;
    void OnScrollWheel(float delta) override;
    void OnCursorButton(int button, bool isDown) override;
    void OnCursorPlaced(int x, int y) override;
    // The pad's A button is the windows' accept button: the focused control takes it first.
    bool OnGamePadButton(int button, bool isDown) override;
    bool AreMouseButtonsSwapped() const override;
    bool NavigateDebugMenu(UserInputID::Enum id, bool isDown) override;
    // Counts into the local player's user-action statistic while a galaxy runs.
    void OnUserActionCounted() override;

private:
    bool IsGalaxyStartedUp() const;
    bool IsGalaxyViewLive() const;

    Game& m_Game;
};

} // namespace Yarv
