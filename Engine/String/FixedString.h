/*
 * Wraps an inline array of N characters and writes texts through the String functions, which get
 * the capacity along with the pointer from GetStringBuffer. GetLength and Append depend on a
 * terminator inside the array. The writable GetText and operator[] bypass the bounds, so their
 * callers must stay below N and leave a terminator.
 */
#pragma once

#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"

namespace Yarv
{

// A text held in an inline array of N characters: never touches the heap. At most N - 1
// characters fit; a longer text is reported and cut.
template <int N>
class FixedString
{
public:
    static constexpr int BUFFER_SIZE = N;

    FixedString()
    {
        ASSERT(BUFFER_SIZE > 0);
        m_Buffer[0] = 0;
    }

    FixedString(const wchar_t* s)
    {
        // Terminated before the null check, so a null source leaves an empty text.
        m_Buffer[0] = 0;
        ASSERT(s != NULL);
        if (s != nullptr)
        {
            String::Copy(GetStringBuffer(), s);
        }
    }

    // Takes fewer than count characters if the text ends sooner; first must lie within s.
    FixedString(const wchar_t* s, int first, int count)
    {
        m_Buffer[0] = 0;
        ASSERT(s != NULL);
        if (s != nullptr)
        {
            String::CopySubString(GetStringBuffer(), s, first, count);
        }
    }

    FixedString(const FixedString& other) { String::Copy(GetStringBuffer(), other.m_Buffer); }

    FixedString& operator=(const FixedString& other)
    {
        // String::Copy reports a source that is its own destination, so self-assignment is
        // skipped.
        if (this != &other)
        {
            String::Copy(GetStringBuffer(), other.m_Buffer);
        }
        return *this;
    }

    FixedString& operator=(const wchar_t* s)
    {
        if (s != m_Buffer)
        {
            String::Copy(GetStringBuffer(), s);
        }
        return *this;
    }

    // For texts from outside the program: cut silently to what fits.
    void AssignTruncated(const wchar_t* s)
    {
        const int length = String::GetLength(s);
        // The count leaves room for the terminator: with N = 8, a text of 10 characters is cut to
        // 7 without a report.
        String::CopySubString(GetStringBuffer(), s, 0, length < N - 1 ? length : N - 1);
    }

    void Clear() { m_Buffer[0] = 0; }
    void Append(const wchar_t* s) { String::Append(GetStringBuffer(), s); }

    StringBuffer GetStringBuffer() { return StringBuffer(m_Buffer, N); }

    const wchar_t* GetText() const { return m_Buffer; }
    wchar_t* GetText() { return m_Buffer; }
    operator const wchar_t*() const { return m_Buffer; }

    int GetLength() const { return String::GetLength(m_Buffer); }
    bool IsEmpty() const { return m_Buffer[0] == 0; }

    bool operator==(const wchar_t* s) const { return String::IsEqual(m_Buffer, s); }

    wchar_t& operator[](int i) { return m_Buffer[i]; }
    wchar_t operator[](int i) const { return m_Buffer[i]; }

private:
    wchar_t m_Buffer[N];
};

} // namespace Yarv
