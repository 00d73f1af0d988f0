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

    GalaxySetup galaxySetup;
    int32_t scenarioFileChecksum = 0;
};

} // namespace Yarv
