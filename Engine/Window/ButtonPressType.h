#pragma once

namespace Yarv
{

// How a button press was made. Owners tell the secondary (right) click apart with IsPrimary, for
// example to step a multi-state button backwards.
namespace ButtonPressType
{
enum Enum : int
{
    ENTER_KEY = 0,
    CURSOR_BUTTON_0 = 1,
    CURSOR_BUTTON_1 = 2,
    GAMEPAD_ACCEPT = 3,
};
// "ENTER_KEY", "CURSOR_BUTTON_0", "CURSOR_BUTTON_1", "GAMEPAD_ACCEPT"; any other value asserts.
const wchar_t* GetName(int value);
bool IsPrimary(int value);
} // namespace ButtonPressType

} // namespace Yarv
