#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Yarv
{

class StringSystem;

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
namespace TauntType
{

// What a computer player says to another: each kind has its own lines in every race's phrases.
enum Enum : int32_t
{
    Invalid = -1,
    AllianceAcceptCeaseFire,
    AllianceAcceptPeaceTreaty,
    AllianceAcceptTrade,
    AllianceAcceptInternalVision,
    AllianceAcceptExternalVision,
    AllianceAcceptResearchPact,
    AllianceAcceptCrystalPact,
    AllianceAcceptMetalPact,
    AllianceOfferCeaseFire,
    AllianceOfferPeaceTreaty,
    AllianceOfferTrade,
    AllianceOfferInternalVision,
    AllianceOfferExternalVision,
    AllianceOfferResearchPact,
    AllianceOfferCrystalPact,
    AllianceOfferMetalPact,
    AllianceRejectCeaseFire,
    AllianceRejectPeaceTreaty,
    AllianceRejectTrade,
    AllianceRejectInternalVision,
    AllianceRejectExternalVision,
    AllianceRejectResearchPact,
    AllianceRejectCrystalPact,
    AllianceRejectMetalPact,
    AllianceBreakCeaseFire,
    AllianceBreakPeaceTreaty,
    AllianceBreakTrade,
    AllianceBreakInternalVision,
    AllianceBreakExternalVision,
    AllianceBreakResearchPact,
    AllianceBreakCrystalPact,
    AllianceBreakMetalPact,
    AllianceBreakPact,
    AllianceOfferPact,
    AllianceRejectPact,
    AllianceAcceptPact,
    AllyBackUpArrived,
    AllyBackUpEnRoute,
    AllyCapitalShipLost,
    AllyPlanetLost,
    AllyPlanetUnderAttack,
    BountyIncreasedOther,
    AllyResourcesReceived,
    HostileFleetArrived,
    HostilePlanetDestroyed,
    PlayerDetectedEnroute,
    HostileFleetEnroute,
    HostileFleetEnrouteForAttack,
    RandomThreat,
    RandomFriendly,
    AllyDefenseRequest,
    AllyAttackRequest,
    AllyTradeportRequest,
    AllyRequestAccept,
    AllyRequestRejectionHasBetterOffer,
    AllyRequestRejectionNotHappyEnough,
    AllyRequestRejectionAttackingFriend,
    AllyRequestRejectionDefendingEnemy,
    AllyRequestRejectionNoPath,
    AllyRequestOverridden,
    AllyRequestFinished,
    RejectQuest,
    PirateRaidStart,
    Count
};

// The name under which the string table lists a race's lines of the kind.
const wchar_t* ToName(Enum type);
// -1, after the enumeration reader's report, for a name of no kind.
Enum FromName(const wchar_t* name);

} // namespace TauntType

class PlayerDiplomacyDef final : public Archivable
{
public:
    static constexpr int PREFIX_SIZE = 256;

    // Reads the prefixes and gathers the race's lines from the loaded string table.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Gathers afresh the entries of the table whose ids name a line of one of the race's prefixes:
    // "IDS_TAUNT_" + prefix + "_" + kind name, with any "_" + suffix after it.
    void GatherTauntLines(const StringSystem& strings);
    const std::vector<int32_t>& GetTauntLines(TauntType::Enum type) const;
    // One of the race's lines of the kind, drawn from the machine's own random stream (the wording
    // is this machine's, never the simulation's); null when the race has none.
    const wchar_t* GetRandomTauntText(TauntType::Enum type) const;

    FixedString<PREFIX_SIZE> raceNameParsePrefix;
    FixedString<PREFIX_SIZE> raceNameParsePrefixFallback;

private:
    // String table indices, one list per kind.
    std::array<std::vector<int32_t>, TauntType::Count> m_TauntLines;
};

} // namespace Yarv
