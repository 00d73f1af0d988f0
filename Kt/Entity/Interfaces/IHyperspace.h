#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class GalaxyPosition;

// What working out a departure point learns besides the point (IHyperspace::GetDeparturePoint).
struct DepartureFacts
{
    // Unset until a departure point was worked out from the owner's own source.
    bool isKnown = false;
    bool mayJump = false;
};

// The jumps of a ship between gravity wells. A jump is one leg of a ship's move: the move segments
// plan a hyperspace leg from the well the ship is in (the source) to a destination well, fly the
// ship to a departure point at the edge of its well, and begin the jump here. This part holds the
// jump's state machine (charging, travel, wormhole transit, arrival), its timing, speed and
// antimatter cost, the tests that say whether a ship may jump, the geometry of departures and
// arrivals, the well a ship in transit counts in for an observer, and the notices players get of
// fleets jumping in. Ship physics moves the ship in transit and runs Update first in every step.
//
// While the state is not None the ship is locked: its orders and move segments do not change.
class IHyperspace : public EntityInterface
{
public:
    // The jump's states, saved by value.
    enum HyperspaceState
    {
        STATE_NONE = 0,
        STATE_CHARGING = 1,
        STATE_HYPERSPACE = 2,
        // A wormhole transit asked for: entered at the next update.
        STATE_WORMHOLE_REQUESTED = 3,
        STATE_WORMHOLE = 4,
    };

    // How BeginHyperspace starts a jump.
    static constexpr int BEGIN_HYPERSPACE = 2;
    static constexpr int BEGIN_WORMHOLE = 4;

    // "Invalid" for -1; a requested wormhole transit has no name and, like any other value,
    // reports an assertion.
    static const wchar_t* GetStateName(int state);

    explicit IHyperspace(Entity* pOwner) : EntityInterface(pOwner) {}

    // STATE_NONE without a hyperspace part.
    static int GetHyperspaceState(const Entity* pEntity);
    // Charging counts: a locked ship's orders and move segments do not change.
    static bool IsInLockedHyperspaceState(const Entity* pEntity);
    // None or charging; true without a hyperspace part.
    static bool IsInNormalSpace(const Entity* pEntity);
    // A ship that may jump at all: not a squad, not a module constructor, able to move.
    static bool CanEntityHyperspace(const Entity* pEntity);
    // The gravity well the entity counts as being in for the observer: a well is in itself, a ship
    // in transit in its destination, which an observer not shown the ship's movements sees only
    // when it is the observer's own well.
    static Entity* GetEntityOrbitBodyForObserver(const Entity* pEntity, const Entity* pObserver, bool ignoreObserver);

    int GetState() const { return m_State; }
    // Puts the ship in a state as a jump would (tests, tools); the state machine does it in play.
    void SetState(int state) { m_State = state; }
    // Back in normal space with no transit waiting.
    bool IsIdle() const { return m_State == STATE_NONE; }
    // In normal space, or the move segments hold the jump.
    bool IsHyperspaceSyncedToIMove() const;
    bool IsReadyToJump() const { return m_State == STATE_NONE && !IsJumpBlocked(); }
    // A buff disables phase jumps, or the developer setting forbids hyperspace.
    bool IsJumpBlocked() const;

    // How far from the well's centre a jump may start, for this ship.
    float GetHyperspaceExitDistance(const Entity* pWell) const;
    // Far enough from the well's centre, the ship's radius counted, to jump.
    bool IsInJumpRange(const Entity* pWell, const GalaxyPosition& position) const;
    // The position lies within "jumpAngle" of the line from the well to the target well.
    bool IsWithinJumpAngle(const Entity* pWell, const GalaxyPosition& position, const Entity* pTargetWell) const;
    // Near enough to the well to transit its wormhole, and allowed to.
    bool CanEnterWormhole(const Entity* pWell) const;

    // Seconds of charging this jump needs; never negative.
    float GetChargeUpTime() const;
    bool IsCharged() const;
    // Units per second in transit.
    float GetHyperspaceSpeed() const;

    // Where a leg leaving the source towards the destination ends, started from the position. With
    // facts, also whether the position may jump: IsInJumpRange(pSource, from) &&
    // IsWithinJumpAngle(pSource, from, pDestination), learnt on the way from the same differences.
    GalaxyPosition GetDeparturePoint(const Entity* pSource, const Entity* pDestination, const GalaxyPosition& from,
                                     bool isRadiusLeftOut, DepartureFacts* pFacts = nullptr) const;
    // Where the ship arrives in the destination, having left the source from the offset.
    GalaxyPosition GetArrivalPoint(const Entity* pSource, const Entity* pDestination, bool isSimple,
                                   const Vector3& offsetFromSource) const;

    // BEGIN_HYPERSPACE starts charging (nothing while jumps are blocked); BEGIN_WORMHOLE asks for a
    // wormhole transit.
    void BeginHyperspace(int mode);
    // The state machine; ship physics calls it first in every step.
    void Update(float dt);
    // The jump's move segment went: charging stops, a ship in transit arrives at once.
    void FinishHyperspaceNow(Entity* pDestination);
    // The ship leaves the galaxy: no jump goes on.
    void ResetState();

    // Who spawned the ship into a jump: a fleet beacon, a pirate raid, a rebellion (HyperspaceSpawnType).
    void SetSpawnType(int spawnType) { m_SpawnType = spawnType; }
    int GetSpawnType() const { return m_SpawnType; }
    float GetChargeUpTimeProgress() const { return m_ChargeUpTimeProgress; }
    float GetRandomJumpTimeOffset() const { return m_RandomJumpTimeOffset; }

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;
    // "HyperState: %s", "HyperChargeUpProg: %.2f", "Charged: %d".
    void GetDebugText(wchar_t* buffer, int bufferSize) const;

protected:
    ~IHyperspace() = default;

private:
    // The leg being jumped: the move's hyperspace segment.
    struct Leg
    {
        Entity* pSource = nullptr;
        Entity* pDestination = nullptr;
        // Where the ship stood relative to the source when the jump began.
        Vector3 offsetFromSource;
    };
    bool GetLeg(Leg& leg) const;
    // GetEntityOrbitBodyForObserver for this ship in transit.
    Entity* GetDestinationForObserver(const Entity* pObserver, bool ignoreObserver) const;

    void CancelCharging();
    void EnterTransit(int mode, const Leg& leg);
    void Arrive(int mode, Entity* pDestination);
    void NotifyEnRoute(const Leg& leg);
    void NotifyHostileEnRoute(const Leg& leg);
    void NotifyArrival(Entity* pDestination);

    int32_t m_State = STATE_NONE;
    float m_ChargeUpTimeProgress = 0.0f;
    bool m_IsEnRouteNotified = false;
    int32_t m_SpawnType = -1;
    float m_RandomJumpTimeOffset = 0.0f;
};

} // namespace Yarv
