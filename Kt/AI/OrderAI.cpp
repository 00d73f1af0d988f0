#include "Kt/AI/OrderAI.h"

#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

// How far an idle unit may drift from where it was left, in its own radii, before it walks back.
constexpr float IDLE_LEASH_RADII = 4.0f;

} // namespace

OrderAI::OrderAI(Entity* pUnit)
    : m_pUnit(pUnit), m_AttackRoutine(pUnit, L"attack"), m_BombRoutine(pUnit, L"bomb"),
      m_ExploreRoutine(pUnit, L"explore"), m_MoveRoutine(pUnit), m_AbilityRoutine(pUnit, L"use-ability"),
      m_FighterAttackRoutine(pUnit, L"fighter attack"), m_EspionageRoutine(pUnit, L"espionage")
{
}

Routine* OrderAI::GetRoutine(OrderType::Enum orderType)
{
    switch (orderType)
    {
        case OrderType::NONE:
        case OrderType::DOCK:
        case OrderType::AUTODOCK:
        case OrderType::LAUNCH:
            return nullptr;
        case OrderType::ATTACK:
        case OrderType::ATTACKAUTO:
            // Placeholder: units whose attacker definition has "usesFighterAttack" take the fighter
            // attack routine, with the attacker.
            return &m_AttackRoutine;
        case OrderType::BOMB:
        case OrderType::BOMBAUTO:
            return &m_BombRoutine;
        case OrderType::EXPLORE:
            return &m_ExploreRoutine;
        case OrderType::MOVETOLERANCE:
        case OrderType::MOVEARBITRARY:
        case OrderType::MOVEARBITRARYAUTO:
        case OrderType::FORCEHYPERSPACE:
        case OrderType::EXITGRAVITYWELL:
        case OrderType::Retreat:
            return &m_MoveRoutine;
        case OrderType::USETARGETABILITY:
        case OrderType::USETARGETABILITYAUTO:
            return &m_AbilityRoutine;
        case OrderType::ENVOYESPIONAGE:
            return &m_EspionageRoutine;
        default:
            ASSERT_TEXT(false, L"false");
            return nullptr;
    }
}

bool OrderAI::CanAct(bool isStrict) const
{
    // Placeholder: a structure still being built does not act, and one disabled by a buff acts (with
    // strict only while it uses an ability), with build over time.
    static_cast<void>(isStrict);
    const IBuffContainer* pBuffs = m_pUnit != nullptr ? m_pUnit->GetIBuffContainerPtr() : nullptr;
    if (pBuffs != nullptr && pBuffs->HasChannellingBuff())
    {
        return false;
    }
    return !IHyperspace::IsInLockedHyperspaceState(m_pUnit);
}

bool OrderAI::IsFastTargetPicker(const Entity* pUnit)
{
    // Placeholder: anti-fighter frigates and hangar-defence modules with weapons that can fire at
    // fighters, with the weapons.
    return false;
}

void OrderAI::FastUpdate(float dt)
{
    if (IMove* const pMove = m_pUnit->GetIMovePtr())
    {
        pMove->Update();
    }
    if (!CanAct(true))
    {
        return;
    }
    // Placeholder: a fast target picker chooses its targets and every attacker runs its weapons
    // (IAttacker::ChooseTargets, IAttacker::UpdateWeapons), with the attacker.
    IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    if (pOrder == nullptr)
    {
        return;
    }
    Routine* const pRoutine = GetRoutine(pOrder->GetCurrentOrderType());
    if (pRoutine == nullptr)
    {
        return;
    }
    if (pRoutine->IsDone())
    {
        pOrder->CompleteCurrentOrder();
        return;
    }
    pRoutine->Update(dt);
}

void OrderAI::SlowUpdate()
{
    if (IChild::GetEntityOrbitBody(m_pUnit) == nullptr)
    {
        return;
    }
    if (CanAct(true))
    {
        UpdateDecisions();
        return;
    }
    const IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    // Placeholder: a unit busy with a duty (a cargo ship) casts nothing of its own, with the cargo
    // ships.
    if (CanAct(false) && (pOrder == nullptr || pOrder->GetCurrentOrderType() != OrderType::AUTODOCK))
    {
        UpdateAutoCast();
        UpdatePassiveAutoCast();
    }
}

void OrderAI::StartCurrentRoutine()
{
    const IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    Routine* const pRoutine = pOrder != nullptr ? GetRoutine(pOrder->GetCurrentOrderType()) : nullptr;
    if (pRoutine != nullptr)
    {
        pRoutine->Start();
    }
    // Placeholder: a squad's fighters start their own routines for the squad's order, with squads.
}

void OrderAI::FinishAllRoutines()
{
    m_AttackRoutine.Finish();
    m_BombRoutine.Finish();
    m_ExploreRoutine.Finish();
    m_MoveRoutine.Finish();
    m_AbilityRoutine.Finish();
    m_FighterAttackRoutine.Finish();
    m_EspionageRoutine.Finish();
    if (IBuffContainer* pBuffs = m_pUnit != nullptr ? m_pUnit->GetIBuffContainerPtr() : nullptr)
    {
        pBuffs->InterruptChannelling();
    }
    // Placeholder: a squad's fighters finish their routines, with squads.
}

void OrderAI::Load(Archive& archive)
{
    m_AttackRoutine.Load(archive);
    m_BombRoutine.Load(archive);
    m_ExploreRoutine.Load(archive);
    m_MoveRoutine.Load(archive);
    m_AbilityRoutine.Load(archive);
    m_FighterAttackRoutine.Load(archive);
    m_EspionageRoutine.Load(archive);
}

void OrderAI::Save(Archive& archive) const
{
    m_AttackRoutine.Save(archive);
    m_BombRoutine.Save(archive);
    m_ExploreRoutine.Save(archive);
    m_MoveRoutine.Save(archive);
    m_AbilityRoutine.Save(archive);
    m_FighterAttackRoutine.Save(archive);
    m_EspionageRoutine.Save(archive);
}

uint32_t OrderAI::GetCheckSum() const
{
    return (CheckSum(m_AttackRoutine.GetCheckSum()) + CheckSum(m_BombRoutine.GetCheckSum()) +
            CheckSum(m_ExploreRoutine.GetCheckSum()) + CheckSum(m_MoveRoutine.GetCheckSum()) +
            CheckSum(m_AbilityRoutine.GetCheckSum()) + CheckSum(m_FighterAttackRoutine.GetCheckSum()) +
            CheckSum(m_EspionageRoutine.GetCheckSum()))
        .GetBits();
}

void OrderAI::UpdateDecisions()
{
    const IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    // Placeholder: a cargo ship is busy with its duty and runs only the idle facing, with the cargo
    // ships.
    const bool isAutoDocking = pOrder != nullptr && pOrder->GetCurrentOrderType() == OrderType::AUTODOCK;
    UpdateSquads();
    if (!isAutoDocking)
    {
        UpdateAbilityLevels();
        // Placeholder: an attacker that is not a fast target picker chooses its targets
        // (IAttacker::ChooseTargets), with the attacker.
        UpdateAutoCast();
        UpdatePassiveAutoCast();
        UpdateAutoAttack();
        UpdateEscort();
        UpdateLeash();
        UpdateMine();
    }
    UpdateIdleFacing();
}

void OrderAI::UpdateSquads()
{
    // Placeholder: a carrier relaunches its auto-docked squads in its own gravity well, and a squad
    // whose carrier is gone launches, with squads and their carriers.
}

void OrderAI::UpdateAbilityLevels()
{
    // Placeholder: a capital ship levelled by its AI or by automatic levelling spends its ability
    // points, ultimate abilities first, with the capital ships and abilities.
}

void OrderAI::UpdateAutoCast()
{
    // Placeholder: one of the unit's auto-cast abilities that can be used now, drawn from the
    // simulation stream, is cast at the target its search finds, with abilities.
}

void OrderAI::UpdatePassiveAutoCast()
{
    // Placeholder: passive abilities whose buff is active are used again when their search finds no
    // cast, with abilities.
}

void OrderAI::UpdateAutoAttack()
{
    // Placeholder: auto attack, auto bombing and retargeting of the unit's automatic attack, with the
    // attacker and planet bombing.
}

void OrderAI::UpdateEscort()
{
    // Placeholder: a unit following a target in combat joins its fight, with the attacker.
}

void OrderAI::UpdateLeash()
{
    IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    if (pOrder == nullptr || m_pUnit->GetIMovePtr() == nullptr || m_pUnit->GetISpaceMinePtr() != nullptr)
    {
        return;
    }
    // Placeholder: a unit on its only, automatic order walks back once it strays beyond its attack
    // leash, or once its fleet leader heads for another gravity well, with the attacker and fleets.
    // Placeholder: a squad walks back only while its first undocked fighter is not attacking, with
    // squads.
    if (pOrder->GetCurrentOrderType() != OrderType::NONE || m_pUnit->GetISquadPtr() != nullptr)
    {
        return;
    }
    // A unit without a size (no mesh) has no leash to measure by.
    const float radius = ISpatial::GetEntityRadius(m_pUnit);
    const GalaxyPosition leftAt = pOrder->GetPreAutoActionPosition();
    if (radius <= 0.0f || ISpatial::GetDistanceToPosition(m_pUnit, leftAt, false) <= IDLE_LEASH_RADII * radius)
    {
        return;
    }
    // Placeholder: the attacker lets go of its AI target (IAttacker::ClearAITarget) here, with the
    // attacker.
    Entity* const pAnchor = pOrder->GetPreAutoActionTarget();
    if (pAnchor == nullptr)
    {
        return;
    }
    pOrder->PushMoveArbitraryAutoOrder(ISpatial::GetVectorToPosition(pAnchor, leftAt), pAnchor, IOrder::Clear);
}

void OrderAI::UpdateMine()
{
    // Placeholder: an armed homing mine goes for the targets it finds, and gives up those out of its
    // range, with the space mines.
}

void OrderAI::UpdateIdleFacing()
{
    const IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    IMove* const pMove = m_pUnit->GetIMovePtr();
    if (pMove == nullptr || (pOrder != nullptr && pOrder->GetCurrentOrderType() != OrderType::NONE))
    {
        return;
    }
    // Placeholder: a unit whose auto-rotation faces its gravity well keeps turning by it instead, with
    // the auto-rotation definitions of the structures.
    Vector3 heading = pOrder != nullptr ? pOrder->GetLastKnownFormationDirection()
                                        : ISpatial::GetEntityBasis(m_pUnit).rotation.GetForward();
    const Entity* const pWell = IChild::GetEntityOrbitBody(m_pUnit);
    if (pWell != nullptr && pWell != m_pUnit)
    {
        const Vector3& up = ISpatial::GetEntityBasis(pWell).rotation.GetUp();
        heading -= up * Vector3::GetDot(heading, up);
    }
    pMove->FaceDirection(heading);
}

} // namespace Yarv
