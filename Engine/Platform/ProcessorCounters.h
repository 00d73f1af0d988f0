#pragma once

#include <cstdint>

// What the processor itself counts for a benchmark or a host: the processor time a thread or the
// process has used, and the instructions a thread has retired.

namespace Yarv::Platform
{

// The processor time used so far by the calling thread and by the whole process, in nanoseconds.
// What a benchmark or a host divides its work by: the time the machine spent on other processes
// does not count in it, as it does in the monotonic clock's.
int64_t GetThreadProcessorNanoseconds();
int64_t GetProcessProcessorNanoseconds();

// The processor's own count of the instructions the calling thread retired in user space, from the
// moment the counter was made: a figure that neither the machine's load nor its clock speed moves.
// Not every system offers it (a virtual machine without performance counters, a kernel that forbids
// them): IsAvailable says so, GetUnavailableReason says why, and Read returns 0.
class InstructionCounter
{
public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool IsAvailable() const { return m_Descriptor >= 0; }
    const char* GetUnavailableReason() const { return m_UnavailableReason; }
    uint64_t Read() const;

private:
    int m_Descriptor = -1;
    const char* m_UnavailableReason = "";
};

} // namespace Yarv::Platform
