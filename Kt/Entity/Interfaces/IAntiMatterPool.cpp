/*
 * Keeps an entity's antimatter between zero and a maximum worked out afresh at each call, as the
 * type's base value times the multiplier of the owning player's research. Spending, adding and
 * removing change one stored amount, which Update also raises over time. That amount is all that
 * is saved, since the maximum and the restore rate follow from the type and the player.
 */
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/PlanetContext.h"

namespace Yarv
{

namespace
{

// Null both for an entity without an owning player and for an owner that has no player part;
// callers then go without research.
const IPlayer* GetPoolOwnerPlayer(const Entity* pEntity)
{
    const Entity* pPlayer = IPlayerOwned::GetEntityPlayerOwner(pEntity);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// Caps from above only: a negative value passes through, so callers that subtract keep the floor
// at zero themselves.
float Clamped(float value, float maximum)
{
    return value < maximum ? value : maximum;
}

} // namespace

float IAntiMatterPool::GetMaxAntiMatter(const Galaxy* pGalaxy) const
{
    ASSERT_TEXT(pGalaxy != nullptr, L"galaxy != NULL");
    const IPlayer* pPlayer = GetPoolOwnerPlayer(GetOwner());
    const float multiplier =
        pPlayer != nullptr
            ? pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::AntimatterCapacityAdjustment)
            : 1.0f;
    return GetBaseMaxAntiMatter() * multiplier;
}

float IAntiMatterPool::GetMaxAntiMatter() const
{
    return GetMaxAntiMatter(GetOwner()->GetGalaxy());
}

float IAntiMatterPool::GetAntiMatterRestoreRate() const
{
    const IPlayer* pPlayer = GetPoolOwnerPlayer(GetOwner());
    const float multiplier =
        pPlayer != nullptr
            ? pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::AntimatterRegenAdjustment)
            : 1.0f;
    return GetBaseAntiMatterRestoreRate() * multiplier;
}

// Can exceed 1 when the maximum has dropped below the amount held; a maximum of zero gives 0
// rather than a division by zero.
float IAntiMatterPool::GetAntiMatterFraction() const
{
    const float maximum = GetMaxAntiMatter();
    return maximum > 0.0f ? m_CurrentAntiMatter / maximum : 0.0f;
}

bool IAntiMatterPool::HasAntiMatter(float amount) const
{
    ASSERT_TEXT(amount >= 0.0f, L"antiMatterAmount >= 0.0f");
    return amount <= m_CurrentAntiMatter;
}

void IAntiMatterPool::SpendAntiMatter(float amount)
{
    // All or nothing: with 30 held, spending 40 leaves 30, while RemoveAntiMatter(40) leaves 0.
    if (HasAntiMatter(amount))
    {
        m_CurrentAntiMatter -= amount;
    }
}

void IAntiMatterPool::AddAntiMatter(float amount)
{
    ASSERT_TEXT(amount >= 0.0f, L"antiMatterAmount >= 0.0f");
    m_CurrentAntiMatter = Clamped(m_CurrentAntiMatter + amount, GetMaxAntiMatter());
}

void IAntiMatterPool::RemoveAntiMatter(float amount)
{
    ASSERT_TEXT(amount >= 0.0f, L"antiMatterAmount >= 0.0f");
    const float rest = m_CurrentAntiMatter - amount;
    m_CurrentAntiMatter = rest > 0.0f ? rest : 0.0f;
}

bool IAntiMatterPool::EntityHasAntiMatterCapacity(const Entity* pEntity)
{
    const IAntiMatterPool* pPool = pEntity != nullptr ? pEntity->GetIAntiMatterPoolPtr() : nullptr;
    return pPool != nullptr && pPool->HasAntiMatterCapacity();
}

void IAntiMatterPool::Update(float elapsed)
{
    const float maximum = GetMaxAntiMatter();
    // An amount already at or above the maximum is left as it is, not trimmed down to it.
    if (!CanRegenerateNow() || !(m_CurrentAntiMatter < maximum))
    {
        return;
    }
    if (PlanetContext::IsDeveloperToggleOn(L"Infinite AntiMatter"))
    {
        // Fills the pool in a single update, whatever the time passed.
        m_CurrentAntiMatter = Clamped(m_CurrentAntiMatter + maximum, maximum);
        return;
    }
    // With 95 held, a maximum of 100, a rate of 2 and 1 elapsed, this gives 97; a culture share of
    // 0.5 times an amount of 10 would then make 102, capped to 100.
    m_CurrentAntiMatter = Clamped(m_CurrentAntiMatter + GetAntiMatterRestoreRate() * elapsed, maximum);
    const IPlayer* pPlayer = GetPoolOwnerPlayer(GetOwner());
    if (pPlayer == nullptr)
    {
        return;
    }
    const float cultureAmount =
        pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::CultureAntimatterRegenAmount);
    const Entity* pWell = IChild::GetEntityOrbitBody(GetOwner());
    if (cultureAmount > 0.0f && pWell != nullptr && pWell->GetIOrbitBodyPtr() != nullptr)
    {
        // Once per update, not scaled by the time passed.
        const float share = pWell->GetIOrbitBodyPtr()->GetCultureInfo().GetPlayerCultureBalance(pPlayer->GetIndex());
        if (share > 0.0f)
        {
            m_CurrentAntiMatter = Clamped(m_CurrentAntiMatter + share * cultureAmount, maximum);
        }
    }
}

void IAntiMatterPool::Load(Archive& archive)
{
    archive.ReadFloat(L"CurrentAntiMatter", m_CurrentAntiMatter);
}

void IAntiMatterPool::Save(Archive& archive) const
{
    archive.WriteFloat(L"CurrentAntiMatter", m_CurrentAntiMatter);
}

} // namespace Yarv
