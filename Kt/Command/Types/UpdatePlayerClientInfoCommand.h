#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// The host tells every machine how a player's client keeps up.
class UpdatePlayerClientInfoCommand : public Command
{
public:
    UpdatePlayerClientInfoCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int32_t playerIndex = -1;
    UnbuiltPayloadBlock clientInfo;
};

} // namespace Yarv
