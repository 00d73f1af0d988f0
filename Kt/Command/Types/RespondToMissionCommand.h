#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// A player answers a quest sent to it: response 0 rejects it; the others change nothing.
class RespondToMissionCommand : public Command
{
public:
    static constexpr int32_t RESPONSE_REJECT = 0;

    RespondToMissionCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = sendingPlayerIndex;
        return true;
    }

    int32_t response = -1;
    // The answering player (who received the quest), and the player that sent the quest.
    int32_t sendingPlayerIndex = -1;
    int32_t receivingPlayerIndex = -1;
};

} // namespace Yarv
