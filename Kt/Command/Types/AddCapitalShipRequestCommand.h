#pragma once

#include "Kt/Command/Types/CapitalShipRequestCommandBase.h"

namespace Yarv
{

// Queues a capital ship at a ship builder.
class AddCapitalShipRequestCommand : public CapitalShipRequestCommandBase
{
public:
    AddCapitalShipRequestCommand();
};

} // namespace Yarv
