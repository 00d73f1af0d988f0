#pragma once

#include <cstdint>

namespace Yarv
{

// The machine time the computer players' updates take, for the benchmarks and the profiler. It is
// measured around the simulation's calls and never read by the simulation.
namespace PlayerAIProfile
{

// The profiler's clock ticks spent in PlayerAI::Update since the program started.
int64_t GetUpdateTicks();
void AddUpdateTicks(int64_t ticks);

} // namespace PlayerAIProfile

} // namespace Yarv
