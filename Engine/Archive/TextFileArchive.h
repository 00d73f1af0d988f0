#pragma once

#include "Engine/Archive/FileArchive.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

// The human-readable file form: one labelled value per line, nested blocks indented by one tab per
// level. Data files (definitions, constants, layouts, string tables) and user files are text
// archives.
//
// Reading is strictly line by line: each read expects its label on the next line. A read whose
// label is not there reports the missing label, puts the line back and leaves its target
// unchanged, so the next read tries the same line again. Values are written as "label value":
// ints "%d", floats "%f" (bit-exact: "%.2f Bits=<pattern>"), bools TRUE or FALSE, strings in
// double quotes, vectors "[ x y z ]", colours as lower-case hexadecimal ARGB, pairs "[ a , b ]",
// rectangles "[ left , top , width , height ]"; matrices and blocks are a label line followed by
// their rows or values one tab deeper.
//
// Strings are outside input as often as not (a player's name from a peer, a save's name): every
// string reads back as it was written. One that holds a quote, a control character, a lone
// surrogate or a value beyond Unicode is written in the escaped form E"..." (\\ \" \n \r \t
// \uXXXX \UXXXXXXXX); any other is written plainly, between quotes, as it always was, so that
// files of plain strings (all data files, backslashed paths included) read and write unchanged.
class TextFileArchive : public FileArchive
{
public:
    // The longest line a value other than a string writes.
    static constexpr int LINE_SIZE = 1024;
    // The longest line read, and written for a string.
    static constexpr int MAX_LINE_SIZE = 8192;

    TextFileArchive(File* pFile, bool isBitExact) : FileArchive(pFile, isBitExact) {}

    void ReadColor(const wchar_t* label, Color& color) override;
    void ReadRect(const wchar_t* label, Rectangle& rectangle) override;
    void ReadIntPair(const wchar_t* label, IntSize& size) override;
    void ReadIntPair(const wchar_t* label, Point& point) override;
    void ReadFloat4(const wchar_t* label, float (&values)[4]) override;
    void ReadMatrix44(const wchar_t* label, Matrix44& matrix) override;
    void ReadMatrix33(const wchar_t* label, Matrix33& matrix) override;
    void ReadVector3(const wchar_t* label, Vector3& vector) override;
    void ReadString(const wchar_t* label, wchar_t* buffer, int bufferSize) override;
    void ReadBool(const wchar_t* label, bool& value) override;
    void ReadDouble(const wchar_t* label, double& value) override;
    void ReadFloat(const wchar_t* label, float& value) override;
    void ReadInt(const wchar_t* label, uint32_t& value) override;
    void ReadInt(const wchar_t* label, int& value) override;
    void ReadSingleLine(const wchar_t* label, SingleLineArchivable& object) override;
    void ReadBlock(const wchar_t* label, Archivable& object) override;

    void WriteColor(const wchar_t* label, const Color& color) override;
    void WriteRect(const wchar_t* label, const Rectangle& rectangle) override;
    void WriteIntPair(const wchar_t* label, const IntSize& size) override;
    void WriteIntPair(const wchar_t* label, const Point& point) override;
    void WriteFloat4(const wchar_t* label, const float (&values)[4]) override;
    void WriteMatrix44(const wchar_t* label, const Matrix44& matrix) override;
    void WriteMatrix33(const wchar_t* label, const Matrix33& matrix) override;
    void WriteVector3(const wchar_t* label, const Vector3& vector) override;
    void WriteString(const wchar_t* label, const wchar_t* text, int bufferSize) override;
    void WriteBool(const wchar_t* label, const bool& value) override;
    void WriteDouble(const wchar_t* label, const double& value) override;
    void WriteFloat(const wchar_t* label, const float& value) override;
    void WriteInt(const wchar_t* label, const uint32_t& value) override;
    void WriteInt(const wchar_t* label, const int& value) override;
    void WriteSingleLine(const wchar_t* label, const SingleLineArchivable& object) override;
    void WriteBlock(const wchar_t* label, const Archivable& object) override;

    // Every value takes at least one byte of a line; a line put back counts once more.
    int64_t GetMaxRemainingValueCount() const override;

    int GetTabDepth() const { return m_TabDepth; }
    int GetLineNumber() const { return m_LineNumber; }

private:
    void TakeLine();
    void PutBack();
    // The value text after the label on the next line, or null after reporting the missing label.
    const wchar_t* FindLabel(const wchar_t* label);
    void WriteLine(const wchar_t* text);

    template <int N>
    void ReadFloatRow(const wchar_t* text, float (&values)[N]);
    template <int N>
    void FormatFloatRow(const StringBuffer& line, const wchar_t* label, const float (&values)[N]);

    int m_TabDepth = 0;
    FixedString<MAX_LINE_SIZE> m_Line;
    int m_LineNumber = 0;
    bool m_CurrentLineUnread = false;
};

} // namespace Yarv
