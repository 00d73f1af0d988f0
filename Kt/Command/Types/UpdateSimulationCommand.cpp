/*
 * Carries the simulation commands of a turn and hands them to the executing command system as one
 * clump.
 */
#include "Kt/Command/Types/UpdateSimulationCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"

namespace Yarv
{

UpdateSimulationCommand::UpdateSimulationCommand() : Command(CommandID::UPDATE_SIMULATION) {}

UpdateSimulationCommand::~UpdateSimulationCommand()
{
    if (ownsCommands)
    {
        simulationCommands.DeleteAll();
    }
}

void UpdateSimulationCommand::Load(Archive& archive)
{
    archive.ReadBlock(L"simulationCommands", simulationCommands);
}

void UpdateSimulationCommand::Save(Archive& archive) const
{
    archive.WriteBlock(L"simulationCommands", simulationCommands);
}

void UpdateSimulationCommand::Execute(Galaxy* galaxy)
{
    // The clump takes the commands; the turn's ticks are released by the turn logic.
    CommandSystem* const commandSystem = CommandSystem::GetExecuting();
    ASSERT(commandSystem != nullptr);
    // On this early return the commands stay in the list, and the destructor deletes them if
    // ownsCommands is set.
    if (commandSystem == nullptr)
    {
        return;
    }
    commandSystem->AddClump(simulationCommands);
    // The clump holds the commands from here on. Without emptying the list, the destructor would
    // delete them while the clump still refers to them.
    simulationCommands.Clear();
    commandSystem->OnHostTurnExecuted();
}

} // namespace Yarv
