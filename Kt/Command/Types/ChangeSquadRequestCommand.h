#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Adds or removes one squad request at the first hangar that can take it.
class ChangeSquadRequestCommand : public Command
{
public:
    ChangeSquadRequestCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Only hangars the sender owns change; one request at most, whatever the size of delta.
    void Execute(Galaxy* galaxy) override;
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;

    EntityIDList squadOwnerIDs;
    int32_t squadTypeIndex = -1;
    int32_t delta = 0;
};

} // namespace Yarv
