#pragma once

namespace Yarv
{

// The start/stop bookkeeping of an engine system: shutting down a system that never started, or
// that already stopped, does nothing.
class StartableSystem
{
public:
    bool IsStartedUp() const { return m_IsStartedUp; }

protected:
    // True when the caller should run its shut-down work: the system was started, and now is not.
    bool BeginShutDown()
    {
        const bool wasStarted = m_IsStartedUp;
        m_IsStartedUp = false;
        return wasStarted;
    }

    bool m_IsStartedUp = false;
};

} // namespace Yarv
