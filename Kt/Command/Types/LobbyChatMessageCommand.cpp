/*
 * Moves a lobby chat line and its sender's index through the archive and shows the line in the
 * front end. Execute takes the game from CommandSystem and ignores its galaxy argument, so it
 * doesn't depend on a galaxy being there.
 */
#include "Kt/Command/Types/LobbyChatMessageCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"

namespace Yarv
{

LobbyChatMessageCommand::LobbyChatMessageCommand() : Command(CommandID::LOBBY_CHAT_MESSAGE) {}

void LobbyChatMessageCommand::Load(Archive& archive)
{
    CommandPayload::ReadText(archive, L"", message);
    CommandPayload::ReadPlayerIndex(archive, L"", sender);
}

void LobbyChatMessageCommand::Save(Archive& archive) const
{
    archive.WriteString(L"", message.GetText(), message.BUFFER_SIZE);
    CommandPayload::WritePlayerIndex(archive, L"", sender);
}

void LobbyChatMessageCommand::Execute(Galaxy*)
{
    Game* const game = CommandSystem::GetExecutingGame();
    // Outside the front end the line is dropped, not kept for later.
    if (game != nullptr && game->IsFrontEndActive())
    {
        game->ShowChatMessage(game->GetSlotName(sender), message.GetText());
    }
}

} // namespace Yarv
