#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Queues or cancels a stage of a planet's upgrade path.
class ChangePlanetUpgradeQueuedLevelCommand : public Command
{
public:
    ChangePlanetUpgradeQueuedLevelCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;
    // On the sending machine: the path's queued stages and the local player's stocks show the stage
    // queued (its price taken) or cancelled (its price given back) until the command executes.
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;

    int32_t planetID = -1;
    int32_t pathType = -1;
    bool doIncrease = false;
};

} // namespace Yarv
