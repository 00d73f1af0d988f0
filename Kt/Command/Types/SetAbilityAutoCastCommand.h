#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Switches the automatic use of abilities on or off.
class SetAbilityAutoCastCommand : public Command
{
public:
    SetAbilityAutoCastCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Only abilities of entities the sender owns change; others are skipped with a log line.
    void Execute(Galaxy* galaxy) override;
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;

    EntityIDList abilityEntityIDs;
    bool isAutoCastEnabled = false;
};

} // namespace Yarv
