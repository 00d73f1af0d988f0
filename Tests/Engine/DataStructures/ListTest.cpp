/*
 * Checks a doubly linked, circular list whose root node serves as the end position and whose nodes
 * come from a pool chosen by a factory type. Most tests build a list, change it and compare a
 * plain vector of its elements. Iterators taken before a sort, reverse or shuffle are read again
 * afterwards, to show that nodes are relinked and values stay in them. Sorting is compared with
 * std::stable_sort, and shuffling with a replay of the same index draws. Tests that count nodes or
 * use up a pool declare a tag type of their own, which gives them a separate pool.
 */
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/AlgorithmLibrary.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/Math/RandomStream.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Needs no definition: it is only a template argument that makes this factory, and with it the
// pool, a type of its own.
struct ListTestTag;
using IntList = List<int, ListNodeFactory_Pool<int, 1000, ListTestTag, 1>>;

std::vector<int> ListElementsOf(const IntList& list)
{
    std::vector<int> elements;
    for (IntList::ConstIterator i = list.Begin(); i != list.End(); ++i)
    {
        elements.push_back(*i);
    }
    return elements;
}

IntList MakeList(std::initializer_list<int> values)
{
    IntList list;
    for (int value : values)
    {
        list.PushBack(value);
    }
    return list;
}

// A stand-in for the random stream: hands out scripted (or generated) indexes and records every
// range it was asked for.
class ScriptedIndexStream
{
public:
    explicit ScriptedIndexStream(uint32_t state) : m_State(state) {}

    // Returns an index from 0 to rangeSize - 1, and rangeSize must be above 0 because it is the
    // divisor. The sequence depends only on the starting state, so a second stream with the same
    // state repeats it for the same ranges.
    int GetIndex(int rangeSize)
    {
        m_Ranges.push_back(rangeSize);
        // Unsigned arithmetic wraps by definition, so the sequence is the same on each platform.
        m_State = m_State * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after a short cycle, so they are shifted out
        // before the remainder is taken.
        return static_cast<int>((m_State >> 8) % static_cast<uint32_t>(rangeSize));
    }

    const std::vector<int>& GetRanges() const { return m_Ranges; }

private:
    uint32_t m_State;
    std::vector<int> m_Ranges;
};

// The sorts compare the key alone, while equality also compares the position. Two entries with the
// same key in the wrong order are therefore seen as a difference.
struct KeyedEntry
{
    int key = 0;
    int position = 0;
    bool operator==(const KeyedEntry& other) const { return key == other.key && position == other.position; }
};

struct KeyedTag;
using KeyedList = List<KeyedEntry, ListNodeFactory_Pool<KeyedEntry, 5000, KeyedTag, 1>>;

} // namespace

TEST(ListTest, NewListIsEmptyAndHoldsItsRoot)
{
    struct NewListTag;
    using Factory = ListNodeFactory_Pool<int, 10, NewListTag, 1>;
    List<int, Factory> list;
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(list.Begin(), list.End());
    // An empty list already takes one node for its root. The count is exact because no other test
    // shares this tag's pool.
    EXPECT_EQ(Factory::GetPool().GetFixedElementCount(), 1u);
    {
        List<int, Factory> other;
        EXPECT_EQ(Factory::GetPool().GetFixedElementCount(), 2u);
    }
    EXPECT_EQ(Factory::GetPool().GetFixedElementCount(), 1u);
}

TEST(ListTest, PushesKeepTheirOrder)
{
    IntList back;
    IntList front;
    for (int value : {1, 2, 3})
    {
        EXPECT_EQ(back.PushBack(value), value);
        EXPECT_EQ(front.PushFront(value), value);
    }
    EXPECT_EQ(ListElementsOf(back), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ListElementsOf(front), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(back.Size(), 3);

    // The unique pushes return a pointer, null when the value is already there, while the plain
    // pushes return the element itself.
    EXPECT_EQ(back.PushBackUnique(2), nullptr);
    EXPECT_EQ(back.PushFrontUnique(3), nullptr);
    EXPECT_EQ(ListElementsOf(back), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(*back.PushFrontUnique(0), 0);
    EXPECT_EQ(*back.PushBackUnique(4), 4);
    EXPECT_EQ(ListElementsOf(back), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ListTest, PositionsAreCircular)
{
    IntList list = MakeList({1, 2, 3});
    IntList::Iterator last = list.GetIterator(2);
    // Going past the last element reaches the root, and one step further is the first element
    // again.
    EXPECT_EQ(++last, list.End());
    IntList::Iterator end = list.End();
    EXPECT_EQ(*end, 0); // the root's default value, without a report
    EXPECT_EQ(++end, list.Begin());
    IntList::Iterator position = list.Begin();
    EXPECT_EQ(*position++, 1);
    EXPECT_EQ(*position, 2);

    Testing::ExpectedReports reports;
    // A default iterator belongs to no node. Writing through it and advancing it are each
    // reported, and neither touches a list.
    IntList::Iterator nowhere;
    *nowhere = 5;
    ++nowhere;
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_pNode != NULL", L"m_pNode != NULL"}));
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{1, 2, 3}));
}

TEST(ListTest, Erase)
{
    IntList list = MakeList({1, 2, 3});
    IntList::Iterator next = list.Erase(list.GetIterator(1));
    EXPECT_EQ(*next, 3);
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{1, 3}));
    // The end position cannot be erased: the size stays 2, and the result is the position after
    // the root, which is Begin.
    EXPECT_EQ(list.Erase(list.End()), list.Begin());
    EXPECT_EQ(list.Size(), 2);

    list.PopFront();
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{3}));
    list.PopFront();
    // The list is already empty here, and the pop leaves it so.
    list.PopFront();
    EXPECT_EQ(list.Size(), 0);

    // Walking and erasing in one pass.
    IntList numbers = MakeList({1, 2, 3, 4, 5, 6});
    for (IntList::Iterator i = numbers.Begin(); i != numbers.End();)
    {
        // Erase returns the position after the removed node, so both branches move on by one.
        // Advancing i after erasing it would read a node that is no longer in the list.
        i = (*i % 2 == 0) ? numbers.Erase(i) : ++i;
    }
    EXPECT_EQ(ListElementsOf(numbers), (std::vector<int>{1, 3, 5}));

    // The end of the range is not included: positions 0 and 1 go, and the 5 at position 2 stays.
    numbers.EraseRange(numbers.Begin(), numbers.GetIterator(2));
    EXPECT_EQ(ListElementsOf(numbers), (std::vector<int>{5}));
}

TEST(ListTest, RemoveAndFind)
{
    IntList list = MakeList({4, 7, 4});
    EXPECT_EQ(list.Find(4), list.Begin());
    EXPECT_EQ(list.Find(9), list.End());
    EXPECT_TRUE(list.Contains(7));
    EXPECT_EQ(Algorithm::Find(list.ConstBegin(), list.ConstEnd(), 7), list.GetConstIterator(1));

    // Only the first match is removed, so the second 4 remains.
    list.Remove(4);
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{7, 4}));
    list.TryRemove(9);
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{7, 4}));

    Testing::ExpectedReports reports;
    // Remove expects the value to be present and reports when it is not, unlike TryRemove above.
    list.Remove(9);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"i != End()"}));
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{7, 4}));
}

TEST(ListTest, IndexesAndPositions)
{
    const IntList five = MakeList({10, 11, 12, 13, 14});
    const IntList empty;
    EXPECT_EQ(*five.GetConstIterator(2), 12);
    EXPECT_EQ(five.GetIndex(five.GetConstIterator(2)), 2);
    // The end position maps to the last index, here 4, and to -1 for an empty list.
    // GetConstIterator accepts -1 without a report, so the result of GetIndex can be passed back
    // even then.
    EXPECT_EQ(five.GetIndex(five.End()), 4);
    EXPECT_EQ(empty.GetIndex(empty.End()), -1);
    EXPECT_EQ(empty.GetConstIterator(empty.GetIndex(empty.End())), empty.End());
    EXPECT_EQ(five.GetConstIterator(-1), five.Begin());

    Testing::ExpectedReports reports;
    // Other indexes out of range are reported and fall back to Begin.
    EXPECT_EQ(five.GetConstIterator(5), five.Begin());
    EXPECT_EQ(five.GetConstIterator(-2), five.Begin());
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"index < Size()", L"index >= -1"}));
}

TEST(ListTest, CopyAssignAppendAndCompare)
{
    const IntList source = MakeList({1, 2});
    IntList copy(source);
    EXPECT_TRUE(IntList::IsEqual(copy, source));

    IntList target = MakeList({7, 8, 9});
    target = source;
    EXPECT_EQ(ListElementsOf(target), (std::vector<int>{1, 2}));
    IntList& alias = target;
    target = alias;
    EXPECT_EQ(ListElementsOf(target), (std::vector<int>{1, 2}));
    target = IntList();
    EXPECT_EQ(target.Size(), 0);
    EXPECT_TRUE(IntList::IsEqual(target, IntList()));

    // Appending a list to itself copies what it held once.
    copy.Append(copy);
    EXPECT_EQ(ListElementsOf(copy), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_FALSE(IntList::IsEqual(copy, source));
    // Inserts positions 0 to 2 of the list, 1, 2, 1, before its own position 1. The source
    // elements lie on both sides of the insertion point, and the result must still hold just one
    // copy of the original three.
    copy.InsertRange(copy.GetIterator(1), copy.Begin(), copy.GetIterator(3));
    EXPECT_EQ(ListElementsOf(copy), (std::vector<int>{1, 1, 2, 1, 2, 1, 2}));
    EXPECT_FALSE(IntList::IsEqual(MakeList({1, 2}), MakeList({1, 3})));
}

TEST(ListTest, PositionsOfAnotherListAreRefused)
{
    IntList first = MakeList({1, 2});
    IntList second = MakeList({3, 4});
    Testing::ExpectedReports reports;
    // Each node knows its owner list. A position from another list is refused and the call returns
    // the end of the list it was made on, so neither size gets out of step with its chain.
    EXPECT_EQ(first.Insert(second.Begin(), 9), first.End());
    EXPECT_EQ(first.Erase(second.Begin()), first.End());
    // The range starts in one list and ends in the other, so a walk from its start could never
    // meet its end.
    first.InsertRange(first.End(), first.Begin(), second.End());
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"where.GetInternalNodePtr()->m_pOwnerList == this",
                                                                   L"where.GetInternalNodePtr()->m_pOwnerList == this",
                                                                   L"srcBegin.GetInternalNodePtr()->m_pOwnerList == "
                                                                   L"srcEnd.GetInternalNodePtr()->m_pOwnerList"}));
    EXPECT_EQ(ListElementsOf(first), (std::vector<int>{1, 2}));
    EXPECT_EQ(ListElementsOf(second), (std::vector<int>{3, 4}));
    EXPECT_EQ(first.Size(), 2);
    EXPECT_EQ(second.Size(), 2);
}

TEST(ListTest, SortIsStable)
{
    // Sizes around the bins' powers of two, keys with many ties.
    for (int count : {0, 1, 2, 3, 7, 8, 9, 31, 32, 33, 1000, 4097})
    {
        KeyedList list;
        std::vector<KeyedEntry> expected;
        uint32_t state = 12345u + static_cast<uint32_t>(count);
        for (int i = 0; i < count; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // Only ten different keys exist, so larger counts must have ties. The position records
            // the order of insertion.
            const KeyedEntry entry{static_cast<int>((state >> 16) % 10), i};
            list.PushBack(entry);
            expected.push_back(entry);
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const KeyedEntry& a, const KeyedEntry& b) { return a.key < b.key; });
        list.Sort([](const KeyedEntry& a, const KeyedEntry& b) { return a.key < b.key; });
        // Stops the test on a wrong size, since the loop below uses its index on expected without
        // a check.
        ASSERT_EQ(list.Size(), count);
        int index = 0;
        for (KeyedList::ConstIterator i = list.Begin(); i != list.End(); ++i, ++index)
        {
            ASSERT_EQ(*i, expected[index]) << "count " << count << " index " << index;
        }
    }
}

TEST(ListTest, SortRelinksNodes)
{
    IntList list = MakeList({5, 1, 4, 2, 3});
    // Position 2 holds the 4 before the sort. The iterator stays with that node, so afterwards it
    // still reads 4 and the next element is 5.
    IntList::Iterator four = list.GetIterator(2);
    const IntList::Iterator endBefore = list.End();
    list.Sort([](int a, int b) { return a < b; });
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(*four, 4);
    EXPECT_EQ(*++four, 5);
    // Sorting can leave the list with a different root node, so an end iterator taken before must
    // not be used as the end afterwards. Iterators to elements stay good.
    EXPECT_NE(list.End(), endBefore);

    // Already in order: unchanged; and the list works on as before.
    list.Sort([](int a, int b) { return a < b; });
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{1, 2, 3, 4, 5}));
    list.PushBack(6);
    list.Erase(list.Begin());
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{2, 3, 4, 5, 6}));

    // Descending with a comparison object that keeps state of its own.
    struct CountingGreater
    {
        // A pointer, so that copies of the comparison object made during the sort add to the same
        // counter.
        int* pCalls;
        bool operator()(int a, int b) const
        {
            ++*pCalls;
            return a > b;
        }
    };
    int calls = 0;
    list.Sort(CountingGreater{&calls});
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{6, 5, 4, 3, 2}));
    EXPECT_GT(calls, 0);
}

TEST(ListTest, Reverse)
{
    IntList list = MakeList({1, 2, 3, 4});
    IntList::Iterator two = list.GetIterator(1);
    list.Reverse();
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{4, 3, 2, 1}));
    // The iterator follows its node, which has moved from position 1 to position 2.
    EXPECT_EQ(*two, 2);
    list.PushBack(0);
    EXPECT_EQ(ListElementsOf(list), (std::vector<int>{4, 3, 2, 1, 0}));
    IntList empty;
    empty.Reverse();
    EXPECT_EQ(empty.Size(), 0);
}

TEST(ListTest, ShuffleDrawsOncePerElement)
{
    for (int count : {0, 1, 2, 5, 64, 1000})
    {
        IntList list;
        std::vector<int> remaining;
        for (int i = 0; i < count; ++i)
        {
            list.PushBack(i);
            remaining.push_back(i);
        }

        ScriptedIndexStream stream(99u);
        list.Shuffle(stream);

        // Ranges n, n - 1, ..., 1; each draw picks among the remaining elements in their order.
        ScriptedIndexStream replay(99u);
        std::vector<int> expected;
        std::vector<int> expectedRanges;
        while (!remaining.empty())
        {
            const int rangeSize = static_cast<int>(remaining.size());
            expectedRanges.push_back(rangeSize);
            const int index = replay.GetIndex(rangeSize);
            expected.push_back(remaining[index]);
            // Erasing keeps the order of the rest, which matters because the next index counts
            // within it: from 0, 1, 2, an index of 1 takes the 1 and leaves 0, 2.
            remaining.erase(remaining.begin() + index);
        }
        // The last element is drawn as well, with a range of 1, although its index can only be 0.
        // Leaving out that draw would shift what the stream gives to later users.
        EXPECT_EQ(stream.GetRanges(), expectedRanges) << count;
        EXPECT_EQ(ListElementsOf(list), expected) << count;
        EXPECT_EQ(list.Size(), count);
    }
}

TEST(ListTest, ShuffleRepeatsFromTheSameStreamState)
{
    IntList first = MakeList({1, 2, 3, 4, 5, 6, 7, 8});
    IntList second = MakeList({1, 2, 3, 4, 5, 6, 7, 8});
    IntList::Iterator five = first.GetIterator(4);
    ScriptedIndexStream firstStream(7u);
    ScriptedIndexStream secondStream(7u);
    first.Shuffle(firstStream);
    second.Shuffle(secondStream);
    EXPECT_TRUE(IntList::IsEqual(first, second));
    // Shuffling relinks nodes too, so the iterator still reads the element it was taken for.
    EXPECT_EQ(*five, 5);
    EXPECT_NE(ListElementsOf(first), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ListTest, ShuffleWithTheSimulationStreamDrawsOncePerElementAndRepeats)
{
    IntList first = MakeList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    IntList second = MakeList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    RandomStream firstStream;
    RandomStream secondStream;
    firstStream.Seed(1);
    secondStream.Seed(1);
    first.Shuffle(firstStream);
    second.Shuffle(secondStream);
    EXPECT_TRUE(IntList::IsEqual(first, second));

    // Ten draws were taken: the streams stand where ten plain draws leave a fresh one.
    RandomStream reference;
    reference.Seed(1);
    for (int i = 0; i < 10; ++i)
    {
        reference.GetUnitFloat();
    }
    // Compares the eleventh value of both streams. They agree only if the shuffle of ten elements
    // moved its stream as far as ten GetUnitFloat calls.
    EXPECT_EQ(firstStream.GetUnitFloat(), reference.GetUnitFloat());
}

TEST(ListTest, UsedUpPoolReportsEveryExtraNodeWhenNotAllowed)
{
    struct StrictTag;
    using StrictList = List<int, ListNodeFactory_Pool<int, 3, StrictTag, 0>>;
    // With the factory's last argument at 0, the two pushes past these four nodes are each
    // reported, yet both elements are still stored.
    StrictList list; // the root and three elements fill the four nodes
    for (int i = 0; i < 3; ++i)
    {
        list.PushBack(i);
    }
    // Keeps what is written to standard error out of the test output. The capture must be ended by
    // GetCapturedStderr, even where the text is not used.
    testing::internal::CaptureStderr();
    Testing::ExpectedReports reports;
    list.PushBack(3);
    list.PushBack(4);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"m_CanExceedMaxNumElements", L"m_CanExceedMaxNumElements"}));
    std::vector<int> elements;
    for (StrictList::ConstIterator i = list.Begin(); i != list.End(); ++i)
    {
        elements.push_back(*i);
    }
    EXPECT_EQ(elements, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ListTest, UsedUpPoolFallsBackSilentlyWhenAllowed)
{
    struct LenientTag;
    using LenientFactory = ListNodeFactory_Pool<int, 3, LenientTag, 1>;
    using LenientList = List<int, LenientFactory>;
    // The root and the first three elements fill the pool, so seven of the ten pushes need a node
    // from outside it.
    LenientList list;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 10; ++i)
    {
        list.PushBack(i);
    }
    list.Reverse();
    list.Sort([](int a, int b) { return a < b; });
    const std::string output = testing::internal::GetCapturedStderr();
    const std::string line = "Pool's Allocated Space has been used up.";
    const size_t first = output.find(line);
    EXPECT_NE(first, std::string::npos);
    // Searches on from just behind the first hit: the message may appear only once, however many
    // nodes go past the pool.
    EXPECT_EQ(output.find(line, first + 1), std::string::npos);
    EXPECT_EQ(list.Size(), 10);
    EXPECT_EQ(*list.Begin(), 0);
    list.Clear();
    // Only the root is out; after the sort it may be one of the heap's.
    const Pool& pool = LenientFactory::GetPool();
    EXPECT_EQ(pool.GetFixedElementCount() + pool.GetDynamicElementCount(), 1u);
}

} // namespace Yarv
