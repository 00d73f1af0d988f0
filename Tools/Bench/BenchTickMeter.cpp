#include "Tools/Bench/BenchTickMeter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Yarv
{
namespace Bench
{

namespace
{

// The reference runs once every this much measured processor time: often enough that it sees the
// same load as the ticks beside it and that its rate rests on many runs, at the price of a fifth or
// so more time for the whole benchmark.
constexpr int64_t REFERENCE_PERIOD_NANOSECONDS = 10000000;
constexpr int REFERENCE_KEY_COUNT = 16384;

// Set by scripts/bench --callgrind.
bool IsUnderCallgrind()
{
    const char* const value = std::getenv("CALVORIN_BENCH_CALLGRIND");
    return value != nullptr && value[0] == '1';
}

} // namespace

__attribute__((noinline)) void RunMeasured(const std::function<void()>& work)
{
    work();
    // Keeps the call a call, so that callgrind sees the function enter and leave.
    benchmark::ClobberMemory();
}

__attribute__((noinline)) void RunReferenceWork()
{
    std::vector<uint32_t> keys(REFERENCE_KEY_COUNT);
    uint32_t state = 12345u;
    for (uint32_t& key : keys)
    {
        state = state * 1664525u + 1013904223u;
        key = state;
    }
    std::sort(keys.begin(), keys.end());
    uint64_t sum = 0;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        sum += keys[i] ^ static_cast<uint32_t>(i);
    }
    benchmark::DoNotOptimize(sum);
}

TickMeter::TickMeter() : m_IsReferenceRun(!IsUnderCallgrind())
{
    // Once unmeasured, so that the first measured run does not pay for cold caches and a fresh heap.
    if (m_IsReferenceRun)
    {
        RunReferenceWork();
    }
    static bool s_IsReasonShown = false;
    if (!m_Counter.IsAvailable() && !s_IsReasonShown && m_IsReferenceRun)
    {
        s_IsReasonShown = true;
        std::fprintf(stderr,
                     "Instructions per tick: not counted, %s; scripts/bench --callgrind [filter] counts them under "
                     "callgrind.\n",
                     m_Counter.GetUnavailableReason());
    }
}

TickSample TickMeter::Sample(const std::function<void()>& work)
{
    TickSample sample;
    const uint64_t instructions = m_Counter.Read();
    const int64_t start = Platform::GetThreadProcessorNanoseconds();
    RunMeasured(work);
    sample.nanoseconds = Platform::GetThreadProcessorNanoseconds() - start;
    sample.instructions = m_Counter.Read() - instructions;
    return sample;
}

void TickMeter::Add(const TickSample& sample, int ticks)
{
    m_Ticks += ticks;
    m_Nanoseconds += sample.nanoseconds;
    m_Instructions += sample.instructions;
    m_NanosecondsSinceReference += sample.nanoseconds;
    if (m_NanosecondsSinceReference >= REFERENCE_PERIOD_NANOSECONDS)
    {
        RunReference();
    }
}

double TickMeter::GetInstructionsPerTick() const
{
    return m_Ticks > 0 ? static_cast<double>(m_Instructions) / static_cast<double>(m_Ticks) : 0.0;
}

void TickMeter::RunReference()
{
    m_NanosecondsSinceReference = 0;
    if (!m_IsReferenceRun)
    {
        return;
    }
    const int64_t start = Platform::GetThreadProcessorNanoseconds();
    RunReferenceWork();
    m_ReferenceNanoseconds += Platform::GetThreadProcessorNanoseconds() - start;
    ++m_ReferenceRuns;
}

void TickMeter::Report(benchmark::State& state)
{
    // A short run still gets its reference, run right after it.
    if (m_ReferenceRuns == 0)
    {
        RunReference();
    }
    const double seconds = GetSeconds();
    const double ticksPerSecond = seconds > 0.0 ? static_cast<double>(m_Ticks) / seconds : 0.0;
    state.counters["ticks"] = static_cast<double>(m_Ticks);
    state.counters["sampledTicks"] = static_cast<double>(m_Ticks + m_SkippedTicks);
    state.counters["ticksPerSecond"] = ticksPerSecond;
    state.counters["timesRealTime"] = ticksPerSecond / 100.0;
    if (m_Counter.IsAvailable())
    {
        state.counters["instructionsPerTick"] = GetInstructionsPerTick();
    }
    if (m_ReferenceRuns > 0 && m_ReferenceNanoseconds > 0)
    {
        const double referencePerSecond =
            static_cast<double>(m_ReferenceRuns) / (static_cast<double>(m_ReferenceNanoseconds) * 1e-9);
        state.counters["referencePerSecond"] = referencePerSecond;
        state.counters["ticksPerReference"] = ticksPerSecond / referencePerSecond;
    }
}

} // namespace Bench
} // namespace Yarv
