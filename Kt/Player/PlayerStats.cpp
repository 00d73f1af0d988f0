/*
 * Keeps a player's running statistics in three groups: resource totals by type and context, entity
 * counts by kind and class, and an array of float values addressed by index. Events add to them as
 * they happen, while Sample copies current figures from the player and UpdateOverallCulture
 * computes one value for every normal player at once. The static functions find the right player
 * through PlayerSystem and then call the ordinary methods on that player's stats. Indices are
 * checked at the lowest level, in the getters and setters, so the callers above pass them on
 * unchecked. All three groups are saved, loaded and summed together.
 */
#include "Kt/Player/PlayerStats.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Yarv
{

namespace ResourceChangeContext
{

namespace
{

// Indexed by the enum value, so the order must follow the enum. One name too many does not
// compile, but one too few does, and leaves a null at the end that ToString would return.
constexpr const wchar_t* NAMES[Count] = {
    L"GainedFromDebug",
    L"GainedFromPlayerTransfer",
    L"GainedFromPlanetIncome",
    L"GainedFromBuff",
    L"GainedFromStealing",
    L"GainedFromBountyRewarded",
    L"GainedFromRefund",
    L"GainedFromCargoShip",
    L"GainedFromCargoShipKilling",
    L"GainedFromSalvage",
    L"GainedFromResourceAsteroid",
    L"GainedFromCreditTransferDerivatives",
    L"GainedFromStockMarketPurchase",
    L"GainedFromStockMarketBucketPurchase",
    L"GainedFromGameSetup",
    L"GainedFromTutorial",
    L"GainedFromQuest",
    L"GainedFromFailedQuestRefund",
    L"LostToPlanetIncome",
    L"LostToPlayerTransfer",
    L"LostToBountyIncrease",
    L"LostToStealing",
    L"LostToStockMarketPurchase",
    L"LostToStockMarketBucket",
    L"LostToCapitalShipLevelPurchase",
    L"LostToResearchSubjectPurchase",
    L"LostToShipPurchase",
    L"LostToModulePurchase",
    L"LostToPlanetUpgradePurchase",
    L"LostToStarBaseUpgradePurchase",
    L"LostToPayForQuestReward",
};

} // namespace

const wchar_t* ToString(Enum context)
{
    // Invalid is an accepted value with a name of its own, so it is answered before the range
    // check and raises no assertion.
    if (context == Invalid)
    {
        return L"Invalid";
    }
    if (context < 0 || context >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[context];
}

} // namespace ResourceChangeContext

namespace PlayerEntityCountType
{

namespace
{

// The same rule as for the context names: one entry for each enum value, in the enum's order,
// since ToString indexes the table directly.
constexpr const wchar_t* NAMES[Count] = {
    L"AllSquads",
    L"AllFighters",
    L"AllFrigates",
    L"AllCapitalShips",
    L"AllModules",
    L"AllTacticalModules",
    L"AllCivilianModules",
    L"AllStarbases",
    L"AllMines",
    L"SquadCombat",
    L"SquadBomber",
    L"SquadMineLayer",
    L"FighterCombat",
    L"FighterBomber",
    L"FighterMineLayer",
    L"FrigateConstructor",
    L"FrigateSpawnedByAbility",
    L"FrigateStarBaseConstructor",
    L"FrigateColony",
    L"FrigateAntiFighter",
    L"FrigateAntiModule",
    L"FrigateCarrier",
    L"FrigateHeavy",
    L"FrigateLight",
    L"FrigateLongRange",
    L"FrigateTradeShip",
    L"FrigateRefineryShip",
    L"FrigateScout",
    L"FrigateSiege",
    L"FrigateUtility0",
    L"FrigateUtility1",
    L"FrigateMineLayer",
    L"FrigateEnvoy",
    L"CapitalShipBattleship",
    L"CapitalShipCarrier",
    L"CapitalShipUtility0",
    L"CapitalShipUtility1",
    L"CapitalShipUtility2",
    L"ModuleCannon",
    L"ModuleCapitalShipFactory",
    L"ModuleFrigateFactory",
    L"ModuleCombatLab",
    L"ModuleNonCombatLab",
    L"ModuleCultureCenter",
    L"ModuleCrystalExtractor",
    L"ModuleMetalExtractor",
    L"ModuleHangarDefense",
    L"ModulePointDefense",
    L"ModuleRepair",
    L"ModuleJumpBlocker",
    L"ModuleTradePort",
    L"ModuleRefinery",
    L"ModuleUtility",
    L"StarBase",
};

} // namespace

const wchar_t* ToString(Enum type)
{
    if (type == Invalid)
    {
        return L"Invalid";
    }
    if (type < 0 || type >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[type];
}

} // namespace PlayerEntityCountType

namespace
{

// A stored element count that is not this game's: reported, and the archive fails.
bool ReadElementCount(Archive& archive, const wchar_t* label, int expected)
{
    int count = expected;
    archive.ReadInt(label, count);
    if (count != expected)
    {
        ASSERT_TEXT(false, L"elementCount == data->Size()");
        // With another count the values that follow would not line up with this game's arrays.
        // Callers must stop reading when they get false.
        archive.SetFailed();
        return false;
    }
    return true;
}

} // namespace

// Books one change twice: under its context and under the type's gained or lost total. Both hold
// magnitudes, so the sign of the amount only picks the second total. An amount of -30 adds 30 to
// the context and 30 to the lost total, and leaves the gained total alone.
void ResourceChangeTotals::AddChange(ResourceType::Enum type, ResourceChangeContext::Enum context, float amount)
{
    // A change without a context is left out of the statistics entirely, the gained and lost
    // totals included. This is a normal case and so comes before the assertion.
    if (context == ResourceChangeContext::Invalid)
    {
        return;
    }
    if (type < 0 || type >= ResourceType::Count || context < 0 || context >= ResourceChangeContext::Count)
    {
        ASSERT(false);
        return;
    }
    const float magnitude = std::fabs(amount);
    m_ContextTotals[type][context] += magnitude;
    if (amount > 0.0f)
    {
        m_TotalGained[type] += magnitude;
    }
    else
    {
        m_TotalLost[type] += magnitude;
    }
}

// Merges another set of totals into this one, for sums over several sets. The gained and lost
// totals are added as stored, because they cannot be worked out again from the context totals,
// which have lost their sign.
void ResourceChangeTotals::Add(const ResourceChangeTotals& other)
{
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        for (int context = 0; context < ResourceChangeContext::Count; ++context)
        {
            m_ContextTotals[type][context] += other.m_ContextTotals[type][context];
        }
        m_TotalGained[type] += other.m_TotalGained[type];
        m_TotalLost[type] += other.m_TotalLost[type];
    }
}

float ResourceChangeTotals::GetContextTotal(ResourceType::Enum type, ResourceChangeContext::Enum context) const
{
    if (type < 0 || type >= ResourceType::Count || context < 0 || context >= ResourceChangeContext::Count)
    {
        ASSERT(false);
        return 0.0f;
    }
    return m_ContextTotals[type][context];
}

float ResourceChangeTotals::GetTotal(ResourceType::Enum type, bool isGained) const
{
    if (type < 0 || type >= ResourceType::Count)
    {
        ASSERT(false);
        return 0.0f;
    }
    return isGained ? m_TotalGained[type] : m_TotalLost[type];
}

float ResourceChangeTotals::GetContextShare(ResourceType::Enum type, ResourceChangeContext::Enum context) const
{
    const float contextTotal = GetContextTotal(type, context);
    const float total = GetTotal(type, contextTotal > 0.0f);
    // With nothing booked in the total the share is 0, which avoids a division by zero.
    return total != 0.0f ? contextTotal / total : 0.0f;
}

// Lists the contexts that moved any resource at all, in enum order. Since the context totals are
// magnitudes, a context that only ever took resources away is listed as well.
ResourceChangeTotals::ContextList ResourceChangeTotals::GetContextsWithGains() const
{
    ContextList contexts;
    for (int context = 0; context < ResourceChangeContext::Count; ++context)
    {
        for (int type = 0; type < ResourceType::Count; ++type)
        {
            if (m_ContextTotals[type][context] > 0.0f)
            {
                contexts.PushBack(static_cast<ResourceChangeContext::Enum>(context));
                // One resource type is enough to list the context; going on would add it again for
                // each further type.
                break;
            }
        }
    }
    return contexts;
}

void ResourceChangeTotals::FormatContextLine(ResourceType::Enum type, ResourceChangeContext::Enum context,
                                             std::wstring& out) const
{
    const float total = GetContextTotal(type, context);
    // A context that moved nothing shows a dash instead of a zero amount and share.
    if (total == 0.0f)
    {
        out = L"-";
        return;
    }
    wchar_t amount[48];
    wchar_t share[48];
    wchar_t line[112];
    std::swprintf(amount, 48, L"%.0f", total);
    std::swprintf(share, 48, L"%.0f%%", GetContextShare(type, context) * 100.0f);
    // The amount is padded on the right to ten characters, so that the shares of several lines
    // start in the same column of a fixed-width font. A total of 250 with a share of 0.25 gives
    // 250, seven blanks of padding, one more blank and then 25% in brackets.
    std::swprintf(line, 112, L"%-10ls (%ls)", amount, share);
    out = line;
}

uint32_t ResourceChangeTotals::GetCheckSum() const
{
    CheckSum sum;
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        for (int context = 0; context < ResourceChangeContext::Count; ++context)
        {
            sum += CheckSum::FromFloat(m_ContextTotals[type][context]);
        }
        sum += CheckSum::FromFloat(m_TotalGained[type]);
        sum += CheckSum::FromFloat(m_TotalLost[type]);
    }
    return sum.GetBits();
}

// The context count is stored and checked again for every resource type, but the number of types
// is not stored. A change in that number therefore goes unnoticed here and shifts everything read
// after it. On a wrong count the types already read keep their new values and the others their old
// ones.
void ResourceChangeTotals::Load(Archive& archive)
{
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        if (!ReadElementCount(archive, L"resourceChangeContextCount", ResourceChangeContext::Count))
        {
            return;
        }
        for (int context = 0; context < ResourceChangeContext::Count; ++context)
        {
            archive.ReadFloat(L"context", m_ContextTotals[type][context]);
        }
        archive.ReadFloat(L"totalGained", m_TotalGained[type]);
        archive.ReadFloat(L"totalLost", m_TotalLost[type]);
    }
}

void ResourceChangeTotals::Save(Archive& archive) const
{
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        archive.WriteInt(L"resourceChangeContextCount", static_cast<int>(ResourceChangeContext::Count));
        for (int context = 0; context < ResourceChangeContext::Count; ++context)
        {
            archive.WriteFloat(L"context", m_ContextTotals[type][context]);
        }
        archive.WriteFloat(L"totalGained", m_TotalGained[type]);
        archive.WriteFloat(L"totalLost", m_TotalLost[type]);
    }
}

// Each kind's row carries its own class count, which must match before the row is read. As with
// the resource totals, the number of kinds is not in the archive, so Load and Save must agree on
// it.
void PlayerStats::EntityCounts::Load(Archive& archive)
{
    for (auto& kindCounts : counts)
    {
        if (!ReadElementCount(archive, L"entityCountTypeCount", PlayerEntityCountType::Count))
        {
            return;
        }
        for (int32_t& count : kindCounts)
        {
            archive.ReadInt(L"entityTypeCount", count);
        }
    }
}

void PlayerStats::EntityCounts::Save(Archive& archive) const
{
    for (const auto& kindCounts : counts)
    {
        archive.WriteInt(L"entityCountTypeCount", static_cast<int>(PlayerEntityCountType::Count));
        for (const int32_t& count : kindCounts)
        {
            archive.WriteInt(L"entityTypeCount", count);
        }
    }
}

void PlayerStats::MiscStats::Load(Archive& archive)
{
    if (!ReadElementCount(archive, L"miscStatCount", MISC_STAT_COUNT))
    {
        return;
    }
    for (float& value : values)
    {
        archive.ReadFloat(L"miscStat", value);
    }
}

void PlayerStats::MiscStats::Save(Archive& archive) const
{
    archive.WriteInt(L"miscStatCount", MISC_STAT_COUNT);
    for (const float& value : values)
    {
        archive.WriteFloat(L"miscStat", value);
    }
}

// Invalid is an error here: unlike AddToEntityCount, which ignores that type, this asserts and
// returns 0.
int PlayerStats::GetEntityCount(PlayerEntityCountKind::Enum kind, PlayerEntityCountType::Enum type) const
{
    if (kind < 0 || kind >= PlayerEntityCountKind::Count || type < 0 || type >= PlayerEntityCountType::Count)
    {
        ASSERT(false);
        return 0;
    }
    return m_EntityCounts.counts[kind][type];
}

void PlayerStats::AddToEntityCount(PlayerEntityCountKind::Enum kind, PlayerEntityCountType::Enum type, int amount)
{
    // Entities of no class are not counted.
    if (type == PlayerEntityCountType::Invalid)
    {
        return;
    }
    if (kind < 0 || kind >= PlayerEntityCountKind::Count || type < 0 || type >= PlayerEntityCountType::Count)
    {
        ASSERT(false);
        return;
    }
    // The amount may be negative: CountDestroyedEntity takes one off the current count this way.
    // Nothing holds the result at zero or above.
    m_EntityCounts.counts[kind][type] += amount;
}

float PlayerStats::GetMiscStat(int index) const
{
    if (index < 0 || index >= MISC_STAT_COUNT)
    {
        ASSERT(false);
        return 0.0f;
    }
    return m_MiscStats.values[index];
}

void PlayerStats::SetMiscStat(int index, float value)
{
    if (index < 0 || index >= MISC_STAT_COUNT)
    {
        ASSERT(false);
        return;
    }
    m_MiscStats.values[index] = value;
}

// Works through the checked getter and setter, so a bad index asserts in each of them and changes
// nothing.
void PlayerStats::AddToMiscStat(int index, float amount)
{
    SetMiscStat(index, GetMiscStat(index) + amount);
}

// A player index outside the range is quietly ignored, so callers may pass the owner index of
// something nobody owns. A bad stat index, by contrast, reaches the assertion in GetMiscStat.
void PlayerStats::AddToPlayerMiscStat(PlayerSystem& players, int playerIndex, int index, float amount)
{
    if (playerIndex < 0 || playerIndex >= players.GetPlayerCount())
    {
        return;
    }
    Entity* const pPlayer = players.GetAnyPlayer(playerIndex);
    // An index in range may still give no entity, or one without the player interface.
    if (pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr)
    {
        pPlayer->GetIPlayerPtr()->GetPlayerStats().AddToMiscStat(index, amount);
    }
}

float PlayerStats::GetPlayerMiscStat(const PlayerSystem& players, int playerIndex, int index)
{
    if (playerIndex < 0 || playerIndex >= players.GetPlayerCount())
    {
        return 0.0f;
    }
    const Entity* const pPlayer = players.GetAnyPlayer(playerIndex);
    // A player that cannot be found reads as 0, the same as a stat nothing was ever added to, so
    // callers cannot tell the two apart.
    return pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr
               ? pPlayer->GetIPlayerPtr()->GetPlayerStats().GetMiscStat(index)
               : 0.0f;
}

void PlayerStats::SetPlayerMiscStat(PlayerSystem& players, int playerIndex, int index, float value)
{
    if (playerIndex < 0 || playerIndex >= players.GetPlayerCount())
    {
        return;
    }
    Entity* const pPlayer = players.GetAnyPlayer(playerIndex);
    if (pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr)
    {
        pPlayer->GetIPlayerPtr()->GetPlayerStats().SetMiscStat(index, value);
    }
}

void PlayerStats::AddToEntityOwnerMiscStat(PlayerSystem& players, const Entity& entity, int index, float amount)
{
    AddToPlayerMiscStat(players, IPlayerOwned::GetEntityPlayerOwnerIndex(&entity), index, amount);
}

// Gives each normal player its culture as a percentage of 100 points per planet connection. The
// points a player has from both ends of every connection are added up first. With 4 connections
// the full amount is 400; a player with 60 and 40 points on one of them and none elsewhere gets
// 100 * (100 / 400) = 25.
void PlayerStats::UpdateOverallCulture(Galaxy& galaxy)
{
    float sums[PlayerSystem::NORMAL_PLAYER_COUNT] = {};
    const EntityList& connections = galaxy.GetEntityListOfType(EntityType::PlanetConnection);
    for (EntityList::ConstIterator i = connections.Begin(); i != connections.End(); ++i)
    {
        const IPlanetConnection* const pConnection = (*i)->GetIPlanetConnectionPtr();
        // The null test sits in the loop condition, so an entity without the connection interface
        // adds no points. It still counts in the divisor below, which uses the size of the whole
        // list.
        for (int player = 0; player < PlayerSystem::NORMAL_PLAYER_COUNT && pConnection != nullptr; ++player)
        {
            const IPlanetConnection::PlayerCultureInfo* const pFromA = pConnection->GetPlayerCultureInfoFromA(player);
            const IPlanetConnection::PlayerCultureInfo* const pFromB = pConnection->GetPlayerCultureInfoFromB(player);
            sums[player] +=
                (pFromA != nullptr ? pFromA->culturePoints : 0.0f) + (pFromB != nullptr ? pFromB->culturePoints : 0.0f);
        }
    }
    const float total = static_cast<float>(connections.Size()) * 100.0f;
    // Without connections there is nothing to divide by, and every player keeps the value from the
    // last update.
    if (total <= 0.0f)
    {
        return;
    }
    PlayerSystem& players = galaxy.GetPlayerSystem();
    for (int player = 0; player < PlayerSystem::NORMAL_PLAYER_COUNT; ++player)
    {
        Entity* const pPlayer = players.GetNormalPlayer(player);
        if (pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr)
        {
            pPlayer->GetIPlayerPtr()->GetPlayerStats().SetMiscStat(OVERALL_CULTURE_STAT,
                                                                   100.0f * (sums[player] / total));
        }
    }
}

namespace
{

// The up to three classes an entity counts under; -1 where it has none.
void GetEntityClasses(const Entity& entity, PlayerEntityCountType::Enum (&classes)[3])
{
    const ICapitalShip* const pShip = entity.GetICapitalShipPtr();
    const IFrigate* const pFrigate = entity.GetIFrigatePtr();
    const ISquad* const pSquad = entity.GetISquadPtr();
    const IFighter* const pFighter = entity.GetIFighterPtr();
    const IPlanetModule* const pModule = entity.GetIPlanetModulePtr();
    // The first class is the fine one, taken from the entity's own definition. The first interface
    // found in this order supplies it, so an entity with several of them is still counted once
    // here.
    classes[0] = pShip != nullptr      ? pShip->GetDefinition().statCountType
                 : pFrigate != nullptr ? pFrigate->GetDefinition().statCountType
                 : pSquad != nullptr   ? pSquad->GetSquadDefinition().statCountType
                 : pFighter != nullptr ? pFighter->GetFighterDefinition().statCountType
                 : pModule != nullptr  ? pModule->GetDefinition().statCountType
                                       : PlayerEntityCountType::Invalid;
    classes[1] = PlayerEntityCountType::Invalid;
    // The second class is the broad one, chosen by interface. The star base test comes first, so
    // that such an entity counts as a star base whichever of the other interfaces it also has. The
    // mine test stands before the module test for the same effect.
    if (entity.GetIStarBasePtr() != nullptr)
    {
        classes[1] = PlayerEntityCountType::AllStarbases;
    }
    else if (entity.GetICapitalShipPtr() != nullptr)
    {
        classes[1] = PlayerEntityCountType::AllCapitalShips;
    }
    else if (entity.GetIFrigatePtr() != nullptr)
    {
        // Module constructors and cargo ships stay out of the total of all frigates. Their first
        // class, from the frigate definition, is still counted.
        const bool isOnDuty =
            IModuleConstructor::IsEntityModuleConstructor(&entity) || ICargoShip::IsEntityCargoShip(&entity);
        classes[1] = isOnDuty ? PlayerEntityCountType::Invalid : PlayerEntityCountType::AllFrigates;
    }
    else if (entity.GetISquadPtr() != nullptr)
    {
        classes[1] = PlayerEntityCountType::AllSquads;
    }
    else if (entity.GetIFighterPtr() != nullptr)
    {
        classes[1] = PlayerEntityCountType::AllFighters;
    }
    else if (entity.GetISpaceMinePtr() != nullptr)
    {
        classes[1] = PlayerEntityCountType::AllMines;
    }
    else if (entity.GetIPlanetModulePtr() != nullptr)
    {
        classes[1] = PlayerEntityCountType::AllModules;
    }
    classes[2] = PlayerEntityCountType::Invalid;
    if (pModule != nullptr)
    {
        // The third class exists only for modules and splits them by the kind of planet slot they
        // use. A module with any other slot type keeps Invalid here and counts under its first two
        // classes alone.
        switch (pModule->GetDefinition().planetUpgradeSlotType)
        {
            case PlanetUpgradeModuleSlotType::Civilian:
                classes[2] = PlayerEntityCountType::AllCivilianModules;
                break;
            case PlanetUpgradeModuleSlotType::Tactical:
                classes[2] = PlayerEntityCountType::AllTacticalModules;
                break;
            default:
                break;
        }
    }
}

// Null covers every way of having no owner: no entity, an entity that cannot be owned, an index
// outside the players, or a player that is not there. CountDestroyedEntity relies on this when it
// passes a null destroyer.
IPlayer* GetOwnerPlayer(PlayerSystem& players, const Entity* pEntity)
{
    const IPlayerOwned* pOwned = pEntity != nullptr ? pEntity->GetIPlayerOwnedPtr() : nullptr;
    if (pOwned == nullptr || pOwned->GetPlayerIndex() < 0)
    {
        return nullptr;
    }
    if (pOwned->GetPlayerIndex() >= players.GetPlayerCount())
    {
        return nullptr;
    }
    Entity* pPlayer = players.GetAnyPlayer(pOwned->GetPlayerIndex());
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

} // namespace

void PlayerStats::CountCreatedEntity(PlayerSystem& players, const Entity& entity)
{
    // A created entity is expected to have its owner already, so this must be called after the
    // owner is set; otherwise it asserts and counts nothing.
    IPlayer* pOwner = GetOwnerPlayer(players, &entity);
    ASSERT_TEXT(pOwner != nullptr, L"playerOwner != NULL");
    if (pOwner == nullptr)
    {
        return;
    }
    PlayerEntityCountType::Enum classes[3];
    GetEntityClasses(entity, classes);
    // Empty classes need no test here, because AddToEntityCount skips Invalid. A capital ship adds
    // one to its definition's class and one to AllCapitalShips, in both the built and the current
    // counts.
    for (PlayerEntityCountType::Enum type : classes)
    {
        pOwner->GetPlayerStats().AddToEntityCount(PlayerEntityCountKind::Built, type, 1);
        pOwner->GetPlayerStats().AddToEntityCount(PlayerEntityCountKind::Current, type, 1);
    }
}

// The two sides are independent: the owner's losses are counted without a destroyer, and the
// destroyer's kills without an owner. Unlike at creation, a missing owner is no error.
void PlayerStats::CountDestroyedEntity(PlayerSystem& players, const Entity& destroyed, const Entity* pDestroyer)
{
    IPlayer* pOwner = GetOwnerPlayer(players, &destroyed);
    IPlayer* pDestroyerOwner = GetOwnerPlayer(players, pDestroyer);
    PlayerEntityCountType::Enum classes[3];
    // The classes are worked out afresh, not remembered from creation. The current counts return
    // to their earlier values only if the entity still gives the same classes as it did then.
    GetEntityClasses(destroyed, classes);
    for (PlayerEntityCountType::Enum type : classes)
    {
        if (pOwner != nullptr)
        {
            pOwner->GetPlayerStats().AddToEntityCount(PlayerEntityCountKind::Lost, type, 1);
            pOwner->GetPlayerStats().AddToEntityCount(PlayerEntityCountKind::Current, type, -1);
        }
        if (pDestroyerOwner != nullptr)
        {
            pDestroyerOwner->GetPlayerStats().AddToEntityCount(PlayerEntityCountKind::Killed, type, 1);
        }
    }
    // Stands outside the loop so that a destroyed raider adds one, not one for each class it
    // counts under.
    if (pOwner != nullptr && pDestroyerOwner != nullptr && pOwner->IsPirateRaider())
    {
        pDestroyerOwner->GetPlayerStats().AddToMiscStat(PIRATES_KILLED_STAT, 1.0f);
    }
}

// Overwrites a set of values with the player's present state; they are snapshots, where the
// event-driven stats accumulate. The indices are fixed positions in the saved array, so moving one
// would change the meaning of values in existing saves.
void PlayerStats::Sample(const IPlayer& player)
{
    SetMiscStat(7, static_cast<float>(player.GetOwnedPlanets().Size()));
    SetMiscStat(11, player.GetPopulation());
    // Starts from the stored value, so this one stat is a record that never falls. With 6 stored
    // and living ships at levels 3 and 4 it stays 6, even after the ship that reached 6 is gone.
    float highestLevel = GetMiscStat(19);
    const EntityList& ships = player.GetOwnedCapitalShips();
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        if (const ICapitalShip* const pShip = (*i)->GetICapitalShipPtr())
        {
            highestLevel = std::max(highestLevel, static_cast<float>(pShip->GetDisplayedExperienceLevel()));
        }
    }
    SetMiscStat(19, highestLevel);
    SetMiscStat(22, player.GetMaxSupplySlots(false));
    SetMiscStat(23, player.GetSupplySlotsUsedByShips(UISimulationContext::Simulation));
    SetMiscStat(24, static_cast<float>(player.GetMaxCapitalShipSlots(false)));
    // Each resource type fills a pair of neighbouring slots, the income rate at the even index and
    // the amount held at the odd one: type 1 writes slots 2 and 3. A fourth type would write slots
    // 6 and 7, and so replace the planet count set above.
    for (int i = 0; i < ResourceType::Count; ++i)
    {
        const ResourceType::Enum type = static_cast<ResourceType::Enum>(i);
        SetMiscStat(2 * i, player.GetIncomeRate(type));
        SetMiscStat(2 * i + 1, player.GetResourceAmount(type, UISimulationContext::Simulation));
    }
    const PlayerSystem* pPlayerSystem = player.GetPlayerSystem();
    // A player that belongs to no player system has a bounty of 0.
    SetMiscStat(25, pPlayerSystem != nullptr
                        ? pPlayerSystem->GetTotalBountyOnPlayer(player.GetIndex(), UISimulationContext::Simulation)
                        : 0.0f);
}

// Covers all three groups, starting from the sum of the resource totals. A stat whose value may
// differ between machines must be treated like the user action count below, or peers in the same
// state would get different sums.
uint32_t PlayerStats::GetCheckSum() const
{
    CheckSum sum(m_ResourceChangeTotals.GetCheckSum());
    for (const auto& kindCounts : m_EntityCounts.counts)
    {
        for (int32_t count : kindCounts)
        {
            sum += CheckSum(count);
        }
    }
    for (int i = 0; i < MISC_STAT_COUNT; ++i)
    {
        // The count of user actions is machine-local: each machine counts its own player's inputs
        // and hears the others' late, through the tick reports. It is summed as zero, as a game with
        // no input counted sums it, so that loaded games and peers agree and old sums keep.
        sum += CheckSum::FromFloat(i == USER_ACTIONS_STAT ? 0.0f : m_MiscStats.values[i]);
    }
    return sum.GetBits();
}

// Reads the same three blocks, under the same names and in the same order, as Save writes them.
// Each block checks its own element counts and fails the archive on a mismatch. No result is
// returned here, so the caller has to ask the archive whether loading succeeded.
void PlayerStats::Load(Archive& archive)
{
    archive.ReadBlock(L"resourceChangeTotals", m_ResourceChangeTotals);
    archive.ReadBlock(L"playerEntityCounts", m_EntityCounts);
    archive.ReadBlock(L"playerMiscStats", m_MiscStats);
}

void PlayerStats::Save(Archive& archive) const
{
    archive.WriteBlock(L"resourceChangeTotals", m_ResourceChangeTotals);
    archive.WriteBlock(L"playerEntityCounts", m_EntityCounts);
    archive.WriteBlock(L"playerMiscStats", m_MiscStats);
}

} // namespace Yarv
