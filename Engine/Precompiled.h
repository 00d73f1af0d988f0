#pragma once

// The stable headers that nearly every engine and game file includes, compiled once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <new>
#include <type_traits>
#include <utility>

#include "Engine/Debug/Report.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/FormatArgument.h"
#include "Engine/String/String.h"
