#pragma once

namespace Yarv
{

class IPlayer;

// What quests and ally requests ask of a player's diplomacy: its regard for another player, the
// changes a quest's end makes to it, and the lines a computer player says.
namespace QuestRelations
{
// The viewer's diplomacy AI's relationship score and value towards the other player.
float GetRelationshipScore(const IPlayer& viewer, int otherPlayerIndex);
float GetRelationshipValue(const IPlayer& viewer, int otherPlayerIndex);
// The viewer's diplomacy AI records a change of the kind towards the other player.
void ChangeRelationship(IPlayer& viewer, int otherPlayerIndex, int changeType, float amount);
// The factor a rejected quest's relationship loss is multiplied by.
float GetRejectMissionHappinessModifier();
// The seconds a computer player waits between two quests to the same receiver.
float GetTimeBetweenQuests();
float GetMaxRelationship();
// The speaker says a taunt of the kind to the listener.
void SendTaunt(IPlayer& speaker, int tauntType, int listenerPlayerIndex);
// The receiver's quest answerer hears that a quest of the sender ended.
void OnQuestEnded(IPlayer& receiver, int senderPlayerIndex);
} // namespace QuestRelations

} // namespace Yarv
