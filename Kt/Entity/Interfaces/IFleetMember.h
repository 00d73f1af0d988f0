#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <vector>

namespace Yarv
{

class Archive;
class Entity;

// The fleet member keys of a ship definition.
class IFleetMemberDefinition : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Whether a new ship of the kind joins fleets by itself.
    bool autoJoinFleetDefault = true;
};

// The fleet member part of a ship: the fleet it belongs to and whether it joins one by itself
// when it is built or arrives.
class IFleetMember : public EntityInterface
{
public:
    // Types without a definition block join fleets by themselves.
    explicit IFleetMember(Entity* pOwner, const IFleetMemberDefinition* pDefinition = nullptr)
        : EntityInterface(pOwner),
          m_IsAutoJoinFleetEnabled(pDefinition != nullptr ? pDefinition->autoJoinFleetDefault : true)
    {
    }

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

    // The UI context shows the newest value the local player's unexecuted commands predict.
    bool IsAutoJoinFleetEnabled(UISimulationContext context = UISimulationContext::Simulation) const
    {
        return m_PendingAutoJoinFleetEnabled.GetLatest(m_IsAutoJoinFleetEnabled, context);
    }
    void SetAutoJoinFleetEnabled(bool isEnabled) { m_IsAutoJoinFleetEnabled = isEnabled; }
    UISimulationValue<bool>& GetPendingAutoJoinFleetEnabled() { return m_PendingAutoJoinFleetEnabled; }
    // Switched on, a ship that is no module constructor, cargo ship or star base constructor, in no
    // fleet yet and not run by a computer player.
    bool CanAutoJoinFleet() const;

    // A ship that may join one takes the fleet at its gravity well that suits it best: the one with
    // the most members of its kind (frigates by shared roles), the largest when none suits. Answers
    // whether it joined.
    static bool TryAutoJoinFleet(Entity* pShip);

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
    // The listed ships at each of the gravity wells form one new fleet per well; the new fleets are
    // appended to the output.
    static void CreateFleetsAtOrbitBodies(const std::vector<Entity*>& orbitBodies, const std::vector<Entity*>& ships,
                                          std::vector<Entity*>& createdFleets);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

private:
    Entity* m_pFleet = nullptr;
    bool m_IsAutoJoinFleetEnabled = true;
    UISimulationValue<bool> m_PendingAutoJoinFleetEnabled;
};

} // namespace Yarv
