/*
 * Asks the router for a TCP port mapping on a worker thread, so that the wait for an answer does
 * not hold up the main thread. StartMapping launches the worker, which leaves its result in
 * atomics; UpdateStatus logs a success once, and RemoveMapping joins the worker and undoes the
 * mapping. RemoveMapping must run before the object is destroyed.
 */
#include "Engine/Network/UPnP.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/PortMapping.h"

#include <atomic>
#include <thread>

namespace Yarv
{

namespace
{

// How long discovery waits for routers to answer.
constexpr int DISCOVERY_MILLISECONDS = 2000;

class RouterPortMapper : public UPnP::PortMapper
{
public:
    UPnP::State AddTcpMapping(int port) override
    {
        switch (Platform::PortMapping::AddTcpMapping(port, "Calvorin", DISCOVERY_MILLISECONDS))
        {
            case Platform::PortMapping::Result::ADDED:
                return UPnP::State::ADDED;
            case Platform::PortMapping::Result::NOT_AVAILABLE:
                return UPnP::State::NOT_AVAILABLE;
            // Results other than the two above all count as a failure, after which StartMapping
            // may try again.
            default:
                return UPnP::State::FAILED;
        }
    }
    void RemoveTcpMapping(int port) override { Platform::PortMapping::RemoveTcpMapping(port); }
};

RouterPortMapper s_RouterPortMapper;

} // namespace

// The worker owns the state, the port and the just-added flag while it runs; the main thread reads
// them through atomics and joins the thread before it touches the mapping.
struct UPnP::Worker
{
    std::thread thread;
    std::atomic<State> state{State::IDLE};
    std::atomic<bool> isJustAdded{false};
    std::atomic<int> port{0};
    PortMapper* pPortMapper = &s_RouterPortMapper;
};

UPnP::UPnP() : m_pWorker(new Worker) {}

UPnP::~UPnP()
{
    // The destructor expects RemoveMapping to have joined the worker already. It joins here as
    // well because destroying a joinable std::thread ends the program.
    ASSERT_TEXT(!m_pWorker->thread.joinable(), L"threadHandle == NULL");
    if (m_pWorker->thread.joinable())
    {
        m_pWorker->thread.join();
    }
    delete m_pWorker;
}

void UPnP::StartMapping(int port)
{
    const State state = m_pWorker->state;
    if (state == State::IN_PROGRESS || state == State::ADDED)
    {
        return;
    }
    // A worker that has finished stays joinable until it is joined, and assigning over a joinable
    // std::thread would end the program.
    if (m_pWorker->thread.joinable())
    {
        m_pWorker->thread.join();
    }
    LOG(L"Using UPnP to add port mapping at %d.\n", port);
    m_pWorker->port = port;
    // Set before the thread starts; set afterwards, it could overwrite the result of a fast
    // worker.
    m_pWorker->state = State::IN_PROGRESS;
    Worker* const pWorker = m_pWorker;
    pWorker->thread = std::thread(
        [pWorker, port]()
        {
            const State result = pWorker->pPortMapper->AddTcpMapping(port);
            if (result == State::ADDED)
            {
                // The flag goes up before the state, so whoever reads ADDED also finds the flag
                // set.
                pWorker->isJustAdded = true;
            }
            pWorker->state = result;
        });
}

bool UPnP::IsMappingInProgress() const
{
    return m_pWorker->state == State::IN_PROGRESS;
}

UPnP::State UPnP::GetState() const
{
    return m_pWorker->state;
}

int UPnP::GetMappedPort() const
{
    // The port last asked for, whatever became of the request; removal does not reset it.
    return m_pWorker->port;
}

void UPnP::UpdateStatus()
{
    if (m_pWorker->isJustAdded && m_pWorker->state == State::ADDED)
    {
        LOG(L"UPnP has successfully added the port mapping.\n");
        m_pWorker->isJustAdded = false;
    }
}

void UPnP::RemoveMapping()
{
    // Blocks until the router call returns. Only then is it settled whether there is a mapping to
    // remove.
    if (m_pWorker->thread.joinable())
    {
        m_pWorker->thread.join();
    }
    if (m_pWorker->state == State::ADDED)
    {
        LOG(L"Using UPnP to remove port mapping at %d.\n", m_pWorker->port.load());
        m_pWorker->pPortMapper->RemoveTcpMapping(m_pWorker->port);
        m_pWorker->isJustAdded = false;
        m_pWorker->state = State::IDLE;
    }
}

void UPnP::SetPortMapper(PortMapper* pPortMapper)
{
    if (m_pWorker->thread.joinable())
    {
        m_pWorker->thread.join();
    }
    // The mapper is not owned and must outlive its use here. A later removal goes to the mapper
    // set at that time.
    m_pWorker->pPortMapper = pPortMapper != nullptr ? pPortMapper : &s_RouterPortMapper;
}

} // namespace Yarv
