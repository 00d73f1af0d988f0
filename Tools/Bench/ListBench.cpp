/*
 * Measures appending, inserting, erasing, sorting and shuffling on a pooled list of ints, and the
 * resolving of ids to pointers in a map. Fixed generator seeds make the keys and shuffle indices
 * the same in every run. Where a pass needs a fresh list, filling and emptying it mostly happen
 * with the timer paused, so that the figure covers the operation alone.
 */
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/DataStructures/UIDMap.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace Yarv
{

// Lists at the size of the game's larger entity lists, and the id map of a big save.

namespace
{

// Never defined, because it serves only as a type argument that makes this node factory a distinct
// type.
struct BenchListTag;
using BenchList = List<int, ListNodeFactory_Pool<int, 250000, BenchListTag, 1>>;

constexpr int LIST_COUNT = 100000;

void FillWithKeys(BenchList& list, int count)
{
    uint32_t state = 2024u;
    for (int i = 0; i < count; ++i)
    {
        // The low bits of such a generator repeat quickly (the lowest just alternates), so the key
        // is taken from the upper 24. That also keeps it between 0 and 16,777,215, never negative
        // as an int.
        state = state * 1664525u + 1013904223u;
        list.PushBack(static_cast<int>(state >> 8));
    }
}

// Draws like the game's stream does: an index below the range asked for.
class BenchIndexStream
{
public:
    int GetIndex(int rangeSize)
    {
        // The range must be above zero, since it is the divisor. From the starting state 1, the
        // first call with a range of 100,000 gives 67,065.
        m_State = m_State * 1664525u + 1013904223u;
        return static_cast<int>((m_State >> 8) % static_cast<uint32_t>(rangeSize));
    }

private:
    uint32_t m_State = 1u;
};

struct BenchEntity
{
    int id = 0;
};

} // namespace

static void BM_ListPushBack(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The timer is not paused here, so the figure includes destroying the list as well as
        // filling it.
        BenchList list;
        for (int i = 0; i < LIST_COUNT; ++i)
        {
            list.PushBack(i);
        }
        benchmark::DoNotOptimize(list.Size());
    }
    state.SetItemsProcessed(state.iterations() * LIST_COUNT);
}
BENCHMARK(BM_ListPushBack)->Unit(benchmark::kMillisecond);

static void BM_ListInsertBeforeEveryElement(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        BenchList list;
        for (int i = 0; i < LIST_COUNT / 2; ++i)
        {
            list.PushBack(i);
        }
        state.ResumeTiming();
        for (BenchList::Iterator i = list.Begin(); i != list.End(); ++i)
        {
            // The loop relies on i staying at its old element, so that the increment moves on to
            // the next old one and the 50,000 insertions come to an end.
            list.Insert(i, -1);
        }
        benchmark::DoNotOptimize(list.Size());
        state.PauseTiming();
        // The destructor runs after the timer resumes, so the nodes are given back here first.
        list.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * LIST_COUNT / 2);
}
BENCHMARK(BM_ListInsertBeforeEveryElement)->Unit(benchmark::kMillisecond);

static void BM_ListEraseEveryOther(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        BenchList list;
        for (int i = 0; i < LIST_COUNT; ++i)
        {
            list.PushBack(i);
        }
        state.ResumeTiming();
        for (BenchList::Iterator i = list.Begin(); i != list.End();)
        {
            i = list.Erase(i);
            // Erase hands back the following element, which is then stepped over: 0 1 2 3 becomes
            // 1 3. When the last element is the one erased, i is already the end and must not be
            // advanced.
            if (i != list.End())
            {
                ++i;
            }
        }
        benchmark::DoNotOptimize(list.Size());
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * LIST_COUNT / 2);
}
BENCHMARK(BM_ListEraseEveryOther)->Unit(benchmark::kMillisecond);

static void BM_ListSort(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        BenchList list;
        // Refilled with the same keys in each pass, as sorting an already sorted list would be
        // different work.
        FillWithKeys(list, LIST_COUNT);
        state.ResumeTiming();
        list.Sort([](int a, int b) { return a < b; });
        benchmark::DoNotOptimize(*list.Begin());
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * LIST_COUNT);
}
BENCHMARK(BM_ListSort)->Unit(benchmark::kMillisecond);

static void BM_ListShuffle(benchmark::State& state)
{
    BenchList list;
    FillWithKeys(list, LIST_COUNT);
    BenchIndexStream stream;
    for (auto _ : state)
    {
        // Each pass shuffles the order the last one left, so nothing needs rebuilding or pausing.
        list.Shuffle(stream);
        benchmark::DoNotOptimize(*list.Begin());
    }
    state.SetItemsProcessed(state.iterations() * LIST_COUNT);
}
BENCHMARK(BM_ListShuffle)->Unit(benchmark::kMillisecond);

// A save of 50,000 entities, each referred to once, half of the references read first.
static void BM_UIDMapFixup(benchmark::State& state)
{
    const int count = 50000;
    std::vector<BenchEntity> entities(count);
    std::vector<BenchEntity*> references(count, nullptr);
    for (auto _ : state)
    {
        UIDMap<BenchEntity> map;
        map.Add(-1, nullptr);
        for (int i = 0; i < count / 2; ++i)
        {
            // Asks for ids 49,999 down to 25,000 while the map holds none of them, so these
            // references have to wait for the entities added below.
            map.AddFixup(&references[i], count - 1 - i);
        }
        for (int i = 0; i < count; ++i)
        {
            map.Add(i, &entities[i]);
        }
        for (int i = count / 2; i < count; ++i)
        {
            map.AddFixup(&references[i], i);
        }
        map.Fixup();
        benchmark::DoNotOptimize(references[0]);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UIDMapFixup)->Unit(benchmark::kMillisecond);

} // namespace Yarv
