#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandVector.h"

namespace Yarv
{

// The host's turn: the simulation commands of the turn, run by every machine as one clump after
// the ticks already released.
class UpdateSimulationCommand : public Command
{
public:
    UpdateSimulationCommand();
    // Deletes the commands only where it owns them (received, not built by the host's turn).
    ~UpdateSimulationCommand() override;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;

    CommandVector simulationCommands;
    // The host builds its turn from its pending list, which keeps the commands.
    bool ownsCommands = true;
};

} // namespace Yarv
