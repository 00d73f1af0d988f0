#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>

namespace Yarv
{

// Changes a player's resources by an amount of each; a negative amount takes resources away.
class PlayerChangeResourceCommand : public Command
{
public:
    PlayerChangeResourceCommand();

    // A delta that is not a number or is infinite would spoil the stocks of every machine: the
    // stream fails and the command is dropped.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Only the sender's own stocks change, and by amounts within what a stock holds.
    void Execute(Galaxy* galaxy) override;
    // The game sends it to pay a quest's reward: from a peer, it may only take from its own stock.
    bool IsAcceptedFromClient() const override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerIndex;
        return true;
    }

    int32_t playerIndex = -1;
    Price deltaResource;
};

} // namespace Yarv
