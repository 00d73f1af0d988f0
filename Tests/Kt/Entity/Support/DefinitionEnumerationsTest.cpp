/*
 * These tests pin the text side of the definition enumerations: their names, their counts, and the
 * string ids and flags some of them offer. A shared helper takes each enumeration's ToString and
 * checks it against StringToEnum in both directions, then steps one past the end. The other tests
 * cover what the helper cannot: inexact text, the Invalid value, and the queries particular to
 * orders, star base upgrades and weapon classes. Reports are caught by a recorder, so that a
 * rejected value is checked by its result and by the report it raises.
 */
#include "Engine/Archive/ArchiveEnum.h"
#include "Kt/Entity/Support/ArmorType.h"
#include "Kt/Entity/Support/AttackType.h"
#include "Kt/Entity/Support/CapitalShipRoleType.h"
#include "Kt/Entity/Support/DamageAffectType.h"
#include "Kt/Entity/Support/DamageApplyType.h"
#include "Kt/Entity/Support/DamageType.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/MissionType.h"
#include "Kt/Entity/Support/OrderType.h"
#include "Kt/Entity/Support/PipCloudType.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/StarBaseUpgradeBoolPropertyType.h"
#include "Kt/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Kt/Entity/Support/TargetType.h"
#include "Kt/Entity/Support/UnitSoundType.h"
#include "Kt/Entity/Support/WeaponClassType.h"
#include "Kt/Entity/Support/WeaponType.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace Yarv
{

namespace
{

// Every name of an enumeration reads back as its value, the names are distinct, and the count
// reaches exactly the last name.
template <typename E>
void ExpectNamesReadBack(const char* title, int count, int expectedCount, const wchar_t* (*toString)(E))
{
    // The checks below are the same lines for every enumeration, so a failure needs the title to
    // show which one it belongs to.
    SCOPED_TRACE(title);
    EXPECT_EQ(count, expectedCount);
    std::set<std::wstring> names;
    for (int i = 0; i < count; ++i)
    {
        const wchar_t* const name = toString(static_cast<E>(i));
        // An assertion, because building a std::wstring from null is undefined. It leaves only
        // this helper, so the enumerations after it are still checked.
        ASSERT_NE(name, nullptr) << i;
        // The second member of insert's result is false when the name is already in the set, which
        // is how a duplicate shows.
        EXPECT_TRUE(names.insert(name).second) << i;
        EXPECT_EQ(StringToEnum(name, count, toString), static_cast<E>(i));
    }
    // Set up after the loop, so that it holds only the report of the call below.
    Testing::ExpectedReports reports;
    // The value equal to count is the first without a name: it must give null and raise exactly
    // one report. A name added without raising Count would be found here.
    EXPECT_EQ(toString(static_cast<E>(count)), nullptr);
    EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"false"});
}

TEST(DefinitionEnumerationsTest, EveryNameReadsBackAsItsValue)
{
    // The expected counts are written out as numbers, so adding or removing a value fails here
    // until the number is changed too. E is deduced from the ToString that is passed.
    ExpectNamesReadBack("ArmorType", ArmorType::Count, 8, ArmorType::ToString);
    ExpectNamesReadBack("AttackType", AttackType::Count, 9, AttackType::ToString);
    ExpectNamesReadBack("CapitalShipRoleType", CapitalShipRoleType::Count, 1, CapitalShipRoleType::ToString);
    ExpectNamesReadBack("DamageAffectType", DamageAffectType::Count, 3, DamageAffectType::ToString);
    ExpectNamesReadBack("DamageApplyType", DamageApplyType::Count, 2, DamageApplyType::ToString);
    ExpectNamesReadBack("DamageType", DamageType::Count, 2, DamageType::ToString);
    ExpectNamesReadBack("EntityType", EntityType::Count, 41, EntityType::ToString);
    ExpectNamesReadBack("FrigateRoleType", FrigateRoleType::Count, 18, FrigateRoleType::ToString);
    ExpectNamesReadBack("MissionType", MissionType::Count, 8, MissionType::ToString);
    ExpectNamesReadBack("OrderType", OrderType::Count, 18, OrderType::ToString);
    ExpectNamesReadBack("PipCloudType", PipCloudType::Count, 4, PipCloudType::ToString);
    ExpectNamesReadBack("PlanetModuleRoleType", PlanetModuleRoleType::Count, 19, PlanetModuleRoleType::ToString);
    ExpectNamesReadBack("StarBaseUpgradePropertyType", StarBaseUpgradePropertyType::Count, 23,
                        StarBaseUpgradePropertyType::ToString);
    ExpectNamesReadBack("StarBaseUpgradeBoolPropertyType", StarBaseUpgradeBoolPropertyType::Count, 2,
                        StarBaseUpgradeBoolPropertyType::ToString);
    ExpectNamesReadBack("TargetType", TargetType::Count, 3, TargetType::ToString);
    ExpectNamesReadBack("WeaponClassType", WeaponClassType::Count, 17, WeaponClassType::ToString);
    ExpectNamesReadBack("WeaponType", WeaponType::Count, 3, WeaponType::ToString);
    ExpectNamesReadBack("UnitSoundType", UnitSoundType::Count, 5, UnitSoundType::ToString);
}

TEST(DefinitionEnumerationsTest, NamesAreExactAndMinusOneIsNamedWhereItHasAName)
{
    // Matching is exact: a difference in case or a trailing blank gives Invalid with a report. The
    // text "Invalid" gives the same value but no report, so only the report tells a bad name from
    // a deliberate none.
    struct Case
    {
        const wchar_t* text;
        ArmorType::Enum expected;
        bool isReported;
    };
    const Case cases[] = {
        {L"CapitalShip", ArmorType::CapitalShip, false},
        {L"capitalship", ArmorType::Invalid, true},
        {L"Invalid", ArmorType::Invalid, false},
        {L"Pirate ", ArmorType::Invalid, true},
    };
    for (const Case& testCase : cases)
    {
        Testing::ExpectedReports reports;
        EXPECT_EQ(StringToEnum(testCase.text, ArmorType::Count, ArmorType::ToString), testCase.expected);
        EXPECT_EQ(reports.GetCount(), testCase.isReported ? 1 : 0);
    }

    // ArmorType has a name for Invalid, while TargetType and OrderType below return null for it
    // and report.
    EXPECT_EQ(std::wstring(ArmorType::ToString(ArmorType::Invalid)), L"Invalid");
    Testing::ExpectedReports reports;
    EXPECT_EQ(TargetType::ToString(TargetType::Invalid), nullptr);
    EXPECT_EQ(OrderType::ToString(OrderType::Invalid), nullptr);
    // "Invalid" still reads as none, silently, where none has no name.
    EXPECT_EQ(StringToEnum(L"Invalid", OrderType::Count, OrderType::ToString), OrderType::Invalid);
    // Two reports for three calls: one from each ToString above and none from StringToEnum.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"false"}));
}

TEST(DefinitionEnumerationsTest, OrderAndUpgradePropertyQueries)
{
    // Gathered over the whole enumeration and compared as a set, so an order wrongly counted as
    // automatic fails as surely as one left out.
    std::set<OrderType::Enum> automatic;
    for (int i = 0; i < OrderType::Count; ++i)
    {
        if (OrderType::IsAutomatic(static_cast<OrderType::Enum>(i)))
        {
            automatic.insert(static_cast<OrderType::Enum>(i));
        }
    }
    EXPECT_EQ(automatic,
              (std::set<OrderType::Enum>{OrderType::ATTACKAUTO, OrderType::BOMBAUTO, OrderType::MOVEARBITRARYAUTO,
                                         OrderType::USETARGETABILITYAUTO, OrderType::AUTODOCK, OrderType::LAUNCH}));

    struct Case
    {
        StarBaseUpgradePropertyType::Enum property;
        const wchar_t* stringID;
        // Compared as a plain number, so a changed value of the style shows up here.
        int numberStyle;
    };
    const Case cases[] = {
        {StarBaseUpgradePropertyType::WeaponDamage, L"IDS_STARBASEUPGRADEPROPERTYTYPE_WEAPONDAMAGE", 5},
        {StarBaseUpgradePropertyType::MaxHullPoints, L"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXHULLPOINTS", 2},
        {StarBaseUpgradePropertyType::BaseArmorPoints, L"IDS_STARBASEUPGRADEPROPERTYTYPE_BASEARMORPOINTS", 3},
        {StarBaseUpgradePropertyType::MaxNumSquads, L"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXNUMSQUADS", 0},
        {StarBaseUpgradePropertyType::Population, L"IDS_STARBASEUPGRADEPROPERTYTYPE_POPULATION", 2},
    };
    for (const Case& testCase : cases)
    {
        EXPECT_TRUE(StarBaseUpgradePropertyType::IsVisibleOnInfoCard(testCase.property));
        EXPECT_EQ(std::wstring(StarBaseUpgradePropertyType::GetStringID(testCase.property)), testCase.stringID);
        EXPECT_EQ(StarBaseUpgradePropertyType::GetNumberStyle(testCase.property), testCase.numberStyle);
    }
    // Properties that are not shown on the info card have no string id. Asking for one gives null
    // and a report, so callers must check IsVisibleOnInfoCard first.
    for (const StarBaseUpgradePropertyType::Enum hidden :
         {StarBaseUpgradePropertyType::WeaponUpgradeLevel, StarBaseUpgradePropertyType::CultureMeshLevel,
          StarBaseUpgradePropertyType::AbilityDLevel})
    {
        EXPECT_FALSE(StarBaseUpgradePropertyType::IsVisibleOnInfoCard(hidden));
        // Created after the visibility query, so that the one report expected comes from
        // GetStringID.
        Testing::ExpectedReports reports;
        EXPECT_EQ(StarBaseUpgradePropertyType::GetStringID(hidden), nullptr);
        EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"IsVisibleOnInfoCard(e)"});
    }

    EXPECT_EQ(std::wstring(WeaponClassType::GetStringID(WeaponClassType::AUTOCANNON)),
              L"IDS_WEAPONCLASSTYPE_AUTOCANNON");
    EXPECT_EQ(std::wstring(WeaponClassType::GetStringID(WeaponClassType::WAVE)), L"IDS_WEAPONCLASSTYPE_WAVE");
    // Neither Count nor Invalid is a weapon class with a string id, and both give null, so a
    // caller that may hold either must test the result before using it as text.
    EXPECT_EQ(WeaponClassType::GetStringID(WeaponClassType::Count), nullptr);
    EXPECT_EQ(WeaponClassType::GetStringID(WeaponClassType::Invalid), nullptr);
}

} // namespace

} // namespace Yarv
