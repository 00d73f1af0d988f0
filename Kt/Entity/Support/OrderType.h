#pragma once

namespace Yarv
{

// The orders a unit carries out. Written by name in definition files and saves; -1 is none.
namespace OrderType
{

enum Enum
{
    Invalid = -1,
    NONE,
    ATTACK,
    ATTACKAUTO,
    BOMB,
    BOMBAUTO,
    EXPLORE,
    MOVETOLERANCE,
    MOVEARBITRARY,
    MOVEARBITRARYAUTO,
    USETARGETABILITY,
    USETARGETABILITYAUTO,
    DOCK,
    AUTODOCK,
    LAUNCH,
    FORCEHYPERSPACE,
    EXITGRAVITYWELL,
    Retreat,
    ENVOYESPIONAGE,
    Count
};

// The name of the value, -1 has no name; null, reported, for anything else.
const wchar_t* ToString(Enum value);

// Orders the unit's own logic gives itself rather than the player.
bool IsAutomatic(Enum value);

} // namespace OrderType

} // namespace Yarv
