#pragma once

#include "Kt/Command/Types/PlayerSetupSlotCommandBase.h"

namespace Yarv
{

// A client asks the host to change its lobby slot.
class RequestChangePlayerSetupSlotCommand : public PlayerSetupSlotCommandBase
{
public:
    RequestChangePlayerSetupSlotCommand();
    // On the host: a player's change of its own seat goes to every machine. The seat
    // stays bound to the connection that holds it.
    void Execute(Galaxy* galaxy) override;
};

} // namespace Yarv
