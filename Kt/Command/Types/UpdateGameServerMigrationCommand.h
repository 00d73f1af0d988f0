#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Core/GameServerMigration.h"

#include <cstdint>

namespace Yarv
{

// The record of which machine takes over when the host leaves.
class UpdateGameServerMigrationCommand : public Command
{
public:
    UpdateGameServerMigrationCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Every machine learns who hosts next; the network system checks it came from the
    // current host.
    void Execute(Galaxy* galaxy) override;
    bool IsHostOnly() const override { return true; }

    GameServerMigration migration;
};

} // namespace Yarv
