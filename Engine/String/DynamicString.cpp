/*
 * Keeps a text in one owned heap buffer, which the constructor's append creates and the later
 * calls rely on. Text is added through Append; Assign is a Clear followed by an Append, so a text
 * that fits reuses the buffer, and Read goes through Assign.
 */
#include "Engine/String/DynamicString.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

DynamicString::DynamicString(const wchar_t* text) : m_Buffer(nullptr), m_BufferSize(0)
{
    Append(text);
}

DynamicString::~DynamicString()
{
    delete[] m_Buffer;
    m_Buffer = nullptr;
    m_BufferSize = 0;
}

void DynamicString::Append(const wchar_t* text)
{
    const int currentLength = m_Buffer != nullptr ? String::GetLength(m_Buffer) : 0;
    // The 1 is for the terminator: "abc" with "de" appended needs 2 + 1 + 3 = 6 characters.
    const int newSize = String::GetLength(text) + 1 + currentLength;
    wchar_t* pOldBuffer = nullptr;
    if (newSize > m_BufferSize)
    {
        wchar_t* pNewBuffer = new wchar_t[newSize];
        if (m_Buffer != nullptr)
        {
            String::Copy(StringBuffer(pNewBuffer, newSize), m_Buffer);
        }
        else
        {
            ASSERT(newSize > 0);
            // String::Append looks for the terminator to find where to write, so a new buffer must
            // hold an empty text first.
            pNewBuffer[0] = 0;
        }
        pOldBuffer = m_Buffer;
        m_Buffer = pNewBuffer;
        m_BufferSize = newSize;
    }
    String::Append(GetStringBuffer(), text);
    // Freed only now: the text may be this string's own.
    delete[] pOldBuffer;
}

void DynamicString::Clear()
{
    ASSERT(m_Buffer != NULL);
    ASSERT(m_BufferSize > 0);
    if (m_Buffer != nullptr && m_BufferSize > 0)
    {
        m_Buffer[0] = 0;
    }
}

void DynamicString::Assign(const wchar_t* text)
{
    // Clear would empty the source before Append could read it.
    if (text == m_Buffer)
    {
        return;
    }
    Clear();
    Append(text);
}

void DynamicString::ConvertNewlineEscapes()
{
    if (m_Buffer == nullptr)
    {
        Clear();
        return;
    }
    // The text only shrinks, so it is rewritten in place: the write position never passes the
    // read position.
    int write = 0;
    for (int read = 0; m_Buffer[read] != 0; ++write)
    {
        // The character at read + 1 is at most the terminator, so a lone backslash at the end is
        // copied as it is.
        if (m_Buffer[read] == L'\\' && m_Buffer[read + 1] == L'n')
        {
            m_Buffer[write] = L'\n';
            read += 2;
        }
        else
        {
            m_Buffer[write] = m_Buffer[read];
            ++read;
        }
    }
    m_Buffer[write] = 0;
}

void DynamicString::Read(Archive& archive, const wchar_t* label)
{
    FixedString<1024> text;
    archive.ReadString(label, text.GetText(), 1024);
    Assign(text);
}

} // namespace Yarv
