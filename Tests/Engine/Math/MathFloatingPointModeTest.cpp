#include "Engine/Math/Math.h"
#include "Engine/Platform/Os.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

namespace Yarv
{

// Modes that fast-math start-up code or a library may leave behind: each one is reported where a
// game starts and set right, so that a denormal survives again.
TEST(MathFloatingPointModeTest, ChangedModeIsReportedAndRepaired)
{
    struct ModeCase
    {
        const char* name;
        uint32_t bitsSet;
    };
    const ModeCase cases[] = {
        {"flush-to-zero", 0x8000u},
        {"denormals-are-zero", 0x0040u},
        {"both, as fast-math start-up code sets them", 0x8040u},
        {"rounding toward zero", 0x6000u},
        {"rounding up", 0x4000u},
    };
    const uint32_t original = _mm_getcsr();
    for (const ModeCase& mode : cases)
    {
        SCOPED_TRACE(mode.name);
        Platform::SetDeterministicFloatingPointControl();
        _mm_setcsr(_mm_getcsr() | mode.bitsSet);
        Testing::ExpectedReports reports;
        EXPECT_FALSE(Math::EnsureDeterministicFloatingPointMode());
        EXPECT_EQ(reports.GetCount(), 1);
        EXPECT_TRUE(Platform::IsDeterministicFloatingPointControl());
        volatile float tiny = 1e-40f;
        EXPECT_NE(tiny * 1.0f, 0.0f);
    }
    _mm_setcsr(original);
}

TEST(MathFloatingPointModeTest, RightModeIsLeftAloneAndNotReported)
{
    Platform::SetDeterministicFloatingPointControl();
    const uint32_t control = _mm_getcsr();
    EXPECT_TRUE(Math::EnsureDeterministicFloatingPointMode());
    EXPECT_EQ(_mm_getcsr(), control);
}

} // namespace Yarv
