/*
 * Names the research modifiers and planet types, and reads, writes and checksums the research data
 * built on them. The name tables are indexed by enumerator value, and the ToString functions over
 * them are handed to ArchiveEnum as the text form of a value. Modifier tables store their type
 * first, because it decides which linked fields follow; each Load and its Save have to make that
 * choice alike and in the same order. ResearchPrerequisites stores its entries as counted blocks.
 * ResearchModifierValues is reset by Clear and reduced to one number by GetCheckSum.
 */
#include "Kt/Research/ResearchModifierTypes.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"

#include <iterator>

namespace Yarv
{

namespace
{

// The position of a name is its enumerator's value. The static_assert below checks only the number
// of entries, so two swapped names still compile and each value then goes by the other's name. The
// texts also serve as the archive form of modifierType, so rewording one changes what is written
// to and looked up in files.
constexpr const wchar_t* FLOAT_NAMES[] = {
    L"AllegianceFromCultureMaxPerc",
    L"AntimatterCapacityAdjustment",
    L"AntimatterRegenAdjustment",
    L"ArmorBaseAdjustment",
    L"BombingDamageAsDamageDealerAdjustment",
    L"BombingDamageAsDamageTargetAdjustment",
    L"BombingPopulationKilledAsDamageDealerAdjustment",
    L"BombingPopulationKilledPercAsDamageTarget",
    L"BombingRangeAdjustment",
    L"BountyBoughtAdjustment",
    L"BountyCollectedAdjustment",
    L"CultureAntimatterRegenAmount",
    L"CultureResistPercent",
    L"CultureShieldMitigationAdjustment",
    L"CultureSpreadDecayAdjustment",
    L"CultureSpreadRateAdjustment",
    L"CultureWeaponDamageAdjustment",
    L"CultureEnemyBuildRateAdjustment",
    L"CapitalShipAngularThrustAdjustment",
    L"CapitalShipCultureProtectRateAdjustment",
    L"CapitalShipMaxSlots",
    L"CapitalShipMaxSlotLevel",
    L"CapitalShipMaxTrainableLevel",
    L"ExtractionRateMetalAdjustment",
    L"ExtractionRateCrystalAdjustment",
    L"ExtractionRateFromResourceFocus",
    L"CreditCostAdjustment",
    L"ResourceCostAdjustment",
    L"DerivativeCreditsFromPurchasesPercent",
    L"DerivativeCreditsFromTradePercent",
    L"ExperienceAwardedAdjustment",
    L"ExperienceConstantGainRate",
    L"ExperienceConstantGainLevelCap",
    L"HangarFightersPerSquadAdjustment",
    L"CarrierFightersPerSquadAdjustment",
    L"HullPointsMaxAdjustment",
    L"HullPointsRegenAdjustment",
    L"IncomePercLost",
    L"CargoShipMaxHullPointsAdjustment",
    L"HyperspaceAntimatterCostAdjustment",
    L"HyperspaceChargeUpRateAdjustment",
    L"HyperspaceExitDistanceAdjustment",
    L"HyperspaceBetweenSystemSpeedAdjustment",
    L"HyperspaceInSystemSpeedAdjustment",
    L"HyperspaceSpeedPhaseGateAdjustment",
    L"PirateStrengthAgainstYouAdjustment",
    L"PlanetHealthRegenRateAdjustment",
    L"PlanetPopulationCapAdjustment",
    L"PlanetSlotsCivilianIncrease",
    L"PlanetSlotsShipsAdjustment",
    L"PlanetSlotsTacticalIncrease",
    L"PlanetUpgradeBuildRateAdjustment",
    L"PlanetUpgradeCostAdjustment",
    L"PopulationGrowthRateAdjustment",
    L"PopulationTaxRateAdjustment",
    L"MassReduction",
    L"ModuleBuildRateAdjustment",
    L"ModuleCostForSimilarTypesAdjustment",
    L"QuestDeadlineAdjustment",
    L"QuestFailureHappinessAdjustment",
    L"QuestRewardHappinessAdjustment",
    L"RebellionLevel",
    L"RelationshipBonus",
    L"ResearchBuildRateAdjustment",
    L"ResearchCostAdjustment",
    L"SalvageWreckagePercent",
    L"ScuttleRateAdjustment",
    L"ScuttleValueAdjustment",
    L"ShieldPointsMaxAdjustment",
    L"ShieldPointsRegenAdjustment",
    L"ShieldMaxMitigationAdjustment",
    L"ShipBuildRateAdjustment",
    L"ShipMaxSlots",
    L"ShipMaxSlotLevel",
    L"StarBaseArmorAdjustment",
    L"StarBaseBuildRateAtEnemyOrbitBodyAdjustment",
    L"StarBaseHullPointsMaxAdjustment",
    L"StarBaseShieldPointsMaxAdjustment",
    L"StarBaseShieldPointsRegenAdjustment",
    L"StarBaseWeaponDamageAdjustment",
    L"StarBaseWeaponTargetPerBankAdjustment",
    L"BlackMarketBuyPriceAdjustment",
    L"CargoShipCapacityAdjustment",
    L"TemporaryRelationshipFromGiveResourceMaxAdjustment",
    L"TemporaryRelationshipFromGiveCreditsValueAdjustment",
    L"TemporaryRelationshipFromGiveMetalValueAdjustment",
    L"TemporaryRelationshipFromGiveCrystalValueAdjustment",
    L"TradeGoodsValueAdjustment",
    L"WeaponDamageAdjustment",
    L"WeaponIgnoresShieldsAdjustment",
    L"WeaponRangeAdjustment",
    L"WeaponRateOfFireAdjustment",
};

// Runs parallel to FLOAT_NAMES, entry for entry. The two nullptr entries belong to
// CapitalShipMaxSlotLevel and ShipMaxSlotLevel, which have no display string; they have to stay,
// or every id after them would move to the wrong modifier. The ids cannot be built by putting the
// name in capitals: ExtractionRateFromResourceFocus, for one, loses its "From" here.
constexpr const wchar_t* FLOAT_DISPLAY_STRING_IDS[] = {
    L"IDS_RESEARCHFLOATMODIFIER_ALLEGIANCEFROMCULTUREMAXPERC",
    L"IDS_RESEARCHFLOATMODIFIER_ANTIMATTERCAPACITYADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_ANTIMATTERREGENADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_ARMORBASEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_BOMBINGDAMAGEASDAMAGEDEALERADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_BOMBINGDAMAGEASDAMAGETARGETADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_BOMBINGPOPULATIONKILLEDASDAMAGEDEALERADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_BOMBINGPOPULATIONKILLEDPERCASDAMAGETARGET",
    L"IDS_RESEARCHFLOATMODIFIER_BOMBINGRANGEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_BOUNTYBOUGHTADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_BOUNTYCOLLECTEDADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_CULTUREANTIMATTERREGENAMOUNT",
    L"IDS_RESEARCHFLOATMODIFIER_CULTURERESISTPERCENT",
    L"IDS_RESEARCHFLOATMODIFIER_CULTURESHIELDMITIGATIONADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_CULTURESPREADDECAYADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_CULTURESPREADRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_CULTUREWEAPONDAMAGEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_CULTUREENEMYBUILDRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_CAPITALSHIPANGULARTHRUSTADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_CAPITALSHIPCULTUREPROTECTRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_CAPITALSHIPMAXSLOTS",
    nullptr,
    L"IDS_RESEARCHFLOATMODIFIER_CAPITALSHIPMAXTRAINABLELEVEL",
    L"IDS_RESEARCHFLOATMODIFIER_EXTRACTIONRATEMETALADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_EXTRACTIONRATECRYSTALADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_EXTRACTIONRATERESOURCEFOCUS",
    L"IDS_RESEARCHFLOATMODIFIER_CREDITCOSTADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_RESOURCECOSTADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_DERIVATIVECREDITSFROMPURCHASESPERCENT",
    L"IDS_RESEARCHFLOATMODIFIER_DERIVATIVECREDITSFROMTRADEPERCENT",
    L"IDS_RESEARCHFLOATMODIFIER_EXPERIENCEAWARDEDADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_EXPERIENCECONSTANTGAINRATE",
    L"IDS_RESEARCHFLOATMODIFIER_EXPERIENCECONSTANTGAINLEVELCAP",
    L"IDS_RESEARCHFLOATMODIFIER_HANGARFIGHTERSPERSQUADADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_CARRIERFIGHTERSPERSQUADADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_HULLPOINTSMAXADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_HULLPOINTSREGENADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_INCOMEPERCLOST",
    L"IDS_RESEARCHFLOATMODIFIER_CARGOSHIPMAXHULLPOINTSADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_HYPERSPACEANTIMATTERCOSTADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_HYPERSPACECHARGEUPRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_HYPERSPACEEXITDISTANCEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_HYPERSPACEBETWEENSYSTEMSPEEDADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_HYPERSPACEINSYSTEMSPEEDADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_HYPERSPACESPEEDPHASEGATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_PIRATESTRENGTHAGAINSTYOUADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_PLANETHEALTHREGENRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_PLANETPOPULATIONCAPADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_PLANETSLOTSCIVILIANINCREASE",
    L"IDS_RESEARCHFLOATMODIFIER_PLANETSLOTSSHIPSADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_PLANETSLOTSTACTICALINCREASE",
    L"IDS_RESEARCHFLOATMODIFIER_PLANETUPGRADEBUILDRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_PLANETUPGRADECOSTADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_POPULATIONGROWTHRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_POPULATIONTAXRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_MASSREDUCTION",
    L"IDS_RESEARCHFLOATMODIFIER_MODULEBUILDRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_MODULECOSTFORSIMILARTYPESADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_QUESTDEADLINEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_QUESTFAILUREHAPPINESSADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_QUESTREWARDHAPPINESSADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_REBELLIONLEVEL",
    L"IDS_RESEARCHFLOATMODIFIER_RELATIONSHIPBONUS",
    L"IDS_RESEARCHFLOATMODIFIER_RESEARCHBUILDRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_RESEARCHCOSTADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_SALVAGEWRECKAGEPERCENT",
    L"IDS_RESEARCHFLOATMODIFIER_SCUTTLERATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_SCUTTLEVALUEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_SHIELDPOINTSMAXADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_SHIELDPOINTSREGENADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_SHIELDMAXMITIGATIONADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_SHIPBUILDRATEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_SHIPMAXSLOTS",
    nullptr,
    L"IDS_RESEARCHFLOATMODIFIER_STARBASEARMORADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_STARBASEBUILDRATEATENEMYORBITBODYADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_STARBASEHULLPOINTSMAXADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_STARBASESHIELDPOINTSMAXADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_STARBASESHIELDPOINTSREGENADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_STARBASEWEAPONDAMAGEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_STARBASEWEAPONTARGETPERBANKADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_BLACKMARKETBUYPRICEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_CARGOSHIPCAPACITYADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_TEMPORARYRELATIONSHIPFROMGIVERESOURCESMAXADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_TEMPORARYRELATIONSHIPFROMGIVECREDITSVALUEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_TEMPORARYRELATIONSHIPFROMGIVEMETALVALUEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_TEMPORARYRELATIONSHIPFROMGIVECRYSTALVALUESMAXADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_TRADEGOODSVALUEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_WEAPONDAMAGEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_WEAPONIGNORESSHIELDSADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_WEAPONRANGEADJUSTMENT",
    L"IDS_RESEARCHFLOATMODIFIER_WEAPONRATEOFFIREADJUSTMENT",
};

// Indexed by ResearchBoolModifierType under the same rule of order as the float names, and
// likewise used as archive text.
constexpr const wchar_t* RESEARCH_BOOL_NAMES[] = {
    L"AllowGalaxyTravel",
    L"AllowWormHoleTravel",
    L"CultureSpreadIsAlwaysVisible",
    L"HyperspaceDetectionOneJump",
    L"HyperspaceDetectionTwoJumps",
    L"HyperspaceDetectionAnyJumps",
    L"PlanetIsColonizable",
    L"PlanetsDetectedByCulture",
    L"AllowNonFactionCommunication",
    L"AllowResourceDemandAndGifts",
    L"AllowMissionOffers",
    L"AllowTradeAlliances",
    L"AllowPacts",
    L"AllowAttackEnvoysWithShips",
    L"AllowAttackEnvoysWithDefenses",
    L"UnlockPact",
    L"AllowPirateMissions",
    L"RemoveRacialRelationPenalty",
};

// The order here is also that of the values stored in linkedPlanetType by both kinds of modifier
// table.
constexpr const wchar_t* RESEARCH_PLANET_TYPE_NAMES[] = {
    L"Asteroid", L"Desert", L"Ice", L"Terran", L"Volcanic", L"Uncolonizable",
};

// The arrays take their length from their entries, so an enumerator added without its name stops
// the build here. With a fixed length the gap would be filled with null instead.
static_assert(sizeof(FLOAT_NAMES) / sizeof(FLOAT_NAMES[0]) == ResearchFloatModifierType::Count);
static_assert(sizeof(FLOAT_DISPLAY_STRING_IDS) / sizeof(FLOAT_DISPLAY_STRING_IDS[0]) ==
              ResearchFloatModifierType::Count);
static_assert(sizeof(RESEARCH_BOOL_NAMES) / sizeof(RESEARCH_BOOL_NAMES[0]) == ResearchBoolModifierType::Count);
static_assert(sizeof(RESEARCH_PLANET_TYPE_NAMES) / sizeof(RESEARCH_PLANET_TYPE_NAMES[0]) == ResearchPlanetType::Count);

// N is deduced from the table passed in, so the range always fits it: the six planet type names
// accept 0 to 5. Anything else, such as -1 or 6, asserts and gives null, so a caller that can hold
// an unset value has to expect null.
template <int N>
const wchar_t* NameOf(const wchar_t* const (&names)[N], int value)
{
    if (value < 0 || value >= N)
    {
        ASSERT(false);
        return nullptr;
    }
    return names[value];
}

} // namespace

const wchar_t* ResearchFloatModifierType::ToString(Enum value)
{
    return NameOf(FLOAT_NAMES, value);
}

const wchar_t* ResearchFloatModifierType::GetDisplayStringID(Enum value)
{
    // Null does not always mean a bad value here, since the two slot level modifiers have null
    // entries of their own.
    return NameOf(FLOAT_DISPLAY_STRING_IDS, value);
}

bool ResearchFloatModifierType::IsHigherBetter(Enum value)
{
    // Everything except IncomePercLost answers true, cost adjustments included, so a new modifier
    // for which a rise is a loss has to be added here by hand.
    return value != IncomePercLost;
}

const wchar_t* ResearchBoolModifierType::ToString(Enum value)
{
    return NameOf(RESEARCH_BOOL_NAMES, value);
}

const wchar_t* ResearchPlanetType::ToString(Enum value)
{
    return NameOf(RESEARCH_PLANET_TYPE_NAMES, value);
}

uint32_t ResearchPrerequisite::GetCheckSum() const
{
    // Both fields go into the sum, so it depends on the level asked for as well as on the subject.
    return (CheckSum::FromEntityDefName(subject) + CheckSum(level)).GetBits();
}

void ResearchPrerequisite::Load(Archive& archive)
{
    // The keys and their order match Save; a change to one has to be made in the other.
    archive.ReadSingleLine(L"Subject", subject);
    archive.ReadInt(L"Level", level);
}

void ResearchPrerequisite::Save(Archive& archive) const
{
    archive.WriteSingleLine(L"Subject", subject);
    archive.WriteInt(L"Level", level);
}

// Compares the subject alone and ignores the level, so a prerequisite for level 1 and one for
// level 3 of a subject both count. An empty list gives false.
bool ResearchPrerequisites::Contains(const EntityDefName& subject) const
{
    for (int i = 0; i < m_Prerequisites.Size(); ++i)
    {
        if (m_Prerequisites[i].subject == subject)
        {
            return true;
        }
    }
    return false;
}

uint32_t ResearchPrerequisites::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < m_Prerequisites.Size(); ++i)
    {
        // Each entry is first reduced to its own bits and then added, so an empty list gives the
        // value of a fresh CheckSum.
        sum += CheckSum(m_Prerequisites[i].GetCheckSum());
    }
    return sum.GetBits();
}

void ResearchPrerequisites::Load(Archive& archive)
{
    // Loading replaces the list rather than adding to it, which also leaves room for the full
    // MAX_PREREQUISITES entries below.
    m_Prerequisites.Clear();
    // Starts at zero, so that no blocks are read if the archive leaves the count unfilled. A
    // negative count skips the loop as well.
    int count = 0;
    archive.ReadInt(L"NumResearchPrerequisites", count);
    // Too large a count is only logged; the load goes on and keeps the first MAX_PREREQUISITES
    // entries.
    if (count > MAX_PREREQUISITES)
    {
        LOG(L"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger number is needed bug a "
            L"programmer!\n",
            L"NumResearchPrerequisites", count, MAX_PREREQUISITES);
    }
    // Never more blocks than the file can still hold: a huge count in a broken file ends the read.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // Tested on each pass, as the remainder shrinks while blocks are read. A count of 1000
        // with room for at most 40 more values fails on the first pass, before any block is read.
        if (static_cast<int64_t>(count - i) > archive.GetMaxRemainingValueCount())
        {
            archive.SetFailed();
            break;
        }
        ResearchPrerequisite prerequisite;
        archive.ReadBlock(L"ResearchPrerequisite", prerequisite);
        // Blocks beyond the limit are still read and then dropped, so that the archive stands
        // after the last of them and the next key is found where it is expected.
        if (i < MAX_PREREQUISITES)
        {
            m_Prerequisites.PushBack(prerequisite);
        }
    }
}

void ResearchPrerequisites::Save(Archive& archive) const
{
    // Writes the number of entries held, not the count once read from a file, so a list that was
    // cut on loading is saved with a count that matches its blocks.
    archive.WriteInt(L"NumResearchPrerequisites", m_Prerequisites.Size());
    for (int i = 0; i < m_Prerequisites.Size(); ++i)
    {
        archive.WriteBlock(L"ResearchPrerequisite", m_Prerequisites[i]);
    }
}

namespace
{

// Indexed by the value of linkedPlanetUpgradeType, so the order matters here too; the assert below
// ties only the length to RESEARCH_PLANET_UPGRADE_PATH_COUNT.
constexpr const wchar_t* PLANET_UPGRADE_PATH_NAMES[] = {L"Population", L"CivilianModules", L"TacticalModules",
                                                        L"Home",       L"ArtifactLevel",   L"Infrastructure"};
static_assert(std::size(PLANET_UPGRADE_PATH_NAMES) == RESEARCH_PLANET_UPGRADE_PATH_COUNT);

// Wraps the table in a plain function, because ArchiveEnum::Read and Write take a pointer to the
// naming function, as they do with the ToString functions.
const wchar_t* PlanetUpgradePathName(int32_t value)
{
    return ArchiveEnum::NameOf(value, PLANET_UPGRADE_PATH_NAMES);
}

// A range test that relies on the weapon enumerators standing side by side: damage, ignoring
// shields, range and rate of fire. A modifier inserted between them would count as a weapon kind,
// and Load and Save would then expect a linkedWeaponClass for it.
bool IsWeaponKind(ResearchFloatModifierType::Enum type)
{
    return type >= ResearchFloatModifierType::WeaponDamageAdjustment &&
           type <= ResearchFloatModifierType::WeaponRateOfFireAdjustment;
}

// Picks out the modifiers that carry a linkedPlanetUpgradeType in the archive. They are named one
// by one, so their place in the enumeration does not matter.
bool IsPlanetUpgradeKind(ResearchFloatModifierType::Enum type)
{
    return type == ResearchFloatModifierType::PlanetUpgradeBuildRateAdjustment ||
           type == ResearchFloatModifierType::PlanetUpgradeCostAdjustment;
}

} // namespace

// Leaves baseValue and perLevelValue out, so two tables that change the same thing by different
// amounts have the same target. All three links are compared whatever the modifier type, so a link
// the type does not use still has to be equal on both sides.
bool ResearchFloatModifierTable::HasSameTarget(const ResearchFloatModifierTable& other) const
{
    return modifierType == other.modifierType && linkedPlanetType == other.linkedPlanetType &&
           linkedPlanetUpgradeType == other.linkedPlanetUpgradeType && linkedWeaponClass == other.linkedWeaponClass;
}

void ResearchFloatModifierTable::Load(Archive& archive)
{
    // Has to be read first, because the branches below choose by it which key comes next.
    ArchiveEnum::Read(archive, L"modifierType", modifierType, ResearchFloatModifierType::Count,
                      &ResearchFloatModifierType::ToString);
    archive.ReadFloat(L"baseValue", baseValue);
    archive.ReadFloat(L"perLevelValue", perLevelValue);
    // At most one link is read. WeaponRangeAdjustment, for example, takes linkedWeaponClass, while
    // ArmorBaseAdjustment takes none and its table ends after perLevelValue. Links not read keep
    // the values they had before the call.
    if (modifierType == ResearchFloatModifierType::PlanetPopulationCapAdjustment)
    {
        ArchiveEnum::Read(archive, L"linkedPlanetType", linkedPlanetType, ResearchPlanetType::Count,
                          &ResearchPlanetType::ToString);
    }
    else if (IsPlanetUpgradeKind(modifierType))
    {
        ArchiveEnum::Read(archive, L"linkedPlanetUpgradeType", linkedPlanetUpgradeType,
                          RESEARCH_PLANET_UPGRADE_PATH_COUNT, &PlanetUpgradePathName);
    }
    else if (IsWeaponKind(modifierType))
    {
        ArchiveEnum::Read(archive, L"linkedWeaponClass", linkedWeaponClass, WeaponClassType::Count,
                          &WeaponClassType::ToString);
    }
}

void ResearchFloatModifierTable::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"modifierType", modifierType, &ResearchFloatModifierType::ToString);
    archive.WriteFloat(L"baseValue", baseValue);
    archive.WriteFloat(L"perLevelValue", perLevelValue);
    // The same tests in the same order as in Load. A kind added to only one of the two would leave
    // a key unread, or make Load look for one that was not written.
    if (modifierType == ResearchFloatModifierType::PlanetPopulationCapAdjustment)
    {
        ArchiveEnum::Write(archive, L"linkedPlanetType", linkedPlanetType, &ResearchPlanetType::ToString);
    }
    else if (IsPlanetUpgradeKind(modifierType))
    {
        ArchiveEnum::Write(archive, L"linkedPlanetUpgradeType", linkedPlanetUpgradeType, &PlanetUpgradePathName);
    }
    else if (IsWeaponKind(modifierType))
    {
        ArchiveEnum::Write(archive, L"linkedWeaponClass", linkedWeaponClass, &WeaponClassType::ToString);
    }
}

void ResearchBoolModifierTable::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"modifierType", modifierType, ResearchBoolModifierType::Count,
                      &ResearchBoolModifierType::ToString);
    // PlanetIsColonizable is followed by one more key and UnlockPact by two; the table of any
    // other type ends after modifierType. As with the float table, fields not read stay as they
    // were.
    if (modifierType == ResearchBoolModifierType::PlanetIsColonizable)
    {
        ArchiveEnum::Read(archive, L"linkedPlanetType", linkedPlanetType, ResearchPlanetType::Count,
                          &ResearchPlanetType::ToString);
    }
    else if (modifierType == ResearchBoolModifierType::UnlockPact)
    {
        ArchiveEnum::Read(archive, L"allianceType", allianceType, AllianceType::Count, &AllianceType::ToName);
        archive.ReadSingleLine(L"pactUnlockEntityDefName", pactUnlockEntityDefName);
    }
}

void ResearchBoolModifierTable::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"modifierType", modifierType, &ResearchBoolModifierType::ToString);
    // Mirrors Load, so a field that belongs to another type is not written even if it holds a
    // value.
    if (modifierType == ResearchBoolModifierType::PlanetIsColonizable)
    {
        ArchiveEnum::Write(archive, L"linkedPlanetType", linkedPlanetType, &ResearchPlanetType::ToString);
    }
    else if (modifierType == ResearchBoolModifierType::UnlockPact)
    {
        ArchiveEnum::Write(archive, L"allianceType", allianceType, &AllianceType::ToName);
        archive.WriteSingleLine(L"pactUnlockEntityDefName", pactUnlockEntityDefName);
    }
}

void ResearchModifierValues::Clear()
{
    *this = ResearchModifierValues();
    // Has to follow the assignment above, which would otherwise overwrite the flags. After Clear,
    // each planet type counts as colonizable until something sets its flag to false.
    for (int i = 0; i < ResearchPlanetType::Count; ++i)
    {
        isPlanetTypeColonizable[i] = true;
    }
}

// Adds the value arrays one after another into a single sum. A field added to the struct has to be
// added here as well, or a difference in it will not show in the checksum.
uint32_t ResearchModifierValues::GetCheckSum() const
{
    CheckSum sum;
    // Takes its argument as auto because the arrays differ in type, and needs only Size and
    // indexing from them. It captures sum by reference, so the calls below all add to the same
    // total.
    const auto addFloats = [&sum](const auto& values)
    {
        for (int i = 0; i < values.Size(); ++i)
        {
            sum += CheckSum::FromFloat(values[i]);
        }
    };
    const auto addBools = [&sum](const auto& values)
    {
        for (int i = 0; i < values.Size(); ++i)
        {
            sum += CheckSum::FromBool(values[i]);
        }
    };
    addFloats(floatValues);
    addBools(boolValues);
    addFloats(populationCapAdjustment);
    addBools(isPlanetTypeColonizable);
    addBools(isPactUnlocked);
    // These entries are definition names rather than numbers or flags, so they go through
    // FromEntityDefName, like the subject of a prerequisite.
    for (int i = 0; i < pactUnlockEntityDefName.Size(); ++i)
    {
        sum += CheckSum::FromEntityDefName(pactUnlockEntityDefName[i]);
    }
    addFloats(weaponDamageAdjustment);
    addFloats(weaponIgnoresShieldsAdjustment);
    addFloats(weaponRangeAdjustment);
    addFloats(weaponRateOfFireAdjustment);
    return sum.GetBits();
}

} // namespace Yarv
