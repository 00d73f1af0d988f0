#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// A player left the game or surrendered.
class InGamePlayerDisconnectedCommand : public Command
{
public:
    InGamePlayerDisconnectedCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // A surrender: the sender has lost. A disconnection, which only the host announces:
    // the player's seat loses its client and the computer takes the player over.
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerIndex;
        return true;
    }
    bool IsHostOnly() const override { return !isForSurrender; }

    int32_t playerIndex = -1;
    bool isForSurrender = false;
};

} // namespace Yarv
