#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Kt/AI/Routine.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/MissionType.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class IMission;
struct GalaxyEntityListTag;
// The galaxy's entity list (Galaxy.h), declared again to keep this header lean.
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// The definition block of every mission entity: which kind of mission it is ("missionType", by name).
class IMissionDefinition : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    MissionType::Enum missionType = MissionType::Invalid;
};

// The definition of a mission entity: the entity definition with its mission block and no keys of
// its own. Every mission type's definition is one.
class MissionEntityDef : public EntityDef
{
public:
    void Load(Archive& archive) override { missionDefinition.Load(archive); }
    void Save(Archive& archive) const override { missionDefinition.Save(archive); }

    IMissionDefinition missionDefinition;
};

// One computer-player mission: the player that runs it, the player on whose behalf it runs, how much
// it matters, what it is about and the ships that serve it. The mission list creates it with Init,
// starts it, updates it once per player AI update until it declares itself done, finishes it (the
// type's finish hook empties the roster) and resets it before the galaxy releases it.
//
// Missions act only through the ships of their roster; a ship serves at most one mission at a time
// (IMissionRosterMember), and the transfer rule (CanTakeShip) decides when a mission may take a ship
// that serves another. Links to ships and the target are weak: OnEntityRemoved drops a ship or a
// target that dies or is released, so a mission never holds a dangling pointer.
class IMission : public EntityInterface, public Routine
{
public:
    IMission(Entity* pOwner, const IMissionDefinition& definition);
    virtual ~IMission();
    IMission(const IMission&) = delete;
    IMission& operator=(const IMission&) = delete;

    void Init(int sourcePlayerIndex, int playerOwnerIndex, Entity* pTarget, float priority);
    void Reset(float priority) { Init(-1, -1, nullptr, priority); }

    // The player entity that runs the mission.
    Entity* GetPlayerOwner() const;
    int GetPlayerOwnerIndex() const { return m_PlayerOwnerIndex; }
    int GetSourcePlayerIndex() const { return m_SourcePlayerIndex; }
    Entity* GetTarget() const { return m_pTarget; }
    void ClearTarget() { m_pTarget = nullptr; }
    // A raid turns to a richer planet or home.
    void SetTarget(Entity* pTarget) { m_pTarget = pTarget; }
    float GetPriority() const { return m_Priority; }
    void SetPriority(float priority) { m_Priority = priority; }
    const EntityList& GetRoster() const { return m_Roster; }
    MissionType::Enum GetMissionType() const { return m_Definition.missionType; }

    void AddToRoster(Entity* pShip);
    void RemoveFromRoster(Entity* pShip);
    void RemoveAllFromRoster();
    // Takes the ship out of the mission it serves, if any, into this one.
    void TakeShip(Entity* pShip);
    void RemoveIfMember(Entity* pShip);
    // A ship of the roster leaves it; the target is forgotten.
    void OnEntityRemoved(Entity& entity);

    // A comes before B in claiming ships: higher priority first, a running mission before a done
    // one, and attack-planet missions of one attack type in the attack planner's target order.
    static bool IsMissionPreferredTo(const IMission& missionA, const IMission& missionB);
    // Whether the new mission may take the ship into its roster, from the mission it serves if any.
    static bool CanTakeShip(const Entity* pShip, const IMission& newMission, bool wantBombers, bool wantScouts,
                            bool wantAntiModule, bool wantAntiMine);
    static bool CanTakeShip(const Entity* pShip, const IMission& newMission)
    {
        return CanTakeShip(pShip, newMission, false, false, false, false);
    }

    // Routine
    void Update(float dt) override { UpdateMission(dt); }
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const override;

    virtual void OnRosterChanged() {}
    virtual bool IsRosterComplete() const { return m_Roster.Size() > 0; }

    // The developer overlay's lines of the mission.
    std::wstring GetDebugText() const;

protected:
    void OnStart() override { OnMissionStart(); }
    void OnFinish() override { OnMissionFinish(); }

    virtual void UpdateMission(float dt) = 0;
    virtual void OnMissionStart() = 0;
    virtual void OnMissionFinish() = 0;

private:
    const IMissionDefinition& m_Definition;
    int32_t m_PlayerOwnerIndex = -1;
    int32_t m_SourcePlayerIndex = -1;
    float m_Priority = -1.0f;
    Entity* m_pTarget = nullptr;
    EntityList m_Roster;
};

} // namespace Yarv
