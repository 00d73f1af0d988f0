#include "Kt/Player/PlayerStats.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"

#include <cmath>

namespace Yarv
{

namespace ResourceChangeContext
{

namespace
{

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

void ResourceChangeTotals::AddChange(ResourceType::Enum type, ResourceChangeContext::Enum context, float amount)
{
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
    return total != 0.0f ? contextTotal / total : 0.0f;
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

void ResourceChangeTotals::Load(Archive& archive)
{
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        for (int context = 0; context < ResourceChangeContext::Count; ++context)
        {
            archive.ReadFloat(ResourceChangeContext::NAMES[context], m_ContextTotals[type][context]);
        }
        archive.ReadFloat(L"totalGained", m_TotalGained[type]);
        archive.ReadFloat(L"totalLost", m_TotalLost[type]);
    }
}

void ResourceChangeTotals::Save(Archive& archive) const
{
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        for (int context = 0; context < ResourceChangeContext::Count; ++context)
        {
            archive.WriteFloat(ResourceChangeContext::NAMES[context], m_ContextTotals[type][context]);
        }
        archive.WriteFloat(L"totalGained", m_TotalGained[type]);
        archive.WriteFloat(L"totalLost", m_TotalLost[type]);
    }
}

void PlayerStats::Load(Archive& archive)
{
    archive.ReadBlock(L"resourceChangeTotals", m_ResourceChangeTotals);
}

void PlayerStats::Save(Archive& archive) const
{
    archive.WriteBlock(L"resourceChangeTotals", m_ResourceChangeTotals);
}

} // namespace Yarv
