#pragma once

#include "Kt/Command/Types/PlayerSetupSlotCommandBase.h"

namespace Yarv
{

// A client asks the host to change its lobby slot.
class RequestChangePlayerSetupSlotCommand : public PlayerSetupSlotCommandBase
{
public:
    RequestChangePlayerSetupSlotCommand();
};

} // namespace Yarv
