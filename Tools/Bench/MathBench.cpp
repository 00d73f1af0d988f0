/*
 * Times the engine's scalar maths, three C library calls, and vector, matrix and quaternion
 * operations with Google Benchmark. The scalar runs and the vector normalisation read arguments
 * from a table filled before timing; the others start from fixed values. The macro turns one
 * expression into a function and its registration, with RunUnary as the shared loop. Each loop
 * hands its result to DoNotOptimize, without which the compiler could drop the work.
 */
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace Yarv
{

namespace
{

// Must stay a power of two: the loops wrap their index with ARGUMENT_COUNT - 1 as a bit mask, and
// BM_Vector3Normalize also writes that mask out as 1023.
constexpr int ARGUMENT_COUNT = 1024;

// Arguments spread over [low, high), the same in every run.
template <typename T>
struct Arguments
{
    T m_Values[ARGUMENT_COUNT];

    Arguments(double low, double high)
    {
        uint32_t state = 12345;
        for (T& value : m_Values)
        {
            state = state * 1664525u + 1013904223u;
            // Only the top 24 bits are used, as the low bits of such a generator repeat after
            // short periods. The first state is 87628868, which shifts to 342300, a fraction of
            // about 0.0204: the range -10 to 10 then gives about -9.59.
            value = static_cast<T>(low + (high - low) * (state >> 8) * (1.0 / 16777216.0));
        }
    }
};

template <typename T, typename F>
void RunUnary(benchmark::State& state, double low, double high, F function)
{
    const Arguments<T> arguments(low, high);
    int index = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(function(arguments.m_Values[index]));
        index = (index + 1) & (ARGUMENT_COUNT - 1);
    }
}

} // namespace

// The expression sees its argument as x, of the given type, so a float row calls with a float.
// Commas inside a call's parentheses do not split the macro's arguments.
#define YARV_UNARY_BENCHMARK(name, type, low, high, expression)                                                        \
    static void BM_##name(benchmark::State& state)                                                                     \
    {                                                                                                                  \
        RunUnary<type>(state, low, high, [](type x) { return expression; });                                           \
    }                                                                                                                  \
    BENCHMARK(BM_##name)

YARV_UNARY_BENCHMARK(MathSinDouble, double, -10.0, 10.0, Math::Sin(x));
// The spread is linear, not logarithmic, so about nine in ten of these arguments lie above 1e299.
YARV_UNARY_BENCHMARK(MathSinDoubleHuge, double, 1e10, 1e300, Math::Sin(x));
YARV_UNARY_BENCHMARK(MathSinFloat, float, -10.0, 10.0, Math::Sin(x));
YARV_UNARY_BENCHMARK(MathCosFloat, float, -10.0, 10.0, Math::Cos(x));
YARV_UNARY_BENCHMARK(MathTanFloat, float, -1.5, 1.5, Math::Tan(x));
YARV_UNARY_BENCHMARK(MathASinFloat, float, -1.0, 1.0, Math::ASin(x));
YARV_UNARY_BENCHMARK(MathACosFloat, float, -1.0, 1.0, Math::ACos(x));
YARV_UNARY_BENCHMARK(MathATanFloat, float, -10.0, 10.0, Math::ATan(x));
YARV_UNARY_BENCHMARK(MathATan2Float, float, -10.0, 10.0, Math::ATan2(x, 1.5f - x));
// The range stays inside what a double can hold: e to the power x overflows just above 709. The
// float row stops at 80 because a float overflows near 88.
YARV_UNARY_BENCHMARK(MathExpDouble, double, -700.0, 700.0, Math::Exp(x));
YARV_UNARY_BENCHMARK(MathExpFloat, float, -80.0, 80.0, Math::Exp(x));
YARV_UNARY_BENCHMARK(MathLogDouble, double, 1e-3, 1e3, Math::Log(x));
YARV_UNARY_BENCHMARK(MathLogFloat, float, 1e-3, 1e3, Math::Log(x));
YARV_UNARY_BENCHMARK(MathPowDouble, double, 0.1, 10.0, Math::Pow(x, 1.7));
YARV_UNARY_BENCHMARK(MathPowFloat, float, 0.1, 10.0, Math::Pow(x, -0.7f));
YARV_UNARY_BENCHMARK(MathFModFloat, float, -1000.0, 1000.0, Math::FMod(x, 6.2831855f));
YARV_UNARY_BENCHMARK(MathSqrtFloat, float, 0.0, 1000.0, Math::Sqrt(x));
// The C library on the same arguments, for comparison.
YARV_UNARY_BENCHMARK(LibcSinFloat, float, -10.0, 10.0, std::sin(x));
YARV_UNARY_BENCHMARK(LibcSinDouble, double, -10.0, 10.0, std::sin(x));
YARV_UNARY_BENCHMARK(LibcPowDouble, double, 0.1, 10.0, std::pow(x, 1.7));

static void BM_Vector3Normalize(benchmark::State& state)
{
    const Arguments<float> arguments(-10.0, 10.0);
    int index = 0;
    for (auto _ : state)
    {
        Vector3 v(arguments.m_Values[index], arguments.m_Values[(index + 1) & 1023],
                  arguments.m_Values[(index + 2) & 1023]);
        benchmark::DoNotOptimize(v.Normalize());
        // A step of 3 shares no factor with 1024, so all 1024 starting places come up before one
        // repeats.
        index = (index + 3) & (ARGUMENT_COUNT - 1);
    }
}
BENCHMARK(BM_Vector3Normalize);

static void BM_Vector3TimesMatrix33(benchmark::State& state)
{
    Matrix33 m;
    m.SetOrientation(Vector3(0.3f, 0.2f, 1.0f), Vector3(0.0f, 1.0f, 0.1f));
    Vector3 v(1.0f, 2.0f, 3.0f);
    for (auto _ : state)
    {
        // Each product takes the previous result as its input, so the multiplications form a chain
        // and cannot overlap: this times latency, not throughput.
        benchmark::DoNotOptimize(v = v * m);
    }
}
BENCHMARK(BM_Vector3TimesMatrix33);

static void BM_Matrix33Product(benchmark::State& state)
{
    Matrix33 a, b;
    a.SetRotationZ(0.3f);
    b.SetOrientation(Vector3(0.3f, 0.2f, 1.0f), Vector3(0.0f, 1.0f, 0.1f));
    for (auto _ : state)
    {
        a *= b;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Matrix33Product);

static void BM_Matrix33SetOrientation(benchmark::State& state)
{
    Matrix33 m;
    const Vector3 forward(0.3f, 0.2f, 1.0f);
    const Vector3 up(0.0f, 1.0f, 0.1f);
    for (auto _ : state)
    {
        m.SetOrientation(forward, up);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_Matrix33SetOrientation);

static void BM_Matrix33RotateTowards(benchmark::State& state)
{
    Matrix33 target;
    target.SetOrientation(Vector3(1.0f, 0.2f, 0.3f), Vector3(0.0f, 1.0f, 0.0f));
    for (auto _ : state)
    {
        // Built anew in each iteration, so that nothing a call does to it carries over and each
        // turn starts from the same place. Its construction is timed too.
        Matrix33 current;
        benchmark::DoNotOptimize(Matrix33::RotateTowards(target, current, 0.01f));
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(BM_Matrix33RotateTowards);

static void BM_QuaternionSlerp(benchmark::State& state)
{
    const Quaternion from(0.0f, 0.0f, 0.0f, 1.0f);
    const Quaternion to(0.0f, 0.6f, 0.0f, 0.8f);
    float t = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Quaternion::Slerp(to, from, t));
        t = t > 1.0f ? 0.0f : t + 0.001f;
    }
}
BENCHMARK(BM_QuaternionSlerp);

} // namespace Yarv
