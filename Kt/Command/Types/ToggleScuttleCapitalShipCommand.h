#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Starts or cancels the scuttling of an entity.
class ToggleScuttleCapitalShipCommand : public Command
{
public:
    ToggleScuttleCapitalShipCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;

    int32_t entityID = -1;
};

} // namespace Yarv
