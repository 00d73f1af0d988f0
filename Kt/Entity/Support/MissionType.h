#pragma once

namespace Yarv
{

// The kinds of computer-player mission. Written by name in definition files and saves; -1 is none.
namespace MissionType
{

enum Enum
{
    Invalid = -1,
    AttackPlanet,
    CaptureResources,
    Colonize,
    BuildStarBase,
    BuildMines,
    Explore,
    Raid,
    FosterRelationships,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace MissionType

} // namespace Yarv
