#pragma once

#include "Engine/Debug/Report.h"

namespace Yarv
{

// The keys the window procedure delivers to the windows.
namespace Key
{
enum Type : int
{
    CHARCODE = 0, // a typed character, carried in the character code
    BACKSPACE = 1,
    RETURN = 2,
    ENTER = RETURN,
    ESCAPE = 3,
    TAB = 4,
    LINEFEED = 5,
    UP = 6,
    DOWN = 7,
    LEFT = 8,
    RIGHT = 9,
    DELETE_KEY = 10,
    DELETE = DELETE_KEY,
    HOME = 11,
    END = 12,
    F3 = 13,
    SPACE = 14,
    CUT = 15,
    COPY = 16,
    PASTE = 17,
};
} // namespace Key

// One keyboard event: a key, the character of a CHARCODE key, and the key message's repeat count
// (the low four bits of its lParam).
class KeyboardEventInfo
{
public:
    static constexpr wchar_t INVALID_CHARCODE() { return static_cast<wchar_t>(0xFFFF); }

    KeyboardEventInfo(Key::Type key, wchar_t charCode, int repeat) : m_Key(key), m_CharCode(charCode), m_Repeat(repeat)
    {
        if (m_Key == Key::CHARCODE)
        {
            ASSERT(m_CharCode != KeyboardEventInfo::INVALID_CHARCODE());
        }
        else
        {
            ASSERT(m_CharCode == KeyboardEventInfo::INVALID_CHARCODE());
        }
    }

    Key::Type GetKey() const { return m_Key; }

    wchar_t GetCharCode() const
    {
        ASSERT(GetKey() == Key::CHARCODE);
        return m_CharCode;
    }

    int GetRepeat() const { return m_Repeat; }
    // The keyboard as it is now (either key of the pair), read from the window system.
    static bool IsShiftDown();
    static bool IsControlDown();
    static bool IsAltDown();

private:
    Key::Type m_Key;
    wchar_t m_CharCode;
    int m_Repeat;
};

} // namespace Yarv
