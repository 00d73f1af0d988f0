#pragma once

#include <concepts>
#include <type_traits>

namespace Yarv
{

// One argument of a printf-style wide format. The formatting functions take their arguments as a
// counted list of these instead of a C variable argument list, so that the formatter knows how
// many arguments there are and what they hold: a directive without an argument, or with an
// argument of the wrong kind, never reads memory that was not passed.
class FormatArgument
{
public:
    enum Type
    {
        TYPE_SIGNED,      // every signed integer, bool, wchar_t and char
        TYPE_UNSIGNED,    // every unsigned integer
        TYPE_DOUBLE,      // float (widened) and double
        TYPE_WIDE_TEXT,   // const wchar_t*, and any text class with GetText()
        TYPE_NARROW_TEXT, // const char*
        TYPE_POINTER,     // any other pointer
    };

    template <typename T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T>) || std::is_same_v<T, bool> || std::is_same_v<T, wchar_t> ||
        std::is_same_v<T, char> FormatArgument(T value)
        : m_Type(TYPE_SIGNED),
    m_IntegerSize(static_cast<unsigned char>(sizeof(T))), m_Signed(static_cast<long long>(value))
    {
    }

    template <typename T>
    requires std::is_integral_v<T> && std::is_unsigned_v<T> &&
        (!std::is_same_v<T, bool>)&&(!std::is_same_v<T, wchar_t>)&&(!std::is_same_v<T, char>)FormatArgument(T value)
        : m_Type(TYPE_UNSIGNED), m_IntegerSize(static_cast<unsigned char>(sizeof(T))),
          m_Unsigned(static_cast<unsigned long long>(value))
    {
    }

    template <typename T>
    requires std::is_enum_v<T> FormatArgument(T value)
        : m_Type(std::is_signed_v<std::underlying_type_t<T>> ? TYPE_SIGNED : TYPE_UNSIGNED),
          m_IntegerSize(static_cast<unsigned char>(sizeof(T))),
          m_Unsigned(static_cast<unsigned long long>(static_cast<std::underlying_type_t<T>>(value)))
    {
    }

    FormatArgument(float value) : m_Type(TYPE_DOUBLE), m_Double(static_cast<double>(value)) {}
    FormatArgument(double value) : m_Type(TYPE_DOUBLE), m_Double(value) {}
    FormatArgument(const wchar_t* text) : m_Type(TYPE_WIDE_TEXT), m_pWideText(text) {}
    FormatArgument(wchar_t* text) : m_Type(TYPE_WIDE_TEXT), m_pWideText(text) {}
    FormatArgument(const char* text) : m_Type(TYPE_NARROW_TEXT), m_pNarrowText(text) {}
    FormatArgument(char* text) : m_Type(TYPE_NARROW_TEXT), m_pNarrowText(text) {}
    FormatArgument(const void* pointer) : m_Type(TYPE_POINTER), m_pPointer(pointer) {}

    template <typename T>
    requires requires(const T& text)
    {
        {
            text.GetText()
            } -> std::convertible_to<const wchar_t*>;
    }
    FormatArgument(const T& text) : m_Type(TYPE_WIDE_TEXT), m_pWideText(text.GetText()) {}

    Type GetType() const { return m_Type; }
    bool IsInteger() const { return m_Type == TYPE_SIGNED || m_Type == TYPE_UNSIGNED; }
    bool IsText() const { return m_Type == TYPE_WIDE_TEXT || m_Type == TYPE_NARROW_TEXT; }
    // The size in bytes of the integer that was passed, so that a directive reads its bits at the
    // width the C library would see it at.
    int GetIntegerSize() const { return m_IntegerSize; }
    long long GetSigned() const { return m_Signed; }
    unsigned long long GetUnsigned() const { return m_Unsigned; }
    double GetDouble() const { return m_Double; }
    const wchar_t* GetWideText() const { return m_pWideText; }
    const char* GetNarrowText() const { return m_pNarrowText; }
    const void* GetPointer() const { return m_pPointer; }

private:
    Type m_Type;
    unsigned char m_IntegerSize = 0;
    union
    {
        long long m_Signed;
        unsigned long long m_Unsigned;
        double m_Double;
        const wchar_t* m_pWideText;
        const char* m_pNarrowText;
        const void* m_pPointer;
    };
};

// The arguments of one formatting call: a pointer to the first and their count.
struct FormatArgumentList
{
    const FormatArgument* m_pArguments = nullptr;
    int m_Count = 0;
};

// An output of a scan: a pointer to the variable that receives one converted field.
class ScanArgument
{
public:
    enum Type
    {
        TYPE_INT,
        TYPE_UNSIGNED_INT,
        TYPE_LONG_LONG,
        TYPE_FLOAT,
        TYPE_DOUBLE,
        TYPE_WIDE_CHAR,
    };

    ScanArgument(int* pValue) : m_Type(TYPE_INT), m_pOutput(pValue) {}
    ScanArgument(unsigned int* pValue) : m_Type(TYPE_UNSIGNED_INT), m_pOutput(pValue) {}
    ScanArgument(long long* pValue) : m_Type(TYPE_LONG_LONG), m_pOutput(pValue) {}
    ScanArgument(long* pValue) : m_Type(TYPE_LONG_LONG), m_pOutput(pValue), m_IsLong(true) {}
    ScanArgument(float* pValue) : m_Type(TYPE_FLOAT), m_pOutput(pValue) {}
    ScanArgument(double* pValue) : m_Type(TYPE_DOUBLE), m_pOutput(pValue) {}
    ScanArgument(wchar_t* pValue) : m_Type(TYPE_WIDE_CHAR), m_pOutput(pValue) {}

    Type GetType() const { return m_Type; }
    void* GetOutput() const { return m_pOutput; }
    bool IsLong() const { return m_IsLong; }

private:
    Type m_Type;
    void* m_pOutput;
    bool m_IsLong = false;
};

struct ScanArgumentList
{
    const ScanArgument* m_pArguments = nullptr;
    int m_Count = 0;
};

} // namespace Yarv
