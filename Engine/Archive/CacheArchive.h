#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"

namespace Yarv
{

class File;

// A write-only archive that records every write, with its label, kind and value, into a cache
// file, so that the same writes can be replayed later into any other archive: a writer produces
// its output once, early, and decides later in which form and under which name the final file is
// written (the game keeps the state at the start of a record this way).
//
// The cache file: records of a 4-byte tag and its data, little-endian, no header. A label or a
// string is a 4-byte length in UTF-16 code units, the units and a terminating zero unit. Tag 0
// opens a block (label, then the block's records, then tag 1); tag 1 ends a block and the file;
// tags 2 to 15 are the value kinds (see the write operations).
//
// A replay stops at the end of the file, at a failed read or at an unknown tag and reports the
// cache as damaged: a cache cut short by a crash replays what it holds and then ends.
class CacheArchive : public Archive
{
public:
    enum Tag
    {
        TAG_BLOCK = 0,
        TAG_END = 1,
        TAG_INT = 2,
        TAG_UNSIGNED_INT = 3,
        TAG_FLOAT = 4,
        TAG_DOUBLE = 5,
        TAG_BOOL = 6,
        TAG_STRING = 7,
        TAG_VECTOR3 = 8,
        TAG_MATRIX33 = 9,
        TAG_MATRIX44 = 10,
        TAG_FLOAT4 = 11,
        TAG_POINT = 12,
        TAG_SIZE = 13,
        TAG_RECT = 14,
        TAG_COLOR = 15,
    };

    struct ReplayState;

    // One recorded block, replayed into whatever archive saves it.
    class ArchivableNode : public Archivable
    {
    public:
        ArchivableNode(File* pFile, ReplayState* pState) : m_pFile(pFile), m_pState(pState) {}

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

    private:
        File* m_pFile;
        ReplayState* m_pState;
    };

    CacheArchive() = default;
    ~CacheArchive() override;

    CacheArchive(const CacheArchive&) = delete;
    CacheArchive& operator=(const CacheArchive&) = delete;

    void BeginWrite(const wchar_t* path);
    void EndWrite();
    bool IsWriting() const { return m_pWriteFile != nullptr; }

    // Replays the whole cache file into the target; false when the file could not be opened or was
    // damaged (then everything before the damage has been replayed).
    bool Replay(const wchar_t* path, Archive& target);

    // A cache is written, never read: the reads that would need a value report it, the others do
    // nothing.
    void ReadBits(const wchar_t* label, int& value, int bitCount) override;
    void ReadColor(const wchar_t* label, Color& color) override {}
    void ReadRect(const wchar_t* label, Rectangle& rectangle) override {}
    void ReadIntPair(const wchar_t* label, IntSize& size) override {}
    void ReadIntPair(const wchar_t* label, Point& point) override {}
    void ReadFloat4(const wchar_t* label, float (&values)[4]) override {}
    void ReadMatrix44(const wchar_t* label, Matrix44& matrix) override {}
    void ReadMatrix33(const wchar_t* label, Matrix33& matrix) override {}
    void ReadVector3(const wchar_t* label, Vector3& vector) override {}
    void ReadString(const wchar_t* label, wchar_t* buffer, int bufferSize) override {}
    void ReadBool(const wchar_t* label, bool& value) override {}
    void ReadDouble(const wchar_t* label, double& value) override {}
    void ReadFloat(const wchar_t* label, float& value) override {}
    void ReadInt(const wchar_t* label, uint32_t& value) override;
    void ReadInt(const wchar_t* label, int& value) override;
    void ReadSingleLine(const wchar_t* label, SingleLineArchivable& object) override;
    void ReadBlock(const wchar_t* label, Archivable& object) override;

    void WriteBits(const wchar_t* label, const int& value, int bitCount) override;
    void WriteColor(const wchar_t* label, const Color& color) override;
    void WriteRect(const wchar_t* label, const Rectangle& rectangle) override;
    void WriteIntPair(const wchar_t* label, const IntSize& size) override;
    void WriteIntPair(const wchar_t* label, const Point& point) override;
    void WriteFloat4(const wchar_t* label, const float (&values)[4]) override;
    void WriteMatrix44(const wchar_t* label, const Matrix44& matrix) override;
    void WriteMatrix33(const wchar_t* label, const Matrix33& matrix) override;
    void WriteVector3(const wchar_t* label, const Vector3& vector) override;
    void WriteString(const wchar_t* label, const wchar_t* text, int bufferSize) override;
    void WriteBool(const wchar_t* label, const bool& value) override;
    void WriteDouble(const wchar_t* label, const double& value) override;
    void WriteFloat(const wchar_t* label, const float& value) override;
    void WriteInt(const wchar_t* label, const uint32_t& value) override;
    void WriteInt(const wchar_t* label, const int& value) override;
    void WriteSingleLine(const wchar_t* label, const SingleLineArchivable& object) override;
    void WriteBlock(const wchar_t* label, const Archivable& object) override;

private:
    void WriteTag(Tag tag);
    void WriteWord(uint32_t word);
    void WriteText(const wchar_t* text);
    void WriteRecord(Tag tag, const wchar_t* label, const uint32_t* words, int wordCount);

    File* m_pWriteFile = nullptr;
};

} // namespace Yarv
