#pragma once

namespace Yarv
{

// Port mapping on the local router, when the player allows it.
class UPnP
{
public:
    void Shutdown();
    void UpdateStatus();
};

} // namespace Yarv
