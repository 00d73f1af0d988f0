#pragma once

#include "Kt/Command/Types/PlayerSetupSlotCommandBase.h"

namespace Yarv
{

// The host replaces a lobby slot on every machine.
class ChangePlayerSetupSlotCommand : public PlayerSetupSlotCommandBase
{
public:
    ChangePlayerSetupSlotCommand();
    // Every machine's lobby takes the host's seat.
    void Execute(Galaxy* galaxy) override;
    bool IsHostOnly() const override { return true; }
};

} // namespace Yarv
