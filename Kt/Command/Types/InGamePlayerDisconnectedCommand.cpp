/*
 * Handles two ways of leaving a game, chosen by isForSurrender. A surrender marks the sender's own
 * player as having lost and stops there. A disconnection clears the network id of the seat, hands
 * the player over through TakeOverPlayer, and then logs and posts a notice with the slot's name.
 */
#include "Kt/Command/Types/InGamePlayerDisconnectedCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/GameProtocol.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

InGamePlayerDisconnectedCommand::InGamePlayerDisconnectedCommand() : Command(CommandID::IN_GAME_PLAYER_DISCONNECTED) {}

void InGamePlayerDisconnectedCommand::Load(Archive& archive)
{
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadBool(L"isForSurrender", isForSurrender);
}

void InGamePlayerDisconnectedCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteBool(L"isForSurrender", isForSurrender);
}

void InGamePlayerDisconnectedCommand::Execute(Galaxy* galaxy)
{
    Game* const game = CommandSystem::GetExecutingGame();
    // Both paths use playerIndex to look up a player or a slot, so an index outside the normal
    // players is dropped before they part.
    if (game == nullptr || !PlayerSystem::IsNormalPlayerIndex(playerIndex))
    {
        return;
    }
    if (isForSurrender)
    {
        // Nobody surrenders for another player.
        if (playerIndex != GetSenderPlayerIndex())
        {
            LOG(L"InGamePlayerDisconnectedCommand: player %d surrenders for player %d: ignored.\n",
                GetSenderPlayerIndex(), playerIndex);
            return;
        }
        Entity* const player = galaxy != nullptr ? galaxy->GetPlayerSystem().GetNormalPlayer(playerIndex) : nullptr;
        IPlayer* const iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr;
        if (iPlayer != nullptr)
        {
            iPlayer->SetHasLost(true);
        }
        // A surrendering player keeps its seat and network id, and no quit notice is posted.
        return;
    }
    const wchar_t* const name = game->GetSlotName(playerIndex);
    // The id is held in two places, the game's slot and the galaxy's player setup. Both are
    // cleared, or one would still tie the seat to the client that left.
    game->SetSlotNetworkId(playerIndex, GameProtocol::INVALID_PLAYER_ID);
    // Without a galaxy the game's own slot is still cleared and the takeover goes ahead.
    if (galaxy != nullptr)
    {
        galaxy->GetPlayerSystem().GetPlayerSetup().GetSlot(playerIndex).networkPlayerID =
            GameProtocol::INVALID_PLAYER_ID;
    }
    game->TakeOverPlayer(playerIndex);
    LOG(L"PlayerDisconnected - %s - tick:%d\n", name, g_TimeSystem.GetTick());
    wchar_t notice[512];
    String::Format(StringBuffer(notice, 512), g_StringSystem.GetString(L"IDS_PLAYERQUITGAME_MESSAGE"), name);
    game->PostNotice(notice);
}

} // namespace Yarv
