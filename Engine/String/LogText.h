#pragma once

#include <string>

namespace Yarv
{

// Text from outside (a peer's chat line, a player's name) made safe for one line of the log: at
// most MAX_LENGTH characters, and every control character (below 32, 127, and the C1 range) and
// every backslash written as an escape ("\n", "\t", "\\", "\x1b"), so a line cannot forge or break
// the lines after it. A longer text ends in "...".
namespace LogText
{
constexpr int MAX_LENGTH = 256;
std::wstring Escape(const wchar_t* text);
} // namespace LogText

} // namespace Yarv
