#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Takes ships out of their fleets.
class DisbandFleetCommand : public Command
{
public:
    DisbandFleetCommand();

    void Execute(Galaxy* galaxy) override;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    EntityIDList shipIDs;
};

} // namespace Yarv
