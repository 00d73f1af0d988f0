#include "Engine/Archive/CheckSum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/Vector3.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace Yarv
{

// What a file archive adds for each value it reads, in both file forms; a missing key adds
// nothing. Each number of a pair and of a vector counts (a map whose planet moved by one unit sums
// otherwise); strings count in the binary form only.
TEST(ArchiveSumTest, RunningSumOfTheValuesRead)
{
    struct Case
    {
        int kind;
        uint32_t expected;
    };
    // 1.0f counts 0x3F803F80, whether alone or in a vector; true counts 1.
    const uint32_t values = 7u + 0x3F803F80u + 1u + 620u + 500u + 3u * 0x3F803F80u;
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
        writer.WriteIntPair(L"pos", Point{620, 500});
        writer.WriteVector3(L"scale3", Vector3(1.0f, 1.0f, 1.0f));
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
        Point pos;
        Vector3 scale3;
        pReader->ReadIntPair(L"pos", pos);
        pReader->ReadVector3(L"scale3", scale3);
        EXPECT_EQ(pReader->GetRunningSum(), testCase.expected);
    }
}

} // namespace Yarv
