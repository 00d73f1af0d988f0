/*
 * Delivers one player's request for help to another. Execute checks the requester against the
 * sender, finds the requestee and the target, and then serves two listeners in turn: the
 * requestee's computer player, which gets all three request types, and the requestee at this
 * machine, who gets a message and a ping for Attack and Defend only.
 */
#include "Kt/Command/Types/PingAllyRequestCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

PingAllyRequestCommand::PingAllyRequestCommand() : Command(CommandID::PING_ALLY_REQUEST) {}

void PingAllyRequestCommand::Load(Archive& archive)
{
    archive.ReadInt(L"requesteePlayerID", requesteePlayerID);
    archive.ReadInt(L"requesterPlayerID", requesterPlayerID);
    CommandPayload::ReadEnum(archive, L"requestType", requestType);
    archive.ReadInt(L"targetEntityID", targetEntityID);
}

void PingAllyRequestCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"requesteePlayerID", requesteePlayerID);
    archive.WriteInt(L"requesterPlayerID", requesterPlayerID);
    archive.WriteInt(L"requestType", requestType);
    archive.WriteInt(L"targetEntityID", targetEntityID);
}

// The requestee hears of the request: its computer player weighs it, and a local requestee is told
// which planet to attack or defend and sees it marked.
void PingAllyRequestCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr || CommandEntities::GetSenderPlayer(*galaxy, *this, requesterPlayerID) == nullptr)
    {
        return;
    }
    const PlayerSystem* const pPlayers = &galaxy->GetPlayerSystem();
    // The index comes from a peer.
    Entity* const pRequestee = requesteePlayerID >= 0 && requesteePlayerID < pPlayers->GetPlayerCount()
                                   ? pPlayers->GetAnyPlayer(requesteePlayerID)
                                   : nullptr;
    if (pRequestee == nullptr)
    {
        return;
    }
    Entity* const pTarget = galaxy->GetEntityByID(targetEntityID);
    const bool isAttack = requestType == AllyPingRequest::Attack;
    // Only Attack and Defend need a target. A Stop whose ID finds nothing goes on, and the request
    // manager then receives a null target.
    if ((isAttack || requestType == AllyPingRequest::Defend) && pTarget == nullptr)
    {
        return;
    }
    IPlayer& requestee = *pRequestee->GetIPlayerPtr();
    // The target check above lets unknown types through, such as 3 or the default -1, so the
    // bounds here keep them away from the request manager.
    if (requestee.IsPlayerAIControlActive() && requestee.IsPlayerAIEnabled() &&
        requestType >= AllyPingRequest::Attack && requestType <= AllyPingRequest::Stop)
    {
        requestee.GetAllyRequestManager().HandleAllyRequest(requesterPlayerID, requestType, pTarget);
    }
    // Past this point the type is Attack or Defend, so isAttack being false means Defend, and
    // pTarget can't be null, which the code below relies on.
    if (requestType != AllyPingRequest::Attack && requestType != AllyPingRequest::Defend)
    {
        return;
    }
    // From here on the outcome depends on which player is active at this machine, so a step that
    // must not depend on that belongs above this line.
    if (requesteePlayerID != pPlayers->GetActivePlayerIndex())
    {
        return;
    }
    // The text and the event type below are both chosen by isAttack and have to stay paired.
    const wchar_t* const stringID =
        isAttack ? L"IDS_GAMEMESSAGE_ALLYREQUESTATTACKPLANET" : L"IDS_GAMEMESSAGE_ALLYREQUESTDEFENDPLANET";
    pPlayers->RaiseGameEvent(
        GameEvent(isAttack ? GameEventType::AllyRequestAttackPlanet : GameEventType::AllyRequestDefendPlanet,
                  GameEventText::Format(stringID, GameEventText::EntityName(pTarget)).GetText(), pTarget));
    // A target that can't be pinged still gets its message.
    if (IPing* const pPing = pTarget->GetIPingPtr())
    {
        pPing->Ping(pPlayers->GetAnyPlayer(requesterPlayerID), false);
    }
}

} // namespace Yarv
