#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// A client asks the host to pause or resume the game.
class TogglePausedCommand : public Command
{
public:
    TogglePausedCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // On the host: the sender asks to pause or resume; its own pauses count.
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerIndex;
        return true;
    }

    int32_t playerIndex = -1;
};

} // namespace Yarv
