#pragma once

namespace Yarv
{

class Vector3;

// Fractal Brownian motion over improved gradient noise: eight octaves, each at lacunarity times
// the frequency of the one before, weighted by frequency^-roughness. Fills procedural textures.
class Fractal
{
public:
    // Shapes each octave's noise value before it is weighted and summed.
    class NoiseModifier
    {
    public:
        virtual ~NoiseModifier() = default;
        virtual float Modify(float noise) const = 0;
    };

    // Turbulence: the absolute value of the noise.
    class TurbulenceNoiseModifier : public NoiseModifier
    {
    public:
        float Modify(float noise) const override;
    };

    Fractal(float octaves, float roughness, float lacunarity);

    float GetValue(const NoiseModifier& modifier, const Vector3& point) const;
    // Blends two periods along z so that the value at z = 0 equals the value at z = 1.
    float GetTileableValueZ(const NoiseModifier& modifier, const Vector3& point) const;
    // Blends four such values so that the result tiles over the unit cube in x, y and z.
    float GetTileableValue(const NoiseModifier& modifier, const Vector3& point) const;

private:
    // The sum always runs this many octaves; the octave count is checked and kept for callers.
    static constexpr int OCTAVE_COUNT = 8;

    float m_Octaves;
    float m_Roughness;
    float m_Lacunarity;
};

} // namespace Yarv
