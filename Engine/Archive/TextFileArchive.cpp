/*
 * Turns labelled values into lines of text and back. A read goes through FindLabel, which takes
 * the next line into m_Line and gives the text after the label; the read parses that text and,
 * unless it is a string, adds the result to the running sum. A write formats its line in a local
 * buffer and passes it to WriteLine, which indents it by m_TabDepth. A line is compared only with
 * the label asked for at that moment, so values must be read in the order they were written, and
 * with the same bit-exact setting.
 */
#include "Engine/Archive/TextFileArchive.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveValues_local.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/File/File.h"

namespace Yarv
{

namespace
{

constexpr int MAX_WRITTEN_TABS = 64;

// Wrapping sums and differences: rectangles read from a file may hold any ints.
int AddWrapped(int a, int b)
{
    // Signed overflow is undefined behaviour, unsigned overflow wraps, so the sum is taken on
    // unsigned values.
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Undoes AddWrapped even where the sum wrapped: x 2147483647 and width 1 give the edge
// -2147483648, and that edge minus x is 1 again.
int SubtractWrapped(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The value text when the line holds the label as its first word, else null.
const wchar_t* MatchLabel(const wchar_t* line, const wchar_t* label)
{
    // Skipping the leading blanks keeps the indentation out of the match, so a label is found at
    // whatever depth its line was written.
    const wchar_t* p = line;
    while (*p != 0 && String::IsSpace(*p))
    {
        ++p;
    }
    // If the line ends before the label does, its terminator differs from the label's character
    // and the loop returns, so p never passes the end of the line.
    for (const wchar_t* l = label; *l != 0; ++l, ++p)
    {
        if (*p != *l)
        {
            return nullptr;
        }
    }
    // The label must end at a blank. Looking for Size on the line "SizeX 3" stops at the X and
    // gives null, instead of taking the value of a longer label.
    if (*p == 0 || !String::IsSpace(*p))
    {
        return nullptr;
    }
    while (*p != 0 && String::IsSpace(*p))
    {
        ++p;
    }
    return p;
}

// A string holding a character the plain form cannot carry (a quote would end it, a line break
// would end the line, a control character could not be told from the layout, a lone surrogate or a
// value beyond Unicode has no UTF-8 form) is written in the escaped form E"...": the plain form
// keeps every string that it can hold byte for byte as it always was.
bool IsUnsafeInText(wchar_t character)
{
    // Where wchar_t is signed, a negative character becomes a huge unsigned code here and so falls
    // under the values beyond Unicode.
    const uint32_t code = static_cast<uint32_t>(character);
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == L'"' || (code >= 0xD800 && code <= 0xDFFF) ||
           code > 0x10FFFF;
}

// One unsafe character puts the whole string in the escaped form. A backslash is not unsafe, so a
// path such as data\maps stays plain, and ReadString then takes its backslashes literally.
bool NeedsEscapedForm(const wchar_t* text)
{
    for (const wchar_t* p = text; *p != 0; ++p)
    {
        if (IsUnsafeInText(*p))
        {
            return true;
        }
    }
    return false;
}

// Adds to what the line already holds; the caller writes the quotes around it. Each escape
// produced here needs its counterpart in ReadEscape, or strings would no longer read back as they
// were.
void AppendEscaped(const StringBuffer& line, const wchar_t* text)
{
    for (const wchar_t* p = text; *p != 0; ++p)
    {
        switch (*p)
        {
            // Within the escaped form a backslash starts an escape, so a real one is doubled. Left
            // single, a backslash followed by the letter n would come back as a line break.
            case L'\\':
                String::Append(line, L"\\\\");
                break;
            case L'"':
                String::Append(line, L"\\\"");
                break;
            case L'\n':
                String::Append(line, L"\\n");
                break;
            case L'\r':
                String::Append(line, L"\\r");
                break;
            case L'\t':
                String::Append(line, L"\\t");
                break;
            default:
                if (IsUnsafeInText(*p))
                {
                    const uint32_t code = static_cast<uint32_t>(*p);
                    String::Append(line, String::FormatStatic(code > 0xFFFF ? L"\\U%08X" : L"\\u%04X", code));
                }
                else
                {
                    String::AppendChar(*p, line);
                }
                break;
        }
    }
}

// Gives -1 for anything that is no hexadecimal digit, the terminator included; that stops
// ReadEscape at the end of a line cut within an escape.
int GetHexDigit(wchar_t character)
{
    if (character >= L'0' && character <= L'9')
    {
        return character - L'0';
    }
    if (character >= L'A' && character <= L'F')
    {
        return character - L'A' + 10;
    }
    if (character >= L'a' && character <= L'f')
    {
        return character - L'a' + 10;
    }
    return -1;
}

// The character of the escape at p (just past its backslash); p moves past it. A damaged escape
// stands for the character after the backslash.
wchar_t ReadEscape(const wchar_t*& p)
{
    const wchar_t kind = *p;
    // The line ends right after the backslash. p stays on the terminator, so the loop in
    // ReadString ends there instead of running past it.
    if (kind == 0)
    {
        return 0;
    }
    ++p;
    switch (kind)
    {
        case L'n':
            return L'\n';
        case L'r':
            return L'\r';
        case L't':
            return L'\t';
        case L'u':
        case L'U':
        {
            const int digitCount = kind == L'u' ? 4 : 8;
            uint32_t code = 0;
            for (int i = 0; i < digitCount; ++i)
            {
                const int digit = GetHexDigit(p[i]);
                if (digit < 0)
                {
                    return kind;
                }
                code = code * 16 + static_cast<uint32_t>(digit);
            }
            p += digitCount;
            return static_cast<wchar_t>(code);
        }
        default:
            return kind;
    }
}

} // namespace

void TextFileArchive::TakeLine()
{
    // A line put back is still in m_Line: it is handed out again without reading the file or
    // counting the line twice.
    if (m_CurrentLineUnread)
    {
        m_CurrentLineUnread = false;
        return;
    }
    // At the end of the file the line is empty, and every read reports its label missing.
    if (m_pFile == nullptr || m_pFile->GetString(m_Line.GetStringBuffer()))
    {
        m_Line.Clear();
    }
    // The empty line at the end of the file is counted too, but since a failed FindLabel puts it
    // back, further failed reads leave the number as it is.
    ++m_LineNumber;
}

void TextFileArchive::PutBack()
{
    // Only one line can be held back, as m_Line is the only store; a TakeLine must come between
    // two calls.
    ASSERT_TEXT(!m_CurrentLineUnread, L"! m_CurrentLineUnread");
    m_CurrentLineUnread = true;
}

// The result points into m_Line, so it holds only until the next TakeLine. Callers must finish
// parsing it before they read another value.
const wchar_t* TextFileArchive::FindLabel(const wchar_t* label)
{
    TakeLine();
    const wchar_t* value = MatchLabel(m_Line, label != nullptr ? label : L"");
    if (value == nullptr)
    {
        Report::ErrorBox(L"Text FileArchive missing Label.\n\nFile: %s\nLabel: %s\nLine Number:%d\nLine Contents:%s\n",
                         m_pFile != nullptr ? m_pFile->GetName() : L"", label != nullptr ? label : L"", m_LineNumber,
                         m_Line);
        // With "Speed 5" as the next line, asking for Height reports an error and asking for Speed
        // afterwards still finds the 5.
        PutBack();
    }
    return value;
}

int64_t TextFileArchive::GetMaxRemainingValueCount() const
{
    // A line put back has already left the file but can still yield a value, so it is added to
    // what the base class counts.
    return FileArchive::GetMaxRemainingValueCount() + (m_CurrentLineUnread ? 1 : 0);
}

void TextFileArchive::WriteLine(const wchar_t* text)
{
    if (m_pFile == nullptr)
    {
        return;
    }
    wchar_t tabs[MAX_WRITTEN_TABS + 1];
    // Only the indentation is capped, which keeps tabs within its 65 characters; m_TabDepth goes
    // on counting. Deeper lines still read back, since MatchLabel skips whatever blanks lead a
    // line.
    const int tabCount = m_TabDepth < MAX_WRITTEN_TABS ? m_TabDepth : MAX_WRITTEN_TABS;
    for (int i = 0; i < tabCount; ++i)
    {
        tabs[i] = L'\t';
    }
    tabs[tabCount] = 0;
    m_pFile->WriteText(tabs);
    m_pFile->WriteText(text);
    m_pFile->WriteText(L"\n");
}

// Parses one row of three or four floats, for vectors as well as for matrix rows. On entry values
// must hold the current contents, because they serve as defaults for the scan.
template <int N>
void TextFileArchive::ReadFloatRow(const wchar_t* text, float (&values)[N])
{
    static_assert(N == 3 || N == 4, "rows are vectors of three or four floats");
    float parsed[N];
    int bits[N];
    for (int i = 0; i < N; ++i)
    {
        // Both the decimals and the bit patterns start from the current values, so an element that
        // the scan does not set keeps what it had.
        parsed[i] = values[i];
        bits[i] = static_cast<int>(ArchiveValues::FloatToBits(values[i]));
    }
    if constexpr (N == 3)
    {
        if (m_IsBitExact)
        {
            // The decimals are scanned although their result is dropped in this mode: they stand
            // before the bit patterns, which the scan can reach only by passing them.
            String::Scan(text, L" [ %f %f %f ] Bits=[ %d , %d , %d ]", &parsed[0], &parsed[1], &parsed[2], &bits[0],
                         &bits[1], &bits[2]);
        }
        else
        {
            String::Scan(text, L" [ %f %f %f ]", &parsed[0], &parsed[1], &parsed[2]);
        }
    }
    else
    {
        if (m_IsBitExact)
        {
            String::Scan(text, L" [ %f %f %f %f ] Bits=[ %d , %d , %d , %d ]", &parsed[0], &parsed[1], &parsed[2],
                         &parsed[3], &bits[0], &bits[1], &bits[2], &bits[3]);
        }
        else
        {
            String::Scan(text, L" [ %f %f %f %f ]", &parsed[0], &parsed[1], &parsed[2], &parsed[3]);
        }
    }
    for (int i = 0; i < N; ++i)
    {
        // A bit-exact archive trusts the patterns alone. A row without its Bits part therefore
        // keeps the former values, whatever its decimals say.
        values[i] = m_IsBitExact ? ArchiveValues::BitsToFloat(static_cast<uint32_t>(bits[i])) : parsed[i];
        AddToRunningSum(CheckSum::FromFloat(values[i]).GetBits());
    }
}

// Must match the layouts in ReadFloatRow. Bit-exact, the label Pos with 1, 0 and -1 gives "Pos [
// 1.00 0.00 -1.00 ] Bits=[ 1065353216 , 0 , -1082130432 ]"; the patterns are printed as signed
// ints, hence the negative one.
template <int N>
void TextFileArchive::FormatFloatRow(const StringBuffer& line, const wchar_t* label, const float (&values)[N])
{
    static_assert(N == 3 || N == 4, "rows are vectors of three or four floats");
    // A matrix row has no label: the row then starts with the blank before the bracket.
    const wchar_t* const prefix = label != nullptr ? label : L"";
    int bits[N];
    for (int i = 0; i < N; ++i)
    {
        bits[i] = static_cast<int>(ArchiveValues::FloatToBits(values[i]));
    }
    if constexpr (N == 3)
    {
        if (m_IsBitExact)
        {
            String::Format(line, L"%s [ %.2f %.2f %.2f ] Bits=[ %d , %d , %d ]", prefix, values[0], values[1],
                           values[2], bits[0], bits[1], bits[2]);
        }
        else
        {
            String::Format(line, L"%s [ %f %f %f ]", prefix, values[0], values[1], values[2]);
        }
    }
    else
    {
        if (m_IsBitExact)
        {
            String::Format(line, L"%s [ %.2f %.2f %.2f %.2f ] Bits=[ %d , %d , %d , %d ]", prefix, values[0], values[1],
                           values[2], values[3], bits[0], bits[1], bits[2], bits[3]);
        }
        else
        {
            String::Format(line, L"%s [ %f %f %f %f ]", prefix, values[0], values[1], values[2], values[3]);
        }
    }
}

void TextFileArchive::ReadInt(const wchar_t* label, int& value)
{
    // A missing label leaves both the value and the running sum alone.
    const wchar_t* text = FindLabel(label);
    if (text != nullptr)
    {
        String::Scan(text, L"%d", &value);
        AddToRunningSum(static_cast<uint32_t>(value));
    }
}

void TextFileArchive::ReadInt(const wchar_t* label, uint32_t& value)
{
    // Both kinds of int share the signed form.
    int signedValue = static_cast<int>(value);
    // The value 4294967295 is written as -1, scanned as -1 and cast back to 4294967295. When the
    // label is missing, signedValue still holds the caller's value, so the assignment below
    // changes nothing.
    ReadInt(label, signedValue);
    value = static_cast<uint32_t>(signedValue);
}

void TextFileArchive::ReadFloat(const wchar_t* label, float& value)
{
    const wchar_t* text = FindLabel(label);
    if (text == nullptr)
    {
        return;
    }
    if (m_IsBitExact)
    {
        // The decimals are only a place for the scan to put the rounded number; the value comes
        // from the pattern. 0.1 is stored as "0.10 Bits=1036831949", and the pattern restores the
        // very same float.
        float decimals = value;
        int bits = static_cast<int>(ArchiveValues::FloatToBits(value));
        String::Scan(text, L"%f Bits=%d", &decimals, &bits);
        value = ArchiveValues::BitsToFloat(static_cast<uint32_t>(bits));
    }
    else
    {
        String::Scan(text, L"%f", &value);
    }
    AddToRunningSum(CheckSum::FromFloat(value).GetBits());
}

void TextFileArchive::ReadDouble(const wchar_t* label, double& value)
{
    const wchar_t* text = FindLabel(label);
    if (text == nullptr)
    {
        return;
    }
    if (m_IsBitExact)
    {
        double decimals = value;
        // A double's pattern takes 64 bits, so it is scanned as a long long where a float's fits
        // an int.
        long long bits = static_cast<long long>(ArchiveValues::DoubleToBits(value));
        String::Scan(text, L"%f Bits=%lld", &decimals, &bits);
        value = ArchiveValues::BitsToDouble(static_cast<uint64_t>(bits));
    }
    else
    {
        String::Scan(text, L"%f", &value);
    }
    AddToRunningSum(CheckSum::FromDouble(value).GetBits());
}

void TextFileArchive::ReadBool(const wchar_t* label, bool& value)
{
    const wchar_t* text = FindLabel(label);
    if (text == nullptr)
    {
        return;
    }
    // TRUE is looked for first and anywhere in the text, so a line holding both words reads as
    // true. With neither, the value and the running sum stay untouched.
    if (String::Find(text, L"TRUE") != nullptr)
    {
        value = true;
    }
    else if (String::Find(text, L"FALSE") != nullptr)
    {
        value = false;
    }
    else
    {
        ASSERT(false);
        return;
    }
    AddToRunningSum(CheckSum::FromBool(value).GetBits());
}

void TextFileArchive::ReadString(const wchar_t* label, wchar_t* buffer, int bufferSize)
{
    const wchar_t* text = FindLabel(label);
    if (text == nullptr)
    {
        return;
    }
    ASSERT(bufferSize > 0);
    if (bufferSize <= 0)
    {
        return;
    }
    // The form is decided by the first two characters of the value. Without the E a backslash is
    // an ordinary character, which keeps Windows paths intact.
    const bool isEscaped = text[0] == L'E' && text[1] == L'"';
    const wchar_t* stringSrc = String::FindChar(text, L'"');
    if (stringSrc == nullptr)
    {
        Report::Error(L"\" not found wrapping data string: %s\nFileName: %s\nLine #: %d\nLine Content: %s", text,
                      m_pFile != nullptr ? m_pFile->GetName() : L"", m_LineNumber, m_Line);
        // Unlike a missing label, a missing quote empties the buffer, and the line counts as
        // consumed.
        buffer[0] = 0;
        return;
    }
    ++stringSrc;
    int numCharsCopied = 0;
    bool isCut = false;
    // An escaped quote does not end the loop, because ReadEscape has moved past it before the
    // condition is tested again.
    while (*stringSrc != 0 && *stringSrc != L'"')
    {
        wchar_t character = *stringSrc++;
        if (isEscaped && character == L'\\')
        {
            character = ReadEscape(stringSrc);
        }
        // One place is kept for the terminator: with a bufferSize of 4, "abcdef" stores abc and
        // sets isCut. The loop runs on to the closing quote all the same, so that the last
        // assertion tests the line and not the size of the buffer.
        if (numCharsCopied < bufferSize - 1)
        {
            buffer[numCharsCopied++] = character;
        }
        else
        {
            isCut = true;
        }
    }
    buffer[numCharsCopied] = 0;
    ASSERT_TEXT(!isCut, L"numCharsCopied < bufferSize");
    ASSERT_TEXT(*stringSrc == L'"', L"*stringSrc == _T('\\\"')");
}

void TextFileArchive::ReadVector3(const wchar_t* label, Vector3& vector)
{
    const wchar_t* text = FindLabel(label);
    if (text == nullptr)
    {
        return;
    }
    float values[3];
    // Loads the present components as defaults for the row.
    ArchiveValues::Get(vector, values);
    // The value text starts at the bracket; the row form expects the blank before it, which any
    // run of blanks (none included) matches.
    ReadFloatRow(text, values);
    ArchiveValues::Set(vector, values);
}

void TextFileArchive::ReadFloat4(const wchar_t* label, float (&values)[4])
{
    const wchar_t* text = FindLabel(label);
    if (text != nullptr)
    {
        ReadFloatRow(text, values);
    }
}

void TextFileArchive::ReadMatrix33(const wchar_t* label, Matrix33& matrix)
{
    // Only the presence of the label matters here. The numbers are on the next three lines, which
    // carry no label and are taken as they come; a malformed row is used up and not put back.
    if (FindLabel(label) == nullptr)
    {
        return;
    }
    float values[9];
    ArchiveValues::Get(matrix, values);
    for (int row = 0; row < 3; ++row)
    {
        TakeLine();
        // The matrix is handled as a flat array, row by row: row 1 uses the elements 3 to 5. The
        // former elements go in as defaults.
        float rowValues[3] = {values[row * 3], values[row * 3 + 1], values[row * 3 + 2]};
        ReadFloatRow(m_Line, rowValues);
        for (int column = 0; column < 3; ++column)
        {
            values[row * 3 + column] = rowValues[column];
        }
    }
    ArchiveValues::Set(matrix, values);
}

void TextFileArchive::ReadMatrix44(const wchar_t* label, Matrix44& matrix)
{
    if (FindLabel(label) == nullptr)
    {
        return;
    }
    float values[16];
    ArchiveValues::Get(matrix, values);
    for (int row = 0; row < 4; ++row)
    {
        // FindLabel succeeded, so no line is held back and each call takes a fresh one. Its
        // leading tabs match the blank with which the row layout begins.
        TakeLine();
        float rowValues[4] = {values[row * 4], values[row * 4 + 1], values[row * 4 + 2], values[row * 4 + 3]};
        ReadFloatRow(m_Line, rowValues);
        for (int column = 0; column < 4; ++column)
        {
            values[row * 4 + column] = rowValues[column];
        }
    }
    ArchiveValues::Set(matrix, values);
}

void TextFileArchive::ReadColor(const wchar_t* label, Color& color)
{
    const wchar_t* text = FindLabel(label);
    if (text == nullptr)
    {
        return;
    }
    ArchiveValues::SetColorFromText(color, text);
    // The running sum takes the four components as the colour now holds them, not the hexadecimal
    // text.
    float values[4];
    ArchiveValues::Get(color, values);
    for (const float value : values)
    {
        AddToRunningSum(CheckSum::FromFloat(value).GetBits());
    }
}

void TextFileArchive::ReadIntPair(const wchar_t* label, IntSize& size)
{
    const wchar_t* text = FindLabel(label);
    if (text == nullptr)
    {
        return;
    }
    int values[2];
    // The present pair is the default for a number the scan does not set.
    ArchiveValues::Get(size, values);
    String::Scan(text, L"[ %d , %d ]", &values[0], &values[1]);
    ArchiveValues::Set(size, values);
    AddToRunningSum(static_cast<uint32_t>(values[0]));
    AddToRunningSum(static_cast<uint32_t>(values[1]));
}

void TextFileArchive::ReadIntPair(const wchar_t* label, Point& point)
{
    const wchar_t* text = FindLabel(label);
    if (text == nullptr)
    {
        return;
    }
    int values[2];
    ArchiveValues::Get(point, values);
    String::Scan(text, L"[ %d , %d ]", &values[0], &values[1]);
    ArchiveValues::Set(point, values);
    AddToRunningSum(static_cast<uint32_t>(values[0]));
    AddToRunningSum(static_cast<uint32_t>(values[1]));
}

void TextFileArchive::ReadRect(const wchar_t* label, Rectangle& rectangle)
{
    const wchar_t* text = FindLabel(label);
    if (text == nullptr)
    {
        return;
    }
    // Unlike the pairs, a rectangle does not keep its former numbers: a part that the scan does
    // not set counts as -1.
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
    String::Scan(text, L"[ %d , %d , %d , %d ]", &x, &y, &width, &height);
    // The line holds a width and a height, the rectangle its right and bottom edges: [ 10 , 20 ,
    // 100 , 50 ] becomes 10, 20, 110, 70.
    const int values[4] = {x, y, AddWrapped(x, width), AddWrapped(y, height)};
    ArchiveValues::Set(rectangle, values);
    // The sum takes the four numbers as they stand in the line, so width and height rather than
    // the edges.
    for (const int value : {x, y, width, height})
    {
        AddToRunningSum(static_cast<uint32_t>(value));
    }
}

void TextFileArchive::ReadSingleLine(const wchar_t* label, SingleLineArchivable& object)
{
    // No FindLabel here: the object makes the labelled read itself, and taking the line first
    // would leave it the wrong one.
    object.Read(label, *this);
}

void TextFileArchive::ReadBlock(const wchar_t* label, Archivable& object)
{
    if (FindLabel(label) != nullptr)
    {
        // Nothing marks the end of a block, so Load has to read just the lines that Save wrote;
        // otherwise the next read of the caller starts on the wrong line. Without the label Load
        // is not called, and the object stays as it was.
        object.Load(*this);
    }
}

void TextFileArchive::WriteInt(const wchar_t* label, const int& value)
{
    FixedString<LINE_SIZE> line;
    String::Format(line.GetStringBuffer(), L"%s %d", label, value);
    WriteLine(line);
}

void TextFileArchive::WriteInt(const wchar_t* label, const uint32_t& value)
{
    // The cast gives large values a negative form, which the unsigned ReadInt casts back.
    WriteInt(label, static_cast<int>(value));
}

void TextFileArchive::WriteFloat(const wchar_t* label, const float& value)
{
    FixedString<LINE_SIZE> line;
    if (m_IsBitExact)
    {
        // Two decimals are enough for a human reader, as the pattern carries the exact value.
        // Reading such a line without the bit-exact setting would give only the rounded number,
        // 0.12 for 0.1234.
        String::Format(line.GetStringBuffer(), L"%s %.2f Bits=%d", label, value,
                       static_cast<int>(ArchiveValues::FloatToBits(value)));
    }
    else
    {
        String::Format(line.GetStringBuffer(), L"%s %f", label, value);
    }
    WriteLine(line);
}

void TextFileArchive::WriteDouble(const wchar_t* label, const double& value)
{
    FixedString<LINE_SIZE> line;
    if (m_IsBitExact)
    {
        String::Format(line.GetStringBuffer(), L"%s %.2f Bits=%lld", label, value,
                       static_cast<long long>(ArchiveValues::DoubleToBits(value)));
    }
    else
    {
        String::Format(line.GetStringBuffer(), L"%s %f", label, value);
    }
    WriteLine(line);
}

void TextFileArchive::WriteBool(const wchar_t* label, const bool& value)
{
    FixedString<LINE_SIZE> line;
    String::Format(line.GetStringBuffer(), L"%s %s", label, value ? L"TRUE" : L"FALSE");
    WriteLine(line);
}

void TextFileArchive::WriteString(const wchar_t* label, const wchar_t* text, int bufferSize)
{
    // A null text is stored as an empty string, and reads back as one.
    const wchar_t* const value = text != nullptr ? text : L"";
    // Strings have the longest lines: every character may take an escape of six.
    FixedString<MAX_LINE_SIZE> line;
    if (!NeedsEscapedForm(value))
    {
        String::Format(line.GetStringBuffer(), L"%s \"%s\"", label, value);
    }
    else
    {
        // Built in three steps, since only the contents may be escaped and not the quotes around
        // them: say "hi" becomes E"say \"hi\"".
        String::Format(line.GetStringBuffer(), L"%s E\"", label);
        AppendEscaped(line.GetStringBuffer(), value);
        String::AppendChar(L'"', line.GetStringBuffer());
    }
    WriteLine(line);
}

void TextFileArchive::WriteVector3(const wchar_t* label, const Vector3& vector)
{
    float values[3];
    ArchiveValues::Get(vector, values);
    FixedString<LINE_SIZE> line;
    FormatFloatRow(line.GetStringBuffer(), label, values);
    WriteLine(line);
}

void TextFileArchive::WriteFloat4(const wchar_t* label, const float (&values)[4])
{
    FixedString<LINE_SIZE> line;
    FormatFloatRow(line.GetStringBuffer(), label, values);
    WriteLine(line);
}

void TextFileArchive::WriteMatrix33(const wchar_t* label, const Matrix33& matrix)
{
    ASSERT(label != NULL);
    float values[9];
    ArchiveValues::Get(matrix, values);
    WriteLine(label != nullptr ? label : L"");
    // The label line is written at the current depth, so the depth is raised only after it and
    // lowered again once the rows are out.
    ++m_TabDepth;
    for (int row = 0; row < 3; ++row)
    {
        const float rowValues[3] = {values[row * 3], values[row * 3 + 1], values[row * 3 + 2]};
        FixedString<LINE_SIZE> line;
        // With a null label the row starts at the blank before its bracket, the form that
        // ReadFloatRow expects.
        FormatFloatRow(line.GetStringBuffer(), nullptr, rowValues);
        WriteLine(line);
    }
    ASSERT(m_TabDepth > 0);
    --m_TabDepth;
}

void TextFileArchive::WriteMatrix44(const wchar_t* label, const Matrix44& matrix)
{
    float values[16];
    ArchiveValues::Get(matrix, values);
    WriteLine(label != nullptr ? label : L"");
    ++m_TabDepth;
    for (int row = 0; row < 4; ++row)
    {
        const float rowValues[4] = {values[row * 4], values[row * 4 + 1], values[row * 4 + 2], values[row * 4 + 3]};
        FixedString<LINE_SIZE> line;
        FormatFloatRow(line.GetStringBuffer(), nullptr, rowValues);
        WriteLine(line);
    }
    ASSERT(m_TabDepth > 0);
    --m_TabDepth;
}

void TextFileArchive::WriteColor(const wchar_t* label, const Color& color)
{
    FixedString<LINE_SIZE> line;
    String::Format(line.GetStringBuffer(), L"%s %s", label, ArchiveValues::GetColorText(color));
    WriteLine(line);
}

void TextFileArchive::WriteIntPair(const wchar_t* label, const IntSize& size)
{
    int values[2];
    ArchiveValues::Get(size, values);
    FixedString<LINE_SIZE> line;
    String::Format(line.GetStringBuffer(), L"%s [ %d , %d ]", label, values[0], values[1]);
    WriteLine(line);
}

void TextFileArchive::WriteIntPair(const wchar_t* label, const Point& point)
{
    int values[2];
    ArchiveValues::Get(point, values);
    FixedString<LINE_SIZE> line;
    String::Format(line.GetStringBuffer(), L"%s [ %d , %d ]", label, values[0], values[1]);
    WriteLine(line);
}

void TextFileArchive::WriteRect(const wchar_t* label, const Rectangle& rectangle)
{
    int values[4];
    ArchiveValues::Get(rectangle, values);
    FixedString<LINE_SIZE> line;
    // The reverse of ReadRect: the edges 10, 20, 110, 70 are written as [ 10 , 20 , 100 , 50 ].
    String::Format(line.GetStringBuffer(), L"%s [ %d , %d , %d , %d ]", label, values[0], values[1],
                   SubtractWrapped(values[2], values[0]), SubtractWrapped(values[3], values[1]));
    WriteLine(line);
}

void TextFileArchive::WriteSingleLine(const wchar_t* label, const SingleLineArchivable& object)
{
    object.Write(label, *this);
}

void TextFileArchive::WriteBlock(const wchar_t* label, const Archivable& object)
{
    WriteLine(label != nullptr ? label : L"");
    // Raised around Save so that all the object writes through this archive stands one tab deeper;
    // blocks within it nest the same way, each restoring the depth it found.
    ++m_TabDepth;
    object.Save(*this);
    ASSERT(m_TabDepth > 0);
    --m_TabDepth;
}

} // namespace Yarv
