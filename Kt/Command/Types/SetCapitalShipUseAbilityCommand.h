#pragma once

#include "Engine/Math/Vector3.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Entity/EntityDefName.h"

#include <cstdint>

namespace Yarv
{

// Orders a ship to use an ability, on a target, at a place or on itself.
class SetCapitalShipUseAbilityCommand : public Command
{
public:
    SetCapitalShipUseAbilityCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Only a ship the sender owns takes the order; any other is skipped with a log line.
    void Execute(Galaxy* galaxy) override;

    int32_t targetterID = -1;
    int32_t targetID = -1;
    EntityDefName abilityType;
    bool m_stopAllOrders = true;
    Vector3 m_offset;
};

} // namespace Yarv
