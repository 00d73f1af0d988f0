#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

#include <benchmark/benchmark.h>

namespace Yarv
{

// A typical log line: a name, a count and a value with two decimals.
static void BM_FormatLogLine(benchmark::State& state)
{
    FixedString<2000> line;
    const FixedString<256> name(L"Frigate_TechCarrier");
    int count = 0;
    for (auto _ : state)
    {
        String::Format(line.GetStringBuffer(), L"Spawned %s: %d ships, build rate %.2f\n", name, count++, 0.375f);
        benchmark::DoNotOptimize(line.GetText());
    }
}
BENCHMARK(BM_FormatLogLine);

// A value line of a text archive, as the writer makes it.
static void BM_FormatVectorLine(benchmark::State& state)
{
    FixedString<1024> line;
    for (auto _ : state)
    {
        String::Format(line.GetStringBuffer(), L"%s [ %f %f %f ]", L"position", 1250.5f, -32.125f, 0.1f);
        benchmark::DoNotOptimize(line.GetText());
    }
}
BENCHMARK(BM_FormatVectorLine);

// The read of a vector value from a text archive line.
static void BM_ScanVector(benchmark::State& state)
{
    const wchar_t* text = L"\t[ 1250.500000 -32.125000 0.100000 ]\r\n";
    float x = 0;
    float y = 0;
    float z = 0;
    for (auto _ : state)
    {
        const int count = String::ScanCount(text, L" [ %f %f %f ]", &x, &y, &z);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_ScanVector);

static void BM_ScanInt(benchmark::State& state)
{
    int value = 0;
    for (auto _ : state)
    {
        const int count = String::ScanCount(L"123456\r\n", L"%d", &value);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ScanInt);

} // namespace Yarv
