/*
 * Ranks the players in play against each other in every ranking type and keeps value, number and
 * lowest number per type in each player's PlayerRanking. A PlayerRankingUpdate collects the
 * players when constructed, and its Run first measures and numbers the component types, then
 * derives each category's value from the component numbers and numbers the categories the same
 * way. That order is essential, because a category has no measure of its own. Number 1 is the
 * best, and equal values share a number.
 */
#include "Kt/Player/PlayerRanking.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"

#include <algorithm>

namespace Yarv
{

namespace
{

// Indexed by the ranking type, so the order must follow the enum, categories first. The assertion
// below checks only the count, not the order.
const wchar_t* const RANKING_NAME_IDS[] = {
    L"IDSPlayerRankingNameMilitary",       L"IDSPlayerRankingNameCivilian",     L"IDSPlayerRankingNameEconomy",
    L"IDSPlayerRankingNameDiplomacy",      L"IDSPlayerRankingNameCapitalShip",  L"IDSPlayerRankingNameFleet",
    L"IDSPlayerRankingNameTacticalModule", L"IDSPlayerRankingNameCulture",      L"IDSPlayerRankingNamePlanetsOwned",
    L"IDSPlayerRankingNameResearch",       L"IDSPlayerRankingNameCreditIncome", L"IDSPlayerRankingNameMetalIncome",
    L"IDSPlayerRankingNameCrystalIncome",  L"IDSPlayerRankingNameRelationship", L"IDSPlayerRankingNameDiplomaticPoints",
    L"IDSPlayerRankingNameEnvoyBonuses",
};
static_assert(sizeof(RANKING_NAME_IDS) / sizeof(RANKING_NAME_IDS[0]) == PlayerRankingType::Count);

// The row is the category's enum value. Run adds up the three entries of a row with equal weight,
// so their order within the row doesn't affect the ranking.
const PlayerRankingType::Enum
    CATEGORY_COMPONENTS[PlayerRankingType::CATEGORY_COUNT][PlayerRankingType::COMPONENTS_PER_CATEGORY] = {
        {PlayerRankingType::Fleet, PlayerRankingType::TacticalModule, PlayerRankingType::CapitalShip},
        {PlayerRankingType::PlanetsOwned, PlayerRankingType::Research, PlayerRankingType::Culture},
        {PlayerRankingType::CreditIncome, PlayerRankingType::MetalIncome, PlayerRankingType::CrystalIncome},
        {PlayerRankingType::DiplomaticPoints, PlayerRankingType::Relationship, PlayerRankingType::EnvoyBonuses},
};

// An artifact counts ten levels, held or not.
constexpr int ARTIFACT_RANKING_LEVELS = 10;
// A star base weighs as much as thirty tactical slots.
constexpr float STAR_BASE_TACTICAL_VALUE = 30.0f;

} // namespace

const wchar_t* PlayerRanking::GetNameStringID(PlayerRankingType::Enum type)
{
    return type >= 0 && type < PlayerRankingType::Count ? RANKING_NAME_IDS[type] : nullptr;
}

void PlayerRanking::GetCategoryComponents(PlayerRankingType::Enum category,
                                          std::vector<PlayerRankingType::Enum>& components)
{
    // Cleared before the check, so that a type which is no category leaves the caller an empty
    // list instead of old content.
    components.clear();
    if (!IsCategory(category))
    {
        ASSERT(false);
        return;
    }
    components.assign(CATEGORY_COMPONENTS[category],
                      CATEGORY_COMPONENTS[category] + PlayerRankingType::COMPONENTS_PER_CATEGORY);
}

// Maps the number onto 1 for the best down to 0 for the last. With a lowest number of 4, number 1
// gives 1.0, number 2 gives 1 - 1/3 = 0.67 and number 4 gives 0. Below 2 there is nobody to be
// behind, and the early return also avoids a division by zero. The type must be in range, as it is
// not checked.
float PlayerRanking::GetFraction(PlayerRankingType::Enum type) const
{
    const PlayerRankingInfo& info = m_Infos[type];
    if (info.lowestNumber < 2)
    {
        return 1.0f;
    }
    return 1.0f - static_cast<float>(info.number - 1) / static_cast<float>(info.lowestNumber - 1);
}

std::wstring PlayerRanking::GetNumberText(PlayerRankingType::Enum type) const
{
    const PlayerRankingInfo& info = m_Infos[type];
    // A lowest number of 1 means that all ranked players are tied, or that there is just one, so a
    // number would say nothing.
    if (info.lowestNumber == 1)
    {
        return g_StringSystem.GetString(L"IDSPlayerRankingNumberInvalid");
    }
    return std::to_wstring(info.number);
}

void PlayerRanking::PlayerRankingInfo::Load(Archive& archive)
{
    archive.ReadFloat(L"value", value);
    archive.ReadInt(L"number", number);
    archive.ReadInt(L"lowestNumber", lowestNumber);
}

void PlayerRanking::PlayerRankingInfo::Save(Archive& archive) const
{
    archive.WriteFloat(L"value", value);
    archive.WriteInt(L"number", number);
    archive.WriteInt(L"lowestNumber", lowestNumber);
}

void PlayerRanking::Load(Archive& archive)
{
    for (int i = 0; i < PlayerRankingType::Count; ++i)
    {
        // Every block has the same key, so only the loop order ties a block to its ranking type.
        // Reordering the enum changes what a saved ranking means.
        archive.ReadBlock(L"rankingInfo", m_Infos[i]);
    }
}

void PlayerRanking::Save(Archive& archive) const
{
    for (int i = 0; i < PlayerRankingType::Count; ++i)
    {
        archive.WriteBlock(L"rankingInfo", m_Infos[i]);
    }
}

CheckSum PlayerRanking::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < PlayerRankingType::Count; ++i)
    {
        sum += CheckSum::FromFloat(m_Infos[i].value) + CheckSum(m_Infos[i].number) + CheckSum(m_Infos[i].lowestNumber);
    }
    return sum;
}

// The set of players is fixed here. Those not in play are left out of Run altogether, so their
// rankings keep whatever they held before and they don't count towards the number of ranked
// players.
PlayerRankingUpdate::PlayerRankingUpdate(PlayerSystem& players) : m_Players(players)
{
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        Entity* const pPlayer = players.GetNormalPlayer(i);
        if (pPlayer != nullptr && pPlayer->GetIPlayerPtr()->IsInPlay())
        {
            m_Ranked.push_back(pPlayer);
        }
    }
}

// Sums up reached and reachable research levels per player, once per Run, for ComputeValue to
// divide. Results are stored by player index and not by position in m_Ranked, because
// AssignNumbers reorders that list for every type.
void PlayerRankingUpdate::ComputeResearchProgress()
{
    for (Entity* pPlayer : m_Ranked)
    {
        const IPlayer& player = *pPlayer->GetIPlayerPtr();
        ResearchProgress& progress = m_Progress[player.GetIndex()];
        // Reset before the check below, so that a player who has lost ends up with 0 of 0 levels,
        // which ComputeValue turns into a research value of 0.
        progress = ResearchProgress();
        if (player.HasLost())
        {
            continue;
        }
        const EntityList& subjects = player.GetResearchSubjects();
        for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End(); ++i)
        {
            const IResearchSubject* const pSubject = (*i)->GetIResearchSubjectPtr();
            if (pSubject == nullptr)
            {
                continue;
            }
            // Artifacts raise the reachable levels even when not held. Two subjects of 4 levels
            // each at levels 1 and 3 plus one artifact give 4 of 18, or 0.22, without the artifact
            // and 14 of 18, or 0.78, with it.
            if (pSubject->GetResearchField() == ResearchField::Artifact)
            {
                progress.maxLevels += ARTIFACT_RANKING_LEVELS;
                progress.levels += pSubject->IsArtifactOwned() ? ARTIFACT_RANKING_LEVELS : 0;
            }
            else
            {
                progress.maxLevels += pSubject->GetDefinition().maxNumResearchLevels;
                progress.levels += pSubject->GetWorkingLevel();
            }
        }
    }
}

// Measures one component type for one player; higher is better throughout. The units differ from
// type to type, which does no harm because values are only compared within a type and categories
// use the numbers instead. The levels matter to the research type alone. A category type ends in
// the default branch and asserts, since Run computes those itself.
float PlayerRankingUpdate::ComputeValue(PlayerRankingType::Enum type, const Entity& playerEntity, int levels,
                                        int maxLevels)
{
    const IPlayer& player = *playerEntity.GetIPlayerPtr();
    switch (type)
    {
        case PlayerRankingType::CapitalShip:
        {
            int levelSum = 0;
            const EntityList& ships = player.GetOwnedCapitalShips();
            for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
            {
                const ICapitalShip* const pShip = (*i)->GetICapitalShipPtr();
                levelSum += pShip != nullptr ? pShip->GetExperienceLevel() : 0;
            }
            return static_cast<float>(levelSum);
        }
        case PlayerRankingType::Fleet:
            return player.GetSupplySlotsUsedByShips(UISimulationContext::Simulation);
        case PlayerRankingType::TacticalModule:
        {
            float value = 0.0f;
            const EntityList& modules = player.GetOwnedPlanetModules();
            for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
            {
                const IPlanetModule* const pModule = (*i)->GetIPlanetModulePtr();
                // Weighs modules by the slots they take, not by their count, and does not ask
                // whether they are finished. Modules of 4 and 6 tactical slots and two star bases
                // give 10 + 60 = 70.
                if (pModule != nullptr &&
                    pModule->GetDefinition().planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical)
                {
                    value += pModule->GetDefinition().planetUpgradeSlotCount;
                }
            }
            return value + STAR_BASE_TACTICAL_VALUE * static_cast<float>(player.GetOwnedStarBases().Size());
        }
        case PlayerRankingType::Culture:
            return player.GetPlayerStats().GetMiscStat(PlayerStats::OVERALL_CULTURE_STAT);
        case PlayerRankingType::PlanetsOwned:
            return static_cast<float>(player.GetOwnedPlanets().Size());
        case PlayerRankingType::Research:
            // A share rather than a level count, so players with different research trees can be
            // compared. The test covers a player without any reachable levels.
            return maxLevels > 0 ? static_cast<float>(levels) / static_cast<float>(maxLevels) : 0.0f;
        case PlayerRankingType::CreditIncome:
            return player.GetIncomeRate(ResourceType::Credits);
        case PlayerRankingType::MetalIncome:
            return player.GetIncomeRate(ResourceType::Metal);
        case PlayerRankingType::CrystalIncome:
            return player.GetIncomeRate(ResourceType::Crystal);
        case PlayerRankingType::Relationship:
            return player.GetDiplomacyAI().GetDiplomaticSupport();
        case PlayerRankingType::DiplomaticPoints:
            return player.GetDiplomacyAI().GetDiplomaticPoints();
        case PlayerRankingType::EnvoyBonuses:
        {
            int count = 0;
            const EntityList& frigates = player.GetOwnedFrigates();
            for (EntityList::ConstIterator i = frigates.Begin(); i != frigates.End(); ++i)
            {
                const IFrigate* const pFrigate = (*i)->GetIFrigatePtr();
                if (pFrigate == nullptr)
                {
                    continue;
                }
                const auto& roles = pFrigate->GetDefinition().roleTypes;
                for (int r = 0; r < roles.Size(); ++r)
                {
                    if (roles[r] == FrigateRoleType::Envoy)
                    {
                        ++count;
                        // One match is enough; a frigate that lists the role twice still counts
                        // once.
                        break;
                    }
                }
            }
            return static_cast<float>(count);
        }
        default:
            ASSERT(false);
            return 0.0f;
    }
}

// Turns the values of one type into numbers. Values 9, 7, 7 and 3 get the numbers 1, 2, 2 and 3,
// with 3 as the lowest number: a tie doesn't leave a gap after it. Every ranked player's value of
// this type must be set before the call.
void PlayerRankingUpdate::AssignNumbers(PlayerRankingType::Enum type)
{
    if (m_Ranked.empty())
    {
        return;
    }
    // Highest value first. This reorders the shared list itself, so no other code may rely on a
    // player's position in it between calls.
    std::stable_sort(m_Ranked.begin(), m_Ranked.end(),
                     [type](const Entity* a, const Entity* b)
                     {
                         return a->GetIPlayerPtr()->GetPlayerRanking().GetValue(type) >
                                b->GetIPlayerPtr()->GetPlayerRanking().GetValue(type);
                     });
    int number = 1;
    float reference = m_Ranked.front()->GetIPlayerPtr()->GetPlayerRanking().GetValue(type);
    for (Entity* pPlayer : m_Ranked)
    {
        PlayerRanking& ranking = pPlayer->GetIPlayerPtr()->GetPlayerRanking();
        // The list is sorted downwards, so a value below the reference starts a new number and
        // becomes the reference for those after it.
        if (reference > ranking.GetValue(type))
        {
            ++number;
            reference = ranking.GetValue(type);
        }
        ranking.SetNumber(type, number);
    }
    // Needs a second pass, because the lowest number is known only when the last player has been
    // numbered.
    for (Entity* pPlayer : m_Ranked)
    {
        pPlayer->GetIPlayerPtr()->GetPlayerRanking().SetLowestNumber(type, number);
    }
}

void PlayerRankingUpdate::Run()
{
    ComputeResearchProgress();
    // Component types follow the categories in the enum, hence the start at CATEGORY_COUNT. All
    // players get their value before AssignNumbers compares them.
    for (int r = PlayerRankingType::CATEGORY_COUNT; r < PlayerRankingType::Count; ++r)
    {
        const PlayerRankingType::Enum type = static_cast<PlayerRankingType::Enum>(r);
        for (Entity* pPlayer : m_Ranked)
        {
            const ResearchProgress& progress = m_Progress[pPlayer->GetIPlayerPtr()->GetIndex()];
            pPlayer->GetIPlayerPtr()->GetPlayerRanking().SetValue(
                type, ComputeValue(type, *pPlayer, progress.levels, progress.maxLevels));
        }
        AssignNumbers(type);
    }
    const float rankedCount = static_cast<float>(m_Ranked.size());
    for (Entity* pPlayer : m_Ranked)
    {
        PlayerRanking& ranking = pPlayer->GetIPlayerPtr()->GetPlayerRanking();
        for (int c = 0; c < PlayerRankingType::CATEGORY_COUNT; ++c)
        {
            float value = 0.0f;
            for (PlayerRankingType::Enum component : CATEGORY_COMPONENTS[c])
            {
                // Each component gives a point for every place between the player's number and the
                // count of ranked players. With four players, numbers 1, 2 and 2 give 3 + 2 + 2 =
                // 7, and the best possible is 9. A component in which all are tied gives everyone
                // the same points and so doesn't affect the order.
                value += rankedCount - static_cast<float>(ranking.GetNumber(component));
            }
            ranking.SetValue(static_cast<PlayerRankingType::Enum>(c), value);
        }
    }
    // Only now do all players have their category values, so the categories can be numbered like
    // any component.
    for (int c = 0; c < PlayerRankingType::CATEGORY_COUNT; ++c)
    {
        AssignNumbers(static_cast<PlayerRankingType::Enum>(c));
    }
}

} // namespace Yarv
