/*
 * Times constructing a fixed string from one literal and appending a second, with a fresh string
 * each iteration.
 */
#include "Engine/String/FixedString.h"

#include <benchmark/benchmark.h>

namespace Yarv
{

static void BM_StringAppend(benchmark::State& state)
{
    for (auto _ : state)
    {
        FixedString<256> text(L"Calvorin");
        text.Append(L" - a name of some length");
        benchmark::DoNotOptimize(text.GetText());
    }
}
BENCHMARK(BM_StringAppend);

} // namespace Yarv
