/*
 * Looks up the name of a unit's speech moment in a table, with -1 answered apart.
 */
#include "Kt/Entity/Support/UnitSoundType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::UnitSoundType
{

namespace
{

const wchar_t* const UNIT_SOUND_TYPE_NAMES[Count] = {
    L"ONATTACKORDERISSUED", L"ONCREATION", L"ONGENERALORDERISSUED", L"ONSELECTED", L"ONSTARTPHASEJUMP",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    // Must precede the range check, which would assert on -1 and return null.
    if (value == Invalid)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return UNIT_SOUND_TYPE_NAMES[value];
}

} // namespace Yarv::UnitSoundType
