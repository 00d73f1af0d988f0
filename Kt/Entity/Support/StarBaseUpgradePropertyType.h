#pragma once

namespace Yarv
{

// The numbers a star base upgrade raises. Written by name in definition files and saves; -1 is none.
namespace StarBaseUpgradePropertyType
{

enum Enum
{
    Invalid = -1,
    WeaponUpgradeLevel,
    WeaponDamage,
    MaxHullPoints,
    HullPointRestoreRate,
    MaxShieldPoints,
    ShieldPointRestoreRate,
    MaxShieldMitigation,
    BaseArmorPoints,
    MaxNumSquads,
    FrigateBuildRate,
    BaseTradeIncomeRate,
    CultureSpreadRate,
    EnemyCultureRepelRate,
    MaxAllegianceBonus,
    MaxAntiMatterPoints,
    AntiMatterRestoreRate,
    Population,
    CultureMeshLevel,
    TradePortMeshLevel,
    AbilityALevel,
    AbilityBLevel,
    AbilityCLevel,
    AbilityDLevel,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

// Whether the info card lists the property; the levels of meshes and abilities it does not.
bool IsVisibleOnInfoCard(Enum value);
// The string id naming a listed property on the info card; null for the others.
const wchar_t* GetStringID(Enum value);
// How the info card prints the property's value (a style of StringFormat::FormatNumber).
int GetNumberStyle(Enum value);

} // namespace StarBaseUpgradePropertyType

} // namespace Yarv
