/*
 * Checks the gradient noise and the fractal sum built on it through properties rather than stored
 * values: zeros at whole coordinates, bounds, repetition and tiling. The last test passes bad
 * constructor arguments and reads back the reported checks.
 */
#include "Engine/Math/Fractal.h"
#include "Engine/Math/Vector3.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Yarv
{

TEST(FractalTest, NoiseVanishesOnTheLatticeAndStaysInRange)
{
    // Whole coordinates on both sides of zero, so rounding down of negative values is covered too.
    for (int i = -3; i <= 3; ++i)
    {
        EXPECT_EQ(Math::ImprovedNoise(Vector3(static_cast<float>(i), 2.0f, static_cast<float>(-i))), 0.0f);
    }
    float smallest = 0.0f, largest = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        // Unequal steps keep the samples off a regular pattern; x runs to about 274, past the
        // 256-cell period, and y starts at -40.
        const float value = Math::ImprovedNoise(Vector3(i * 0.137f, i * 0.0731f - 40.0f, i * 0.291f));
        smallest = std::fmin(smallest, value);
        largest = std::fmax(largest, value);
    }
    EXPECT_GE(smallest, -1.0f);
    EXPECT_LE(largest, 1.0f);
    EXPECT_LT(smallest, -0.3f); // it does vary
    EXPECT_GT(largest, 0.3f);
    // Periodic over 256 cells.
    EXPECT_EQ(Math::ImprovedNoise(Vector3(0.25f, 0.5f, 0.75f)), Math::ImprovedNoise(Vector3(256.25f, 0.5f, 0.75f)));
}

TEST(FractalTest, ValueAtTheOriginIsZero)
{
    const Fractal fractal(8.0f, 1.0f, 2.0f);
    const Fractal::TurbulenceNoiseModifier turbulence;
    // The origin stays a lattice point however it is scaled, so each octave adds zero.
    EXPECT_EQ(fractal.GetValue(turbulence, Vector3(0, 0, 0)), 0.0f);
    EXPECT_GT(fractal.GetValue(turbulence, Vector3(0.3f, 0.6f, 0.1f)), 0.0f);
}

TEST(FractalTest, TileableValueTiles)
{
    const Fractal fractal(8.0f, 1.0f, 2.0f);
    const Fractal::TurbulenceNoiseModifier turbulence;
    const float a = 0.37f, b = 0.61f;
    // A tile is one unit wide: opposite faces must agree on each axis in turn.
    EXPECT_NEAR(fractal.GetTileableValue(turbulence, Vector3(0, a, b)),
                fractal.GetTileableValue(turbulence, Vector3(1, a, b)), 1e-6f);
    EXPECT_NEAR(fractal.GetTileableValue(turbulence, Vector3(a, 0, b)),
                fractal.GetTileableValue(turbulence, Vector3(a, 1, b)), 1e-6f);
    EXPECT_NEAR(fractal.GetTileableValue(turbulence, Vector3(a, b, 0)),
                fractal.GetTileableValue(turbulence, Vector3(a, b, 1)), 1e-6f);
}

TEST(FractalTest, ConstructorChecksItsArguments)
{
    Testing::ExpectedReports reports;
    // Both arguments are out of range, and the first report does not stop the second check.
    const Fractal fractal(0.0f, 1.5f, 2.0f);
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"m_Octaves > 0.f", L"m_Roughness >= 0.f && m_Roughness <= 1.f"}));
}

} // namespace Yarv
