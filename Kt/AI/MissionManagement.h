#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Kt/Entity/Support/MissionType.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Entity;
class EntityDefName;
class IMission;
class IPlayer;
struct GalaxyEntityListTag;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// A computer player's running missions. It creates each mission entity from its definition, starts
// it, updates the missions once per player AI update in order of importance (so that the more
// important ones claim ships first), and finishes, resets and releases them through the galaxy.
// The list is saved as entity ids; its order is part of the game state.
class MissionManagement : public Archivable
{
public:
    // Priorities of the missions the creators make.
    static constexpr float PRIORITY_CAPTURE_RESOURCES = 15.0f;
    static constexpr float PRIORITY_COLONIZE = 15.0f;
    static constexpr float PRIORITY_EXPLORE = 15.0f;
    static constexpr float PRIORITY_FOSTER_RELATIONSHIPS = 15.0f;
    static constexpr float PRIORITY_BUILD_STAR_BASE = 14.0f;
    static constexpr float PRIORITY_BUILD_MINES = 14.0f;
    static constexpr float PRIORITY_RAID = 5.0f;

    MissionManagement() = default;
    MissionManagement(const MissionManagement&) = delete;
    MissionManagement& operator=(const MissionManagement&) = delete;
    virtual ~MissionManagement();

    void SetOwner(IPlayer* pOwner) { m_pOwner = pOwner; }

    // A mission entity of the definition in the list, set up but not started; null when the
    // player has no galaxy.
    Entity* CreateMission(const EntityDefName& defName, Entity* pTarget, float priority, int sourcePlayerIndex);
    Entity* CreateMission(const EntityDefName& defName, Entity* pTarget, float priority);
    Entity* CreateCaptureResourcesMission(Entity* pPlanet);
    Entity* CreateColonizeMission(Entity* pPlanet);
    Entity* CreateBuildStarBaseMission(Entity* pWell);
    Entity* CreateBuildMinesMission(Entity* pWell);
    Entity* CreateFosterRelationshipsMission(Entity* pTarget);
    Entity* CreateExploreMission();
    // An attack-planet mission of the attack type on the target, at the attack planner's priority,
    // started; on behalf of the source player (-1: the owner itself), its validity test skipped when
    // asked.
    Entity* CreateAttackPlanetMission(int attackType, Entity* pTarget, int sourcePlayerIndex = -1,
                                      bool skipTargetValidity = false);
    Entity* CreateRaidMission(int sourcePlayerIndex, Entity* pTarget, Entity* pReturnPlanet, bool isPirateQuest);

    // Sorts the missions by preference (stably) and updates each in turn, removing those done.
    void Update();
    void RemoveMission(Entity* pMission);
    void RemoveAllMissions();

    // The first mission of the type about the target; null when none.
    Entity* FindMission(const Entity* pTarget, MissionType::Enum missionType) const;
    void GetMissionsOfType(MissionType::Enum missionType, EntityList& missions) const;
    void GetAttackMissionsOfAttackType(int attackType, EntityList& missions) const;
    // Every attack-planet mission of the type whose target is not a candidate is finished; the next
    // update removes it.
    void FinishAttackMissionsNotIn(int attackType, const EntityList& candidates);
    const EntityList& GetMissions() const { return m_Missions; }

    // Every mission forgets the entity as a roster ship and as its target.
    void OnEntityRemoved(Entity& entity);
    // The galaxy releases every entity at once: the list lets its missions go without touching them.
    void ForgetAllMissions();
    // Missions about the entity lose their target (it phased out of reach).
    void ClearTarget(const Entity& entity);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;
    // The developer overlay's lines of the first missions.
    std::wstring GetDebugText() const;

private:
    Entity* CreateAndStart(const wchar_t* defName, Entity* pTarget, float priority);

    IPlayer* m_pOwner = nullptr;
    EntityList m_Missions;
};

} // namespace Yarv
