/*
 * Hands the details of a detected sync error, together with the galaxy, to the checksum system of
 * the executing command system. The command itself does nothing more than carry that information.
 */
#include "Kt/Command/Types/SyncErrorDetectedCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/CheckSumSystem.h"

namespace Yarv
{

SyncErrorDetectedCommand::SyncErrorDetectedCommand() : Command(CommandID::SYNC_ERROR_DETECTED) {}

void SyncErrorDetectedCommand::Load(Archive& archive)
{
    archive.ReadBlock(L"info", info);
}

void SyncErrorDetectedCommand::Save(Archive& archive) const
{
    archive.WriteBlock(L"info", info);
}

void SyncErrorDetectedCommand::Execute(Galaxy* galaxy)
{
    CommandSystem* const commandSystem = CommandSystem::GetExecuting();
    CheckSumSystem* const checkSumSystem = commandSystem != nullptr ? commandSystem->GetCheckSumSystem() : nullptr;
    // The test below repeats the condition so that a build in which the assert does not stop the
    // program still skips the call on null.
    ASSERT(checkSumSystem != nullptr);
    if (checkSumSystem != nullptr)
    {
        checkSumSystem->OnSyncErrorDetected(info, galaxy);
    }
}

} // namespace Yarv
