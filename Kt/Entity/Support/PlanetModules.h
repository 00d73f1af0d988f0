#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Support/CanBuildPlanetModuleStatus.h"
#include "Kt/Entity/Support/PlanetModuleSite.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PerNormalPlayerArray.h"

#include <cstdint>

namespace Yarv
{

class GalaxyBasis;
class IPlanetModule;
class IPlanetModuleDefinition;
class RandomStream;

// The register of the structures in orbit around one planet. It lists every module at the planet
// (of any owner), the owner's own by build-menu page, and the frigates that build them; it answers
// whether a player may build a module type here and why not; it creates modules (paying for them,
// putting extractors on their asteroid and drawing the spot of the others around the planet),
// removes them, and sorts its lists again when the planet changes owner.
//
// A module type is a definition name. Its values are read from the reference entity of that name
// for the planet's owner. Everything here is simulation: the only random numbers are the
// simulation stream's.
class PlanetModules : public Archivable
{
public:
    static constexpr int PAGE_COUNT = 2;

    explicit PlanetModules(Entity* pPlanet);
    ~PlanetModules();
    PlanetModules(const PlanetModules&) = delete;
    PlanetModules& operator=(const PlanetModules&) = delete;

    // The planet's answers about itself; null puts the base site back.
    void SetSite(const PlanetModuleSite* pSite);
    const PlanetModuleSite& GetSite() const { return *m_pSite; }
    Entity* GetPlanet() const { return m_pPlanet; }

    // Checks. With postMessages a refusal is told to the local player.
    // The definition of a module type; null, reported, for a name that is no planet module.
    const IPlanetModuleDefinition* GetModuleDefinition(const EntityDefName& moduleType) const;
    // Every module but an extractor stands in the ring around the planet.
    bool DoesModuleNeedPos(const EntityDefName& moduleType) const;
    CanBuildPlanetModuleStatus::Enum CheckCanBuildModule(const EntityDefName& moduleType, bool ignoreOwner,
                                                         bool ignoreResearchAndCost, bool ignoreSlots,
                                                         bool postMessages, Entity* pResourceAsteroid) const;
    CanBuildPlanetModuleStatus::Enum GetCanBuildModuleStatus(const EntityDefName& moduleType, bool ignoreOwner,
                                                             bool ignoreResearchAndCost, bool ignoreSlots,
                                                             bool postMessages, Entity* pResourceAsteroid) const
    {
        return CheckCanBuildModule(moduleType, ignoreOwner, ignoreResearchAndCost, ignoreSlots, postMessages,
                                   pResourceAsteroid);
    }
    CanBuildPlanetModuleStatus::Enum GetCanBuildModuleStatusAtPosition(const EntityDefName& moduleType,
                                                                       const GalaxyPosition& position,
                                                                       bool postMessages, bool ignoreOwner,
                                                                       bool ignoreResearchAndCost,
                                                                       Entity* pResourceAsteroid) const;
    bool HasModuleSlotAvailable(const EntityDefName& moduleType, bool needRoomForOne, bool includeQueuedUpgrades,
                                bool includeUnstartedModules, bool postMessages,
                                CanBuildPlanetModuleStatus::Enum* pStatus) const;
    float GetUsedSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool includeUnstartedModules) const;
    // What the planet's owner pays for the module type here; every amount finite and not negative.
    Price GetModulePrice(const EntityDefName& moduleType) const;
    // Seconds a whole build of the module type takes here: its base time for the owner, sped up by
    // the game's pace and the planet's bonuses, slowed by its buffs and by enemy culture.
    float GetModuleBuildTime(const EntityDefName& moduleType) const;

    // Placement around the planet.
    float GetNearPlacementDistance(const EntityDefName& moduleType) const;
    float GetFarPlacementDistance(const EntityDefName& moduleType) const;
    float GetNearCursorPlacementDistance(const EntityDefName& moduleType) const;
    float GetFarCursorPlacementDistance(const EntityDefName& moduleType) const;
    // Inside the module type's ring and clear of everything around the planet.
    bool IsSpaceAvailable(const EntityDefName& moduleType, const GalaxyPosition& position) const;
    // Where a new module stands and which way it faces: the requested point brought onto the
    // planet's plane, lifted by a height drawn from the simulation stream (up to eleven times until
    // the spot is free, else the point on the plane after a twelfth draw), facing away from the
    // planet.
    void GetModuleBuildBasis(GalaxyBasis& basis, const GalaxyPosition& requested,
                             const EntityDefName& moduleType) const;
    // The free copies of a module type that one build order places more than once.
    void SpawnExtraCopies(const EntityDefName& moduleType, const GalaxyPosition& position);

    // Changes.
    Entity* AddModule(const GalaxyPosition& position, Entity* pResourceAsteroid, const EntityDefName& moduleType,
                      bool force, bool ignoreOwner);
    // Null, with nothing created or paid, when the build is refused.
    Entity* CreateModule(const GalaxyPosition& position, Entity* pResourceAsteroid, const EntityDefName& moduleType,
                         bool force, bool ignoreOwner, bool spawnExtraCopies, bool isFree);
    void RemoveModule(Entity* pModule, bool fully);
    void RecountPlayerModules(const Entity* pModule);
    void OnPlanetOwnerChanged(int previousOwnerIndex);
    // The planet goes: every module is unlinked and released.
    void ReleaseAllModules();
    void Update(float seconds);
    // A newly colonised planet starts its owner off with a module constructor.
    void OnColonized();
    void AddModuleConstructor(Entity* pConstructor);
    void RemoveModuleConstructor(Entity* pConstructor);

    // Queries.
    const EntityList& GetAllModules() const { return m_AllModules; }
    const EntityList& GetModulesOwnedByPlanet() const { return m_ModulesOwnedByPlanet; }
    const EntityList& GetModulesOnPage(int page) const;
    void GetModulesOfPlayer(EntityList& modules, int playerIndex) const;
    void GetAllModulesOfRole(EntityList& modules, int role, bool onlyActive) const;
    void GetPlanetOwnedModulesOfRole(EntityList& modules, int role, bool onlyActive) const;
    int CountPlanetOwnedModulesOfRole(int role, bool onlyActive) const;
    int GetPlayerModuleCount(int playerIndex) const;
    float GetCachedResourceFocusScalar(int playerIndex) const;
    int GetModuleConstructorCount() const { return m_ModuleConstructors.Size(); }
    const EntityList& GetModuleConstructors() const { return m_ModuleConstructors; }
    float GetModuleConstructorLastSpawnTime() const { return m_ModuleConstructorLastSpawnTime; }

    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    int GetPlanetOwnerIndex() const;
    int GetModulePage(const Entity& module) const;
    void AddToOwnedLists(Entity* pModule);
    void GetModulesOfRole(const EntityList& from, EntityList& modules, int role, bool onlyActive) const;
    void UpdateModuleConstructors();
    // Sends a free constructor to each unbuilt module of the owner that none works on.
    void UpdateModuleConstruction(float seconds);
    Entity* FindFreeConstructor(const Entity& module) const;
    // The text is the id's, formatted with the argument when it takes one.
    void PostMessage(GameEventType::Enum eventType, const wchar_t* textID, const wchar_t* argument = nullptr) const;

    Entity* m_pPlanet;
    const PlanetModuleSite* m_pSite;
    EntityList m_AllModules;
    EntityList m_ModulesOwnedByPlanet;
    EntityList m_ModulesOwnedByPlanetOnPage[PAGE_COUNT];
    FloatPerNormalPlayerArray m_CachedResourceFocusScalar;
    EntityList m_ModuleConstructors;
    float m_ModuleConstructorLastSpawnTime = 0.0f;
    IntPerNormalPlayerArray m_PlayerModuleCount;
};

} // namespace Yarv
