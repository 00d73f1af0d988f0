/*
 * Keeps the buffs that sit on one entity and folds the started ones into cached modifier sums and
 * flags that the query methods read. A buff enters through ApplyBuff into a pending list, moves to
 * the running list in MergeAddedBuffs, and is ticked by Update. Finishing a buff asks the galaxy
 * to release it but leaves it listed; OnBuffReleased takes it out. The caches are rebuilt by
 * RecomputeModifiers, which has to follow any change to the running list or to a buff's started
 * state. The saved lists and the caches also feed a checksum.
 */
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/OrbitBodyCultureInfo.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/BuffSystem.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

namespace
{

// The levels of a stacking search start above every real level.
constexpr int WEAKEST_SEARCH_START_LEVEL = 4;

// Null stands both for a null entity and for one without a buff part, so a single check covers the
// two cases.
IBuff* GetContainedBuffPart(Entity* pBuff)
{
    return pBuff != nullptr ? pBuff->GetIBuffPtr() : nullptr;
}

const IBuff* GetContainedBuffPart(const Entity* pBuff)
{
    return pBuff != nullptr ? pBuff->GetIBuffPtr() : nullptr;
}

bool IsOfType(const Entity* pBuff, const EntityDefName& buffType)
{
    return pBuff != nullptr && pBuff->GetEntityDef()->GetName() == buffType;
}

// Lists the kinds whose raw flag is not the final answer, because immunity, phasing out or a
// cancelling flag also has a say. GetBoolModifier asserts against them. A new kind that depends on
// other flags belongs here as well as in its own query method.
bool IsDisablingKind(BuffEntityBoolModifierType::Enum type)
{
    switch (type)
    {
        case BuffEntityBoolModifierType::DisableAbilities:
        case BuffEntityBoolModifierType::DisableAbilitiesUltimate:
        case BuffEntityBoolModifierType::DisableWeapons:
        case BuffEntityBoolModifierType::DisableWeaponsUltimate:
        case BuffEntityBoolModifierType::DisableConstruction:
        case BuffEntityBoolModifierType::DisableModuleFunctionality:
        case BuffEntityBoolModifierType::DisablePhaseJump:
        case BuffEntityBoolModifierType::DisableLinearEngines:
        case BuffEntityBoolModifierType::DisableAngularEngines:
        case BuffEntityBoolModifierType::DisableRegeneration:
        case BuffEntityBoolModifierType::CannotBeDamaged:
        case BuffEntityBoolModifierType::CancelCannotBeDamaged:
            return true;
        default:
            return false;
    }
}

// The weakest of the counted buffs: under PrioritizeOldBuffs the last of the lowest level, under
// PrioritizeNewBuffs the first.
void ConsiderWeakest(Entity* pBuff, int level, bool isOldPrioritized, Entity*& pWeakest, int& weakestLevel)
{
    // Ties decide between the two policies. With levels 2, 1, 1 in list order, <= moves on to the
    // third buff, while < stays with the second.
    if (isOldPrioritized ? level <= weakestLevel : level < weakestLevel)
    {
        pWeakest = pBuff;
        weakestLevel = level;
    }
}

} // namespace

IBuffContainer::IBuffContainer(Entity* pOwner) : EntityInterface(pOwner)
{
    // Queries can come before the first RecomputeModifiers, so both sums of each modifier start at
    // zero and the flags start off.
    for (int i = 0; i < BuffEntityModifierType::Count; ++i)
    {
        m_FloatModifiers[i][0] = 0.0f;
        m_FloatModifiers[i][1] = 0.0f;
    }
    for (int i = 0; i < BuffEntityBoolModifierType::Count; ++i)
    {
        m_BoolModifiers[i] = false;
    }
}

IBuffContainer::~IBuffContainer()
{
    // RemoveAllBuffs empties the running list alone, so pending buffs must have been merged or
    // released before destruction.
    ASSERT_TEXT(m_AddedBuffs.Size() == 0, L"addedBuffs.Size() == 0");
    RemoveAllBuffs(true);
    // The quiet removal above skips RecomputeModifiers, which would otherwise lower the shared
    // count, so this container's share is given back here.
    if (m_IsNotOptimallyTargetted)
    {
        s_NotOptimallyTargettedCount.fetch_sub(1, std::memory_order_relaxed);
    }
}

// Settles the stacking rules first, which may refuse the new buff or evict an old one, and then
// creates the buff and puts it in the pending list. Without a galaxy, an active entity system or a
// valid type, or on a dead owner, the call quietly does nothing.
void IBuffContainer::ApplyBuff(const EntityDefName& buffType, Entity* firstSpawner, Entity* firstSpawnerPlayerOwner,
                               Entity* lastSpawner, Entity* target, int level, float range, float startDelay)
{
    ASSERT_TEXT(firstSpawnerPlayerOwner == nullptr || firstSpawnerPlayerOwner->GetIPlayerPtr() != nullptr,
                L"firstSpawnerPlayerOwner->GetIPlayerPtr() != NULL");
    Entity* const pOwner = GetOwner();
    Galaxy* const pGalaxy = pOwner->GetGalaxy();
    EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    if (pGalaxy == nullptr || pEntitySystem == nullptr || !buffType.IsValid())
    {
        return;
    }
    if (IDamage::IsEntityDead(pOwner))
    {
        return;
    }
    // The definition comes from a reference entity of this type, looked up with the owner's player
    // index, so the stacking rules can be checked before a real buff is created.
    const Entity* pDummyBuff = pEntitySystem->GetEntityRef(buffType, IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner));
    const IBuff* pDummy = GetContainedBuffPart(pDummyBuff);
    ASSERT_TEXT(pDummy != nullptr, L"dummyBuff->GetIBuffPtr() != 0");
    if (pDummy == nullptr)
    {
        return;
    }
    const IBuffDef& def = pDummy->GetDefinition();
    // A limit of zero or less skips this whole block: neither the reapply policy nor
    // allowFirstSpawnerToStack is consulted, and the buff is added unconditionally.
    if (def.stackingLimit > 0)
    {
        const bool isOldPrioritized = def.onReapplyDuplicateType == OnReapplyDuplicateType::PrioritizeOldBuffs;
        // With a limit set, one of these two policies must be chosen; under any other value
        // nothing is applied.
        if (!isOldPrioritized && def.onReapplyDuplicateType != OnReapplyDuplicateType::PrioritizeNewBuffs)
        {
            ASSERT(false);
            return;
        }
        int count = 0;
        Entity* pWeakest = nullptr;
        // A level has to lie below this start value to be picked under both policies, since
        // PrioritizeNewBuffs compares with a strict less-than.
        int weakestLevel = WEAKEST_SEARCH_START_LEVEL;
        // A second search runs alongside the first, restricted to buffs from the same first
        // spawner, for definitions that do not let one spawner stack.
        Entity* pWeakestOwn = nullptr;
        int weakestOwnLevel = WEAKEST_SEARCH_START_LEVEL;
        auto consider = [&](const EntityList& list)
        {
            for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
            {
                const IBuff* pBuff = GetContainedBuffPart(*i);
                if (pBuff == nullptr || !IsOfType(*i, buffType))
                {
                    continue;
                }
                // Under PerPlayer, buffs from other players are neither counted nor evicted, so
                // each player has a separate limit on this owner.
                if (def.buffStackingLimitType == BuffStackingLimitType::PerPlayer &&
                    pBuff->GetFirstSpawnerPlayerOwner() != firstSpawnerPlayerOwner)
                {
                    continue;
                }
                ++count;
                ConsiderWeakest(*i, pBuff->GetLevel(), isOldPrioritized, pWeakest, weakestLevel);
                if (pBuff->GetFirstSpawner() == firstSpawner)
                {
                    ConsiderWeakest(*i, pBuff->GetLevel(), isOldPrioritized, pWeakestOwn, weakestOwnLevel);
                }
            }
        };
        // Pending buffs count too, or several applications before one merge could exceed the
        // limit. Running buffs come first because pending ones are later appended behind them;
        // this keeps the list order on which ties are decided.
        consider(m_Buffs);
        consider(m_AddedBuffs);
        Entity* pVictim = nullptr;
        // A spawner that may not stack gives up its own earlier buff even when there is room: with
        // a limit of 3 and 2 buffs counted, one of them its own, that one is the candidate.
        // Otherwise a candidate is needed only once the limit is reached.
        if (!def.allowFirstSpawnerToStack && pWeakestOwn != nullptr)
        {
            pVictim = pWeakestOwn;
        }
        else if (count >= def.stackingLimit)
        {
            pVictim = pWeakest;
        }
        if (pVictim != nullptr)
        {
            const int victimLevel = GetContainedBuffPart(pVictim)->GetLevel();
            // Old buffs yield only to a strictly higher level, new ones already win at an equal
            // level. With a victim of level 1, an incoming level 1 is refused under
            // PrioritizeOldBuffs and replaces it under PrioritizeNewBuffs; an incoming level 0 is
            // refused under both.
            const bool isReplaced = isOldPrioritized ? victimLevel < level : victimLevel <= level;
            if (!isReplaced)
            {
                return;
            }
            // FinishBuff does not edit the lists itself, so OnBuffReleased follows at once to drop
            // the victim from its list and from the modifiers. If the victim is no longer listed
            // by then, that call returns without effect.
            FinishBuff(pVictim);
            OnBuffReleased(pVictim);
        }
    }

    Entity* const pNewBuff = pGalaxy->CreateEntity(buffType);
    IBuff* const pNewPart = GetContainedBuffPart(pNewBuff);
    if (pNewPart == nullptr)
    {
        return;
    }
    pNewPart->Start(pOwner, firstSpawner, firstSpawnerPlayerOwner, lastSpawner, target, level, range, startDelay);
    m_AddedBuffs.PushBack(pNewBuff);
    // The new buff is merely pending: Update and RecomputeModifiers do not see it until
    // MergeAddedBuffs runs, so the buff system is told that this owner has something waiting.
    BuffSystem::AddContainerWithAddedBuffs(*pGalaxy, pOwner);
    // Phasing out is announced at application, ahead of the merge. IsPhasedOut can still answer
    // false during this call, because the PhaseOut flag is set by RecomputeModifiers once the buff
    // has started. An active CancelPhaseOut suppresses the announcement.
    if (def.HasBoolModifier(BuffEntityBoolModifierType::PhaseOut) &&
        !m_BoolModifiers[BuffEntityBoolModifierType::CancelPhaseOut])
    {
        pGalaxy->OnEntityPhasedOut(*pOwner);
    }
}

// Runs the finish actions while the buff is still in place, then stops its effects and asks for
// its release. The entity stays in m_Buffs until OnBuffReleased, so code that walks the list tests
// IsEntityReleased first; otherwise the finish actions could run twice for one buff.
void IBuffContainer::FinishBuff(Entity* pBuff)
{
    IBuff* pPart = GetContainedBuffPart(pBuff);
    if (pPart == nullptr)
    {
        return;
    }
    pPart->DoInstantActions(InstantActionTriggerType::OnBuffFinish);
    pPart->StopEffects();
    if (Galaxy* pGalaxy = pBuff->GetGalaxy())
    {
        pGalaxy->ReleaseEntity(pBuff);
    }
}

// Finishes a single buff, the first of the type that is not already released. Pending buffs are
// not searched, and the assertion expects a running one to exist.
void IBuffContainer::RemoveBuffOfType(const EntityDefName& buffType)
{
    ASSERT_TEXT(DoesBuffExist(buffType), L"DoesBuffExist(buffType)");
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        if (IsOfType(*i, buffType) && !GetOwner()->GetGalaxy()->IsEntityReleased(*i))
        {
            FinishBuff(*i);
            return;
        }
    }
}

// Having no buff of the type is fine here, unlike in RemoveBuffOfType. Pending buffs of the type
// stay and will still be merged.
void IBuffContainer::RemoveAllBuffsOfType(const EntityDefName& buffType)
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        if (IsOfType(*i, buffType) && !GetOwner()->GetGalaxy()->IsEntityReleased(*i))
        {
            FinishBuff(*i);
        }
    }
}

// Answers for the running list: a pending buff does not count, while one that is finished but not
// yet taken out of the list still does.
bool IBuffContainer::DoesBuffExist(const EntityDefName& buffType) const
{
    for (EntityList::ConstIterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        if (IsOfType(*i, buffType))
        {
            return true;
        }
    }
    return false;
}

// Returns the first match in list order. A null player matches buffs that have no owning player.
Entity* IBuffContainer::GetBuffOfTypeFromPlayer(const EntityDefName& buffType, const Entity* player) const
{
    for (EntityList::ConstIterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        if (IsOfType(*i, buffType) && GetContainedBuffPart(*i)->GetFirstSpawnerPlayerOwner() == player)
        {
            return *i;
        }
    }
    return nullptr;
}

Entity* IBuffContainer::GetConstructingBuff() const
{
    for (EntityList::ConstIterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        // The part is used without a null check here and in the walks below, so each entry of
        // m_Buffs must have a buff part. RepairBuffLinks drops entries that break this rule.
        if (GetContainedBuffPart(*i)->IsConstructingModule())
        {
            return *i;
        }
    }
    return nullptr;
}

// Returns the first listed carrier and, unlike the cached sums, does not itself ask whether that
// buff has started.
Entity* IBuffContainer::GetBuffWithFloatModifier(BuffEntityModifierType::Enum type) const
{
    for (EntityList::ConstIterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        if (GetContainedBuffPart(*i)->HasFloatModifierOfType(type))
        {
            return *i;
        }
    }
    return nullptr;
}

float IBuffContainer::GetFloatModifierMultiplier(BuffEntityModifierType::Enum type) const
{
    return ModifierToMultiplier(GetFloatModifierTotal(type));
}

bool IBuffContainer::GetBoolModifier(BuffEntityBoolModifierType::Enum type) const
{
    // The raw flag would mislead for the disabling kinds. DisableWeapons, for instance, can be set
    // while immunity cancels it, so callers must ask AreWeaponsDisabled instead.
    ASSERT(!IsDisablingKind(type));
    return m_BoolModifiers[type];
}

// Walks the buffs because the cached sums do not record who contributed what. Values of 0.2 and
// 0.4 from one player give 0.6, or 0.3 when averaged. The divisor counts every buff of that
// player, whether or not it carries this modifier.
float IBuffContainer::GetFloatModifierFromPlayer(BuffEntityModifierType::Enum type, const Entity* player,
                                                 bool isAveraged) const
{
    float sum = 0.0f;
    int count = 0;
    for (EntityList::ConstIterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        const IBuff* pBuff = GetContainedBuffPart(*i);
        if (pBuff->GetFirstSpawnerPlayerOwner() == player)
        {
            sum += pBuff->GetFloatModifier(type);
            ++count;
        }
    }
    // For one buff the sum already is the average, and for none it is zero, so dividing only above
    // one also avoids a division by zero.
    return isAveraged && count > 1 ? sum / static_cast<float>(count) : sum;
}

bool IBuffContainer::GetBoolModifierFromPlayer(const Entity* player, BuffEntityBoolModifierType::Enum type) const
{
    for (EntityList::ConstIterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        const IBuff* pBuff = GetContainedBuffPart(*i);
        if (pBuff->GetFirstSpawnerPlayerOwner() == player && pBuff->HasBoolModifier(type))
        {
            return true;
        }
    }
    return false;
}

// This immunity cancels just the plain disabling flags. The queries below test the ultimate flags
// and phasing out without it.
bool IBuffContainer::IsImmuneToNonUltimateDisable() const
{
    return m_BoolModifiers[BuffEntityBoolModifierType::ImmuneToNonUltimateDisable];
}

// Flags do not count their holders, so a single CancelPhaseOut outweighs any number of PhaseOut
// buffs.
bool IBuffContainer::IsPhasedOut() const
{
    return m_BoolModifiers[BuffEntityBoolModifierType::PhaseOut] &&
           !m_BoolModifiers[BuffEntityBoolModifierType::CancelPhaseOut];
}

bool IBuffContainer::CannotBeDamaged() const
{
    return m_BoolModifiers[BuffEntityBoolModifierType::CannotBeDamaged] &&
           !m_BoolModifiers[BuffEntityBoolModifierType::CancelCannotBeDamaged];
}

// An owner without abilities reports false, as it has nothing to disable. With DisableAbilities
// and immunity the answer is false; adding DisableAbilitiesUltimate makes it true. Phasing out is
// not considered here, in contrast to the weapon query.
bool IBuffContainer::AreAbilitiesDisabled() const
{
    if (GetOwner()->GetIAbilityContainerPtr() == nullptr)
    {
        return false;
    }
    return m_BoolModifiers[BuffEntityBoolModifierType::DisableAbilitiesUltimate] ||
           (m_BoolModifiers[BuffEntityBoolModifierType::DisableAbilities] && !IsImmuneToNonUltimateDisable());
}

bool IBuffContainer::AreWeaponsDisabled() const
{
    // Only entities with a weapon or able to bomb have weapons to lose.
    const IWeaponOwner* pWeapons = GetOwner()->GetIWeaponOwnerPtr();
    if ((pWeapons == nullptr || pWeapons->GetNumWeapons() == 0) && GetOwner()->GetIBombPlanetPtr() == nullptr)
    {
        return false;
    }
    // Immunity covers the last term alone: a phased out owner loses its weapons even when it is
    // immune.
    return m_BoolModifiers[BuffEntityBoolModifierType::DisableWeaponsUltimate] || IsPhasedOut() ||
           (m_BoolModifiers[BuffEntityBoolModifierType::DisableWeapons] && !IsImmuneToNonUltimateDisable());
}

// Has no test for what the owner is able to build, so the answer follows from the flags alone.
bool IBuffContainer::IsConstructionBlocked() const
{
    return IsPhasedOut() ||
           (m_BoolModifiers[BuffEntityBoolModifierType::DisableConstruction] && !IsImmuneToNonUltimateDisable());
}

bool IBuffContainer::IsModuleFunctionalityDisabled() const
{
    if (GetOwner()->GetIPlanetModulePtr() == nullptr)
    {
        return false;
    }
    return IsPhasedOut() ||
           (m_BoolModifiers[BuffEntityBoolModifierType::DisableModuleFunctionality] && !IsImmuneToNonUltimateDisable());
}

// JumpBlockerImmune is a second way out of the plain DisablePhaseJump flag, but neither immunity
// helps an owner that is phased out.
bool IBuffContainer::IsPhaseJumpDisabled() const
{
    if (GetOwner()->GetIHyperspacePtr() == nullptr)
    {
        return false;
    }
    return IsPhasedOut() ||
           (m_BoolModifiers[BuffEntityBoolModifierType::DisablePhaseJump] &&
            !m_BoolModifiers[BuffEntityBoolModifierType::JumpBlockerImmune] && !IsImmuneToNonUltimateDisable());
}

// Writes both outputs on each path, so callers need not initialise them. An owner without ship
// physics has no engines to lose and gets false twice.
void IBuffContainer::GetDisabledEngines(bool& areLinearEnginesDisabled, bool& areAngularEnginesDisabled) const
{
    if (GetOwner()->GetIShipPhysicsPtr() == nullptr)
    {
        areLinearEnginesDisabled = false;
        areAngularEnginesDisabled = false;
        return;
    }
    const bool isPhasedOut = IsPhasedOut();
    const bool isImmune = IsImmuneToNonUltimateDisable();
    areLinearEnginesDisabled =
        isPhasedOut || (m_BoolModifiers[BuffEntityBoolModifierType::DisableLinearEngines] && !isImmune);
    areAngularEnginesDisabled =
        isPhasedOut || (m_BoolModifiers[BuffEntityBoolModifierType::DisableAngularEngines] && !isImmune);
}

// Either a damage part or an antimatter pool is enough to have something that regenerates; with
// neither, the answer is false.
bool IBuffContainer::IsRegenerationDisabled() const
{
    if (GetOwner()->GetIDamagePtr() == nullptr && GetOwner()->GetIAntiMatterPoolPtr() == nullptr)
    {
        return false;
    }
    return IsPhasedOut() ||
           (m_BoolModifiers[BuffEntityBoolModifierType::DisableRegeneration] && !IsImmuneToNonUltimateDisable());
}

// Accepts a null entity or one that cannot hold buffs and treats both as not phased out, which
// spares callers the checks.
bool IBuffContainer::IsEntityPhasedOut(const Entity* pEntity)
{
    const IBuffContainer* pContainer = pEntity != nullptr ? pEntity->GetIBuffContainerPtr() : nullptr;
    return pContainer != nullptr && pContainer->IsPhasedOut();
}

bool IBuffContainer::IsEntityRegenerationDisabled(const Entity* pEntity)
{
    const IBuffContainer* pContainer = pEntity != nullptr ? pEntity->GetIBuffContainerPtr() : nullptr;
    return pContainer != nullptr && pContainer->IsRegenerationDisabled();
}

float IBuffContainer::GetEntityFloatModifierMultiplier(const Entity* pEntity, BuffEntityModifierType::Enum type)
{
    const IBuffContainer* pContainer = pEntity != nullptr ? pEntity->GetIBuffContainerPtr() : nullptr;
    // Without a container the factor is 1, which leaves whatever the caller multiplies unchanged.
    return pContainer != nullptr ? pContainer->GetFloatModifierMultiplier(type) : 1.0f;
}

// Adds up the contributions of the listed buffs; an empty list gives zero.
float IBuffContainer::GetInstantActionInfoValue(int infoKind) const
{
    float sum = 0.0f;
    for (EntityList::ConstIterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        sum += GetContainedBuffPart(*i)->GetInstantActionInfoValue(infoKind);
    }
    return sum;
}

float IBuffContainer::GetOverTimeActionInfoValue(int infoKind) const
{
    float sum = 0.0f;
    for (EntityList::ConstIterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        sum += GetContainedBuffPart(*i)->GetOverTimeActionInfoValue(infoKind);
    }
    return sum;
}

// With several candidates the first in the list wins and values are not blended. Both physics
// getters go through this search, so they agree on the source as long as the list stays the same.
const IBuff* IBuffContainer::FindBuffWithPhysicsValues() const
{
    for (EntityList::ConstIterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        if (GetContainedBuffPart(*i)->HasPhysicsValues())
        {
            return GetContainedBuffPart(*i);
        }
    }
    return nullptr;
}

// The output is left untouched when the result is false, so a caller must check the result or set
// a default beforehand.
bool IBuffContainer::GetPhysicsAngularSpeed(float& angularSpeed) const
{
    const IBuff* const pBuff = FindBuffWithPhysicsValues();
    if (pBuff != nullptr)
    {
        angularSpeed = pBuff->GetPhysicsAngularSpeed();
    }
    return pBuff != nullptr;
}

bool IBuffContainer::GetPhysicsMotion(Vector3& velocity, Vector3& rotationAxis) const
{
    const IBuff* const pBuff = FindBuffWithPhysicsValues();
    if (pBuff != nullptr)
    {
        velocity = pBuff->GetPhysicsVelocity();
        rotationAxis = pBuff->GetPhysicsRotationAxis();
    }
    return pBuff != nullptr;
}

// The member pointer selects which flag of the definition to test, so one walk serves both
// channelling and interruptable buffs. Buffs that are listed but not started do not count.
bool IBuffContainer::HasStartedBuff(bool IBuffDef::*flag) const
{
    for (EntityList::ConstIterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        const IBuff* const pBuff = GetContainedBuffPart(*i);
        if (pBuff->IsStarted() && pBuff->GetDefinition().*flag)
        {
            return true;
        }
    }
    return false;
}

void IBuffContainer::FinishStartedBuffs(bool IBuffDef::*flag)
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        const IBuff* const pBuff = GetContainedBuffPart(*i);
        // A released buff can still be listed, and finishing it again would repeat its finish
        // actions.
        if (pBuff->IsStarted() && pBuff->GetDefinition().*flag && !GetOwner()->GetGalaxy()->IsEntityReleased(*i))
        {
            FinishBuff(*i);
        }
    }
}

bool IBuffContainer::HasChannellingBuff() const
{
    return HasStartedBuff(&IBuffDef::isChannelling);
}

bool IBuffContainer::HasInterruptableBuff() const
{
    return HasStartedBuff(&IBuffDef::isInterruptable);
}

// Immunity is not consulted here, unlike in Interrupt.
void IBuffContainer::InterruptChannelling()
{
    FinishStartedBuffs(&IBuffDef::isChannelling);
}

// Immunity stops an ordinary interrupt entirely, while an ultimate one goes through regardless.
void IBuffContainer::Interrupt(bool isUltimate)
{
    if (!isUltimate && IsImmuneToNonUltimateDisable())
    {
        return;
    }
    FinishStartedBuffs(&IBuffDef::isInterruptable);
}

// Events reach the running buffs only. A buff applied in reaction lands in the pending list and
// does not hear the event that caused it.
void IBuffContainer::OnAbilityUsed()
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        GetContainedBuffPart(*i)->OnAbilityUsed();
    }
}

void IBuffContainer::OnDamageTaken(Entity* damageDealer, float hullDamage, float shieldDamage, float totalDamage,
                                   bool canDamagePropagate, DamageType::Enum hitDamageType,
                                   const DamageInfo* damageInfo)
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        GetContainedBuffPart(*i)->OnDamageTaken(damageDealer, hullDamage, shieldDamage, totalDamage, canDamagePropagate,
                                                hitDamageType, damageInfo);
    }
}

void IBuffContainer::OnEnterHyperspace()
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        GetContainedBuffPart(*i)->OnEnterHyperspace();
    }
}

void IBuffContainer::OnExitHyperspace()
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        GetContainedBuffPart(*i)->OnExitHyperspace();
    }
}

void IBuffContainer::OnWeaponFired(Entity* target, WeaponClassType::Enum weaponClass, float travelTime)
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        // The buff part takes the weapon class before the target, the reverse of this method's own
        // order.
        GetContainedBuffPart(*i)->OnWeaponFired(weaponClass, target, travelTime);
    }
}

// The death actions run first, while the buffs are still attached, with the killer as target and
// neutral weapon values since no shot is involved. The loud removal that follows then runs the
// finish actions, so a dying owner triggers both kinds.
void IBuffContainer::OnOwnerDeath(Entity* killer)
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        GetContainedBuffPart(*i)->DoInstantActionsWithTarget(InstantActionTriggerType::OnOwnerDeath, killer,
                                                             WeaponClassType::Invalid, 0.0f);
    }
    RemoveAllBuffs(false);
}

// Ticks the running buffs, reports those that have just started and finishes those that are done.
// Finished buffs are not erased here, because the loop is still using the list.
void IBuffContainer::Update(float elapsed)
{
    bool isRecomputeDue = false;
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        Entity* const pBuff = *i;
        // Released buffs linger in the list until OnBuffReleased and must not be ticked or
        // finished again.
        if (pGalaxy != nullptr && pGalaxy->IsEntityReleased(pBuff))
        {
            continue;
        }
        IBuff* const pPart = GetContainedBuffPart(pBuff);
        bool isFirstUpdate = false;
        pPart->Update(elapsed, isFirstUpdate);
        // A buff may end its own owner (a spent mine, a blow that destroys the ship it sits on): the
        // death has finished and removed every buff of the list walked here, so the walk stops.
        if (IDamage::IsEntityDead(GetOwner()))
        {
            return;
        }
        // Handled before the finish test, so a buff that starts and ends in the same tick still
        // has its start reported ahead of its stop.
        if (isFirstUpdate)
        {
            OnBuffStarted(pBuff);
            isRecomputeDue = true;
        }
        if (pPart->IsFinished())
        {
            FinishBuff(pBuff);
        }
    }
    // One rebuild after the walk serves all buffs that started in this tick. Until then the cached
    // values do not include them, even for buffs ticked later in the same walk.
    if (isRecomputeDue)
    {
        RecomputeModifiers();
    }
}

void IBuffContainer::KeepEffectsAlive()
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        GetContainedBuffPart(*i)->KeepEffectsAlive();
    }
}

// Halts the effects alone: the buffs stay listed and their modifiers keep counting.
void IBuffContainer::StopEffects()
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        GetContainedBuffPart(*i)->StopEffects();
    }
}

// Moves the pending buffs behind the running ones, in the order they were applied. Their modifiers
// count once IsStarted holds for them, so merging alone need not change any total.
void IBuffContainer::MergeAddedBuffs()
{
    if (m_AddedBuffs.Size() == 0)
    {
        return;
    }
    m_Buffs.Append(m_AddedBuffs);
    m_AddedBuffs.Clear();
    RecomputeModifiers();
}

// Rebuilds everything from zero instead of adding and subtracting single buffs. The flags do not
// count their holders, so clearing one on removal would be wrong while another buff still sets it,
// and repeated float subtraction would leave rounding residue. Calling it again without a change
// gives the same totals.
void IBuffContainer::RecomputeModifiers()
{
    for (int i = 0; i < BuffEntityModifierType::Count; ++i)
    {
        m_FloatModifiers[i][0] = 0.0f;
        m_FloatModifiers[i][1] = 0.0f;
    }
    for (int i = 0; i < BuffEntityBoolModifierType::Count; ++i)
    {
        m_BoolModifiers[i] = false;
    }
    m_WeaponPassiveBuffs.Clear();
    m_ProxySensorPlayers.Clear();
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        const IBuff* const pBuff = GetContainedBuffPart(*i);
        // A buff that is listed but has not started, such as one still in its start delay,
        // contributes nothing.
        if (!pBuff->IsStarted())
        {
            continue;
        }
        const IBuffDef& def = pBuff->GetDefinition();
        for (const BuffEntityModifier* p = def.entityModifiers.ConstBegin(); p != def.entityModifiers.ConstEnd(); ++p)
        {
            // The type is used as an array index below, so values outside the table are skipped.
            if (p->buffEntityModifierType < 0 || p->buffEntityModifierType >= BuffEntityModifierType::Count)
            {
                continue;
            }
            const float value = p->value.GetValueAtLevel(pBuff->GetLevel());
            // Slot 0 gathers values of zero and above, slot 1 the negative ones. Modifiers of
            // 0.25, 0.10 and -0.30 give 0.35 and -0.30.
            m_FloatModifiers[p->buffEntityModifierType][value >= 0.0f ? 0 : 1] += value;
        }
        for (const BuffEntityBoolModifierType::Enum* p = def.entityBoolModifiers.ConstBegin();
             p != def.entityBoolModifiers.ConstEnd(); ++p)
        {
            if (*p >= 0 && *p < BuffEntityBoolModifierType::Count)
            {
                m_BoolModifiers[*p] = true;
            }
        }
        if (def.HasInstantActionWithTrigger(InstantActionTriggerType::OnWeaponFired))
        {
            m_WeaponPassiveBuffs.PushBack(*i);
        }
        if (def.HasBoolModifier(BuffEntityBoolModifierType::ProxySensor))
        {
            Entity* pPlayer = pBuff->GetFirstSpawnerPlayerOwner();
            ASSERT_TEXT(pPlayer != nullptr, L"player != 0");
            if (pPlayer != nullptr)
            {
                // Two sensors from the same player yield one entry, while the well is marked again
                // for each sensor on every rebuild.
                m_ProxySensorPlayers.PushBackUnique(pPlayer);
                MarkOwnerWellDetected(pPlayer);
            }
        }
    }
    // Testing both slots matters: chances of 0.5 and -0.5 add up to zero, yet the modifier is
    // present.
    const FixedArray<float, 2>& chance = m_FloatModifiers[BuffEntityModifierType::ChanceToBeNotOptimallyTargetted];
    const bool isNotOptimallyTargetted = chance[0] != 0.0f || chance[1] != 0.0f;
    // The shared count moves only when this container's state flips, so a container adds at most
    // one however often it is rebuilt.
    if (isNotOptimallyTargetted != m_IsNotOptimallyTargetted)
    {
        m_IsNotOptimallyTargetted = isNotOptimallyTargetted;
        // The count is shared by all containers and needs an atomic update. Relaxed order is
        // enough for a plain counter that publishes no other data.
        s_NotOptimallyTargettedCount.fetch_add(isNotOptimallyTargetted ? 1 : -1, std::memory_order_relaxed);
    }
}

// Expects a non-null player, which the caller has checked. If the owner is in no well, or the well
// keeps no record for that player, nothing is marked.
void IBuffContainer::MarkOwnerWellDetected(const Entity* pPlayer) const
{
    // A proxy sensor shows its well at once, not at the next sensor pass.
    Entity* const pOwner = GetOwner();
    // An owner that is an orbit body is its own well; anything else uses the body it belongs to.
    Entity* const pWell = pOwner->GetIOrbitBodyPtr() != nullptr ? pOwner : IChild::GetEntityOrbitBody(pOwner);
    const IPlayer* const pIPlayer = pPlayer->GetIPlayerPtr();
    PlayerOrbitBodyInfo* const pInfo = pWell != nullptr && pIPlayer != nullptr
                                           ? pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(pIPlayer->GetIndex())
                                           : nullptr;
    if (pInfo != nullptr)
    {
        pInfo->MarkDetected();
    }
}

void IBuffContainer::OnBuffStarted(Entity* pBuff)
{
    ASSERT_TEXT(GetContainedBuffPart(pBuff)->IsStarted(), L"buff->GetIBuffPtr()->IsStarted()");
    RunStartOrStopEffects(pBuff, true, false);
}

void IBuffContainer::OnBuffStopped(Entity* pBuff, bool isQuiet)
{
    RunStartOrStopEffects(pBuff, false, isQuiet);
}

// Carries a buff's start or stop to things outside this container: the spawning player's phase
// gate end points and field tiers, the culture rates, and how players see the owner. Start and
// stop share one body so that the conditions for both stay the same.
void IBuffContainer::RunStartOrStopEffects(Entity* pBuff, bool isStart, bool isQuiet)
{
    const IBuff* const pPart = GetContainedBuffPart(pBuff);
    const IBuffDef& def = pPart->GetDefinition();
    Entity* const pOwner = GetOwner();
    if (def.HasBoolModifier(BuffEntityBoolModifierType::IsPhaseGateEndPoint))
    {
        Entity* const pPlayer = pPart->GetFirstSpawnerPlayerOwner();
        ASSERT_TEXT(pPlayer != nullptr, L"player != NULL");
        if (pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr)
        {
            if (isStart)
            {
                pPlayer->GetIPlayerPtr()->AddPhaseGateEndPoint(*pOwner);
            }
            else
            {
                // The last argument is the inverse of isQuiet, so a quiet stop passes false.
                pPlayer->GetIPlayerPtr()->RemovePhaseGateEndPoint(*pOwner, !isQuiet);
            }
        }
    }
    if (def.HasBoolModifier(BuffEntityBoolModifierType::DisableModuleFunctionality) &&
        pOwner->GetIPlanetModulePtr() != nullptr)
    {
        ASSERT_TEXT(pPart->GetFirstSpawnerPlayerOwner() != nullptr, L"player != NULL");
        Entity* const pSpawnerPlayer = pPart->GetFirstSpawnerPlayerOwner();
        if (pSpawnerPlayer != nullptr && pSpawnerPlayer->GetIPlayerPtr() != nullptr)
        {
            // The call takes no direction, so starting and stopping such a buff both lead to the
            // same update.
            pSpawnerPlayer->GetIPlayerPtr()->UpdateFieldTiers();
        }
    }
    // Rates are updated on each start, but on a stop only when it is not quiet.
    if ((def.HasFloatModifierOfType(BuffEntityModifierType::CultureSpread) ||
         def.HasFloatModifierOfType(BuffEntityModifierType::CultureSpreadRateForOwner)) &&
        pOwner->GetIOrbitBodyPtr() != nullptr && (isStart || !isQuiet))
    {
        pOwner->GetIOrbitBodyPtr()->GetCultureInfo().UpdateCultureRates();
    }
    const bool state = def.HasBoolModifier(BuffEntityBoolModifierType::CanBeCaptured) &&
                       def.HasBoolModifier(BuffEntityBoolModifierType::CannotBeDamaged);
    if (state != m_CachedPlayerOrbitBodyInfoState)
    {
        m_CachedPlayerOrbitBodyInfoState = state;
        Entity* const pWell = IChild::GetEntityOrbitBody(pOwner);
        // There is nothing to refresh when the owner is in no well or is the well itself.
        if (pWell != nullptr && pWell != pOwner)
        {
            pWell->GetIOrbitBodyPtr()->RefreshPlayerViewsOfEntity(pOwner);
        }
    }
}

// Empties the running list; pending buffs are not touched. The loud form runs finish actions and
// rebuilds the modifiers. The quiet form, used by the destructor, does neither and detaches each
// buff from the owner before stopping it.
void IBuffContainer::RemoveAllBuffs(bool isQuiet)
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    while (m_Buffs.Size() > 0)
    {
        Entity* const pBuff = *m_Buffs.Begin();
        // The buff leaves the list before its handlers run. The loop therefore advances whatever
        // they do, and a later OnBuffReleased for it finds no entry and returns.
        m_Buffs.PopFront();
        IBuff* const pPart = GetContainedBuffPart(pBuff);
        // Read up front, so the calls in between cannot affect whether the stop is reported.
        const bool wasStarted = pPart->IsStarted();
        if (isQuiet)
        {
            if (pPart->GetOwner() == GetOwner())
            {
                pPart->OnOwnerDetached(GetOwner());
            }
        }
        else
        {
            pPart->DoInstantActions(InstantActionTriggerType::OnBuffFinish);
        }
        pPart->StopEffects();
        if (wasStarted)
        {
            OnBuffStopped(pBuff, isQuiet);
        }
        // Ownership is tested again because the quiet branch may already have detached the buff.
        if (pPart->GetOwner() == GetOwner())
        {
            pPart->OnOwnerDetached(GetOwner());
        }
        // A buff released earlier was still listed and needed detaching, but must not be released
        // a second time.
        if (pGalaxy != nullptr && !pGalaxy->IsEntityReleased(pBuff))
        {
            pGalaxy->ReleaseEntity(pBuff);
        }
    }
    if (!isQuiet)
    {
        RecomputeModifiers();
    }
}

// Drops a buff from whichever list holds it and undoes its influence. A buff in neither list
// returns early, so a repeated call does not report the stop twice.
void IBuffContainer::OnBuffReleased(Entity* pBuff)
{
    EntityList::Iterator position = m_Buffs.Find(pBuff);
    if (position != m_Buffs.End())
    {
        m_Buffs.Erase(position);
    }
    else
    {
        position = m_AddedBuffs.Find(pBuff);
        if (position == m_AddedBuffs.End())
        {
            return;
        }
        m_AddedBuffs.Erase(position);
    }
    IBuff* const pPart = GetContainedBuffPart(pBuff);
    if (pPart->GetOwner() == GetOwner())
    {
        pPart->OnOwnerDetached(GetOwner());
    }
    // The rebuild precedes the stop report, so whatever reads the modifiers during OnBuffStopped
    // no longer finds this buff in them.
    RecomputeModifiers();
    if (pPart->IsStarted())
    {
        OnBuffStopped(pBuff, false);
    }
}

// Keeps the first occurrence of each buff that really belongs to this owner and drops the rest.
// The result counts entries without a buff part, not duplicates or foreign buffs: a list of A, A
// and null keeps one A and returns 1. The modifiers are not rebuilt here.
int IBuffContainer::RepairBuffLinks()
{
    int notBuffCount = 0;
    EntityList kept;
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End();)
    {
        const IBuff* const pPart = GetContainedBuffPart(*i);
        notBuffCount += pPart == nullptr ? 1 : 0;
        if (pPart == nullptr || pPart->GetOwner() != GetOwner() || kept.Contains(*i))
        {
            i = m_Buffs.Erase(i);
            continue;
        }
        kept.PushBack(*i);
        ++i;
    }
    // The weapon-fire buffs are some of the running buffs.
    for (EntityList::Iterator i = m_WeaponPassiveBuffs.Begin(); i != m_WeaponPassiveBuffs.End();)
    {
        notBuffCount += GetContainedBuffPart(*i) == nullptr ? 1 : 0;
        // Checked against the already repaired m_Buffs, so this loop has to come second. Erase
        // returns the next position, which is why the iterator advances only for kept entries.
        i = m_Buffs.Contains(*i) ? ++i : m_WeaponPassiveBuffs.Erase(i);
    }
    return notBuffCount;
}

// Looks in the pending list as well, so a buff counts as listed from ApplyBuff onwards. The casts
// are there because the lists hold non-const pointers; nothing is modified.
bool IBuffContainer::IsBuffListedBy(const Entity* pBuff, const Entity* pContainer)
{
    const IBuffContainer* const pBuffs = pContainer != nullptr ? pContainer->GetIBuffContainerPtr() : nullptr;
    return pBuffs != nullptr && (pBuffs->m_Buffs.Contains(const_cast<Entity*>(pBuff)) ||
                                 pBuffs->m_AddedBuffs.Contains(const_cast<Entity*>(pBuff)));
}

// Pending buffs are told too, since they may already refer to the released entity as spawner or
// target.
void IBuffContainer::OnEntityReleased(Entity* pEntity)
{
    for (EntityList::Iterator i = m_Buffs.Begin(); i != m_Buffs.End(); ++i)
    {
        GetContainedBuffPart(*i)->OnEntityReleased(pEntity);
    }
    for (EntityList::Iterator i = m_AddedBuffs.Begin(); i != m_AddedBuffs.End(); ++i)
    {
        GetContainedBuffPart(*i)->OnEntityReleased(pEntity);
    }
    // RecomputeModifiers does not rebuild this list, so a released player has to be taken out
    // explicitly.
    m_ProxyHyperspaceDetectorPlayers.TryRemove(pEntity);
}

// Entries are unique per player and stay until cleared or until the player entity is released;
// unlike the proxy sensor players they are not derived from the buffs.
void IBuffContainer::AddProxyHyperspaceDetectorPlayer(Entity* player)
{
    m_ProxyHyperspaceDetectorPlayers.PushBackUnique(player);
}

void IBuffContainer::ClearProxyHyperspaceDetectorPlayers()
{
    m_ProxyHyperspaceDetectorPlayers.Clear();
}

// Reads the same blocks in the same order as Save, so the two must change together. The lists are
// cleared first to keep old entries from mixing with loaded ones. Modifier sums and flags are not
// archived and keep their present values until the next RecomputeModifiers.
void IBuffContainer::Load(Archive& archive)
{
    m_Buffs.Clear();
    m_ProxySensorPlayers.Clear();
    m_ProxyHyperspaceDetectorPlayers.Clear();
    m_WeaponPassiveBuffs.Clear();
    ArchivableEntityPtrList<EntityList> buffs(&m_Buffs);
    ArchivableEntityPtrList<EntityList> proxySensorPlayers(&m_ProxySensorPlayers);
    ArchivableEntityPtrList<EntityList> proxyHyperspaceDetectorPlayers(&m_ProxyHyperspaceDetectorPlayers);
    ArchivableEntityPtrList<EntityList> weaponPassiveBuffs(&m_WeaponPassiveBuffs);
    archive.ReadBlock(L"buffs", buffs);
    archive.ReadBlock(L"proxySensorPlayers", proxySensorPlayers);
    archive.ReadBlock(L"proxyHyperspaceDetectorPlayers", proxyHyperspaceDetectorPlayers);
    archive.ReadBlock(L"weaponPassiveBuffs", weaponPassiveBuffs);
    archive.ReadBool(L"cachedPlayerOrbitBodyInfoState", m_CachedPlayerOrbitBodyInfoState);
}

void IBuffContainer::Save(Archive& archive) const
{
    // The pending list has no block in the archive, so anything still in it would be lost; it must
    // be merged before saving.
    ASSERT_TEXT(m_AddedBuffs.Size() == 0, L"addedBuffs.Size() == 0");
    archive.WriteBlock(L"buffs", ArchivableEntityPtrList<EntityList>(&m_Buffs));
    archive.WriteBlock(L"proxySensorPlayers", ArchivableEntityPtrList<EntityList>(&m_ProxySensorPlayers));
    archive.WriteBlock(L"proxyHyperspaceDetectorPlayers",
                       ArchivableEntityPtrList<EntityList>(&m_ProxyHyperspaceDetectorPlayers));
    archive.WriteBlock(L"weaponPassiveBuffs", ArchivableEntityPtrList<EntityList>(&m_WeaponPassiveBuffs));
    archive.WriteBool(L"cachedPlayerOrbitBodyInfoState", m_CachedPlayerOrbitBodyInfoState);
}

CheckSum IBuffContainer::GetFloatModifiersCheckSum() const
{
    CheckSum floats;
    for (int i = 0; i < BuffEntityModifierType::Count; ++i)
    {
        // Both slots go in separately, so 0.5 with -0.5 is not reduced to a zero total before it
        // is summed.
        floats += CheckSum::FromFloat(m_FloatModifiers[i][0]) + CheckSum::FromFloat(m_FloatModifiers[i][1]);
    }
    return floats;
}

CheckSum IBuffContainer::GetBoolModifiersCheckSum() const
{
    CheckSum bools;
    for (int i = 0; i < BuffEntityBoolModifierType::Count; ++i)
    {
        bools += CheckSum::FromBool(m_BoolModifiers[i]);
    }
    return bools;
}

// Covers the four archived lists, the cached flag and the derived modifiers, but not the pending
// buffs. PrintCheckSum lists the same parts, so an addition here belongs there too.
CheckSum IBuffContainer::GetCheckSum() const
{
    const CheckSum floats = GetFloatModifiersCheckSum();
    const CheckSum bools = GetBoolModifiersCheckSum();
    return CheckSum::FromEntityList(m_Buffs) + CheckSum::FromEntityList(m_ProxySensorPlayers) +
           CheckSum::FromEntityList(m_ProxyHyperspaceDetectorPlayers) + CheckSum::FromEntityList(m_WeaponPassiveBuffs) +
           floats + bools + CheckSum::FromBool(m_CachedPlayerOrbitBodyInfoState);
}

// Prints the combined value first and then each part, which lets a mismatch be narrowed down to
// one list or table. The arguments must stay in the order of the labels.
void IBuffContainer::PrintCheckSum(File& file) const
{
    const CheckSum floats = GetFloatModifiersCheckSum();
    const CheckSum bools = GetBoolModifiersCheckSum();
    file.Printf(L"BC:%d Bu:%d PP:%d PH:%d WP:%d CF:%d CB:%d CP:%d\n", GetCheckSum().GetValue(),
                CheckSum::FromEntityList(m_Buffs).GetValue(), CheckSum::FromEntityList(m_ProxySensorPlayers).GetValue(),
                CheckSum::FromEntityList(m_ProxyHyperspaceDetectorPlayers).GetValue(),
                CheckSum::FromEntityList(m_WeaponPassiveBuffs).GetValue(), floats.GetValue(), bools.GetValue(),
                CheckSum::FromBool(m_CachedPlayerOrbitBodyInfoState).GetValue());
}

} // namespace Yarv
