#pragma once

#include <cstdint>

namespace Yarv
{

class Archivable;
class Color;
class Matrix33;
class Matrix44;
class Rectangle;
class SingleLineArchivable;
class Vector3;
struct IntSize;
struct Point;

// An ordered stream of labelled, typed values: the one interface through which every data file,
// user file, save, record, command and network payload is read and written. Four forms implement
// it: text files (labels and values, one per line), binary files and bit streams (values only, in
// call order) and the cache (a recording of writes, replayed later into another archive).
//
// A Load reads exactly what the matching Save wrote, in the same order and of the same kinds; the
// binary forms have no labels to find a value by, so any difference misreads everything after it.
// Callers preset every target: a value that is missing from a text archive is left unchanged.
//
// Outside input. A read that finds the input damaged or exhausted (a short file, the end of a bit
// stream, an impossible count) marks the archive failed; the targets of that read and of every
// later one are left unchanged or zero. Owners of files, commands and packets test HasFailed after
// loading and drop what they read.
class Archive
{
public:
    virtual ~Archive() = 0;

    // Reads a value stored in bitCount bits; forms without packing read a plain int.
    virtual void ReadBits(const wchar_t* label, int& value, int bitCount);
    virtual void ReadColor(const wchar_t* label, Color& color) = 0;
    virtual void ReadRect(const wchar_t* label, Rectangle& rectangle) = 0;
    virtual void ReadIntPair(const wchar_t* label, IntSize& size) = 0;
    virtual void ReadIntPair(const wchar_t* label, Point& point) = 0;
    virtual void ReadFloat4(const wchar_t* label, float (&values)[4]) = 0;
    virtual void ReadMatrix44(const wchar_t* label, Matrix44& matrix) = 0;
    virtual void ReadMatrix33(const wchar_t* label, Matrix33& matrix) = 0;
    virtual void ReadVector3(const wchar_t* label, Vector3& vector) = 0;
    // Reads a text into a buffer of bufferSize characters; never writes past it.
    virtual void ReadString(const wchar_t* label, wchar_t* buffer, int bufferSize) = 0;
    virtual void ReadBool(const wchar_t* label, bool& value) = 0;
    virtual void ReadDouble(const wchar_t* label, double& value) = 0;
    virtual void ReadFloat(const wchar_t* label, float& value) = 0;
    virtual void ReadInt(const wchar_t* label, uint32_t& value) = 0;
    virtual void ReadInt(const wchar_t* label, int& value) = 0;
    virtual void ReadSingleLine(const wchar_t* label, SingleLineArchivable& object) = 0;
    virtual void ReadBlock(const wchar_t* label, Archivable& object) = 0;

    virtual void WriteBits(const wchar_t* label, const int& value, int bitCount);
    virtual void WriteColor(const wchar_t* label, const Color& color) = 0;
    virtual void WriteRect(const wchar_t* label, const Rectangle& rectangle) = 0;
    virtual void WriteIntPair(const wchar_t* label, const IntSize& size) = 0;
    virtual void WriteIntPair(const wchar_t* label, const Point& point) = 0;
    virtual void WriteFloat4(const wchar_t* label, const float (&values)[4]) = 0;
    virtual void WriteMatrix44(const wchar_t* label, const Matrix44& matrix) = 0;
    virtual void WriteMatrix33(const wchar_t* label, const Matrix33& matrix) = 0;
    virtual void WriteVector3(const wchar_t* label, const Vector3& vector) = 0;
    virtual void WriteString(const wchar_t* label, const wchar_t* text, int bufferSize) = 0;
    virtual void WriteBool(const wchar_t* label, const bool& value) = 0;
    virtual void WriteDouble(const wchar_t* label, const double& value) = 0;
    virtual void WriteFloat(const wchar_t* label, const float& value) = 0;
    virtual void WriteInt(const wchar_t* label, const uint32_t& value) = 0;
    virtual void WriteInt(const wchar_t* label, const int& value) = 0;
    virtual void WriteSingleLine(const wchar_t* label, const SingleLineArchivable& object) = 0;
    virtual void WriteBlock(const wchar_t* label, const Archivable& object) = 0;

    // An upper bound on the number of values that can still be read: no value of any kind takes
    // less than one byte of a file or one bit of a stream. Counts read from the input are checked
    // against it before anything is allocated for them.
    virtual int64_t GetMaxRemainingValueCount() const { return INT64_MAX; }

    bool HasFailed() const { return m_HasFailed; }
    void SetFailed() { m_HasFailed = true; }

private:
    bool m_HasFailed = false;
};

} // namespace Yarv
