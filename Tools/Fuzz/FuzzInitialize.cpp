// Compiled into every fuzz target: the game's log stays off standard error, where the sanitizers
// report, unless CALVORIN_FUZZ_LOG is set (the driver's --verbose sets it). libFuzzer calls it once
// before the first input; so does the driver.

#include "Engine/Platform/Os.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Yarv::Platform::SetDebugOutputEnabled(getenv("CALVORIN_FUZZ_LOG") != nullptr);
    return 0;
}
