/*
 * Turns the diplomacy enumerations into text and picks what a computer player says. Constant
 * tables indexed by enumeration value supply the names and string ids, and the alliance accessors
 * check the range before they index. For taunts, Load reads a race's two prefixes,
 * GatherTauntLines scans the string table and files the index of each matching entry under its
 * kind, and GetRandomTauntText later draws one of those indices and resolves it through
 * g_StringSystem. The string table must therefore be filled before Load runs, and its indices must
 * not shift while a definition still holds them.
 */
#include "Kt/Player/PlayerConst.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"

#include <cwchar>

namespace Yarv
{

namespace
{

// The three texts of one alliance type share a row, so a type's name and its two string ids are
// added, moved and removed together.
struct AllianceTypeTexts
{
    const wchar_t* name;
    const wchar_t* nameStringID;
    const wchar_t* descriptionStringID;
};

// Indexed directly by AllianceType, so the rows must keep the order of the enumeration: MetalPact
// is 6 and owns the seventh row. The length is fixed by Count, so a surplus row does not compile,
// but a missing one does and leaves null pointers in the last row. From AntimatterPact on, the ids
// are those of research subjects and follow another pattern.
constexpr AllianceTypeTexts ALLIANCE_TYPE_TEXTS[AllianceType::Count] = {
    {L"Trade", L"IDSAllianceTypeNameTrade", L"IDSAllianceTypeDescTrade"},
    {L"ExternalVision", L"IDSAllianceTypeNameExternalVision", L"IDSAllianceTypeDescExternalVision"},
    {L"InternalVision", L"IDSAllianceTypeNameInternalVision", L"IDSAllianceTypeDescInternalVision"},
    {L"CeaseFire", L"IDSAllianceTypeNameCeaseFire", L"IDSAllianceTypeDescCeaseFire"},
    {L"PeaceTreaty", L"IDSAllianceTypeNamePeaceTreaty", L"IDSAllianceTypeDescPeaceTreaty"},
    {L"ResearchPact", L"IDSAllianceTypeNameResearchPact", L"IDSAllianceTypeDescResearchPact"},
    {L"MetalPact", L"IDSAllianceTypeNameMetalPact", L"IDSAllianceTypeDescMetalPact"},
    {L"AntimatterPact", L"IDS_RESEARCHSUBJECT_PACT_ANTIMATTER_NAME",
     L"IDS_RESEARCHSUBJECT_PACT_ANTIMATTER_DESCRIPTION"},
    {L"ArmorPact", L"IDS_RESEARCHSUBJECT_PACT_ARMOR_NAME", L"IDS_RESEARCHSUBJECT_PACT_ARMOR_DESCRIPTION"},
    {L"BeamWeaponPact", L"IDS_RESEARCHSUBJECT_PACT_BEAM_NAME", L"IDS_RESEARCHSUBJECT_PACT_BEAM_DESCRIPTION"},
    {L"CulturePact", L"IDS_RESEARCHSUBJECT_PACT_CULTURE_NAME", L"IDS_RESEARCHSUBJECT_PACT_CULTURE_DESCRIPTION"},
    {L"MetalCrystalPact", L"IDS_RESEARCHSUBJECT_PACT_METALCRYSTAL_NAME",
     L"IDS_RESEARCHSUBJECT_PACT_METALCRYSTAL_DESCRIPTION"},
    {L"MissileWeaponPact", L"IDS_RESEARCHSUBJECT_PACT_MISSILE_NAME", L"IDS_RESEARCHSUBJECT_PACT_MISSILE_DESCRIPTION"},
    {L"PhaseJumpPact", L"IDS_RESEARCHSUBJECT_PACT_PHASEJUMP_NAME", L"IDS_RESEARCHSUBJECT_PACT_PHASEJUMP_DESCRIPTION"},
    {L"PlanetBombingPact", L"IDS_RESEARCHSUBJECT_PACT_PLANETBOMBING_NAME",
     L"IDS_RESEARCHSUBJECT_PACT_PLANETBOMBING_DESCRIPTION"},
    {L"ShieldPact", L"IDS_RESEARCHSUBJECT_PACT_SHIELD_NAME", L"IDS_RESEARCHSUBJECT_PACT_SHIELD_DESCRIPTION"},
    {L"ShipStructureMaxPact", L"IDS_RESEARCHSUBJECT_PACT_SHIPSTRUCTUREMAX_NAME",
     L"IDS_RESEARCHSUBJECT_PACT_SHIPSTRUCTUREMAX_DESCRIPTION"},
    {L"ShipStructureRegenPact", L"IDS_RESEARCHSUBJECT_PACT_SHIPSTRUCTUREREGEN_NAME",
     L"IDS_RESEARCHSUBJECT_PACT_SHIPSTRUCTUREREGEN_DESCRIPTION"},
    {L"StrikecraftPact", L"IDS_RESEARCHSUBJECT_PACT_STRIKECRAFT_NAME",
     L"IDS_RESEARCHSUBJECT_PACT_STRIKECRAFT_DESCRIPTION"},
    {L"SupplyPact", L"IDS_RESEARCHSUBJECT_PACT_SUPPLY_NAME", L"IDS_RESEARCHSUBJECT_PACT_SUPPLY_DESCRIPTION"},
    {L"TacticalSlotsPact", L"IDS_RESEARCHSUBJECT_PACT_TACTICALSLOTS_NAME",
     L"IDS_RESEARCHSUBJECT_PACT_TACTICALSLOTS_DESCRIPTION"},
    {L"WeaponCooldownPact", L"IDS_RESEARCHSUBJECT_PACT_WEAPONCOOLDOWN_NAME",
     L"IDS_RESEARCHSUBJECT_PACT_WEAPONCOOLDOWN_DESCRIPTION"},
    {L"TradeIncomePact", L"IDS_RESEARCHSUBJECT_PACT_TRADE_NAME", L"IDS_RESEARCHSUBJECT_PACT_TRADE_DESCRIPTION"},
};

// One name per TauntType value, in enumeration order. The names work in both directions, as ToName
// looks them up and FromName searches through ToName, and they must equal the kind part of the
// string table's ids. That part ends at an underscore, so a name containing one could never be
// matched by GatherTauntLines.
constexpr const wchar_t* TAUNT_TYPE_NAMES[TauntType::Count] = {
    L"AllianceAcceptCeaseFire",
    L"AllianceAcceptPeaceTreaty",
    L"AllianceAcceptTrade",
    L"AllianceAcceptInternalVision",
    L"AllianceAcceptExternalVision",
    L"AllianceAcceptResearchPact",
    L"AllianceAcceptCrystalPact",
    L"AllianceAcceptMetalPact",
    L"AllianceOfferCeaseFire",
    L"AllianceOfferPeaceTreaty",
    L"AllianceOfferTrade",
    L"AllianceOfferInternalVision",
    L"AllianceOfferExternalVision",
    L"AllianceOfferResearchPact",
    L"AllianceOfferCrystalPact",
    L"AllianceOfferMetalPact",
    L"AllianceRejectCeaseFire",
    L"AllianceRejectPeaceTreaty",
    L"AllianceRejectTrade",
    L"AllianceRejectInternalVision",
    L"AllianceRejectExternalVision",
    L"AllianceRejectResearchPact",
    L"AllianceRejectCrystalPact",
    L"AllianceRejectMetalPact",
    L"AllianceBreakCeaseFire",
    L"AllianceBreakPeaceTreaty",
    L"AllianceBreakTrade",
    L"AllianceBreakInternalVision",
    L"AllianceBreakExternalVision",
    L"AllianceBreakResearchPact",
    L"AllianceBreakCrystalPact",
    L"AllianceBreakMetalPact",
    L"AllianceBreakPact",
    L"AllianceOfferPact",
    L"AllianceRejectPact",
    L"AllianceAcceptPact",
    L"AllyBackUpArrived",
    L"AllyBackUpEnRoute",
    L"AllyCapitalShipLost",
    L"AllyPlanetLost",
    L"AllyPlanetUnderAttack",
    L"BountyIncreasedOther",
    L"AllyResourcesReceived",
    L"HostileFleetArrived",
    L"HostilePlanetDestroyed",
    L"PlayerDetectedEnroute",
    L"HostileFleetEnroute",
    L"HostileFleetEnrouteForAttack",
    L"RandomThreat",
    L"RandomFriendly",
    L"AllyDefenseRequest",
    L"AllyAttackRequest",
    L"AllyTradeportRequest",
    L"AllyRequestAccept",
    L"AllyRequestRejectionHasBetterOffer",
    L"AllyRequestRejectionNotHappyEnough",
    L"AllyRequestRejectionAttackingFriend",
    L"AllyRequestRejectionDefendingEnemy",
    L"AllyRequestRejectionNoPath",
    L"AllyRequestOverridden",
    L"AllyRequestFinished",
    L"RejectQuest",
    L"PirateRaidStart",
};

// The doubled prefix of two of these is part of their ids.
constexpr const wchar_t* RESULT_STRING_IDS[CanChangeAllianceResult::Count] = {
    nullptr,
    L"IDSCanChangeAllianceDisabledByGameSettings",
    L"IDSIDSCanChangeAllianceOneOrMorePlayersHasLost",
    L"IDSIDSCanChangeAllianceNeedCeaseFire",
    L"IDSCanChangeAllianceMustGoToWar",
    L"IDSCanChangeAllianceNeedMoreResearch",
    L"IDSCanChangeAllianceTargetPlayerCannotAccept",
    L"IDSCanChangeAllianceAlreadyHasPact",
    L"IDSCanChangeAllianceTargetPlayerAlreadyHasPact",
    L"IDSCanChangeAllianceNeedsBetterRelationship",
    L"IDSCanChangeAllianceTargetPlayerNeedsBetterRelationship",
};

// Follows the enumeration from 0. Invalid has no entry, because ToName answers -1 before it
// indexes.
constexpr const wchar_t* RELATIONSHIP_STATUS_NAMES[AllianceRelationshipStatus::Count] = {
    L"MutualAlliance", L"AllianceOfferedByActiveOnly", L"AllianceOfferedToActiveOnly", L"NoAlliance"};

// The range check shared by the three AllianceType accessors. Invalid is -1 and fails here like
// any other value outside 0 to Count - 1. Where the assertion lets execution go on, the accessors
// receive null and pass it on.
const AllianceTypeTexts* FindTexts(AllianceType::Enum type)
{
    if (type < 0 || type >= AllianceType::Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return &ALLIANCE_TYPE_TEXTS[type];
}

} // namespace

const wchar_t* AllianceType::ToName(Enum type)
{
    // Must come before FindTexts, which would assert on -1: Invalid has a name but no row in the
    // table.
    if (type == Invalid)
    {
        return L"Invalid";
    }
    const AllianceTypeTexts* pTexts = FindTexts(type);
    return pTexts != nullptr ? pTexts->name : nullptr;
}

// Has no special case for Invalid, so -1 asserts and gives null here, unlike in ToName.
const wchar_t* AllianceType::ToNameStringID(Enum type)
{
    const AllianceTypeTexts* pTexts = FindTexts(type);
    return pTexts != nullptr ? pTexts->nameStringID : nullptr;
}

const wchar_t* AllianceType::ToDescriptionStringID(Enum type)
{
    const AllianceTypeTexts* pTexts = FindTexts(type);
    return pTexts != nullptr ? pTexts->descriptionStringID : nullptr;
}

const wchar_t* CanChangeAllianceResult::ToStringID(Enum result)
{
    // Allowed is 0 and owns the table's null entry, so the lower bound refuses it together with
    // the negatives. The refusals run from 1 to 10: AlreadyHasPact, for instance, is 7 and picks
    // the eighth entry.
    if (result <= Allowed || result >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return RESULT_STRING_IDS[result];
}

const wchar_t* AllianceRelationshipStatus::ToName(Enum status)
{
    if (status == Invalid)
    {
        return L"Invalid";
    }
    if (status < 0 || status >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return RELATIONSHIP_STATUS_NAMES[status];
}

void PlayerDiplomacyDef::Load(Archive& archive)
{
    archive.ReadString(L"raceNameParsePrefix", raceNameParsePrefix.GetText(), PREFIX_SIZE);
    archive.ReadString(L"raceNameParsePrefixFallback", raceNameParsePrefixFallback.GetText(), PREFIX_SIZE);
    // Has to follow both reads, since the ids are matched against the prefixes just read. Strings
    // that enter the table later are not picked up until the next gathering.
    GatherTauntLines(g_StringSystem);
}

// Writes the prefixes alone: the gathered indices hold only for the string table they came from,
// and Load works them out again.
void PlayerDiplomacyDef::Save(Archive& archive) const
{
    archive.WriteString(L"raceNameParsePrefix", raceNameParsePrefix.GetText(), PREFIX_SIZE);
    archive.WriteString(L"raceNameParsePrefixFallback", raceNameParsePrefixFallback.GetText(), PREFIX_SIZE);
}

const wchar_t* TauntType::ToName(Enum type)
{
    return ArchiveEnum::NameOf(type, TAUNT_TYPE_NAMES);
}

TauntType::Enum TauntType::FromName(const wchar_t* name)
{
    return StringToEnum<Enum>(name, Count, &ToName);
}

// Takes each id apart at its underscores. With a race prefix of "TECH", the id
// "IDS_TAUNT_TECH_RandomThreat_3" yields the prefix "TECH" and the name "RandomThreat", and its
// index joins the list of that kind. The "_3" is ignored, which lets one kind have several lines.
// As the prefix ends at the first underscore, a race prefix that itself contains one never
// matches.
void PlayerDiplomacyDef::GatherTauntLines(const StringSystem& strings)
{
    static const wchar_t TAUNT_PREFIX[] = L"IDS_TAUNT_";
    const size_t prefixLength = std::wcslen(TAUNT_PREFIX);
    // A definition read again gathers its lines afresh.
    for (std::vector<int32_t>& lines : m_TauntLines)
    {
        lines.clear();
    }
    for (int index = 0; index < strings.GetNumStrings(); ++index)
    {
        const wchar_t* const id = strings.GetIDByIndex(index);
        if (id == nullptr || std::wcsstr(id, TAUNT_PREFIX) == nullptr || std::wcslen(id) < prefixLength)
        {
            continue;
        }
        // The race's prefix and the kind's name each end at the next underscore.
        const wchar_t* const rest = id + prefixLength;
        const wchar_t* const prefixEnd = std::wcschr(rest, L'_');
        const std::wstring prefix(rest, prefixEnd != nullptr ? prefixEnd : rest + std::wcslen(rest));
        // Compares whole strings, case included. An entry under either prefix is kept, so the
        // fallback's lines join the race's own in one list and do not merely stand in when those
        // are missing.
        if (prefix != raceNameParsePrefix.GetText() && prefix != raceNameParsePrefixFallback.GetText())
        {
            continue;
        }
        std::wstring name;
        if (prefixEnd != nullptr)
        {
            const wchar_t* const nameEnd = std::wcschr(prefixEnd + 1, L'_');
            name.assign(prefixEnd + 1, nameEnd != nullptr ? nameEnd : prefixEnd + 1 + std::wcslen(prefixEnd + 1));
        }
        const TauntType::Enum type = TauntType::FromName(name.c_str());
        // Invalid is -1, so without this check an unknown kind would index in front of the first
        // list.
        if (type != TauntType::Invalid)
        {
            m_TauntLines[type].push_back(index);
        }
    }
}

// The reference points into this definition, and the next gathering changes the list behind it. A
// kind out of range gets one shared empty list after the assertion, so a caller can loop over the
// result without a check of its own.
const std::vector<int32_t>& PlayerDiplomacyDef::GetTauntLines(TauntType::Enum type) const
{
    static const std::vector<int32_t> noLines;
    ASSERT(type >= 0 && type < TauntType::Count);
    return type >= 0 && type < TauntType::Count ? m_TauntLines[type] : noLines;
}

const wchar_t* PlayerDiplomacyDef::GetRandomTauntText(TauntType::Enum type) const
{
    const std::vector<int32_t>& lines = GetTauntLines(type);
    // Without this exit an empty list would ask the stream for a number from 0 to -1. With three
    // lines the request is 0 to 2.
    if (lines.empty())
    {
        return nullptr;
    }
    const int pick = g_Core.GetNonDeterministicRandomStream().GetInt(0, static_cast<int>(lines.size()) - 1);
    const int32_t index = lines[pick];
    // The index was taken from the table handed to GatherTauntLines but is resolved in
    // g_StringSystem, so the two must be the same table for the text to belong to the kind.
    return index != -1 ? g_StringSystem.GetStringByIndex(index) : nullptr;
}

} // namespace Yarv
