#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Flips a switch of a capital ship; item 0 is its automatic spending of ability points.
class ToggleCapitalShipItemCommand : public Command
{
public:
    ToggleCapitalShipItemCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Only a ship the sender owns changes.
    void Execute(Galaxy* galaxy) override;

    int32_t shipID = -1;
    int32_t item = -1;
};

} // namespace Yarv
