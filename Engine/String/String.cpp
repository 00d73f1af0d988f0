#include "Engine/String/String.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/FixedString.h"

#include <clocale>
#include <cwchar>
#include <cwctype>

namespace Yarv::String
{

namespace
{

// The bounded copy behind every writer: copies while the source lasts and room is left. When the
// room runs out, the last character of the buffer becomes the terminator and false is returned.
bool CopyBounded(wchar_t* destination, int capacity, const wchar_t* source, int maxCount)
{
    if (capacity <= 0)
    {
        return false;
    }
    int i = 0;
    for (; i < maxCount && source[i] != 0; ++i)
    {
        if (i == capacity - 1)
        {
            destination[i] = 0;
            return false;
        }
        destination[i] = source[i];
    }
    destination[i] = 0;
    return true;
}

// Length of a terminated text within the capacity, or -1 when no terminator lies inside it.
int GetLengthWithin(const wchar_t* text, int capacity)
{
    for (int i = 0; i < capacity; ++i)
    {
        if (text[i] == 0)
        {
            return i;
        }
    }
    return -1;
}

constexpr int UNBOUNDED = 0x7FFFFFFF;

// The wide character classes of the C library as the design knows them, covering the Latin,
// Greek and Cyrillic letters and not only ASCII, which is all the plain "C" locale of this C
// library classes. Taken from its built-in "C.UTF-8" locale object, so that the program's own
// locale is never changed; without that locale the plain classification stands.
locale_t GetClassificationLocale()
{
    static const locale_t s_Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return s_Locale;
}

bool IsLower(wchar_t character)
{
    const locale_t locale = GetClassificationLocale();
    const wint_t c = static_cast<wint_t>(character);
    return (locale != static_cast<locale_t>(0) ? iswlower_l(c, locale) : iswlower(c)) != 0;
}

bool IsUpper(wchar_t character)
{
    const locale_t locale = GetClassificationLocale();
    const wint_t c = static_cast<wint_t>(character);
    return (locale != static_cast<locale_t>(0) ? iswupper_l(c, locale) : iswupper(c)) != 0;
}

wchar_t ToLowerCharacter(wchar_t character)
{
    const locale_t locale = GetClassificationLocale();
    const wint_t c = static_cast<wint_t>(character);
    return static_cast<wchar_t>(locale != static_cast<locale_t>(0) ? towlower_l(c, locale) : towlower(c));
}

} // namespace

int GetLength(const wchar_t* text)
{
    return static_cast<int>(wcslen(text));
}

int GetLengthOfRange(const wchar_t* pStringBegin, const wchar_t* pStringEnd)
{
    ASSERT(pStringBegin < pStringEnd);
    return static_cast<int>(pStringEnd - pStringBegin);
}

int Compare(const wchar_t* s1, const wchar_t* s2)
{
    ASSERT(s1 != NULL);
    ASSERT(s2 != NULL);
    if (s1 == nullptr || s2 == nullptr)
    {
        return s1 == s2 ? 0 : (s1 == nullptr ? -1 : 1);
    }
    for (;; ++s1, ++s2)
    {
        // Unsigned, whole characters: a character outside the 16-bit range must neither end the
        // text nor equal the character its low bits happen to name.
        const unsigned a = static_cast<unsigned>(*s1);
        const unsigned b = static_cast<unsigned>(*s2);
        if (a != b)
        {
            return a < b ? -1 : 1;
        }
        if (a == 0)
        {
            return 0;
        }
    }
}

bool IsEqual(const wchar_t* s1, const wchar_t* s2)
{
    return Compare(s1, s2) == 0;
}

bool IsEqualNoCase(const wchar_t* s1, const wchar_t* s2)
{
    const int length = GetLength(s1);
    if (length != GetLength(s2))
    {
        return false;
    }
    for (int i = 0; i < length; ++i)
    {
        if (ToUpper(s1[i]) != ToUpper(s2[i]))
        {
            return false;
        }
    }
    return true;
}

void Copy(const StringBuffer& destination, const wchar_t* source)
{
    ASSERT(destination.m_Buffer != source);
    ASSERT(destination.m_BufferSize >= 1);
    ASSERT_TEXT(GetLength(source) < destination.m_BufferSize, L"GetLength( source ) < destination.m_BufferSize");
    // A copy onto itself goes on as a copy: it only cuts a text that does not fit.
    const bool succeeded = CopyBounded(destination.m_Buffer, destination.m_BufferSize, source, UNBOUNDED);
    ASSERT_TEXT(succeeded, L"! FAILED( hr )");
}

void CopySubString(const StringBuffer& destination, const wchar_t* source, int iFirst, int nCount)
{
    ASSERT(iFirst >= 0);
    ASSERT(nCount >= 0);
    ASSERT(nCount < destination.m_BufferSize);
    if (iFirst < 0 || nCount < 0)
    {
        if (destination.m_BufferSize > 0)
        {
            destination.m_Buffer[0] = 0;
        }
        return;
    }
    const bool succeeded = CopyBounded(destination.m_Buffer, destination.m_BufferSize, source + iFirst, nCount);
    ASSERT_TEXT(succeeded, L"! FAILED( hr )");
}

void Append(const StringBuffer& destination, const wchar_t* source)
{
    ASSERT(destination.m_Buffer != source);
    ASSERT(destination.m_BufferSize >= 1);
    const int length = GetLengthWithin(destination.m_Buffer, destination.m_BufferSize);
    ASSERT_TEXT(length >= 0 && length + GetLength(source) < destination.m_BufferSize,
                L"GetLength( destination.m_Buffer ) + GetLength( source ) < destination.m_BufferSize");
    if (length < 0)
    {
        ASSERT_TEXT(false, L"! FAILED( hr )");
        return;
    }
    const bool succeeded =
        CopyBounded(destination.m_Buffer + length, destination.m_BufferSize - length, source, UNBOUNDED);
    ASSERT_TEXT(succeeded, L"! FAILED( hr )");
}

void AppendChar(wchar_t character, const StringBuffer& destination)
{
    const int length = GetLengthWithin(destination.m_Buffer, destination.m_BufferSize);
    if (length < 0 || length + 1 >= destination.m_BufferSize)
    {
        return;
    }
    destination.m_Buffer[length] = character;
    destination.m_Buffer[length + 1] = 0;
}

void AppendRepeated(int count, const StringBuffer& destination, const wchar_t* source)
{
    for (int i = 0; i < count; ++i)
    {
        Append(destination, source);
    }
}

void Insert(const StringBuffer& destination, int position, wchar_t character)
{
    const int length = GetLength(destination.m_Buffer);
    const int newLength = length + 1;
    ASSERT(position >= 0);
    ASSERT_TEXT(position <= length, L"position <= GetLength( destination.m_Buffer )");
    ASSERT(newLength < destination.m_BufferSize);
    if (position < 0 || position > length || newLength >= destination.m_BufferSize)
    {
        return;
    }
    for (int i = newLength; i > position; --i)
    {
        destination.m_Buffer[i] = destination.m_Buffer[i - 1];
    }
    destination.m_Buffer[position] = character;
}

void Replace(const StringBuffer& destination, const wchar_t* search, const wchar_t* replacement)
{
    const int searchLength = GetLength(search);
    ASSERT(searchLength > 0);
    if (searchLength <= 0 || destination.m_BufferSize <= 0)
    {
        return;
    }
    if (GetLengthWithin(destination.m_Buffer, destination.m_BufferSize) < 0)
    {
        // Not a terminated text: left unchanged, as Append leaves it.
        ASSERT_TEXT(false, L"! FAILED( hr )");
        return;
    }
    FixedString<2024> work(destination.m_Buffer);
    destination.m_Buffer[0] = 0;

    // Appends at a known end; a piece that does not fit goes through Append for its reports and
    // its cut.
    const int replacementLength = GetLength(replacement);
    int length = 0;
    const auto appendPiece = [&](const wchar_t* piece, int pieceLength)
    {
        if (length + pieceLength < destination.m_BufferSize)
        {
            for (int i = 0; i < pieceLength; ++i)
            {
                destination.m_Buffer[length + i] = piece[i];
            }
            length += pieceLength;
            destination.m_Buffer[length] = 0;
        }
        else
        {
            const wchar_t terminated[2] = {piece[0], 0};
            Append(destination, pieceLength == 1 ? terminated : piece);
            length = GetLengthWithin(destination.m_Buffer, destination.m_BufferSize);
        }
    };
    for (const wchar_t* p = work; *p != 0;)
    {
        if (wcsncmp(p, search, static_cast<size_t>(searchLength)) == 0)
        {
            appendPiece(replacement, replacementLength);
            p += searchLength;
        }
        else
        {
            appendPiece(p, 1);
            ++p;
        }
    }
}

const wchar_t* Find(const wchar_t* text, const wchar_t* search)
{
    return wcsstr(text, search);
}

wchar_t* Find(wchar_t* text, const wchar_t* search)
{
    return wcsstr(text, search);
}

const wchar_t* FindChar(const wchar_t* text, wchar_t character)
{
    return wcschr(text, character);
}

wchar_t* FindChar(wchar_t* text, wchar_t character)
{
    return wcschr(text, character);
}

const wchar_t* FindLastChar(const wchar_t* text)
{
    return wcsrchr(text, L'\\');
}

wchar_t* FindLastChar(wchar_t* text)
{
    return wcsrchr(text, L'\\');
}

wchar_t ToUpper(wchar_t character)
{
    return IsLower(character) ? static_cast<wchar_t>(character - 32) : character;
}

wchar_t* ToLower(wchar_t* text)
{
    for (wchar_t* p = text; *p != 0; ++p)
    {
        if (IsUpper(*p))
        {
            *p = ToLowerCharacter(*p);
        }
    }
    return text;
}

bool IsSpace(wchar_t character)
{
    // The parsers of text files ask this for every character; ASCII needs no table.
    if (static_cast<uint32_t>(character) < 0x80)
    {
        return character == L' ' || (character >= L'\t' && character <= L'\r');
    }
    const locale_t locale = GetClassificationLocale();
    const wint_t c = static_cast<wint_t>(character);
    return (locale != static_cast<locale_t>(0) ? iswspace_l(c, locale) : iswspace(c)) != 0;
}

bool IsDigit(wchar_t character)
{
    const locale_t locale = GetClassificationLocale();
    const wint_t c = static_cast<wint_t>(character);
    return (locale != static_cast<locale_t>(0) ? iswdigit_l(c, locale) : iswdigit(c)) != 0;
}

bool IsAlphaNumeric(wchar_t character)
{
    const locale_t locale = GetClassificationLocale();
    const wint_t c = static_cast<wint_t>(character);
    return (locale != static_cast<locale_t>(0) ? iswalnum_l(c, locale) : iswalnum(c)) != 0;
}

bool IsWhitespace(const wchar_t* text)
{
    for (const wchar_t* p = text; *p != 0; ++p)
    {
        if (!IsSpace(*p))
        {
            return false;
        }
    }
    return true;
}

wchar_t* Tokenize(wchar_t* text, const wchar_t* delimiters)
{
    // The C library keeps its position between calls; ours is kept per thread.
    thread_local wchar_t* pPosition = nullptr;
    return wcstok(text, delimiters, &pPosition);
}

int GetNameDistance(const wchar_t* a, const wchar_t* b)
{
    // The sum of the per-position differences of the upper-cased codes: 0 exactly for names that
    // are equal without regard to case, growing with every differing position.
    const int lengthA = GetLength(a);
    const int lengthB = GetLength(b);
    const int length = lengthA > lengthB ? lengthA : lengthB;
    int distance = 0;
    for (int i = 0; i < length; ++i)
    {
        const int ca = i < lengthA ? ToUpper(a[i]) : 0;
        const int cb = i < lengthB ? ToUpper(b[i]) : 0;
        const int difference = ca > cb ? ca - cb : cb - ca;
        distance = difference > 0x7FFFFFFF - distance ? 0x7FFFFFFF : distance + difference;
    }
    return distance;
}

long ToInt(const wchar_t* text)
{
    return wcstol(text, nullptr, 10);
}

float ToFloat(const wchar_t* text)
{
    return static_cast<float>(wcstod(text, nullptr));
}

} // namespace Yarv::String
