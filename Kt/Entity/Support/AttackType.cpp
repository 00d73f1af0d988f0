/*
 * Names attack types by direct table lookup, with -1 and out-of-range values answered before the
 * table is touched.
 */
#include "Kt/Entity/Support/AttackType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::AttackType
{

namespace
{

// These strings are the stored form, so renaming one breaks files that already hold it.
const wchar_t* const ATTACK_TYPE_NAMES[Count] = {
    L"ANTIVERYLIGHT", L"ANTILIGHT", L"ANTIMEDIUM",  L"ANTIHEAVY",      L"ANTIVERYHEAVY",
    L"ANTIMODULE",    L"COMPOSITE", L"CAPITALSHIP", L"CAPITALABILITY",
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
    return ATTACK_TYPE_NAMES[value];
}

} // namespace Yarv::AttackType
