#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <cstdint>

namespace Yarv
{

// Builds modules on a planet and starts or cancels the scuttling of others.
class AddRemovePlanetModuleCommand : public Command
{
public:
    // Modules built by one command: more than any planet has room for.
    static constexpr int MAX_COUNT = 64;

    AddRemovePlanetModuleCommand();

    // A count outside 0 to MAX_COUNT fails the stream: execution repeats the placement that often.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // A build of a type that the sender's race does not list drops the whole command, removals too.
    void Execute(Galaxy* galaxy) override;

    int32_t planetID = -1;
    GalaxyPosition pos;
    EntityDefName moduleType;
    int32_t resourceAsteroidID = -1;
    int32_t count = 0;
    bool assignPositions = false;
    EntityIDList removeEntityIds;
};

} // namespace Yarv
