#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Core/ExeStats.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Player/PlayerSetup.h"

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
    // A client takes the host's options, setup type and settings, and checks that it runs
    // the same game as the host.
    void Execute(Galaxy* galaxy) override;
    bool IsHostOnly() const override { return true; }

    // The client's counterpart of a host's setup type; any other type stays.
    static PlayerSetupType::Enum GetClientSetupType(int32_t hostSetupType);

    int32_t hostPlayerSetupType = -1;
    HostExeInfo hostExeInfo;
    GameOptions gameOptions;
};

} // namespace Yarv
