#pragma once

#include "Engine/Math/Vector3.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Orders ships to move to a target, in formation where they can.
class SetCapitalShipsMoveToTargetCommand : public Command
{
public:
    SetCapitalShipsMoveToTargetCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;

    int32_t subSelectedID = -1;
    EntityIDList moverIDs;
    int32_t targetID = -1;
    bool useTargetOffset = false;
    Vector3 targetOffset;
    bool stopAllOrders = true;
};

} // namespace Yarv
