/*
 * Keeps the list of ships that serve a mission and decides when one mission may take a ship from
 * another. A ship also holds a link back to its mission, so AddToRoster and RemoveFromRoster
 * change the list and the link together, then call OnRosterChanged; TakeShip and the other
 * removals go through them. CanTakeShip only answers: TakeShip makes the move without asking it
 * again. Load is the exception, as it fills the list directly.
 */
#include "Kt/Entity/Interfaces/IMission.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Kt/AI/PlayerAttackAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// The attack types of the attack planner that stand for an ally's request, and defence.
constexpr int ATTACK_TYPE_DEFEND_PLANET = 1;
constexpr int ATTACK_TYPE_ALLY_REQUEST_ATTACK = 5;
constexpr int ATTACK_TYPE_ALLY_REQUEST_DEFEND = 6;

// Null for a mission of another type, which is how the tests below skip their attack rules for it.
const IMissionAttackPlanet* GetAttackPlanet(const IMission& mission)
{
    return mission.GetMissionType() == MissionType::AttackPlanet ? mission.GetOwner()->GetIMissionAttackPlanetPtr()
                                                                 : nullptr;
}

// Accepts null as "not a request", so CanTakeShip can pass either mission's attack without
// checking it first.
bool IsAllyRequest(const IMissionAttackPlanet* pAttack)
{
    return pAttack != nullptr && (pAttack->GetAttackType() == ATTACK_TYPE_ALLY_REQUEST_ATTACK ||
                                  pAttack->GetAttackType() == ATTACK_TYPE_ALLY_REQUEST_DEFEND);
}

int GetPirateRaiderIndex(const IMission& mission)
{
    const Galaxy* const pGalaxy = mission.GetOwner()->GetGalaxy();
    const Entity* const pPirates = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetPirateRaiderPlayer() : nullptr;
    return pPirates != nullptr ? IPlayerOwned::GetEntityPlayerOwnerIndex(pPirates) : -1;
}

bool IsOwnedByPirates(const IMission& mission, const Entity* pTarget)
{
    const int pirateIndex = GetPirateRaiderIndex(mission);
    // The -1 check matters when there is no pirate player: without it, a target whose owner index
    // is also -1 would count as pirate property.
    return pTarget != nullptr && pirateIndex != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(pTarget) == pirateIndex;
}

// The ship jumps towards the mission's target, where its player last saw enemy strength.
bool IsJumpingIntoEnemiesAtTarget(const Entity* pShip, const IMission& mission)
{
    const Entity* const pTarget = mission.GetTarget();
    // A ship in normal space is not jumping, wherever it is; one that jumps elsewhere fails the
    // last comparison.
    if (pTarget == nullptr || IHyperspace::IsInNormalSpace(pShip) ||
        IHyperspace::GetEntityOrbitBodyForObserver(pShip, nullptr, true) != pTarget)
    {
        return false;
    }
    const IOrbitBody* const pBody = pTarget->GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pInfo =
        pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(mission.GetPlayerOwnerIndex()) : nullptr;
    // A target that is no orbit body, or of which the player has no record, counts as free of
    // enemies.
    return pInfo != nullptr && pInfo->GetLastDetectedFleetInfoOfEnemyEntities().GetTotalStrength() != 0.0f;
}

} // namespace

void IMissionDefinition::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"missionType", missionType, MissionType::Count, &MissionType::ToString);
}

void IMissionDefinition::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"missionType", missionType, &MissionType::ToString);
}

// The definition is kept by reference, not copied, so it must outlive the mission.
IMission::IMission(Entity* pOwner, const IMissionDefinition& definition)
    : EntityInterface(pOwner), Routine(pOwner), m_Definition(definition)
{
}

IMission::~IMission() = default;

void IMission::Init(int sourcePlayerIndex, int playerOwnerIndex, Entity* pTarget, float priority)
{
    // The roster is left alone. Reset comes through here too, so it clears players and target but
    // drops no ships.
    m_SourcePlayerIndex = sourcePlayerIndex;
    m_PlayerOwnerIndex = playerOwnerIndex;
    m_pTarget = pTarget;
    m_Priority = priority;
}

Entity* IMission::GetPlayerOwner() const
{
    // The index is -1 before Init and again after Reset, so the owner may be asked for only in
    // between.
    ASSERT_TEXT(m_PlayerOwnerIndex != -1, L"playerOwnerIndex != -1");
    const Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    return pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetAnyPlayer(m_PlayerOwnerIndex) : nullptr;
}

void IMission::AddToRoster(Entity* pShip)
{
    ASSERT_TEXT(!m_Roster.Contains(pShip),
                L"Algorithm::Find(roster.ConstBegin(), roster.ConstEnd(), entity) == roster.ConstEnd()");
    const IMove* const pMove = pShip->GetIMovePtr();
    const IChild* const pChild = pShip->GetIChildPtr();
    // Every mission takes a ship only when it may move to the target with enemy planets on the way
    // allowed (an attack fleet fights through them, an expansion ship's route is judged by its
    // mission): the check here is that one, or a ship that passed it would be reported.
    ASSERT_TEXT(m_pTarget == nullptr || pMove == nullptr || pChild == nullptr || pChild->GetParent() == nullptr ||
                    pMove->IsValidMoveTarget(m_pTarget, false, true),
                L"target == NULL || entity->GetIMovePtr() == NULL || entity->GetIChildPtr()->GetParent() == NULL || "
                L"entity->GetIMovePtr()->IsValidMoveTarget(target, false, true)");
    // The ship is in the list and linked before the hook runs, so an override of OnRosterChanged
    // sees the new roster, for example when it asks IsRosterComplete.
    m_Roster.PushBack(pShip);
    if (IMissionRosterMember* const pMember = pShip->GetIMissionRosterMemberPtr())
    {
        pMember->Join(GetOwner());
    }
    OnRosterChanged();
}

void IMission::RemoveFromRoster(Entity* pShip)
{
    EntityList::Iterator found = m_Roster.Begin();
    while (found != m_Roster.End() && *found != pShip)
    {
        ++found;
    }
    ASSERT_TEXT(found != m_Roster.End(), L"iFind != roster.End()");
    // Past the assert, a ship that is not in the roster changes nothing: its link stays as it is
    // and the hook does not run.
    if (found == m_Roster.End())
    {
        return;
    }
    m_Roster.Erase(found);
    if (IMissionRosterMember* const pMember = pShip->GetIMissionRosterMemberPtr())
    {
        pMember->Leave(GetOwner());
    }
    OnRosterChanged();
}

void IMission::RemoveAllFromRoster()
{
    // Starts again from the first ship each time, since the erase ends the life of the node an
    // iterator would stand on. The hook runs once per ship: with three ships it sees 2, 1 and then
    // 0 left.
    while (m_Roster.Size() > 0)
    {
        RemoveFromRoster(*m_Roster.Begin());
    }
}

void IMission::TakeShip(Entity* pShip)
{
    // Leaving comes first so that the old mission's list does not keep a ship that now links
    // elsewhere. A ship that already serves this mission leaves and rejoins at the back, which
    // keeps AddToRoster's duplicate assert quiet.
    if (Entity* const pCurrent = IMissionRosterMember::GetMissionOf(pShip))
    {
        pCurrent->GetIMissionPtr()->RemoveFromRoster(pShip);
    }
    AddToRoster(pShip);
}

void IMission::RemoveIfMember(Entity* pShip)
{
    // Membership is read from the ship's link rather than by searching the roster, so the two must
    // agree: a ship linked here but missing from the list would trip the assert in
    // RemoveFromRoster.
    if (IMissionRosterMember::GetMissionOf(pShip) == GetOwner())
    {
        RemoveFromRoster(pShip);
    }
}

void IMission::OnEntityRemoved(Entity& entity)
{
    RemoveIfMember(&entity);
    if (m_pTarget == &entity)
    {
        m_pTarget = nullptr;
    }
}

bool IMission::IsMissionPreferredTo(const IMission& missionA, const IMission& missionB)
{
    if (missionB.GetPriority() < missionA.GetPriority())
    {
        return true;
    }
    // A done mission can be preferred only by the priority test above; here it yields even when
    // the other one is done too.
    if (missionA.IsDone())
    {
        return false;
    }
    if (missionB.IsDone())
    {
        return true;
    }
    const IMissionAttackPlanet* const pAttackA = GetAttackPlanet(missionA);
    const IMissionAttackPlanet* const pAttackB = GetAttackPlanet(missionB);
    // Targets are compared only within one attack type, as the planner ranks them by the rules of
    // the type it is given.
    if (pAttackA != nullptr && pAttackB != nullptr && pAttackA->GetAttackType() == pAttackB->GetAttackType())
    {
        return PlayerAttackAI::IsTargetPreferredTo(missionA.GetOwner(), missionA.GetPlayerOwnerIndex(),
                                                   pAttackA->GetAttackType(), missionB.GetOwner());
    }
    return false;
}

// Works in three stages: a dead ship is refused and a free one accepted at once; then a ship in
// service needs one reason to move, collected in isCandidate; then the vetoes at the end can still
// refuse it. The want flags name the special roles the caller seeks for the new mission.
bool IMission::CanTakeShip(const Entity* pShip, const IMission& newMission, bool wantBombers, bool wantScouts,
                           bool wantAntiModule, bool wantAntiMine)
{
    if (IDamage::IsEntityDead(pShip))
    {
        return false;
    }
    const Entity* const pCurrentEntity = IMissionRosterMember::GetMissionOf(pShip);
    if (pCurrentEntity == nullptr)
    {
        // None of the later rules apply to a free ship, not even whether the new roster is already
        // complete.
        return true;
    }
    const IMission& current = *pCurrentEntity->GetIMissionPtr();
    const IMissionAttackPlanet* const pCurrentAttack = GetAttackPlanet(current);
    const IMissionAttackPlanet* const pNewAttack = GetAttackPlanet(newMission);
    // False when the ship already serves the new mission, so the next two rules cannot move it
    // from a mission to itself.
    const bool isOtherAttack = pCurrentAttack != nullptr && &current != &newMission;
    const bool isShipNotNeeded = pShip->GetIMissionRosterMemberPtr()->IsNotNeededInCurrentRoster();

    bool isCandidate = false;
    // An attack on pirates, unless an ally asked for it, gives up its ships to a mission that is
    // not aimed at pirates. A new mission without a target counts as such. Priority and roster
    // state play no part.
    if (isOtherAttack && !IsAllyRequest(pCurrentAttack) && IsOwnedByPirates(current, current.GetTarget()) &&
        (newMission.GetTarget() == nullptr || !IsOwnedByPirates(current, newMission.GetTarget())))
    {
        isCandidate = true;
    }
    if (!isCandidate && isOtherAttack)
    {
        // A specialist moves when the new mission seeks its role and its current attack does not.
        // With wantScouts set, a scout leaves an attack whose WantsScout is false, even for a
        // mission of lower priority.
        isCandidate = (wantBombers && IFrigate::IsFrigateThatCanBomb(pShip) && !pCurrentAttack->WantsBombers()) ||
                      (wantScouts && IFrigate::IsScout(pShip) && !pCurrentAttack->WantsScout()) ||
                      (wantAntiModule && IFrigate::IsAntiModule(pShip) && !pCurrentAttack->WantsAntiModule()) ||
                      (wantAntiMine && IFrigate::IsFrigateWithRole(pShip, FrigateRoleType::AntiMine) &&
                       !pCurrentAttack->WantsAntiMine());
    }
    // The ship is already on its way into the new mission's fight, so it may join it. If both
    // missions share player and target, the last test of this method refuses the move again.
    if (!isCandidate && pCurrentAttack != nullptr && pNewAttack != nullptr &&
        IsJumpingIntoEnemiesAtTarget(pShip, newMission))
    {
        isCandidate = true;
    }
    // A preferred mission may take even a needed ship while its own roster is incomplete. Once
    // complete, it may take only a ship that its current mission, itself complete, can spare.
    if (!isCandidate && IsMissionPreferredTo(newMission, current) &&
        (!newMission.IsRosterComplete() || (current.IsRosterComplete() && isShipNotNeeded)))
    {
        isCandidate = true;
    }
    // The last reason needs no preference: an incomplete roster may draw a spare ship from a
    // complete one. By default one ship makes a roster complete, unless the mission type overrides
    // IsRosterComplete.
    if (!isCandidate && !(!newMission.IsRosterComplete() && current.IsRosterComplete() && isShipNotNeeded))
    {
        return false;
    }
    // The vetoes start here and outweigh any reason found above. An attack on pirates, unless an
    // ally asked for it, takes no ship from another mission and so grows only by free ships.
    if (pNewAttack != nullptr && !IsAllyRequest(pNewAttack) && IsOwnedByPirates(newMission, newMission.GetTarget()))
    {
        return false;
    }
    // Helping an ally, in attack or defence, must not strip a planet's defence or a defence
    // already promised to an ally.
    if (IsAllyRequest(pNewAttack) && pCurrentAttack != nullptr &&
        (pCurrentAttack->GetAttackType() == ATTACK_TYPE_DEFEND_PLANET ||
         pCurrentAttack->GetAttackType() == ATTACK_TYPE_ALLY_REQUEST_DEFEND))
    {
        return false;
    }
    // A ship jumping to where its current attack expects enemies stays with that fleet. Missions
    // of other types do not hold their ships this way.
    return !(pCurrentAttack != nullptr && IsJumpingIntoEnemiesAtTarget(pShip, current));
}

void IMission::Load(Archive& archive)
{
    Routine::Load(archive);
    archive.ReadInt(L"playerOwnerIndex", m_PlayerOwnerIndex);
    archive.ReadInt(L"sourcePlayerIndex", m_SourcePlayerIndex);
    archive.ReadFloat(L"priority", m_Priority);
    ArchivableEntityPtr target(&m_pTarget);
    archive.ReadSingleLine(L"target", target);
    // Clearing the list directly sends no Leave to ships that were in it and runs no hook. The
    // ships read next get no Join here either, so this method does not set their links.
    m_Roster.Clear();
    ArchivableEntityPtrList<EntityList> roster(&m_Roster);
    archive.ReadBlock(L"roster", roster);
}

void IMission::Save(Archive& archive) const
{
    // Keys and their order mirror Load, so the two change together. The mission type is not
    // written, since it belongs to the definition given at construction.
    Routine::Save(archive);
    archive.WriteInt(L"playerOwnerIndex", m_PlayerOwnerIndex);
    archive.WriteInt(L"sourcePlayerIndex", m_SourcePlayerIndex);
    archive.WriteFloat(L"priority", m_Priority);
    archive.WriteSingleLine(L"target", ArchivableEntityPtr(&m_pTarget));
    const ArchivableEntityPtrList<EntityList> roster(&m_Roster);
    archive.WriteBlock(L"roster", roster);
}

uint32_t IMission::GetCheckSum() const
{
    // Covers the same fields that Save writes; a new saved field that steers the simulation
    // belongs here too.
    return (CheckSum(Routine::GetCheckSum()) + CheckSum(m_PlayerOwnerIndex) + CheckSum(m_SourcePlayerIndex) +
            CheckSum::FromFloat(m_Priority) + CheckSum::FromEntity(m_pTarget) + CheckSum::FromEntityList(m_Roster))
        .GetBits();
}

std::wstring IMission::GetDebugText() const
{
    const wchar_t* targetName = L"None";
    if (m_pTarget != nullptr)
    {
        const IName* const pName = m_pTarget->GetINamePtr();
        targetName = pName != nullptr ? pName->GetName() : L"non-IName";
    }
    wchar_t line[512];
    String::Format(line, L"Ships: %d Target: %s ID: %d Type: %s Src: %d Priority: %f", m_Roster.Size(), targetName,
                   GetOwner()->GetEntityID(), GetOwner()->GetEntityDef()->GetName().GetText(), m_SourcePlayerIndex,
                   m_Priority);
    // Copies the first line out, because the same buffer is formatted again below.
    std::wstring text = line;
    const IMissionAttackPlanet* const pAttack = GetOwner()->GetIMissionAttackPlanetPtr();
    // An attack adds its assembly state, a raid adds nothing, and the remaining types add their
    // roster size.
    if (GetMissionType() == MissionType::AttackPlanet && pAttack != nullptr)
    {
        const wchar_t* const attackType = AttackMissionType::ToString(pAttack->GetAttackType());
        String::Format(line, L"\n     Obj: %s State: %s IsDoneAssemblyReason: %s IsRosterComplete %s",
                       attackType != nullptr ? attackType : L"Invalid", pAttack->GetStateName(),
                       pAttack->GetAssemblyReasonName(), pAttack->IsAttackRosterComplete() ? L"TRUE" : L"FALSE");
        text += line;
    }
    else if (GetMissionType() != MissionType::AttackPlanet && GetMissionType() != MissionType::Raid)
    {
        String::Format(line, L"\n     Roster Size: %d", m_Roster.Size());
        text += line;
    }
    return text;
}

} // namespace Yarv
