/*
 * Counts down a mine's activation delay, picks its target and reads and writes both its definition
 * and its saved state. OnCreated starts the countdown, UpdateActivation runs it down, and
 * FindTarget puts the well's children through IsValidTarget and IsWithinStartFollowRange.
 * FindTarget does not look at the countdown, so a caller that wants a dormant mine to stay idle
 * has to ask IsActivated first. The remaining delay is the one value saved per mine; the ranges
 * come from the definition.
 */
#include "Kt/Entity/Interfaces/ISpaceMine.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"

namespace Yarv
{

void ISpaceMineDef::Load(Archive& archive)
{
    archive.ReadFloat(L"spawnActivationDelay", spawnActivationDelay);
    archive.ReadFloat(L"targetStartFollowRange", targetStartFollowRange);
    archive.ReadFloat(L"targetMaxFollowRange", targetMaxFollowRange);
    archive.ReadString(L"nameStringID", nameStringID.GetText(), decltype(nameStringID)::BUFFER_SIZE);
    archive.ReadBlock(L"scuttleValue", scuttleValue);
    archive.ReadFloat(L"baseScuttleTime", baseScuttleTime);
}

void ISpaceMineDef::Save(Archive& archive) const
{
    archive.WriteFloat(L"spawnActivationDelay", spawnActivationDelay);
    archive.WriteFloat(L"targetStartFollowRange", targetStartFollowRange);
    archive.WriteFloat(L"targetMaxFollowRange", targetMaxFollowRange);
    archive.WriteString(L"nameStringID", nameStringID.GetText(), decltype(nameStringID)::BUFFER_SIZE);
    archive.WriteBlock(L"scuttleValue", scuttleValue);
    archive.WriteFloat(L"baseScuttleTime", baseScuttleTime);
}

bool ISpaceMine::IsSpaceMine(const Entity* pEntity)
{
    // Null is simply not a mine, so callers need no test of their own.
    return pEntity != nullptr && (pEntity->GetISpaceMinePtr() != nullptr ||
                                  IPlanetModule::IsEntityOfRoleType(pEntity, PlanetModuleRoleType::SPACEMINE));
}

void ISpaceMine::OnCreated(int playerIndex)
{
    Entity* pOwner = GetOwner();
    m_RemainingActivationDelay = m_pDefinition->spawnActivationDelay;
    // The player part is used without a test, unlike the damage part below: an entity type with
    // this part must have one.
    pOwner->GetIPlayerOwnedPtr()->SetPlayerIndex(playerIndex, true);
    if (IDamage* pDamage = pOwner->GetIDamagePtr())
    {
        pDamage->RestoreHullAndShields();
    }
    CombatAbilities::LearnAbilitiesAtOnce(pOwner);
}

void ISpaceMine::UpdateActivation(float elapsed)
{
    // With 0.25 left and steps of 0.1 the delay goes 0.15, 0.05, -0.05 and then stands still.
    if (m_RemainingActivationDelay > 0.0f)
    {
        m_RemainingActivationDelay -= elapsed;
    }
}

Entity* ISpaceMine::FindTarget() const
{
    const Entity* pOwner = GetOwner();
    Entity* pWell = IChild::GetEntityOrbitBody(pOwner);
    // The ability test has to come before the loop, because IsValidTarget asserts that the mine
    // has a first ability.
    if (pWell == nullptr || pWell == pOwner || IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner) == -1 ||
        !CombatAbilities::HasFirstAbility(pOwner) || CombatBuffs::AreAbilitiesDisabled(pOwner))
    {
        return nullptr;
    }
    const IParent* pParent = pWell->GetIParentPtr();
    if (pParent == nullptr)
    {
        return nullptr;
    }
    for (auto it = pParent->GetChildren().Begin(); it != pParent->GetChildren().End(); ++it)
    {
        // The order of the children decides, not the distance: with a range of 1000 and children
        // at 900 and 300 in that order, the one at 900 is taken.
        if (IsValidTarget(*it) && IsWithinStartFollowRange(*it))
        {
            return *it;
        }
    }
    return nullptr;
}

bool ISpaceMine::IsValidTarget(const Entity* pTarget) const
{
    if (pTarget == nullptr)
    {
        return false;
    }
    const Entity* pOwner = GetOwner();
    ASSERT_TEXT(CombatAbilities::HasFirstAbility(pOwner), L"abilityWithTargetFilter != 0");
    return CombatAbilities::FirstAbilityAccepts(pOwner, pTarget) && CombatMoves::IsValidMoveTarget(pOwner, pTarget);
}

bool ISpaceMine::IsWithinStartFollowRange(const Entity* pTarget) const
{
    // GetDistance answers 0 for an entity without a place, so such a target counts as in range.
    return ISpatial::GetDistance(GetOwner(), pTarget, true) <= m_pDefinition->targetStartFollowRange;
}

bool ISpaceMine::IsBeyondMaxFollowRange(const Entity* pTarget) const
{
    // A target exactly at the limit is kept. With a start range of 1000 and a maximum of 1500, a
    // target at 1200 is not taken up, but one already followed is not dropped there.
    return ISpatial::GetDistance(GetOwner(), pTarget, true) > m_pDefinition->targetMaxFollowRange;
}

void ISpaceMine::Load(Archive& archive)
{
    archive.ReadFloat(L"remainingActivationDelay", m_RemainingActivationDelay);
}

void ISpaceMine::Save(Archive& archive) const
{
    archive.WriteFloat(L"remainingActivationDelay", m_RemainingActivationDelay);
}

} // namespace Yarv
