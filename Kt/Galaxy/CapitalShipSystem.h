#pragma once

namespace Yarv
{

class Galaxy;

// Every capital ship's periodic update, in the order they joined the galaxy.
class CapitalShipSystem
{
public:
    static void Update(Galaxy& galaxy);
};

} // namespace Yarv
