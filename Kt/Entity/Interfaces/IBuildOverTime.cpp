/*
 * Carries a placed structure from 0 to finished and answers whether it may progress, whether it
 * works and who sees it. UpdateConstruction drives this: it asks CanProgress, turns the elapsed
 * seconds into a share of the build time, grows hull and shields by that share, records the new
 * percentage, and ends in Finish once it reaches 1. Progress is held as two samples, previous and
 * next, each with its game time; the display moves between them, while the visibility tests read
 * the previous one. The finished flag and these samples are what is saved, loaded and summed for
 * the checksum, so those three must stay in step.
 */
#include "Kt/Entity/Interfaces/IBuildOverTime.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// A structure of a type that gives no build data: it takes no time.
const IBuildOverTimeDefinition s_NoBuildTimeDefinition;

} // namespace

void IBuildOverTimeDefinition::Load(Archive& archive)
{
    archive.ReadFloat(L"baseBuildTime", baseBuildTime);
    // The length matches the FixedString<256> that receives the text; the two must change
    // together.
    archive.ReadString(L"buildEffectName", buildEffectName.GetText(), 256);
}

void IBuildOverTimeDefinition::Save(Archive& archive) const
{
    archive.WriteFloat(L"baseBuildTime", baseBuildTime);
    archive.WriteString(L"buildEffectName", buildEffectName.GetText(), 256);
}

// Points at the shared empty definition, so that m_pDefinition is never null and the getters can
// read it untested.
IBuildOverTime::IBuildOverTime(Entity* pOwner) : EntityInterface(pOwner), m_pDefinition(&s_NoBuildTimeDefinition) {}

// Keeps the address, not a copy: the definition must outlive the structure.
IBuildOverTime::IBuildOverTime(Entity* pOwner, const IBuildOverTimeDefinition& definition)
    : EntityInterface(pOwner), m_pDefinition(&definition)
{
}

float IBuildOverTime::GetBaseBuildTime(const Galaxy*) const
{
    return m_pDefinition->baseBuildTime;
}

float IBuildOverTime::GetBuildTime() const
{
    return GetBaseBuildTime(GetOwner()->GetGalaxy());
}

bool IBuildOverTime::CanProgress() const
{
    if (m_IsConstructionFinished)
    {
        return false;
    }
    const IScuttle* const pScuttle = GetOwner()->GetIScuttlePtr();
    if (pScuttle != nullptr && pScuttle->IsScuttled())
    {
        return false;
    }
    const IBuffContainer* const pBuffs = GetOwner()->GetIBuffContainerPtr();
    if (pBuffs != nullptr && pBuffs->IsConstructionBlocked())
    {
        return false;
    }
    return CanProgressConstruction();
}

void IBuildOverTime::UpdateConstruction(float seconds)
{
    if (!CanProgress())
    {
        return;
    }
    // Taken before the samples move, so that the end of this step can tell whether this very
    // update began the visible progress.
    const bool isNotStarted = IsConstructionPercZero();
    // A build time of 0 gives an infinite increment: the structure finishes at once.
    float increment = seconds / GetBuildTime();
    if (PlanetContext::IsDeveloperToggleOn(L"Instant Build Times"))
    {
        increment = 1.0f;
    }
    // Hull and shields grow in proportion to the work done. An infinite increment (no build time)
    // counts as the whole build, so that a structure without hull gains 0 rather than no number.
    if (IDamage* const pDamage = GetOwner()->GetIDamagePtr())
    {
        // With a build time of 20 and a step of 1 second, the share is 0.05: 1000 maximum hull
        // gains 50 points.
        const float share = increment < 1.0f ? increment : 1.0f;
        pDamage->AddHullPoints(pDamage->GetMaxHullPoints() * share);
        pDamage->AddShieldPoints(pDamage->GetMaxShieldPoints() * share);
    }
    const float now = PlanetContext::GetNow();
    // The samples move on once per game time. A second call at the same time skips this and adds
    // its increment to the same next sample, so the two sample times stay distinct and
    // GetConstructionPerc keeps a span to divide by.
    if (now != m_NextConstructionPercTime)
    {
        m_PrevConstructionPerc = m_NextConstructionPerc;
        m_PrevConstructionPercTime = m_NextConstructionPercTime;
        m_NextConstructionPercTime = now;
    }
    m_NextConstructionPerc += increment;
    if (m_NextConstructionPerc >= 1.0f)
    {
        FinishConstruction(IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner()));
    }
    // The first visible progress shows the structure to players who could not see it placed.
    if (isNotStarted && !IsConstructionPercZero())
    {
        // IsConstructionPercZero reads the previous sample, so with steps of 0.05 this runs in the
        // second update, when the previous sample goes from 0 to 0.05, or in the first one if that
        // finishes the build. The body told is the parent itself, or the parent's orbit body when
        // the parent is a child too.
        const IChild* const pChild = GetOwner()->GetIChildPtr();
        Entity* const pParent = pChild != nullptr ? pChild->GetParent() : nullptr;
        const IChild* const pParentChild = pParent != nullptr ? pParent->GetIChildPtr() : nullptr;
        Entity* const pWell = pParentChild != nullptr ? pParentChild->GetOrbitBody() : pParent;
        IOrbitBody* const pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
        if (pOrbitBody != nullptr)
        {
            pOrbitBody->OnChildChanged(GetOwner());
        }
    }
}

// Shared end of both ways to finish. Flag and samples are set before the hook runs, so
// OnConstructionFinished already sees a finished structure. Setting the previous sample to 1 also
// makes IsConstructionPercZero false for a structure that never had an update.
void IBuildOverTime::Finish(int playerIndex)
{
    ASSERT_TEXT(!m_IsConstructionFinished, L"!m_IsConstructionFinished");
    const float now = PlanetContext::GetNow();
    m_PrevConstructionPerc = 1.0f;
    m_NextConstructionPerc = 1.0f;
    m_IsConstructionFinished = true;
    m_PrevConstructionPercTime = now;
    m_NextConstructionPercTime = now;
    OnConstructionFinished(playerIndex);
    // Placeholder: the HUD refreshes and the build effect stops here, with the HUD and the effects.
}

void IBuildOverTime::FinishConstruction(int playerIndex)
{
    Finish(playerIndex);
}

// Unlike FinishConstruction, this fills hull and shields itself, because no construction steps
// have grown them.
void IBuildOverTime::FinishConstructionAtOnce(int playerIndex)
{
    if (IDamage* const pDamage = GetOwner()->GetIDamagePtr())
    {
        pDamage->RestoreHullAndShields();
    }
    Finish(playerIndex);
}

float IBuildOverTime::GetConstructionPerc() const
{
    if (m_IsConstructionFinished)
    {
        return 1.0f;
    }
    const float dt = m_NextConstructionPercTime - m_PrevConstructionPercTime;
    if (dt <= 0.0f)
    {
        return 0.0f;
    }
    // Starts at the previous sample when the next one is recorded and covers the gap in the time
    // that lay between them. With 0.2 at 10 s and 0.3 at 11 s, a call at 11.5 s gives t = 0.5 and
    // 0.25. The cap on t holds the display at the next sample if no update follows.
    float t = (PlanetContext::GetNow() - m_NextConstructionPercTime) / dt;
    t = t < 1.0f ? t : 1.0f;
    return m_PrevConstructionPerc + (m_NextConstructionPerc - m_PrevConstructionPerc) * t;
}

float IBuildOverTime::GetEntityConstructionPerc(const Entity& entity)
{
    const IBuildOverTime* const pBuild = entity.GetIBuildOverTimePtr();
    return pBuild != nullptr ? pBuild->GetConstructionPerc() : 1.0f;
}

// The order decides which reason is given: a dead structure answers DEAD even if it was also
// unfinished or disabled.
IBuildOverTime::InactiveReason IBuildOverTime::GetInactiveReason() const
{
    if (IDamage::IsEntityDead(GetOwner()))
    {
        return DEAD;
    }
    if (!m_IsConstructionFinished)
    {
        return UNFINISHED;
    }
    // Only planet modules are switched off by their buffs.
    const IBuffContainer* const pBuffs = GetOwner()->GetIBuffContainerPtr();
    if (pBuffs != nullptr && pBuffs->IsModuleFunctionalityDisabled())
    {
        return DISABLED;
    }
    return ACTIVE;
}

// A null entity, or one that is not built over time, counts as inactive here, although
// GetEntityConstructionPerc answers 1 for the latter.
bool IBuildOverTime::IsEntityActive(const Entity* pEntity)
{
    const IBuildOverTime* const pBuild = pEntity != nullptr ? pEntity->GetIBuildOverTimePtr() : nullptr;
    return pBuild != nullptr && pBuild->IsActive();
}

bool IBuildOverTime::IsShownAsPlacedToLocalPlayer() const
{
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner());
    if (!IsConstructionPercZero() || ownerIndex == -1)
    {
        return false;
    }
    const int localIndex = PlanetContext::GetActivePlayerIndex(*GetOwner());
    if (localIndex == -1)
    {
        return false;
    }
    if (ownerIndex == localIndex)
    {
        return true;
    }
    const IPlayer* const pOwner = PlanetContext::GetPlayer(*GetOwner(), ownerIndex);
    return pOwner != nullptr && pOwner->HasAllianceTypeWith(localIndex, AllianceType::CeaseFire);
}

bool IBuildOverTime::IsHiddenFromLocalPlayer() const
{
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner());
    // An ownerless structure is never hidden. An owned one at 0 is hidden when there is no local
    // player, since IsShownAsPlacedToLocalPlayer then answers false.
    return IsConstructionPercZero() && ownerIndex != -1 && !IsShownAsPlacedToLocalPlayer();
}

void IBuildOverTime::LoadBuildOverTime(Archive& archive)
{
    archive.ReadBool(L"IsConstructionFinished", m_IsConstructionFinished);
    archive.ReadFloat(L"prevConstructionPerc", m_PrevConstructionPerc);
    archive.ReadFloat(L"nextConstructionPerc", m_NextConstructionPerc);
    archive.ReadFloat(L"prevConstructionPercTime", m_PrevConstructionPercTime);
    archive.ReadFloat(L"nextConstructionPercTime", m_NextConstructionPercTime);
}

void IBuildOverTime::SaveBuildOverTime(Archive& archive) const
{
    archive.WriteBool(L"IsConstructionFinished", m_IsConstructionFinished);
    archive.WriteFloat(L"prevConstructionPerc", m_PrevConstructionPerc);
    archive.WriteFloat(L"nextConstructionPerc", m_NextConstructionPerc);
    archive.WriteFloat(L"prevConstructionPercTime", m_PrevConstructionPercTime);
    archive.WriteFloat(L"nextConstructionPercTime", m_NextConstructionPercTime);
}

uint32_t IBuildOverTime::GetBuildOverTimeCheckSum() const
{
    const CheckSum sum = CheckSum::FromBool(m_IsConstructionFinished) + CheckSum::FromFloat(m_PrevConstructionPerc) +
                         CheckSum::FromFloat(m_NextConstructionPerc) + CheckSum::FromFloat(m_PrevConstructionPercTime) +
                         CheckSum::FromFloat(m_NextConstructionPercTime);
    return sum.GetBits();
}

} // namespace Yarv
