#pragma once

#include "Tests/Tools/ScriptedGameScenario.h"

#include <memory>

namespace Yarv::Testing
{

// The automatic galaxy heard through a device that writes its mix to a WAV file in step with the
// game's clock. Music is turned down and the looping sounds that follow entities are left out, so
// that only the game's one-shot sounds are heard. The camera stands at the local player's home fleet;
// after a quiet while a capital ship is ordered to the planet across a lane (its voice answers), and
// after another quiet while a frigate of the fleet explodes. The run prints, in seconds of the
// recording, the quiet span before the order and the moments of the order and the explosion ("span
// quiet A B", "event order T", "event explosion T"), for the recording's levels to be checked
// against them, and every half second the sounds then playing.
class SoundMixScenario : public ScriptedGameScenario
{
public:
    SoundMixScenario(FakeClock& clock, const char* recordingPath);
    ~SoundMixScenario() override;

    // The script follows the ticks: it steps after the game's update, before the frame is drawn.
    void Update(float dt) override;

private:
    bool ChooseSettings() override;

    struct State;
    std::unique_ptr<State> m_pState;
};

} // namespace Yarv::Testing
