/*
 * Holds a ship's link to the mission it serves. Joining expects no current mission and leaving
 * expects the very mission being left, so a ship changes missions by leaving first and joining
 * afterwards. Both steps also set the ship's automatic attacks to the gravity well range. The
 * static lookups accept a null ship or one without this part and then answer null or false.
 */
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

namespace Yarv
{

namespace
{

void SetGravityWellAutoAttack(Entity* pShip)
{
    if (IAttacker* const pAttacker = pShip->GetIAttackerPtr())
    {
        pAttacker->SetAutoAttackRange(AutoAttackRange::GravityWell);
    }
}

} // namespace

void IMissionRosterMember::Join(Entity* pMission)
{
    ASSERT_TEXT(m_pMission == nullptr, L"m_pMission == NULL");
    m_pMission = pMission;
    m_IsNotNeededInCurrentRoster = false;
    SetGravityWellAutoAttack(GetOwner());
}

void IMissionRosterMember::Leave(Entity* pMission)
{
    ASSERT_TEXT(m_pMission == pMission, L"m_pMission == pMission");
    m_pMission = nullptr;
    // A ship in no mission carries true, the same value as a new part, so the flag says something
    // about a roster only while m_pMission is set.
    m_IsNotNeededInCurrentRoster = true;
    SetGravityWellAutoAttack(GetOwner());
}

bool IMissionRosterMember::IsInMission(const Entity* pShip)
{
    return GetMissionOf(pShip) != nullptr;
}

Entity* IMissionRosterMember::GetMissionOf(const Entity* pShip)
{
    const IMissionRosterMember* const pMember = pShip != nullptr ? pShip->GetIMissionRosterMemberPtr() : nullptr;
    return pMember != nullptr ? pMember->m_pMission : nullptr;
}

void IMissionRosterMember::LoadRosterMember(Archive& archive)
{
    ArchivableEntityPtr mission(&m_pMission);
    archive.ReadSingleLine(L"Mission", mission);
    archive.ReadBool(L"isNotNeededInCurrentRoster", m_IsNotNeededInCurrentRoster);
}

void IMissionRosterMember::SaveRosterMember(Archive& archive) const
{
    archive.WriteSingleLine(L"Mission", ArchivableEntityPtr(&m_pMission));
    archive.WriteBool(L"isNotNeededInCurrentRoster", m_IsNotNeededInCurrentRoster);
}

CheckSum IMissionRosterMember::GetRosterMemberCheckSum() const
{
    return CheckSum::FromEntity(m_pMission) + CheckSum::FromBool(m_IsNotNeededInCurrentRoster);
}

} // namespace Yarv
