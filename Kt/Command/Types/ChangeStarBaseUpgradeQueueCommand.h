#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Queues or cancels a stage of a star base upgrade, for the stamped sender's own star base only.
class ChangeStarBaseUpgradeQueueCommand : public Command
{
public:
    ChangeStarBaseUpgradeQueueCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;

    int32_t upgradeEntityID = -1;
    bool isIncrease = false;
};

} // namespace Yarv
