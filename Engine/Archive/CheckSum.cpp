/*
 * Turns raw 32-bit values, doubles, vectors, matrices and text into 32-bit checksums. The numeric
 * functions lay their data out as 32-bit values and hand them to Calculate, which feeds them to
 * Fletcher32 as 16-bit words, low byte first. Text takes a plain sum instead.
 */
#include "Engine/Archive/CheckSum.h"

#include "Engine/Archive/Utf16_local.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"

namespace Yarv
{

namespace
{

// Words per block: the sums stay far from overflowing 32 bits between folds.
constexpr int BLOCK_WORDS = 360;

} // namespace

CheckSum CheckSum::Calculate(const void* data, int count)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    Fletcher32 fold;
    int words = count > 0 ? 2 * count : 0;
    while (words > 0)
    {
        // Words of 0xFFFF throughout bring sum2 to about 4.282 billion after 360 of them, just
        // below 2^32, so a longer block could wrap.
        const int blockWords = words < BLOCK_WORDS ? words : BLOCK_WORDS;
        words -= blockWords;
        for (int i = 0; i < blockWords; ++i, bytes += 2)
        {
            fold.Add(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8));
        }
        fold.EndBlock();
    }
    return fold.Finish();
}

CheckSum CheckSum::FromDouble(double value)
{
    return Calculate(&value, 2);
}

CheckSum CheckSum::FromString(const wchar_t* text)
{
    // The order of the units does not count: "ab" and "ba" both give 97 + 98 = 195.
    uint32_t sum = 0;
    if (text == nullptr)
    {
        return CheckSum(sum);
    }
    for (const wchar_t* p = text; *p != 0; ++p)
    {
        uint16_t units[2];
        const int unitCount = Utf16::Encode(*p, units);
        for (int i = 0; i < unitCount; ++i)
        {
            sum += units[i];
        }
    }
    return CheckSum(sum);
}

CheckSum CheckSum::FromVector3(const Vector3& vector)
{
    const float values[3] = {vector.x, vector.y, vector.z};
    return Calculate(values, 3);
}

CheckSum CheckSum::FromMatrix33(const Matrix33& matrix)
{
    // The copy fixes order and packing, whatever the matrix's own layout.
    float values[9];
    for (int row = 0; row < 3; ++row)
    {
        const Vector3& r = matrix.GetRow(row);
        values[3 * row + 0] = r.x;
        values[3 * row + 1] = r.y;
        values[3 * row + 2] = r.z;
    }
    return Calculate(values, 9);
}

} // namespace Yarv
