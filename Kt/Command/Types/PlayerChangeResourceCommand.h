#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Changes a player's resources by an amount of each.
class PlayerChangeResourceCommand : public Command
{
public:
    PlayerChangeResourceCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerIndex;
        return true;
    }

    int32_t playerIndex = -1;
    UnbuiltPayloadBlock deltaResource;
};

} // namespace Yarv
