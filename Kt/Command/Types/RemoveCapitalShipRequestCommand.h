#pragma once

#include "Kt/Command/Types/CapitalShipRequestCommandBase.h"

namespace Yarv
{

// Takes a queued capital ship off a ship builder.
class RemoveCapitalShipRequestCommand : public CapitalShipRequestCommandBase
{
public:
    RemoveCapitalShipRequestCommand();
};

} // namespace Yarv
