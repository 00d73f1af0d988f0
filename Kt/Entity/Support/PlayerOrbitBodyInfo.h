#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstdint>

namespace Yarv
{

class Entity;

// One player's last detected view of one gravity well: whether the player explored it, whom it
// last saw owning it, its own star bases there and the enemy children it could attack. The AI and
// the planet predicates judge a well only through this view, never through the true state.
class PlayerOrbitBodyInfo : public Archivable
{
public:
    PlayerOrbitBodyInfo() = default;
    PlayerOrbitBodyInfo(Entity* pOrbitBody, int playerIndex) : m_pOrbitBody(pOrbitBody), m_PlayerIndex(playerIndex) {}
    PlayerOrbitBodyInfo(const PlayerOrbitBodyInfo&) = delete;
    PlayerOrbitBodyInfo& operator=(const PlayerOrbitBodyInfo&) = delete;
    virtual ~PlayerOrbitBodyInfo() = default;

    int GetPlayerIndex() const { return m_PlayerIndex; }
    bool IsExplored() const { return m_IsExplored; }
    void SetExplored(bool isExplored) { m_IsExplored = isExplored; }
    int GetLastDetectedPlayerOwnerIndex() const { return m_LastDetectedPlayerOwnerIndex; }
    const EntityList& GetOwnedStarBases() const { return m_OwnedStarBases; }
    const EntityList& GetAttackableEnemyChildren() const { return m_AttackableEnemyChildren; }

    // The player sees the well now: it counts as explored and its owner and children as they are.
    void MarkDetected();

    void OnChildAdded(Entity* pChild);
    void OnChildRemoved(Entity* pChild);
    void OnChildChanged(Entity* pChild);
    // The periodic refresh: what the player keeps of the well's children is sorted again.
    void Refresh();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    CheckSum GetCheckSum() const;

private:
    // Files the child into the lists it belongs in; isInNoList when it is known to be in none yet.
    void Classify(Entity* pChild, bool isInNoList);

    Entity* m_pOrbitBody = nullptr;
    int32_t m_PlayerIndex = -1;
    bool m_IsExplored = false;
    int32_t m_LastDetectedPlayerOwnerIndex = -1;
    EntityList m_OwnedStarBases;
    EntityList m_AttackableEnemyChildren;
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

    void OnChildAdded(Entity* pChild);
    void OnChildRemoved(Entity* pChild);
    void OnChildChanged(Entity* pChild);
    void Refresh();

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
