#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// The host tells every machine that a player paused or resumed the game.
class TogglePausedMessageCommand : public Command
{
public:
    TogglePausedMessageCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Every machine pauses or resumes as the host decided, and tells who asked.
    void Execute(Galaxy* galaxy) override;
    bool IsHostOnly() const override { return true; }

    bool isPaused = false;
    int32_t playerIndex = -1;
    int32_t remainingPauseCount = 0;
};

} // namespace Yarv
