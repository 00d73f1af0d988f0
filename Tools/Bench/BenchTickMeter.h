#pragma once

#include "Engine/Platform/ProcessorCounters.h"

#include <cstdint>
#include <functional>

namespace benchmark
{
class State;
}

namespace Yarv
{
namespace Bench
{

// Runs the measured work and nothing else. Callgrind (scripts/bench --callgrind) collects inside
// this function only, so that what it counts, divided by the ticks the benchmark reports, is the
// simulation's instructions a tick, without the set-up, the driving between ticks or the reference.
void RunMeasured(const std::function<void()>& work);

// The fixed reference workload: the same instructions on every run of every build (a fixed set of
// keys sorted, then summed). How fast it runs says how fast the machine is at that moment.
void RunReferenceWork();

// One measured stretch of ticks: the processor time of the thread and, where the processor counts
// them, the instructions it retired.
struct TickSample
{
    int64_t nanoseconds = 0;
    uint64_t instructions = 0;
};

// The figures of a simulation benchmark, measured on the thread's processor time (not wall time),
// with the fixed reference workload run between the stretches of ticks, so that the two are measured
// under the same load of the machine. It reports:
// - "ticks": the ticks measured; "sampledTicks": those and the ones passed over (Skip);
// - "ticksPerSecond" and "timesRealTime": ticks a processor second, and that over the game's 100;
// - "instructionsPerTick": where the processor counts instructions (see Platform::InstructionCounter);
//   elsewhere a line on standard error says why not, and scripts/bench --callgrind counts them;
// - "referencePerSecond": runs of the reference workload a processor second;
// - "ticksPerReference": the ratio of the two rates, which the machine's speed and load move far
//   less than either.
class TickMeter
{
public:
    TickMeter();
    TickMeter(const TickMeter&) = delete;
    TickMeter& operator=(const TickMeter&) = delete;

    // Measures the work, a stretch of ticks, without counting it yet.
    TickSample Sample(const std::function<void()>& work);
    // Counts a sampled stretch of that many ticks, and runs the reference workload when enough
    // measured time has gathered since it last ran.
    void Add(const TickSample& sample, int ticks);
    // Passes over a sampled stretch of that many ticks that the benchmark does not time. Callgrind
    // counts its instructions all the same: its ticks are counted in "sampledTicks", by which
    // scripts/bench --callgrind divides.
    void Skip(int ticks) { m_SkippedTicks += ticks; }
    // Sample and Add at once.
    void Measure(int ticks, const std::function<void()>& work) { Add(Sample(work), ticks); }

    int64_t GetTicks() const { return m_Ticks; }
    double GetSeconds() const { return static_cast<double>(m_Nanoseconds) * 1e-9; }
    bool AreInstructionsCounted() const { return m_Counter.IsAvailable(); }
    double GetInstructionsPerTick() const;

    // Sets the counters above on the benchmark.
    void Report(benchmark::State& state);

private:
    void RunReference();

    Platform::InstructionCounter m_Counter;
    // Under callgrind the reference is left out: callgrind counts the instructions themselves.
    bool m_IsReferenceRun = true;
    int64_t m_Ticks = 0;
    int64_t m_SkippedTicks = 0;
    int64_t m_Nanoseconds = 0;
    uint64_t m_Instructions = 0;
    int64_t m_NanosecondsSinceReference = 0;
    int64_t m_ReferenceRuns = 0;
    int64_t m_ReferenceNanoseconds = 0;
};

} // namespace Bench
} // namespace Yarv
