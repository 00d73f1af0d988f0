/*
 * Checks that the floating-point control state is the one the simulation's determinism depends on
 * and sets it when it is not.
 */
#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Platform/Os.h"

namespace Yarv::Math
{

bool EnsureDeterministicFloatingPointMode()
{
    const bool isDeterministic = Platform::IsDeterministicFloatingPointControl();
    ASSERT_TEXT(isDeterministic, L"The floating-point mode is not round to nearest without flush-to-zero and "
                                 L"denormals-are-zero: the simulation would lose determinism");
    if (!isDeterministic)
    {
        Platform::SetDeterministicFloatingPointControl();
    }
    // False reports the state found on entry, although the mode has been set by now.
    return isDeterministic;
}

} // namespace Yarv::Math
