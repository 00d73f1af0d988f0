/*
 * Keeps a formation's ship list and leader, and lays its ships out in slots around that leader.
 * AddShip and RemoveShip change the list together with the link and offset held by the ship's
 * IFormationMember, so both sides agree on who belongs. Neither of them recomputes slots: a caller
 * that changes the membership runs UpdateSlots afterwards, once a leader is set, as SetShips does.
 * The static builders choose a leader, create the formation entity in the galaxy and hand the
 * ships to SetShips, while JoinCompanion extends a formation that already exists.
 */
#include "Kt/Entity/Interfaces/IFormation.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/FormationSlotLayout.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <algorithm>

namespace Yarv
{

namespace
{

constexpr const wchar_t* FORMATION_DEFINITION_NAME = L"Formation";

// Whether a leads before b: capital ships by level, frigates by firepower, capital ships first.
bool IsBetterFormationLeader(const Entity* pA, const Entity* pB)
{
    const ICapitalShip* const pCapitalA = pA->GetICapitalShipPtr();
    const ICapitalShip* const pCapitalB = pB->GetICapitalShipPtr();
    if (pCapitalA != nullptr && pCapitalB != nullptr)
    {
        // Strictly greater, so two ships of equal level compare false both ways; the sort requires
        // that of its comparison, and it leaves ties in list order.
        return pCapitalA->GetExperienceLevel() > pCapitalB->GetExperienceLevel();
    }
    const bool isFrigateA = pA->GetIFrigatePtr() != nullptr;
    const bool isFrigateB = pB->GetIFrigatePtr() != nullptr;
    if (isFrigateA && isFrigateB)
    {
        const IWeaponOwner* const pWeaponsA = pA->GetIWeaponOwnerPtr();
        const IWeaponOwner* const pWeaponsB = pB->GetIWeaponOwnerPtr();
        // A frigate without a weapon part counts as 0 damage per second and so ranks behind one
        // that deals damage.
        const float dpsA = pWeaponsA != nullptr ? pWeaponsA->GetTotalDamagePerSecond() : 0.0f;
        const float dpsB = pWeaponsB != nullptr ? pWeaponsB->GetTotalDamagePerSecond() : 0.0f;
        return dpsA > dpsB;
    }
    if (pCapitalA != nullptr && isFrigateB)
    {
        return true;
    }
    // The same mixed pair in the other order. Without this branch a frigate compared with a
    // capital ship would run into the assert below.
    if (isFrigateA && pCapitalB != nullptr)
    {
        return false;
    }
    // Star bases and modules only join formations beside a companion that leads them; answering
    // false keeps the sort well ordered.
    ASSERT_TEXT(false, L"false");
    return false;
}

// Copies in list order, so that when the lead is handed on, a tie goes to the ship that joined
// earlier.
std::vector<Entity*> GetFormationShipVector(const EntityList& ships)
{
    std::vector<Entity*> result;
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        result.push_back(*i);
    }
    return result;
}

// The weight a ship brings to the group jump decision. A ship that is neither frigate nor capital
// ship weighs 0.
float GetFormationSlotWeight(const Entity* pShip)
{
    if (const IFrigate* const pFrigate = pShip->GetIFrigatePtr())
    {
        return pFrigate->GetDefinition().slotCount;
    }
    if (const ICapitalShip* const pCapitalShip = pShip->GetICapitalShipPtr())
    {
        return pCapitalShip->GetDefinition().slotCount;
    }
    return 0.0f;
}

} // namespace

// The ship must have left its former formation, since a second link would leave it listed in two.
// The offset is zeroed because an old one was measured from another leader; until UpdateSlots
// runs, the ship's slot is the leader's own position. No leader is chosen here.
void IFormation::AddShip(Entity* pShip)
{
    IFormationMember* const pMember = pShip->GetIFormationMemberPtr();
    ASSERT_TEXT(!m_Ships.Contains(pShip), L"ships.Find(ship) == ships.ConstEnd()");
    ASSERT_TEXT(pMember->GetFormation() == nullptr, L"ship->GetIFormationMemberPtr()->GetFormation() == NULL");
    m_Ships.PushBack(pShip);
    pMember->SetFormationLink(GetOwner());
    pMember->SetOffset(Vector3(0.0f, 0.0f, 0.0f));
}

void IFormation::RemoveShip(Entity* pShip, bool releaseWhenEmpty)
{
    IFormationMember* const pMember = pShip->GetIFormationMemberPtr();
    ASSERT_TEXT(pMember->GetFormation() == GetOwner(), L"ship->GetIFormationMemberPtr()->GetFormation() == thisEntity");
    const EntityList::Iterator found = m_Ships.Find(pShip);
    ASSERT_TEXT(found != m_Ships.End(), L"iFind != ships.End()");
    if (found != m_Ships.End())
    {
        m_Ships.Erase(found);
    }
    pMember->SetFormationLink(nullptr);
    pMember->SetOffset(Vector3(0.0f, 0.0f, 0.0f));
    if (m_Ships.Size() > 0)
    {
        // The ship is already out of the list, so it cannot be chosen to succeed itself. The
        // others keep the offsets they had until the next UpdateSlots.
        if (pShip == m_pLeader)
        {
            m_pLeader = GetBestLeader(GetFormationShipVector(m_Ships));
        }
        return;
    }
    m_pLeader = nullptr;
    // Comes last, when list, link and leader are already cleared. Without a galaxy there is
    // nothing to release the entity from.
    if (releaseWhenEmpty && GetOwner()->GetGalaxy() != nullptr)
    {
        GetOwner()->GetGalaxy()->ReleaseEntity(GetOwner());
    }
}

void IFormation::RemoveAllShips(bool releaseWhenEmpty)
{
    // Takes the front ship anew on each pass, because RemoveShip erases the node that an iterator
    // would be standing on.
    while (m_Ships.Size() > 0)
    {
        RemoveShip(*m_Ships.Begin(), releaseWhenEmpty);
    }
}

void IFormation::SetShips(Entity* pLeader, const std::vector<Entity*>& ships)
{
    if (ships.empty())
    {
        RemoveAllShips(true);
        return;
    }
    // Emptied without a release: with true, the formation would be given up as its last old ship
    // left, just before the new ones are added.
    RemoveAllShips(false);
    for (Entity* pShip : ships)
    {
        // Goes through the member instead of AddShip so that a ship first leaves its old
        // formation, which AddShip insists on. A ship listed twice is added once, as the second
        // call finds it already here.
        pShip->GetIFormationMemberPtr()->SetFormation(GetOwner());
    }
    // Only now can the leader be set, since it has to be in the list, and UpdateSlots does nothing
    // without a leader.
    SetLeader(pLeader);
    UpdateSlots();
}

void IFormation::SetLeader(Entity* pLeader)
{
    ASSERT_TEXT(pLeader != nullptr, L"_leader != NULL");
    ASSERT_TEXT(m_Ships.Contains(pLeader), L"ships.Find(_leader) != ships.ConstEnd()");
    m_pLeader = pLeader;
}

void IFormation::UpdateSlots()
{
    if (m_Ships.Size() == 0 || m_pLeader == nullptr)
    {
        return;
    }
    const IOrder* const pLeaderOrder = m_pLeader->GetIOrderPtr();
    const IOrder::OrderSegment* const pSegment =
        pLeaderOrder != nullptr ? pLeaderOrder->GetFirstOrderSegmentWithTarget() : nullptr;
    // The leader's first order with a target gives the facing; without one the formation faces
    // where the leader points.
    const Vector3 direction = m_pLeader->GetIFormationMemberPtr()->GetFormationDirection(pSegment);
    // Taking up from the gravity well keeps the formation level with the well even when the leader
    // banks.
    const Entity* const pWell = IChild::GetEntityOrbitBody(m_pLeader);
    const Vector3 up = pWell != nullptr ? ISpatial::GetEntityBasis(pWell).rotation.GetUp()
                                        : ISpatial::GetEntityBasis(m_pLeader).rotation.GetUp();
    Matrix33 orientation;
    orientation.SetOrientation(direction, up);
    Matrix33 inverse;
    // For a rotation the transpose is the inverse. Multiplying by it turns a displacement in the
    // galaxy into its right, up and forward parts in the formation, the axes in which offsets are
    // stored.
    orientation.GetTranspose(inverse);

    const GalaxyPosition& leaderPosition = ISpatial::GetEntityPosition(m_pLeader);
    std::vector<FormationSlotLayout::Member> members;
    std::vector<Entity*> ships;
    for (EntityList::ConstIterator i = m_Ships.Begin(); i != m_Ships.End(); ++i)
    {
        Entity* const pShip = *i;
        FormationSlotLayout::Member member;
        member.localPosition = GalaxyPosition::Difference(leaderPosition, ISpatial::GetEntityPosition(pShip)) * inverse;
        member.rank = pShip->GetIFormationMemberPtr()->GetFormationRank();
        // Whatever is not a frigate counts as large, so star bases and modules do as well as
        // capital ships.
        member.isLarge = pShip->GetIFrigatePtr() == nullptr;
        member.isLeader = pShip == m_pLeader;
        members.push_back(member);
        ships.push_back(pShip);
    }
    // The two vectors were filled side by side, so offsets[i] belongs to ships[i]; skipping a ship
    // in only one of them would hand slots to the wrong ships.
    const std::vector<Vector3> offsets = FormationSlotLayout::ComputeOffsets(members);
    for (size_t i = 0; i < ships.size(); ++i)
    {
        ships[i]->GetIFormationMemberPtr()->SetOffset(offsets[i]);
    }
}

float IFormation::GetMaxSpeed() const
{
    float slowest = IShipPhysics::LARGEST_FLOAT;
    for (EntityList::ConstIterator i = m_Ships.Begin(); i != m_Ships.End(); ++i)
    {
        const IShipPhysics* const pPhysics = (*i)->GetIShipPhysicsPtr();
        if (pPhysics == nullptr)
        {
            continue;
        }
        const float speed = pPhysics->GetMaxSpeedLinear();
        // Members that cannot move are passed over, or one of them would hold the whole formation
        // at zero. Top speeds of 0, 600 and 450 give 450.
        if (speed > 0.0f && speed < slowest)
        {
            slowest = speed;
        }
    }
    return slowest;
}

bool IFormation::IsReadyForGroupJump(const Entity* pShip) const
{
    const IFormationMember* const pAsking = pShip->GetIFormationMemberPtr();
    // A ship that does not wait for its formation need not look at the others.
    if (pAsking == nullptr || !pAsking->IsMovingWithFormation())
    {
        return true;
    }
    const Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
    if (pWell == nullptr)
    {
        return false;
    }
    std::vector<FormationSlotLayout::JumpReadiness> members;
    for (EntityList::ConstIterator i = m_Ships.Begin(); i != m_Ships.End(); ++i)
    {
        const Entity* const pMember = *i;
        // Ships at another gravity well, or without a hyperspace part, are not counted, so they
        // cannot hold back those that are here.
        if (IChild::GetEntityOrbitBody(pMember) != pWell || pMember->GetIHyperspacePtr() == nullptr)
        {
            continue;
        }
        const IMove* const pMove = pMember->GetIMovePtr();
        const bool isFollowing = pMove != nullptr && pMove->IsFollowing();
        if (isFollowing)
        {
            ASSERT_TEXT(m_pLeader == pShip, L"!following || GetLeader() == ship");
            // A member that is still following has no say in the decision; the leader is counted
            // even while it follows.
            if (pMember != m_pLeader)
            {
                continue;
            }
        }
        FormationSlotLayout::JumpReadiness readiness;
        readiness.weight = GetFormationSlotWeight(pMember);
        // A member already in some hyperspace state stays ready. Otherwise the first ships to go
        // would lower the ready share and hold up the rest.
        readiness.isReady = (pMove != nullptr && pMove->IsAlignedForJump()) ||
                            IHyperspace::GetHyperspaceState(pMember) != IHyperspace::STATE_NONE;
        members.push_back(readiness);
    }
    ASSERT_TEXT(!members.empty(), L"shipsAtPlanet.Size() > 0");
    return FormationSlotLayout::IsReadyForGroupJump(members);
}

Entity* IFormation::GetBestLeader(const std::vector<Entity*>& ships)
{
    if (ships.empty())
    {
        return nullptr;
    }
    // Sorts a copy, because the caller's order later decides the order in which the ships join.
    // Frigates with 40, 55 and 55 damage per second give the first of the two with 55.
    std::vector<Entity*> sorted = ships;
    std::stable_sort(sorted.begin(), sorted.end(), IsBetterFormationLeader);
    return sorted.front();
}

Entity* IFormation::CreateFormation(const std::vector<Entity*>& ships)
{
    if (ships.empty())
    {
        return nullptr;
    }
    // A lone ship gets no formation entity, but it still leaves the one it was in.
    if (ships.size() == 1)
    {
        ships.front()->GetIFormationMemberPtr()->LeaveFormation();
        return nullptr;
    }
    Entity* const pLeader = GetBestLeader(ships);
    Galaxy* const pGalaxy = pLeader->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return nullptr;
    }
    Entity* const pFormation = pGalaxy->CreateEntity(EntityDefName(FORMATION_DEFINITION_NAME));
    IFormation* const pIFormation = pFormation->GetIFormationPtr();
    if (pIFormation == nullptr)
    {
        LOG(L"The \"%s\" definition makes no formation.\n", FORMATION_DEFINITION_NAME);
        return nullptr;
    }
    // The ships may come from different formations; SetShips takes each out of its own, and one
    // that is emptied this way is released.
    pIFormation->SetShips(pLeader, ships);
    return pFormation;
}

Entity* IFormation::JoinCompanion(Entity* pShip, Entity* pCompanion)
{
    if (Entity* const pFormation = IFormationMember::GetEntityFormation(pCompanion))
    {
        IFormation& formation = *pFormation->GetIFormationPtr();
        // Added directly, so the ship must not be in a formation yet. The leader stays the same,
        // and the new layout can move the slots of all members.
        formation.AddShip(pShip);
        formation.UpdateSlots();
        return pFormation;
    }
    Galaxy* const pGalaxy = pCompanion->GetGalaxy();
    Entity* const pFormation =
        pGalaxy != nullptr ? pGalaxy->CreateEntity(EntityDefName(FORMATION_DEFINITION_NAME)) : nullptr;
    if (pFormation == nullptr || pFormation->GetIFormationPtr() == nullptr)
    {
        LOG(L"The \"%s\" definition makes no formation.\n", FORMATION_DEFINITION_NAME);
        return nullptr;
    }
    // The companion leads whatever its kind: a factory module stands where its ships gather.
    pFormation->GetIFormationPtr()->SetShips(pCompanion, {pCompanion, pShip});
    return pFormation;
}

void IFormation::CreateFormationsAtOrbitBodies(const std::vector<Entity*>& ships, std::vector<Entity*>* pFormations)
{
    // Kept in the order first seen, so the formations come out in an order set by the ship list;
    // sorting by pointer could change from run to run. Ships at no well share the null entry and
    // are grouped together.
    std::vector<Entity*> wells;
    for (const Entity* pShip : ships)
    {
        Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
        if (std::find(wells.begin(), wells.end(), pWell) == wells.end())
        {
            wells.push_back(pWell);
        }
    }
    for (const Entity* pWell : wells)
    {
        std::vector<Entity*> here;
        for (Entity* pShip : ships)
        {
            if (IChild::GetEntityOrbitBody(pShip) == pWell)
            {
                here.push_back(pShip);
            }
        }
        // With ships A, B and D at one well and C at another, A, B and D form a formation, while C
        // merely leaves its own and adds nothing to the output.
        Entity* const pFormation = CreateFormation(here);
        if (pFormation != nullptr && pFormations != nullptr)
        {
            pFormations->push_back(pFormation);
        }
    }
}

// Fills the list directly instead of calling AddShip, because each member stores its own link and
// offset. The order of the reads matches Write.
void IFormation::Read(Archive& archive)
{
    m_Ships.Clear();
    ArchivableEntityPtrList<EntityList> ships(&m_Ships);
    archive.ReadBlock(L"ships", ships);
    ArchivableEntityPtr(&m_pLeader).Read(L"leader", archive);
}

void IFormation::Write(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> ships(&m_Ships);
    archive.WriteBlock(L"ships", ships);
    ArchivableEntityPtr(&m_pLeader).Write(L"leader", archive);
}

} // namespace Yarv
