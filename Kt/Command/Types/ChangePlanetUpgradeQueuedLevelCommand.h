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

    int32_t planetID = -1;
    int32_t pathType = -1;
    bool doIncrease = false;
};

} // namespace Yarv
