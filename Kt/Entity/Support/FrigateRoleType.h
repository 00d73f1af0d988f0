#pragma once

namespace Yarv
{

// The roles of frigates, by which races list what they build and computer players choose. Written by name in definition
// files and saves; -1 is none.
namespace FrigateRoleType
{

enum Enum
{
    Invalid = -1,
    Scout,
    Light,
    Lrm,
    AntiFighter,
    AntiModule,
    Carrier,
    Heavy,
    Support,
    Colony,
    Siege,
    ModuleConstructor,
    Cargo,
    Raider,
    StarBaseConstructor,
    AntiMine,
    ResourceCapturer,
    MineLayer,
    Envoy,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace FrigateRoleType

} // namespace Yarv
