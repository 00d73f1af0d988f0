#include "Engine/String/String.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/Os.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String_local.h"

#include <cstdio>

// The bounded formatter behind String::FormatV. The format is parsed here, with the wide meaning
// of the directives; every number is handed to the C library's narrow snprintf with a directive
// rebuilt from the parsed one, so that numbers come out exactly as the C library prints them.
// Texts and characters are written here. The C library never sees the format itself.

namespace Yarv::String
{

namespace
{

enum Flags
{
    FLAG_LEFT = 1 << 0,      // '-'
    FLAG_SIGN = 1 << 1,      // '+'
    FLAG_SPACE = 1 << 2,     // ' '
    FLAG_ALTERNATE = 1 << 3, // '#'
    FLAG_ZERO = 1 << 4,      // '0'
};

constexpr int NO_PRECISION = -1;

// Above this many digits the text of a double is exact and only zeros follow, so a larger
// precision changes nothing but the count of zeros (a double has at most 1,074 fractional digits).
constexpr int EXACT_PRECISION = 1100;

// Room left for the longest text a number takes besides its width and precision digits.
constexpr int NUMBER_TEXT_ALLOWANCE = 400;

struct Directive
{
    int flags = 0;
    int width = 0;
    int precision = NO_PRECISION;
    wchar_t conversion = 0;
};

// The destination while a format runs: characters go in while room is left, then the text is
// marked as cut.
class Writer
{
public:
    explicit Writer(const StringBuffer& destination)
        : m_pBuffer(destination.m_Buffer), m_Capacity(destination.m_BufferSize)
    {
    }

    // Characters that still fit, the terminator excepted.
    int GetRoom() const { return m_Capacity - 1 - m_Length; }
    bool IsCut() const { return m_IsCut; }
    void MarkCut() { m_IsCut = true; }

    void Put(wchar_t character)
    {
        if (m_Length < m_Capacity - 1)
        {
            m_pBuffer[m_Length++] = character;
        }
        else
        {
            m_IsCut = true;
        }
    }

    void PutRepeated(wchar_t character, long long count)
    {
        const long long fitting = count < GetRoom() ? count : GetRoom();
        for (long long i = 0; i < fitting; ++i)
        {
            m_pBuffer[m_Length++] = character;
        }
        if (fitting < count)
        {
            m_IsCut = true;
        }
    }

    // Calls snprintf with a narrow directive and one value, writing straight into the
    // destination: the narrow text is printed into the bytes of the free wide characters, then
    // widened in place from the last character to the first (a wide character lies at or after the
    // byte it comes from, so no byte is overwritten before it is read). The C library cuts the text
    // to the room left, exactly as the wide text must be cut.
    template <typename Value>
    void PutNumber(const char* narrowDirective, Value value)
    {
        const int room = GetRoom();
        char* const pBytes = reinterpret_cast<char*>(m_pBuffer + m_Length);
        const int length = snprintf(pBytes, static_cast<size_t>(room) + 1, narrowDirective, value);
        if (length < 0)
        {
            return;
        }
        const int written = length < room ? length : room;
        wchar_t* const pWide = m_pBuffer + m_Length;
        for (int i = written - 1; i >= 0; --i)
        {
            pWide[i] = static_cast<wchar_t>(static_cast<unsigned char>(pBytes[i]));
        }
        m_Length += written;
        if (length > room)
        {
            m_IsCut = true;
        }
    }

    void Terminate()
    {
        if (m_Capacity > 0)
        {
            m_pBuffer[m_Length] = 0;
        }
    }

private:
    wchar_t* m_pBuffer;
    int m_Capacity;
    int m_Length = 0;
    bool m_IsCut = false;
};

// Reads the next code point of a terminated UTF-8 text and moves past it.
char32_t NextUtf8CodePoint(const unsigned char*& p)
{
    int length = 0;
    const uint32_t codePoint = Platform::DecodeUtf8(p, 4, length);
    p += length;
    return static_cast<char32_t>(codePoint);
}

// A text of either kind, walked one character at a time.
class TextReader
{
public:
    explicit TextReader(const FormatArgument& argument)
    {
        if (argument.GetType() == FormatArgument::TYPE_WIDE_TEXT)
        {
            m_pWide = argument.GetWideText() != nullptr ? argument.GetWideText() : L"(null)";
        }
        else
        {
            m_pNarrow = reinterpret_cast<const unsigned char*>(
                argument.GetNarrowText() != nullptr ? argument.GetNarrowText() : "(null)");
        }
    }

    bool IsAtEnd() const { return m_pWide != nullptr ? *m_pWide == 0 : *m_pNarrow == 0; }
    wchar_t Next() { return m_pWide != nullptr ? *m_pWide++ : static_cast<wchar_t>(NextUtf8CodePoint(m_pNarrow)); }

private:
    const wchar_t* m_pWide = nullptr;
    const unsigned char* m_pNarrow = nullptr;
};

void PutPadded(Writer& writer, const Directive& directive, long long length)
{
    writer.PutRepeated(L' ', directive.width - length);
}

void PutText(Writer& writer, const Directive& directive, const FormatArgument& argument)
{
    const long long limit = directive.precision == NO_PRECISION ? 0x7FFFFFFFFFFFFFFF : directive.precision;
    long long length = 0;
    if (directive.width > 0)
    {
        // Count only as far as the width matters.
        for (TextReader counter(argument); !counter.IsAtEnd() && length < limit && length < directive.width;
             counter.Next())
        {
            ++length;
        }
    }
    const bool isLeft = (directive.flags & FLAG_LEFT) != 0;
    if (!isLeft)
    {
        PutPadded(writer, directive, length);
    }
    long long written = 0;
    for (TextReader reader(argument); !reader.IsAtEnd() && written < limit; ++written)
    {
        if (writer.GetRoom() <= 0)
        {
            writer.MarkCut();
            break;
        }
        writer.Put(reader.Next());
    }
    if (isLeft)
    {
        PutPadded(writer, directive, written);
    }
}

void PutCharacter(Writer& writer, const Directive& directive, wchar_t character)
{
    // A 0 character would end the text: it is written as nothing, its padding kept.
    const int length = character != 0 ? 1 : 0;
    const bool isLeft = (directive.flags & FLAG_LEFT) != 0;
    if (!isLeft)
    {
        PutPadded(writer, directive, length);
    }
    if (length != 0)
    {
        writer.Put(character);
    }
    if (isLeft)
    {
        PutPadded(writer, directive, length);
    }
}

// Appends a non-negative number in decimal.
char* AppendDecimal(char* p, int value)
{
    char digits[12];
    int count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
    {
        *p++ = digits[--count];
    }
    return p;
}

// Builds the narrow directive for snprintf. Width and precision are cut to what can still show:
// the first characters that fit the destination are the same as with the full values, and the
// text is still too long when it was before, so an absurd width or precision from a data file
// costs no time and cannot overflow the C library's int count.
void BuildNarrowDirective(char* pDirective, const Directive& directive, const char* lengthModifier, int room)
{
    int precision = directive.precision;
    const int precisionLimit = room + 32 > EXACT_PRECISION ? room + 32 : EXACT_PRECISION;
    if (precision > precisionLimit)
    {
        precision = precisionLimit;
    }
    long long width = directive.width;
    const long long widthLimit = static_cast<long long>(room) + (precision > 0 ? precision : 0) + NUMBER_TEXT_ALLOWANCE;
    if (width > widthLimit)
    {
        width = widthLimit;
    }

    char* p = pDirective;
    *p++ = '%';
    static constexpr struct
    {
        int flag;
        char character;
    } FLAG_CHARACTERS[] = {
        {FLAG_LEFT, '-'}, {FLAG_SIGN, '+'}, {FLAG_SPACE, ' '}, {FLAG_ALTERNATE, '#'}, {FLAG_ZERO, '0'}};
    for (const auto& entry : FLAG_CHARACTERS)
    {
        if ((directive.flags & entry.flag) != 0)
        {
            *p++ = entry.character;
        }
    }
    if (width > 0)
    {
        p = AppendDecimal(p, static_cast<int>(width));
    }
    if (precision != NO_PRECISION)
    {
        *p++ = '.';
        p = AppendDecimal(p, precision);
    }
    for (const char* m = lengthModifier; *m != 0; ++m)
    {
        *p++ = *m;
    }
    *p++ = static_cast<char>(directive.conversion);
    *p = 0;
}

// The bits an integer argument has once passed to a C variable argument list: its own width, an
// int's for anything narrower (which the C promotions widen, keeping the value).
int GetPassedBits(const FormatArgument& argument)
{
    const int bits = argument.GetIntegerSize() * 8;
    return bits < 32 ? 32 : bits;
}

// The argument's integer bits at its passed width, read as the directive reads them.
long long GetSignedValue(const FormatArgument& argument)
{
    const int bits = GetPassedBits(argument);
    const unsigned long long raw = argument.GetUnsigned();
    if (bits <= 0 || bits >= 64)
    {
        return static_cast<long long>(raw);
    }
    const unsigned long long mask = (1ull << bits) - 1;
    const unsigned long long signBit = 1ull << (bits - 1);
    const unsigned long long value = raw & mask;
    return static_cast<long long>((value ^ signBit) - signBit);
}

unsigned long long GetUnsignedValue(const FormatArgument& argument)
{
    const int bits = GetPassedBits(argument);
    const unsigned long long raw = argument.GetUnsigned();
    if (bits <= 0 || bits >= 64)
    {
        return raw;
    }
    return raw & ((1ull << bits) - 1);
}

// The common case of a plain %d: digits written directly, as the C library writes them.
void PutPlainDecimal(Writer& writer, long long value)
{
    wchar_t digits[24];
    int count = 0;
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
    do
    {
        digits[count++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
    {
        writer.Put(L'-');
    }
    while (count > 0)
    {
        writer.Put(digits[--count]);
    }
}

void PutInteger(Writer& writer, const Directive& directive, const FormatArgument& argument)
{
    const bool isSigned = directive.conversion == L'd' || directive.conversion == L'i';
    if (isSigned && directive.flags == 0 && directive.width == 0 && directive.precision == NO_PRECISION)
    {
        PutPlainDecimal(writer, GetSignedValue(argument));
        return;
    }
    char narrowDirective[48];
    BuildNarrowDirective(narrowDirective, directive, "ll", writer.GetRoom());
    if (isSigned)
    {
        writer.PutNumber(narrowDirective, GetSignedValue(argument));
    }
    else
    {
        writer.PutNumber(narrowDirective, GetUnsignedValue(argument));
    }
}

void PutDouble(Writer& writer, const Directive& directive, double value)
{
    char narrowDirective[48];
    BuildNarrowDirective(narrowDirective, directive, "", writer.GetRoom());
    writer.PutNumber(narrowDirective, value);
}

void PutPointer(Writer& writer, const Directive& directive, const void* pointer)
{
    char narrowDirective[48];
    BuildNarrowDirective(narrowDirective, directive, "", writer.GetRoom());
    writer.PutNumber(narrowDirective, pointer);
}

// Reads a decimal count from the format, saturating instead of overflowing.
int ReadCount(const wchar_t*& p)
{
    long long value = 0;
    for (; Local::IsDecimalDigit(*p); ++p)
    {
        if (value < 0x7FFFFFFF)
        {
            value = value * 10 + (*p - L'0');
        }
    }
    return value < 0x7FFFFFFF ? static_cast<int>(value) : 0x7FFFFFFF;
}

// The arguments of one call, taken in order; a missing one is reported as null.
class ArgumentCursor
{
public:
    explicit ArgumentCursor(const FormatArgumentList& arguments) : m_Arguments(arguments) {}

    const FormatArgument* Next()
    {
        if (m_Arguments.m_pArguments == nullptr || m_Next >= m_Arguments.m_Count)
        {
            return nullptr;
        }
        return &m_Arguments.m_pArguments[m_Next++];
    }

private:
    FormatArgumentList m_Arguments;
    int m_Next = 0;
};

// A '*' count: its argument must be an integer; a negative width means a left-justified one and a
// negative precision none at all, as in the C library. Returns false when there is no usable
// argument.
bool ReadStarCount(ArgumentCursor& cursor, long long& count)
{
    const FormatArgument* pArgument = cursor.Next();
    if (pArgument == nullptr || !pArgument->IsInteger())
    {
        return false;
    }
    count = pArgument->GetType() == FormatArgument::TYPE_SIGNED ? GetSignedValue(*pArgument)
                                                                : static_cast<long long>(GetUnsignedValue(*pArgument));
    return true;
}

int ClampCount(long long count)
{
    return count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(count);
}

bool IsConversion(wchar_t character)
{
    return character != 0 && String::FindChar(L"diuoxXfFeEgGaAsScCpn", character) != nullptr;
}

// Formats one directive with its argument. A missing argument, or one of a kind that the
// directive cannot print, writes nothing.
void PutDirective(Writer& writer, const Directive& directive, const FormatArgument* pArgument)
{
    switch (directive.conversion)
    {
        case L'd':
        case L'i':
        case L'u':
        case L'o':
        case L'x':
        case L'X':
            if (pArgument != nullptr && pArgument->IsInteger())
            {
                PutInteger(writer, directive, *pArgument);
            }
            break;
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            if (pArgument != nullptr && pArgument->GetType() == FormatArgument::TYPE_DOUBLE)
            {
                PutDouble(writer, directive, pArgument->GetDouble());
            }
            break;
        case L's':
        case L'S':
            if (pArgument != nullptr && pArgument->IsText())
            {
                PutText(writer, directive, *pArgument);
            }
            break;
        case L'c':
        case L'C':
            if (pArgument != nullptr && pArgument->IsInteger())
            {
                PutCharacter(writer, directive, static_cast<wchar_t>(GetUnsignedValue(*pArgument)));
            }
            break;
        case L'p':
            if (pArgument != nullptr)
            {
                if (pArgument->GetType() == FormatArgument::TYPE_POINTER)
                {
                    PutPointer(writer, directive, pArgument->GetPointer());
                }
                else if (pArgument->GetType() == FormatArgument::TYPE_WIDE_TEXT)
                {
                    PutPointer(writer, directive, pArgument->GetWideText());
                }
                else if (pArgument->GetType() == FormatArgument::TYPE_NARROW_TEXT)
                {
                    PutPointer(writer, directive, pArgument->GetNarrowText());
                }
            }
            break;
        case L'n':
            // Never writes through its argument.
            break;
        default:
            break;
    }
}

} // namespace

void FormatV(const StringBuffer& destination, const wchar_t* format, const FormatArgumentList& arguments)
{
    if (destination.m_BufferSize <= 0 || destination.m_Buffer == nullptr)
    {
        ASSERT_TEXT(false, L"! FAILED( hr )");
        return;
    }
    Writer writer(destination);
    ArgumentCursor cursor(arguments);
    const wchar_t* p = format != nullptr ? format : L"";
    while (*p != 0)
    {
        if (*p != L'%')
        {
            writer.Put(*p++);
            continue;
        }
        const wchar_t* const pDirectiveStart = p;
        ++p;
        if (*p == L'%')
        {
            writer.Put(L'%');
            ++p;
            continue;
        }

        Directive directive;
        for (;; ++p)
        {
            if (*p == L'-')
                directive.flags |= FLAG_LEFT;
            else if (*p == L'+')
                directive.flags |= FLAG_SIGN;
            else if (*p == L' ')
                directive.flags |= FLAG_SPACE;
            else if (*p == L'#')
                directive.flags |= FLAG_ALTERNATE;
            else if (*p == L'0')
                directive.flags |= FLAG_ZERO;
            else
                break;
        }

        bool hasArguments = true;
        if (*p == L'*')
        {
            ++p;
            long long width = 0;
            hasArguments = ReadStarCount(cursor, width);
            if (width < 0)
            {
                directive.flags |= FLAG_LEFT;
                width = width < -0x7FFFFFFF ? 0x7FFFFFFF : -width;
            }
            directive.width = ClampCount(width);
        }
        else
        {
            directive.width = ReadCount(p);
        }

        if (*p == L'.')
        {
            ++p;
            if (*p == L'*')
            {
                ++p;
                long long precision = 0;
                hasArguments = ReadStarCount(cursor, precision) && hasArguments;
                directive.precision = precision < 0 ? NO_PRECISION : ClampCount(precision);
            }
            else
            {
                directive.precision = ReadCount(p);
            }
        }

        Local::SkipLengthModifiers(p);
        if (*p == 0)
        {
            // An unfinished directive at the end of the format writes nothing.
            break;
        }
        directive.conversion = *p++;
        if (directive.conversion == L'%')
        {
            writer.Put(L'%');
            continue;
        }
        if (!IsConversion(directive.conversion))
        {
            // Not a directive: written out as it stands, and it takes no argument.
            for (const wchar_t* q = pDirectiveStart; q < p; ++q)
            {
                writer.Put(*q);
            }
            continue;
        }
        const FormatArgument* pArgument = cursor.Next();
        PutDirective(writer, directive, hasArguments ? pArgument : nullptr);
    }
    writer.Terminate();
    ASSERT_TEXT(!writer.IsCut(), L"! FAILED( hr )");
}

const wchar_t* FormatStaticV(const wchar_t* format, const FormatArgumentList& arguments)
{
    thread_local FixedString<2400> buffer;
    FormatV(buffer.GetStringBuffer(), format, arguments);
    return buffer;
}

} // namespace Yarv::String
