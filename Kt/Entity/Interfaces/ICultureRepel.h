#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// Capital ships and star bases push back the culture of their enemies: the culture that spreads
// along a phase lane into their gravity well is reduced by their repel rate. The entity type
// gives the base rate.
class ICultureRepel : public EntityInterface
{
public:
    explicit ICultureRepel(Entity* pOwner) : EntityInterface(pOwner) {}

    // The base rate with the owner's research and the standing of the well's owner applied.
    float GetCultureRepelRate() const;
    // 0 against the culture of a player the owner is at peace with.
    float GetCultureRepelRateAgainst(int playerIndex) const;

protected:
    virtual ~ICultureRepel() = default;

    // Capital ships give their experience level's value, star bases their upgrades' sum; until a
    // type gives its own it repels nothing.
    virtual float GetBaseCultureRepelRate() const { return 0.0f; }
};

} // namespace Yarv
