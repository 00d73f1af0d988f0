/*
 * Converts the engine's compound value types to and from flat arrays of floats or ints. An archive
 * reader fills an array with Get, overwrites it from its input and puts it back with Set; a writer
 * needs only Get. The Write functions go the other way: they build the value from its array and
 * hand it to an archive's typed method. The element order here is the stored order, so changing it
 * in one function breaks its partner, and changing it in both breaks existing files.
 */
#include "Engine/Archive/ArchiveValues_local.h"

#include "Engine/Archive/Archive.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"

namespace Yarv::ArchiveValues
{

void Get(const Vector3& vector, float (&values)[3])
{
    values[0] = vector.x;
    values[1] = vector.y;
    values[2] = vector.z;
}

void Set(Vector3& vector, const float (&values)[3])
{
    vector.x = values[0];
    vector.y = values[1];
    vector.z = values[2];
}

// Goes through the matrix's (row, column) access, so the stored order does not depend on how the
// matrix lays out its memory. Row 1, column 2 lands in values[5].
void Get(const Matrix33& matrix, float (&values)[9])
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            values[row * 3 + column] = matrix(row, column);
        }
    }
}

// Uses the same index formula as Get; the two must change together, or matrices come back
// transposed or scrambled.
void Set(Matrix33& matrix, const float (&values)[9])
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            matrix(row, column) = values[row * 3 + column];
        }
    }
}

// The stride is 4 here: row 2, column 3 lands in values[11].
void Get(const Matrix44& matrix, float (&values)[16])
{
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            values[row * 4 + column] = matrix(row, column);
        }
    }
}

void Set(Matrix44& matrix, const float (&values)[16])
{
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            matrix(row, column) = values[row * 4 + column];
        }
    }
}

// Alpha comes last here, unlike in the text form, where it leads.
void Get(const Color& color, float (&values)[4])
{
    values[0] = color.r;
    values[1] = color.g;
    values[2] = color.b;
    values[3] = color.a;
}

void Set(Color& color, const float (&values)[4])
{
    color.r = values[0];
    color.g = values[1];
    color.b = values[2];
    color.a = values[3];
}

// Stores the four edges, not a position with a width and height.
void Get(const Rectangle& rectangle, int (&values)[4])
{
    values[0] = rectangle.m_Left;
    values[1] = rectangle.m_Top;
    values[2] = rectangle.m_Right;
    values[3] = rectangle.m_Bottom;
}

void Set(Rectangle& rectangle, const int (&values)[4])
{
    rectangle.m_Left = values[0];
    rectangle.m_Top = values[1];
    rectangle.m_Right = values[2];
    rectangle.m_Bottom = values[3];
}

// IntSize and Point have the same flat form, two ints, so stored pairs do not show which type they
// came from.
void Get(const IntSize& size, int (&values)[2])
{
    values[0] = size.width;
    values[1] = size.height;
}

void Set(IntSize& size, const int (&values)[2])
{
    size.width = values[0];
    size.height = values[1];
}

void Get(const Point& point, int (&values)[2])
{
    values[0] = point.x;
    values[1] = point.y;
}

void Set(Point& point, const int (&values)[2])
{
    point.x = values[0];
    point.y = values[1];
}

namespace
{

// Value must be named by the caller, while Element and N follow from the array. The Set overload
// for that type does the filling, so an array of the wrong length or element type does not
// compile.
template <typename Value, typename Element, int N>
Value MakeValue(const Element (&values)[N])
{
    Value value;
    Set(value, values);
    return value;
}

} // namespace

// Taking plain numbers lets a caller replay a value without including the header of its type.
void WriteVector3(Archive& archive, const wchar_t* label, const float (&values)[3])
{
    archive.WriteVector3(label, MakeValue<Vector3>(values));
}

void WriteMatrix33(Archive& archive, const wchar_t* label, const float (&values)[9])
{
    archive.WriteMatrix33(label, MakeValue<Matrix33>(values));
}

void WriteMatrix44(Archive& archive, const wchar_t* label, const float (&values)[16])
{
    archive.WriteMatrix44(label, MakeValue<Matrix44>(values));
}

void WriteColor(Archive& archive, const wchar_t* label, const float (&values)[4])
{
    archive.WriteColor(label, MakeValue<Color>(values));
}

void WriteRect(Archive& archive, const wchar_t* label, const int (&values)[4])
{
    archive.WriteRect(label, MakeValue<Rectangle>(values));
}

// Shares the archive method name WriteIntPair with WritePoint; the type built here selects the
// overload.
void WriteSize(Archive& archive, const wchar_t* label, const int (&values)[2])
{
    archive.WriteIntPair(label, MakeValue<IntSize>(values));
}

void WritePoint(Archive& archive, const wchar_t* label, const int (&values)[2])
{
    archive.WriteIntPair(label, MakeValue<Point>(values));
}

const wchar_t* GetColorText(const Color& color)
{
    return color.ToHexString();
}

// The result must be checked, since a text that holds no colour leaves the old one in place.
bool SetColorFromText(Color& color, const wchar_t* text)
{
    return Color::Read(color, text);
}

} // namespace Yarv::ArchiveValues
