#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Galaxy/GalaxyScenario.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class EntityDefName;
class Galaxy;
class GalaxyGeneratorRecord;
class GalaxyPosition;
class GalaxyScenarioDef;
class GalaxySetup;
class NameSystem;
class PlayerSetup;
class RandomStream;

// Turns the setup of a new game into a populated galaxy: the scenario (a map file or the random
// generator), the players, the stars with their planets, lanes and planet items, the lanes between
// systems, the heights, and the random bonuses and artifacts of the scenario's densities.
//
// Every machine of a game runs it on the same data with the simulation's stream seeded alike, so
// the order of its steps and of its draws is what makes their galaxies the same: a step that draws
// a different number of values, or in another order, makes another galaxy.
//
// A bad map (an index out of range, more seats than players, a template that includes itself) is
// reported and built without the bad part; generation never stops early.
class GalaxyGenerator
{
public:
    using EntityVector = DynamicVector<Entity*, 1>;
    using ScenarioPlayers = FixedVector<GalaxyScenarioPlayer, GalaxyScenarioLimits::MAX_NORMAL_PLAYERS>;
    // Scenario player indices in the order the playing seats take them.
    using PlayerMapping = FixedVector<int, GalaxyScenarioLimits::MAX_NORMAL_PLAYERS>;

    GalaxyGenerator(Galaxy& galaxy, const GalaxyScenarioDef& def, const NameSystem* pNameSystem, RandomStream& stream);
    ~GalaxyGenerator();
    GalaxyGenerator(const GalaxyGenerator&) = delete;
    GalaxyGenerator& operator=(const GalaxyGenerator&) = delete;

    // Builds the galaxy of the setup with the galaxy's player setup; the galaxy is started.
    void Generate(const GalaxySetup& galaxySetup);
    // The same from a scenario given whole (a map being edited, a test's map).
    void GenerateFromScenario(const GalaxySetup& galaxySetup, const GalaxyScenario& scenario);

    // True with probability p: nothing is drawn when p is not above 0, one number otherwise.
    static bool RollChance(RandomStream& stream, float probability);
    // candidates times density rounded to the nearest integer (ties to even), at most candidates.
    static int GetPickCount(int candidateCount, float density);
    // Which scenario player each playing seat takes when starting positions are randomised: teams
    // matched by size, then the seats of each team, then the rest. Every choice draws GetInt(0, 9).
    static PlayerMapping CreatePlayerMappings(const ScenarioPlayers& scenarioPlayers, const PlayerSetup& playerSetup,
                                              RandomStream& stream);

private:
    struct NamePools;

    void Run(const GalaxySetup& galaxySetup);
    void CreatePlayers(const GalaxySetup& galaxySetup);
    void NameComputerPlayers();
    void CreateStars(const GalaxySetup& galaxySetup);
    Entity* CreateStar(const EntityDefName& defName);
    void CreateStarPlanets(const GalaxySetup& galaxySetup, const GalaxyScenarioStar& scenarioStar, Entity& star,
                           NamePools& names, EntityVector& planets);
    Entity* CreatePlanet(const EntityDefName& defName, Entity& star);
    void CreateStarConnections(const GalaxyScenarioStar& scenarioStar, Entity& star, const EntityVector& planets);
    void CreateInterStarConnections();
    void CreatePhaseLane(Entity& endA, Entity& endB, int connectionType);
    int ResolveOwnerIndex(Entity& planet, const wchar_t* ownerText);
    const GalaxyScenarioPlayer* FindScenarioPlayer(const wchar_t* designName) const;
    void MoveEntityTree(Entity& entity, const GalaxyPosition& target);
    // After each star: home-planet distances and what depends on them, artifacts discovered by
    // their planets' owners, bonuses shown for the artifact level.
    void RefreshPlanets();
    void ScatterHeights();
    void ResetRenderBases();
    void AddUpgradeLevels(Entity& planet, int path, int levels);

    // Planet items and random bonuses.
    void ApplyPlanetTemplates(const GalaxyScenarioStar& scenarioStar);
    void AddTemplate(const wchar_t* templateName, Entity& planet, DynamicVector<const wchar_t*, 1>& path);
    void AddGroup(Entity& planet, const GalaxyScenarioPlanetItemsGroup& group);
    bool IsSpawnConditionMet(Entity& planet, const GalaxyScenarioItemSpawnCondition& condition);
    void AddScenarioPlanetItem(Entity& planet, const wchar_t* itemDesignName, int ownerIndex);
    Entity* AddPlanetModule(const EntityDefName& defName, Entity& planet, int ownerIndex);
    void AddShip(const EntityDefName& defName, Entity& planet, int ownerIndex, bool isCapitalShip);
    void AddPlanetBonus(const EntityDefName& defName, Entity& planet);
    void AddArtifact(const EntityDefName& defName, Entity& planet);
    void AddBonusesAndArtifacts(float artifactDensity, float bonusDensity);
    bool CanAddPlanetBonus(Entity& planet, const EntityDefName& bonusDefName) const;

    int GetPlanetOwner(const Entity& planet) const;
    bool IsMilitiaPlayer(int playerIndex) const;
    Entity* AddChild(const EntityDefName& defName, Entity& parent, int ownerIndex);
    // Enters an entity made for the parent in the generator's record.
    void RecordChild(Entity& child, Entity& parent);

    Galaxy& m_Galaxy;
    GalaxyScenario* m_pScenario;
    const GalaxyScenarioDef& m_Def;
    const NameSystem* m_pNameSystem;
    RandomStream& m_Stream;
    GalaxyGeneratorRecord& m_Record;
    bool m_UseQuickStart;
};

} // namespace Yarv
