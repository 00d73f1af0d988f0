/*
 * Turns an armour class into its name through a table indexed by the value.
 */
#include "Kt/Entity/Support/ArmorType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::ArmorType
{

namespace
{

// Order must match the enum, because the value is the index: Medium is 3 and picks the fourth
// entry.
const wchar_t* const ARMOR_TYPE_NAMES[Count] = {
    L"CapitalShip", L"VeryLight", L"Light", L"Medium", L"Heavy", L"VeryHeavy", L"Module", L"Pirate",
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
    return ARMOR_TYPE_NAMES[value];
}

} // namespace Yarv::ArmorType
