/*
 * Measures the engine's own containers with Google Benchmark, each benchmark standing alone with
 * its own container of ints or bytes. A function sets up what should not be timed, then repeats
 * the work in the state loop, and hands a result to DoNotOptimize so that the compiler cannot drop
 * the work. Where a size is passed through Arg, the function reads it back with state.range(0).
 */
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"

#include <benchmark/benchmark.h>

namespace Yarv
{

// The containers' hot operations: pushing, erasing from the front, searching and indexing.

static void BM_DynamicVectorPushBack(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        // Built inside the loop, so each iteration starts from an empty vector and its
        // construction, growth and destruction are timed too.
        DynamicVector<int, 1> vector;
        for (int i = 0; i < count; ++i)
        {
            vector.PushBack(i);
        }
        benchmark::DoNotOptimize(vector.Begin());
    }
    // Counts elements, not passes, so the reported rate can be compared between sizes.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DynamicVectorPushBack)->Arg(16)->Arg(1000)->Arg(100000);

static void BM_DynamicVectorPushBackReserved(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    DynamicVector<int, 0> vector;
    // Runs once before the timed loop, so its cost stays out of the figure.
    vector.Resize(count, false);
    for (auto _ : state)
    {
        vector.Clear();
        for (int i = 0; i < count; ++i)
        {
            vector.PushBack(i);
        }
        benchmark::DoNotOptimize(vector.Begin());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DynamicVectorPushBackReserved)->Arg(1000)->Arg(100000);

static void BM_FixedVectorPushBackAndClear(benchmark::State& state)
{
    static FixedVector<int, 4000> vector;
    for (auto _ : state)
    {
        vector.Clear();
        // The count matches the vector's template argument and must change with it.
        for (int i = 0; i < 4000; ++i)
        {
            vector.TryPushBack(i);
        }
        benchmark::DoNotOptimize(vector.Begin());
    }
    state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_FixedVectorPushBackAndClear);

static void BM_DynamicVectorEraseFront(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    DynamicVector<int, 1> vector;
    for (auto _ : state)
    {
        // The erasing loop leaves the vector empty, so it is refilled for each iteration with the
        // clock stopped.
        state.PauseTiming();
        vector.Clear();
        for (int i = 0; i < count; ++i)
        {
            vector.PushBack(i);
        }
        state.ResumeTiming();
        while (vector.Size() > 0)
        {
            // Begin is asked for again each time, so no iterator is kept across an erase.
            vector.Erase(vector.Begin());
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DynamicVectorEraseFront)->Arg(64)->Arg(1000);

static void BM_FixedVectorFind(benchmark::State& state)
{
    static FixedVector<int, 1000> vector;
    // The vector is static and the library may call this function more than once, so elements of
    // an earlier call must go first.
    vector.Clear();
    for (int i = 0; i < 1000; ++i)
    {
        vector.PushBack(i);
    }
    int sought = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(vector.Contains(sought));
        // 331 and 1000 share no factor, so the search visits all 1000 values before repeating: 0,
        // 331, 662, 993, 324. Each one is present, so no miss is timed.
        sought = (sought + 331) % 1000;
    }
}
BENCHMARK(BM_FixedVectorFind);

static void BM_DynamicVectorIndex(benchmark::State& state)
{
    DynamicVector<int, 1> vector;
    for (int i = 0; i < 4096; ++i)
    {
        vector.PushBack(i);
    }
    for (auto _ : state)
    {
        long long sum = 0;
        for (int i = 0; i < vector.Size(); ++i)
        {
            sum += vector[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * vector.Size());
}
BENCHMARK(BM_DynamicVectorIndex);

static void BM_FixedArrayIndex(benchmark::State& state)
{
    static FixedArray<int, 331> array;
    for (int i = 0; i < array.Size(); ++i)
    {
        array[i] = i;
    }
    for (auto _ : state)
    {
        long long sum = 0;
        for (int i = 0; i < array.Size(); ++i)
        {
            sum += array[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * array.Size());
}
BENCHMARK(BM_FixedArrayIndex);

static void BM_DynamicArrayIndex(benchmark::State& state)
{
    DynamicArray<unsigned char> bytes;
    bytes.SetSize(4096);
    for (auto _ : state)
    {
        // At most 4096 * 255 = 1044480, well within an unsigned.
        unsigned sum = 0;
        for (int i = 0; i < bytes.Size(); ++i)
        {
            sum += bytes[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * bytes.Size());
}
BENCHMARK(BM_DynamicArrayIndex);

} // namespace Yarv
