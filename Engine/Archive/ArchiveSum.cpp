/*
 * Sums 32-bit values as pairs of 16-bit words, and reduces a float or a double to such a sum
 * through its bit pattern.
 */
#include "Engine/Archive/ArchiveSum.h"

#include <cstring>

namespace Yarv::ArchiveSum
{

namespace
{

// As many words as can be added before sum2 could overflow 32 bits; a larger block would lose
// carries.
constexpr int BLOCK_WORDS = 360;

// Adds the carries back into the low half: 0x12345 becomes 0x2345 + 1 = 0x2346.
uint32_t Fold(uint32_t sum)
{
    return (sum & 0xFFFFu) + (sum >> 16);
}

} // namespace

uint32_t Fletcher32(const uint32_t* values, int count)
{
    uint32_t sum1 = 0xFFFFu;
    uint32_t sum2 = 0xFFFFu;
    int wordsLeft = count * 2;
    int wordIndex = 0;
    while (wordsLeft > 0)
    {
        const int blockWords = wordsLeft < BLOCK_WORDS ? wordsLeft : BLOCK_WORDS;
        for (int i = 0; i < blockWords; ++i, ++wordIndex)
        {
            // Word order is that of the values' little-endian bytes, whatever the machine.
            const uint32_t value = values[wordIndex / 2];
            // The low half comes first. For the single value 1 the words are 1 and 0, and the
            // result is 0x00020001.
            sum1 += (wordIndex % 2 == 0) ? (value & 0xFFFFu) : (value >> 16);
            sum2 += sum1;
        }
        sum1 = Fold(sum1);
        sum2 = Fold(sum2);
        wordsLeft -= blockWords;
    }
    // The fold after a block can leave a carry above 16 bits; a second one removes it, so the
    // halves do not overlap when packed.
    sum1 = Fold(sum1);
    sum2 = Fold(sum2);
    return (sum2 << 16) | sum1;
}

// Works on bits, not on numeric value: 0.0 and -0.0 give different sums.
uint32_t FromFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return Fletcher32(&bits, 1);
}

uint32_t FromDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // Low half first, as in the little-endian file.
    const uint32_t words[2] = {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
    return Fletcher32(words, 2);
}

} // namespace Yarv::ArchiveSum
