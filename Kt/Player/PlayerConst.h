#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

// What one player may hold toward another: treaties (Trade to PeaceTreaty) and pacts (the rest).
// The names are a save vocabulary.
namespace AllianceType
{

enum Enum : int32_t
{
    Invalid = -1,
    Trade,
    ExternalVision,
    InternalVision,
    CeaseFire,
    PeaceTreaty,
    ResearchPact,
    MetalPact,
    AntimatterPact,
    ArmorPact,
    BeamWeaponPact,
    CulturePact,
    MetalCrystalPact,
    MissileWeaponPact,
    PhaseJumpPact,
    PlanetBombingPact,
    ShieldPact,
    ShipStructureMaxPact,
    ShipStructureRegenPact,
    StrikecraftPact,
    SupplyPact,
    TacticalSlotsPact,
    WeaponCooldownPact,
    TradeIncomePact,
    Count
};

inline bool IsPactType(Enum type)
{
    return type >= ResearchPact && type <= TradeIncomePact;
}

// "Invalid" for -1; null, after the assertion, for other values outside the range.
const wchar_t* ToName(Enum type);
const wchar_t* ToNameStringID(Enum type);
const wchar_t* ToDescriptionStringID(Enum type);

} // namespace AllianceType

namespace CanChangeAllianceResult
{

enum Enum : int32_t
{
    Allowed,
    DisabledByGameSettings,
    OneOrMorePlayersHasLost,
    NeedCeaseFire,
    MustGoToWar,
    NeedMoreResearch,
    TargetPlayerCannotAccept,
    AlreadyHasPact,
    TargetPlayerAlreadyHasPact,
    NeedsBetterRelationship,
    TargetPlayerNeedsBetterRelationship,
    Count
};

// The message of a refusal; null, after the assertion, for Allowed and values outside the range.
const wchar_t* ToStringID(Enum result);

} // namespace CanChangeAllianceResult

// One alliance type between a player and the local player.
namespace AllianceRelationshipStatus
{

enum Enum : int32_t
{
    Invalid = -1,
    MutualAlliance,
    AllianceOfferedByActiveOnly,
    AllianceOfferedToActiveOnly,
    NoAlliance,
    Count
};

const wchar_t* ToName(Enum status);

} // namespace AllianceRelationshipStatus

// Which taunt lines of the string table belong to a race: every "IDS_TAUNT_<prefix>_<type>..."
// whose prefix is one of the race's two.
class PlayerDiplomacyDef final : public Archivable
{
public:
    static constexpr int PREFIX_SIZE = 256;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<PREFIX_SIZE> raceNameParsePrefix;
    FixedString<PREFIX_SIZE> raceNameParsePrefixFallback;
};

} // namespace Yarv
