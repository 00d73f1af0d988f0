/*
 * Turns order types into their names and tells which ones are automatic; both functions depend
 * only on the value passed in.
 */
#include "Kt/Entity/Support/OrderType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::OrderType
{

namespace
{

// Indexed by the enum value, so the names must stand in enum order.
const wchar_t* const ORDER_TYPE_NAMES[Count] = {
    L"NONE",
    L"ATTACK",
    L"ATTACKAUTO",
    L"BOMB",
    L"BOMBAUTO",
    L"EXPLORE",
    L"MOVETOLERANCE",
    L"MOVEARBITRARY",
    L"MOVEARBITRARYAUTO",
    L"USETARGETABILITY",
    L"USETARGETABILITYAUTO",
    L"DOCK",
    L"AUTODOCK",
    L"LAUNCH",
    L"FORCEHYPERSPACE",
    L"EXITGRAVITYWELL",
    L"Retreat",
    L"ENVOYESPIONAGE",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return ORDER_TYPE_NAMES[value];
}

bool IsAutomatic(Enum value)
{
    switch (value)
    {
        case ATTACKAUTO:
        case BOMBAUTO:
        case MOVEARBITRARYAUTO:
        case USETARGETABILITYAUTO:
        case AUTODOCK:
        // LAUNCH counts as automatic although its name has no AUTO in it.
        case LAUNCH:
            return true;
        default:
            return false;
    }
}

} // namespace Yarv::OrderType
