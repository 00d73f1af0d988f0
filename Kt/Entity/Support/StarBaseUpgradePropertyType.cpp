/*
 * Turns the upgrade properties of a star base into text and display styles. The lookups share the
 * enum value as their index or case: the archive name for any property, and the string id and
 * number style for those IsVisibleOnInfoCard admits. Both tables must therefore keep the order of
 * the enum.
 */
#include "Kt/Entity/Support/StarBaseUpgradePropertyType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::StarBaseUpgradePropertyType
{

namespace
{

// Entries stand in enum order, so MaxNumSquads, value 8, finds the ninth. A value added to the
// enum without a name here would leave a null at the end.
const wchar_t* const STAR_BASE_UPGRADE_PROPERTY_TYPE_NAMES[Count] = {
    L"WeaponUpgradeLevel",    L"WeaponDamage",        L"MaxHullPoints",
    L"HullPointRestoreRate",  L"MaxShieldPoints",     L"ShieldPointRestoreRate",
    L"MaxShieldMitigation",   L"BaseArmorPoints",     L"MaxNumSquads",
    L"FrigateBuildRate",      L"BaseTradeIncomeRate", L"CultureSpreadRate",
    L"EnemyCultureRepelRate", L"MaxAllegianceBonus",  L"MaxAntiMatterPoints",
    L"AntiMatterRestoreRate", L"Population",          L"CultureMeshLevel",
    L"TradePortMeshLevel",    L"AbilityALevel",       L"AbilityBLevel",
    L"AbilityCLevel",         L"AbilityDLevel",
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
    return STAR_BASE_UPGRADE_PROPERTY_TYPE_NAMES[value];
}

namespace
{

// Covers the hidden properties too, so that the enum value can index it without an offset.
const wchar_t* const STAR_BASE_UPGRADE_PROPERTY_STRING_IDS[Count] = {
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_WEAPONUPGRADELEVEL",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_WEAPONDAMAGE",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXHULLPOINTS",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_HULLPOINTRESTORERATE",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXSHIELDPOINTS",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_SHIELDPOINTRESTORERATE",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXSHIELDMITIGATION",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_BASEARMORPOINTS",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXNUMSQUADS",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_FRIGATEBUILDRATE",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_BASETRADEINCOMERATE",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_CULTURESPREADRATE",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_ENEMYCULTUREREPELRATE",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXALLEGIANCEBONUS",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXANTIMATTERPOINTS",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_ANTIMATTERRESTORERATE",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_POPULATION",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_CULTUREMESHLEVEL",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_TRADEPORTMESHLEVEL",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_ABILITYALEVEL",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_ABILITYBLEVEL",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_ABILITYCLEVEL",
    L"IDS_STARBASEUPGRADEPROPERTYTYPE_ABILITYDLEVEL",
};

} // namespace

// Tests one unbroken stretch of the enum, values 1 to 16. A new property placed between
// WeaponDamage and Population becomes visible by its position alone; WeaponUpgradeLevel, value 0,
// stays out.
bool IsVisibleOnInfoCard(Enum value)
{
    return value >= WeaponDamage && value <= Population;
}

const wchar_t* GetStringID(Enum value)
{
    ASSERT_TEXT(IsVisibleOnInfoCard(value), L"IsVisibleOnInfoCard(e)");
    // Tested again behind the assertion, since -1 or Count would index outside the table.
    return IsVisibleOnInfoCard(value) ? STAR_BASE_UPGRADE_PROPERTY_STRING_IDS[value] : nullptr;
}

int GetNumberStyle(Enum value)
{
    ASSERT_TEXT(IsVisibleOnInfoCard(value), L"IsVisibleOnInfoCard(e)");
    switch (value)
    {
        case WeaponDamage:
        case MaxShieldMitigation:
        case FrigateBuildRate:
        case MaxAllegianceBonus:
            return 5;
        case MaxHullPoints:
        case MaxShieldPoints:
        case MaxAntiMatterPoints:
        case Population:
            return 2;
        case HullPointRestoreRate:
        case ShieldPointRestoreRate:
        case BaseArmorPoints:
        case BaseTradeIncomeRate:
        case CultureSpreadRate:
        case EnemyCultureRepelRate:
        case AntiMatterRestoreRate:
            return 3;
        default:
            // MaxNumSquads is visible but has no case, so it takes this style, as hidden
            // properties do.
            return 0;
    }
}

} // namespace Yarv::StarBaseUpgradePropertyType
