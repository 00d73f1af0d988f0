#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Forms a fleet of ships, led by one of them.
class CreateFleetCommand : public Command
{
public:
    CreateFleetCommand();

    void Execute(Galaxy* galaxy) override;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int32_t leaderID = -1;
    EntityIDList shipIDs;
};

} // namespace Yarv
