#pragma once

#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Kt/Entity/Support/AttackMissionType.h"

namespace Yarv
{

class Entity;
class IPlayer;
class PlayerAI;
struct GalaxyEntityListTag;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// The part of a computer player that decides which planets to attack, defend or clear. At each
// player AI update it gathers the candidates of each kind of attack, weakest defended first (or, for
// defence, the home planet and then the most populous), and keeps one attack-planet mission per
// chosen planet: a new plan replaces a running mission on the planet only with a higher priority.
// Frigates outside every mission then get their standing orders.
class PlayerAttackAI
{
public:
    explicit PlayerAttackAI(PlayerAI& playerAI) : m_PlayerAI(playerAI) {}
    PlayerAttackAI(const PlayerAttackAI&) = delete;
    PlayerAttackAI& operator=(const PlayerAttackAI&) = delete;

    // The five passes (attack, clear orbit, clear for colonising, clear for capturing, defend), then
    // the idle frigates.
    void Update();
    void PlanAttacks(AttackMissionType::Enum attackType);
    void GatherCandidates(AttackMissionType::Enum attackType, EntityList& candidates);
    void ManageIdleFrigates();

    // 10 to 16: defence and ally requests above clearing, clearing above attacking; an attack or
    // clearing near the player's main force a point above the same elsewhere.
    static float GetAttackPriority(const Entity* pPlanet, const IPlayer& player, int attackType);
    // Whether candidate A (a planet, or an attack-planet mission standing for its target) is
    // preferred to B for the player's attack of the type.
    static bool IsTargetPreferredTo(const Entity* pA, int playerIndex, int attackType, const Entity* pB);
    // Whether the player may plan an attack of the type on the planet, as it knows the planet.
    static bool IsAttackTargetValid(const IPlayer& player, const Entity* pPlanet, int attackType);

private:
    PlayerAI& m_PlayerAI;
};

} // namespace Yarv
