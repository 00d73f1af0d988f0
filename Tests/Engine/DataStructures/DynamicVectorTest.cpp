/*
 * Checks a vector that separates its size from its capacity and whose template parameter decides
 * whether it may grow. With parameter 1 a full vector enlarges itself on PushBack; with 0 only
 * Resize gives it room. The tests follow elements, capacity and array pointer through pushing,
 * resizing, erasing and assigning. Misuse is reported and leaves the vector in a valid state.
 */
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Templated on the parameter so that growing and fixed vectors can share the helper.
template <int G>
std::vector<int> ElementsOf(const DynamicVector<int, G>& vector)
{
    return std::vector<int>(vector.ConstBegin(), vector.ConstEnd());
}

template <int G>
void PushAll(DynamicVector<int, G>& vector, std::initializer_list<int> values)
{
    for (int value : values)
    {
        vector.PushBack(value);
    }
}

} // namespace

TEST(DynamicVectorTest, NewVectorHasNoArray)
{
    const DynamicVector<int, 1> vector;
    EXPECT_EQ(vector.Size(), 0);
    EXPECT_EQ(vector.MaxSize(), 0);
    EXPECT_EQ(vector.ConstBegin(), nullptr);
    EXPECT_EQ(vector.ConstBegin(), vector.ConstEnd());
}

TEST(DynamicVectorTest, GrowingVectorDoublesPlusOne)
{
    // A full vector goes from n slots to 2n + 1. The fourth push finds 3 slots full and gets 7,
    // and the eighth finds 7 full and gets 15.
    const int expectedCapacities[] = {1, 3, 3, 7, 7, 7, 7, 15};
    DynamicVector<int, 1> vector;
    std::vector<int> pushed;
    for (int i = 0; i < 8; ++i)
    {
        const int value = 100 + i;
        // PushBack returns a pointer to the stored element, which must be valid even right after
        // the array was replaced.
        EXPECT_EQ(*vector.PushBack(value), value);
        pushed.push_back(value);
        EXPECT_EQ(vector.MaxSize(), expectedCapacities[i]) << "after push " << i + 1;
        EXPECT_EQ(ElementsOf(vector), pushed);
    }
}

TEST(DynamicVectorTest, FixedCapacityVectorRefusesToGrow)
{
    DynamicVector<int, 0> unsized;
    {
        Testing::ExpectedReports reports;
        // The refused push still returns a pointer that can be written through, so a caller that
        // doesn't check it does no damage. The vector stays empty.
        int* pElement = unsized.PushBack(1);
        ASSERT_NE(pElement, nullptr);
        *pElement = 2;
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
    }
    EXPECT_EQ(unsized.Size(), 0);
    EXPECT_EQ(unsized.MaxSize(), 0);

    DynamicVector<int, 0> sized;
    // Resize works on a fixed vector too and is what gives it its two slots.
    sized.Resize(2, false);
    PushAll(sized, {1, 2});
    {
        Testing::ExpectedReports reports;
        sized.PushBack(3);
        sized.PushBackDefault();
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"false"}));
    }
    EXPECT_EQ(sized.MaxSize(), 2);
    EXPECT_EQ(ElementsOf(sized), (std::vector<int>{1, 2}));
}

TEST(DynamicVectorTest, Resize)
{
    DynamicVector<int, 1> vector;
    vector.Resize(5, false);
    PushAll(vector, {1, 2, 3});
    // With false the elements are dropped even though the capacity stays at 5.
    vector.Resize(5, false);
    EXPECT_EQ(vector.Size(), 0);
    EXPECT_EQ(vector.MaxSize(), 5);

    PushAll(vector, {4, 5, 6});
    // With true the elements move along to the larger array.
    vector.Resize(8, true);
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(vector.MaxSize(), 8);

    // Nothing fits into a capacity of 0, so the elements go despite the true, and the array
    // pointer becomes null.
    vector.Resize(0, true);
    EXPECT_EQ(vector.Size(), 0);
    EXPECT_EQ(vector.MaxSize(), 0);
    EXPECT_EQ(vector.Begin(), nullptr);
}

TEST(DynamicVectorTest, BadResizesAreReportedAndStayInBounds)
{
    DynamicVector<int, 1> vector;
    PushAll(vector, {1, 2, 3, 4});
    {
        Testing::ExpectedReports reports;
        // Four pushes gave a capacity of 7, so this shrinks the vector while asking to keep its
        // elements. It is reported, and only the first two, which still fit, are kept.
        vector.Resize(2, true);
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"newMaxSize >= m_MaxSize"}));
    }
    EXPECT_EQ(vector.MaxSize(), 2);
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{1, 2}));
    {
        Testing::ExpectedReports reports;
        // A negative capacity is reported and handled as 0.
        vector.Resize(-3, true);
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"newMaxSize >= 0"}));
    }
    EXPECT_EQ(vector.MaxSize(), 0);
    EXPECT_EQ(vector.Size(), 0);
}

TEST(DynamicVectorTest, ClearKeepsTheArray)
{
    DynamicVector<int, 1> vector;
    PushAll(vector, {1, 2, 3});
    // The pointer is remembered to show that Clear resets only the size: the next push reuses the
    // same array.
    const int* pArray = vector.Begin();
    vector.Clear();
    EXPECT_EQ(vector.Size(), 0);
    EXPECT_EQ(vector.MaxSize(), 3);
    vector.PushBack(9);
    EXPECT_EQ(vector.Begin(), pArray);
}

TEST(DynamicVectorTest, EraseFindRemoveAndPopBack)
{
    DynamicVector<int, 1> vector;
    PushAll(vector, {1, 2, 3});
    // Erase closes the gap and returns the place of the element that followed, here the 2 now at
    // the front.
    int* pResult = vector.Erase(vector.Begin());
    EXPECT_EQ(pResult, vector.Begin());
    EXPECT_EQ(*pResult, 2);
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{2, 3}));

    // Nothing follows the last element, so the result equals the new end.
    pResult = vector.Erase(vector.End() - 1);
    EXPECT_EQ(pResult, vector.End());
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{2}));
    // Erasing the end position changes nothing.
    pResult = vector.Erase(vector.End());
    EXPECT_EQ(pResult, vector.End());
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{2}));

    PushAll(vector, {5, 2});
    EXPECT_EQ(vector.Find(2), vector.Begin());
    EXPECT_EQ(vector.Find(4), vector.End());
    EXPECT_TRUE(vector.Contains(5));
    // The vector holds 2, 5, 2 here, and Remove takes out only the first match, leaving 5, 2.
    // Removing a value that isn't there does nothing.
    vector.Remove(2);
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{5, 2}));
    vector.Remove(7);
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{5, 2}));

    int out = 0;
    // The removed element goes into the caller's variable, and a reference to that variable comes
    // back.
    EXPECT_EQ(&vector.PopBack(out), &out);
    EXPECT_EQ(out, 2);
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{5}));
}

TEST(DynamicVectorTest, BadAccessesAreReportedAndTouchNoElement)
{
    DynamicVector<int, 1> vector;
    PushAll(vector, {1, 2}); // capacity 3: slot 2 exists but is no element
    Testing::ExpectedReports reports;
    vector[2] = 7;
    vector[-1] = 7;
    // The cast selects the const operator, which must also report the bad index and gives 0
    // instead of the 7 written above.
    EXPECT_EQ((static_cast<const DynamicVector<int, 1>&>(vector)[2]), 0);
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"i < m_CurrentSize", L"i >= 0", L"i < m_CurrentSize"}));
    EXPECT_EQ(ElementsOf(vector), (std::vector<int>{1, 2}));
    EXPECT_EQ(*vector.PushBack(3), 3);

    DynamicVector<int, 1> empty;
    int out = 5;
    // With nothing to remove, PopBack reports and overwrites the 5 in out with 0.
    empty.PopBack(out);
    EXPECT_EQ(out, 0);
    empty[0] = 1;
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_CurrentSize > 0", L"i < m_CurrentSize"}));
    EXPECT_EQ(empty.Size(), 0);
}

TEST(DynamicVectorTest, AssignmentCopiesTheCapacity)
{
    DynamicVector<int, 1> source;
    source.Resize(7, false);
    PushAll(source, {1, 2});
    DynamicVector<int, 1> target;
    PushAll(target, {9, 9, 9, 9});
    target = source;
    EXPECT_EQ(ElementsOf(target), (std::vector<int>{1, 2}));
    EXPECT_EQ(target.MaxSize(), 7);
    // The arrays must differ, or a change to one vector would reach the other.
    EXPECT_NE(target.Begin(), source.Begin());

    DynamicVector<int, 1>& alias = target;
    // This is self-assignment through a reference. Freeing the old array before copying from it
    // would lose the elements.
    target = alias;
    EXPECT_EQ(ElementsOf(target), (std::vector<int>{1, 2}));
    EXPECT_EQ(target.MaxSize(), 7);

    const DynamicVector<int, 1> copy(source);
    EXPECT_EQ(ElementsOf(copy), (std::vector<int>{1, 2}));

    // Assigning an empty vector also takes over its capacity of 0, so the old array is given up
    // and the pointer is null.
    target = DynamicVector<int, 1>();
    EXPECT_EQ(target.MaxSize(), 0);
    EXPECT_EQ(target.Begin(), nullptr);
}

TEST(DynamicVectorTest, PushingOwnElementWhileGrowing)
{
    DynamicVector<FixedString<64>, 1> vector;
    vector.PushBack(L"a text long enough to notice");
    for (int i = 0; i < 6; ++i)
    {
        // The argument refers into the vector's own array. The first and third pushes of this loop
        // find it full, at 1 and 3 slots, and replace it, so the text must be copied before the
        // old array goes away.
        vector.PushBack(vector[0]);
    }
    ASSERT_EQ(vector.Size(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_STREQ(vector[i].GetText(), L"a text long enough to notice");
    }
}

} // namespace Yarv
