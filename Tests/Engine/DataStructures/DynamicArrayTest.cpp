/*
 * Checks an array whose size is set explicitly and whose new elements start at zero. SetSize
 * discards the old contents while Grow keeps them, and bad sizes or indexes are reported and then
 * handled without touching other elements. Copies must have their own storage.
 */
#include "Engine/DataStructures/DynamicArray.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

TEST(DynamicArrayTest, NewArrayHasNoStorage)
{
    const DynamicArray<int> array;
    EXPECT_EQ(array.Size(), 0);
    EXPECT_EQ(array.ConstBegin(), nullptr);
    EXPECT_EQ(array.ConstEnd(), nullptr);
}

TEST(DynamicArrayTest, SetSizeAlwaysStartsAfresh)
{
    struct Case
    {
        int oldSize;
        int newSize;
    };
    // The cases shrink, keep, enlarge and empty the array. Old values start at 50, so any left
    // over would show against the expected zeros, also when the size stays at 4.
    const Case cases[] = {{5, 3}, {4, 4}, {2, 6}, {5, 0}};
    for (const Case& c : cases)
    {
        DynamicArray<int> array;
        array.SetSize(c.oldSize);
        for (int i = 0; i < c.oldSize; ++i)
        {
            array[i] = 50 + i;
        }
        array.SetSize(c.newSize);
        EXPECT_EQ(array.Size(), c.newSize);
        EXPECT_EQ(array.End() - array.Begin(), c.newSize);
        for (int i = 0; i < c.newSize; ++i)
        {
            EXPECT_EQ(array[i], 0) << c.oldSize << " to " << c.newSize;
        }
    }
}

TEST(DynamicArrayTest, GrowKeepsTheElements)
{
    DynamicArray<unsigned char> bytes;
    bytes.SetSize(4);
    for (int i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<unsigned char>(i + 1);
    }
    bytes.Grow(10);
    ASSERT_EQ(bytes.Size(), 10);
    EXPECT_EQ(std::vector<int>(bytes.Begin(), bytes.End()), (std::vector<int>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}));

    Testing::ExpectedReports reports;
    // The smaller size is reported but still applied, keeping the first two elements.
    bytes.Grow(2);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"newSize >= size"}));
    EXPECT_EQ(std::vector<int>(bytes.Begin(), bytes.End()), (std::vector<int>{1, 2}));

    // A negative size is reported and treated as 0.
    bytes.SetSize(-1);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"newSize >= 0"}));
    EXPECT_EQ(bytes.Size(), 0);
}

TEST(DynamicArrayTest, BadIndexesAreReported)
{
    DynamicArray<int> array;
    array.SetSize(3);
    array[2] = 4;
    Testing::ExpectedReports reports;
    // Both writes are reported and must miss the array, so its elements stay 0, 0, 4.
    array[3] = 1;
    array[-1] = 1;
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"i < size", L"i >= 0"}));
    EXPECT_EQ(std::vector<int>(array.Begin(), array.End()), (std::vector<int>{0, 0, 4}));
}

TEST(DynamicArrayTest, CopiesOwnTheirElements)
{
    DynamicArray<int> source;
    source.SetSize(2);
    source[0] = 7;
    DynamicArray<int> copy(source);
    copy[0] = 8;
    DynamicArray<int> assigned;
    assigned = source;
    // Each copy is changed at a different index, and the source must still hold 7 and 0.
    assigned[1] = 9;
    EXPECT_EQ(source[0], 7);
    EXPECT_EQ(source[1], 0);
    EXPECT_EQ(copy[0], 8);
    EXPECT_EQ(assigned[0], 7);
}

} // namespace Yarv
