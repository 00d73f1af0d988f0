#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"

#include <cstdint>

namespace Yarv
{

// Starts the game on every machine from the lobby's setups and the seed of the simulation's random stream.
class StartGameCommand : public Command
{
public:
    StartGameCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Every machine starts the game from the host's setups.
    void Execute(Galaxy* galaxy) override;
    bool IsHostOnly() const override { return true; }

    int32_t randomStreamSeed = 0;
    GalaxySetup galaxySetup;
    PlayerSetup playerSetup;
};

} // namespace Yarv
