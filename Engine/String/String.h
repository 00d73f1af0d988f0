#pragma once

#include "Engine/String/FormatArgument.h"

namespace Yarv
{

// The destination of every writing string operation: a buffer and its capacity in characters,
// the terminating 0 included. It owns nothing.
struct StringBuffer
{
    wchar_t* m_Buffer;
    int m_BufferSize;

    StringBuffer(wchar_t* buffer, int bufferSize) : m_Buffer(buffer), m_BufferSize(bufferSize) {}

    template <int N>
    StringBuffer(wchar_t (&buffer)[N]) : m_Buffer(buffer), m_BufferSize(N)
    {
    }
};

// The string library: free functions on raw, null-terminated wide texts. Every write is bounded
// by the destination's capacity; a text that does not fit is reported and cut, never written past
// the end.
namespace String
{

int GetLength(const wchar_t* text);
int GetLengthOfRange(const wchar_t* pStringBegin, const wchar_t* pStringEnd);
int Compare(const wchar_t* s1, const wchar_t* s2);
bool IsEqual(const wchar_t* s1, const wchar_t* s2);
bool IsEqualNoCase(const wchar_t* s1, const wchar_t* s2);

void Copy(const StringBuffer& destination, const wchar_t* source);
void CopySubString(const StringBuffer& destination, const wchar_t* source, int iFirst, int nCount);
void Append(const StringBuffer& destination, const wchar_t* source);
void AppendChar(wchar_t character, const StringBuffer& destination);
void AppendRepeated(int count, const StringBuffer& destination, const wchar_t* source);
void Insert(const StringBuffer& destination, int position, wchar_t character);
void Replace(const StringBuffer& destination, const wchar_t* search, const wchar_t* replacement);

const wchar_t* Find(const wchar_t* text, const wchar_t* search);
wchar_t* Find(wchar_t* text, const wchar_t* search);
const wchar_t* FindChar(const wchar_t* text, wchar_t character);
wchar_t* FindChar(wchar_t* text, wchar_t character);
const wchar_t* FindLastChar(const wchar_t* text);
wchar_t* FindLastChar(wchar_t* text);

wchar_t ToUpper(wchar_t character);
wchar_t* ToLower(wchar_t* text);
bool IsSpace(wchar_t character);
bool IsDigit(wchar_t character);
bool IsAlphaNumeric(wchar_t character);
bool IsWhitespace(const wchar_t* text);
wchar_t* Tokenize(wchar_t* text, const wchar_t* delimiters);
int GetNameDistance(const wchar_t* a, const wchar_t* b);

long ToInt(const wchar_t* text);
float ToFloat(const wchar_t* text);

// printf-style formatting with the wide meaning of the directives: %s is a wide text, %S a
// narrow one. Overflow cuts the text to the capacity and reports "! FAILED( hr )".
void FormatV(const StringBuffer& destination, const wchar_t* format, const FormatArgumentList& arguments);

template <typename... Arguments>
void Format(const StringBuffer& destination, const wchar_t* format, const Arguments&... arguments)
{
    const FormatArgument list[sizeof...(Arguments) + 1] = {FormatArgument(arguments)..., FormatArgument(0)};
    FormatV(destination, format, FormatArgumentList{list, static_cast<int>(sizeof...(Arguments))});
}

// Formats into one buffer of 2,400 characters per thread; the text stays valid until the next
// call on the same thread.
const wchar_t* FormatStaticV(const wchar_t* format, const FormatArgumentList& arguments);

template <typename... Arguments>
const wchar_t* FormatStatic(const wchar_t* format, const Arguments&... arguments)
{
    const FormatArgument list[sizeof...(Arguments) + 1] = {FormatArgument(arguments)..., FormatArgument(0)};
    return FormatStaticV(format, FormatArgumentList{list, static_cast<int>(sizeof...(Arguments))});
}

// swscanf-style scanning; returns the number of converted fields.
int ScanV(const wchar_t* text, const wchar_t* format, const ScanArgumentList& outputs);

template <typename... Outputs>
int ScanCount(const wchar_t* text, const wchar_t* format, Outputs*... outputs)
{
    const ScanArgument list[sizeof...(Outputs)] = {ScanArgument(outputs)...};
    return ScanV(text, format, ScanArgumentList{list, static_cast<int>(sizeof...(Outputs))});
}

} // namespace String

} // namespace Yarv
