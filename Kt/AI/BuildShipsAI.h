#pragma once

#include "Kt/AI/BuildAIUpdater.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Support/FrigateRoleType.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Entity;
class FleetInfo;
class IMissionAttackPlanet;
class IPlayer;
class RandomStream;

// The planner that orders a computer player's capital ships and frigates. Its priority list is
// rebuilt at every planning pass from what the player needs now (a capital ship, scouts, colony
// ships, siege frigates for an attack, star base constructors, mine layers, and the warships the
// first attack mission still lacks while fleet supply is free); its extra list, rebuilt when it
// takes the turn with nothing pressing, adds the calmer counts, support frigates and a share of an
// attack fleet in a shuffled order. It also buys
// levels for the player's capital ships when credits are plentiful.
class BuildShipsAI : public BuildAIUpdater
{
public:
    explicit BuildShipsAI(BuildAI& buildAI) : BuildAIUpdater(buildAI) {}

    void Update() override;
    bool HasPriorityRequest() const override { return !m_PriorityBuildList.empty() && !m_IsStateSkipped; }
    bool ProcessTurn() override;
    void OnTurnStart() override;
    uint32_t GetCheckSum() const override;
    std::wstring GetDebugText() const override;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The head of the priority list, else of the extra list; null when both are empty.
    const Entity* GetNextShipToBuild() const;
    // The head of the list of the form (priority or extra); null when it is empty.
    const Entity* GetHead(bool isPriority) const;
    const BuildRefList& GetPriorityBuildList() const { return m_PriorityBuildList; }
    const BuildRefList& GetExtraBuildList() const { return m_ExtraBuildList; }

    // Rebuilds the lists now (the planning pass and the turn start do it in play).
    void BuildPriorityList();
    void BuildExtraList();
    // The player owns and queues no capital ship, or may add one and every capital ship it owns has
    // reached level 2 at least.
    bool WantsCapitalShip() const;
    // How many frigates of the role the player wants more of (never below 0).
    int GetWantedFrigateCount(FrigateRoleType::Enum role, bool isPriority) const;

    // The reference entity of one of the player's race's frigate types with the role, drawn from
    // the stream when there are several; null when the race has none.
    static const Entity* GetRandomFrigateRefOfRole(const Entity* pPlayer, FrigateRoleType::Enum role,
                                                   RandomStream& stream);
    // The ship type's research: met, or its first unmet subject lies within the tier its field's
    // labs reach or has a level already.
    static bool IsResearchAcceptable(const IPlayer& player, const Entity& shipRef);
    // What a ship of the type costs the player at its own ship builders (the first owned planet
    // with one), else the type's base price.
    static Price GetShipPrice(const IPlayer& player, const Entity& shipRef);
    // The supply a ship of the type takes for the player.
    static float GetSupplyCost(const Entity& shipRef, int playerIndex);
    static bool IsCapitalShipRef(const Entity& shipRef);
    // How far the planned fleet's worth of a counter role may grow: five times the supply cost of one
    // of the race's mine sweepers for AntiMine, ten times that of an anti-module frigate for
    // AntiModule (0 when the race has none), unbounded for the other roles. The frigate is drawn from
    // the simulation's stream.
    static float GetCounterRoleCap(const IPlayer& player, FrigateRoleType::Enum role);
    // The attack mission would take a ship of the type (by what it wants now) and its research is
    // acceptable.
    static bool IsAcceptedByMission(const IPlayer& player, const IMissionAttackPlanet& attack, const Entity& shipRef);
    // A ship type that counters what the enemy fields beyond what the planned fleet answers, drawn
    // uniformly from one frigate per counter role (any accepted frigate when no role is short);
    // null when the mission accepts none of the race's frigates.
    static const Entity* ChooseCounterShip(const IPlayer& player, const IMissionAttackPlanet& attack,
                                           const FleetInfo& planned, const FleetInfo& enemy);

private:
    void AddFrigatesOfRole(FrigateRoleType::Enum role, bool isPriority, BuildRefList& list);
    // The first attack mission whose roster is not complete: the counter ships that would make it
    // outmatch the enemy at its target, shuffled, as many as the player's ship build weight.
    void AddReinforcements(BuildRefList& list);
    // Orders from the head of the list; true passes the turn on.
    bool BuildFromList(BuildRefList& list);
    // The request's status at a builder of the player chosen at random; NoFrigateFactories or
    // NoCapitalShipFactories when the player has no builder for it.
    CanRequestShipStatus::Enum OrderShip(const Entity& shipRef);
    void BuyCapitalShipLevels();

    BuildRefList m_PriorityBuildList;
    BuildRefList m_ExtraBuildList;
};

} // namespace Yarv
