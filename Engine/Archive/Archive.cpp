/*
 * Lets archive forms without bit packing store packed ints as plain ints, ignoring bitCount.
 */
#include "Engine/Archive/Archive.h"

namespace Yarv
{

// A pure virtual destructor still needs a body, because derived destructors call it.
Archive::~Archive() = default;

void Archive::ReadBits(const wchar_t* label, int& value, int bitCount)
{
    ReadInt(label, value);
}

void Archive::WriteBits(const wchar_t* label, const int& value, int bitCount)
{
    WriteInt(label, value);
}

} // namespace Yarv
