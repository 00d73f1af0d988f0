#pragma once

namespace Yarv
{

class Galaxy;

// Every space mine's activation countdown, then its scuttling, in the order they were laid.
class SpaceMineSystem
{
public:
    static void Update(Galaxy& galaxy, float elapsed);
};

} // namespace Yarv
