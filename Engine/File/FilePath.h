#pragma once

#include "Engine/String/FixedString.h"

namespace Yarv
{

// The longest path the system takes (PATH_MAX bytes, so never more characters), and a path of
// that size. Every path that starts from a folder the system names (the per-user data home, the
// program's folder, the mods) is held in one, so that nothing is ever opened or created under a
// path cut short; a path that does not fit even here is refused.
constexpr int MAX_FILE_PATH_LENGTH = 4096;
using FilePath = FixedString<MAX_FILE_PATH_LENGTH>;

} // namespace Yarv
