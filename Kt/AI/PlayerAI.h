#pragma once

#include "Kt/Player/PlayerSensorInfo.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

class Archive;
class Entity;
class IPlayer;

// The computer player of one player entity. What stands so far is what the units' own routines ask
// of it: whether the AI controls the player's units, and the few map questions the routines put
// (which gravity wells a ship could be sent to look at, and whether the player already knows one).
// The strategy around them (missions, attacks, building, diplomacy) is not here yet.
class PlayerAI
{
public:
    // The AI controls the player's units: their bombing positions, ability levels and auto-cast.
    // Computer players and the non-player factions have it from the start.
    bool IsUnitAIControlActive() const { return m_IsUnitAIControlActive; }
    void SetIsUnitAIControlActive(bool isActive) { m_IsUnitAIControlActive = isActive; }
    // The flag of the unit's owner; false for a unit without one.
    static bool IsUnitAIControlActiveFor(const Entity* pUnit);

    // The gravity wells (planets and stars, in the orbit system's order) the ship could be sent to
    // look at: those its owner knows of, unless ignoreVisits those the owner neither sees now nor
    // has another ship heading for, and with checkMovable those the ship may move to. Nothing for a
    // ship without an owner.
    static void GatherScoutTargets(const Entity* pShip, std::vector<Entity*>& result, bool checkMovable,
                                   bool ignoreVisits);
    // The scout targets with visits counted, or, when that leaves none, without.
    static void GatherTargetsWithFallback(const Entity* pShip, std::vector<Entity*>& result, bool checkMovable);
    // The player sees the target now, or one of its frigates or capital ships other than the
    // excluded one is heading for it.
    static bool IsTargetKnownToPlayer(int playerIndex, const Entity* pTarget, const Entity* pExcluded);
    // The target is where the ship's move ends or its last order's target.
    static bool IsShipHeadingFor(const Entity* pShip, const Entity* pTarget);
    // The player knows of the well: a star, a well it explored, or a well a phase lane joins to one
    // it explored.
    static bool IsWellKnownToPlayer(const Entity* pWell, int playerIndex);

    // The mean top speed of the ships the player's race builds: its capital ships and the frigates of
    // its two build pages, each entry counted. A route asked for without a ship is timed at it.
    float GetAverageShipSpeed() const { return m_AverageShipSpeed; }
    // Once all the galaxy's players exist, at the start of a new game.
    void InitializeAtStart(const IPlayer& player);

    // What the player has learnt of the other players through its sensors.
    AllPlayerSensorInfo& GetSensorInfo() { return m_SensorInfo; }
    const AllPlayerSensorInfo& GetSensorInfo() const { return m_SensorInfo; }

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    uint32_t GetCheckSum() const;

protected:
    ~PlayerAI() = default;

private:
    bool m_IsUnitAIControlActive = false;
    float m_AverageShipSpeed = 0.0f;
    AllPlayerSensorInfo m_SensorInfo;
};

} // namespace Yarv
