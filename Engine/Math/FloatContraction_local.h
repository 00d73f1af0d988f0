#pragma once

// Included first by every math source: the results must not depend on whether a multiply and an
// add are fused, so contraction is off here whatever flags the build passes (a build that misses
// -ffp-contract=off, or targets a processor with fused multiply-add, still computes the same
// bits). Each compiler is told in its own words.

#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif
