#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Player/PlayerSetup.h"

#include <cstdint>

namespace Yarv
{

// A lobby slot of a player and its new contents. Shared by the kinds that carry the same payload.
class PlayerSetupSlotCommandBase : public Command
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerIndex;
        return true;
    }

    int32_t playerIndex = -1;
    PlayerSetupSlot slot;

protected:
    explicit PlayerSetupSlotCommandBase(int32_t commandId) : Command(commandId) {}
};

} // namespace Yarv
