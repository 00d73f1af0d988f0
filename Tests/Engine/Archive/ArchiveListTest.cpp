/*
 * Checks that a linked list goes through the same array reading and writing calls as the vectors
 * do, as a count followed by its values. Lists are built from and compared as standard vectors,
 * and pass through a text file or a bit stream in between. Reading replaces what the target held,
 * and a count that cannot be right fails the archive and leaves the list empty.
 */
#include "Engine/Archive/ArchiveList.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{

namespace
{

// An empty type that makes this pool factory a distinct template instantiation from those with
// other tags.
struct ArchiveListTestTag
{
};
using IntList = List<int, ListNodeFactory_Pool<int, 100, ArchiveListTestTag, 1>>;

std::vector<int> ToVector(const IntList& list)
{
    std::vector<int> values;
    for (auto it = list.Begin(); it != list.End(); ++it)
    {
        values.push_back(*it);
    }
    return values;
}

IntList FromVector(const std::vector<int>& values)
{
    IntList list;
    for (int value : values)
    {
        list.PushBack(value);
    }
    return list;
}

} // namespace

TEST(ArchiveListTest, TextFormIsTheCountThenEachValue)
{
    Testing::ArchiveFile file;
    const IntList written = FromVector({17, 4, 230});
    ArchiveArray::Write(file.OpenForWrite(0), L"numEntities", L"id", written);
    file.Close();
    EXPECT_EQ(file.GetBody(), "numEntities 3\r\nid 17\r\nid 4\r\nid 230\r\n");

    // Prefilled so that a read which appended to the old values would be caught.
    IntList read = FromVector({99, 98});
    ArchiveArray::Read(*file.OpenForRead(), L"numEntities", L"id", read);
    EXPECT_EQ(ToVector(read), (std::vector<int>{17, 4, 230}));
}

TEST(ArchiveListTest, BitStreamRoundTripKeepsTheValuesAfterTheList)
{
    for (const std::vector<int>& values :
         {std::vector<int>{}, std::vector<int>{-1}, std::vector<int>{5, 0, -7, 1 << 30}})
    {
        BitStreamArchive stream;
        ArchiveArray::Write(stream, L"count", L"id", FromVector(values));
        stream.WriteInt(L"after", 1234);

        BitStreamArchive received(stream.GetData(), stream.GetSize());
        IntList read;
        int after = 0;
        ArchiveArray::Read(received, L"count", L"id", read);
        received.ReadInt(L"after", after);
        EXPECT_FALSE(received.HasFailed());
        EXPECT_EQ(ToVector(read), values);
        EXPECT_EQ(after, 1234);
    }
}

// The target starts with two values and must end empty in each case. With 2^30 four-byte values
// the byte size is 2^32, which wraps to 0 in 32 bits. In the last case all four values are
// present, so only the cap of 3 can cause the failure.
TEST(ArchiveListTest, ImpossibleCountsFailTheArchiveBeforeAnythingIsTaken)
{
    struct Case
    {
        const char* name;
        int count;
        int valuesWritten;
        int maxCount;
    };
    const Case cases[] = {
        {"negative", -1, 0, ArchiveArray::MAX_COUNT},
        {"2^30", 1 << 30, 3, ArchiveArray::MAX_COUNT},
        {"more than the stream holds", 200, 3, ArchiveArray::MAX_COUNT},
        {"above the owner's cap", 4, 4, 3},
    };
    for (const Case& c : cases)
    {
        BitStreamArchive stream;
        stream.WriteInt(L"count", c.count);
        for (int i = 0; i < c.valuesWritten; ++i)
        {
            stream.WriteInt(L"id", i);
        }
        BitStreamArchive received(stream.GetData(), stream.GetSize());
        IntList read = FromVector({1, 2});
        ArchiveArray::Read(received, L"count", L"id", read, c.maxCount);
        EXPECT_TRUE(received.HasFailed()) << c.name;
        EXPECT_EQ(read.Size(), 0) << c.name;
    }
}

} // namespace Yarv
