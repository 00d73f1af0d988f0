/*
 * Looks up the name of a firing alignment by its enum value, so NAMES must list the names in the
 * order of the enum.
 */
#include "Kt/Entity/Support/FiringAlignmentType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::FiringAlignmentType
{

namespace
{

const wchar_t* const NAMES[Count] = {
    L"Default",
    L"BroadSide",
    L"TiltForward",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    if (value == Invalid)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[value];
}

} // namespace Yarv::FiringAlignmentType
