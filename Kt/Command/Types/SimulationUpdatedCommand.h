#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// A client's report to the host: the tick it reached, its checksum and how long its ticks take.
class SimulationUpdatedCommand : public Command
{
public:
    SimulationUpdatedCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // On the host: the player's progress for the turn pacing and its checksum for comparison.
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerIndex;
        return true;
    }

    int32_t playerIndex = -1;
    int32_t gameTimeTick = 0;
    int32_t checkSum = 0;
    float simulationUpdateTime = 0.0f;
    float userActionCount = 0.0f;
};

} // namespace Yarv
