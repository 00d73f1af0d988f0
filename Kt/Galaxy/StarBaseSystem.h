#pragma once

namespace Yarv
{

class Galaxy;

// Every star base advances its building, scuttling and upgrades twice a second, in list order.
class StarBaseSystem
{
public:
    static constexpr int INTERVAL_TICKS = 50;
    static constexpr float INTERVAL_SECONDS = 0.5f;

    // Called on every tick; acts only on ticks that the interval divides.
    static void Update(Galaxy& galaxy, int tick);
};

} // namespace Yarv
