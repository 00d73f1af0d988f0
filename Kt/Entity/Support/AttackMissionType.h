#pragma once

namespace Yarv
{

// Why a computer player runs an attack-planet mission. The debug lines print the names; -1 is none.
namespace AttackMissionType
{

enum Enum
{
    Invalid = -1,
    AttackPlanet,
    DefendPlanet,
    ClearOrbit,
    ClearOrbitForCaptureResources,
    ClearOrbitForColonize,
    AllyRequestAttackPlanet,
    AllyRequestDefendPlanet,
    AttackQuest,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(int value);
// An ally asked for the attack or the defence.
inline bool IsAllyRequest(int value)
{
    return value == AllyRequestAttackPlanet || value == AllyRequestDefendPlanet;
}

} // namespace AttackMissionType

} // namespace Yarv
