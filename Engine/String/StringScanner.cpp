#include "Engine/String/String.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/String_local.h"

#include <charconv>
#include <cstdlib>
#include <string>

// The scanner behind String::Scan. It reads values from data files, so it must be safe on any
// text: it never reads past the terminator, never writes an output it was not given, and stops at
// the first thing it cannot match.

namespace Yarv::String
{

namespace
{

constexpr int END_OF_INPUT = -1;

// Number texts shorter than this are converted from a narrow copy on the stack; longer ones (only
// a run of thousands of digits makes one) from a copy on the heap.
constexpr int NARROW_NUMBER_SIZE = 1024;

constexpr int UNLIMITED_WIDTH = 0x7FFFFFFF;

int GetDigitValue(wchar_t character)
{
    if (character >= L'0' && character <= L'9')
    {
        return character - L'0';
    }
    if (character >= L'a' && character <= L'z')
    {
        return character - L'a' + 10;
    }
    if (character >= L'A' && character <= L'Z')
    {
        return character - L'A' + 10;
    }
    return 99;
}

bool IsHexDigit(wchar_t character)
{
    return GetDigitValue(character) < 16;
}

// The input text with a field width: characters past the width, like those past the terminator,
// read as 0. Every look-ahead goes through At, which never reads past the terminator because it
// is only asked for a position after characters that matched (and so were not 0).
class Field
{
public:
    Field(const wchar_t* p, int width) : m_p(p), m_Width(width) {}
    wchar_t At(int i) const { return i < m_Width ? m_p[i] : 0; }

    bool MatchesWordNoCase(int start, const char* word) const
    {
        for (int i = 0; word[i] != 0; ++i)
        {
            const wchar_t character = At(start + i);
            if (character != word[i] && character != word[i] - (L'a' - L'A'))
            {
                return false;
            }
        }
        return true;
    }

private:
    const wchar_t* m_p;
    int m_Width;
};

// The length of the number text at the start of the field, in the forms the C library's
// conversion to double accepts (decimal, hexadecimal, inf, infinity, nan, nan(chars)); 0 when
// there is none.
int MatchFloatText(const Field& field)
{
    int n = 0;
    if (field.At(n) == L'+' || field.At(n) == L'-')
    {
        ++n;
    }
    if (field.MatchesWordNoCase(n, "inf"))
    {
        n += 3;
        return field.MatchesWordNoCase(n, "inity") ? n + 5 : n;
    }
    if (field.MatchesWordNoCase(n, "nan"))
    {
        n += 3;
        if (field.At(n) == L'(')
        {
            int k = n + 1;
            while (GetDigitValue(field.At(k)) < 36 || field.At(k) == L'_')
            {
                ++k;
            }
            if (field.At(k) == L')')
            {
                n = k + 1;
            }
        }
        return n;
    }

    // A 0x prefix commits the text to hexadecimal: without digits after it there is no number,
    // as with the C scanner, which cannot take back the two characters it read.
    const bool isHex = field.At(n) == L'0' && (field.At(n + 1) == L'x' || field.At(n + 1) == L'X');
    bool (*isDigit)(wchar_t) = isHex ? IsHexDigit : Local::IsDecimalDigit;
    if (isHex)
    {
        n += 2;
    }
    int digitCount = 0;
    for (; isDigit(field.At(n)); ++n)
    {
        ++digitCount;
    }
    if (field.At(n) == L'.')
    {
        int k = n + 1;
        for (; isDigit(field.At(k)); ++k)
        {
            ++digitCount;
        }
        if (digitCount > 0)
        {
            n = k;
        }
    }
    if (digitCount == 0)
    {
        return 0;
    }
    const wchar_t exponent = field.At(n);
    if (isHex ? (exponent == L'p' || exponent == L'P') : (exponent == L'e' || exponent == L'E'))
    {
        int k = n + 1;
        if (field.At(k) == L'+' || field.At(k) == L'-')
        {
            ++k;
        }
        if (Local::IsDecimalDigit(field.At(k)))
        {
            while (Local::IsDecimalDigit(field.At(k)))
            {
                ++k;
            }
            n = k;
        }
    }
    return n;
}

// Converts a matched number text of the given length as the C library does (a float output is
// rounded once, straight from the text, as the C scanner rounds it).
template <typename Value>
Value ConvertFloatText(const wchar_t* p, int length)
{
    // The matched text alone is converted, never the characters after it: a field width ends the
    // number however long it is.
    char shortText[NARROW_NUMBER_SIZE];
    std::string longText;
    char* narrow = shortText;
    if (length >= NARROW_NUMBER_SIZE)
    {
        longText.resize(static_cast<size_t>(length) + 1);
        narrow = longText.data();
    }
    for (int i = 0; i < length; ++i)
    {
        narrow[i] = static_cast<char>(p[i]); // the matched forms are plain ASCII
    }
    narrow[length] = 0;

    // Plain decimal texts, nearly all of them, take the fast correctly rounded conversion of the
    // standard library, which gives the same value; anything it declines (a value out of range, a
    // hexadecimal text, inf, nan) goes to the C library.
    const char* first = narrow[0] == '+' ? narrow + 1 : narrow;
    const char* digits = first[0] == '-' ? first + 1 : first;
    const bool isPlainDecimal =
        (Local::IsDecimalDigit(digits[0]) && digits[1] != 'x' && digits[1] != 'X') || digits[0] == '.';
    if (isPlainDecimal)
    {
        Value value;
        const std::from_chars_result result = std::from_chars(first, narrow + length, value);
        if (result.ec == std::errc() && result.ptr == narrow + length)
        {
            return value;
        }
    }
    if constexpr (sizeof(Value) == sizeof(float))
    {
        return strtof(narrow, nullptr);
    }
    else
    {
        return strtod(narrow, nullptr);
    }
}

// An integer as read from the text: its sign and magnitude, and whether the magnitude overflowed
// 64 bits.
struct ScannedInteger
{
    bool isNegative = false;
    unsigned long long magnitude = 0;
    bool isTooLarge = false;
};

// Reads an integer in the base of the conversion (%i finds it from a 0x or 0 prefix); returns the
// number of characters read, 0 when there is no number.
int MatchInteger(const Field& field, wchar_t conversion, ScannedInteger& result)
{
    int n = 0;
    if (field.At(n) == L'+' || field.At(n) == L'-')
    {
        result.isNegative = field.At(n) == L'-';
        ++n;
    }
    int base = 10;
    if (conversion == L'o')
    {
        base = 8;
    }
    const bool mayHavePrefix = conversion == L'x' || conversion == L'X' || conversion == L'i';
    if (mayHavePrefix && field.At(n) == L'0' && (field.At(n + 1) == L'x' || field.At(n + 1) == L'X') &&
        IsHexDigit(field.At(n + 2)))
    {
        base = 16;
        n += 2;
    }
    else if (conversion == L'x' || conversion == L'X')
    {
        base = 16;
    }
    else if (conversion == L'i' && field.At(n) == L'0')
    {
        base = 8;
    }

    const int firstDigit = n;
    for (; GetDigitValue(field.At(n)) < base; ++n)
    {
        const unsigned digit = static_cast<unsigned>(GetDigitValue(field.At(n)));
        if (result.magnitude > (~0ull - digit) / static_cast<unsigned>(base))
        {
            result.isTooLarge = true;
        }
        else
        {
            result.magnitude = result.magnitude * static_cast<unsigned>(base) + digit;
        }
    }
    return n > firstDigit ? n : 0;
}

// Stores a scanned integer into an integer output. A signed conversion (%d, %i) takes values
// within the output's signed range, an unsigned one (%u, %o, %x) values within its unsigned range,
// a minus sign negating them modulo the output's size as the C library does. A value outside the
// range is not stored and fails the conversion: the C scanner would wrap it to a different number.
bool StoreInteger(const ScanArgument& output, bool isSignedConversion, const ScannedInteger& value)
{
    int bits;
    switch (output.GetType())
    {
        case ScanArgument::TYPE_INT:
        case ScanArgument::TYPE_UNSIGNED_INT:
            bits = 32;
            break;
        case ScanArgument::TYPE_LONG_LONG:
            bits = 64;
            break;
        default:
            return false;
    }
    if (value.isTooLarge)
    {
        return false;
    }
    const unsigned long long largestUnsigned = bits == 64 ? ~0ull : (1ull << bits) - 1;
    const unsigned long long largestPositive = largestUnsigned >> 1;
    if (isSignedConversion)
    {
        if (value.magnitude > largestPositive + (value.isNegative ? 1 : 0))
        {
            return false;
        }
    }
    else if (value.magnitude > largestUnsigned)
    {
        return false;
    }
    const unsigned long long bitsValue =
        (value.isNegative ? 0ull - value.magnitude : value.magnitude) & largestUnsigned;

    switch (output.GetType())
    {
        case ScanArgument::TYPE_INT:
            *static_cast<int*>(output.GetOutput()) = static_cast<int>(static_cast<unsigned>(bitsValue));
            break;
        case ScanArgument::TYPE_UNSIGNED_INT:
            *static_cast<unsigned*>(output.GetOutput()) = static_cast<unsigned>(bitsValue);
            break;
        default:
            if (output.IsLong())
            {
                *static_cast<long*>(output.GetOutput()) = static_cast<long>(bitsValue);
            }
            else
            {
                *static_cast<long long*>(output.GetOutput()) = static_cast<long long>(bitsValue);
            }
            break;
    }
    return true;
}

bool StoreFloat(const ScanArgument& output, const wchar_t* p, int length)
{
    switch (output.GetType())
    {
        case ScanArgument::TYPE_FLOAT:
            *static_cast<float*>(output.GetOutput()) = ConvertFloatText<float>(p, length);
            return true;
        case ScanArgument::TYPE_DOUBLE:
            *static_cast<double*>(output.GetOutput()) = ConvertFloatText<double>(p, length);
            return true;
        default:
            return false;
    }
}

bool IsIntegerConversion(wchar_t conversion)
{
    return conversion == L'd' || conversion == L'i' || conversion == L'u' || conversion == L'o' || conversion == L'x' ||
           conversion == L'X';
}

bool IsFloatConversion(wchar_t conversion)
{
    return conversion == L'f' || conversion == L'F' || conversion == L'e' || conversion == L'E' || conversion == L'g' ||
           conversion == L'G' || conversion == L'a' || conversion == L'A';
}

void SkipSpace(const wchar_t*& p)
{
    while (IsSpace(*p))
    {
        ++p;
    }
}

} // namespace

int ScanV(const wchar_t* text, const wchar_t* format, const ScanArgumentList& outputs)
{
    const wchar_t* in = text != nullptr ? text : L"";
    const wchar_t* f = format != nullptr ? format : L"";
    int converted = 0;
    int nextOutput = 0;
    // The C scanner's answer when the input ends before anything was converted.
    const auto endOfInput = [&converted]() { return converted == 0 ? END_OF_INPUT : converted; };

    while (*f != 0)
    {
        if (IsSpace(*f))
        {
            while (IsSpace(*f))
            {
                ++f;
            }
            SkipSpace(in);
            continue;
        }
        if (*f != L'%' || f[1] == L'%')
        {
            // A literal character, or %% for a literal percent sign after any blanks.
            if (*f == L'%')
            {
                ++f;
                SkipSpace(in);
            }
            if (*in == 0)
            {
                return endOfInput();
            }
            if (*in != *f)
            {
                return converted;
            }
            ++in;
            ++f;
            continue;
        }

        ++f;
        const bool isSuppressed = *f == L'*';
        if (isSuppressed)
        {
            ++f;
        }
        int width = 0;
        for (; Local::IsDecimalDigit(*f); ++f)
        {
            width = width < 100000000 ? width * 10 + (*f - L'0') : width;
        }
        if (width == 0)
        {
            width = UNLIMITED_WIDTH;
        }
        Local::SkipLengthModifiers(f);
        const wchar_t conversion = *f;
        if (conversion == 0)
        {
            return converted;
        }
        ++f;

        const ScanArgument* pOutput = nullptr;
        if (!isSuppressed)
        {
            if (outputs.m_pArguments == nullptr || nextOutput >= outputs.m_Count)
            {
                return converted;
            }
            pOutput = &outputs.m_pArguments[nextOutput];
            if (pOutput->GetOutput() == nullptr)
            {
                return converted;
            }
        }

        if (conversion == L'c')
        {
            if (*in == 0)
            {
                return endOfInput();
            }
            if (width != UNLIMITED_WIDTH && width != 1)
            {
                return converted; // one character is all a single output can hold
            }
            if (pOutput != nullptr)
            {
                if (pOutput->GetType() != ScanArgument::TYPE_WIDE_CHAR)
                {
                    return converted;
                }
                *static_cast<wchar_t*>(pOutput->GetOutput()) = *in;
            }
            ++in;
        }
        else if (IsIntegerConversion(conversion))
        {
            SkipSpace(in);
            if (*in == 0)
            {
                return endOfInput();
            }
            ScannedInteger value;
            const int length = MatchInteger(Field(in, width), conversion, value);
            if (length == 0)
            {
                return converted;
            }
            const bool isSigned = conversion == L'd' || conversion == L'i';
            if (pOutput != nullptr && !StoreInteger(*pOutput, isSigned, value))
            {
                return converted;
            }
            in += length;
        }
        else if (IsFloatConversion(conversion))
        {
            SkipSpace(in);
            if (*in == 0)
            {
                return endOfInput();
            }
            const int length = MatchFloatText(Field(in, width));
            if (length == 0)
            {
                return converted;
            }
            if (pOutput != nullptr && !StoreFloat(*pOutput, in, length))
            {
                return converted;
            }
            in += length;
        }
        else
        {
            // Texts, sets and %n are not read by this scanner.
            return converted;
        }

        if (!isSuppressed)
        {
            ++nextOutput;
            ++converted;
        }
    }
    return converted;
}

void CheckScanCount(int result, int expected)
{
    static const wchar_t* const TEXTS[] = {L"result == 0", L"result == 1", L"result == 2",
                                           L"result == 3", L"result == 4", L"result == 5",
                                           L"result == 6", L"result == 7", L"result == 8"};
    ASSERT_TEXT(result == expected, expected >= 0 && expected <= 8 ? TEXTS[expected] : L"result == expected");
}

} // namespace Yarv::String
