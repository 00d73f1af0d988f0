/*
 * Saves the running game under a name carried by the command. The name is checked while loading,
 * so a bad one fails the archive before Execute can use it as a file name.
 */
#include "Kt/Command/Types/SaveGameCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"

namespace Yarv
{

SaveGameCommand::SaveGameCommand() : Command(CommandID::SAVE_GAME) {}

bool SaveGameCommand::IsBareFileName(const wchar_t* name)
{
    // Delegates to GameSetup, so both accept the same names.
    return GameSetup::IsBareFileName(name);
}

void SaveGameCommand::Load(Archive& archive)
{
    CommandPayload::ReadText(archive, L"", fileName);
    // An archive that has already failed is skipped here, as its name may not have been read.
    if (!archive.HasFailed() && !IsBareFileName(fileName.GetText()))
    {
        LOG(L"SaveGameCommand: '%s' is no bare file name: dropped.\n", fileName.GetText());
        archive.SetFailed();
    }
}

void SaveGameCommand::Save(Archive& archive) const
{
    archive.WriteString(L"", fileName.GetText(), fileName.BUFFER_SIZE);
}

void SaveGameCommand::Execute(Galaxy*)
{
    // The galaxy argument is not used: saving belongs to the game that is executing the command.
    Game* const game = CommandSystem::GetExecutingGame();
    // A record played back shows a game; it writes no saves of it.
    if (game != nullptr && !game->IsPlayingBackRecord())
    {
        game->SaveGame(fileName.GetText());
    }
}

} // namespace Yarv
