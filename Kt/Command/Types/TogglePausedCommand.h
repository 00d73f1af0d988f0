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
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerIndex;
        return true;
    }

    int32_t playerIndex = -1;
};

} // namespace Yarv
