#pragma once

namespace Yarv
{

class Galaxy;

// The gravity wells' periodic work: every half second culture spreads from well to well along the
// phase lanes. Each well's culture record says which player leads it and at what rate; that rate
// flows out over the well's lanes, weakened by what resists it at the far end, and where that player
// holds a lane it flows on beyond it, decaying, until it falls to the least rate worth carrying.
class OrbitSystem
{
public:
    static void Update(Galaxy& galaxy, float dt);
    static void UpdateCulture(Galaxy& galaxy, float dt);
};

} // namespace Yarv
