#pragma once

#include "Engine/Archive/Archive.h"
#include "Engine/DataStructures/DynamicArray.h"

namespace Yarv
{

// The in-memory form for commands and network payloads: every value packed into a byte array bit
// by bit, least significant bit first, with no labels and no padding. Position p is bit p mod 8 of
// byte p div 8. WriteBits values take their bit count; ints and floats 32 bits, bools 1, doubles
// and 64-bit ints 64 (low half first); a string is 8 bits of length in UTF-16 code units, then 32
// bits per unit.
//
// The sender writes into a fresh stream and sends GetSize() bytes from GetData(); the receiver
// builds a stream from the bytes and reads the same values in the same order. A read past the
// stored bytes yields zero, marks the stream failed (HasFailed) and so does every later read, so
// that the command or packet layer can drop the whole message.
class BitStreamArchive : public Archive
{
public:
    BitStreamArchive();
    BitStreamArchive(const void* bytes, int count);

    // Back to position 0; the bytes are kept.
    void Rewind();
    // The bytes that the values written so far occupy: the position rounded up to whole bytes.
    int GetSize() const;
    const unsigned char* GetData() const;
    // The bytes the stream holds (the received bytes, or what the writes grew it to).
    int GetByteCount() const { return m_ByteCount; }

    void ReadBits(const wchar_t* label, int& value, int bitCount) override;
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

    virtual void ReadInt64(const wchar_t* label, int64_t& value);
    virtual void WriteInt64(const wchar_t* label, const int64_t& value);

    // Every value takes at least one bit.
    int64_t GetMaxRemainingValueCount() const override;

    // 2^bitCount - 1: the largest value that bitCount bits hold.
    static uint32_t CreateLargestUInt(int bitCount);

private:
    void WriteRawBits(uint32_t value, int bitCount);
    // Zero, with the stream failed, when fewer than bitCount bits remain.
    uint32_t ReadRawBits(int bitCount);
    int64_t GetPosition() const { return static_cast<int64_t>(m_ByteIndex) * 8 + m_BitIndex; }

    template <typename T, int N>
    void ReadWords(T (&values)[N]);
    template <typename T, int N>
    void WriteWords(const T (&values)[N]);

    // The storage grows by doubling; m_ByteCount is the part in use, grown to exactly the bytes
    // that the written bits need, and every byte of it starts as zero.
    DynamicArray<unsigned char> m_Stream;
    int m_ByteCount = 0;
    int m_ByteIndex = 0;
    int m_BitIndex = 0;
};

} // namespace Yarv
