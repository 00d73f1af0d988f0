#pragma once

#include <cstdint>

namespace Yarv::Utf16
{

// The binary forms store wide text as UTF-16 code units, so that files and packets are the same
// on every platform; in memory a character is one code point.

// The code units of one character: 1 or 2. A value that is no code point is stored as U+FFFD; a
// lone surrogate is kept as it is.
inline int Encode(wchar_t character, uint16_t (&units)[2])
{
    uint32_t codePoint = static_cast<uint32_t>(character);
    if (codePoint > 0x10FFFF)
    {
        codePoint = 0xFFFD;
    }
    if (codePoint < 0x10000)
    {
        units[0] = static_cast<uint16_t>(codePoint);
        return 1;
    }
    codePoint -= 0x10000;
    units[0] = static_cast<uint16_t>(0xD800 + (codePoint >> 10));
    units[1] = static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF));
    return 2;
}

inline int GetLength(const wchar_t* text)
{
    int length = 0;
    for (const wchar_t* p = text; *p != 0; ++p)
    {
        uint16_t units[2];
        length += Encode(*p, units);
    }
    return length;
}

// Decodes code units into a caller's buffer, keeping what fits (bufferSize - 1 characters and the
// terminator) and counting every character, so that the caller can tell a text that was cut.
class Decoder
{
public:
    Decoder(wchar_t* buffer, int bufferSize) : m_Buffer(buffer), m_BufferSize(bufferSize)
    {
        if (m_BufferSize > 0)
        {
            m_Buffer[0] = 0;
        }
    }

    void Push(uint16_t unit)
    {
        if (m_PendingHigh != 0)
        {
            if (unit >= 0xDC00 && unit <= 0xDFFF)
            {
                Emit(0x10000 + ((static_cast<uint32_t>(m_PendingHigh) - 0xD800) << 10) + (unit - 0xDC00u));
                m_PendingHigh = 0;
                return;
            }
            Emit(m_PendingHigh);
            m_PendingHigh = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            m_PendingHigh = unit;
            return;
        }
        Emit(unit);
    }

    // Flushes a lone high surrogate and terminates the buffer.
    void Finish()
    {
        if (m_PendingHigh != 0)
        {
            Emit(m_PendingHigh);
            m_PendingHigh = 0;
        }
        if (m_BufferSize > 0)
        {
            m_Buffer[m_StoredCount] = 0;
        }
    }

    // Every character decoded, stored or not.
    int GetCharacterCount() const { return m_CharacterCount; }

private:
    void Emit(uint32_t codePoint)
    {
        if (m_StoredCount < m_BufferSize - 1)
        {
            m_Buffer[m_StoredCount++] = codePoint == 0 ? static_cast<wchar_t>(0xFFFD) : static_cast<wchar_t>(codePoint);
        }
        ++m_CharacterCount;
    }

    wchar_t* m_Buffer;
    int m_BufferSize;
    int m_StoredCount = 0;
    int m_CharacterCount = 0;
    uint16_t m_PendingHigh = 0;
};

} // namespace Yarv::Utf16
