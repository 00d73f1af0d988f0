#include "Kt/Entity/Support/TargetType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::TargetType
{

namespace
{

constexpr const wchar_t* NAMES[Count] = {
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
    return NAMES[value];
}

} // namespace Yarv::TargetType
