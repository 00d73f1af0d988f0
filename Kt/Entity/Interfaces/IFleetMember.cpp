#include "Kt/Entity/Interfaces/IFleetMember.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

#include <algorithm>

namespace Yarv
{

Entity* IFleetMember::GetFleetLeader() const
{
    return m_pFleet != nullptr && m_pFleet->GetIFleetPtr() != nullptr ? m_pFleet->GetIFleetPtr()->GetLeader() : nullptr;
}

bool IFleetMember::IsFleetLeader() const
{
    return m_pFleet != nullptr && GetFleetLeader() == GetOwner();
}

bool IFleetMember::IsFleetFollower() const
{
    return m_pFleet != nullptr && GetFleetLeader() != GetOwner();
}

void IFleetMember::SetFleet(Entity* pFleet)
{
    if (pFleet == m_pFleet)
    {
        return;
    }
    if (m_pFleet != nullptr)
    {
        m_pFleet->GetIFleetPtr()->RemoveShip(GetOwner(), true);
    }
    if (pFleet != nullptr)
    {
        pFleet->GetIFleetPtr()->AddShip(GetOwner());
    }
}

Entity* IFleetMember::GetEntityFleet(const Entity* pEntity)
{
    const IFleetMember* const pMember = pEntity != nullptr ? pEntity->GetIFleetMemberPtr() : nullptr;
    return pMember != nullptr ? pMember->GetFleet() : nullptr;
}

Entity* IFleetMember::GetEntityFleetLeader(const Entity* pEntity)
{
    const IFleetMember* const pMember = pEntity != nullptr ? pEntity->GetIFleetMemberPtr() : nullptr;
    return pMember != nullptr ? pMember->GetFleetLeader() : nullptr;
}

bool IFleetMember::IsEntityFleetFollower(const Entity* pEntity)
{
    const IFleetMember* const pMember = pEntity != nullptr ? pEntity->GetIFleetMemberPtr() : nullptr;
    return pMember != nullptr && pMember->IsFleetFollower();
}

void IFleetMember::LeaveEntityFleet(Entity* pEntity)
{
    if (IFleetMember* const pMember = pEntity != nullptr ? pEntity->GetIFleetMemberPtr() : nullptr)
    {
        pMember->LeaveFleet();
    }
}

void IFleetMember::DetachFromFleets(const std::vector<Entity*>& ships, const Entity* pTarget)
{
    const Entity* const pTargetWell = pTarget != nullptr ? IChild::GetEntityOrbitBody(pTarget) : nullptr;
    for (Entity* pShip : ships)
    {
        const Entity* const pLeader = GetEntityFleetLeader(pShip);
        if (pLeader == nullptr || std::find(ships.begin(), ships.end(), pLeader) != ships.end())
        {
            continue;
        }
        if (pTarget == nullptr || IChild::GetEntityOrbitBody(pLeader) != pTargetWell)
        {
            LeaveEntityFleet(pShip);
        }
    }
}

bool IFleetMember::AreAllInOneFleet(const std::vector<Entity*>& ships)
{
    if (ships.size() < 2)
    {
        return true;
    }
    const Entity* const pLeader = GetEntityFleetLeader(ships.front());
    return pLeader != nullptr &&
           std::all_of(ships.begin(), ships.end(),
                       [pLeader](const Entity* pShip) { return GetEntityFleetLeader(pShip) == pLeader; });
}

bool IFleetMember::AreAllFleetLeadersIncluded(const std::vector<Entity*>& ships)
{
    if (ships.size() < 2)
    {
        return true;
    }
    return std::all_of(ships.begin(), ships.end(),
                       [&ships](const Entity* pShip)
                       {
                           const Entity* const pLeader = GetEntityFleetLeader(pShip);
                           return pLeader != nullptr && std::find(ships.begin(), ships.end(), pLeader) != ships.end();
                       });
}

void IFleetMember::Load(Archive& archive)
{
    ArchivableEntityPtr(&m_pFleet).Read(L"fleet", archive);
    archive.ReadBool(L"isAutoJoinFleetEnabled", m_IsAutoJoinFleetEnabled);
}

void IFleetMember::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_pFleet).Write(L"fleet", archive);
    archive.WriteBool(L"isAutoJoinFleetEnabled", m_IsAutoJoinFleetEnabled);
}

CheckSum IFleetMember::GetCheckSum() const
{
    return CheckSum::FromEntity(m_pFleet) + CheckSum::FromBool(m_IsAutoJoinFleetEnabled);
}

} // namespace Yarv
