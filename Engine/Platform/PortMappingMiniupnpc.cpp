/*
 * Asks the local network's UPnP gateway to forward a TCP port, and later to take that forwarding
 * back. Adding discovers devices, picks a gateway, stores its URLs and service data in one
 * process-wide record, and sends the request. Removing works from that stored record without a new
 * discovery, so it depends on an earlier add. A mutex guards the record, because the calls run on
 * worker threads.
 */
#include "Engine/Platform/PortMapping.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <mutex>
#include <stdio.h>
#include <string.h>

namespace Yarv::Platform::PortMapping
{

namespace
{

// The gateway that took the last mapping, kept so that it can be removed again.
struct Gateway
{
    std::mutex mutex;
    bool hasUrls = false;
    UPNPUrls urls = {};
    IGDdatas data = {};
};

Gateway& GetGateway()
{
    static Gateway s_Gateway;
    return s_Gateway;
}

} // namespace

Result AddTcpMapping(int port, const char* description, int discoveryMilliseconds)
{
    int error = 0;
    UPNPDev* const pDevices = upnpDiscover(discoveryMilliseconds, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error);
    if (pDevices == nullptr)
    {
        return Result::NOT_AVAILABLE;
    }
    Gateway& gateway = GetGateway();
    // The lock is taken after discovery, so the network wait does not hold up a removal on another
    // thread.
    std::lock_guard<std::mutex> guard(gateway.mutex);
    if (gateway.hasUrls)
    {
        FreeUPNPUrls(&gateway.urls);
        gateway.hasUrls = false;
    }
    char localAddress[64] = {};
    const int found = UPNP_GetValidIGD(pDevices, &gateway.urls, &gateway.data, localAddress, sizeof(localAddress));
    freeUPNPDevlist(pDevices);
    if (found == 0)
    {
        return Result::NOT_AVAILABLE;
    }
    // A nonzero result has filled the URLs even when the gateway is not connected, so their
    // ownership is recorded before that check.
    gateway.hasUrls = true;
    if (found != 1)
    {
        return Result::NOT_AVAILABLE;
    }
    char portText[16];
    snprintf(portText, sizeof(portText), "%d", port);
    const int result = UPNP_AddPortMapping(gateway.urls.controlURL, gateway.data.first.servicetype, portText, portText,
                                           localAddress, description, "TCP", nullptr, "0");
    return result == 0 ? Result::ADDED : Result::FAILED;
}

bool RemoveTcpMapping(int port)
{
    Gateway& gateway = GetGateway();
    std::lock_guard<std::mutex> guard(gateway.mutex);
    if (!gateway.hasUrls)
    {
        return false;
    }
    char portText[16];
    snprintf(portText, sizeof(portText), "%d", port);
    const int result =
        UPNP_DeletePortMapping(gateway.urls.controlURL, gateway.data.first.servicetype, portText, "TCP", nullptr);
    // The URLs are freed whatever the gateway answered; a second removal returns false without
    // asking the network.
    FreeUPNPUrls(&gateway.urls);
    gateway.hasUrls = false;
    return result == 0;
}

} // namespace Yarv::Platform::PortMapping
