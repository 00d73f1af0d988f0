#pragma once

#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"

#include <bit>
#include <cstdint>

// Hashes of the elementary functions' results over a fixed list of arguments and of the random
// stream's draws. The same build must give the same hashes at every optimisation level and on
// every machine; the unit tests check them in the optimised build, the MathHash program in a build
// without optimisation, both against the golden constants below. A deliberate change to a
// function or to the stream changes a hash: update its constant.

namespace Yarv::MathHash
{

constexpr uint64_t MATH_HASH_GOLDEN = 0x096346F009B68DC7ULL;
constexpr uint64_t RANDOM_STREAM_HASH_GOLDEN = 0x530FFD2DEF13CFCEULL;

// FNV-1a over 64-bit words.
class Hasher
{
public:
    void Add(uint64_t word)
    {
        for (int i = 0; i < 8; ++i)
        {
            m_Hash ^= (word >> (8 * i)) & 0xFF;
            m_Hash *= 0x100000001B3ULL;
        }
    }
    void Add(double value) { Add(std::bit_cast<uint64_t>(value)); }
    void Add(float value) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value))); }
    void Add(int value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    uint64_t GetHash() const { return m_Hash; }

private:
    uint64_t m_Hash = 0xCBF29CE484222325ULL;
};

// Arguments spread over [low, high), from a fixed integer sequence.
class ArgumentSequence
{
public:
    explicit ArgumentSequence(uint64_t seed) : m_State(seed) {}

    double Next(double low, double high)
    {
        m_State = m_State * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(m_State >> 11) * 0x1p-53;
        return low + unit * (high - low);
    }

private:
    uint64_t m_State;
};

inline uint64_t ComputeMathHash()
{
    constexpr int COUNT = 2000;
    Hasher hasher;
    ArgumentSequence arguments(2026);

    static const double SPECIAL[] = {0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     0.5,
                                     -0.5,
                                     2.0,
                                     1e-310,
                                     -1e-310,
                                     1e-300,
                                     1e300,
                                     -1e300,
                                     710.0,
                                     -746.0,
                                     1e22,
                                     1e308,
                                     3.141592653589793,
                                     1.5707963267948966,
                                     1e-8,
                                     0x1p20,
                                     0x1p1023,
                                     1.0 / 0.0,
                                     -1.0 / 0.0,
                                     0.0 / 0.0};
    for (const double x : SPECIAL)
    {
        hasher.Add(Math::Sin(x));
        hasher.Add(Math::Cos(x));
        hasher.Add(Math::Tan(x));
        hasher.Add(Math::ASin(x));
        hasher.Add(Math::ACos(x));
        hasher.Add(Math::ATan(x));
        hasher.Add(Math::Exp(x));
        hasher.Add(Math::Log(x));
        for (const double y : SPECIAL)
        {
            hasher.Add(Math::ATan2(x, y));
            hasher.Add(Math::Pow(x, y));
            hasher.Add(Math::FMod(x, y));
        }
    }

    for (int i = 0; i < COUNT; ++i)
    {
        const double angle = arguments.Next(-20.0, 20.0);
        const double huge = arguments.Next(-1e12, 1e12);
        const double unit = arguments.Next(-1.0, 1.0);
        const double wide = arguments.Next(-50.0, 50.0);
        const double positive = arguments.Next(0.0, 1000.0);
        const double exponent = arguments.Next(-700.0, 700.0);
        const double y = arguments.Next(-30.0, 30.0);
        hasher.Add(Math::Sin(angle));
        hasher.Add(Math::Cos(angle));
        hasher.Add(Math::Tan(angle));
        hasher.Add(Math::Sin(huge));
        hasher.Add(Math::Cos(huge));
        hasher.Add(Math::ASin(unit));
        hasher.Add(Math::ACos(unit));
        hasher.Add(Math::ATan(wide));
        hasher.Add(Math::ATan2(wide, y));
        hasher.Add(Math::Exp(exponent));
        hasher.Add(Math::Log(positive));
        hasher.Add(Math::Pow(positive, y));
        hasher.Add(Math::FMod(huge, wide));

        const float angleF = static_cast<float>(angle);
        const float unitF = static_cast<float>(unit);
        const float wideF = static_cast<float>(wide);
        const float positiveF = static_cast<float>(positive);
        const float yF = static_cast<float>(y);
        hasher.Add(Math::Sin(angleF));
        hasher.Add(Math::Cos(angleF));
        hasher.Add(Math::Tan(angleF));
        hasher.Add(Math::ASin(unitF));
        hasher.Add(Math::ACos(unitF));
        hasher.Add(Math::ATan(wideF));
        hasher.Add(Math::ATan2(wideF, yF));
        hasher.Add(Math::Exp(static_cast<float>(exponent / 8.0)));
        hasher.Add(Math::Log(positiveF));
        hasher.Add(Math::Pow(positiveF, yF / 4.0f));
        hasher.Add(Math::FMod(static_cast<float>(huge / 1e6), wideF));
        hasher.Add(Math::Sqrt(positiveF));
    }
    return hasher.GetHash();
}

// The first million unit floats after seeding with 1, then mixed draws from a seed whose sequence
// runs past the end of the shuffle table.
inline uint64_t ComputeRandomStreamHash()
{
    Hasher hasher;
    RandomStream stream;
    stream.Seed(1);
    for (int i = 0; i < 1000000; ++i)
    {
        hasher.Add(stream.GetUnitFloat());
    }
    RandomStream mixed;
    mixed.Seed(5735);
    for (int i = 0; i < 2000; ++i)
    {
        hasher.Add(mixed.GetFloat(-1.0f, 1.0f));
        hasher.Add(mixed.GetInt(-100, 100));
        hasher.Add(mixed.GetNormal());
    }
    return hasher.GetHash();
}

} // namespace Yarv::MathHash
