/*
 * Turns what each seated player's PlayerStats keeps into 147 named floats, records them over time
 * and writes them to archives. Constant tables at the top say which resource totals, entity counts
 * or miscellaneous values feed which kind, and FillPlayerValues walks them. Update calls
 * TakeSample on due ticks; it zeroes the scratch sample, refreshes the players' statistics, fills
 * the sample, widens the extremes and pushes it into the ring. The getters, the saves and the
 * dated file read that ring and those extremes. The kind number ties everything together: it
 * indexes the name table, the value arrays and the category lists, so all of them have to change
 * together.
 */
#include "Kt/Core/GameStats.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FilePath.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"

#include <string>

namespace Yarv
{

// One index i serves both as the player slot in PlayerSystem and as the entry in a sample's
// players array. Should the two counts differ, the loops below would miss players or run past an
// array.
static_assert(GameStats::NORMAL_PLAYER_COUNT == PlayerSystem::NORMAL_PLAYER_COUNT);

namespace
{

// Indexed by kind, so the order is fixed by the enum's values: entry 86 must stay
// FrigateEnvoyBuilt and entry 146 UserActions. The names also serve as archive keys and as the
// tail of the text ids, so renaming one cuts the link to values already saved and to its text. A
// name missing at the end would compile and leave a null pointer here.
const wchar_t* const STAT_NAMES[GameStatType::Count] = {
    L"CreditIncomeRate",
    L"CreditsGainedFromPlanetIncome",
    L"CreditsGainedFromTradeShips",
    L"CreditsGainedFromPlayerTransfer",
    L"CreditsGainedFromStockMarket",
    L"CreditsGainedFromStockMarketBucket",
    L"CreditsGainedFromOther",
    L"CreditsLostToPlanetIncome",
    L"CreditsLostToPlayerTransfer",
    L"CreditsLostToBountyIncrease",
    L"CreditsLostToStockMarket",
    L"CreditsLostToShipPurchase",
    L"CreditsLostToModulePurchase",
    L"CreditsLostToPlanetUpgradePurchase",
    L"CreditsLostToResearchSubjectPurchase",
    L"CreditsLostToCapitalShipLevelPurchase",
    L"CreditsLostToStarBaseUpgradePurchase",
    L"CreditsLostToOther",
    L"MetalIncomeRate",
    L"MetalGainedFromResourceAsteroid",
    L"MetalGainedFromRefineryShips",
    L"MetalGainedFromPlayerTransfer",
    L"MetalGainedFromStockMarket",
    L"MetalGainedFromOther",
    L"MetalLostToPlayerTransfer",
    L"MetalLostToStockMarket",
    L"MetalLostToStockMarketBucket",
    L"MetalLostToShipPurchase",
    L"MetalLostToModulePurchase",
    L"MetalLostToPlanetUpgradePurchase",
    L"MetalLostToResearchSubjectPurchase",
    L"MetalLostToStarBaseUpgradePurchase",
    L"MetalLostToOther",
    L"CrystalIncomeRate",
    L"CrystalGainedFromResourceAsteroid",
    L"CrystalGainedFromRefineryShips",
    L"CrystalGainedFromPlayerTransfer",
    L"CrystalGainedFromStockMarket",
    L"CrystalGainedFromOther",
    L"CrystalLostToPlayerTransfer",
    L"CrystalLostToStockMarket",
    L"CrystalLostToStockMarketBucket",
    L"CrystalLostToShipPurchase",
    L"CrystalLostToModulePurchase",
    L"CrystalLostToPlanetUpgradePurchase",
    L"CrystalLostToResearchSubjectPurchase",
    L"CrystalLostToStarBaseUpgradePurchase",
    L"CrystalLostToOther",
    L"AllSquadsBuilt",
    L"AllSquadsLost",
    L"AllSquadsKilled",
    L"AllFightersBuilt",
    L"AllFightersLost",
    L"AllFightersKilled",
    L"AllFrigatesBuilt",
    L"AllFrigatesLost",
    L"AllFrigatesKilled",
    L"AllCapitalShipsBuilt",
    L"AllCapitalShipsLost",
    L"AllCapitalShipsKilled",
    L"AllStarbasesBuilt",
    L"AllStarbasesLost",
    L"AllStarbasesKilled",
    L"AllModulesBuilt",
    L"AllModulesLost",
    L"AllModulesKilled",
    L"AllMinesBuilt",
    L"AllMinesLost",
    L"AllMinesKilled",
    L"SquadCombatBuilt",
    L"SquadBomberBuilt",
    L"SquadMineLayerBuilt",
    L"FrigateColonyBuilt",
    L"FrigateAntiFighterBuilt",
    L"FrigateAntiModuleBuilt",
    L"FrigateCarrierBuilt",
    L"FrigateHeavyBuilt",
    L"FrigateLightBuilt",
    L"FrigateLongRangeBuilt",
    L"FrigateTradeShipBuilt",
    L"FrigateRefineryShipBuilt",
    L"FrigateScoutBuilt",
    L"FrigateSiegeBuilt",
    L"FrigateUtility0Built",
    L"FrigateUtility1Built",
    L"FrigateMineLayerBuilt",
    L"FrigateEnvoyBuilt",
    L"CapitalShipBattleshipBuilt",
    L"CapitalShipCarrierBuilt",
    L"CapitalShipUtility0Built",
    L"CapitalShipUtility1Built",
    L"CapitalShipUtility2Built",
    L"ModuleCannonBuilt",
    L"ModuleCapitalShipFactoryBuilt",
    L"ModuleFrigateFactoryBuilt",
    L"ModuleCombatLabBuilt",
    L"ModuleNonCombatLabBuilt",
    L"ModuleCultureCenterBuilt",
    L"ModuleCrystalExtractorBuilt",
    L"ModuleMetalExtractorBuilt",
    L"ModuleHangarDefenseBuilt",
    L"ModulePointDefenseBuilt",
    L"ModuleRepairBuilt",
    L"ModuleJumpBlockerBuilt",
    L"ModuleTradePortBuilt",
    L"ModuleRefineryBuilt",
    L"ModuleUtilityBuilt",
    L"CreditsAvailable",
    L"MetalAvailable",
    L"CrystalAvailable",
    L"PlanetsAcquiredWithColonization",
    L"PlanetsOwned",
    L"PlanetsDestroyed",
    L"PlanetsExplored",
    L"PlanetPopulation",
    L"PiratesKilled",
    L"PlanetBombingDamageDone",
    L"PlanetBombingDamageTaken",
    L"HullDamageDone",
    L"HullDamageTaken",
    L"ShieldDamageDone",
    L"ShieldDamageTaken",
    L"HighestCapitalShipLevel",
    L"CapitalShipExperience",
    L"CapitalShipLevelsPurchased",
    L"MaxShipSlots",
    L"UsedShipSlots",
    L"MaxCapitalShipSlots",
    L"BountyOnHead",
    L"ChosenAsPirateAttackTarget",
    L"OverallCulturePercentage",
    L"CombatResearchUpgradesDone",
    L"DefenseResearchUpgradesDone",
    L"NonCombatResearchUpgradesDone",
    L"ArtifactResearchUpgradesDone",
    L"FleetResearchUpgradesDone",
    L"PopulationPlanetUpgradesDone",
    L"CivilianModulesPlanetUpgradesDone",
    L"TacticalModulesPlanetUpgradesDone",
    L"HomePlanetUpgradesDone",
    L"ArtifactLevelPlanetUpgradesDone",
    L"InfrastructurePlanetUpgradesDone",
    L"StarbaseUpgradesDone",
    L"QuestsReceived",
    L"QuestsCompleted",
    L"QuestsFailed",
    L"UserActions",
};

// The resource change contexts whose totals make a statistic; most take one, the "Other" kinds
// several.
struct ResourceSource
{
    // In CREDIT_SOURCES this is the kind itself; in MATERIAL_TEMPLATE it is an offset from the
    // first kind of metal or crystal.
    int kind;
    // Used for the credit rows only. Template rows hold Invalid, and FillPlayerValues passes the
    // real resource to SumContexts separately.
    ResourceType::Enum resource;
    // Seven places, as many as the longest row (CreditsOther) needs. A new "Other" context means
    // raising this size, the list in CREDITS_OTHER, the two builders below and their counts.
    ResourceChangeContext::Enum contexts[7];
    // How many of the contexts are meant. The unused places are zero-initialized, and zero
    // converts to some context value, so the loop must stop at this count and not look for an end
    // mark.
    int contextCount;
};

using RCC = ResourceChangeContext::Enum;

// Builds a row with a single context. The braces around the context fill the first array place and
// leave the other six zero.
constexpr ResourceSource One(int kind, ResourceType::Enum resource, RCC context)
{
    return {kind, resource, {context}, 1};
}

// The order matters: MaterialOther takes entries 1 to 6 and leaves out entry 0, so the cargo-ship
// kills have to stay first.
constexpr RCC CREDITS_OTHER[] = {RCC::GainedFromCargoShipKilling,
                                 RCC::GainedFromBountyRewarded,
                                 RCC::GainedFromBuff,
                                 RCC::GainedFromCreditTransferDerivatives,
                                 RCC::GainedFromRefund,
                                 RCC::GainedFromSalvage,
                                 RCC::GainedFromStealing};

// Entries are copied one at a time because a built-in array can't be initialized from another
// array.
constexpr ResourceSource CreditsOther(int kind)
{
    return {kind,
            ResourceType::Credits,
            {CREDITS_OTHER[0], CREDITS_OTHER[1], CREDITS_OTHER[2], CREDITS_OTHER[3], CREDITS_OTHER[4], CREDITS_OTHER[5],
             CREDITS_OTHER[6]},
            7};
}

// Metal and crystal have no cargo-ship kills to count.
constexpr ResourceSource MaterialOther(int kind, ResourceType::Enum resource)
{
    // Six contexts in an array of seven: the last place stays zero and the count of 6 keeps it out
    // of the sum.
    return {
        kind,
        resource,
        {CREDITS_OTHER[1], CREDITS_OTHER[2], CREDITS_OTHER[3], CREDITS_OTHER[4], CREDITS_OTHER[5], CREDITS_OTHER[6]},
        6};
}

// Offsets 0 to 13 follow the order in which STAT_NAMES lists the metal and the crystal statistics.
// Row 5, for example, gives kind 19 + 5 = 24, MetalLostToPlayerTransfer, and 34 + 5 = 39,
// CrystalLostToPlayerTransfer. The last row fills the "LostToOther" kinds, 32 and 47, from
// stealing alone.
constexpr ResourceSource MATERIAL_TEMPLATE[] = {
    One(0, ResourceType::Invalid, RCC::GainedFromResourceAsteroid),
    One(1, ResourceType::Invalid, RCC::GainedFromCargoShip),
    One(2, ResourceType::Invalid, RCC::GainedFromPlayerTransfer),
    One(3, ResourceType::Invalid, RCC::GainedFromStockMarketPurchase),
    MaterialOther(4, ResourceType::Invalid),
    One(5, ResourceType::Invalid, RCC::LostToPlayerTransfer),
    One(6, ResourceType::Invalid, RCC::LostToStockMarketPurchase),
    One(7, ResourceType::Invalid, RCC::LostToStockMarketBucket),
    One(8, ResourceType::Invalid, RCC::LostToShipPurchase),
    One(9, ResourceType::Invalid, RCC::LostToModulePurchase),
    One(10, ResourceType::Invalid, RCC::LostToPlanetUpgradePurchase),
    One(11, ResourceType::Invalid, RCC::LostToResearchSubjectPurchase),
    One(12, ResourceType::Invalid, RCC::LostToStarBaseUpgradePurchase),
    One(13, ResourceType::Invalid, RCC::LostToStealing),
};
// Metal's kinds start at 19, crystal's at 34; both run through the template above.
constexpr int METAL_FIRST_KIND = 19;
// Metal's 14 rows end at kind 32. Kind 33, the crystal income rate, lies between the two blocks
// and comes from MISC_RUNS, as do the other two income rates, 0 and 18.
constexpr int CRYSTAL_FIRST_KIND = 34;

// Covers kinds 1 to 17 without a gap; kind 0, the income rate, is not a sum of contexts and is
// taken from MISC_RUNS.
constexpr ResourceSource CREDIT_SOURCES[] = {
    One(1, ResourceType::Credits, RCC::GainedFromPlanetIncome),
    One(2, ResourceType::Credits, RCC::GainedFromCargoShip),
    One(3, ResourceType::Credits, RCC::GainedFromPlayerTransfer),
    One(4, ResourceType::Credits, RCC::GainedFromStockMarketPurchase),
    One(5, ResourceType::Credits, RCC::GainedFromStockMarketBucketPurchase),
    CreditsOther(6),
    One(7, ResourceType::Credits, RCC::LostToPlanetIncome),
    One(8, ResourceType::Credits, RCC::LostToPlayerTransfer),
    One(9, ResourceType::Credits, RCC::LostToBountyIncrease),
    One(10, ResourceType::Credits, RCC::LostToStockMarketPurchase),
    One(11, ResourceType::Credits, RCC::LostToShipPurchase),
    One(12, ResourceType::Credits, RCC::LostToModulePurchase),
    One(13, ResourceType::Credits, RCC::LostToPlanetUpgradePurchase),
    One(14, ResourceType::Credits, RCC::LostToResearchSubjectPurchase),
    One(15, ResourceType::Credits, RCC::LostToCapitalShipLevelPurchase),
    One(16, ResourceType::Credits, RCC::LostToStarBaseUpgradePurchase),
    One(17, ResourceType::Credits, RCC::LostToStealing),
};

// Adds up the source's contexts for the resource given as a parameter. The source's own resource
// is not looked at, which lets one template row serve both metal and crystal.
float SumContexts(const ResourceChangeTotals& totals, ResourceType::Enum resource, const ResourceSource& source)
{
    float sum = 0.0f;
    for (int i = 0; i < source.contextCount; ++i)
    {
        sum += totals.GetContextTotal(resource, source.contexts[i]);
    }
    return sum;
}

// Squads, fighters, frigates, capital ships, star bases, modules and mines, three kinds each from 48.
constexpr PlayerEntityCountType::Enum ALL_COUNT_TYPES[] = {
    PlayerEntityCountType::AllSquads,       PlayerEntityCountType::AllFighters,  PlayerEntityCountType::AllFrigates,
    PlayerEntityCountType::AllCapitalShips, PlayerEntityCountType::AllStarbases, PlayerEntityCountType::AllModules,
    PlayerEntityCountType::AllMines};
// The order matches the name triples Built, Lost, Killed, so the kinds named "Built" hold the
// Current count.
constexpr PlayerEntityCountKind::Enum ALL_COUNT_KINDS[] = {PlayerEntityCountKind::Current, PlayerEntityCountKind::Lost,
                                                           PlayerEntityCountKind::Killed};
// A kind is 48 + 3 * type position + count-kind position. Frigates are at position 2 and Killed at
// 2, which gives 48 + 6 + 2 = 56, AllFrigatesKilled. Seven types fill kinds 48 to 68.
constexpr int FIRST_ALL_COUNT_KIND = 48;

// Runs of kinds that take the current count of a run of count types.
struct CountRun
{
    // Kind and count type advance together from these two starts, so a run is right only while
    // both enums list the same things in the same order over its whole length.
    int firstKind;
    int firstType;
    int length;
};
// The runs fill kinds 69 to 71, 72 to 85 and 87 to 106. Kind 86, FrigateEnvoyBuilt, is left out on
// both sides and no other table fills it, so it keeps whatever the caller had there, which is 0 in
// a sample.
constexpr CountRun CURRENT_COUNT_RUNS[] = {
    {69, PlayerEntityCountType::SquadCombat, 3},
    {72, PlayerEntityCountType::FrigateColony, 14},
    {87, PlayerEntityCountType::CapitalShipBattleship, 20},
};

// Runs of kinds that take a run of the miscellaneous statistics.
struct MiscRun
{
    // As in CountRun, both numbers advance together: kind firstKind + i takes miscellaneous
    // statistic firstMisc + i.
    int firstKind;
    int firstMisc;
    int length;
};
// The runs break where the two numberings part. {109, 5, 3} gives kinds 109, 110 and 111 the
// statistics 5, 6 and 7; the next run starts at statistic 9, so 8 is not read. {112, 9, 22} ends
// with kind 133 from statistic 30, and {134, 32, 13} passes over 31 and ends with kind 146 from
// 44.
constexpr MiscRun MISC_RUNS[] = {
    {0, 0, 1}, {107, 1, 1}, {18, 2, 1}, {108, 3, 1}, {33, 4, 1}, {109, 5, 3}, {112, 9, 22}, {134, 32, 13},
};

using K = GameStatType::Enum;

// The lists are in display order, not numeric order, and needn't be complete: kind 49,
// AllSquadsLost, is on no page but is still sampled and saved. Kind 86 must stay off the pages
// because it has no text id.
constexpr GameStatType::Enum CATEGORY_0[] = {K(0),  K(107), K(1),  K(2),  K(4),  K(5),  K(6),  K(7), K(9), K(10),
                                             K(11), K(12),  K(13), K(14), K(15), K(16), K(17), K(3), K(8)};
constexpr GameStatType::Enum CATEGORY_1[] = {K(18), K(108), K(19), K(20), K(22), K(23), K(25), K(26),
                                             K(27), K(28),  K(29), K(30), K(31), K(32), K(21), K(24)};
constexpr GameStatType::Enum CATEGORY_2[] = {K(33), K(109), K(34), K(35), K(37), K(38), K(40), K(41),
                                             K(42), K(43),  K(44), K(45), K(46), K(47), K(36), K(39)};
constexpr GameStatType::Enum CATEGORY_3[] = {K(125), K(126), K(54), K(72), K(73), K(74), K(75),
                                             K(76),  K(77),  K(78), K(79), K(80), K(81), K(82),
                                             K(83),  K(84),  K(85), K(48), K(69), K(70), K(51)};
constexpr GameStatType::Enum CATEGORY_4[] = {K(127), K(122), K(123), K(124), K(57), K(87), K(88), K(89), K(90), K(91)};
constexpr GameStatType::Enum CATEGORY_5[] = {K(63),  K(60),  K(66), K(99),  K(98),  K(94),  K(93),  K(95),  K(96),
                                             K(104), K(105), K(97), K(100), K(101), K(102), K(103), K(106), K(92)};
constexpr GameStatType::Enum CATEGORY_6[] = {K(111), K(110), K(112), K(113), K(114), K(136),
                                             K(137), K(138), K(139), K(140), K(141)};
constexpr GameStatType::Enum CATEGORY_7[] = {K(62),  K(50),  K(53),  K(56),  K(59),  K(65),  K(68),
                                             K(115), K(120), K(118), K(116), K(121), K(119), K(117)};
constexpr GameStatType::Enum CATEGORY_8[] = {K(130), K(131), K(132), K(133), K(134), K(135), K(142),
                                             K(128), K(129), K(143), K(144), K(145), K(146)};

// A view of one of the lists above; it owns nothing, and the lists live as long as the program.
struct Category
{
    const GameStatType::Enum* kinds;
    int count;
};

// The length is deduced from the array, so adding or removing a kind in a list can't leave a stale
// count.
template <int N>
constexpr Category MakeCategory(const GameStatType::Enum (&kinds)[N])
{
    return {kinds, N};
}

// The position here is the page number given to GetStatKindsOfCategory. When CATEGORY_COUNT grows,
// a page without an entry would get a null list and a count of 0.
constexpr Category CATEGORIES[GameStats::CATEGORY_COUNT] = {
    MakeCategory(CATEGORY_0), MakeCategory(CATEGORY_1), MakeCategory(CATEGORY_2),
    MakeCategory(CATEGORY_3), MakeCategory(CATEGORY_4), MakeCategory(CATEGORY_5),
    MakeCategory(CATEGORY_6), MakeCategory(CATEGORY_7), MakeCategory(CATEGORY_8),
};

// Rejects both Invalid (-1) and Count (147). The accessors that take a kind test this before they
// index an array with it.
bool IsValidKind(GameStatType::Enum type)
{
    return type >= 0 && type < GameStatType::Count;
}

// The order of the tests matters: the player is dereferenced only once it is known not to be null.
// Callers rely on a true result and then follow GetNormalPlayer and GetIPlayerPtr without checks
// of their own.
bool IsSeated(const PlayerSystem& players, int playerIndex)
{
    return players.GetPlayerSetupSlot(playerIndex).IsInUse() && players.GetNormalPlayer(playerIndex) != nullptr &&
           players.GetNormalPlayer(playerIndex)->GetIPlayerPtr() != nullptr;
}

// A player's name is chosen by a person, and a block is keyed by it: anything that could end the
// key or start a new line of the file becomes an underscore.
std::wstring MakePlayerKey(const std::wstring& name, int playerIndex)
{
    std::wstring key;
    for (wchar_t c : name)
    {
        // The first test takes in the space and every control character below it, such as tab and
        // line feed; 0x7f is the delete character. "Red Fox" becomes "Red_Fox", while letters
        // outside ASCII stay as they are.
        key.push_back(c <= L' ' || c == 0x7f || c == L'"' || c == L'\\' ? L'_' : c);
    }
    // A block needs a key, so an empty name falls back to the slot number: slot 3 gives "Player3".
    // A name made only of spaces is not empty here; it becomes underscores.
    if (key.empty())
    {
        key = L"Player" + std::to_wstring(playerIndex);
    }
    return key;
}

} // namespace

namespace GameStatType
{

const wchar_t* ToString(Enum type)
{
    // The report alone does not protect the table, so the return tests the kind again and gives
    // null where execution goes on after the report.
    ASSERT_TEXT(IsValidKind(type), L"false");
    return IsValidKind(type) ? STAT_NAMES[type] : nullptr;
}

// A linear search over the names. A null name skips the loop and gives Invalid, just like an
// unknown one, and neither is reported.
Enum FromString(const wchar_t* name)
{
    for (int i = 0; i < Count && name != nullptr; ++i)
    {
        if (String::IsEqual(STAT_NAMES[i], name))
        {
            return static_cast<Enum>(i);
        }
    }
    return Invalid;
}

// Each id is put together on first request and kept in a static table, so the returned pointer
// stays good for the rest of the program and the caller frees nothing. Kind 0 gives
// "IDS_GameStat_CreditIncomeRate". The longest name has 37 characters; with the 13 of the prefix
// and the terminator that fits in 64, which a longer new name must respect.
const wchar_t* GetTextID(Enum type)
{
    static wchar_t s_TextIDs[Count][64] = {};
    const bool hasText = IsValidKind(type) && type != FrigateEnvoyBuilt;
    ASSERT_TEXT(hasText, L"false");
    if (!hasText)
    {
        return nullptr;
    }
    // An empty first character marks an id not built yet; a built one starts with "I".
    if (s_TextIDs[type][0] == L'\0')
    {
        String::Format(StringBuffer(s_TextIDs[type], 64), L"IDS_GameStat_%s", STAT_NAMES[type]);
    }
    return s_TextIDs[type];
}

} // namespace GameStatType

// Reads in the same order and under the same names as Save writes; the two loops have to stay
// alike.
void GameStats::StatValues::Load(Archive& archive)
{
    for (int i = 0; i < GameStatType::Count; ++i)
    {
        archive.ReadFloat(STAT_NAMES[i], values[i]);
    }
}

void GameStats::StatValues::Save(Archive& archive) const
{
    for (int i = 0; i < GameStatType::Count; ++i)
    {
        archive.WriteFloat(STAT_NAMES[i], values[i]);
    }
}

void GameStats::StatValuesForPlayers::Load(Archive& archive)
{
    // Room for "P0" to "P9" with the terminator, and for a few more digits should the player count
    // grow.
    wchar_t key[8];
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        String::Format(StringBuffer(key, 8), L"P%d", i);
        archive.ReadBlock(key, players[i]);
    }
}

// All ten slots are written, seated or not, so the layout does not depend on who plays. The block
// key is the slot number, not the player's name as in the dated file.
void GameStats::StatValuesForPlayers::Save(Archive& archive) const
{
    wchar_t key[8];
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        String::Format(StringBuffer(key, 8), L"P%d", i);
        archive.WriteBlock(key, players[i]);
    }
}

// The ring is allocated here once and the pointer is never replaced, which is why the other
// methods use it without a null test.
GameStats::GameStats() : m_pSamples(new SampleRing())
{
    Reset();
}

GameStats::~GameStats() = default;

void GameStats::Reset()
{
    m_FirstSampleTime = 0.0f;
    m_pSamples->Clear();
    ResetExtremes();
}

// Both extremes start at 0, not at the first sample's values. The minimum is therefore never above
// 0 and the maximum never below it, and a graph scaled by them includes the zero line.
void GameStats::ResetExtremes()
{
    m_MinSampledStats = StatValues();
    m_MaxSampledStats = StatValues();
    // Gives the percentage a scale up to 100 from the start, even while all shares are small.
    m_MaxSampledStats.values[GameStatType::OverallCulturePercentage] = 100.0f;
}

// Widens the extremes and never narrows them: a peak still counts after its sample has dropped out
// of the ring. Empty slots are scanned too, but their zeros change nothing because the range
// already includes 0.
void GameStats::TakeIntoExtremes(const StatValuesForPlayers& sample)
{
    for (const StatValues& player : sample.players)
    {
        for (int i = 0; i < GameStatType::Count; ++i)
        {
            if (player.values[i] < m_MinSampledStats.values[i])
            {
                m_MinSampledStats.values[i] = player.values[i];
            }
            if (player.values[i] > m_MaxSampledStats.values[i])
            {
                m_MaxSampledStats.values[i] = player.values[i];
            }
        }
    }
}

// Goes through the tables one after another; together they write each kind except 86 exactly once,
// so their order is free. It only reads what PlayerStats already holds, so the caller brings that
// up to date first, as TakeSample does with Sample.
void GameStats::FillPlayerValues(const PlayerStats& stats, StatValues& out)
{
    const ResourceChangeTotals& totals = stats.GetResourceChangeTotals();
    for (const ResourceSource& source : CREDIT_SOURCES)
    {
        out.values[source.kind] = SumContexts(totals, source.resource, source);
    }
    for (const ResourceSource& source : MATERIAL_TEMPLATE)
    {
        out.values[METAL_FIRST_KIND + source.kind] = SumContexts(totals, ResourceType::Metal, source);
        out.values[CRYSTAL_FIRST_KIND + source.kind] = SumContexts(totals, ResourceType::Crystal, source);
    }
    // Runs on through both loops, so the nesting decides the numbering: types outside, count kinds
    // inside.
    int kind = FIRST_ALL_COUNT_KIND;
    for (const PlayerEntityCountType::Enum type : ALL_COUNT_TYPES)
    {
        for (const PlayerEntityCountKind::Enum countKind : ALL_COUNT_KINDS)
        {
            out.values[kind++] = static_cast<float>(stats.GetEntityCount(countKind, type));
        }
    }
    for (const CountRun& run : CURRENT_COUNT_RUNS)
    {
        for (int i = 0; i < run.length; ++i)
        {
            out.values[run.firstKind + i] = static_cast<float>(stats.GetEntityCount(
                PlayerEntityCountKind::Current, static_cast<PlayerEntityCountType::Enum>(run.firstType + i)));
        }
    }
    for (const MiscRun& run : MISC_RUNS)
    {
        for (int i = 0; i < run.length; ++i)
        {
            out.values[run.firstKind + i] = stats.GetMiscStat(run.firstMisc + i);
        }
    }
}

void GameStats::Update(PlayerSystem& players, int tick)
{
    // The period is 60 * 100 = 6000 ticks, so samples fall on ticks 0, 6000, 12000 and so on. Tick
    // 0 counts as due.
    if (tick % SAMPLE_PERIOD_TICKS == 0)
    {
        TakeSample(players);
    }
}

void GameStats::TakeSample(PlayerSystem& players)
{
    StatValuesForPlayers& sample = m_Scratch;
    // The scratch still holds the previous sample. Without this reset a player who is no longer
    // seated would keep repeating old values, and kind 86 would never be cleared.
    sample = StatValuesForPlayers();
    // The values worked out over the player's planets and state, and every player's share of the
    // lanes' culture, are brought up to date first.
    PlayerStats::UpdateOverallCulture(players.GetGalaxy());
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        if (!IsSeated(players, i))
        {
            continue;
        }
        IPlayer& player = *players.GetNormalPlayer(i)->GetIPlayerPtr();
        // Has to come before FillPlayerValues, which copies the values this call refreshes.
        player.GetPlayerStats().Sample(player);
        FillPlayerValues(player.GetPlayerStats(), sample.players[i]);
    }
    TakeIntoExtremes(sample);
    // A true result means the full ring gave up its oldest sample, so the start of the history
    // moves on by one interval. With 500 samples starting at 0 seconds, the next push makes the
    // start 60.
    if (m_pSamples->PushBackDroppingOldest(sample))
    {
        m_FirstSampleTime += static_cast<float>(SAMPLE_INTERVAL_SECONDS);
    }
}

float GameStats::GetSampleValue(int sampleIndex, int playerIndex, GameStatType::Enum type) const
{
    // Only an index past the end is reported; a negative index, a bad player or a bad kind quietly
    // gives 0.
    ASSERT_TEXT(sampleIndex < m_pSamples->Size(), L"sampleIndex < sampledStats.Size()");
    if (sampleIndex < 0 || sampleIndex >= m_pSamples->Size() || playerIndex < 0 || playerIndex >= NORMAL_PLAYER_COUNT ||
        !IsValidKind(type))
    {
        return 0.0f;
    }
    return (*m_pSamples)[sampleIndex].players[playerIndex].values[type];
}

float GameStats::GetMostRecentValue(int playerIndex, GameStatType::Enum type) const
{
    // Asking before the first sample is reported and gives 0. That is also the state right after
    // LoadMostRecent, which leaves the ring empty.
    ASSERT_TEXT(m_pSamples->Size() > 0, L"sampledStats.Size() > 0");
    if (m_pSamples->Size() == 0 || playerIndex < 0 || playerIndex >= NORMAL_PLAYER_COUNT || !IsValidKind(type))
    {
        return 0.0f;
    }
    return m_pSamples->Back().players[playerIndex].values[type];
}

float GameStats::GetMinValue(GameStatType::Enum type) const
{
    return IsValidKind(type) ? m_MinSampledStats.values[type] : 0.0f;
}

float GameStats::GetMaxValue(GameStatType::Enum type) const
{
    return IsValidKind(type) ? m_MaxSampledStats.values[type] : 0.0f;
}

// The returned array is constant and belongs to this code; the count is set on both paths, so a
// caller can loop on it without testing the pointer.
const GameStatType::Enum* GameStats::GetStatKindsOfCategory(int category, int& count)
{
    if (category < 0 || category >= CATEGORY_COUNT)
    {
        count = 0;
        return nullptr;
    }
    count = CATEGORIES[category].count;
    return CATEGORIES[category].kinds;
}

void GameStats::SaveMostRecent(Archive& archive) const
{
    archive.WriteFloat(L"firstSampleTime", static_cast<float>(GetSampledSpan()));
    if (m_pSamples->Size() > 0)
    {
        archive.WriteBlock(L"mostRecentStats", m_pSamples->Back());
    }
    else
    {
        // With no samples a block of zeros is written, so the save has the same layout either way
        // and LoadMostRecent finds its block.
        archive.WriteBlock(L"mostRecentStats", StatValuesForPlayers());
    }
}

// Reads into a local and the scratch, and touches the members only after the archive reports no
// failure. A failed load therefore leaves the recorder as Reset made it.
void GameStats::LoadMostRecent(Archive& archive)
{
    Reset();
    float firstSampleTime = 0.0f;
    archive.ReadFloat(L"firstSampleTime", firstSampleTime);
    StatValuesForPlayers& sample = m_Scratch;
    sample = StatValuesForPlayers();
    archive.ReadBlock(L"mostRecentStats", sample);
    if (archive.HasFailed())
    {
        return;
    }
    m_FirstSampleTime = firstSampleTime;
    TakeIntoExtremes(sample);
}

// Unlike the short form, this stores the extremes themselves. They can't be worked out again from
// the ring, since they may come from samples it has already dropped.
void GameStats::SaveAll(Archive& archive) const
{
    archive.WriteFloat(L"firstSampleTime", m_FirstSampleTime);
    archive.WriteBlock(L"minSampledStats", m_MinSampledStats);
    archive.WriteBlock(L"maxSampledStats", m_MaxSampledStats);
    archive.WriteBlock(L"sampledStats", *m_pSamples);
}

void GameStats::LoadAll(Archive& archive)
{
    // The reads below go straight into the members, so everything is cleared before them and, on a
    // failure, once more after them.
    Reset();
    archive.ReadFloat(L"firstSampleTime", m_FirstSampleTime);
    archive.ReadBlock(L"minSampledStats", m_MinSampledStats);
    archive.ReadBlock(L"maxSampledStats", m_MaxSampledStats);
    archive.ReadBlock(L"sampledStats", *m_pSamples);
    // A damaged companion leaves no half-read history behind.
    if (archive.HasFailed())
    {
        Reset();
    }
}

void GameStats::OnSimulationStopped(bool keepStats, const PlayerSystem& players) const
{
    // The order matters: the setting is asked for only once the settings are known to be set up.
    if (!keepStats || !Settings::IsSetup() || !Settings::GetBool(SettingIndex::SavePlayerStats))
    {
        return;
    }
    FilePath name;
    FileSystem::MakeTimeStampedName(name.GetStringBuffer(), L"PlayerStats", true, L".stats", Platform::GetLocalTime());
    const FilePath folder = Directories::GetDirectoryPath(Directories::STATS);
    // With no statistics folder the path would begin with "/", so nothing is written.
    if (folder.IsEmpty())
    {
        return;
    }
    FilePath path;
    String::Format(path.GetStringBuffer(), L"%s/%s", folder.GetText(), name.GetText());
    LOG(L"Saving stats to: %s\n", path.GetText());
    // The result is dropped: a failed write does not hold up the end of the simulation.
    WritePlayerStatsFile(path, players);
}

bool GameStats::WritePlayerStatsFile(const wchar_t* path, const PlayerSystem& players) const
{
    FileArchiveSystem archives;
    FileArchive* archive = archives.OpenForWrite(path, FileArchiveSystem::KIND_TEXT, true, FileAccess::Replace);
    if (archive == nullptr)
    {
        return false;
    }
    // The sample count is part of the loop condition because Back needs at least one sample.
    // Without any, the file is still created and closed, with no player blocks in it.
    for (int i = 0; i < NORMAL_PLAYER_COUNT && m_pSamples->Size() > 0; ++i)
    {
        if (!IsSeated(players, i))
        {
            continue;
        }
        const std::wstring key = MakePlayerKey(players.GetNormalPlayer(i)->GetIPlayerPtr()->GetName(), i);
        archive->WriteBlock(key.c_str(), m_pSamples->Back().players[i]);
    }
    // Closing can fail as well, so success is claimed only when it returns 0.
    return archives.CloseArchive(archive) == 0;
}

} // namespace Yarv
