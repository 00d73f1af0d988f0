#pragma once

// A TCP port of this machine forwarded by the local network's internet gateway. Discovery asks the
// network for a gateway and waits up to the given time for answers; where none answers, the
// mapping is not available and nothing else is tried. Both calls block: the caller runs them on a
// worker thread.

namespace Yarv::Platform::PortMapping
{

enum class Result
{
    ADDED,
    NOT_AVAILABLE,
    FAILED,
};

// Forwards the external port to the same port of this machine.
Result AddTcpMapping(int port, const char* description, int discoveryMilliseconds);
// Removes a mapping that AddTcpMapping made; false when there is none or the gateway refused.
bool RemoveTcpMapping(int port);

} // namespace Yarv::Platform::PortMapping
