#include "Kt/AI/QuestRelations.h"

#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Interfaces/IPlayer.h"

namespace Yarv
{

float QuestRelations::GetRelationshipScore(const IPlayer& viewer, int otherPlayerIndex)
{
    // Placeholder: the diplomacy AI's relationship score towards the other player.
    return 0.0f;
}

float QuestRelations::GetRelationshipValue(const IPlayer& viewer, int otherPlayerIndex)
{
    // Placeholder: the diplomacy AI's relationship value towards the other player.
    return 0.0f;
}

void QuestRelations::ChangeRelationship(IPlayer& viewer, int otherPlayerIndex, int changeType, float amount)
{
    // Placeholder: the diplomacy AI records the change.
}

float QuestRelations::GetRejectMissionHappinessModifier()
{
    return g_GameplayConstantsSystem.GetPlayerDiplomacyAIDef().rejectMissionHappinessModifier;
}

float QuestRelations::GetTimeBetweenQuests()
{
    return g_GameplayConstantsSystem.GetPlayerDiplomacyAIDef().timeBetweenQuests;
}

float QuestRelations::GetMaxRelationship()
{
    return g_GameplayConstantsSystem.GetPlayerDiplomacyAIDef().maxRelationship;
}

void QuestRelations::SendTaunt(IPlayer& speaker, int tauntType, int listenerPlayerIndex)
{
    // Placeholder: the computer player's taunt, with taunts.
}

void QuestRelations::OnQuestEnded(IPlayer& receiver, int senderPlayerIndex)
{
    receiver.GetQuestAI().OnQuestEnded(senderPlayerIndex);
}

} // namespace Yarv
