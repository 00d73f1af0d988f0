/*
 * Checks a fixed-capacity ring buffer whose oldest element is at index 0 and whose start moves
 * through the slots as elements are dropped. Pushes, pops and changes of the maximum size are
 * followed by a walk from Begin to End, which must give oldest to newest wherever the ring starts.
 * Bad calls are made under an ExpectedReports recorder, and the contents are compared afterwards.
 */
#include "Engine/DataStructures/FixedLoopVector.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

template <int N>
std::vector<int> LoopElementsOf(const FixedLoopVector<int, N>& vector)
{
    std::vector<int> elements;
    for (auto i = vector.Begin(); i != vector.End(); ++i)
    {
        elements.push_back(*i);
    }
    return elements;
}

} // namespace

TEST(FixedLoopVectorTest, FullContainerDropsTheOldest)
{
    FixedLoopVector<int, 20> history;
    for (int i = 1; i <= 20; ++i)
    {
        EXPECT_FALSE(history.PushBackDroppingOldest(i));
    }
    EXPECT_EQ(history.Size(), 20);
    EXPECT_TRUE(history.PushBackDroppingOldest(21));
    EXPECT_EQ(history.Size(), 20);
    // The 21st push dropped the 1, so index 0 now means the 2.
    EXPECT_EQ(history[0], 2);
    EXPECT_EQ(history.Back(), 21);

    // Around the ring several times, the order stays oldest to newest.
    for (int i = 22; i <= 75; ++i)
    {
        history.PushBackDroppingOldest(i);
    }
    std::vector<int> expected;
    // With 20 places and 75 as the newest value, the oldest one left is 75 - 20 + 1 = 56.
    for (int i = 56; i <= 75; ++i)
    {
        expected.push_back(i);
    }
    EXPECT_EQ(LoopElementsOf(history), expected);
}

TEST(FixedLoopVectorTest, PopFrontMovesTheRingOn)
{
    FixedLoopVector<int, 20> queue;
    queue.PushBack(7);
    queue.PopFront();
    EXPECT_EQ(queue.Size(), 0);
    // Popping moves the start on instead of shifting elements, and an emptied ring does not go
    // back to slot 0.
    EXPECT_EQ(queue.GetBeginIndex(), 1);
    queue.PushBack(8);
    EXPECT_EQ(*queue.Begin(), 8);
    EXPECT_EQ(queue.GetBeginIndex(), 1);
    EXPECT_EQ(LoopElementsOf(queue), (std::vector<int>{8}));
}

TEST(FixedLoopVectorTest, SmallerMaxSizeUsesFewerSlots)
{
    FixedLoopVector<int, 20> samples;
    samples.PushBack(1);
    samples.SetMaxSize(5);
    // Setting the maximum size also empties the container: the 1 pushed before is gone.
    EXPECT_EQ(samples.Size(), 0);
    EXPECT_EQ(samples.MaxSize(), 5);
    for (int i = 1; i <= 8; ++i)
    {
        samples.PushBackDroppingOldest(i);
    }
    EXPECT_EQ(LoopElementsOf(samples), (std::vector<int>{4, 5, 6, 7, 8}));
    // Six slots in the ring: three pushes past full moved the oldest on to slot 3.
    EXPECT_EQ(samples.GetBeginIndex(), 3);
}

TEST(FixedLoopVectorTest, BoundsAreReportedAndNeverCrossed)
{
    FixedLoopVector<int, 3> ring;
    for (int i = 1; i <= 3; ++i)
    {
        ring.PushBack(i);
    }
    Testing::ExpectedReports reports;
    ring.PushBack(4);
    ring[3] = 9;
    ring[-1] = 9;
    ring.SetMaxSize(4);
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"Size() < MaxSize()", L"i < Size()", L"i >= 0", L"maxSize <= MAX_SIZE"}));
    EXPECT_EQ(ring.MaxSize(), 3);

    for (int i = 1; i <= 3; ++i)
    {
        // These pushes fit without a report, since the refused SetMaxSize(4) kept the maximum of 3
        // but still emptied the ring.
        ring.PushBack(i);
    }
    EXPECT_EQ(LoopElementsOf(ring), (std::vector<int>{1, 2, 3}));
    ring.Clear();
    ring.PopFront();
    EXPECT_EQ(ring.Back(), 0);
    // One report comes from PopFront and one from Back, which gives a default value on an empty
    // ring. The earlier reports were taken by the first GetExpressions call.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_CurrentSize >= 1", L"m_CurrentSize >= 1"}));
    EXPECT_EQ(ring.Size(), 0);
}

} // namespace Yarv
