#pragma once

namespace Yarv
{

class Entity;
class Galaxy;

// The ship builders of the stars: each builds the ships queued at its star twice a second, in list
// order, and forgets every entity that leaves the galaxy or dies.
class StarSystem
{
public:
    static constexpr int INTERVAL_TICKS = 50;
    static constexpr float INTERVAL_SECONDS = 0.5f;

    // Called on every tick; acts only on ticks that the interval divides.
    static void Update(Galaxy& galaxy, int tick);
    // With either flag: no rally point at a star aims at the entity any more.
    static void RemoveEntity(Galaxy& galaxy, const Entity& entity);
};

} // namespace Yarv
