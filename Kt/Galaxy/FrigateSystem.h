#pragma once

namespace Yarv
{

class Galaxy;

// Every frigate's periodic update, in the order they joined the galaxy.
class FrigateSystem
{
public:
    static void Update(Galaxy& galaxy);
};

} // namespace Yarv
