/*
 * Pins the random stream to exact values, because a changed bit in one draw would alter the
 * sequence that follows. A stream consists of a state, the last output and a shuffle table; the
 * last output picks the slot for the next draw, and that slot is then refilled from the new state.
 * Many tests run a second stream in step with the first and compare the next draw, which shows how
 * many numbers a call has used up. Others cover rounding at the table's end, bad arguments, and
 * saving and loading.
 */
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Math.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Support/ReportRecorder.h"
#include "Tools/MathHash/MathHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace Yarv
{

namespace
{

// Comparing bit patterns demands the exact float, with no tolerance, and tells 0 from -0.
uint32_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// The engine's container vocabulary over a standard vector.
struct TestVector
{
    std::vector<int> m_Values;
    int Size() const { return static_cast<int>(m_Values.size()); }
    void Clear() { m_Values.clear(); }
    void PushBack(int value) { m_Values.push_back(value); }
    int operator[](int index) const { return m_Values[index]; }
};

} // namespace

TEST(RandomStreamTest, SeedFillsTheShuffleTable)
{
    RandomStream stream;
    stream.Seed(1);
    // After seeding, the last output equals slot 0 of the table, as the first entry below shows.
    EXPECT_EQ(stream.GetLast(), 784558821);
    const int32_t slots[] = {784558821, 2128236579, 1624379149, 1358580979};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(stream.GetTableEntry(i), slots[i]) << "slot " << i;
    }
    EXPECT_EQ(Bits(stream.GetUnitFloat()), 0x3ED4FDDEu); // 0.41599935
    EXPECT_EQ(Bits(stream.GetUnitFloat()), 0x3DBC5817u); // 0.091964893
    EXPECT_EQ(Bits(stream.GetUnitFloat()), 0x3F41A41Eu); // 0.75641048

    RandomStream defaultStream;
    // A stream that was not seeded by the caller still yields a fixed sequence.
    EXPECT_EQ(defaultStream.GetUnitFloat(), 0.17286055f);
}

TEST(RandomStreamTest, IntegersFloatsAndIndices)
{
    RandomStream stream;
    stream.Seed(1);
    // These follow from the unit floats of seed 1: 0.41599935 * 6 = 2.49, cut to 2, plus the
    // minimum 1 gives 3; 0.091964893 gives 1 and 0.75641048 gives 5.
    const int expected[] = {3, 1, 5, 4, 6};
    for (const int value : expected)
    {
        EXPECT_EQ(stream.GetInt(1, 6), value);
    }

    // A one-value range still draws.
    RandomStream a, b;
    // Both streams start alike. If GetInt skipped the draw when there is nothing to choose, they
    // would be ten numbers apart afterwards.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(a.GetInt(7, 7), 7);
        b.GetUnitFloat();
    }
    EXPECT_EQ(a.GetUnitFloat(), b.GetUnitFloat());
    EXPECT_EQ(a.GetFloat(2.0f, 2.0f), 2.0f);

    // Bounds hold over many draws, and every value turns up.
    int counts[10] = {};
    for (int i = 0; i < 100000; ++i)
    {
        const int index = stream.GetIndex(10);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 10);
        ++counts[index];
        const float f = stream.GetFloat(-3.0f, 5.0f);
        ASSERT_GE(f, -3.0f);
        ASSERT_LE(f, 5.0f);
        // The width of this range does not fit in an int. Every int is a valid result, so there is
        // nothing to assert about the value.
        const int wide = stream.GetInt(-2147483647 - 1, 2147483647);
        (void)wide;
        // Floats near 2,000,000,000 are 128 apart, so this range checks that rounding does not
        // carry a result past the maximum.
        const int big = stream.GetInt(-5, 2000000000);
        ASSERT_GE(big, -5);
        ASSERT_LE(big, 2000000000);
    }
    for (const int count : counts)
    {
        // The average is 10,000 per value, with a spread of roughly 95, so 9,000 leaves ample
        // room.
        EXPECT_GT(count, 9000);
    }
}

TEST(RandomStreamTest, ACopyContinuesTheSameSequence)
{
    RandomStream stream;
    stream.Seed(12345);
    stream.GetNormal();
    // The copy is taken in mid-sequence and must own its table: the original draws ten numbers
    // before the copy is used.
    RandomStream saved = stream;
    float first[10];
    for (float& value : first)
    {
        value = stream.GetUnitFloat();
    }
    for (const float value : first)
    {
        EXPECT_EQ(saved.GetUnitFloat(), value);
    }
}

TEST(RandomStreamTest, NormalDrawsTwoNumbers)
{
    RandomStream stream, reference;
    stream.Seed(99);
    reference.Seed(99);
    const float normal = stream.GetNormal();
    const float u1 = reference.GetFloat(0.0f, 1.0f);
    const float u2 = reference.GetFloat(0.0f, 1.0f);
    float expected, unused;
    // The second number drawn is passed first. Swapping the two arguments would give a different
    // normal value.
    Math::GetNormalPair(u2, u1, expected, unused);
    EXPECT_EQ(normal, expected);
    // Equal next draws show that GetNormal used up exactly two numbers and kept nothing back for
    // its next call.
    EXPECT_EQ(stream.GetUnitFloat(), reference.GetUnitFloat());

    double sum = 0.0, squares = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        const double value = stream.GetNormal();
        sum += value;
        squares += value * value;
    }
    // The standard error of the mean is about 0.007 and that of the mean square 0.01, so 0.05 is a
    // wide margin for both.
    EXPECT_NEAR(sum / 20000.0, 0.0, 0.05);
    EXPECT_NEAR(squares / 20000.0, 1.0, 0.05);
}

TEST(RandomStreamTest, RandomOrderIsAPermutation)
{
    TestVector input;
    for (int i = 0; i < 300; ++i) // past the order's stack buffer
    {
        // Values that differ from their indices reveal an order that returns indices in place of
        // elements.
        input.PushBack(i * 10);
    }
    RandomStream stream, reference;
    TestVector output;
    // A leftover element, which must be gone after the call.
    output.PushBack(-1);
    stream.GetRandomOrder(input, output);
    ASSERT_EQ(output.Size(), 300);
    std::vector<int> sorted = output.m_Values;
    std::sort(sorted.begin(), sorted.end());
    // The input is ascending, so the sorted output equals it only if each element was taken
    // exactly once.
    EXPECT_EQ(sorted, input.m_Values);
    EXPECT_NE(output.m_Values, input.m_Values);

    // The first pick is the k-th of all, and one number is drawn per element.
    EXPECT_EQ(output[0], input[reference.GetIndex(300)]);
    // Starts at 1 because GetIndex above has already drawn the number for the first element.
    for (int i = 1; i < 300; ++i)
    {
        reference.GetUnitFloat();
    }
    EXPECT_EQ(stream.GetUnitFloat(), reference.GetUnitFloat());

    TestVector empty;
    stream.GetRandomOrder(empty, output);
    EXPECT_EQ(output.Size(), 0);
}

TEST(RandomStreamTest, SlotPastTheTableUsesTheLastSlot)
{
    // From seed 5735 the 1,684th draw leaves last = 2,147,483,645, whose slot quotient rounds to
    // 32.0: the next draw must stay inside the table, in its last slot.
    RandomStream stream;
    stream.Seed(5735);
    // Stops one short, so that the draw checked next is the 1,684th.
    for (int i = 0; i < 1683; ++i)
    {
        stream.GetUnitFloat();
    }
    // 2147483645 / 2147483647 would round to 1.0 as a float, so the cap is what keeps the result
    // below 1.
    EXPECT_EQ(Bits(stream.GetUnitFloat()), 0x3F7FFFFEu); // capped just below 1
    EXPECT_EQ(stream.GetLast(), 2147483645);
    EXPECT_EQ(Bits(stream.GetUnitFloat()), 0x3F01841Fu);
    // The slot that was read is refilled with the new state, which proves that the previous draw
    // used slot 31.
    EXPECT_EQ(stream.GetTableEntry(31), stream.GetState());
    EXPECT_EQ(Bits(stream.GetUnitFloat()), 0x3F5AC8EAu);
    EXPECT_EQ(Bits(stream.GetUnitFloat()), 0x3F723664u);
}

TEST(RandomStreamTest, BadSeedsAreReportedAndStayInBounds)
{
    Testing::ExpectedReports reports;
    RandomStream zero;
    zero.Seed(0);
    // The zero seed is reported but still used, and both draws come out as 0.
    EXPECT_EQ(zero.GetUnitFloat(), 0.0f);
    EXPECT_EQ(zero.GetUnitFloat(), 0.0f);

    // Negative states give negative slot quotients, which also stay inside the table.
    RandomStream negative, again;
    negative.Seed(-7);
    again.Seed(-7);
    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_EQ(Bits(negative.GetUnitFloat()), Bits(again.GetUnitFloat()));
    }
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"seedValue > 0", L"seedValue > 0", L"seedValue > 0"}));

    RandomStream stream;
    stream.GetInt(3, 2);
    stream.GetFloat(1.0f, 0.0f);
    EXPECT_EQ(stream.GetIndex(0), -1); // the formula as it stands: 0 capped at rangeSize - 1
    // Lists the new reports alone, so reading the expressions above has also cleared them.
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"maxV >= minV", L"maxV >= minV", L"rangeSize > 0"}));
}

TEST(RandomStreamTest, SavedStreamDrawsOnWhereItLeftOff)
{
    for (const int kind : {FileArchiveSystem::KIND_TEXT, FileArchiveSystem::KIND_BINARY})
    {
        SCOPED_TRACE(kind);
        RandomStream stream;
        stream.Seed(12345);
        // Well into the sequence, so the table no longer holds what seeding put there.
        for (int i = 0; i < 1000; ++i)
        {
            stream.GetUnitFloat();
        }

        Testing::ArchiveFile file;
        // Saved before the ten draws below, so these are what the loaded stream has to repeat.
        stream.Save(file.OpenForWrite(kind));
        file.Close();

        std::vector<uint32_t> first;
        for (int i = 0; i < 10; ++i)
        {
            first.push_back(Bits(stream.GetUnitFloat()));
        }

        // Starts with its own default state, so a field that Load left out would make the draws
        // differ.
        RandomStream loaded;
        FileArchive* pArchive = file.OpenForRead();
        ASSERT_NE(pArchive, nullptr);
        loaded.Load(*pArchive);
        file.Close();
        std::vector<uint32_t> second;
        for (int i = 0; i < 10; ++i)
        {
            second.push_back(Bits(loaded.GetUnitFloat()));
        }
        EXPECT_EQ(first, second);
    }
}

TEST(RandomStreamTest, ArchiveFormHoldsTheSeedTheLastOutputAndEverySlot)
{
    RandomStream stream;
    stream.Seed(1);
    Testing::ArchiveFile file;
    stream.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();

    // One name and one decimal number per line, ended by CR LF: first the state, then the last
    // output, then the slots in ascending order.
    std::string expected = "Seed " + std::to_string(stream.GetState()) + "\r\nIY 784558821\r\n";
    for (int slot = 0; slot < RandomStream::TABLE_SIZE; ++slot)
    {
        expected += "IV" + std::to_string(slot) + " " + std::to_string(stream.GetTableEntry(slot)) + "\r\n";
    }
    EXPECT_EQ(file.GetBody(), expected);
}

TEST(RandomStreamTest, FirstMillionDrawsMatchTheGoldenHash)
{
    // The program YarvMathHash checks the same constant in a build without optimisation.
    EXPECT_EQ(MathHash::ComputeRandomStreamHash(), MathHash::RANDOM_STREAM_HASH_GOLDEN);
}

} // namespace Yarv
