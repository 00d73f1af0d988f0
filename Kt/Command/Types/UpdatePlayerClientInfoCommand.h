#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Player/PlayerClientInfo.h"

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
    // Every machine takes the host's view of the player's client.
    void Execute(Galaxy* galaxy) override;
    bool IsHostOnly() const override { return true; }

    int32_t playerIndex = -1;
    PlayerClientInfo clientInfo;
};

} // namespace Yarv
