#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/Support/CandidatePlaces.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/IndexedEntityList.h"
#include "Kt/Galaxy/Galaxy.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Yarv
{

class Entity;
class EntityGroup;

// One player's view of one gravity well. Live lists file the well's entities from the player's
// side as they come and go (what it owns there, whom it must leave alone and whom it may attack);
// what the player last learnt by detection (explored, when last seen, who owned the well, the
// planet's maximum population, the strength of its own, allied and enemy forces) keeps its value
// while the well is out of sight. The AI and the planet predicates judge a well through this view.
class PlayerOrbitBodyInfo : public Archivable
{
public:
    PlayerOrbitBodyInfo();
    PlayerOrbitBodyInfo(Entity* pOrbitBody, int playerIndex);
    PlayerOrbitBodyInfo(const PlayerOrbitBodyInfo&) = delete;
    PlayerOrbitBodyInfo& operator=(const PlayerOrbitBodyInfo&) = delete;
    virtual ~PlayerOrbitBodyInfo();

    int GetPlayerIndex() const { return m_PlayerIndex; }
    bool IsExplored() const { return m_IsExplored; }
    void SetExplored(bool isExplored) { m_IsExplored = isExplored; }
    int GetLastDetectedPlayerOwnerIndex() const { return m_LastDetectedPlayerOwnerIndex; }
    // The player of the last detected owner index; null for -1.
    Entity* GetLastDetectedPlayerOwner() const;
    float GetLastDetectedMaxPopulation() const { return m_LastDetectedMaxPopulation; }
    int GetLastDetectedFrame() const { return m_SensorSystemLastDetectedFrame; }
    // The sensor pass stamps every well the player detects in it.
    void SetLastDetectedFrame(int frame) { m_SensorSystemLastDetectedFrame = frame; }
    // Detected in the galaxy's latest sensor pass.
    bool IsDetected() const;
    // Seconds: 0 while detected, the largest float for a well never explored.
    float GetTimeSinceLastDetected() const;
    // A star, an explored well, or a well one phase lane from an explored one.
    bool IsExploredOrNextToExplored() const;

    const EntityList& GetOwnedChildren() const { return m_OwnedChildren.GetList(); }
    const EntityList& GetOwnedCapitalShips() const { return m_OwnedCapitalShips.GetList(); }
    const EntityList& GetOwnedCapitalShipsAndFrigates() const { return m_OwnedCapitalShipsAndFrigates.GetList(); }
    const EntityList& GetOwnedStarBases() const { return m_OwnedStarBases.GetList(); }
    const EntityList& GetEnemyCapitalShips() const { return m_EnemyCapitalShips.GetList(); }
    const EntityList& GetAttackableFriendlyChildren() const { return m_AttackableFriendlyChildren.GetList(); }
    const EntityList& GetAttackableEnemyChildren() const { return m_AttackableEnemyChildren.GetList(); }
    // Where the attackable enemy children stand, in their order; taken afresh when anything of them
    // has changed since it was last asked.
    const CandidatePlaces& GetAttackableEnemyPlaces() const
    {
        m_AttackableEnemyPlaces.Refresh(m_AttackableEnemyChildren);
        return m_AttackableEnemyPlaces;
    }
    const EntityList& GetAttackableEnemyColonyShips() const { return m_AttackableEnemyColonyShips.GetList(); }
    const EntityList& GetAttackableEnemySiegeShips() const { return m_AttackableEnemySiegeShips.GetList(); }
    const FleetInfo& GetLastDetectedFleetInfoOfOwnedEntities() const { return m_LastDetectedFleetInfoOfOwnedEntities; }
    const FleetInfo& GetLastDetectedFleetInfoOfAlliedEntities() const
    {
        return m_LastDetectedFleetInfoOfAlliedEntities;
    }
    const FleetInfo& GetLastDetectedFleetInfoOfEnemyEntities() const { return m_LastDetectedFleetInfoOfEnemyEntities; }
    // What the well held at the last refresh, summed by kind and owner for the info cards; kept for
    // the player at this machine only, and empty for every other. Its items name no entity: the
    // entities may be gone by the time a card shows them.
    const EntityGroup& GetLastDetectedEntityGroup() const;
    int GetStarShipCount() const { return m_StarShipCount; }
    void ClearStarShipCount() { m_StarShipCount = 0; }
    void AddStarShipCount(int count) { m_StarShipCount += count; }
    int GetSpaceMineCount() const { return m_SpaceMineCount; }

    // The player sees the well now (a jump arrives, a buff, an owner change): it counts as explored
    // and, unless the latest sensor pass already saw it, as detected in that pass and re-read.
    void MarkDetected();

    // An entity enters or leaves the well.
    void OnEntityAdded(Entity* pEntity);
    void OnEntityRemoved(Entity* pEntity);
    // Files the entity into the friendly or the enemy lists, as the player stands to it now.
    void ClassifyEntity(Entity* pEntity);
    void UnclassifyEntity(Entity* pEntity);
    // Empties the friendly and enemy lists; the owned lists stay.
    void ClearClassification();
    // Re-reads the well as the player sees it now: explored, its owner, its maximum population, the
    // strength of the forces there and, for the player at this machine, what the well holds. The
    // cache, when given, serves the facts of the entities that the fleet summaries count.
    void Refresh(FleetInfo::EntityFactsCache* pFleetFacts = nullptr);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    CheckSum GetCheckSum() const;

private:
    static constexpr int VIEW_LIST_COUNT = 9;
    struct ViewList
    {
        const wchar_t* label;
        const IndexedEntityList* pList;
    };
    // The nine lists in the order they are saved and summed.
    std::array<ViewList, VIEW_LIST_COUNT> GetViewLists() const;
    // The owned lists of the entity's kind besides ownedChildren.
    FixedVector<IndexedEntityList*, 2> GetOwnedKindLists(const Entity& entity);
    void RefreshExplored();
    void RefreshFleetInfos(FleetInfo::EntityFactsCache* pFleetFacts);
    // The first exploration of a planet counts in the player's statistics and tells the local player.
    void OnDiscovered();
    Entity* GetPlayer() const;

    Entity* m_pOrbitBody = nullptr;
    int32_t m_PlayerIndex = -1;
    IndexedEntityList m_OwnedChildren;
    IndexedEntityList m_OwnedCapitalShips;
    IndexedEntityList m_OwnedCapitalShipsAndFrigates;
    IndexedEntityList m_OwnedStarBases;
    IndexedEntityList m_EnemyCapitalShips;
    IndexedEntityList m_AttackableFriendlyChildren;
    IndexedEntityList m_AttackableEnemyChildren;
    mutable CandidatePlaces m_AttackableEnemyPlaces;
    IndexedEntityList m_AttackableEnemyColonyShips;
    IndexedEntityList m_AttackableEnemySiegeShips;
    int32_t m_SensorSystemLastDetectedFrame = -1;
    bool m_IsExplored = false;
    int32_t m_LastDetectedPlayerOwnerIndex = -1;
    float m_LastDetectedMaxPopulation = 0.0f;
    FleetInfo m_LastDetectedFleetInfoOfOwnedEntities;
    FleetInfo m_LastDetectedFleetInfoOfAlliedEntities;
    FleetInfo m_LastDetectedFleetInfoOfEnemyEntities;
    // Made when first filled or read: most views belong to players at other machines and never hold one.
    std::unique_ptr<EntityGroup> m_pLastDetectedEntityGroup;
    int32_t m_StarShipCount = 0;
    int32_t m_SpaceMineCount = 0;
};

// Every player's view of one gravity well, one per player of the galaxy's player list, by index.
class AllPlayerOrbitBodyInfo : public Archivable
{
public:
    explicit AllPlayerOrbitBodyInfo(Entity* pOrbitBody) : m_pOrbitBody(pOrbitBody) {}
    AllPlayerOrbitBodyInfo(const AllPlayerOrbitBodyInfo&) = delete;
    AllPlayerOrbitBodyInfo& operator=(const AllPlayerOrbitBodyInfo&) = delete;
    virtual ~AllPlayerOrbitBodyInfo();

    // One view per player, in player index order; views made before are dropped.
    void SetUp(int playerCount);
    int GetCount() const { return m_Infos.Size(); }
    // Null for an index without a view.
    PlayerOrbitBodyInfo* Get(int playerIndex);
    const PlayerOrbitBodyInfo* Get(int playerIndex) const;

    void OnEntityAdded(Entity* pEntity);
    void OnEntityRemoved(Entity* pEntity);
    // The entity's owner, construction or buffs changed: every view files it again.
    void RefreshEntity(Entity* pEntity);
    // The players' alliances changed: every view sorts the well's owned entities again.
    void ReclassifyAll();

    // A count of views beyond any galaxy's players fails the archive.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    CheckSum GetCheckSum() const;

private:
    void Clear();

    Entity* m_pOrbitBody;
    DynamicVector<PlayerOrbitBodyInfo*, 1> m_Infos;
};

} // namespace Yarv
