#include "Engine/String/String.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/FixedString.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

// A provisional formatter: enough for reports to work while the full bounded formatter is written.
namespace Yarv::String
{

void FormatV(const StringBuffer& destination, const wchar_t* format, const FormatArgumentList& arguments)
{
    if (destination.m_BufferSize <= 0)
    {
        return;
    }
    destination.m_Buffer[0] = 0;
    int next = 0;
    for (const wchar_t* p = format; *p != 0; ++p)
    {
        if (*p != L'%')
        {
            AppendChar(*p, destination);
            continue;
        }
        ++p;
        if (*p == L'%')
        {
            AppendChar(L'%', destination);
            continue;
        }
        char spec[32] = "%";
        int specLength = 1;
        int starWidth = -1;
        while (*p != 0 && wcschr(L"-+ #0123456789.*l", *p) != nullptr && specLength < 28)
        {
            if (*p == L'*')
            {
                starWidth = next < arguments.m_Count ? static_cast<int>(arguments.m_pArguments[next++].GetSigned()) : 0;
            }
            else if (*p != L'l')
            {
                spec[specLength++] = static_cast<char>(*p);
            }
            ++p;
        }
        if (*p == 0 || next >= arguments.m_Count)
        {
            if (*p == 0)
            {
                break;
            }
            continue;
        }
        const FormatArgument& argument = arguments.m_pArguments[next++];
        char narrow[512];
        wchar_t wide[512];
        const wchar_t conversion = *p;
        if (conversion == L's' || conversion == L'S')
        {
            wchar_t widened[512] = {0};
            if (argument.GetType() == FormatArgument::TYPE_NARROW_TEXT)
            {
                mbstowcs(widened, argument.GetNarrowText(), 511);
            }
            const wchar_t* text = argument.GetType() == FormatArgument::TYPE_WIDE_TEXT ? argument.GetWideText() : widened;
            const int length = GetLength(text);
            const bool leftJustify = specLength > 1 && spec[1] == '-';
            const int width = starWidth;
            if (!leftJustify)
            {
                for (int i = length; i < width; ++i)
                    AppendChar(L' ', destination);
            }
            for (const wchar_t* t = text; *t != 0; ++t)
                AppendChar(*t, destination);
            if (leftJustify)
            {
                for (int i = length; i < width; ++i)
                    AppendChar(L' ', destination);
            }
            continue;
        }
        spec[specLength] = 0;
        if (conversion == L'f' || conversion == L'g' || conversion == L'e')
        {
            spec[specLength++] = static_cast<char>(conversion);
            spec[specLength] = 0;
            snprintf(narrow, sizeof(narrow), spec, argument.GetDouble());
        }
        else if (conversion == L'c')
        {
            const wchar_t one[2] = {static_cast<wchar_t>(argument.GetSigned()), 0};
            Append(destination, one);
            continue;
        }
        else
        {
            spec[specLength++] = 'l';
            spec[specLength++] = 'l';
            spec[specLength++] = static_cast<char>(conversion);
            spec[specLength] = 0;
            snprintf(narrow, sizeof(narrow), spec, argument.GetSigned());
        }
        mbstowcs(wide, narrow, 512);
        for (const wchar_t* t = wide; *t != 0; ++t)
            AppendChar(*t, destination);
    }
}

const wchar_t* FormatStaticV(const wchar_t* format, const FormatArgumentList& arguments)
{
    thread_local FixedString<2400> buffer;
    FormatV(buffer.GetStringBuffer(), format, arguments);
    return buffer;
}

int ScanV(const wchar_t* text, const wchar_t* format, const ScanArgumentList& outputs)
{
    return 0;
}

} // namespace Yarv::String
