#pragma once

namespace Yarv
{

// The engine's constants, single precision. Functions rather than variables so that an assertion
// can spell them the way the code uses them.
namespace MathConst
{

constexpr float Pi()
{
    return 3.14159265358979323846f;
}
constexpr float TwoPi()
{
    return 6.28318530717958647692f;
}
constexpr float HalfPi()
{
    return 1.57079632679489661923f;
}
constexpr float QuarterPi()
{
    return 0.78539816339744830962f;
}
constexpr float E()
{
    return 2.71828182845904523536f;
}

// The tolerance of the near-zero and near-one tests throughout the engine.
constexpr float ZeroWithErrorTolerance()
{
    return 0.01f;
}

constexpr int BytesPerMegabyte()
{
    return 1048576;
}

} // namespace MathConst

} // namespace Yarv
