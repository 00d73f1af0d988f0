/*
 * Checks a fixed-capacity array through its public interface: starting values, size and range,
 * copying, destruction order and the reaction to a bad index. The index cases place an
 * ExpectedReports recorder before the access, then compare the text of the failed checks and the
 * elements left behind. A probe element type counts assignments and logs destruction through
 * static members, so a test that uses it must set those members before the step it measures.
 */
#include "Engine/DataStructures/FixedArray.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Counts assignments and records destruction order.
struct FixedArrayProbe
{
    static inline int s_Assignments = 0;
    // Null switches the logging off. While it is set, the destruction of any probe, temporaries
    // included, appends to the vector, which must therefore outlive the setting.
    static inline std::vector<int>* s_pDestroyed = nullptr;

    int value = 0;

    FixedArrayProbe() = default;
    FixedArrayProbe(const FixedArrayProbe& other) = default;
    // Copy construction is defaulted and not counted, so s_Assignments shows assignments alone.
    FixedArrayProbe& operator=(const FixedArrayProbe& other)
    {
        ++s_Assignments;
        value = other.value;
        return *this;
    }
    ~FixedArrayProbe()
    {
        if (s_pDestroyed != nullptr)
        {
            s_pDestroyed->push_back(value);
        }
    }
};

} // namespace

TEST(FixedArrayTest, NewArraysHoldZeroValues)
{
    const FixedArray<int, 4> ints;
    const FixedArray<bool, 6> flags;
    const FixedArray<const int*, 3> pointers;
    const FixedArray<float, 9> floats;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(ints[i], 0);
    }
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FALSE(flags[i]);
    }
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pointers[i], nullptr);
    }
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(floats[i], 0.0f);
    }
}

TEST(FixedArrayTest, SizeIsTheCapacityAndRangeCoversIt)
{
    FixedArray<float, 31> array;
    array[30] = 7.0f;
    EXPECT_EQ(array.Size(), 31);
    EXPECT_EQ(array.End() - array.Begin(), 31);
    EXPECT_EQ(array.ConstEnd() - array.ConstBegin(), 31);
    EXPECT_EQ(*(array.End() - 1), 7.0f);
}

TEST(FixedArrayTest, BadIndexesAreReportedAndTouchNoElement)
{
    struct Case
    {
        int index;
        std::vector<std::wstring> reports;
    };
    // The capacity is 5, so 4 is the last valid index and 5 the first refused one. An empty report
    // list marks a valid index.
    const Case cases[] = {
        {0, {}}, {4, {}}, {5, {L"i < MAX_SIZE"}}, {100, {L"i < MAX_SIZE"}}, {-1, {L"i >= 0"}}, {-100000, {L"i >= 0"}},
    };
    for (const Case& c : cases)
    {
        FixedArray<int, 5> array;
        for (int i = 0; i < 5; ++i)
        {
            array[i] = 10 + i;
        }
        Testing::ExpectedReports reports;
        array[c.index] = 99;
        const bool valid = c.reports.empty();
        EXPECT_EQ(reports.GetExpressions(), c.reports) << "index " << c.index;

        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(array[i], i == c.index ? 99 : 10 + i) << "index " << c.index;
        }
        if (!valid)
        {
            // What was written through a bad index is gone: the next bad read sees a default value.
            EXPECT_EQ((static_cast<const FixedArray<int, 5>&>(array)[c.index]), 0);
            // GetExpressions has already taken the report of the write, so this one comes from the
            // read alone.
            EXPECT_EQ(reports.GetCount(), 1);
        }
    }
}

TEST(FixedArrayTest, AssignmentCopiesElementsAndSelfAssignmentDoesNothing)
{
    FixedArray<FixedArrayProbe, 3> source;
    for (int i = 0; i < 3; ++i)
    {
        source[i].value = i + 1;
    }
    FixedArray<FixedArrayProbe, 3> target;

    FixedArrayProbe::s_Assignments = 0;
    target = source;
    // One assignment for each of the three elements.
    EXPECT_EQ(FixedArrayProbe::s_Assignments, 3);
    EXPECT_EQ(target[2].value, 3);

    FixedArrayProbe::s_Assignments = 0;
    FixedArray<FixedArrayProbe, 3>& alias = target;
    target = alias;
    EXPECT_EQ(FixedArrayProbe::s_Assignments, 0);
    EXPECT_EQ(target[0].value, 1);

    const FixedArray<FixedArrayProbe, 3> copy(source);
    EXPECT_EQ(copy[1].value, 2);
}

TEST(FixedArrayTest, DestroysTheLastElementFirst)
{
    std::vector<int> destroyed;
    {
        FixedArray<FixedArrayProbe, 4> array;
        for (int i = 0; i < 4; ++i)
        {
            array[i].value = i;
        }
        // Set only after the values are filled in, so the log holds just the four destructions at
        // the end of this block.
        FixedArrayProbe::s_pDestroyed = &destroyed;
    }
    // Must be reset before destroyed goes out of scope, or probes in later tests would write to a
    // dead vector.
    FixedArrayProbe::s_pDestroyed = nullptr;
    EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1, 0}));
}

} // namespace Yarv
