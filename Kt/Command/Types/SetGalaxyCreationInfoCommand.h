#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Galaxy/GalaxySetup.h"

#include <cstdint>

namespace Yarv
{

// The galaxy setup of the lobby and the checksum of its scenario file.
class SetGalaxyCreationInfoCommand : public Command
{
public:
    SetGalaxyCreationInfoCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // A client takes the host's galaxy setup and checks its scenario.
    void Execute(Galaxy* galaxy) override;
    bool IsHostOnly() const override { return true; }

    GalaxySetup galaxySetup;
    int32_t scenarioFileChecksum = 0;
};

} // namespace Yarv
