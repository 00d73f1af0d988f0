/*
 * Checks a vector with inline fixed capacity, where the slots exist from the start and the size
 * says how many are in use. The tests change a vector, then look at the used elements through
 * ElementsOf and at the raw slots through Begin, because several operations leave old values past
 * the size. Misuse such as a bad index, a push when full or an erase when empty is caught by an
 * ExpectedReports recorder created just before it.
 */
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Copies only the used range, so leftovers in slots past the size do not show up in comparisons.
template <int N>
std::vector<int> ElementsOf(const FixedVector<int, N>& vector)
{
    return std::vector<int>(vector.ConstBegin(), vector.ConstEnd());
}

template <int N>
void PushAll(FixedVector<int, N>& vector, std::initializer_list<int> values)
{
    for (int value : values)
    {
        vector.PushBack(value);
    }
}

} // namespace

TEST(FixedVectorTest, NewVectorIsEmptyWithZeroSlots)
{
    const FixedVector<int, 16> vector;
    EXPECT_EQ(vector.Size(), 0);
    EXPECT_EQ(vector.MaxSize(), 16);
    EXPECT_EQ(vector.ConstBegin(), vector.ConstEnd());
    for (int i = 0; i < 16; ++i)
    {
        // Reads through the raw pointer, because the index operator would refuse a slot past the
        // size of 0.
        EXPECT_EQ(vector.ConstBegin()[i], 0);
    }
    const FixedVector<FixedString<8>, 3> names;
    EXPECT_TRUE(names.ConstBegin()[2].IsEmpty());
}

TEST(FixedVectorTest, PushBackDefaultAfterClearHandsOutTheOldSlotUnchanged)
{
    FixedVector<int, 4> vector;
    PushAll(vector, {1, 2, 3});
    vector.Clear();
    EXPECT_EQ(vector.Size(), 0);
    int* pSlot = vector.PushBackDefault();
    EXPECT_EQ(pSlot, vector.Begin());
    // Clear resets the size but not the slots, so PushBackDefault can hand out an old value. A
    // caller that needs a known value has to write it.
    EXPECT_EQ(*pSlot, 1);
    EXPECT_EQ(vector.Size(), 1);
}

TEST(FixedVectorTest, EraseKeepsOrderAndReturnsTheSamePosition)
{
    struct Case
    {
        int position;
        std::vector<int> after;
        int slot2; // what the old last slot holds afterwards
    };
    // Erasing shifts the later elements down by one and leaves the old last slot as it was:
    // erasing position 0 of 1, 2, 3 gives 2, 3 with the 3 still in slot 2.
    const Case cases[] = {
        {0, {2, 3}, 3},
        {1, {1, 3}, 3},
        {2, {1, 2}, 3},
    };
    for (const Case& c : cases)
    {
        FixedVector<int, 5> vector;
        PushAll(vector, {1, 2, 3});
        int* const pPosition = vector.Begin() + c.position;
        int* const pResult = vector.Erase(pPosition);
        EXPECT_EQ(pResult, pPosition);
        EXPECT_EQ(ElementsOf(vector), c.after);
        EXPECT_EQ(vector.Begin()[2], c.slot2);
        if (c.position == 2)
        {
            EXPECT_EQ(pResult, vector.End());
        }
    }
}

TEST(FixedVectorTest, IndexIsCheckedAgainstTheSize)
{
    struct Case
    {
        int index;
        std::vector<std::wstring> reports;
    };
    // The limit is the size of 2, not the capacity of 8: indexes 2 and 7 have a slot behind them
    // and are refused all the same.
    const Case cases[] = {
        {1, {}},           {2, {L"i < m_CurrentSize"}}, {7, {L"i < m_CurrentSize"}}, {8, {L"i < m_CurrentSize"}},
        {-1, {L"i >= 0"}},
    };
    for (const Case& c : cases)
    {
        FixedVector<int, 8> vector;
        PushAll(vector, {5, 6});
        Testing::ExpectedReports reports;
        vector[c.index] = 42;
        EXPECT_EQ(reports.GetExpressions(), c.reports) << "index " << c.index;
        if (!c.reports.empty())
        {
            EXPECT_EQ(ElementsOf(vector), (std::vector<int>{5, 6}));
            // The slots past the size are not written either.
            for (int i = 2; i < 8; ++i)
            {
                EXPECT_EQ(vector.Begin()[i], 0);
            }
            EXPECT_EQ((static_cast<const FixedVector<int, 8>&>(vector)[c.index]), 0);
            // Reading the expressions also empties the recorder, so this list holds only the
            // report of the const read.
            EXPECT_EQ(reports.GetExpressions(), c.reports);
        }
    }
}

TEST(FixedVectorTest, FullVector)
{
    FixedVector<int, 3> vector;
    PushAll(vector, {1, 2, 3});

    // The Try variants signal a full vector by null and need no recorder, while PushBack reports
    // it and still returns a pointer that can be written to.
    EXPECT_EQ(vector.TryPushBack(4), nullptr);
    EXPECT_EQ(vector.TryPushBackUnique(4), nullptr);
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{1, 2, 3}));

    Testing::ExpectedReports reports;
    int* pPushed = vector.PushBack(4);
    ASSERT_NE(pPushed, nullptr);
    *pPushed = 5; // a caller that fills what it was given writes nowhere harmful
    int* pDefault = vector.PushBackDefault();
    ASSERT_NE(pDefault, nullptr);
    *pDefault = 6;
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"m_CurrentSize < MAX_SIZE", L"m_CurrentSize < MAX_SIZE"}));
    EXPECT_EQ(vector.Size(), 3);
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{1, 2, 3}));
}

TEST(FixedVectorTest, UniquePushesFindAndRemove)
{
    FixedVector<int, 6> vector;
    PushAll(vector, {4, 7, 4});

    // Null here means the value is already present. There is still room for three more elements.
    EXPECT_EQ(vector.PushBackUnique(7), nullptr);
    EXPECT_EQ(vector.Size(), 3);
    EXPECT_TRUE(vector.Contains(7));
    EXPECT_FALSE(vector.Contains(9));
    EXPECT_EQ(vector.Find(4), vector.Begin());
    EXPECT_EQ(vector.Find(9), vector.End());
    EXPECT_NE(vector.TryPushBackUnique(9), nullptr);

    EXPECT_EQ(vector.RemoveIfPresent(8), vector.End());
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{4, 7, 4, 9}));

    EXPECT_EQ(vector.Remove(4), vector.Begin());
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{7, 4, 9}));
    // The result is the position of the removed element, which now holds its successor: taking 4
    // out of 7, 4, 9 leaves it at the 9.
    EXPECT_EQ(*vector.RemoveIfPresent(4), 9);
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{7, 9}));

    // An absent value in a vector that holds elements changes nothing.
    EXPECT_EQ(vector.Remove(3), vector.End());
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{7, 9}));
}

TEST(FixedVectorTest, EraseOnAnEmptyVectorIsReportedAndChangesNothing)
{
    FixedVector<int, 4> vector;
    PushAll(vector, {1, 2});
    vector.Clear();
    Testing::ExpectedReports reports;
    EXPECT_EQ(vector.Erase(vector.Begin()), vector.End());
    // Slot 0 still holds a 1 from before Clear, but it is past the size and so does not count as
    // present.
    EXPECT_EQ(vector.Remove(1), vector.End());
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_CurrentSize > 0", L"m_CurrentSize > 0"}));
    EXPECT_EQ(vector.Size(), 0);
    EXPECT_EQ(vector.Begin()[0], 1);
    EXPECT_EQ(vector.Begin()[1], 2);
}

TEST(FixedVectorTest, AssignmentCopiesTheUsedElementsOnly)
{
    FixedVector<int, 6> source;
    PushAll(source, {8, 9});
    FixedVector<int, 6> target;
    PushAll(target, {1, 2, 3, 4, 5});

    target = source;
    EXPECT_EQ(target.Size(), 2);
    // Reads five slots although the size is 2: 8 and 9 replaced the first two, and the old 3, 4, 5
    // were left alone.
    EXPECT_EQ(std::vector<int>(target.Begin(), target.Begin() + 5), (std::vector<int>{8, 9, 3, 4, 5}));

    FixedVector<int, 6>& alias = target;
    target = alias;
    EXPECT_EQ(ElementsOf(target), (std::vector<int>{8, 9}));

    const FixedVector<int, 6> copy(source);
    EXPECT_EQ(ElementsOf(copy), (std::vector<int>{8, 9}));
}

} // namespace Yarv
