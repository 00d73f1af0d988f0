#pragma once

#include "Kt/Command/Types/ShipMoverListCommandBase.h"

namespace Yarv
{

// Clears the orders of ships.
class SetCapitalShipsStopCommand : public ShipMoverListCommandBase
{
public:
    SetCapitalShipsStopCommand();

    void Execute(Galaxy* galaxy) override;
};

} // namespace Yarv
