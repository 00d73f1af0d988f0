#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Buys an experience level for a capital ship, or cancels one.
class ChangeCapitalShipQueuedPurchasedLevelCommand : public Command
{
public:
    ChangeCapitalShipQueuedPurchasedLevelCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Only a ship the sender owns changes.
    void Execute(Galaxy* galaxy) override;
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;

    int32_t capitalShipID = -1;
    bool doIncrease = false;
};

} // namespace Yarv
