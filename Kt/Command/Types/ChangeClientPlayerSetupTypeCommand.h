#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Core/ExeStats.h"
#include "Kt/Core/GameOptions.h"

#include <cstdint>

namespace Yarv
{

// The host's setup type, program information and game options, for a joining client to check against its own.
class ChangeClientPlayerSetupTypeCommand : public Command
{
public:
    ChangeClientPlayerSetupTypeCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int32_t hostPlayerSetupType = -1;
    HostExeInfo hostExeInfo;
    GameOptions gameOptions;
};

} // namespace Yarv
