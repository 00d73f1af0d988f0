/*
 * Carries a line of chat with one flag per player, and shows it where the local player's flag is
 * set. Each machine that executes the command decides for itself from those flags; the sender's
 * machine follows the same rule, so its player sees the line only if flagged too.
 */
#include "Kt/Command/Types/InGameChatMessageCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// The position in this table is the player index. Load and Save both walk it with a fixed count of
// 10, the size of SendToPlayersArray, so the three have to change together.
const wchar_t* const SEND_TO_PLAYER_KEYS[10] = {L"SendToPlayer0", L"SendToPlayer1", L"SendToPlayer2", L"SendToPlayer3",
                                                L"SendToPlayer4", L"SendToPlayer5", L"SendToPlayer6", L"SendToPlayer7",
                                                L"SendToPlayer8", L"SendToPlayer9"};

} // namespace

InGameChatMessageCommand::InGameChatMessageCommand() : Command(CommandID::IN_GAME_CHAT_MESSAGE)
{
    // A new message is addressed to nobody until flags are set.
    for (int i = 0; i < SendToPlayersArray::Size(); ++i)
    {
        sendToPlayer[i] = false;
    }
}

void InGameChatMessageCommand::Load(Archive& archive)
{
    CommandPayload::ReadText(archive, L"Message", message);
    CommandPayload::ReadPlayerIndex(archive, L"FromPlayer", fromPlayer);
    for (int i = 0; i < 10; ++i)
    {
        archive.ReadBool(SEND_TO_PLAYER_KEYS[i], sendToPlayer[i]);
    }
    CommandPayload::ReadEnum(archive, L"MessageType", messageType);
}

void InGameChatMessageCommand::Save(Archive& archive) const
{
    archive.WriteString(L"Message", message.GetText(), message.BUFFER_SIZE);
    CommandPayload::WritePlayerIndex(archive, L"FromPlayer", fromPlayer);
    for (int i = 0; i < 10; ++i)
    {
        archive.WriteBool(SEND_TO_PLAYER_KEYS[i], sendToPlayer[i]);
    }
    archive.WriteInt(L"MessageType", messageType);
}

void InGameChatMessageCommand::Execute(Galaxy*)
{
    Game* const game = CommandSystem::GetExecutingGame();
    if (game == nullptr)
    {
        return;
    }
    // A record played back with everything visible shows every message; the record system answers
    // that here.
    const int localPlayer = game->GetActivePlayerIndex();
    // The index is tested before it is used as a subscript: a local player of -1 would otherwise
    // read outside the flags.
    if (PlayerSystem::IsNormalPlayerIndex(localPlayer) && sendToPlayer[localPlayer])
    {
        // The flags are handed on as a plain bool array, so they are copied out of the FixedArray
        // first.
        bool recipients[SendToPlayersArray::Size()];
        for (int i = 0; i < SendToPlayersArray::Size(); ++i)
        {
            recipients[i] = sendToPlayer[i];
        }
        game->ShowPlayerChatMessage(messageType, fromPlayer, message.GetText(), recipients);
    }
}

} // namespace Yarv
