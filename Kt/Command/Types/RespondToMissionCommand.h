#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// A player answers a quest sent to it.
class RespondToMissionCommand : public Command
{
public:
    RespondToMissionCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = sendingPlayerIndex;
        return true;
    }

    int32_t response = -1;
    int32_t sendingPlayerIndex = -1;
    int32_t receivingPlayerIndex = -1;
};

} // namespace Yarv
