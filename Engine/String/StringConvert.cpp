/*
 * Converts text between wide characters and UTF-8 through the platform layer, into a caller's
 * buffer, a per-thread buffer or a new string. Narrow input to ToWide and ToWideStatic ends up in
 * MultiByteToWide, which handles null and termination for both.
 */
#include "Engine/String/StringConvert.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/Os.h"

namespace Yarv::StringConvert
{

void ToWide(const StringBuffer& destination, const char* source)
{
    ASSERT(destination.m_BufferSize >= 1);
    MultiByteToWide(destination.m_Buffer, destination.m_BufferSize, source);
}

void ToWide(const StringBuffer& destination, const wchar_t* source)
{
    ASSERT(destination.m_BufferSize >= 1);
    String::Copy(destination, source);
}

void MultiByteToWide(wchar_t* destination, int destinationSize, const char* source)
{
    ASSERT(destinationSize >= 1);
    // With a size of 0, the terminator below would be written at index -1.
    if (destinationSize < 1)
    {
        return;
    }
    const bool nResult = Platform::Utf8ToWide(destination, destinationSize, source != nullptr ? source : "");
    // Set before the result is checked, so even a failed conversion leaves a terminated buffer.
    destination[destinationSize - 1] = 0;
    ASSERT(nResult != 0);
}

const wchar_t* ToWideStatic(const char* source)
{
    thread_local wchar_t buffer[WIDE_BUFFER_SIZE];
    ToWide(StringBuffer(buffer), source);
    return buffer;
}

const char* ToMultiByte(const wchar_t* source)
{
    thread_local char buffer[MULTI_BYTE_BUFFER_SIZE];
    const int destinationSize = MULTI_BYTE_BUFFER_SIZE;
    ASSERT(destinationSize >= 1);
    const bool nResult = Platform::WideToUtf8(buffer, destinationSize, source != nullptr ? source : L"");
    buffer[destinationSize - 1] = 0;
    ASSERT(nResult != 0);
    return buffer;
}

std::string ToUtf8(const wchar_t* source)
{
    if (source == nullptr)
    {
        return std::string();
    }
    const int length = String::GetLength(source);
    // Four bytes per wide character plus the terminator: 3 characters reserve 13 bytes.
    std::string result(static_cast<size_t>(length) * 4 + 1, '\0');
    Platform::WideToUtf8(result.data(), static_cast<int>(result.size()), source);
    // Drops the unused zero bytes after the converted text.
    result.resize(std::char_traits<char>::length(result.c_str()));
    return result;
}

} // namespace Yarv::StringConvert
