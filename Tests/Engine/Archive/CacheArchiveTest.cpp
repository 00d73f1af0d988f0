/*
 * Checks that a cache records archive writes in a file and can later repeat them on another
 * archive. Between BeginWrite and EndWrite each write becomes a record of tag, label and value,
 * and EndWrite closes the list with an end tag. Replay walks the records and calls the matching
 * writes on its target, so the result should equal writing the object there directly. It returns
 * true only when it gets through to the end tag, and reports a damaged file otherwise.
 */
#include "Engine/Archive/CacheArchive.h"
#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using Testing::ArchiveFile;
using Testing::Bytes;

struct Inner : public Archivable
{
    // Empty because these tests only ever write the object.
    void Load(Archive&) override {}
    void Save(Archive& a) const override
    {
        a.WriteInt(L"first", 1);
        a.WriteInt(L"second", 2);
    }
};

// Writes every kind the cache records, a nested block among them.
struct GameStart : public Archivable
{
    void Load(Archive&) override {}
    void Save(Archive& a) const override
    {
        a.WriteInt(L"count", -7);
        a.WriteInt(L"mask", 0xF0F0F0F0u);
        // The cache does not keep the 3. Files ignore a bit count anyway, but a bit stream filled
        // by a replay differs from one written directly.
        a.WriteBits(L"flags", 5, 3);
        a.WriteFloat(L"speed", 0.1f);
        a.WriteDouble(L"seconds", 12.5);
        a.WriteBool(L"isEnabled", true);
        a.WriteString(L"name", L"Ostrel \u00e9", 256);
        a.WriteVector3(L"position", Vector3(1.0f, 2.0f, 3.0f));
        Matrix33 rotation;
        rotation.SetRotationZ(0.5f);
        a.WriteMatrix33(L"rotation", rotation);
        a.WriteMatrix44(L"transform", Matrix44());
        const float four[4] = {1.0f, 2.0f, 3.0f, 4.0f};
        a.WriteFloat4(L"four", four);
        a.WriteIntPair(L"topLeft", Point{3, 4});
        a.WriteIntPair(L"frameSize", IntSize{5, 6});
        a.WriteRect(L"area", Rectangle(10, 20, 110, 70));
        a.WriteColor(L"color", Color(0.0f, 1.0f, 0.0f, 1.0f));
        a.WriteBlock(L"inner", Inner());
        // Follows the block so that a replay which misses the block's end puts this value in the
        // wrong place.
        a.WriteInt(L"after", 3);
    }
};

// Gives the path of a finished cache. EndWrite has to run before the file is used, since a cache
// without its end tag counts as damaged.
std::string WriteCache(const GameStart& object, const std::string& folder)
{
    const std::string path = folder + "/state.cache";
    wchar_t widePath[1024];
    Platform::Utf8ToWide(widePath, 1024, path.c_str());
    CacheArchive cache;
    cache.BeginWrite(widePath);
    object.Save(cache);
    cache.EndWrite();
    return path;
}

// Returns a string that owns its characters, so Widen(path).c_str() is valid until the end of the
// statement it stands in, but must not be stored.
std::wstring Widen(const std::string& path)
{
    wchar_t widePath[1024];
    Platform::Utf8ToWide(widePath, 1024, path.c_str());
    return widePath;
}

} // namespace

TEST(CacheArchiveTest, RecordIsTagLabelAndValue)
{
    Testing::TemporaryFolder folder;
    const std::wstring path = Widen(folder.GetPath() + "/one.cache");
    CacheArchive cache;
    cache.BeginWrite(path.c_str());
    cache.WriteInt(L"count", 7);
    cache.EndWrite();
    // Tag 2 for an int, label length 5, the label as UTF-16 with a terminator the length leaves
    // out, the value 7, and tag 1 for the end: 4 + 4 + 12 + 4 + 4 = 28 bytes.
    const Bytes expected = {0x02, 0, 0,   0, 0x05, 0, 0,    0, 'c', 0, 'o',  0, 'u', 0,
                            'n',  0, 't', 0, 0,    0, 0x07, 0, 0,   0, 0x01, 0, 0,   0};
    EXPECT_EQ(Testing::ReadFileBytes(folder.GetPath() + "/one.cache"), expected);
}

TEST(CacheArchiveTest, ReplayWritesWhatWritingDirectlyWrites)
{
    Testing::TemporaryFolder folder;
    const GameStart object;
    const std::string cachePath = WriteCache(object, folder.GetPath());

    // Runs both file kinds with and without bit-exact output, since the same cache must serve all
    // four combinations.
    for (const bool isBitExact : {false, true})
    {
        for (const int kind : {FileArchiveSystem::KIND_TEXT, FileArchiveSystem::KIND_BINARY})
        {
            SCOPED_TRACE(std::to_string(kind) + (isBitExact ? " bit-exact" : ""));
            ArchiveFile direct;
            // The reference: the object writes itself with no cache in between.
            object.Save(direct.OpenForWrite(kind, isBitExact));
            direct.Close();

            ArchiveFile replayed;
            CacheArchive cache;
            EXPECT_TRUE(cache.Replay(Widen(cachePath).c_str(), replayed.OpenForWrite(kind, isBitExact)));
            replayed.Close();
            EXPECT_EQ(Testing::ReadFileBytes(replayed.GetPath()), Testing::ReadFileBytes(direct.GetPath()));
        }
    }

    // A finished cache replays again, the same each time; bit streams lose only the bit counts.
    Testing::ExpectedReports reports;
    BitStreamArchive first;
    BitStreamArchive second;
    CacheArchive cache;
    cache.Replay(Widen(cachePath).c_str(), first);
    cache.Replay(Widen(cachePath).c_str(), second);
    EXPECT_EQ(first.GetSize(), second.GetSize());
    EXPECT_EQ(Bytes(first.GetData(), first.GetData() + first.GetSize()),
              Bytes(second.GetData(), second.GetData() + second.GetSize()));
    // The double is reported by each bit stream it is replayed into.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"false"}));
}

TEST(CacheArchiveTest, BlockReplaysIntoIndentedTextLines)
{
    Testing::TemporaryFolder folder;
    const std::wstring path = Widen(folder.GetPath() + "/block.cache");
    CacheArchive cache;
    cache.BeginWrite(path.c_str());
    cache.WriteBlock(L"inner", Inner());
    cache.EndWrite();

    ArchiveFile text;
    EXPECT_TRUE(cache.Replay(path.c_str(), text.OpenForWrite(FileArchiveSystem::KIND_TEXT)));
    text.Close();
    // The block's label gets a line of its own and its values are indented by one tab, so the
    // replay must open and close the block on the target, not just pass on the values.
    EXPECT_EQ(text.GetBody(), "inner\r\n\tfirst 1\r\n\tsecond 2\r\n");
}

TEST(CacheArchiveTest, LongStringIsReplayedAsItsFirst255Characters)
{
    Testing::TemporaryFolder folder;
    const std::wstring path = Widen(folder.GetPath() + "/long.cache");
    const std::wstring text(300, L'z');
    CacheArchive cache;
    {
        // Limited to the writing, where the text is cut. The replay below runs after this recorder
        // is gone.
        Testing::ExpectedReports reports;
        cache.BeginWrite(path.c_str());
        cache.WriteString(L"name", text.c_str(), 301);
        cache.EndWrite();
        EXPECT_EQ(reports.GetExpressions(),
                  (std::vector<std::wstring>{L"GetLength( source ) < destination.m_BufferSize", L"! FAILED( hr )"}));
    }
    ArchiveFile replayed;
    cache.Replay(path.c_str(), replayed.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    replayed.Close();
    EXPECT_EQ(replayed.GetBody(), "name \"" + std::string(255, 'z') + "\"\r\n");
}

TEST(CacheArchiveTest, DamagedCacheReplaysWhatItHoldsAndEnds)
{
    Testing::TemporaryFolder folder;
    const std::string cachePath = WriteCache(GameStart(), folder.GetPath());
    // The intact file, which the cases below shorten at chosen places.
    const Bytes whole = Testing::ReadFileBytes(cachePath);

    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    Bytes unknownTag = {0x63, 0, 0, 0};
    // An int record whose label claims 0x7FFFFFFF characters while one is there, so the length
    // cannot be believed before it is compared with the file.
    Bytes hugeLabel = {0x02, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0};
    Bytes deepBlocks;
    // Each round adds 12 bytes: tag 0 for the start of a block, label length 1, then the letter
    // and its terminator. None of the thousand blocks is closed.
    for (int i = 0; i < 1000; ++i)
    {
        deepBlocks.insert(deepBlocks.end(), {0, 0, 0, 0, 1, 0, 0, 0, 'b', 0, 0, 0});
    }
    // The first record, the int "count", is 4 + 4 + 12 + 4 = 24 bytes long, so a cut at 24 falls
    // exactly between records and one at 30 lands in the label length of the second. Dropping the
    // last 4 bytes removes just the end tag.
    const Case cases[] = {
        {"empty", {}},
        {"cut between records (after a crash)", Bytes(whole.begin(), whole.begin() + 24)},
        {"cut inside a record", Bytes(whole.begin(), whole.begin() + 30)},
        {"cut inside the block", Bytes(whole.end() - 20, whole.end())},
        {"no end tag", Bytes(whole.begin(), whole.end() - 4)},
        {"unknown tag", unknownTag},
        {"label longer than the file", hugeLabel},
        {"blocks nested without end", deepBlocks},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        Testing::WriteFileBytes(cachePath, testCase.bytes);
        Testing::ExpectedReports reports;
        ArchiveFile replayed;
        CacheArchive cache;
        // False even when the records present are whole, as in the cut at 24, because the end tag
        // was not reached.
        EXPECT_FALSE(cache.Replay(Widen(cachePath).c_str(), replayed.OpenForWrite(FileArchiveSystem::KIND_TEXT)));
        replayed.Close();
        bool isDamageReported = false;
        // Searches the reports instead of expecting an exact list, as a damaged file may cause
        // others besides this one.
        for (const Testing::RecordedBox& box : reports.Get())
        {
            isDamageReported = isDamageReported || box.text.find(L"is damaged") != std::wstring::npos;
        }
        EXPECT_TRUE(isDamageReported);
        // The cache file has to be closed on the failing paths too.
        EXPECT_EQ(FileSystem::GetOpenFileCount(), 0);
    }
}

TEST(CacheArchiveTest, ReadsAreNotItsBusiness)
{
    Testing::ExpectedReports reports;
    CacheArchive cache;
    int value = 4;
    float number = 2.0f;
    cache.ReadInt(L"x", value);
    cache.ReadFloat(L"y", number);
    // Both variables keep their values: a cache can only be written and replayed, and the two
    // reads together give a single report.
    EXPECT_EQ(value, 4);
    EXPECT_EQ(number, 2.0f);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

} // namespace Yarv
