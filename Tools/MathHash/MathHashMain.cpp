#include "Tools/MathHash/MathHash.h"

#include <cinttypes>
#include <cstdio>

// Prints the hashes of the elementary functions' results and of the random stream's draws and
// fails when one differs from its golden value. Built without optimisation, beside the optimised unit tests that check
// the same constant.

namespace Yarv::Report
{

// This program links only the math sources; the hashed calls never assert.
void AssertFailed(const wchar_t* expression, const wchar_t* file, int line)
{
    std::fprintf(stderr, "%ls(%d): assert! [%ls]\n", file, line, expression);
}

} // namespace Yarv::Report

int main()
{
    using namespace Yarv::MathHash;
    const uint64_t mathHash = ComputeMathHash();
    const uint64_t streamHash = ComputeRandomStreamHash();
    std::printf("math hash 0x%016" PRIX64 ", golden 0x%016" PRIX64 "\n", mathHash, MATH_HASH_GOLDEN);
    std::printf("random stream hash 0x%016" PRIX64 ", golden 0x%016" PRIX64 "\n", streamHash,
                RANDOM_STREAM_HASH_GOLDEN);
    return mathHash == MATH_HASH_GOLDEN && streamHash == RANDOM_STREAM_HASH_GOLDEN ? 0 : 1;
}
