/*
 * Loads and saves a player definition: debris meshes, hyperspace and shield values, sounds, music,
 * interface pictures and computer player names, each group in a block of its own.
 * PlayerDataDef::Load and Save pass through the blocks in one fixed order, and within a block the
 * two methods name the same keys in the same order, so that what one writes the other can read
 * back. Texts go through ReadDefText and WriteDefText, and lists of them through ReadTextList and
 * WriteTextList. Some keys are built from enumeration names or level numbers, which makes those
 * names part of the format.
 */
#include "Kt/Player/PlayerDataDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Debug/Report.h"

#include <cstdio>
#include <iterator>

namespace Yarv
{

namespace
{

// Each name is both what GetPlanetElevatorTypeName returns and the tail of an archive key, such as
// "elevatorMeshName:TaxCenter". Renaming an entry therefore changes the format, and moving one
// changes the order of the keys and the slot its mesh is stored in. The length comes from the
// count, so a forgotten name would leave a null pointer at the end, which MakeKey must never be
// given.
const wchar_t* const PLANET_ELEVATOR_TYPE_NAMES[PlayerDataDef::PLANET_ELEVATOR_TYPE_COUNT] = {
    L"TaxCenter", L"CultureCenter", L"MetalExtractor",  L"CrystalExtractor",
    L"Bunker",    L"GoodsFactory",  L"ProductionCenter"};

// These names are used verbatim as archive keys, so their spelling has to stay equal to that in
// the data, whatever it looks like. The position of a name is also the index of its brush in
// HUDSkinData, so an entry inserted in the middle shifts the number of every brush after it. The
// AllianceHUDIcon entries run in the order of AllianceType, from Trade to TradeIncomePact.
const wchar_t* const HUD_SKIN_BRUSH_NAMES[PlayerDataDef::HUD_SKIN_BRUSH_COUNT] = {
    L"Bandbox",
    L"FogOfWar",
    L"ActionGridSlotBackdrop",
    L"BottomWindowBackdrop",
    L"BottomWindowOverlay",
    L"TopWindowBackdrop",
    L"TopWindowOverlay",
    L"InfoCardAttachedToBottomBackdrop",
    L"InfoCardAttachedToScreenEdgeBackdrop",
    L"UnknownPlanetHUDIcon",
    L"UnknownPlanetHUDSmallIcon",
    L"UnknownPlanetInfoCardIcon",
    L"UnknownPlanetMainViewIcon",
    L"UnknownPlanetPicture",
    L"AutoAttackRangeStateMixed",
    L"AutoAttackRangeStateAllNone",
    L"AutoAttackRangeStateAllLocalArea",
    L"AutoAttackRangeStateAllGravityWell",
    L"CohesionRangeStateMixed",
    L"CohesionRangeStateAllNone",
    L"CohesionRangeStateAllNear",
    L"CohesionRangeStateAllFar",
    L"GroupMoveStateNone",
    L"GroupMoveStateSome",
    L"GroupMoveStateAll",
    L"ZoomInstantContextNear",
    L"ZoomInstantContextFar",
    L"GameEventCategoryPing",
    L"GameEventCategoryProduction",
    L"GameEventCategoryAlliance",
    L"GameEventCategoryThreat",
    L"HUDIconQuest",
    L"HUDIconHappiness",
    L"HUDIconOverlayNotEnoughCredits",
    L"HUDIconOverlayNotEnoughMetal",
    L"HUDIconOverlayNotEnoughCrystal",
    L"HUDIconOverlayNotResearched",
    L"HUDIconOverlayPlanetUpgradePathLastStageUpgraded",
    L"HUDIconOverlayPlanetModuleNoAvailableResourceAsteroids",
    L"HUDIconOverlayPlanetModuleNoTacticalSlotsAvailable",
    L"HUDIconOverlayPlanetModuleNoCivilianSlotsAvailable",
    L"HUDIconOverlayPlanetBuildShipNoFrigateFactories",
    L"HUDIconOverlayPlanetBuildShipNoCapitalShipFactories",
    L"HUDIconOverlayPlanetBuildShipNotEnoughShipSlots",
    L"HUDIconOverlayPlanetBuildShipNotEnoughCapitalShipSlots",
    L"HUDIconOverlayStarBaseUpgradeNotEnoughUpgradePoints",
    L"HUDIconOverlayStarBaseUpgradePathLastStageUpgraded",
    L"HUDIconOverlayInFleet",
    L"AllianceHUDIconTrade",
    L"AllianceHUDIconExternalVision",
    L"AllianceHUDIconInternalVision",
    L"AllianceHUDIconCeaseFire",
    L"AllianceHUDIconPeaceTreaty",
    L"AllianceHUDIconResearchPact",
    L"AllianceHUDIconMetalPact",
    L"AllianceHUDIconAntimatterPact",
    L"AllianceHUDIconArmorPact",
    L"AllianceHUDIconBeamWeaponPact",
    L"AllianceHUDIconCulturePact",
    L"AllianceHUDIconMetalCrystlPact",
    L"AllianceHUDIconMissileWeaponPact",
    L"AllianceHUDIconPhaseJumpPact",
    L"AllianceHUDIconPlanetBombingPact",
    L"AllianceHUDIconShieldPact",
    L"AllianceHUDIconShipStructureMaxPact",
    L"AllianceHUDIconShipStructureRegenPact",
    L"AllianceHUDIconStrikecraftPact",
    L"AllianceHUDIconSupplyPact",
    L"AllianceHUDIconTacticalSlotsPact",
    L"AllianceHUDIconWeaponCooldownPact",
    L"AllianceHUDIconTradeIncomePact",
    L"ResourceHUDIconCredits",
    L"ResourceHUDIconMetal",
    L"ResourceHUDIconCrystal",
    L"ResourceInfoCardIconCredits",
    L"ResourceInfoCardIconMetal",
    L"ResourceInfoCardIconCrystal",
    L"ResearchFieldButtonIconCombat",
    L"ResearchFieldButtonIconDefense",
    L"ResearchFieldButtonIconNonCombat",
    L"ResearchFieldButtonIconDiplomacy",
    L"ResearchFieldButtonIconFleet",
    L"ResearchFieldButtonIconArtifact",
    L"QuestStatusIconBombAnyPlanet",
    L"QuestStatusIconKillShips",
    L"QuestStatusIconKillCivilianStructures",
    L"QuestStatusIconKillTacticalStructures",
    L"OrderInfoCardIconNone",
    L"OrderInfoCardIconAttack",
    L"OrderInfoCardIconMove",
    L"OrderInfoCardIconAbility",
    L"OrderInfoCardIconRetreat",
    L"InfoCardIconAutoCast",
    L"InfoCardIconCombinedPlanetIncome",
    L"InfoCardIconCombinedStarBaseIncome",
    L"InfoCardIconFleetUpkeep",
    L"InfoCardIconCapitalShip",
    L"InfoCardIconFrigate",
    L"InfoCardIconTradeShip",
    L"InfoCardIconRefineryShip",
    L"MainViewIconOverlayCapitalShipLevel0",
    L"MainViewIconOverlayCapitalShipLevel1",
    L"MainViewIconOverlayCapitalShipLevel2",
    L"MainViewIconOverlayCapitalShipLevel3",
    L"MainViewIconOverlayCapitalShipLevel4",
    L"MainViewIconOverlayCapitalShipLevel5",
    L"MainViewIconOverlayCapitalShipLevel6",
    L"MainViewIconOverlayCapitalShipLevel7",
    L"MainViewIconOverlayCapitalShipLevel8",
    L"MainViewIconOverlayCapitalShipLevel9",
    L"EmpireWindowFindIconOwnedColonyShips",
    L"EmpireWindowFindIconOwnedScoutShips",
    L"EmpireWindowFindIconOwnedCapitalShips",
    L"EmpireWindowFindIconOwnedStarbases",
    L"EmpireWindowFindIconOwnedEnvoys",
    L"EmpireWindowFindIconOwnedPlanetsWithResourceAsteroids",
    L"EmpireWindowFindIconOwnedPlanetsWithFactories",
    L"EmpireWindowFindIconOwnedPlanetsWithUpgrades",
    L"EmpireWindowFindIconOwnedPlanetsWithCivilianSlots",
    L"EmpireWindowFindIconPlanetsWithArtifacts",
    L"UserActionIconAttack",
    L"UserActionIconStop",
    L"UserActionIconCreateFleet",
    L"UserActionIconDisbandFleet",
    L"UserActionIconRetreat",
    L"UserActionIconSetRallyPoint",
    L"UserActionIconOpenModulePage0",
    L"UserActionIconOpenModulePage1",
    L"UserActionIconCloseModulePage0",
    L"UserActionIconCloseModulePage1",
    L"UserActionIconOpenPlanetCapitalShipManagement",
    L"UserActionIconClosePlanetCapitalShipManagement",
    L"UserActionIconOpenPlanetFrigateManagement0",
    L"UserActionIconOpenPlanetFrigateManagement1",
    L"UserActionIconClosePlanetFrigateManagement0",
    L"UserActionIconClosePlanetFrigateManagement1",
    L"UserActionIconOpenSquadManagement",
    L"UserActionIconCloseSquadManagement",
    L"UserActionIconOpenShipAbilityManagement",
    L"UserActionIconCloseShipAbilityManagement",
    L"UserActionIconOpenShipTacticsManagement",
    L"UserActionIconCloseShipTacticsManagement",
    L"UserActionIconPurchaseCapitalShipLevel",
    L"UserActionIconOpenPlanetUpgradeManagement",
    L"UserActionIconClosePlanetUpgradeManagement",
    L"UserActionIconOpenStarBaseUpgradeManagement",
    L"UserActionIconCloseStarBaseUpgradeManagement",
    L"UserActionIconUpgradePlanetPopulation",
    L"UserActionIconUpdatePlanetInfrastructure",
    L"UserActionIconUpgradePlanetArtifactLevel",
    L"UserActionIconUpgradePlanetHome",
    L"UserActionIconUpgradePlanetCivilianModules",
    L"UserActionIconUpgradePlanetTacticalModules",
    L"UserActionIconBuildResourceAsteroidExtractor",
    L"UserActionIconPing",
    L"UserActionIconPingAllyAttack",
    L"UserActionIconPingAllyDefend",
    L"UserActionIconPingAllyStop",
    L"UserActionIconToggleZoomToCursor",
    L"UserActionIconToggleScuttle",
    L"UserActionIconOpenRenameWindow",
    L"UserActionIconChangeAutoAttackRange",
    L"UserActionIconChangeCohesionRange",
    L"UserActionIconOpenEscapeMenuScreen",
    L"UserActionIconOpenNPCScreen",
    L"UserActionIconOpenRelationshipsScreen",
    L"UserActionIconOpenResearchScreen",
    L"UserActionIconOpenPlayerScreen",
    L"UserActionIconToggleEmpireWindowStacked",
    L"UserActionIconToggleIsAutoPlaceModuleActive",
    L"UserActionIconIncreaseGameSpeed",
    L"UserActionIconDecreaseGameSpeed",
};

// Bridges the archive, which fills a fixed character buffer, and the definition, which holds
// std::wstring. It replaces the old text completely, so loading into a used definition leaves
// nothing of the earlier value.
void ReadDefText(Archive& archive, const wchar_t* label, std::wstring& text)
{
    // Zeroed so that a read which leaves the buffer untouched gives an empty text and not whatever
    // was on the stack.
    wchar_t buffer[PlayerDataDef::NAME_SIZE] = {};
    archive.ReadString(label, buffer, PlayerDataDef::NAME_SIZE);
    text = buffer;
}

// Hands the archive the same limit that ReadDefText uses, so both directions agree on how long a
// text may be. Raising NAME_SIZE changes both at once.
void WriteDefText(Archive& archive, const wchar_t* label, const std::wstring& text)
{
    archive.WriteString(label, text.c_str(), PlayerDataDef::NAME_SIZE);
}

// A counted list of names under one element key. A list of fixed capacity keeps its first
// entries and reads the surplus into a scratch value, so that the keys after it stay in step.
template <typename Container>
void ReadTextList(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, Container& names, int capacity)
{
    // Clearing comes first because entries are appended: a second load replaces the list and does
    // not extend it.
    names.Clear();
    const int count = ArchiveArray::ReadCount(archive, countKey);
    // The excess is reported once, before the loop, and does not end the load. With a capacity of
    // 3 and a count of 5, entries 0 to 2 are kept, while 3 and 4 are read and dropped.
    if (count > capacity)
    {
        ArchiveArray::ReportExceeded(countKey, count, capacity);
    }
    // The failure test ends the loop early, so a large count in a broken archive does not cause as
    // many useless reads. A count of zero or less reads nothing and leaves the list empty.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        std::wstring name;
        ReadDefText(archive, elementKey, name);
        if (i < capacity)
        {
            names.PushBack(name);
        }
    }
}

// The counterpart of ReadTextList: the count goes first, then one element per entry under the same
// repeated key. It writes what the container holds now, so entries that were dropped on loading
// for lack of room are gone from the saved list too, and its count is the smaller one.
template <typename Container>
void WriteTextList(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, const Container& names)
{
    archive.WriteInt(countKey, names.Size());
    for (int i = 0; i < names.Size(); ++i)
    {
        WriteDefText(archive, elementKey, names[i]);
    }
}

// The capacity given for lists that have no limit of their own. It is still a number, and
// ReadTextList treats it like any other: a count above ArchiveArray::MAX_COUNT is reported and the
// surplus dropped.
constexpr int UNLIMITED = ArchiveArray::MAX_COUNT;

} // namespace

// Gives null for a type out of range, without an assertion, so a caller has to test the result
// before using it as text.
const wchar_t* PlayerDataDef::GetPlanetElevatorTypeName(int type)
{
    return type >= 0 && type < PLANET_ELEVATOR_TYPE_COUNT ? PLANET_ELEVATOR_TYPE_NAMES[type] : nullptr;
}

// Takes the same index as the brushes array, so the name and the brush of one kind are found under
// one number. Out of range gives null, as above.
const wchar_t* PlayerDataDef::GetHUDSkinBrushName(int kind)
{
    return kind >= 0 && kind < HUD_SKIN_BRUSH_COUNT ? HUD_SKIN_BRUSH_NAMES[kind] : nullptr;
}

// Both lists use the element key "randomMeshName". Only the count key in front and the position
// tell a large mesh from a small one, so the large list has to be read first, as Save writes it
// first. Each list has the full MAX_DEBRIS_MESH_COUNT to itself.
void PlayerDataDef::DebrisData::Load(Archive& archive)
{
    ReadTextList(archive, L"numRandomMeshNamesLarge", L"randomMeshName", largeMeshNames, MAX_DEBRIS_MESH_COUNT);
    ReadTextList(archive, L"numRandomMeshNamesSmall", L"randomMeshName", smallMeshNames, MAX_DEBRIS_MESH_COUNT);
}

void PlayerDataDef::DebrisData::Save(Archive& archive) const
{
    WriteTextList(archive, L"numRandomMeshNamesLarge", L"randomMeshName", largeMeshNames);
    WriteTextList(archive, L"numRandomMeshNamesSmall", L"randomMeshName", smallMeshNames);
}

// Charging up and travelling each have three effects, a plain one, one for jumps between stars and
// one for destabilized jumps, and a single sound for all three. The exit has one effect and one
// sound.
void PlayerDataDef::HyperspaceData::Load(Archive& archive)
{
    ReadDefText(archive, L"chargeUpEffectName", chargeUpEffectName);
    ReadDefText(archive, L"chargeUpEffectNameBetweenStars", chargeUpEffectNameBetweenStars);
    ReadDefText(archive, L"chargeUpEffectNameDestabilized", chargeUpEffectNameDestabilized);
    ReadDefText(archive, L"chargeUpEffectSoundID", chargeUpEffectSoundID);
    ReadDefText(archive, L"travelEffectName", travelEffectName);
    ReadDefText(archive, L"travelEffectNameBetweenStars", travelEffectNameBetweenStars);
    ReadDefText(archive, L"travelEffectNameDestabilized", travelEffectNameDestabilized);
    ReadDefText(archive, L"travelEffectSoundID", travelEffectSoundID);
    ReadDefText(archive, L"exitEffectName", exitEffectName);
    ReadDefText(archive, L"exitEffectSoundID", exitEffectSoundID);
    // The numbers are stored just as they are read. No range is enforced here, so code that
    // divides by a speed or a multiplier cannot count on it being above zero.
    archive.ReadFloat(L"baseHyperspaceSpeed", baseHyperspaceSpeed);
    archive.ReadFloat(L"hyperspaceSpeedBetweenStarsMultiplier", hyperspaceSpeedBetweenStarsMultiplier);
    archive.ReadFloat(L"hyperspaceSpeedToFriendlyOrbitBodiesMultiplier",
                      hyperspaceSpeedToFriendlyOrbitBodiesMultiplier);
    archive.ReadFloat(L"baseHyperspaceAntiMatterCost", baseHyperspaceAntiMatterCost);
    archive.ReadFloat(L"baseHyperspaceChargeUpTime", baseHyperspaceChargeUpTime);
}

// Repeats the sequence of Load key by key. A new field needs a line in both methods, at the same
// place.
void PlayerDataDef::HyperspaceData::Save(Archive& archive) const
{
    WriteDefText(archive, L"chargeUpEffectName", chargeUpEffectName);
    WriteDefText(archive, L"chargeUpEffectNameBetweenStars", chargeUpEffectNameBetweenStars);
    WriteDefText(archive, L"chargeUpEffectNameDestabilized", chargeUpEffectNameDestabilized);
    WriteDefText(archive, L"chargeUpEffectSoundID", chargeUpEffectSoundID);
    WriteDefText(archive, L"travelEffectName", travelEffectName);
    WriteDefText(archive, L"travelEffectNameBetweenStars", travelEffectNameBetweenStars);
    WriteDefText(archive, L"travelEffectNameDestabilized", travelEffectNameDestabilized);
    WriteDefText(archive, L"travelEffectSoundID", travelEffectSoundID);
    WriteDefText(archive, L"exitEffectName", exitEffectName);
    WriteDefText(archive, L"exitEffectSoundID", exitEffectSoundID);
    archive.WriteFloat(L"baseHyperspaceSpeed", baseHyperspaceSpeed);
    archive.WriteFloat(L"hyperspaceSpeedBetweenStarsMultiplier", hyperspaceSpeedBetweenStarsMultiplier);
    archive.WriteFloat(L"hyperspaceSpeedToFriendlyOrbitBodiesMultiplier",
                       hyperspaceSpeedToFriendlyOrbitBodiesMultiplier);
    archive.WriteFloat(L"baseHyperspaceAntiMatterCost", baseHyperspaceAntiMatterCost);
    archive.WriteFloat(L"baseHyperspaceChargeUpTime", baseHyperspaceChargeUpTime);
}

// Three numbers and a color, taken over without a check that they suit one another, for example
// that the minimum lies within some range.
void PlayerDataDef::ShieldData::Load(Archive& archive)
{
    archive.ReadFloat(L"shieldAbsorbGrowthPerDamage", shieldAbsorbGrowthPerDamage);
    archive.ReadFloat(L"shieldAbsorbDecayRate", shieldAbsorbDecayRate);
    archive.ReadFloat(L"shieldAbsorbBaseMin", shieldAbsorbBaseMin);
    archive.ReadColor(L"shieldColor", shieldColor);
}

void PlayerDataDef::ShieldData::Save(Archive& archive) const
{
    archive.WriteFloat(L"shieldAbsorbGrowthPerDamage", shieldAbsorbGrowthPerDamage);
    archive.WriteFloat(L"shieldAbsorbDecayRate", shieldAbsorbDecayRate);
    archive.WriteFloat(L"shieldAbsorbBaseMin", shieldAbsorbBaseMin);
    archive.WriteColor(L"shieldColor", shieldColor);
}

namespace
{

// "<prefix><name>" for a key built from an enumeration's name.
void MakeKey(wchar_t (&key)[128], const wchar_t* prefix, const wchar_t* name)
{
    // The array is passed by reference so that std::size sees its real length of 128, where a
    // plain pointer would have lost it. With the terminator, 127 characters are left:
    // "GameEventSound:" takes 15 of them, so an event name may have up to 112. The "%ls" form
    // means a wide string on every platform, which "%s" does not in the wide functions.
    std::swprintf(key, std::size(key), L"%ls%ls", prefix, name);
}

} // namespace

// Reads one sound for every event type, in enumeration order, into the slot of the same number.
// The keys come from GameEventType::ToString, so a new or renamed event type changes which keys
// the data has to contain.
void PlayerDataDef::GameEventData::Load(Archive& archive)
{
    for (int type = 0; type < GameEventType::Count; ++type)
    {
        wchar_t key[128];
        MakeKey(key, L"GameEventSound:", GameEventType::ToString(static_cast<GameEventType::Enum>(type)));
        ReadDefText(archive, key, sounds[type]);
    }
}

// Builds the keys exactly as Load does. The prefix, with its colon, is spelled out in both methods
// and has to be changed in both.
void PlayerDataDef::GameEventData::Save(Archive& archive) const
{
    for (int type = 0; type < GameEventType::Count; ++type)
    {
        wchar_t key[128];
        MakeKey(key, L"GameEventSound:", GameEventType::ToString(static_cast<GameEventType::Enum>(type)));
        WriteDefText(archive, key, sounds[type]);
    }
}

// Works as for the game events, but takes its names from the table at the top: type 0 is read
// under "elevatorMeshName:TaxCenter" and type 6 under "elevatorMeshName:ProductionCenter".
void PlayerDataDef::PlanetElevatorData::Load(Archive& archive)
{
    for (int type = 0; type < PLANET_ELEVATOR_TYPE_COUNT; ++type)
    {
        wchar_t key[128];
        MakeKey(key, L"elevatorMeshName:", PLANET_ELEVATOR_TYPE_NAMES[type]);
        ReadDefText(archive, key, meshNames[type]);
    }
}

// The table is indexed directly here and not through GetPlanetElevatorTypeName, because the loop
// already keeps the type in range.
void PlayerDataDef::PlanetElevatorData::Save(Archive& archive) const
{
    for (int type = 0; type < PLANET_ELEVATOR_TYPE_COUNT; ++type)
    {
        wchar_t key[128];
        MakeKey(key, L"elevatorMeshName:", PLANET_ELEVATOR_TYPE_NAMES[type]);
        WriteDefText(archive, key, meshNames[type]);
    }
}

// Three lists in a row share the element key "musicTheme", scare themes and announcements
// included. Their count keys mark where each begins, so the order of the three calls is part of
// the format.
void PlayerDataDef::MusicThemeData::Load(Archive& archive)
{
    ReadTextList(archive, L"musicThemeCount", L"musicTheme", musicThemes, UNLIMITED);
    ReadTextList(archive, L"scareThemeCount", L"musicTheme", scareThemes, UNLIMITED);
    ReadTextList(archive, L"announcementCount", L"musicTheme", announcements, UNLIMITED);
}

// The odd element key of the last two lists is kept on purpose, as Load expects "musicTheme" for
// all three.
void PlayerDataDef::MusicThemeData::Save(Archive& archive) const
{
    WriteTextList(archive, L"musicThemeCount", L"musicTheme", musicThemes);
    WriteTextList(archive, L"scareThemeCount", L"musicTheme", scareThemes);
    WriteTextList(archive, L"announcementCount", L"musicTheme", announcements);
}

// The fleet icons are a counted list and may number fewer than MAX_FLEET_ICON_COUNT, while the
// brushes are a fixed set with no count in the archive, one key for each kind.
void PlayerDataDef::HUDSkinData::Load(Archive& archive)
{
    ReadDefText(archive, L"loadScreenCharacterBrush", loadScreenCharacterBrush);
    ReadTextList(archive, L"fleetIconCount", L"fleetIcon", fleetIcons, MAX_FLEET_ICON_COUNT);
    // The table entry is the whole key, without a prefix, so a brush name must differ from the
    // other keys of this block.
    for (int kind = 0; kind < HUD_SKIN_BRUSH_COUNT; ++kind)
    {
        ReadDefText(archive, HUD_SKIN_BRUSH_NAMES[kind], brushes[kind]);
    }
}

// Writes every brush, an empty one as well, so that Load meets each key it asks for.
void PlayerDataDef::HUDSkinData::Save(Archive& archive) const
{
    WriteDefText(archive, L"loadScreenCharacterBrush", loadScreenCharacterBrush);
    WriteTextList(archive, L"fleetIconCount", L"fleetIcon", fleetIcons);
    for (int kind = 0; kind < HUD_SKIN_BRUSH_COUNT; ++kind)
    {
        WriteDefText(archive, HUD_SKIN_BRUSH_NAMES[kind], brushes[kind]);
    }
}

// The area says where the block lies and the other four members are names or ids kept as text.
// Nothing is looked up here, so a picture that does not exist goes unnoticed at this point.
void PlayerDataDef::ResearchScreenData::BlockInfo::Load(Archive& archive)
{
    archive.ReadRect(L"area", area);
    ReadDefText(archive, L"backdrop", backdrop);
    ReadDefText(archive, L"tierIndicatorBackdrop", tierIndicatorBackdrop);
    ReadDefText(archive, L"title", title);
    ReadDefText(archive, L"picture", picture);
}

void PlayerDataDef::ResearchScreenData::BlockInfo::Save(Archive& archive) const
{
    archive.WriteRect(L"area", area);
    WriteDefText(archive, L"backdrop", backdrop);
    WriteDefText(archive, L"tierIndicatorBackdrop", tierIndicatorBackdrop);
    WriteDefText(archive, L"title", title);
    WriteDefText(archive, L"picture", picture);
}

// Uses ArchiveArray and not ReadTextList because each element is a nested block with a Load of its
// own: BlockInfo::Load runs for the elements of the list.
void PlayerDataDef::ResearchScreenData::FieldInfo::Load(Archive& archive)
{
    ArchiveArray::Read(archive, L"blockCount", L"block", blocks);
}

void PlayerDataDef::ResearchScreenData::FieldInfo::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"blockCount", L"block", blocks);
}

// Reads the research fields first, then the pictures of the fleet levels. The two picture sets are
// read in separate loops because the archive holds all capital ship pictures before the first ship
// picture; merging the loops would change the order of the keys.
void PlayerDataDef::ResearchScreenData::Load(Archive& archive)
{
    // PactBonus is the exclusive end, so the fields before it in the enumeration have a block
    // named after them, and PactBonus itself has none. Inserting a field before it adds a required
    // block and needs room in the fields array.
    for (int field = 0; field < ResearchField::PactBonus; ++field)
    {
        archive.ReadBlock(ResearchField::ToString(static_cast<ResearchField::Enum>(field)), fields[field]);
    }
    for (int level = 0; level < FLEET_LEVEL_COUNT; ++level)
    {
        wchar_t key[128];
        // The levels in the keys count from 0, so the first is "capitalShipSlotLevelPicture-0" and
        // the last ends in FLEET_LEVEL_COUNT - 1.
        std::swprintf(key, std::size(key), L"capitalShipSlotLevelPicture-%d", level);
        ReadDefText(archive, key, capitalShipSlotLevelPictures[level]);
    }
    for (int level = 0; level < FLEET_LEVEL_COUNT; ++level)
    {
        wchar_t key[128];
        std::swprintf(key, std::size(key), L"shipSlotLevelPicture-%d", level);
        ReadDefText(archive, key, shipSlotLevelPictures[level]);
    }
    // Not read from the archive but raised by every load, once the new layout is in place. Save
    // leaves it out, so it is a state of the running game and no part of the definition.
    shouldRefreshResearchScreen = true;
}

// Has to stop at PactBonus and keep the two picture loops apart just as Load does, or the keys
// would no longer line up.
void PlayerDataDef::ResearchScreenData::Save(Archive& archive) const
{
    for (int field = 0; field < ResearchField::PactBonus; ++field)
    {
        archive.WriteBlock(ResearchField::ToString(static_cast<ResearchField::Enum>(field)), fields[field]);
    }
    for (int level = 0; level < FLEET_LEVEL_COUNT; ++level)
    {
        wchar_t key[128];
        std::swprintf(key, std::size(key), L"capitalShipSlotLevelPicture-%d", level);
        WriteDefText(archive, key, capitalShipSlotLevelPictures[level]);
    }
    for (int level = 0; level < FLEET_LEVEL_COUNT; ++level)
    {
        wchar_t key[128];
        std::swprintf(key, std::size(key), L"shipSlotLevelPicture-%d", level);
        WriteDefText(archive, key, shipSlotLevelPictures[level]);
    }
}

// Eleven texts: two pictures and a backdrop, then four status formats and four phrases. Each set
// of four pairs won with lost, first for the military outcome and then for the diplomatic one. The
// string ids are stored unresolved, so the wording is looked up by whoever uses them.
void PlayerDataDef::GameOverWindowData::Load(Archive& archive)
{
    ReadDefText(archive, L"hasWonPicture", hasWonPicture);
    ReadDefText(archive, L"hasLostPicture", hasLostPicture);
    ReadDefText(archive, L"themeBackdropBrush", themeBackdropBrush);
    ReadDefText(archive, L"hasWonMilitaryStatusFormatStringId", hasWonMilitaryStatusFormatStringId);
    ReadDefText(archive, L"hasLostMilitaryStatusFormatStringId", hasLostMilitaryStatusFormatStringId);
    ReadDefText(archive, L"hasWonDiplomaticStatusFormatStringId", hasWonDiplomaticStatusFormatStringId);
    ReadDefText(archive, L"hasLostDiplomaticStatusFormatStringId", hasLostDiplomaticStatusFormatStringId);
    ReadDefText(archive, L"hasWonMilitaryPhraseStringId", hasWonMilitaryPhraseStringId);
    ReadDefText(archive, L"hasLostMilitaryPhraseStringId", hasLostMilitaryPhraseStringId);
    ReadDefText(archive, L"hasWonDiplomaticPhraseStringId", hasWonDiplomaticPhraseStringId);
    ReadDefText(archive, L"hasLostDiplomaticPhraseStringId", hasLostDiplomaticPhraseStringId);
}

// Many of these keys differ only in Won or Lost, Status or Phrase. A key paired with the wrong
// member would still compile and would swap two texts after a round trip.
void PlayerDataDef::GameOverWindowData::Save(Archive& archive) const
{
    WriteDefText(archive, L"hasWonPicture", hasWonPicture);
    WriteDefText(archive, L"hasLostPicture", hasLostPicture);
    WriteDefText(archive, L"themeBackdropBrush", themeBackdropBrush);
    WriteDefText(archive, L"hasWonMilitaryStatusFormatStringId", hasWonMilitaryStatusFormatStringId);
    WriteDefText(archive, L"hasLostMilitaryStatusFormatStringId", hasLostMilitaryStatusFormatStringId);
    WriteDefText(archive, L"hasWonDiplomaticStatusFormatStringId", hasWonDiplomaticStatusFormatStringId);
    WriteDefText(archive, L"hasLostDiplomaticStatusFormatStringId", hasLostDiplomaticStatusFormatStringId);
    WriteDefText(archive, L"hasWonMilitaryPhraseStringId", hasWonMilitaryPhraseStringId);
    WriteDefText(archive, L"hasLostMilitaryPhraseStringId", hasLostMilitaryPhraseStringId);
    WriteDefText(archive, L"hasWonDiplomaticPhraseStringId", hasWonDiplomaticPhraseStringId);
    WriteDefText(archive, L"hasLostDiplomaticPhraseStringId", hasLostDiplomaticPhraseStringId);
}

// The list has no cap of its own and may be empty, so code that picks a name has to allow for a
// size of zero.
void PlayerDataDef::AINameData::Load(Archive& archive)
{
    ReadTextList(archive, L"nameCount", L"name", names, UNLIMITED);
}

void PlayerDataDef::AINameData::Save(Archive& archive) const
{
    WriteTextList(archive, L"nameCount", L"name", names);
}

// Ten blocks, each handed to the Load of its member. The method returns nothing, so whether
// reading succeeded has to be asked of the archive afterwards; after a failure some members may be
// new and others still hold their former values.
void PlayerDataDef::Load(Archive& archive)
{
    archive.ReadBlock(L"debrisData", debrisData);
    archive.ReadBlock(L"hyperspaceData", hyperspaceData);
    archive.ReadBlock(L"shieldData", shieldData);
    archive.ReadBlock(L"gameEventData", gameEventData);
    archive.ReadBlock(L"planetElevatorData", planetElevatorData);
    archive.ReadBlock(L"musicThemeData", musicThemeData);
    archive.ReadBlock(L"hudSkinData", hudSkinData);
    archive.ReadBlock(L"researchScreenData", researchScreenData);
    archive.ReadBlock(L"gameOverWindowData", gameOverWindowData);
    archive.ReadBlock(L"aiNameData", aiNameData);
}

// Keeps the block order of Load. A new block needs its line in both methods, at the same position.
void PlayerDataDef::Save(Archive& archive) const
{
    archive.WriteBlock(L"debrisData", debrisData);
    archive.WriteBlock(L"hyperspaceData", hyperspaceData);
    archive.WriteBlock(L"shieldData", shieldData);
    archive.WriteBlock(L"gameEventData", gameEventData);
    archive.WriteBlock(L"planetElevatorData", planetElevatorData);
    archive.WriteBlock(L"musicThemeData", musicThemeData);
    archive.WriteBlock(L"hudSkinData", hudSkinData);
    archive.WriteBlock(L"researchScreenData", researchScreenData);
    archive.WriteBlock(L"gameOverWindowData", gameOverWindowData);
    archive.WriteBlock(L"aiNameData", aiNameData);
}

} // namespace Yarv
