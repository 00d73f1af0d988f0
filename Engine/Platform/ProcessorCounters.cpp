/*
 * Reads processor time from the system's CPU clocks and counts retired instructions through a
 * Linux performance event. The counter opens its event descriptor when constructed, reads the
 * running total from it on request and closes it when destroyed. If opening fails, the descriptor
 * stays negative and a fixed text keeps the reason.
 */
#include "Engine/Platform/ProcessorCounters.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Yarv::Platform
{

namespace
{

// Gives 0 when the clock cannot be read. Seconds and nanoseconds are joined in 64 bits: 2 s and 5
// ns give 2000000005.
int64_t ReadProcessorClock(clockid_t clock)
{
    timespec now;
    if (clock_gettime(clock, &now) != 0)
    {
        return 0;
    }
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + static_cast<int64_t>(now.tv_nsec);
}

} // namespace

int64_t GetThreadProcessorNanoseconds()
{
    return ReadProcessorClock(CLOCK_THREAD_CPUTIME_ID);
}

int64_t GetProcessProcessorNanoseconds()
{
    return ReadProcessorClock(CLOCK_PROCESS_CPUTIME_ID);
}

InstructionCounter::InstructionCounter()
{
    perf_event_attr attributes;
    // The kernel rejects unknown nonzero fields, and a zero disabled bit makes counting start at
    // once.
    memset(&attributes, 0, sizeof(attributes));
    attributes.type = PERF_TYPE_HARDWARE;
    attributes.size = sizeof(attributes);
    attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
    // User space only: a kernel that lets an unprivileged process count anything allows that much.
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    // Process 0 with processor -1 follows the calling thread on whichever processor it runs.
    const long descriptor = syscall(SYS_perf_event_open, &attributes, 0, -1, -1, PERF_FLAG_FD_CLOEXEC);
    if (descriptor >= 0)
    {
        m_Descriptor = static_cast<int>(descriptor);
        return;
    }
    switch (errno)
    {
        case ENOENT:
        case EOPNOTSUPP:
        case ENODEV:
            m_UnavailableReason = "the processor offers no instruction counter here (a virtual machine without "
                                  "performance counters)";
            break;
        case EACCES:
        case EPERM:
            m_UnavailableReason = "the kernel forbids performance counters (kernel.perf_event_paranoid)";
            break;
        case ENOSYS:
            m_UnavailableReason = "the kernel has no performance events";
            break;
        default:
            m_UnavailableReason = "perf_event_open failed";
            break;
    }
}

InstructionCounter::~InstructionCounter()
{
    if (m_Descriptor >= 0)
    {
        close(m_Descriptor);
    }
}

uint64_t InstructionCounter::Read() const
{
    uint64_t count = 0;
    // A short read counts as a failure, so a partial count is not returned.
    if (m_Descriptor < 0 || read(m_Descriptor, &count, sizeof(count)) != static_cast<ssize_t>(sizeof(count)))
    {
        return 0;
    }
    return count;
}

} // namespace Yarv::Platform
