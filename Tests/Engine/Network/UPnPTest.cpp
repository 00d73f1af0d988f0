/*
 * Checks the life of a router port mapping with a fake router that gives a fixed answer.
 * StartMapping leaves the request to a worker, so each test makes a call that waits for the worker
 * before it looks at the outcome.
 */
#include "Engine/Network/UPnP.h"

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{

namespace UPnPTestSupport
{

// A router that answers as told, without a network.
class FakePortMapper : public UPnP::PortMapper
{
public:
    explicit FakePortMapper(UPnP::State answer) : m_Answer(answer) {}
    UPnP::State AddTcpMapping(int port) override
    {
        added.push_back(port);
        return m_Answer;
    }
    void RemoveTcpMapping(int port) override { removed.push_back(port); }

    std::vector<int> added;
    std::vector<int> removed;

private:
    UPnP::State m_Answer;
};

} // namespace UPnPTestSupport

TEST(UPnPTest, AnAddedMappingIsReportedOnceAndRemovedAtShutDown)
{
    UPnPTestSupport::FakePortMapper router(UPnP::State::ADDED);
    UPnP upnp;
    upnp.SetPortMapper(&router);
    EXPECT_EQ(upnp.GetState(), UPnP::State::IDLE);
    upnp.StartMapping(6112);
    // Called right after the start, so it has to wait for the worker's answer; otherwise there
    // would be no mapping to remove yet.
    upnp.RemoveMapping();
    EXPECT_EQ(router.added, std::vector<int>{6112});
    EXPECT_EQ(router.removed, std::vector<int>{6112});
    EXPECT_EQ(upnp.GetState(), UPnP::State::IDLE);
    // The state is idle again, so a second removal must not reach the router.
    upnp.RemoveMapping();
    EXPECT_EQ(router.removed.size(), 1u);
    upnp.SetPortMapper(nullptr);
}

TEST(UPnPTest, WithoutARouterTheStateIsNotAvailableAndNothingIsRemoved)
{
    UPnPTestSupport::FakePortMapper router(UPnP::State::NOT_AVAILABLE);
    UPnP upnp;
    upnp.SetPortMapper(&router);
    upnp.StartMapping(6112);
    // The worker is joined before the state is read.
    upnp.SetPortMapper(&router);
    EXPECT_EQ(upnp.GetState(), UPnP::State::NOT_AVAILABLE);
    EXPECT_FALSE(upnp.IsMappingInProgress());
    upnp.UpdateStatus();
    // The router never granted the mapping, so shutting down has nothing to take back.
    upnp.Shutdown();
    EXPECT_TRUE(router.removed.empty());
}

} // namespace Yarv
