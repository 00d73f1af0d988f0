#pragma once

#include "Engine/Platform/Os.h"

#include <string>

namespace Yarv::Platform
{

// A wide text as UTF-8, for the system calls that take narrow paths and titles.
inline std::string ToUtf8String(const wchar_t* text)
{
    std::string result;
    char buffer[1024];
    int length = 0;
    while (text[length] != 0)
    {
        ++length;
    }
    if (length < 256)
    {
        WideToUtf8(buffer, sizeof(buffer), text);
        return buffer;
    }
    result.resize(static_cast<size_t>(length) * 4 + 1);
    WideToUtf8(result.data(), static_cast<int>(result.size()), text);
    result.resize(std::char_traits<char>::length(result.c_str()));
    return result;
}

} // namespace Yarv::Platform
