#pragma once

#include "Kt/Command/Types/ShipMoverListCommandBase.h"

namespace Yarv
{

// Orders ships to retreat and squads to dock.
class SetShipsRetreatCommand : public ShipMoverListCommandBase
{
public:
    SetShipsRetreatCommand();

    void Execute(Galaxy* galaxy) override;
};

} // namespace Yarv
