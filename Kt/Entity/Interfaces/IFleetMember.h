#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <vector>

namespace Yarv
{

class Archive;
class Entity;

// The fleet member part of a ship: the fleet it belongs to and whether it joins one by itself
// when it is built or arrives.
class IFleetMember : public EntityInterface
{
public:
    explicit IFleetMember(Entity* pOwner) : EntityInterface(pOwner) {}

    Entity* GetFleet() const { return m_pFleet; }
    // Null without a fleet.
    Entity* GetFleetLeader() const;
    bool IsFleetLeader() const;
    bool IsFleetFollower() const;
    // Leaves the old fleet first (released when emptied); null only leaves.
    void SetFleet(Entity* pFleet);
    void LeaveFleet() { SetFleet(nullptr); }
    // Set only by the fleet.
    void SetFleetLink(Entity* pFleet) { m_pFleet = pFleet; }

    bool IsAutoJoinFleetEnabled() const { return m_IsAutoJoinFleetEnabled; }
    void SetAutoJoinFleetEnabled(bool isEnabled) { m_IsAutoJoinFleetEnabled = isEnabled; }

    // False or null for an entity that is in no fleet or cannot be.
    static Entity* GetEntityFleet(const Entity* pEntity);
    static Entity* GetEntityFleetLeader(const Entity* pEntity);
    static bool IsEntityFleetFollower(const Entity* pEntity);
    static void LeaveEntityFleet(Entity* pEntity);

    // Each commanded ship whose fleet leader is not commanded with it leaves its fleet, unless the
    // target lies at that leader's gravity well.
    static void DetachFromFleets(const std::vector<Entity*>& ships, const Entity* pTarget);
    static bool AreAllInOneFleet(const std::vector<Entity*>& ships);
    static bool AreAllFleetLeadersIncluded(const std::vector<Entity*>& ships);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

private:
    Entity* m_pFleet = nullptr;
    // Placeholder: the starting value is the definition's "autoJoinFleetDefault", once the ship
    // definitions read the fleet member block.
    bool m_IsAutoJoinFleetEnabled = true;
};

} // namespace Yarv
