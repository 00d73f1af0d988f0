/*
 * Computes gradient noise by hashing the eight corners of the lattice cell around a point and
 * blending their gradient contributions. ImprovedNoise splits each coordinate into a cell index
 * and a fraction; the index drives chained lookups in the permutation table, while the fraction
 * feeds Gradient and, through Fade, the Lerp weights. The table is filled once and only read
 * afterwards.
 */
#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/Math.h"

#include "Engine/Math/Vector3.h"

// Gradient noise on the integer lattice with the published reference permutation, so that the
// procedural textures look the same as everywhere else this noise is used.

namespace Yarv::Math
{

namespace
{

// The permutation of 0 to 255, twice in a row so that an index up to 511 needs no wrapping.
struct NoisePermutation
{
    int m_Values[512];

    NoisePermutation()
    {
        static constexpr unsigned char PERMUTATION[256] = {
            151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
            69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
            94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
            171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
            60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
            1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
            164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
            255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
            119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
            19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
            238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
            181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
            222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
        for (int i = 0; i < 256; ++i)
        {
            m_Values[i] = PERMUTATION[i];
            m_Values[256 + i] = PERMUTATION[i];
        }
    }
};

// Filled by a constructor during static initialisation, so static objects in other sources must
// not count on it in their own constructors.
const NoisePermutation g_NoisePermutation;

// 6t^5 - 15t^4 + 10t^3: 0 at t = 0, 0.5 at 0.5 and 1 at 1. Its first and second derivatives vanish
// at both ends, which hides the seams between cells.
inline float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
inline float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// The gradient picked by the low four bits of the hash, dotted with (x, y, z).
inline float Gradient(int hash, float x, float y, float z)
{
    // Each gradient has two components of 1 or -1 and one of 0: hash 0 gives x + y, hash 14 gives
    // y - x. Codes 12 to 15 repeat four of the twelve directions to fill sixteen.
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

} // namespace

float ImprovedNoise(const Vector3& point)
{
    const int* const p = g_NoisePermutation.m_Values;
    const int floorX = Floor(point.x);
    const int floorY = Floor(point.y);
    const int floorZ = Floor(point.z);
    // The mask also wraps negative cells (-1 becomes 255), so the noise repeats every 256 units
    // along each axis.
    const int cellX = floorX & 255;
    const int cellY = floorY & 255;
    const int cellZ = floorZ & 255;
    // Taken from the unmasked floor: -0.25 has floor -1 and fraction 0.75. Coordinates must fit
    // the int range, since Floor gives INT_MIN beyond it and the difference would no longer be a
    // fraction.
    const float x = point.x - static_cast<float>(floorX);
    const float y = point.y - static_cast<float>(floorY);
    const float z = point.z - static_cast<float>(floorZ);
    const float u = Fade(x);
    const float v = Fade(y);
    const float w = Fade(z);

    // A table value plus a cell index is at most 255 + 255 = 510, so even the + 1 lookups end at
    // 511, the last entry. The first letter of each name selects the x side, the second the y
    // side.
    const int a = p[cellX] + cellY;
    const int aa = p[a] + cellZ;
    const int ab = p[a + 1] + cellZ;
    const int b = p[cellX + 1] + cellY;
    const int ba = p[b] + cellZ;
    const int bb = p[b + 1] + cellZ;

    // Blends along x, then y, then z. Each corner receives the offset from itself to the point,
    // hence the - 1.0f on the far sides; the + 1 on the hash selects the far z side.
    return Lerp(
        w,
        Lerp(v, Lerp(u, Gradient(p[aa], x, y, z), Gradient(p[ba], x - 1.0f, y, z)),
             Lerp(u, Gradient(p[ab], x, y - 1.0f, z), Gradient(p[bb], x - 1.0f, y - 1.0f, z))),
        Lerp(v, Lerp(u, Gradient(p[aa + 1], x, y, z - 1.0f), Gradient(p[ba + 1], x - 1.0f, y, z - 1.0f)),
             Lerp(u, Gradient(p[ab + 1], x, y - 1.0f, z - 1.0f), Gradient(p[bb + 1], x - 1.0f, y - 1.0f, z - 1.0f))));
}

} // namespace Yarv::Math
