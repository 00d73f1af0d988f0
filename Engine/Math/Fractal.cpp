/*
 * Sums eight octaves of gradient noise, each shaped by the caller's modifier, and blends shifted
 * copies of that sum into tileable values. GetTileableValue calls GetTileableValueZ four times,
 * which calls GetValue twice, so one fully tileable sample costs 64 noise evaluations. The blend
 * weights expect coordinates in [0, 1].
 */
#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/Fractal.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Vector3.h"

namespace Yarv
{

float Fractal::TurbulenceNoiseModifier::Modify(float noise) const
{
    return Math::Abs(noise);
}

Fractal::Fractal(float octaves, float roughness, float lacunarity)
    : m_Octaves(octaves), m_Roughness(roughness), m_Lacunarity(lacunarity)
{
    ASSERT(m_Octaves > 0.f);
    ASSERT(m_Roughness >= 0.f && m_Roughness <= 1.f);
}

float Fractal::GetValue(const NoiseModifier& modifier, const Vector3& point) const
{
    Vector3 octavePoint = point;
    float sum = 0.0f;
    float frequency = 1.0f;
    for (int octave = 0; octave < OCTAVE_COUNT; ++octave)
    {
        const float noise = Math::Clamp(Math::ImprovedNoise(octavePoint), -1.0f, 1.0f);
        // With lacunarity 2 and roughness 0.5 the weights run 1, 0.707, 0.5 and so on; roughness 0
        // weights all octaves equally. The sum is not normalised.
        const float weight = Math::Pow(frequency, -m_Roughness);
        sum = sum + weight * modifier.Modify(noise);
        octavePoint *= m_Lacunarity;
        frequency = frequency * m_Lacunarity;
    }
    return sum;
}

float Fractal::GetTileableValueZ(const NoiseModifier& modifier, const Vector3& point) const
{
    const float z = point.z;
    // At z = 0 only the first term counts, at z = 1 only the second, and both then sample z = 0.
    return (1.0f - z) * GetValue(modifier, point) + z * GetValue(modifier, Vector3(point.x, point.y, z - 1.0f));
}

float Fractal::GetTileableValue(const NoiseModifier& modifier, const Vector3& point) const
{
    const float x = point.x;
    const float y = point.y;
    const float z = point.z;
    const float a = GetTileableValueZ(modifier, Vector3(x, y, z));
    const float b = GetTileableValueZ(modifier, Vector3(x - 1.0f, y, z));
    const float c = GetTileableValueZ(modifier, Vector3(x - 1.0f, y - 1.0f, z));
    const float d = GetTileableValueZ(modifier, Vector3(x, y - 1.0f, z));
    // Bilinear weights that add up to 1. At x = 1, y = 0 only b remains, sampled at x = 0, which
    // is what a gives at the opposite edge.
    return (1.0f - x) * (1.0f - y) * a + x * (1.0f - y) * b + x * y * c + (1.0f - x) * y * d;
}

} // namespace Yarv
