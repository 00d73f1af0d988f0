/*
 * Maps a module slot type to its archive name or string id through two arrays indexed by the enum,
 * so their entries must keep the enum's order.
 */
#include "Kt/Entity/Support/PlanetUpgradeModuleSlotType.h"

#include "Engine/Archive/ArchiveEnum.h"

namespace Yarv
{

namespace
{

const wchar_t* const SLOT_TYPE_NAMES[PlanetUpgradeModuleSlotType::Count] = {L"Civilian", L"Tactical"};
const wchar_t* const SLOT_TYPE_STRING_IDS[PlanetUpgradeModuleSlotType::Count] = {
    L"IDS_PLANETUPGRADEMODULESLOTTYPE_CIVILIAN",
    L"IDS_PLANETUPGRADEMODULESLOTTYPE_TACTICAL",
};

} // namespace

const wchar_t* PlanetUpgradeModuleSlotType::ToString(Enum type)
{
    return ArchiveEnum::NameOf(type, SLOT_TYPE_NAMES);
}

const wchar_t* PlanetUpgradeModuleSlotType::ToStringID(Enum type)
{
    // Invalid (-1) and Count (2) both fall outside the two entries.
    if (type < 0 || type >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return SLOT_TYPE_STRING_IDS[type];
}

} // namespace Yarv
