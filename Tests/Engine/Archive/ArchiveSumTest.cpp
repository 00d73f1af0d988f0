#include "Engine/Archive/ArchiveSum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace Yarv
{

// 1.0f is the words 0x0000 and 0x3F80: worked by hand, both sums end at 0x3F80.
TEST(ArchiveSumTest, FletcherOfKnownValues)
{
    EXPECT_EQ(ArchiveSum::Fletcher32(nullptr, 0), 0xFFFFFFFFu);
    EXPECT_EQ(ArchiveSum::FromFloat(1.0f), 0x3F803F80u);
    EXPECT_EQ(ArchiveSum::FromBool(true), 1u);
    const uint32_t words[2] = {0u, 0x3FF00000u}; // 1.0 as a double, low word first
    EXPECT_EQ(ArchiveSum::FromDouble(1.0), ArchiveSum::Fletcher32(words, 2));
}

// What a file archive adds for each value it reads, in both file forms; a missing key adds
// nothing. Strings count in the binary form only.
TEST(ArchiveSumTest, RunningSumOfTheValuesRead)
{
    struct Case
    {
        int kind;
        uint32_t expected;
    };
    const uint32_t values = 7u + 0x3F803F80u + 1u;
    const Case cases[] = {
        {FileArchiveSystem::KIND_TEXT, values},
        {FileArchiveSystem::KIND_BINARY, values + L'A' + L'B'},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.kind);
        Testing::ArchiveFile file;
        FileArchive& writer = file.OpenForWrite(testCase.kind);
        writer.WriteInt(L"count", 7);
        writer.WriteFloat(L"scale", 1.0f);
        writer.WriteBool(L"isOn", true);
        writer.WriteString(L"name", L"AB", 8);
        file.Close();

        FileArchive* pReader = file.OpenForRead();
        ASSERT_NE(pReader, nullptr);
        EXPECT_EQ(pReader->GetRunningSum(), 0u);
        int count = 0;
        float scale = 0.0f;
        bool isOn = false;
        wchar_t name[8];
        pReader->ReadInt(L"count", count);
        pReader->ReadFloat(L"scale", scale);
        pReader->ReadBool(L"isOn", isOn);
        pReader->ReadString(L"name", name, 8);
        EXPECT_EQ(pReader->GetRunningSum(), testCase.expected);
    }
}

} // namespace Yarv
