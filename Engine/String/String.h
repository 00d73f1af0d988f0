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

// printf-style formatting into the destination, bounded by its capacity. An overlong text is
// cut to m_BufferSize - 1 characters, terminated, and reported as "! FAILED( hr )".
//
// Directives have their wide meaning: %s prints a wide text (a const wchar_t* or any class with
// GetText()), %S a narrow UTF-8 text; either letter prints a text of either kind, since the
// argument knows its own. %c prints a character; %d %i %u %o %x %X integers; %f %F %e %E %g %G
// %a %A doubles (floats widen); %p pointers; %% a percent sign. Flags "-+ #0", widths,
// precisions and '*' for either work as in the C library, and every number is printed by the C
// library itself, so the digits, rounding, "-0", "inf" and "nan" are exactly the C library's.
// Length modifiers (h, l, ll, L, I64, ...) are accepted and ignored: an integer is read at the
// width of the argument that was passed (an int's for narrower types, as the C promotions widen
// them), signed for %d and %i, unsigned for the others; so a long long prints whole with %d.
//
// Arguments come as a counted list, so nothing is ever read that was not passed:
// - a directive with no argument left, or with an argument of a kind it cannot print (a text for
//   %d, an integer for %f, a number for %s), writes nothing at all, padding included; the
//   argument is still used up, so later directives keep their own arguments;
// - a '*' whose argument is missing or not an integer makes its directive write nothing;
// - an unknown directive ("%y", "%!") is written out as it stands and takes no argument; an
//   unfinished one at the end of the format ("100%") writes nothing;
// - %n takes its argument and writes nothing (nothing is ever written through an argument);
// - a null text prints "(null)", and a character 0 prints as nothing.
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

// Scans a text as the C library's wide scanner does, for the directives data files use:
// - blanks in the format match any run of blanks in the text, none included; any other
//   character must match itself; %% matches a percent sign after any blanks;
// - %d %i %u %o %x %X read integers, %f %e %g %a (and their capitals) read floating-point numbers
//   (decimal, hexadecimal, inf, infinity, nan); all of them skip leading blanks; %c reads one
//   character without skipping; a width limits the characters read; '*' reads without storing;
//   length modifiers are accepted and ignored, the output's own type deciding what is stored
//   (a float is rounded once, straight from the text);
// - an integer outside the range of its output fails its conversion (the C scanner would wrap it
//   to another number); a directive whose output is missing or of another kind (an int for %f)
//   fails too; %s, %[ and %n are not read.
// Scanning stops at the first failure; the outputs converted up to there keep their values, the
// others are untouched. Returns the number of outputs stored, or -1 when the text ended before
// anything was stored (the C library's EOF).
int ScanV(const wchar_t* text, const wchar_t* format, const ScanArgumentList& outputs);

template <typename... Outputs>
int ScanCount(const wchar_t* text, const wchar_t* format, Outputs*... outputs)
{
    const ScanArgument list[sizeof...(Outputs) + 1] = {ScanArgument(outputs)...,
                                                       ScanArgument(static_cast<int*>(nullptr))};
    return ScanV(text, format, ScanArgumentList{list, static_cast<int>(sizeof...(Outputs))});
}

// Reports "result == N" unless the scan stored all N outputs.
void CheckScanCount(int result, int expected);

// ScanCount of 1 to 8 outputs that asserts that every one of them was stored; returns the count.
template <typename... Outputs>
requires(sizeof...(Outputs) >= 1 && sizeof...(Outputs) <= 8) int Scan(const wchar_t* text, const wchar_t* format,
                                                                      Outputs*... outputs)
{
    const int result = ScanCount(text, format, outputs...);
    CheckScanCount(result, static_cast<int>(sizeof...(Outputs)));
    return result;
}

} // namespace String

} // namespace Yarv
