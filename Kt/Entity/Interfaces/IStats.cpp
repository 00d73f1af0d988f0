/*
 * Credits combat statistics to whichever object keeps them and carries them through saving,
 * loading and checksums. The static entry points resolve an entity to its holder first and do
 * nothing when there is none, so callers may pass a null entity. Damage also feeds a pair of
 * rolling windows on the dealer's side. One table of names serves both for display and as the
 * archive keys.
 */
#include "Kt/Entity/Interfaces/IStats.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatRules.h"

namespace Yarv
{

namespace
{

// Indexed by StatType, so the order must follow the enum; a missing entry would leave a null name
// at the end. Load and Save use these texts as keys, so renaming one also changes the saved
// format.
const wchar_t* const ENTITY_STAT_NAMES[IStats::StatTypeCount] = {
    L"NumFightersBuilt",      L"NumFightersLost",  L"ShieldDamageTaken",  L"HullDamageTaken",
    L"ShieldDamageDone",      L"HullDamageDone",   L"NumFightersKilled",  L"NumFrigatesKilled",
    L"NumCapitalShipsKilled", L"NumModulesKilled", L"NumStarBasesKilled",
};

} // namespace

const wchar_t* IStats::GetStatName(int statType)
{
    if (statType < 0 || statType >= StatTypeCount)
    {
        ASSERT(false);
        return nullptr;
    }
    return ENTITY_STAT_NAMES[statType];
}

IStats* IStats::GetHolder(Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return nullptr;
    }
    if (IStats* pStats = pEntity->GetIStatsPtr())
    {
        return pStats;
    }
    // A fighter without statistics of its own counts towards its squad, and the result is null
    // while it has no squad.
    if (pEntity->GetIFighterPtr() != nullptr)
    {
        Entity* pSquad = CombatSquads::GetSquadOfFighter(pEntity);
        return pSquad != nullptr ? pSquad->GetIStatsPtr() : nullptr;
    }
    return nullptr;
}

void IStats::AddOne(Entity* pEntity, StatType statType)
{
    if (IStats* pHolder = GetHolder(pEntity))
    {
        pHolder->AddToStat(statType, 1.0f);
    }
}

void IStats::AddDamage(Entity* pTarget, Entity* pDealer, float amount, StatType targetStat, StatType dealerStat)
{
    if (IStats* pTargetHolder = GetHolder(pTarget))
    {
        pTargetHolder->AddToStat(targetStat, amount);
    }
    // The two sides are independent: damage without a dealer still counts for the target, and the
    // reverse.
    if (IStats* pDealerHolder = GetHolder(pDealer))
    {
        pDealerHolder->AddToStat(dealerStat, amount);
        pDealerHolder->RecordRecentDamageDone(amount);
    }
}

void IStats::RecordRecentDamageDone(float amount)
{
    const float now = CombatRules::GetNow();
    // The window turns over only when damage arrives, so both sums stand still while the entity
    // deals none. With a window begun at 20, a hit at 35 still joins it, since 15 is not greater
    // than 15; a hit at 36 moves the sum to the front buffer and starts a new one with its own
    // amount.
    if (now - m_RecentDamageTime > RECENT_DAMAGE_WINDOW)
    {
        m_RecentDamageTime = now;
        m_RecentDamageDoneFrontBuffer = m_RecentDamageDoneBackBuffer;
        m_RecentDamageDoneBackBuffer = amount;
    }
    else
    {
        m_RecentDamageDoneBackBuffer += amount;
    }
}

void IStats::Load(Archive& archive)
{
    for (int i = 0; i < StatTypeCount; ++i)
    {
        archive.ReadFloat(ENTITY_STAT_NAMES[i], m_Stats[i]);
    }
    archive.ReadFloat(L"recentDamageDoneBackBuffer", m_RecentDamageDoneBackBuffer);
    archive.ReadFloat(L"recentDamageDoneFrontBuffer", m_RecentDamageDoneFrontBuffer);
    archive.ReadFloat(L"recentDamageTime", m_RecentDamageTime);
}

void IStats::Save(Archive& archive) const
{
    for (int i = 0; i < StatTypeCount; ++i)
    {
        archive.WriteFloat(ENTITY_STAT_NAMES[i], m_Stats[i]);
    }
    archive.WriteFloat(L"recentDamageDoneBackBuffer", m_RecentDamageDoneBackBuffer);
    archive.WriteFloat(L"recentDamageDoneFrontBuffer", m_RecentDamageDoneFrontBuffer);
    archive.WriteFloat(L"recentDamageTime", m_RecentDamageTime);
}

CheckSum IStats::GetCheckSum() const
{
    // Covers the same values that Save writes; a new field belongs in Load, Save and here alike.
    CheckSum sum;
    for (int i = 0; i < StatTypeCount; ++i)
    {
        sum += CheckSum::FromFloat(m_Stats[i]);
    }
    return sum + CheckSum::FromFloat(m_RecentDamageDoneBackBuffer) +
           CheckSum::FromFloat(m_RecentDamageDoneFrontBuffer) + CheckSum::FromFloat(m_RecentDamageTime);
}

} // namespace Yarv
