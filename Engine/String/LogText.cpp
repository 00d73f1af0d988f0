/*
 * Rewrites a text so that it stays on one log line. The limit counts source characters, so the
 * result can be longer than MAX_LENGTH once escapes are added; a null text gives an empty result.
 */
#include "Engine/String/LogText.h"

#include <cwchar>

namespace Yarv
{

std::wstring LogText::Escape(const wchar_t* text)
{
    std::wstring escaped;
    if (text == nullptr)
    {
        return escaped;
    }
    int length = 0;
    for (; text[length] != 0; ++length)
    {
        // Reached only with a character still to come, so exactly 256 characters stay whole and a
        // 257th brings the dots.
        if (length == MAX_LENGTH)
        {
            escaped += L"...";
            break;
        }
        const wchar_t c = text[length];
        switch (c)
        {
            case L'\n':
                escaped += L"\\n";
                break;
            case L'\r':
                escaped += L"\\r";
                break;
            case L'\t':
                escaped += L"\\t";
                break;
            // Doubled so that a typed backslash and n differ from an escaped line feed.
            case L'\\':
                escaped += L"\\\\";
                break;
            default:
                if (c < 32 || c == 127 || (c >= 0x80 && c < 0xA0))
                {
                    wchar_t code[8];
                    std::swprintf(code, 8, L"\\x%02x", static_cast<unsigned>(c));
                    escaped += code;
                }
                else
                {
                    escaped += c;
                }
                break;
        }
    }
    return escaped;
}

} // namespace Yarv
