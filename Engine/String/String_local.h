#pragma once

// Helpers shared by the formatter and the scanner.

namespace Yarv::String::Local
{

inline bool IsDecimalDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

// Skips the length modifiers of a directive (h, hh, l, ll, L, q, j, z, t, I, I32, I64): the type
// of the argument or output decides the size, so they carry nothing the directive needs.
inline void SkipLengthModifiers(const wchar_t*& p)
{
    for (;;)
    {
        const wchar_t character = *p;
        if (character == L'h' || character == L'l' || character == L'L' || character == L'q' || character == L'j' ||
            character == L'z' || character == L't')
        {
            ++p;
        }
        else if (character == L'I')
        {
            const bool isSized = (p[1] == L'6' && p[2] == L'4') || (p[1] == L'3' && p[2] == L'2');
            p += isSized ? 3 : 1;
        }
        else
        {
            return;
        }
    }
}

} // namespace Yarv::String::Local
