#include "Kt/Player/PlayerConst.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

namespace
{

struct AllianceTypeTexts
{
    const wchar_t* name;
    const wchar_t* nameStringID;
    const wchar_t* descriptionStringID;
};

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

constexpr const wchar_t* RELATIONSHIP_STATUS_NAMES[AllianceRelationshipStatus::Count] = {
    L"MutualAlliance", L"AllianceOfferedByActiveOnly", L"AllianceOfferedToActiveOnly", L"NoAlliance"};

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
    if (type == Invalid)
    {
        return L"Invalid";
    }
    const AllianceTypeTexts* pTexts = FindTexts(type);
    return pTexts != nullptr ? pTexts->name : nullptr;
}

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
    // Placeholder: the taunt lines of each taunt type are gathered from the string table here, once
    // the computer players' diplomacy names its taunt types.
}

void PlayerDiplomacyDef::Save(Archive& archive) const
{
    archive.WriteString(L"raceNameParsePrefix", raceNameParsePrefix.GetText(), PREFIX_SIZE);
    archive.WriteString(L"raceNameParsePrefixFallback", raceNameParsePrefixFallback.GetText(), PREFIX_SIZE);
}

} // namespace Yarv
