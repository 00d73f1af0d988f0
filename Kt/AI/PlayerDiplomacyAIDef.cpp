/*
 * Reads and writes the diplomacy constants as floats under text keys, and gives out the names of
 * pact kinds and relationship levels. Load and Save both go through Fields, one list of keys that
 * runs in either direction depending on the flag its ArchiveFields was built with. The per-pact
 * and per-level arrays take one key per element, built from the same name tables that the two name
 * lookups return, so a table entry is both a display name and part of the data format.
 */
#include "Kt/AI/PlayerDiplomacyAIDef.h"

#include "Engine/Archive/ArchiveFields.h"

namespace Yarv
{

namespace
{

// The position is the pact index and the text is part of the key, so reordering entries moves
// values to other pacts, and respelling one changes the key its three values are looked up under.
constexpr const wchar_t* ALLIANCE_TYPE_NAMES[PlayerDiplomacyAIDef::ALLIANCE_TYPE_COUNT] = {
    L"Trade",
    L"ExternalVision",
    L"InternalVision",
    L"CeaseFire",
    L"PeaceTreaty",
    L"ResearchPact",
    L"MetalPact",
    L"AntimatterPact",
    L"ArmorPact",
    L"BeamWeaponPact",
    L"CulturePact",
    L"MetalCrystalPact",
    L"MissileWeaponPact",
    L"PhaseJumpPact",
    L"PlanetBombingPact",
    L"ShieldPact",
    L"ShipStructureMaxPact",
    L"ShipStructureRegenPact",
    L"StrikecraftPact",
    L"SupplyPact",
    L"TacticalSlotsPact",
    L"WeaponCooldownPact",
    L"TradeIncomePact",
};

// Ordered from worst to best regard, in step with the indices of flavorTextLevel, whose keys take
// these names, as in "flavorTextLevel:Hateful" for element 0.
constexpr const wchar_t* RELATIONSHIP_LEVEL_NAMES[PlayerDiplomacyAIDef::RELATIONSHIP_LEVEL_COUNT] = {
    L"Hateful",  L"Abysmal",     L"Warming",    L"Neutral",   L"Friendly",
    L"Peaceful", L"Cooperative", L"Beneficial", L"Symbiotic", L"Devoted",
};

// N is deduced from the name table and the value array together, so a table and an array of
// different lengths do not compile.
template <int N>
void NamedFloats(ArchiveFields& fields, const wchar_t* format, const wchar_t* const (&names)[N],
                 FixedArray<float, N>& values)
{
    // The longest key built here, "offerOrAcceptTreatyHappinessThreshold:ShipStructureRegenPact",
    // has 60 characters; a longer prefix or name has to stay within 95 plus the terminator.
    wchar_t key[96];
    for (int i = 0; i < N; ++i)
    {
        // With the format "relationshipRequirement:%s" and i = 3 the key is
        // "relationshipRequirement:CeaseFire", and it goes with values[3].
        String::Format(key, format, names[i]);
        fields.Float(key, values[i]);
    }
}

} // namespace

const wchar_t* PlayerDiplomacyAIDef::GetAllianceTypeName(int allianceType)
{
    ASSERT(allianceType >= 0 && allianceType < ALLIANCE_TYPE_COUNT);
    // The range is tested again besides the assertion, so a bad index gives null instead of a read
    // past the table wherever execution goes on after the assertion.
    return allianceType >= 0 && allianceType < ALLIANCE_TYPE_COUNT ? ALLIANCE_TYPE_NAMES[allianceType] : nullptr;
}

const wchar_t* PlayerDiplomacyAIDef::GetRelationshipLevelName(int level)
{
    ASSERT(level >= 0 && level < RELATIONSHIP_LEVEL_COUNT);
    return level >= 0 && level < RELATIONSHIP_LEVEL_COUNT ? RELATIONSHIP_LEVEL_NAMES[level] : nullptr;
}

void PlayerDiplomacyAIDef::Load(Archive& archive)
{
    ArchiveFields fields(archive, false);
    Fields(fields);
}

void PlayerDiplomacyAIDef::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    // Fields is non-const because loading fills the members through it; the cast lets the const
    // Save share that list instead of keeping a second one.
    const_cast<PlayerDiplomacyAIDef&>(*this).Fields(fields);
}

// A constant added here is covered in both directions at once, while a member left out keeps its
// default of 0 after loading.
void PlayerDiplomacyAIDef::Fields(ArchiveFields& fields)
{
    NamedFloats(fields, L"offerOrAcceptTreatyHappinessThreshold:%s", ALLIANCE_TYPE_NAMES,
                offerOrAcceptTreatyHappinessThreshold);
    NamedFloats(fields, L"breakTreatyHappinessThreshold:%s", ALLIANCE_TYPE_NAMES, breakTreatyHappinessThreshold);
    NamedFloats(fields, L"relationshipRequirement:%s", ALLIANCE_TYPE_NAMES, relationshipRequirement);
    fields.Float(L"timeBetweenTreatyOffers", timeBetweenTreatyOffers);
    fields.Float(L"timeBetweenQuests", timeBetweenQuests);
    fields.Float(L"maxRelationship", maxRelationship);
    fields.Float(L"fleetStrengthMin", fleetStrengthMin);
    fields.Float(L"missionHappinessModifier", missionHappinessModifier);
    fields.Float(L"rejectMissionHappinessModifier", rejectMissionHappinessModifier);
    fields.Float(L"militaryActionModifier", militaryActionModifier);
    fields.Float(L"negativeMilitaryActionCap", negativeMilitaryActionCap);
    fields.Float(L"diplomaticActionModifier", diplomaticActionModifier);
    fields.Float(L"adjacentTerritoryModifier", adjacentTerritoryModifier);
    fields.Float(L"aggressivenessModifierMax", aggressivenessModifierMax);
    fields.Float(L"aggressivenessModifierMin", aggressivenessModifierMin);
    fields.Float(L"happinessToRelationshipRatio", happinessToRelationshipRatio);
    fields.Float(L"creditsGivenRelationshipRatio", creditsGivenRelationshipRatio);
    fields.Float(L"metalGivenRelationshipRatio", metalGivenRelationshipRatio);
    fields.Float(L"crystalGivenRelationshipRatio", crystalGivenRelationshipRatio);
    fields.Float(L"resourceGivenMax", resourceGivenMax);
    fields.Float(L"resourceGivenChangeRate", resourceGivenChangeRate);
    fields.Float(L"planetaryEnvoyBonusDecayRate", planetaryEnvoyBonusDecayRate);
    fields.Float(L"planetaryEnvoyBonusMax", planetaryEnvoyBonusMax);
    fields.Float(L"planetaryEnvoyBonusTimeout", planetaryEnvoyBonusTimeout);
    fields.Float(L"questTimeoutRatio", questTimeoutRatio);
    fields.Float(L"breakCeasefirePenalty", breakCeasefirePenalty);
    fields.Float(L"breakPeaceTreatyPenalty", breakPeaceTreatyPenalty);
    fields.Float(L"killEnemiesRatio", killEnemiesRatio);
    NamedFloats(fields, L"flavorTextLevel:%s", RELATIONSHIP_LEVEL_NAMES, flavorTextLevel);
    fields.Float(L"diplomaticVictoryMultiplier", diplomaticVictoryMultiplier);
    fields.Float(L"positiveDiplomaticPointsPerPoint", positiveDiplomaticPointsPerPoint);
    fields.Float(L"negativeDiplomaticPointsPerPoint", negativeDiplomaticPointsPerPoint);
    fields.Float(L"aiBonusMax", aiBonusMax);
    fields.Float(L"aiBonusRate", aiBonusRate);
}

} // namespace Yarv
