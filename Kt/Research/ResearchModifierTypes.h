#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/EntityDefName.h"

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

// The one rule by which a summed modifier becomes a factor: growth adds, shrinking divides, so that
// +1 doubles and -1 halves.
inline float ModifierToMultiplier(float modifier)
{
    return modifier >= 0.0f ? 1.0f + modifier : 1.0f / (1.0f - modifier);
}

} // namespace Yarv
