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

    GameServerMigration migration;
};

} // namespace Yarv
