#pragma once

#include "Engine/String/String.h"

namespace Yarv
{

class Archive;

// A text in a heap buffer that grows to fit: for texts of unknown length that are stored once and
// read often (the localised strings, list items). The buffer grows to exactly the size asked for
// and never shrinks. Each string owns its buffer; strings are not copied.
class DynamicString
{
public:
    // Starts without a buffer, then appends the text, so even "" leaves a buffer of one character.
    explicit DynamicString(const wchar_t* text = L"");
    virtual ~DynamicString();

    DynamicString(const DynamicString&) = delete;
    DynamicString& operator=(const DynamicString&) = delete;

    // Grows the buffer to the exact size needed, then appends.
    void Append(const wchar_t* text);
    // Empties the text and keeps the buffer.
    void Clear();
    void Assign(const wchar_t* text);
    // Reads the text under the label (at most 1023 characters) and assigns it.
    void Read(Archive& archive, const wchar_t* label);
    // Turns each backslash followed by 'n' into one line feed.
    void ConvertNewlineEscapes();

    const wchar_t* GetText() const { return m_Buffer != nullptr ? m_Buffer : L""; }
    operator const wchar_t*() const { return GetText(); }
    int GetLength() const { return String::GetLength(GetText()); }
    // The capacity in characters, the terminator included.
    int GetBufferSize() const { return m_BufferSize; }
    StringBuffer GetStringBuffer() { return StringBuffer(m_Buffer, m_BufferSize); }

private:
    wchar_t* m_Buffer;
    int m_BufferSize;
};

} // namespace Yarv
