#pragma once

#include "Kt/Command/Types/PlayerSetupSlotCommandBase.h"

namespace Yarv
{

// The host replaces a lobby slot on every machine.
class ChangePlayerSetupSlotCommand : public PlayerSetupSlotCommandBase
{
public:
    ChangePlayerSetupSlotCommand();
};

} // namespace Yarv
