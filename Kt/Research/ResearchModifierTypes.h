#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Support/WeaponClassType.h"
#include "Kt/Player/PlayerConst.h"

#include <cstdint>

namespace Yarv
{

// The kinds of number and switch that research subjects give a player. Names and order are a file
// vocabulary.
namespace ResearchFloatModifierType
{

enum Enum : int32_t
{
    Invalid = -1,
    AllegianceFromCultureMaxPerc,
    AntimatterCapacityAdjustment,
    AntimatterRegenAdjustment,
    ArmorBaseAdjustment,
    BombingDamageAsDamageDealerAdjustment,
    BombingDamageAsDamageTargetAdjustment,
    BombingPopulationKilledAsDamageDealerAdjustment,
    BombingPopulationKilledPercAsDamageTarget,
    BombingRangeAdjustment,
    BountyBoughtAdjustment,
    BountyCollectedAdjustment,
    CultureAntimatterRegenAmount,
    CultureResistPercent,
    CultureShieldMitigationAdjustment,
    CultureSpreadDecayAdjustment,
    CultureSpreadRateAdjustment,
    CultureWeaponDamageAdjustment,
    CultureEnemyBuildRateAdjustment,
    CapitalShipAngularThrustAdjustment,
    CapitalShipCultureProtectRateAdjustment,
    CapitalShipMaxSlots,
    CapitalShipMaxSlotLevel,
    CapitalShipMaxTrainableLevel,
    ExtractionRateMetalAdjustment,
    ExtractionRateCrystalAdjustment,
    ExtractionRateFromResourceFocus,
    CreditCostAdjustment,
    ResourceCostAdjustment,
    DerivativeCreditsFromPurchasesPercent,
    DerivativeCreditsFromTradePercent,
    ExperienceAwardedAdjustment,
    ExperienceConstantGainRate,
    ExperienceConstantGainLevelCap,
    HangarFightersPerSquadAdjustment,
    CarrierFightersPerSquadAdjustment,
    HullPointsMaxAdjustment,
    HullPointsRegenAdjustment,
    IncomePercLost,
    CargoShipMaxHullPointsAdjustment,
    HyperspaceAntimatterCostAdjustment,
    HyperspaceChargeUpRateAdjustment,
    HyperspaceExitDistanceAdjustment,
    HyperspaceBetweenSystemSpeedAdjustment,
    HyperspaceInSystemSpeedAdjustment,
    HyperspaceSpeedPhaseGateAdjustment,
    PirateStrengthAgainstYouAdjustment,
    PlanetHealthRegenRateAdjustment,
    PlanetPopulationCapAdjustment,
    PlanetSlotsCivilianIncrease,
    PlanetSlotsShipsAdjustment,
    PlanetSlotsTacticalIncrease,
    PlanetUpgradeBuildRateAdjustment,
    PlanetUpgradeCostAdjustment,
    PopulationGrowthRateAdjustment,
    PopulationTaxRateAdjustment,
    MassReduction,
    ModuleBuildRateAdjustment,
    ModuleCostForSimilarTypesAdjustment,
    QuestDeadlineAdjustment,
    QuestFailureHappinessAdjustment,
    QuestRewardHappinessAdjustment,
    RebellionLevel,
    RelationshipBonus,
    ResearchBuildRateAdjustment,
    ResearchCostAdjustment,
    SalvageWreckagePercent,
    ScuttleRateAdjustment,
    ScuttleValueAdjustment,
    ShieldPointsMaxAdjustment,
    ShieldPointsRegenAdjustment,
    ShieldMaxMitigationAdjustment,
    ShipBuildRateAdjustment,
    ShipMaxSlots,
    ShipMaxSlotLevel,
    StarBaseArmorAdjustment,
    StarBaseBuildRateAtEnemyOrbitBodyAdjustment,
    StarBaseHullPointsMaxAdjustment,
    StarBaseShieldPointsMaxAdjustment,
    StarBaseShieldPointsRegenAdjustment,
    StarBaseWeaponDamageAdjustment,
    StarBaseWeaponTargetPerBankAdjustment,
    BlackMarketBuyPriceAdjustment,
    CargoShipCapacityAdjustment,
    TemporaryRelationshipFromGiveResourceMaxAdjustment,
    TemporaryRelationshipFromGiveCreditsValueAdjustment,
    TemporaryRelationshipFromGiveMetalValueAdjustment,
    TemporaryRelationshipFromGiveCrystalValueAdjustment,
    TradeGoodsValueAdjustment,
    WeaponDamageAdjustment,
    WeaponIgnoresShieldsAdjustment,
    WeaponRangeAdjustment,
    WeaponRateOfFireAdjustment,
    Count
};

// The name; null, after the assertion, outside the range.
const wchar_t* ToString(Enum value);
// The text that names the kind on screens; null for the two kinds shown by level only.
const wchar_t* GetDisplayStringID(Enum value);
// Whether more is better on screens: true for all but IncomePercLost.
bool IsHigherBetter(Enum value);

} // namespace ResearchFloatModifierType

namespace ResearchBoolModifierType
{

enum Enum : int32_t
{
    Invalid = -1,
    AllowGalaxyTravel,
    AllowWormHoleTravel,
    CultureSpreadIsAlwaysVisible,
    HyperspaceDetectionOneJump,
    HyperspaceDetectionTwoJumps,
    HyperspaceDetectionAnyJumps,
    PlanetIsColonizable,
    PlanetsDetectedByCulture,
    AllowNonFactionCommunication,
    AllowResourceDemandAndGifts,
    AllowMissionOffers,
    AllowTradeAlliances,
    AllowPacts,
    AllowAttackEnvoysWithShips,
    AllowAttackEnvoysWithDefenses,
    UnlockPact,
    AllowPirateMissions,
    RemoveRacialRelationPenalty,
    Count
};

// The name; null, after the assertion, outside the range.
const wchar_t* ToString(Enum value);
constexpr int EnumSize = Count;

} // namespace ResearchBoolModifierType

namespace ResearchPlanetType
{

enum Enum : int32_t
{
    Invalid = -1,
    Asteroid,
    Desert,
    Ice,
    Terran,
    Volcanic,
    Uncolonizable,
    Count
};

// The name; null, after the assertion, outside the range.
const wchar_t* ToString(Enum value);

} // namespace ResearchPlanetType

// A research subject that must have reached a level.
class ResearchPrerequisite : public Archivable
{
public:
    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    EntityDefName subject;
    int32_t level = -1;
};

// What a definition requires of research: at most two prerequisites. A file that lists more is
// read whole, the surplus dropped with a note in the log.
class ResearchPrerequisites : public Archivable
{
public:
    static constexpr int MAX_PREREQUISITES = 2;

    int Size() const { return m_Prerequisites.Size(); }
    const ResearchPrerequisite& At(int index) const { return m_Prerequisites[index]; }
    bool Contains(const EntityDefName& subject) const;
    void Add(const ResearchPrerequisite& prerequisite) { m_Prerequisites.TryPushBack(prerequisite); }

    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    FixedVector<ResearchPrerequisite, MAX_PREREQUISITES> m_Prerequisites;
};

// How many planet upgrade paths there are (population, civilian and tactical modules, home,
// artifact level, infrastructure): research may aim a modifier at one of them.
constexpr int RESEARCH_PLANET_UPGRADE_PATH_COUNT = 6;

// One float entry of a research subject definition: worth baseValue + perLevelValue x level, aimed
// at a planet type, an upgrade path or a weapon class for the kinds that have such targets.
class ResearchFloatModifierTable : public Archivable
{
public:
    float GetValueAtLevel(int level) const { return perLevelValue * static_cast<float>(level) + baseValue; }
    // Same kind and same target; the values are not compared.
    bool HasSameTarget(const ResearchFloatModifierTable& other) const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    ResearchFloatModifierType::Enum modifierType = ResearchFloatModifierType::Invalid;
    float baseValue = -1.0f;
    float perLevelValue = -1.0f;
    int32_t linkedPlanetUpgradeType = -1;
    ResearchPlanetType::Enum linkedPlanetType = ResearchPlanetType::Invalid;
    WeaponClassType::Enum linkedWeaponClass = WeaponClassType::Invalid;
};

// One switch entry of a research subject definition.
class ResearchBoolModifierTable : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    ResearchBoolModifierType::Enum modifierType = ResearchBoolModifierType::Invalid;
    ResearchPlanetType::Enum linkedPlanetType = ResearchPlanetType::Invalid;
    AllianceType::Enum allianceType = AllianceType::Invalid;
    EntityDefName pactUnlockEntityDefName;
};

// What a player's research adds up to: one value per kind, and per target for the kinds that aim
// at planet types, upgrade paths or weapon classes.
class ResearchModifierValues
{
public:
    // Everything zero and off, except that every planet type counts as colonizable until some
    // subject says otherwise.
    void Clear();
    // The per-path adjustments are left out: they only feed screens.
    uint32_t GetCheckSum() const;

    FixedArray<float, ResearchFloatModifierType::Count> floatValues{};
    FixedArray<bool, ResearchBoolModifierType::Count> boolValues{};
    FixedArray<float, ResearchPlanetType::Count> populationCapAdjustment{};
    FixedArray<bool, ResearchPlanetType::Count> isPlanetTypeColonizable{};
    FixedArray<bool, AllianceType::Count> isPactUnlocked{};
    FixedArray<EntityDefName, AllianceType::Count> pactUnlockEntityDefName;
    FixedArray<float, RESEARCH_PLANET_UPGRADE_PATH_COUNT> planetUpgradeBuildRateAdjustment{};
    FixedArray<float, RESEARCH_PLANET_UPGRADE_PATH_COUNT> planetUpgradeCostAdjustment{};
    FixedArray<float, WeaponClassType::Count> weaponDamageAdjustment{};
    FixedArray<float, WeaponClassType::Count> weaponIgnoresShieldsAdjustment{};
    FixedArray<float, WeaponClassType::Count> weaponRangeAdjustment{};
    FixedArray<float, WeaponClassType::Count> weaponRateOfFireAdjustment{};
};

// The one rule by which a summed modifier becomes a factor: growth adds, shrinking divides, so that
// +1 doubles and -1 halves.
inline float ModifierToMultiplier(float modifier)
{
    return modifier >= 0.0f ? 1.0f + modifier : 1.0f / (1.0f - modifier);
}

} // namespace Yarv
