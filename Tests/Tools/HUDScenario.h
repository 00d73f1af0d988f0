#pragma once

#include "Tests/Tools/ScriptedGameScenario.h"

#include <memory>
#include <string>

namespace Yarv::Testing
{

// The automatic galaxy in a window, played on the HUD by a scripted hand: a click on the quick
// market's metal buy button buys one press of metal (the metal grows by the press amount and the
// credits fall by its price at that tick), Enter opens the chat entry, typed characters and Enter
// send a chat line that comes back into the chat window when its command executes. The frame that
// shows the line is compared with the picture (or written to it). Then the cursor rests on the top
// bar's credits and on a quick market button, whose cards the card window shows ("HUDEconomyCard.png"
// and "HUDMarketCard.png" beside the first picture). Then the hand selects the home
// planet with a click, has modules placed on their own by the bottom bar's button, builds a frigate
// factory from the grid's module page and queues a frigate from its frigate page; selects the
// capital ship, uses its first ability from the grid, spends its point on the second from the ability
// page and uses that one by its hot key; renames it through the rename button and window; and rests
// the cursor on it to see its card. The bar with the queued frigate and the renamed ship's card are
// compared with the pictures beside the first ("HUDFrigateQueued.png", "HUDShipCard.png"), and the
// game's record must hold every command the hand gave, in order. Last, a click on the top bar's
// escape menu button opens the menu.
class HUDScenario : public ScriptedGameScenario
{
public:
    HUDScenario(FakeClock& clock, const std::string& picturePath, bool isUpdate);
    ~HUDScenario() override;

    void Update(float dt) override;
    void PostNotice(const wchar_t* text) override;

private:
    bool ChooseSettings() override;
    void Play() override;

    struct State;
    std::unique_ptr<State> m_pState;
};

} // namespace Yarv::Testing
