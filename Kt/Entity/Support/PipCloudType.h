#pragma once

namespace Yarv
{

// The four kinds of pip cloud a holder shows, written by name.
namespace PipCloudType
{

enum Enum
{
    Invalid = -1,
    Planets,
    Modules,
    FriendlyShips,
    EnemyShips,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace PipCloudType

} // namespace Yarv
