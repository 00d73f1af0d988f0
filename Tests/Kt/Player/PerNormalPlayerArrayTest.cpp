/*
 * Checks that arrays with one value per player survive a trip through an archive. One test writes
 * three arrays of different element types to a binary archive and reads them back; the other loads
 * a handwritten text archive whose stored count does not match the array. Both keep their files in
 * a temporary folder that belongs to the test.
 */
#include "Kt/Player/PerNormalPlayerArray.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

class PerNormalPlayerArrayTest : public ::testing::Test
{
protected:
    FileArchive* Open(const std::string& body)
    {
        const std::string path = m_Folder.GetPath() + "/players.txt";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is opened for reading.
        std::ofstream(path, std::ios::binary) << "TXT\r\n" << body;
        return g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(path).c_str(), false);
    }

    Testing::TemporaryFolder m_Folder;
};

TEST_F(PerNormalPlayerArrayTest, ValuesPerPlayerStoreThemselvesInPlayerOrder)
{
    IntPerNormalPlayerArray counts;
    FloatPerNormalPlayerArray rates;
    BoolPerNormalPlayerArray flags;
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(counts[i], 0);
        EXPECT_EQ(rates[i], 0.0f);
        EXPECT_FALSE(flags[i]);
        // Runs from -1 for player 0 to 26 for player 9, so a negative value makes the trip too.
        counts[i] = i * 3 - 1;
        // Multiples of a quarter are exact in a float, which lets the values be compared with
        // plain equality.
        rates[i] = 0.25f * static_cast<float>(i);
        flags[i] = i % 3 == 0;
    }

    const std::wstring path = Testing::ToWide(m_Folder.GetPath() + "/written.txt");
    FileArchive* pArchive =
        g_Core.GetFileArchiveSystem().OpenForWrite(path.c_str(), FileArchiveSystem::KIND_BINARY, false);
    pArchive->WriteBlock(L"counts", counts);
    pArchive->WriteBlock(L"rates", rates);
    pArchive->WriteBlock(L"flags", flags);
    // Closed before the same path is opened for reading.
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

    IntPerNormalPlayerArray readCounts;
    FloatPerNormalPlayerArray readRates;
    BoolPerNormalPlayerArray readFlags;
    pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), false);
    pArchive->ReadBlock(L"counts", readCounts);
    pArchive->ReadBlock(L"rates", readRates);
    pArchive->ReadBlock(L"flags", readFlags);
    EXPECT_FALSE(pArchive->HasFailed());
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(readCounts[i], counts[i]);
        EXPECT_EQ(readRates[i], rates[i]);
        EXPECT_EQ(readFlags[i], flags[i]);
    }
}

TEST_F(PerNormalPlayerArrayTest, StoredCountOtherThanThePlayersIsReportedAndReadInStep)
{
    std::string body = "playerCount 12\r\n";
    for (int i = 0; i < 12; ++i)
    {
        // Slot i holds i + 1: slot 9 gets 10, while 11 and 12 have no slot to go to.
        body += "value " + std::to_string(i + 1) + "\r\n";
    }
    body += "after 99\r\n";
    FileArchive* pArchive = Open(body);
    IntPerNormalPlayerArray values;
    int after = 0;
    Testing::ExpectedReports reports;
    values.Load(*pArchive);
    pArchive->ReadInt(L"after", after);
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"elementCount == data->Size()"});
    EXPECT_EQ(values[9], 10);
    // Reached only if the two surplus values were read past; stopping after ten would leave the
    // archive at "value 11".
    EXPECT_EQ(after, 99);
}

} // namespace

} // namespace Yarv
