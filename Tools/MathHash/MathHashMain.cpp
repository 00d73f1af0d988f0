#include "Tools/MathHash/MathHash.h"

#include <cinttypes>
#include <cstdio>

// Prints the hash of the elementary functions' results and fails when it differs from the
// golden one. Built without optimisation, beside the optimised unit tests that check the same
// constant.

namespace Yarv::Report
{

// This program links only the math sources; the hashed arguments never assert.
void AssertFailed(const wchar_t* expression, const wchar_t* file, int line)
{
    std::fprintf(stderr, "%ls(%d): assert! [%ls]\n", file, line, expression);
}

} // namespace Yarv::Report

int main()
{
    const uint64_t hash = Yarv::MathHash::ComputeMathHash();
    std::printf("math hash 0x%016" PRIX64 ", golden 0x%016" PRIX64 "\n", hash, Yarv::MathHash::MATH_HASH_GOLDEN);
    return hash == Yarv::MathHash::MATH_HASH_GOLDEN ? 0 : 1;
}
