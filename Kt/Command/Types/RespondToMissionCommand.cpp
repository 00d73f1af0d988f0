/*
 * Lets the player who received a quest turn it down. Execute first ties the command to its sender,
 * then finds the quest through the manager of the player who sent it, and ends it if the response
 * is a rejection.
 */
#include "Kt/Command/Types/RespondToMissionCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/AI/QuestManager.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IQuest.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

RespondToMissionCommand::RespondToMissionCommand() : Command(CommandID::RESPOND_TO_MISSION) {}

void RespondToMissionCommand::Load(Archive& archive)
{
    // The response is read as an enum but written by Save as a plain integer under the same key.
    CommandPayload::ReadEnum(archive, L"response", response);
    archive.ReadInt(L"sendingPlayerIndex", sendingPlayerIndex);
    archive.ReadInt(L"receivingPlayerIndex", receivingPlayerIndex);
}

void RespondToMissionCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"response", response);
    archive.WriteInt(L"sendingPlayerIndex", sendingPlayerIndex);
    archive.WriteInt(L"receivingPlayerIndex", receivingPlayerIndex);
}

// Only the quest's receiver answers it: the quest looked up is the one sent to the stamped sender.
void RespondToMissionCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr || CommandEntities::GetSenderPlayer(*galaxy, *this, sendingPlayerIndex) == nullptr)
    {
        return;
    }
    const PlayerSystem& players = galaxy->GetPlayerSystem();
    // The roles are swapped relative to the quest: if player 5 sent a quest and player 2 rejects
    // it, sendingPlayerIndex is 2 and receivingPlayerIndex is 5. The range check guards the lookup
    // against an index from the payload.
    Entity* const pQuestSender = receivingPlayerIndex >= 0 && receivingPlayerIndex < players.GetPlayerCount()
                                     ? players.GetAnyPlayer(receivingPlayerIndex)
                                     : nullptr;
    Entity* const pQuest = pQuestSender != nullptr
                               ? pQuestSender->GetIPlayerPtr()->GetQuestManager().GetSentQuest(sendingPlayerIndex)
                               : nullptr;
    // No quest between the two, or a response other than 0, leaves the game unchanged.
    if (pQuest == nullptr || response != RESPONSE_REJECT)
    {
        return;
    }
    pQuest->GetIQuestPtr()->Finish(false, true);
}

} // namespace Yarv
