#pragma once

#include "Engine/Time/Timer.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>

namespace Yarv
{

// Lets a player dismantle an entity of its own. One toggle starts and cancels it; while it runs a
// timer counts down a duration that the kind of entity gives and research can shorten; when it
// ends a damageable entity dies and its owner gets part of its price back, a planet turns neutral,
// and anything else leaves the galaxy.
//
// Idle -> scuttling -> idle (cancelled), or -> done (dead, neutral or released). A cancelled and
// restarted scuttle starts its timer from zero.
class IScuttle : public EntityInterface
{
public:
    explicit IScuttle(Entity* pOwner) : EntityInterface(pOwner), m_ScuttleTimer(false) {}

    // The base duration before research, in seconds: each kind's own (build time shares of ships
    // and modules, the planets' constant, a mine's own), 0 for a structure not yet finished.
    virtual float GetScuttleTime() const;

    bool IsScuttled() const { return m_IsScuttled; }
    // Starts or cancels. An entity whose buffs forbid scuttling, or that is dead, is left as it is.
    void ToggleScuttle();
    // Ends a scuttle whose time is up.
    void UpdateScuttle();

    // The base time divided by the owner's ScuttleRateAdjustment multiplier when that is above 0.
    float GetScuttleDuration() const;
    float GetTimeRemaining() const;
    float GetProgress() const;
    // The price the refund is based on, and how much of the entity was built.
    Price GetScuttlePrice() const;
    float GetConstructionFraction() const;
    // What scuttling would give back now; zero for an entity without hull, with a limited lifetime
    // or without owner.
    Price GetRefundValue() const;

    void LoadScuttle(Archive& archive);
    void SaveScuttle(Archive& archive) const;
    uint32_t GetScuttleCheckSum() const;

protected:
    virtual ~IScuttle() = default;

private:
    bool m_IsScuttled = false;
    Timer<1> m_ScuttleTimer;
};

} // namespace Yarv
