#pragma once

#include <cstdint>

namespace Yarv
{

class Archive;
class Color;
class Matrix33;
class Matrix44;
class Rectangle;
class Vector3;
struct IntSize;
struct Point;

// The compound kinds as the flat arrays of floats and ints in which every archive form stores
// them: vectors x, y, z; matrices row by row; colours red, green, blue, alpha; rectangles left,
// top, right, bottom; pairs first, second. The one place where the archives meet the value types.
namespace ArchiveValues
{

void Get(const Vector3& vector, float (&values)[3]);
void Set(Vector3& vector, const float (&values)[3]);
void Get(const Matrix33& matrix, float (&values)[9]);
void Set(Matrix33& matrix, const float (&values)[9]);
void Get(const Matrix44& matrix, float (&values)[16]);
void Set(Matrix44& matrix, const float (&values)[16]);
void Get(const Color& color, float (&values)[4]);
void Set(Color& color, const float (&values)[4]);
void Get(const Rectangle& rectangle, int (&values)[4]);
void Set(Rectangle& rectangle, const int (&values)[4]);
void Get(const IntSize& size, int (&values)[2]);
void Set(IntSize& size, const int (&values)[2]);
void Get(const Point& point, int (&values)[2]);
void Set(Point& point, const int (&values)[2]);

// Writes a compound kind given as its flat array (the cache replays its records this way).
void WriteVector3(Archive& archive, const wchar_t* label, const float (&values)[3]);
void WriteMatrix33(Archive& archive, const wchar_t* label, const float (&values)[9]);
void WriteMatrix44(Archive& archive, const wchar_t* label, const float (&values)[16]);
void WriteColor(Archive& archive, const wchar_t* label, const float (&values)[4]);
void WriteRect(Archive& archive, const wchar_t* label, const int (&values)[4]);
void WriteSize(Archive& archive, const wchar_t* label, const int (&values)[2]);
void WritePoint(Archive& archive, const wchar_t* label, const int (&values)[2]);

// The text form of a colour: its ARGB value in lower-case hexadecimal without leading zeros.
const wchar_t* GetColorText(const Color& color);
// Reads a colour from that text; false, with the colour unchanged, when the text holds none.
bool SetColorFromText(Color& color, const wchar_t* text);

inline uint32_t FloatToBits(float value)
{
    uint32_t bits;
    __builtin_memcpy(&bits, &value, sizeof(bits));
    return bits;
}

inline float BitsToFloat(uint32_t bits)
{
    float value;
    __builtin_memcpy(&value, &bits, sizeof(value));
    return value;
}

inline uint64_t DoubleToBits(double value)
{
    uint64_t bits;
    __builtin_memcpy(&bits, &value, sizeof(bits));
    return bits;
}

inline double BitsToDouble(uint64_t bits)
{
    double value;
    __builtin_memcpy(&value, &bits, sizeof(value));
    return value;
}

} // namespace ArchiveValues

} // namespace Yarv
