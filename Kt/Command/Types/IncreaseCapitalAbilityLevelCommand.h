#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Spends an ability point of a capital ship on one of its abilities.
class IncreaseCapitalAbilityLevelCommand : public Command
{
public:
    IncreaseCapitalAbilityLevelCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Only a ship the sender owns changes.
    void Execute(Galaxy* galaxy) override;
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;

    int32_t capitalShipID = -1;
    int32_t abilityIndex = -1;
};

} // namespace Yarv
