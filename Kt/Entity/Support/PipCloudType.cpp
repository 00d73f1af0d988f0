/*
 * Gives each kind of pip cloud its name, with Invalid counted as a nameable value.
 */
#include "Kt/Entity/Support/PipCloudType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::PipCloudType
{

const wchar_t* ToString(Enum value)
{
    switch (value)
    {
        case Invalid:
            return L"Invalid";
        case Planets:
            return L"Planets";
        case Modules:
            return L"Modules";
        case FriendlyShips:
            return L"FriendlyShips";
        case EnemyShips:
            return L"EnemyShips";
        // Count lands here too, since it is no kind of cloud.
        default:
            ASSERT(false);
            return nullptr;
    }
}

} // namespace Yarv::PipCloudType
