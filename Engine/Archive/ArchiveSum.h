#pragma once

#include <cstdint>

namespace Yarv
{

// The running sum that a file archive keeps of the values it reads. Two machines that read the same
// data file get the same sum, so a peer can prove it plays with the same constants without sending
// the file. Ints add their values; floats, doubles and bools add the conversions below; strings add
// their UTF-16 code units in the binary form and nothing in the text form. All sums wrap at 32 bits.
namespace ArchiveSum
{

// A Fletcher-32 over the 2 x count little-endian 16-bit words of the values, in blocks of 360
// words; 0xFFFFFFFF for no values. The simulation's checksums of floats and vectors are the same
// function, so a value sums alike wherever it is taken.
uint32_t Fletcher32(const uint32_t* values, int count);

uint32_t FromFloat(float value);
uint32_t FromDouble(double value);
inline uint32_t FromBool(bool value)
{
    return value ? 1u : 0u;
}

} // namespace ArchiveSum

} // namespace Yarv
