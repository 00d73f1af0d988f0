#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class CheckSum;
class Entity;

// The ship's side of a mission roster: the mission entity it serves, if any, and whether that
// mission could spare it. Only IMission joins and leaves a ship, so the two sides always agree.
class IMissionRosterMember : public EntityInterface
{
public:
    explicit IMissionRosterMember(Entity* pOwner) : EntityInterface(pOwner) {}

    Entity* GetMission() const { return m_pMission; }
    bool IsNotNeededInCurrentRoster() const { return m_IsNotNeededInCurrentRoster; }
    void SetIsNotNeededInCurrentRoster(bool isNotNeeded) { m_IsNotNeededInCurrentRoster = isNotNeeded; }

    void Join(Entity* pMission);
    void Leave(Entity* pMission);
    // The ship has the part and serves a mission.
    static bool IsInMission(const Entity* pShip);
    // The mission the ship serves; null for none or a ship without the part.
    static Entity* GetMissionOf(const Entity* pShip);

    // "Mission" and "isNotNeededInCurrentRoster", flat in the ship's keys.
    void LoadRosterMember(Archive& archive);
    void SaveRosterMember(Archive& archive) const;
    CheckSum GetRosterMemberCheckSum() const;

private:
    Entity* m_pMission = nullptr;
    bool m_IsNotNeededInCurrentRoster = true;
};

} // namespace Yarv
