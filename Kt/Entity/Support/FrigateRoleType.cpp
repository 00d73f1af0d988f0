#include "Kt/Entity/Support/FrigateRoleType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::FrigateRoleType
{

namespace
{

const wchar_t* const FRIGATE_ROLE_TYPE_NAMES[Count] = {
    L"Scout",
    L"Light",
    L"Lrm",
    L"AntiFighter",
    L"AntiModule",
    L"Carrier",
    L"Heavy",
    L"Support",
    L"Colony",
    L"Siege",
    L"ModuleConstructor",
    L"Cargo",
    L"Raider",
    L"StarBaseConstructor",
    L"AntiMine",
    L"ResourceCapturer",
    L"MineLayer",
    L"Envoy",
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
    return FRIGATE_ROLE_TYPE_NAMES[value];
}

} // namespace Yarv::FrigateRoleType
