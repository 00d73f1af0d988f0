/*
 * Holds a ship's side of a formation and turns its stored slot into a place in the galaxy.
 * SetFormation is how a ship changes formation: it calls the formation's RemoveShip and AddShip,
 * which in turn write the link and offset kept here. The offset is in the formation's axes, and
 * each query turns it by an orientation worked out afresh, so the slot moves and turns with the
 * leader without being stored again.
 */
#include "Kt/Entity/Interfaces/IFormationMember.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFormation.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Window/Support/HUD.h"

#include <algorithm>

namespace Yarv
{

namespace
{

// Forward in row 2, up in row 1: the leader's up, or its gravity well's up once it is in one.
Matrix33 GetFormationMemberOrientation(const Entity* pLeader, const Vector3& direction)
{
    // The choice of up has to match the one in IFormation::UpdateSlots. That function takes the
    // rotation out of the offsets and this one puts it back, so a difference would tilt the slots.
    const Entity* const pWell = IChild::GetEntityOrbitBody(pLeader);
    const Vector3 up = pWell != nullptr ? ISpatial::GetEntityBasis(pWell).rotation.GetUp()
                                        : ISpatial::GetEntityBasis(pLeader).rotation.GetUp();
    Matrix33 orientation;
    orientation.SetOrientation(direction, up);
    return orientation;
}

} // namespace

void IFormationMemberDefinition::Load(Archive& archive)
{
    archive.ReadInt(L"formationRank", formationRank);
}

void IFormationMemberDefinition::Save(Archive& archive) const
{
    archive.WriteInt(L"formationRank", formationRank);
}

// A rank of 7 gives 3 and a rank of -2 gives 0; without a definition the answer is 0.
int IFormationMember::GetFormationRank() const
{
    // A rank outside the four rows of the layout is taken as the nearest row.
    return m_pFormationMemberDefinition != nullptr ? std::clamp(m_pFormationMemberDefinition->formationRank, 0, 3) : 0;
}

Entity* IFormationMember::GetFormationLeader() const
{
    const IFormation* const pFormation = m_pFormation != nullptr ? m_pFormation->GetIFormationPtr() : nullptr;
    return pFormation != nullptr ? pFormation->GetLeader() : nullptr;
}

void IFormationMember::SetFormation(Entity* pFormation)
{
    // Leaving and rejoining the same formation would zero the offset, move the ship to the end of
    // the list and could release the formation in between. Null to null ends here too.
    if (pFormation == m_pFormation)
    {
        return;
    }
    if (m_pFormation != nullptr)
    {
        // Before AddShip, which expects a ship without a formation. The link is cleared by
        // RemoveShip, not here.
        m_pFormation->GetIFormationPtr()->RemoveShip(GetOwner(), true);
    }
    if (pFormation != nullptr)
    {
        pFormation->GetIFormationPtr()->AddShip(GetOwner());
    }
}

void IFormationMember::SetMoveWithFormation(bool isEnabled)
{
    m_MoveWithFormation = isEnabled;
    g_HUD.RebuildActionGrid();
}

Vector3 IFormationMember::GetFormationDirection(const IOrder::OrderSegment* pSegment) const
{
    if (pSegment != nullptr)
    {
        return pSegment->formationDirection;
    }
    return ISpatial::GetEntityBasis(GetOwner()).rotation.GetForward();
}

Vector3 IFormationMember::GetSlotWorldOffset(const IOrder::OrderSegment* pSegment) const
{
    const Entity* const pLeader = GetFormationLeader();
    const Vector3 direction = GetFormationDirection(pSegment);
    // Without a leader the owner stands in for it, so an orientation can still be built.
    const Matrix33 orientation = GetFormationMemberOrientation(pLeader != nullptr ? pLeader : GetOwner(), direction);
    // The reverse of the step in UpdateSlots: an offset of (50, 0, -200) becomes 50 along the
    // cross axis and 200 backwards along forward.
    return orientation.GetCross() * m_Offset.x + orientation.GetUp() * m_Offset.y +
           orientation.GetForward() * m_Offset.z;
}

Vector3 IFormationMember::GetSlotWorldOffset() const
{
    const Entity* const pLeader = GetFormationLeader();
    const IOrder* const pOrder = pLeader != nullptr ? pLeader->GetIOrderPtr() : nullptr;
    // Asks for the leader's order, not the member's own, so that members turn their slots to one
    // common facing while the leader has a target.
    return GetSlotWorldOffset(pOrder != nullptr ? pOrder->GetFirstOrderSegmentWithTarget() : nullptr);
}

GalaxyPosition IFormationMember::GetSlotPosition() const
{
    const Entity* const pLeader = GetFormationLeader();
    if (pLeader == nullptr)
    {
        return ISpatial::GetEntityPosition(GetOwner());
    }
    return ISpatial::GetEntityPosition(pLeader) + GetSlotWorldOffset();
}

Entity* IFormationMember::GetEntityFormation(const Entity* pEntity)
{
    const IFormationMember* const pMember = pEntity != nullptr ? pEntity->GetIFormationMemberPtr() : nullptr;
    return pMember != nullptr ? pMember->GetFormation() : nullptr;
}

Entity* IFormationMember::GetEntityFormationLeader(const Entity* pEntity)
{
    const IFormationMember* const pMember = pEntity != nullptr ? pEntity->GetIFormationMemberPtr() : nullptr;
    return pMember != nullptr ? pMember->GetFormationLeader() : nullptr;
}

bool IFormationMember::IsEntityFormationFollower(const Entity* pEntity)
{
    const Entity* const pLeader = GetEntityFormationLeader(pEntity);
    // The leader itself and a ship without a formation both answer false.
    return pLeader != nullptr && pLeader != pEntity;
}

void IFormationMember::Load(Archive& archive)
{
    // Restores the link as it was saved, without AddShip, since the formation stores its own ship
    // list.
    ArchivableEntityPtr(&m_pFormation).Read(L"formation", archive);
    archive.ReadBool(L"moveWithFormation", m_MoveWithFormation);
    archive.ReadVector3(L"offset", m_Offset);
}

void IFormationMember::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_pFormation).Write(L"formation", archive);
    archive.WriteBool(L"moveWithFormation", m_MoveWithFormation);
    archive.WriteVector3(L"offset", m_Offset);
}

CheckSum IFormationMember::GetCheckSum() const
{
    // Covers what can change during play; the rank comes from the definition and is left out.
    return CheckSum::FromEntity(m_pFormation) + CheckSum::FromBool(m_MoveWithFormation) +
           CheckSum::FromVector3(m_Offset);
}

} // namespace Yarv
