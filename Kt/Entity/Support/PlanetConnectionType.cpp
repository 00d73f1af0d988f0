/*
 * Gives each connection kind its written name, from a table that must follow the enum's order.
 */
#include "Kt/Entity/Support/PlanetConnectionType.h"

#include "Engine/Archive/ArchiveEnum.h"

namespace Yarv::PlanetConnectionType
{

const wchar_t* ToString(Enum value)
{
    static const wchar_t* const names[] = {L"PhaseLane", L"Wormhole"};
    return ArchiveEnum::NameOf(value, names);
}

} // namespace Yarv::PlanetConnectionType
