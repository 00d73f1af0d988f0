#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Switches whether ships jump together with their formation.
class SetGroupHyperspaceStateCommand : public Command
{
public:
    SetGroupHyperspaceStateCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;

    EntityIDList entityIDs;
    bool isEnabled = false;
};

} // namespace Yarv
