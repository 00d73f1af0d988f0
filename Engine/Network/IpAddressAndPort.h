#pragma once

#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

// An IPv4 end point: the port in host order, the address in network order exactly as the socket
// layer keeps it (first octet in the lowest byte); address 0 is any address.
struct IpAddressAndPort
{
    int port = 0;
    uint32_t ipAddress = 0;

    IpAddressAndPort() = default;
    IpAddressAndPort(uint32_t address, int portNumber) : port(portNumber), ipAddress(address) {}

    bool operator==(const IpAddressAndPort& other) const { return port == other.port && ipAddress == other.ipAddress; }

    // "a.b.c.d:port", as every log line shows an end point.
    FixedString<256> ToString() const;
};

} // namespace Yarv
