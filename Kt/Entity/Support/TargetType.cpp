/*
 * Looks up a target kind's name by range-checked table index.
 */
#include "Kt/Entity/Support/TargetType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::TargetType
{

namespace
{

// Follows the enum's order; a name left out would leave null at the end.
const wchar_t* const TARGET_TYPE_NAMES[Count] = {
    L"CAPITALSHIP",
    L"INTERCEPTOR",
    L"BOMBER",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return TARGET_TYPE_NAMES[value];
}

} // namespace Yarv::TargetType
