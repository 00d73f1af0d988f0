#pragma once

namespace Yarv
{

// One TCP port mapping of the game port on the local router, when the player allows it
// ("EnableUPnPPortForwarding") and hosts a game. A worker thread asks the router; the update step
// reports a new mapping once in the log, and shut-down removes a mapping that was added. Where no
// router answers, the state is "not available" and nothing else happens.
class UPnP
{
public:
    enum class State
    {
        IDLE,
        IN_PROGRESS,
        ADDED,
        NOT_AVAILABLE,
        FAILED,
    };

    // The router's side, replaced by tests (which never reach a router).
    class PortMapper
    {
    public:
        virtual ~PortMapper() = default;
        // ADDED, NOT_AVAILABLE or FAILED; runs on the worker thread.
        virtual State AddTcpMapping(int port) = 0;
        virtual void RemoveTcpMapping(int port) = 0;
    };

    UPnP();
    virtual ~UPnP();
    UPnP(const UPnP&) = delete;
    UPnP& operator=(const UPnP&) = delete;

    // Starts the worker unless one runs or a mapping exists.
    void StartMapping(int port);
    bool IsMappingInProgress() const;
    State GetState() const;
    int GetMappedPort() const;

    // Once per update step, last in the step.
    void UpdateStatus();
    // Waits for the worker, then removes a mapping that was added.
    void RemoveMapping();
    void Shutdown() { RemoveMapping(); }

    // Null restores the router's port mapper.
    void SetPortMapper(PortMapper* pPortMapper);

private:
    struct Worker;
    Worker* m_pWorker;
};

} // namespace Yarv
