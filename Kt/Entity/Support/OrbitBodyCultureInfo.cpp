/*
 * Works out which player's culture leads at a gravity well and at what rate per phase lane, and
 * how much enemy culture on those lanes weighs on the owner's build rate. The two update steps
 * fill per-player arrays that are saved with the game, and the rate getters only read them, so
 * their answers are as old as the last update. The culture balance and the repel rate are instead
 * computed from the lanes and the well's children on each call. Player indexes are checked before
 * they reach an array, because an unowned entity has the index -1.
 */
#include "Kt/Entity/Support/OrbitBodyCultureInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICultureRepel.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IStarBase.h"

namespace Yarv
{

namespace
{

constexpr int CULTURE_PLAYER_COUNT = FloatPerNormalPlayerArray::NORMAL_PLAYER_COUNT;

bool IsCulturePlayer(int playerIndex)
{
    return playerIndex >= 0 && playerIndex < CULTURE_PLAYER_COUNT;
}

const IPlayer* GetCulturePlayer(int playerIndex, const Entity* pContext)
{
    const Entity* const pPlayer = IPlayerOwned::GetPlayerFromIndex(playerIndex, pContext);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// Zero stands both for a well without lanes and for an entity that is no orbit body, so callers
// must check it before dividing.
int GetPhaseLaneCount(const Entity* pOrbitBody)
{
    const IOrbitBody* const pWell = pOrbitBody != nullptr ? pOrbitBody->GetIOrbitBodyPtr() : nullptr;
    return pWell != nullptr ? pWell->GetPhaseLaneConnections().Size() : 0;
}

} // namespace

// The rate is the base times the planet's bonus times the sum of the buff and research
// multipliers. A base of 2 with a bonus of 1.5, a buff multiplier of 1 and a research multiplier
// of 1.2 gives 2 * 1.5 * 2.2 = 6.6. The bonus and the buffs are those of the well, while the
// research is that of the source's owner, who need not own the well.
float OrbitBodyCultureInfo::GetSourceCultureRate(const Entity* pSource, float baseRate) const
{
    // A dead source may still be in the lists the sources are gathered from; it adds nothing.
    if (IDamage::IsEntityDead(pSource))
    {
        return 0.0f;
    }
    float rate = baseRate;
    if (const IPlanet* const pPlanet = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIPlanetPtr() : nullptr)
    {
        rate *= pPlanet->bonuses.GetMultiplier(PlanetBonusFloatType::AdditiveCultureSpreadPerc);
    }
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pSource);
    if (ownerIndex == -1)
    {
        return 0.0f;
    }
    const IPlayer* const pOwner = GetCulturePlayer(ownerIndex, m_pOrbitBody);
    const float research =
        pOwner != nullptr
            ? pOwner->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::CultureSpreadRateAdjustment)
            : 1.0f;
    const IBuffContainer* const pBuffs = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIBuffContainerPtr() : nullptr;
    // The two terms are added, so a well without a buff container leaves research alone to scale
    // the rate.
    const float buff = pBuffs != nullptr
                           ? pBuffs->GetFloatModifierMultiplier(BuffEntityModifierType::CultureSpreadRateForOwner)
                           : 0.0f;
    // The two multipliers add: a source with no modifiers at all yields twice its base rate.
    return (buff + research) * rate;
}

// Gathers culture sources of three kinds (planet modules, buffs on the well and star bases), each
// with its base rate, and hands them to the other overload, which does all the arithmetic. The
// sources are held in a local list, so nothing about them outlasts the call.
void OrbitBodyCultureInfo::UpdateCultureRates()
{
    DynamicVector<CultureSource, 1> sources;
    if (const IPlanet* const pPlanet = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIPlanetPtr() : nullptr)
    {
        EntityList modules;
        pPlanet->modules.GetAllModulesOfRole(modules, PlanetModuleRoleType::CULTURE, true);
        for (auto it = modules.Begin(); it != modules.End(); ++it)
        {
            sources.PushBack(CultureSource{*it, (*it)->GetIPlanetModulePtr()->GetCultureSpreadRate()});
        }
    }
    // The well's CultureSpread buffs spread their spawners' culture.
    if (const IBuffContainer* const pBuffs = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIBuffContainerPtr() : nullptr)
    {
        for (auto it = pBuffs->GetBuffs().Begin(); it != pBuffs->GetBuffs().End(); ++it)
        {
            const IBuff* const pBuff = (*it)->GetIBuffPtr();
            const float amount = pBuff->GetFloatModifier(BuffEntityModifierType::CultureSpread);
            // The culture is credited to the owner of the buff's first spawner; with no spawner
            // there is nobody to credit.
            if (amount != 0.0f && pBuff->GetFirstSpawner() != nullptr)
            {
                sources.PushBack(CultureSource{pBuff->GetFirstSpawner(), amount});
            }
        }
    }
    // Each star base here spreads its owner's culture by its upgrades' rate.
    if (const IParent* const pParent = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIParentPtr() : nullptr)
    {
        const EntityList& starBases = pParent->GetStarBases();
        for (auto it = starBases.Begin(); it != starBases.End(); ++it)
        {
            const float rate =
                IStarBase::GetEntityUpgradePropertyValue(*it, StarBaseUpgradePropertyType::CultureSpreadRate);
            if (rate != 0.0f)
            {
                sources.PushBack(CultureSource{*it, rate});
            }
        }
    }
    // Called even when there are no sources, so that the rates of an earlier update are cleared.
    // The null pointer is not read then, since the count is 0.
    UpdateCultureRates(sources.Size() > 0 ? &sources[0] : nullptr, sources.Size());
}

// Sums the sources by owner, shares the sums out over the lanes, picks the leader and then sets
// its enemies' rates against it. The order matters: the leader is chosen by gross rate, before
// anything is subtracted.
void OrbitBodyCultureInfo::UpdateCultureRates(const CultureSource* pSources, int sourceCount)
{
    for (int i = 0; i < CULTURE_PLAYER_COUNT; ++i)
    {
        m_CultureRatePerConnectionPerPlayer[i] = 0.0f;
    }
    for (int i = 0; i < sourceCount; ++i)
    {
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pSources[i].pSource);
        // Drops sources that are unowned or whose owner lies outside the normal players, as their
        // index would fall outside the array.
        if (IsCulturePlayer(ownerIndex))
        {
            m_CultureRatePerConnectionPerPlayer[ownerIndex] +=
                GetSourceCultureRate(pSources[i].pSource, pSources[i].baseRate);
        }
    }
    const int laneCount = GetPhaseLaneCount(m_pOrbitBody);
    // A total of 6 over 3 lanes becomes 2 per lane. Without lanes the totals stay undivided, which
    // avoids a division by zero.
    if (laneCount > 0)
    {
        for (int i = 0; i < CULTURE_PLAYER_COUNT; ++i)
        {
            m_CultureRatePerConnectionPerPlayer[i] /= static_cast<float>(laneCount);
        }
    }
    m_HighestCultureRatePlayerIndex = 0;
    for (int i = 0; i < CULTURE_PLAYER_COUNT; ++i)
    {
        // The comparison is strict, so a tie goes to the lower index. When no rate is above zero,
        // player 0 is kept as the leader, so the index is valid for the array even if nobody
        // spreads culture here.
        if (m_CultureRatePerConnectionPerPlayer[i] >
            m_CultureRatePerConnectionPerPlayer[m_HighestCultureRatePlayerIndex])
        {
            m_HighestCultureRatePlayerIndex = i;
        }
    }
    // Only the leader keeps a rate, less what its enemies push; allies and neutrals simply drop out.
    const int leader = m_HighestCultureRatePlayerIndex;
    const IPlayer* const pLeader = GetCulturePlayer(leader, m_pOrbitBody);
    for (int i = 0; i < CULTURE_PLAYER_COUNT; ++i)
    {
        if (i == leader)
        {
            continue;
        }
        if (pLeader != nullptr && pLeader->IsEnemyPlayerIndex(i))
        {
            // With the leader at 5, an enemy at 3 and an ally at 2, the leader ends at 2 and the
            // others at 0. The result is not clamped and may fall below zero.
            m_CultureRatePerConnectionPerPlayer[leader] -= m_CultureRatePerConnectionPerPlayer[i];
        }
        // Cleared only after the subtraction above has read it.
        m_CultureRatePerConnectionPerPlayer[i] = 0.0f;
    }
}

// Rebuilds each enemy's share of the penalty and then their total. The clearing comes first, so a
// well that has no owner, or has lost it, ends with zeros rather than with old values.
void OrbitBodyCultureInfo::UpdateEnemyCulturePenalty()
{
    m_CachedEnemyCultureBuildRatePenalty = 0.0f;
    for (int i = 0; i < CULTURE_PLAYER_COUNT; ++i)
    {
        m_EnemyCultureBuildRatePenalty[i] = 0.0f;
    }
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOrbitBody);
    const IPlayer* const pOwner = ownerIndex != -1 ? GetCulturePlayer(ownerIndex, m_pOrbitBody) : nullptr;
    const IOrbitBody* const pWell = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIOrbitBodyPtr() : nullptr;
    if (pOwner != nullptr && pWell != nullptr)
    {
        const EntityList& lanes = pWell->GetPhaseLaneConnections();
        // Lanes skipped below for want of a connection interface still count here, so they thin
        // out the penalty of the others.
        const int laneCount = lanes.Size();
        for (auto it = lanes.Begin(); it != lanes.End(); ++it)
        {
            const IPlanetConnection* const pLane = (*it)->GetIPlanetConnectionPtr();
            if (pLane == nullptr)
            {
                continue;
            }
            // Both ends of a lane count: an enemy that leads from A and from B adds two shares.
            // The braced list holds copies that live as long as the loop, so the reference stays
            // valid.
            for (const IPlanetConnection::PlayerCultureInfo& end :
                 {pLane->GetLeaderInfoFromA(), pLane->GetLeaderInfoFromB()})
            {
                // Only enemies of the well's owner weigh on it; an end without a leader in the
                // normal range, or one led by the owner, an ally or a neutral, is passed over.
                if (!IsCulturePlayer(end.playerIndex) || !pOwner->IsEnemyPlayerIndex(end.playerIndex))
                {
                    continue;
                }
                const IPlayer* const pEnemy = GetCulturePlayer(end.playerIndex, m_pOrbitBody);
                // The strength of the effect comes from the enemy's own research, so an enemy
                // without that modifier adds nothing however many points it holds.
                const float adjustment =
                    pEnemy != nullptr
                        ? pEnemy->GetResearchFloatModifier(ResearchFloatModifierType::CultureEnemyBuildRateAdjustment)
                        : 0.0f;
                ASSERT(laneCount > 0);
                // An adjustment of 0.1 at half the maximum points on one of 4 lanes adds 0.1 * 0.5
                // / 4 = 0.0125. The float adjustment comes first in the product, so no step is an
                // integer division.
                m_EnemyCultureBuildRatePenalty[end.playerIndex] += adjustment * end.culturePoints /
                                                                   IPlanetConnection::MAX_CULTURE_POINTS /
                                                                   static_cast<float>(laneCount);
            }
        }
    }
    // The total is taken from the finished shares, so it must follow the lane loop.
    for (int i = 0; i < CULTURE_PLAYER_COUNT; ++i)
    {
        m_CachedEnemyCultureBuildRatePenalty += m_EnemyCultureBuildRatePenalty[i];
    }
}

void OrbitBodyCultureInfo::GetHighestCultureRate(int& playerIndex, float& rate) const
{
    playerIndex = m_HighestCultureRatePlayerIndex;
    // Reads playerIndex after the line above has set it: the value the caller passed in plays no
    // part.
    rate = IsCulturePlayer(playerIndex) ? m_CultureRatePerConnectionPerPlayer[playerIndex] : 0.0f;
}

float OrbitBodyCultureInfo::GetHighestCultureRateForDisplay() const
{
    int playerIndex = -1;
    float rate = 0.0f;
    GetHighestCultureRate(playerIndex, rate);
    // Ten times the real rate, so 0.25 is returned as 2.5; calculations need GetHighestCultureRate
    // instead.
    return rate * 10.0f;
}

float OrbitBodyCultureInfo::GetCultureRatePerConnection(int playerIndex) const
{
    // After an update this is zero for every player but the leader.
    return IsCulturePlayer(playerIndex) ? m_CultureRatePerConnectionPerPlayer[playerIndex] : 0.0f;
}

bool OrbitBodyCultureInfo::DoesPlayerHaveFullCultureConnection(int playerIndex) const
{
    return IsCulturePlayer(playerIndex) && m_DoesPlayerHaveFullCultureConnection[playerIndex];
}

void OrbitBodyCultureInfo::SetDoesPlayerHaveFullCultureConnection(int playerIndex, bool value)
{
    ASSERT(IsCulturePlayer(playerIndex));
    // A bad index is reported and then ignored, so the write cannot land outside the array.
    if (IsCulturePlayer(playerIndex))
    {
        m_DoesPlayerHaveFullCultureConnection[playerIndex] = value;
    }
}

// The mean of the player's culture value over the well's lanes, held between -1 and 1. Values of
// 1, 0.5 and -0.5 on three lanes give about 0.33.
float OrbitBodyCultureInfo::GetPlayerCultureBalance(int playerIndex) const
{
    const IOrbitBody* const pWell = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIOrbitBodyPtr() : nullptr;
    // Without lanes the balance is 0, and the division below is not reached.
    if (!IsCulturePlayer(playerIndex) || pWell == nullptr || pWell->GetPhaseLaneConnections().Size() == 0)
    {
        return 0.0f;
    }
    const EntityList& lanes = pWell->GetPhaseLaneConnections();
    float sum = 0.0f;
    for (auto it = lanes.Begin(); it != lanes.End(); ++it)
    {
        if (const IPlanetConnection* const pLane = (*it)->GetIPlanetConnectionPtr())
        {
            sum += pLane->GetCultureValueFor(playerIndex);
        }
    }
    return Math::Clamp(sum / static_cast<float>(lanes.Size()), -1.0f, 1.0f);
}

// Adds a share of the incoming amount, set by the owner's research, to the flat rates of the
// repelling ships and star bases. With a resistance of 0.2, an amount of 5 and two repellers at
// 0.5 each, the result is 1 + 1 = 2. It is not capped at the amount.
float OrbitBodyCultureInfo::GetCultureRepelRate(int playerIndex, float amount) const
{
    float repel = 0.0f;
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOrbitBody);
    const IPlayer* const pOwner = ownerIndex != -1 ? GetCulturePlayer(ownerIndex, m_pOrbitBody) : nullptr;
    // The owner's research does not resist the owner's own culture.
    if (pOwner != nullptr && ownerIndex != playerIndex)
    {
        repel = pOwner->GetResearchFloatModifier(ResearchFloatModifierType::CultureResistPercent) * amount;
    }
    const IParent* const pParent = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIParentPtr() : nullptr;
    if (pParent != nullptr)
    {
        // Repellers are capital ships and star bases: one of them is never in both lists.
        for (const EntityList* pList : {&pParent->GetCapitalShips(), &pParent->GetStarBases()})
        {
            for (auto it = pList->Begin(); it != pList->End(); ++it)
            {
                if (const ICultureRepel* const pRepel = (*it)->GetICultureRepelPtr())
                {
                    // Asked whether or not the well has an owner: each repeller decides for itself
                    // what it does against this player, and the amount has no bearing on it.
                    repel += pRepel->GetCultureRepelRateAgainst(playerIndex);
                }
            }
        }
    }
    return repel;
}

// Restores the cached results as they were saved instead of computing them again, so the getters
// answer as before until the next update.
void OrbitBodyCultureInfo::Load(Archive& archive)
{
    archive.ReadBlock(L"cultureRatePerConnectionPerPlayer", m_CultureRatePerConnectionPerPlayer);
    archive.ReadBlock(L"enemyCultureBuildRatePenalty", m_EnemyCultureBuildRatePenalty);
    archive.ReadFloat(L"cachedEnemyCultureBuildRatePenalty", m_CachedEnemyCultureBuildRatePenalty);
    archive.ReadBlock(L"doesPlayerHaveFullCultureConnectionArray", m_DoesPlayerHaveFullCultureConnection);
    archive.ReadInt(L"highestCultureRatePlayerIndex", m_HighestCultureRatePlayerIndex);
    // The leader indexes the rates: a saved index outside the players would read past them.
    if (!IsCulturePlayer(m_HighestCultureRatePlayerIndex))
    {
        archive.SetFailed();
    }
}

// Writes the same fields, under the same names and in the same order, as Load reads them; a change
// to one must be made in the other.
void OrbitBodyCultureInfo::Save(Archive& archive) const
{
    archive.WriteBlock(L"cultureRatePerConnectionPerPlayer", m_CultureRatePerConnectionPerPlayer);
    archive.WriteBlock(L"enemyCultureBuildRatePenalty", m_EnemyCultureBuildRatePenalty);
    archive.WriteFloat(L"cachedEnemyCultureBuildRatePenalty", m_CachedEnemyCultureBuildRatePenalty);
    archive.WriteBlock(L"doesPlayerHaveFullCultureConnectionArray", m_DoesPlayerHaveFullCultureConnection);
    archive.WriteInt(L"highestCultureRatePlayerIndex", m_HighestCultureRatePlayerIndex);
}

} // namespace Yarv
