#pragma once

#include "Engine/Archive/FileArchive.h"

namespace Yarv
{

// The compact file form: the values in call order as little-endian bytes, with no labels, no
// nesting marks and no separators. Ints 4 bytes, floats 4, doubles 8, bools 1; a string is a
// 4-byte count of UTF-16 code units and the units; compound kinds are their floats or ints in
// order. Labels are ignored, so a reader must read exactly the kinds its writer wrote.
//
// A short read (a damaged or truncated file) is reported once by the file layer and marks the
// archive failed; every later read leaves its target unchanged.
class BinaryFileArchive : public FileArchive
{
public:
    BinaryFileArchive(File* pFile, bool isBitExact) : FileArchive(pFile, isBitExact) {}

    void ReadColor(const wchar_t* label, Color& color) override;
    void ReadRect(const wchar_t* label, Rectangle& rectangle) override;
    void ReadIntPair(const wchar_t* label, IntSize& size) override;
    void ReadIntPair(const wchar_t* label, Point& point) override;
    void ReadFloat4(const wchar_t* label, float (&values)[4]) override;
    void ReadMatrix44(const wchar_t* label, Matrix44& matrix) override;
    void ReadMatrix33(const wchar_t* label, Matrix33& matrix) override;
    void ReadVector3(const wchar_t* label, Vector3& vector) override;
    void ReadString(const wchar_t* label, wchar_t* buffer, int bufferSize) override;
    void ReadBool(const wchar_t* label, bool& value) override;
    void ReadDouble(const wchar_t* label, double& value) override;
    void ReadFloat(const wchar_t* label, float& value) override;
    void ReadInt(const wchar_t* label, uint32_t& value) override;
    void ReadInt(const wchar_t* label, int& value) override;
    void ReadSingleLine(const wchar_t* label, SingleLineArchivable& object) override;
    void ReadBlock(const wchar_t* label, Archivable& object) override;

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
    // False, with the archive failed, when the file ended before count bytes.
    bool ReadBytes(void* data, int count);
    // One little-endian 32-bit word, outside the running sum (its caller knows what it holds).
    bool ReadWord(uint32_t& value);
    void WriteBytes(const void* data, int count);

    template <int N>
    void ReadFloats(const wchar_t* label, float (&values)[N])
    {
        for (float& value : values)
        {
            ReadFloat(label, value);
        }
    }

    template <int N>
    void WriteFloats(const wchar_t* label, const float (&values)[N])
    {
        for (const float& value : values)
        {
            WriteFloat(label, value);
        }
    }

    template <int N>
    void ReadInts(const wchar_t* label, int (&values)[N])
    {
        for (int& value : values)
        {
            ReadInt(label, value);
        }
    }

    template <int N>
    void WriteInts(const wchar_t* label, const int (&values)[N])
    {
        for (const int& value : values)
        {
            WriteInt(label, value);
        }
    }
};

} // namespace Yarv
