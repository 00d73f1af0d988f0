/*
 * Answers questions about one player's regard for another, and passes on quest events, by
 * forwarding to that player's diplomacy or quest AI. The tuning values come from the shared
 * diplomacy definition, so they are the same whichever player asks. Nothing is stored here.
 */
#include "Kt/AI/QuestRelations.h"

#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

float QuestRelations::GetRelationshipScore(const IPlayer& viewer, int otherPlayerIndex)
{
    return viewer.GetDiplomacyAI().GetRelationshipScore(otherPlayerIndex);
}

float QuestRelations::GetRelationshipValue(const IPlayer& viewer, int otherPlayerIndex)
{
    return viewer.GetDiplomacyAI().GetRelationshipFactor(otherPlayerIndex, -1);
}

void QuestRelations::ChangeRelationship(IPlayer& viewer, int otherPlayerIndex, int changeType, float amount)
{
    // The kind is cast without a range check, so callers must pass a valid RelationshipChangeType
    // value.
    viewer.GetDiplomacyAI().ChangeRelationship(otherPlayerIndex, static_cast<RelationshipChangeType::Enum>(changeType),
                                               amount);
}

float QuestRelations::GetRejectMissionHappinessModifier()
{
    return PlayerDiplomacyAI::GetDef().rejectMissionHappinessModifier;
}

float QuestRelations::GetTimeBetweenQuests()
{
    return PlayerDiplomacyAI::GetDef().timeBetweenQuests;
}

float QuestRelations::GetMaxRelationship()
{
    return PlayerDiplomacyAI::GetDef().maxRelationship;
}

// Taunts reach only the local human player: the speaker says it only when that is the listener.
void QuestRelations::SendTaunt(IPlayer& speaker, int tauntType, int listenerPlayerIndex)
{
    const PlayerSystem* const pPlayers = speaker.GetPlayerSystem();
    // The explicit -1 test keeps a missing listener from matching an active player index that is
    // also -1. Without a player system the taunt is dropped.
    if (pPlayers != nullptr && listenerPlayerIndex != -1 && listenerPlayerIndex == pPlayers->GetActivePlayerIndex())
    {
        speaker.GetDiplomacyAI().SendTaunt(static_cast<TauntType::Enum>(tauntType), L"");
    }
}

void QuestRelations::OnQuestEnded(IPlayer& receiver, int senderPlayerIndex)
{
    receiver.GetQuestAI().OnQuestEnded(senderPlayerIndex);
}

} // namespace Yarv
