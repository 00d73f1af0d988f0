#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class GalaxyPosition;
class Vector3;

// The hyperspace part of a ship that jumps between gravity wells. What the move and order code
// asks of it is declared here; the jump's state machine, its timing and its geometry come with the
// hyperspace behaviour, and the bodies that stand in for them until then say so.
class IHyperspace : public EntityInterface
{
public:
    // The jump's states, saved by value.
    enum HyperspaceState
    {
        STATE_NONE = 0,
        STATE_CHARGING = 1,
        STATE_HYPERSPACE = 2,
        STATE_WORMHOLE_REQUESTED = 3,
        STATE_WORMHOLE = 4,
    };

    // How BeginHyperspace starts a jump.
    static constexpr int BEGIN_HYPERSPACE = 2;
    static constexpr int BEGIN_WORMHOLE = 4;

    explicit IHyperspace(Entity* pOwner) : EntityInterface(pOwner) {}

    // STATE_NONE without a hyperspace part.
    static int GetHyperspaceState(const Entity* pEntity);
    // Charging counts: a locked ship's orders and move segments do not change.
    static bool IsInLockedHyperspaceState(const Entity* pEntity);
    static bool IsInNormalSpace(const Entity* pEntity);
    // A ship that may jump at all: not a squad, not a module constructor, able to move.
    static bool CanEntityHyperspace(const Entity* pEntity);
    // The gravity well the entity counts as being in for the observer: a well is in itself, a ship
    // in transit in its destination.
    static Entity* GetEntityOrbitBodyForObserver(const Entity* pEntity, const Entity* pObserver, bool ignoreObserver);

    int GetState() const { return m_State; }
    // The jump's state machine moves the state; a ship locked in its jump keeps its orders.
    void SetState(int state) { m_State = state; }
    // Back in normal space with no transit waiting.
    bool IsIdle() const;
    // How far from the well's centre a jump may start.
    float GetHyperspaceExitDistance(const Entity* pWell) const;
    bool IsInJumpRange(const Entity* pWell, const GalaxyPosition& position) const;
    bool IsWithinJumpAngle(const Entity* pWell, const GalaxyPosition& position, const Entity* pTargetWell) const;
    // Near enough to the well to transit its wormhole, and allowed to.
    bool CanEnterWormhole(const Entity* pWell) const;
    // Where a leg leaving the source towards the destination ends, started from the position.
    GalaxyPosition GetDeparturePoint(const Entity* pSource, const Entity* pDestination, const GalaxyPosition& from,
                                     bool isRadiusLeftOut) const;
    // Where the ship arrives in the destination, having left the source from the offset.
    GalaxyPosition GetArrivalPoint(const Entity* pSource, const Entity* pDestination, bool isSimple,
                                   const Vector3& offsetFromSource) const;

    void BeginHyperspace(int mode);
    // The jump's move segment went: charging stops, a ship in transit arrives at once.
    void FinishHyperspaceNow(Entity* pDestination);
    // The ship leaves the galaxy: no jump goes on.
    void ResetState();

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const { return CheckSum(m_State); }

protected:
    ~IHyperspace() = default;

private:
    int32_t m_State = STATE_NONE;
};

} // namespace Yarv
