/*
 * Writes a list of commands to an archive and rebuilds it whole or not at all. Load creates each
 * command from its stored id, then lets that object read its own payload. Once the archive has
 * failed, DeleteAll frees what was built, so the caller gets the full list or an empty one.
 */
#include "Kt/Command/CommandVector.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

void CommandVector::DeleteAll()
{
    for (int i = 0; i < Size(); ++i)
    {
        delete (*this)[i];
    }
    // Drops the pointers just freed, so a second call deletes nothing twice.
    Clear();
}

void CommandVector::Load(Archive& archive)
{
    // Commands already held would mix with the loaded ones and be deleted with them on failure.
    ASSERT(Size() == 0);
    int count = -1;
    archive.ReadInt(L"commandCount", count);
    // Every command takes at least its two header values.
    if (archive.HasFailed() || count < 0 || count > MAX_COMMANDS || count > archive.GetMaxRemainingValueCount() / 2)
    {
        LOG(L"CommandVector: a list of %d commands cannot be right: dropped.\n", count);
        archive.SetFailed();
        return;
    }
    Resize(count, false);
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        int commandId = -1;
        int senderPlayerIndex = -1;
        archive.ReadInt(L"commandId", commandId);
        archive.ReadInt(L"senderPlayerIndex", senderPlayerIndex);
        // A list carries the simulation commands of a turn, never a session message or another
        // list, so a list cannot nest.
        if (archive.HasFailed() || !CommandID::IsValid(commandId) ||
            CommandID::GetCategory(commandId) != CommandCategory::Simulation)
        {
            LOG(L"CommandVector: command id %d cannot stand in a list: dropped.\n", commandId);
            archive.SetFailed();
            break;
        }
        Command* const command = CommandID::CreateCommand(commandId);
        command->SetSenderPlayerIndex(senderPlayerIndex);
        archive.ReadBlock(L"command", *command);
        // Added even when its payload failed to load, so that the DeleteAll below frees it too.
        PushBack(command);
    }
    if (archive.HasFailed())
    {
        DeleteAll();
    }
}

void CommandVector::Save(Archive& archive) const
{
    archive.WriteInt(L"commandCount", Size());
    for (int i = 0; i < Size(); ++i)
    {
        const Command& command = *(*this)[i];
        // The id goes ahead of the payload because Load needs it to create the object.
        archive.WriteInt(L"commandId", command.GetCommandId());
        archive.WriteInt(L"senderPlayerIndex", command.GetSenderPlayerIndex());
        archive.WriteBlock(L"command", command);
    }
}

} // namespace Yarv
