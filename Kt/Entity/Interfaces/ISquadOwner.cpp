/*
 * Keeps a carrier's squads in step with what was requested: it takes requests by squad type, makes
 * or scuttles squads until their number fits, and builds their fighters over time. The request
 * calls only change a count per type; Update later compares that count with the squads present and
 * acts on the difference. A squad held by the carrier stands in two lists, the overall one and the
 * one of its type, and AddSquad and RemoveSquad change both together. Illusion fighters and
 * temporary squads are made at once, without construction time or antimatter cost. Further calls
 * dock, recall and relaunch the squads, mainly around a hyperspace jump.
 */
#include "Kt/Entity/Interfaces/ISquadOwner.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PointInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cstdio>

namespace Yarv
{

namespace
{

// Indexed directly by the CanAddSquadRequest value, so the order of the entries has to follow that
// enum.
const wchar_t* const CAN_ADD_SQUAD_REQUEST_STRING_IDS[] = {
    L"IDS_CANADDSQUADREQUEST_CANADD",
    L"IDS_CANADDSQUADREQUEST_SQUADTYPEUNAVAILABLE",
    L"IDS_CANADDSQUADREQUEST_NOTENOUGHCOMMANDPOINTS",
    L"IDS_CANADDSQUADREQUEST_RESEARCHPREREQUISITESNOTMET",
};

const wchar_t* const HANGAR_POINT_NAME = L"Hangar";

// Asks for the mesh to be loaded before looking at it. Null covers a carrier without a mesh part,
// without a mesh, or with one that is still not loaded; the callers treat all three as having no
// hangar points.
const Mesh* GetHangarMesh(const Entity& carrier)
{
    const IMesh* const pMesh = carrier.GetIMeshPtr();
    const Mesh* const pData = pMesh != nullptr ? pMesh->GetMesh() : nullptr;
    CombatMesh::EnsureLoaded(pData);
    return pData != nullptr && pData->GetData().isLoaded ? pData : nullptr;
}

int CountHangarPoints(const Mesh& mesh)
{
    int count = 0;
    for (int i = 0; i < mesh.GetNumMeshPoints(); ++i)
    {
        count += String::IsEqual(mesh.GetMeshPoint(i).m_DataString.GetText(), HANGAR_POINT_NAME) ? 1 : 0;
    }
    return count;
}

// The index of the mesh point that is the carrier's index-th hangar point; -1 for none.
int FindHangarMeshPoint(const Mesh& mesh, int hangarIndex)
{
    // Counts only the matching points on the way. With mesh points Other, Hangar, Other, Hangar, a
    // hangarIndex of 0 gives 1 and a hangarIndex of 1 gives 3. A negative index matches nothing
    // and ends in -1.
    int found = 0;
    for (int i = 0; i < mesh.GetNumMeshPoints(); ++i)
    {
        if (String::IsEqual(mesh.GetMeshPoint(i).m_DataString.GetText(), HANGAR_POINT_NAME))
        {
            if (found == hangarIndex)
            {
                return i;
            }
            ++found;
        }
    }
    return -1;
}

// A squad without a scuttle part counts as not scuttling, so it still gets fighters built.
bool IsSquadScuttling(const Entity* pSquad)
{
    const IScuttle* const pScuttle = pSquad->GetIScuttlePtr();
    return pScuttle != nullptr && pScuttle->IsScuttled();
}

} // namespace

const wchar_t* CanAddSquadRequest::GetStringID(int value)
{
    // The range is tested again after the assert so that the table is not read out of bounds where
    // an assert lets execution go on; the caller then gets null.
    ASSERT_TEXT(value >= 0 && value < Count, L"false");
    return value >= 0 && value < Count ? CAN_ADD_SQUAD_REQUEST_STRING_IDS[value] : nullptr;
}

// The slot number is part of each label, and a slot's squad definition comes before its cost. Save
// writes the same labels in the same order, so the two have to be changed together.
void ISquadOwnerDefinition::Load(Archive& archive)
{
    for (int i = 0; i < SQUAD_TYPE_COUNT; ++i)
    {
        wchar_t label[64];
        std::swprintf(label, 64, L"squadTypeEntityDef:%d", i);
        squadTypeEntityDef[i].Read(label, archive);
        std::swprintf(label, 64, L"squadAntiMatterCost:%d", i);
        archive.ReadFloat(label, squadAntiMatterCost[i]);
    }
}

void ISquadOwnerDefinition::Save(Archive& archive) const
{
    for (int i = 0; i < SQUAD_TYPE_COUNT; ++i)
    {
        wchar_t label[64];
        std::swprintf(label, 64, L"squadTypeEntityDef:%d", i);
        squadTypeEntityDef[i].Write(label, archive);
        std::swprintf(label, 64, L"squadAntiMatterCost:%d", i);
        archive.WriteFloat(label, squadAntiMatterCost[i]);
    }
}

void SquadTypeInfo::Load(Archive& archive)
{
    // Emptied first so that squads from before the load do not stay among the loaded ones.
    squads.Clear();
    ArchivableEntityPtrList<EntityList> list(&squads, L"numSquads");
    list.Load(archive);
    archive.ReadInt(L"numRequested", m_NumRequested);
}

void SquadTypeInfo::Save(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> list(&squads, L"numSquads");
    list.Save(archive);
    archive.WriteInt(L"numRequested", m_NumRequested);
}

// Covers the same two things that Save writes, the squads and the requested number. A new saved
// field that affects the simulation belongs here as well.
CheckSum SquadTypeInfo::GetCheckSum() const
{
    return CheckSum::FromEntityList(squads) + CheckSum(m_NumRequested);
}

// Searches in list order, so the squad added earliest is preferred. Null means that the type has
// no squads or that they are all full.
Entity* SquadTypeInfo::GetFirstNonFullSquad() const
{
    for (EntityList::ConstIterator i = squads.Begin(); i != squads.End(); ++i)
    {
        const ISquad* const pSquad = (*i)->GetISquadPtr();
        if (pSquad != nullptr && !pSquad->IsFull())
        {
            return *i;
        }
    }
    return nullptr;
}

// The definition is held by pointer and not deleted here, so it has to outlive this part. A null
// definition is tolerated: no squad type is then valid.
ISquadOwner::ISquadOwner(Entity* pOwner, const ISquadOwnerDefinition* pDefinition)
    : EntityInterface(pOwner), m_pDefinition(pDefinition)
{
}

// The carrier's release has let its squads go already; a reference carrier never had any.
ISquadOwner::~ISquadOwner()
{
    ASSERT_TEXT(m_Squads.Size() == 0, L"m_squads.Size() == 0");
}

// Accepts null and entities without a hangar, and answers false for both.
bool ISquadOwner::CanEntityHaveSquads(const Entity* pEntity)
{
    const ISquadOwner* const pHangar = pEntity != nullptr ? pEntity->GetISquadOwnerPtr() : nullptr;
    return pHangar != nullptr && pHangar->AreSquadsAvailable();
}

// An index outside the type range, such as -1, selects the squads of all types. The results are
// appended, so whatever the vector held before stays in it.
void ISquadOwner::GetSquads(int squadTypeIndex, std::vector<Entity*>& squads) const
{
    if (squadTypeIndex < 0 || squadTypeIndex >= SQUAD_TYPE_COUNT)
    {
        for (EntityList::ConstIterator i = m_Squads.Begin(); i != m_Squads.End(); ++i)
        {
            squads.push_back(*i);
        }
        return;
    }
    const EntityList& list = m_SquadTypes[squadTypeIndex].squads;
    for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
    {
        squads.push_back(*i);
    }
}

// A slot may be left without a definition name, so being in range is not enough. The creating and
// requesting code relies on this check before it reads the definition.
bool ISquadOwner::IsSquadTypeValid(int squadTypeIndex) const
{
    return squadTypeIndex >= 0 && squadTypeIndex < SQUAD_TYPE_COUNT && m_pDefinition != nullptr &&
           m_pDefinition->squadTypeEntityDef[squadTypeIndex].IsValid();
}

const EntityDefName& ISquadOwner::GetSquadTypeDefName(int squadTypeIndex) const
{
    // Static because the method returns a reference, which has to stay valid after the call when
    // there is no name to give.
    static const EntityDefName s_None;
    return IsSquadTypeValid(squadTypeIndex) ? m_pDefinition->squadTypeEntityDef[squadTypeIndex] : s_None;
}

// Looks up the reference entity for the carrier's player, not a squad in the galaxy. It is used to
// read a type's properties before any squad of that type exists.
Entity* ISquadOwner::GetSquadTypeReference(int squadTypeIndex) const
{
    if (!IsSquadTypeValid(squadTypeIndex) || EntitySystem::GetActive() == nullptr)
    {
        return nullptr;
    }
    return EntitySystem::GetActive()->GetEntityRef(GetSquadTypeDefName(squadTypeIndex),
                                                   IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner()));
}

SquadTypeInfo& ISquadOwner::GetSquadTypeInfo(int squadTypeIndex)
{
    ASSERT(squadTypeIndex >= 0 && squadTypeIndex < SQUAD_TYPE_COUNT);
    // A reference cannot be null, so an index that gets past the assert falls back to slot 0.
    return m_SquadTypes[squadTypeIndex >= 0 && squadTypeIndex < SQUAD_TYPE_COUNT ? squadTypeIndex : 0];
}

const SquadTypeInfo& ISquadOwner::GetSquadTypeInfo(int squadTypeIndex) const
{
    ASSERT(squadTypeIndex >= 0 && squadTypeIndex < SQUAD_TYPE_COUNT);
    return m_SquadTypes[squadTypeIndex >= 0 && squadTypeIndex < SQUAD_TYPE_COUNT ? squadTypeIndex : 0];
}

SquadTypeInfo* ISquadOwner::GetSquadTypeInfoOfSquad(const Entity* pSquad)
{
    for (int i = 0; i < SQUAD_TYPE_COUNT; ++i)
    {
        // The cast is needed only because the list stores non-const pointers; the squad is not
        // changed.
        if (m_SquadTypes[i].squads.Contains(const_cast<Entity*>(pSquad)))
        {
            return &m_SquadTypes[i];
        }
    }
    ASSERT_TEXT(false, L"info != NULL");
    return nullptr;
}

// The lowest matching slot wins. AddSquad files squads by this result, so a definition named in
// two slots would always be filed under the first of them.
int ISquadOwner::GetSquadTypeIndex(const EntityDefName& squadDefName) const
{
    for (int i = 0; i < SQUAD_TYPE_COUNT; ++i)
    {
        if (IsSquadTypeValid(i) && m_pDefinition->squadTypeEntityDef[i] == squadDefName)
        {
            return i;
        }
    }
    return -1;
}

// Adds up requests, not existing squads, so squads that are still to be made already take up
// command points.
int ISquadOwner::GetTotalNumRequested(UISimulationContext context) const
{
    int total = 0;
    for (int i = 0; i < SQUAD_TYPE_COUNT; ++i)
    {
        total += m_SquadTypes[i].GetNumRequested(context);
    }
    return total;
}

// The checks run in a fixed order and the first failure is reported. With 4 command points, a
// total of 3 requests passes and a total of 4 gives NotEnoughCommandPoints. The research check is
// skipped when there is no player or no reference squad to read prerequisites from, and
// isMessageShown matters only to that check.
CanAddSquadRequest::Enum ISquadOwner::GetCanAddSquadRequest(int squadTypeIndex, bool isMessageShown,
                                                            UISimulationContext context) const
{
    if (!IsSquadTypeValid(squadTypeIndex))
    {
        return CanAddSquadRequest::SquadTypeUnavailable;
    }
    if (GetTotalNumRequested(context) >= GetCommandPoints())
    {
        return CanAddSquadRequest::NotEnoughCommandPoints;
    }
    const IPlayer* const pPlayer = CombatRules::GetOwnerPlayer(GetOwner());
    const Entity* const pReference = GetSquadTypeReference(squadTypeIndex);
    const ISquad* const pSquad = pReference != nullptr ? pReference->GetISquadPtr() : nullptr;
    if (pPlayer != nullptr && pSquad != nullptr &&
        !pPlayer->ArePrerequisitesMet(pSquad->GetSquadDefinition().researchPrerequisites, isMessageShown, false))
    {
        return CanAddSquadRequest::ResearchPrerequisitesNotMet;
    }
    return CanAddSquadRequest::CanAdd;
}

// Only raises the wanted number; the squad itself is made by a later Update. The check is repeated
// here with the simulation's own counts, since a caller may have asked with another context.
void ISquadOwner::AddSquadRequest(int squadTypeIndex)
{
    const bool canAdd =
        GetCanAddSquadRequest(squadTypeIndex, false, UISimulationContext::Simulation) == CanAddSquadRequest::CanAdd;
    ASSERT_TEXT(canAdd, L"GetCanAddSquadRequest(squadTypeIndex, false, UISimulationContext::Simulation) == "
                        L"CanAddSquadRequest::CanAdd");
    if (!canAdd)
    {
        return;
    }
    ++m_SquadTypes[squadTypeIndex].m_NumRequested;
    g_Selection.RefreshIfSelected(GetOwner());
    // Placeholder: the tutorial hears of the request here, with the tutorial.
}

bool ISquadOwner::CanRemoveSquadRequest(int squadTypeIndex, UISimulationContext context) const
{
    return squadTypeIndex >= 0 && squadTypeIndex < SQUAD_TYPE_COUNT &&
           m_SquadTypes[squadTypeIndex].GetNumRequested(context) > 0;
}

// Lowers the wanted number and touches no squad. If that leaves too many, Update has
// ScuttleSurplus deal with them.
void ISquadOwner::RemoveSquadRequest(int squadTypeIndex)
{
    const bool canRemove = CanRemoveSquadRequest(squadTypeIndex, UISimulationContext::Simulation);
    ASSERT_TEXT(canRemove, L"CanRemoveSquadRequest(squadTypeIndex, UISimulationContext::Simulation)");
    if (canRemove)
    {
        --m_SquadTypes[squadTypeIndex].m_NumRequested;
    }
}

// The type slot is found from the squad's definition name, not passed in. A squad already held, of
// a type unknown to this carrier, or without a squad part is left out of both lists, which keeps
// them in agreement.
void ISquadOwner::AddSquad(Entity* pSquad)
{
    ASSERT_TEXT(!m_Squads.Contains(pSquad), L"m_squads.Find(squad) == m_squads.ConstEnd()");
    const int typeIndex = GetSquadTypeIndex(pSquad->GetEntityDef()->GetName());
    ASSERT_TEXT(typeIndex != -1, L"squadTypeIndex != -1");
    if (m_Squads.Contains(pSquad) || typeIndex == -1 || pSquad->GetISquadPtr() == nullptr)
    {
        return;
    }
    m_Squads.PushBack(pSquad);
    m_SquadTypes[typeIndex].squads.PushBack(pSquad);
    pSquad->GetISquadPtr()->AttachToOwner(GetOwner());
    const IMove* const pMove = GetOwner()->GetIMovePtr();
    IOrder* const pSquadOrder = pSquad->GetIOrderPtr();
    // A carrier whose move already has a hyperspace segment calls the new squad in right away, so
    // that it is not left outside.
    if (pMove != nullptr && pMove->GetHyperspaceSegment() != nullptr && pSquadOrder != nullptr)
    {
        pSquadOrder->PushAutoDockOrder();
    }
}

// Unknown squads are ignored. The squad leaves both lists before its owner is cleared, so a nested
// call for the same squad stops at the first check.
void ISquadOwner::RemoveSquad(Entity* pSquad)
{
    if (!m_Squads.Contains(pSquad))
    {
        return;
    }
    m_Squads.Remove(pSquad);
    for (int i = 0; i < SQUAD_TYPE_COUNT; ++i)
    {
        // Which slot holds the squad is not recorded, so each one is tried.
        m_SquadTypes[i].squads.TryRemove(pSquad);
    }
    if (ISquad* const pPart = pSquad->GetISquadPtr())
    {
        // Skipped when the squad has already dropped its carrier, which avoids clearing it a
        // second time.
        if (pPart->GetOwner() != nullptr)
        {
            pPart->SetOwner(nullptr);
        }
    }
}

// Does not check requests or command points; a caller outside Update has to see to that, or the
// next Update may scuttle the squad as surplus. An entity that turns out to have no squad part is
// released again and null is returned.
Entity* ISquadOwner::CreateSquad(int squadTypeIndex)
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    if (pGalaxy == nullptr || !IsSquadTypeValid(squadTypeIndex))
    {
        return nullptr;
    }
    Entity* const pSquad = pGalaxy->CreateEntity(GetSquadTypeDefName(squadTypeIndex));
    if (pSquad == nullptr || pSquad->GetISquadPtr() == nullptr)
    {
        if (pSquad != nullptr)
        {
            pGalaxy->ReleaseEntity(pSquad);
        }
        return nullptr;
    }
    AddSquad(pSquad);
    PlayerStats::CountCreatedEntity(pGalaxy->GetPlayerSystem(), *pSquad);
    return pSquad;
}

// The player is set before hull and shields are filled, so the maxima are read with the owner in
// place. Joining the squad comes last, so the squad receives a fighter that is already complete.
// Parts the fighter lacks are skipped.
void ISquadOwner::SetUpFighter(Entity& squad, Entity& fighter)
{
    if (IPlayerOwned* const pOwned = fighter.GetIPlayerOwnedPtr())
    {
        pOwned->SetPlayerIndex(IPlayerOwned::GetEntityPlayerOwnerIndex(&squad), true);
    }
    if (IDamage* const pDamage = fighter.GetIDamagePtr())
    {
        pDamage->SetCurrentHullPoints(pDamage->GetMaxHullPoints());
        pDamage->SetCurrentShieldPoints(pDamage->GetMaxShieldPoints());
    }
    if (IWeaponOwner* const pWeapons = fighter.GetIWeaponOwnerPtr())
    {
        pWeapons->CreateWeapons(true);
    }
    if (ISquad* const pSquad = squad.GetISquadPtr())
    {
        pSquad->AddFighter(&fighter);
    }
}

namespace
{

// Shared by real and illusion fighters. An entity without a fighter part is released before
// anything refers to it, so the result is either null or a fighter that has been set up in the
// squad.
Entity* CreateFighterOfDefinition(Entity& squad, const EntityDefName& fighterDefName)
{
    Galaxy* const pGalaxy = squad.GetGalaxy();
    if (pGalaxy == nullptr || !fighterDefName.IsValid())
    {
        return nullptr;
    }
    Entity* const pFighter = pGalaxy->CreateEntity(fighterDefName);
    if (pFighter == nullptr || pFighter->GetIFighterPtr() == nullptr)
    {
        if (pFighter != nullptr)
        {
            pGalaxy->ReleaseEntity(pFighter);
        }
        return nullptr;
    }
    ISquadOwner::SetUpFighter(squad, *pFighter);
    PlayerStats::CountCreatedEntity(pGalaxy->GetPlayerSystem(), *pFighter);
    return pFighter;
}

Entity* CreateIllusionFighter(Entity& squad, const EntityDefName& fighterDefName, float expiryTime)
{
    Entity* const pFighter = CreateFighterOfDefinition(squad, fighterDefName);
    if (pFighter != nullptr)
    {
        // The fighter becomes an illusion only after it has joined the squad and been passed to
        // the player's statistics, so both of those steps run before the mark is set.
        pFighter->GetIFighterPtr()->MakeIllusion(expiryTime);
    }
    return pFighter;
}

} // namespace

Entity* ISquadOwner::CreateFighter(Entity* pSquad)
{
    const ISquad* const pPart = pSquad != nullptr ? pSquad->GetISquadPtr() : nullptr;
    return pPart != nullptr ? CreateFighterOfDefinition(*pSquad, pPart->GetSquadDefinition().fighterEntityDef)
                            : nullptr;
}

// Hands the carrier's present player on to its squads, so it has to be called after the carrier's
// own index has changed.
void ISquadOwner::OnOwnerIndexChanged()
{
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner());
    for (EntityList::ConstIterator i = m_Squads.Begin(); i != m_Squads.End(); ++i)
    {
        if (IPlayerOwned* const pOwned = (*i)->GetIPlayerOwnedPtr())
        {
            pOwned->SetPlayerIndex(playerIndex, false);
        }
    }
}

void ISquadOwner::ReleaseSquads()
{
    // Starts from the front each time because RemoveSquad changes the list, which would upset an
    // iterator. It ends because each call takes out the squad it was given. The squads are
    // detached, not destroyed.
    while (m_Squads.Size() > 0)
    {
        RemoveSquad(*m_Squads.Begin());
    }
}

// Only a buff can forbid launching, so a carrier without a buff container may always launch. Code
// that merely polls the state passes false to keep the message from being raised.
bool ISquadOwner::CanLaunchSquads(bool isMessageShown) const
{
    const IBuffContainer* const pBuffs = GetOwner()->GetIBuffContainerPtr();
    if (pBuffs == nullptr || !pBuffs->GetBoolModifier(BuffEntityBoolModifierType::DisableFighterLaunch))
    {
        return true;
    }
    if (isMessageShown)
    {
        PlanetContext::RaiseGameEvent(*GetOwner(), PlanetContext::GetActivePlayerIndex(*GetOwner()),
                                      GameEventType::LaunchSquadsDisabledByDebuff,
                                      L"IDS_GAMEMESSAGE_LAUNCHSQUADSDISABLEDBYDEBUFF");
    }
    return false;
}

// Docks through the squad part directly, without giving an order, unlike the recall before a jump.
void ISquadOwner::DockAllSquads()
{
    for (EntityList::ConstIterator i = m_Squads.Begin(); i != m_Squads.End(); ++i)
    {
        if (ISquad* const pSquad = (*i)->GetISquadPtr())
        {
            pSquad->DockAllFighters();
        }
    }
}

void ISquadOwner::RelaunchAutoDockedSquads()
{
    for (EntityList::ConstIterator i = m_Squads.Begin(); i != m_Squads.End(); ++i)
    {
        IOrder* const pOrder = (*i)->GetIOrderPtr();
        // Only squads called in automatically are sent out again; one under a plain DOCK order
        // stays in the hangar.
        if (pOrder != nullptr && pOrder->GetCurrentOrderType() == OrderType::AUTODOCK)
        {
            pOrder->PushLaunchOrder(IOrder::ClearAndLeaveFormation);
        }
    }
}

// Returns true when the carrier is about to jump or may not launch. Squads are recalled by two
// rules: before a jump each one according to its distance, and under a launch ban all of them
// regardless of distance.
bool ISquadOwner::RecallSquadsBeforeJump()
{
    const IMove* const pMove = GetOwner()->GetIMovePtr();
    const IMove::MoveSegment* const pSegment = pMove != nullptr ? pMove->GetCurrentMoveSegment() : nullptr;
    const bool isJumping = pSegment != nullptr && (pSegment->m_exitGravityWell || pSegment->m_rotateToCharge ||
                                                   pSegment->m_hyperspaceToPosition);
    if (isJumping)
    {
        // A squad is called home once its lead fighter needs longer to reach the carrier than the
        // carrier has left before its jump is charged.
        const IShipPhysics* const pCarrierPhysics = GetOwner()->GetIShipPhysicsPtr();
        const IHyperspace* const pHyperspace = GetOwner()->GetIHyperspacePtr();
        const float carrierTime =
            pCarrierPhysics != nullptr
                ? pCarrierPhysics->GetTimeToReachPosition(IMove::MoveSegment::GetDestinationPosition(*pSegment, false))
                : 0.0f;
        // With a travel time of 20 and a charge-up time of 8 the margin is 12: a lead fighter 12
        // or more away is called in now, while one 5 away may go on until the margin has shrunk to
        // 5. Without ship physics the travel time is 0, so the margin is not positive and the
        // squads are called in at once.
        const float margin = carrierTime - (pHyperspace != nullptr ? pHyperspace->GetChargeUpTime() : 0.0f);
        const GalaxyPosition home = ISpatial::GetEntityPosition(GetOwner());
        for (EntityList::ConstIterator i = m_Squads.Begin(); i != m_Squads.End(); ++i)
        {
            IOrder* const pOrder = (*i)->GetIOrderPtr();
            const ISquad* const pSquad = (*i)->GetISquadPtr();
            const Entity* const pLead = pSquad != nullptr ? pSquad->GetLeadFighter() : nullptr;
            const IShipPhysics* const pLeadPhysics = pLead != nullptr ? pLead->GetIShipPhysicsPtr() : nullptr;
            // Squads already on their way in are left alone, so repeated calls do not pile up dock
            // orders. A squad without a lead fighter has no travel time to compare.
            if (pOrder == nullptr || pLeadPhysics == nullptr || pOrder->GetCurrentOrderType() == OrderType::DOCK ||
                pOrder->GetCurrentOrderType() == OrderType::AUTODOCK)
            {
                continue;
            }
            if (pLeadPhysics->GetTimeToReachPosition(home) >= margin)
            {
                pOrder->PushAutoDockOrder();
            }
        }
    }
    if (CanLaunchSquads(false))
    {
        return isJumping;
    }
    for (EntityList::ConstIterator i = m_Squads.Begin(); i != m_Squads.End(); ++i)
    {
        IOrder* const pOrder = (*i)->GetIOrderPtr();
        if (pOrder != nullptr && pOrder->GetCurrentOrderType() != OrderType::DOCK &&
            pOrder->GetCurrentOrderType() != OrderType::AUTODOCK)
        {
            pOrder->PushAutoDockOrder();
        }
    }
    // While the hangar may not launch, what it recalled stays in.
    return true;
}

// A carrier without squads first gets one of the second type; when that type cannot be made, the
// fighters are not made either.
void ISquadOwner::CreateIllusionFighters(int count, float expiryTime)
{
    if (m_Squads.Size() == 0)
    {
        const bool canAdd =
            GetCanAddSquadRequest(1, false, UISimulationContext::Simulation) == CanAddSquadRequest::CanAdd;
        ASSERT_TEXT(canAdd, L"GetCanAddSquadRequest(1, false, UISimulationContext::Simulation) == "
                            L"CanAddSquadRequest::CanAdd");
        if (!canAdd)
        {
            return;
        }
        // The request has to come with the squad. Without it the type would hold 1 squad against 0
        // requested, and Update would treat the new squad as surplus.
        AddSquadRequest(1);
        CreateSquad(1);
    }
    const int squadCount = m_Squads.Size();
    if (squadCount == 0 || count <= 0)
    {
        return;
    }
    // The fighters are spread as evenly as possible, with the remainder going one each to the
    // first squads. Ten fighters over 3 squads give 3 each and 1 over, so 4, 3 and 3; two over 3
    // squads give 1, 1 and 0.
    const int perSquad = count / squadCount;
    int remainder = count - perSquad * squadCount;
    // A copy, so that changes to the carrier's list while fighters are being created cannot
    // disturb the loop.
    const EntityList squads = m_Squads;
    for (EntityList::ConstIterator i = squads.Begin(); i != squads.End(); ++i)
    {
        const ISquad* const pSquad = (*i)->GetISquadPtr();
        int fighters = perSquad;
        if (remainder > 0)
        {
            ++fighters;
            --remainder;
        }
        for (int n = 0; n < fighters && pSquad != nullptr; ++n)
        {
            CreateIllusionFighter(**i, pSquad->GetSquadDefinition().fighterIllusionEntityDef, expiryTime);
        }
    }
}

// The squad is not put in the carrier's lists, so it uses no request or command point, and Update
// neither refills nor scuttles it. Its illusions are made from the ordinary fighter definition,
// not from the illusion one that CreateIllusionFighters uses.
Entity* ISquadOwner::CreateTemporarySquad(const EntityDefName& squadDefName, float expiryTime)
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    Entity* const pSquad = pGalaxy != nullptr ? pGalaxy->CreateEntity(squadDefName) : nullptr;
    ISquad* const pPart = pSquad != nullptr ? pSquad->GetISquadPtr() : nullptr;
    if (pPart == nullptr)
    {
        if (pSquad != nullptr)
        {
            pGalaxy->ReleaseEntity(pSquad);
        }
        return nullptr;
    }
    // Has to come before the fighters are made, because SetUpFighter copies the player from the
    // squad.
    if (IPlayerOwned* const pOwned = pSquad->GetIPlayerOwnedPtr())
    {
        pOwned->SetPlayerIndex(IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner()), true);
    }
    if (IChild* const pChild = pSquad->GetIChildPtr())
    {
        pChild->SetParent(IChild::GetEntityOrbitBody(GetOwner()));
    }
    PlayerStats::CountCreatedEntity(pGalaxy->GetPlayerSystem(), *pSquad);
    for (int i = 0; i < pPart->GetMaxNumFighters(); ++i)
    {
        CreateIllusionFighter(*pSquad, pPart->GetSquadDefinition().fighterEntityDef, expiryTime);
    }
    // Links the squad to the carrier as an illusion's owner and not through SetOwner, which is for
    // squads the hangar holds.
    pPart->SetIllusionOwner(GetOwner());
    return pSquad;
}

int ISquadOwner::GetNumHangarPoints() const
{
    const Mesh* const pMesh = GetHangarMesh(*GetOwner());
    return pMesh != nullptr ? CountHangarPoints(*pMesh) : 0;
}

// The index counts hangar points only, from 0 to GetNumHangarPoints() - 1. On false, point is left
// as it was.
bool ISquadOwner::GetHangarPoint(int index, PointInfo& point) const
{
    const Mesh* const pMesh = GetHangarMesh(*GetOwner());
    const int meshPoint = pMesh != nullptr ? FindHangarMeshPoint(*pMesh, index) : -1;
    ASSERT_TEXT(meshPoint >= 0, L"index < iSquadOwnerMeshDefData->hangarPointIndices.Size()");
    if (meshPoint < 0)
    {
        return false;
    }
    point = PointInfo(pMesh->GetMeshPoint(meshPoint));
    return true;
}

// The order within a pass matters. Requests are settled first, then each type gets its missing
// squad, sheds its surplus and builds. A squad made in this pass therefore gets build time at
// once, and one just marked for scuttling gets none. A type short of 3 squads needs at least three
// updates to catch up.
void ISquadOwner::Update(float elapsed)
{
    if (!CanBuildSquads())
    {
        return;
    }
    UpdateComputerPlayerRequests();
    for (int type = 0; type < SQUAD_TYPE_COUNT; ++type)
    {
        // One squad per type and update at most: a type whose squad cannot be made would otherwise
        // keep the loop going forever.
        if (m_SquadTypes[type].HasTooFewSquads())
        {
            CreateSquad(type);
        }
        if (m_SquadTypes[type].HasTooManySquads())
        {
            ScuttleSurplus(type);
        }
        BuildFighters(type, elapsed);
    }
}

// For computer-controlled carriers only. The type is drawn before it is known whether it can be
// requested, so the number of draws from the shared simulation stream does not depend on the
// answer.
void ISquadOwner::UpdateComputerPlayerRequests()
{
    if (!PlayerAI::IsUnitAIControlActiveFor(GetOwner()))
    {
        return;
    }
    // Placeholder: a roster member of a mine-building mission trades its requests for mine-laying
    // squads, and mine-laying types are left out below, with the missions and the mine-laying
    // ability list.
    const int type = CombatRules::GetSimulationStream().GetInt(0, SQUAD_TYPE_COUNT - 1);
    // A draw that hits an empty slot or an unresearched type adds nothing; the next update draws
    // again. Once the command points are used up, every draw is refused.
    if (GetCanAddSquadRequest(type, false, UISimulationContext::Simulation) == CanAddSquadRequest::CanAdd)
    {
        AddSquadRequest(type);
    }
}

void ISquadOwner::ScuttleSurplus(int squadTypeIndex)
{
    SquadTypeInfo& info = m_SquadTypes[squadTypeIndex];
    int scuttling = 0;
    for (EntityList::ConstIterator i = info.squads.Begin(); i != info.squads.End(); ++i)
    {
        scuttling += IsSquadScuttling(*i) ? 1 : 0;
    }
    // Squads already scuttling count as gone. Five squads with 3 requested and 1 scuttling give 1,
    // so one more is marked. Five squads with 4 requested and 2 scuttling give -1, so one scuttle
    // is called off.
    int excess = info.squads.Size() - info.m_NumRequested - scuttling;
    for (EntityList::ConstIterator i = info.squads.Begin(); i != info.squads.End(); ++i)
    {
        IScuttle* const pScuttle = (*i)->GetIScuttlePtr();
        if (pScuttle == nullptr)
        {
            continue;
        }
        // ToggleScuttle both starts and stops scuttling, so the present state has to be checked
        // first. Each toggle moves excess one step towards 0, where neither branch applies any
        // more.
        if (!pScuttle->IsScuttled() && excess >= 1)
        {
            pScuttle->ToggleScuttle();
            --excess;
        }
        else if (pScuttle->IsScuttled() && excess < 0)
        {
            pScuttle->ToggleScuttle();
            ++excess;
        }
    }
}

void ISquadOwner::BuildFighters(int squadTypeIndex, float elapsed)
{
    const float cost = m_pDefinition != nullptr ? m_pDefinition->squadAntiMatterCost[squadTypeIndex] : 0.0f;
    // A copy, because CreateFighter runs inside the loop and the type's list might change under
    // the iterator.
    const EntityList squads = m_SquadTypes[squadTypeIndex].squads;
    for (EntityList::ConstIterator i = squads.Begin(); i != squads.End(); ++i)
    {
        ISquad* const pSquad = (*i)->GetISquadPtr();
        if (pSquad == nullptr || pSquad->IsFull() || IsSquadScuttling(*i))
        {
            continue;
        }
        // A progress of exactly 0 means that the next fighter has not been paid for. Its share is
        // spent once, at the start: a cost of 50 for a squad of 10 takes 5 per fighter. If the
        // carrier cannot pay, the squad stays at 0 and tries again next update.
        if (pSquad->GetFighterConstructionProgress() == 0.0f && cost > 0.0f)
        {
            IAntiMatterPool* const pPool = GetOwner()->GetIAntiMatterPoolPtr();
            // The division is sound because a squad with a maximum of 0 counts as full and was
            // skipped above.
            const float perFighter = cost / static_cast<float>(pSquad->GetMaxNumFighters());
            if (!IAntiMatterPool::EntityHasAntiMatterCapacity(GetOwner()) || pPool == nullptr ||
                !pPool->HasAntiMatter(perFighter))
            {
                continue;
            }
            pPool->SpendAntiMatter(perFighter);
        }
        const float constructionTime = pSquad->GetSquadDefinition().fighterConstructionTime;
        float combatFactor = 1.0f;
        const IDamage* const pDamage = GetOwner()->GetIDamagePtr();
        // It is damage to the carrier that slows building, not damage to the squad.
        if (pDamage != nullptr && pDamage->WasDamagedRecently())
        {
            combatFactor =
                ModifierToMultiplier(g_GameplayConstantsSystem.GetDamageData().inCombatFighterBuildRatePenalty);
        }
        // The part of a fighter finished in this update. With 0.5 elapsed, a construction time of
        // 10 and both factors at 1 it is 0.05, or about 20 updates per fighter. A construction
        // time of 0 finishes the fighter at once and avoids the division.
        float rate = constructionTime > 0.0f
                         ? (elapsed / constructionTime) * combatFactor * GetFighterBuildRateMultiplier()
                         : 1.0f;
        const IBuffContainer* const pBuffs = GetOwner()->GetIBuffContainerPtr();
        if (PlanetContext::IsDeveloperToggleOn(L"Instant Build Times") ||
            (pBuffs != nullptr && pBuffs->GetBoolModifier(BuffEntityBoolModifierType::InstantBuildFighters)))
        {
            // Replaces the rate only; the antimatter was already spent above, so instant fighters
            // still cost their share.
            rate = 1.0f;
        }
        const float progress = pSquad->GetFighterConstructionProgress() + rate;
        if (progress >= 1.0f)
        {
            // Reset to exactly 0, dropping what goes beyond 1: 0.98 + 0.05 makes one fighter and
            // the 0.03 is lost. Carrying it over would make the next fighter look paid for. A
            // squad thus gains at most one fighter per update.
            pSquad->SetFighterConstructionProgress(0.0f);
            CreateFighter(*i);
        }
        else
        {
            pSquad->SetFighterConstructionProgress(progress);
        }
    }
}

void ISquadOwner::Load(Archive& archive)
{
    m_Squads.Clear();
    ArchivableEntityPtrList<EntityList> squads(&m_Squads, L"numSquads");
    squads.Load(archive);
    int count = SQUAD_TYPE_COUNT;
    archive.ReadInt(L"numSquadTypes", count);
    // The number of types is fixed in the code, so data with another count cannot be matched to
    // the slots. The archive is marked as failed and the type blocks are not read.
    ASSERT_TEXT(count == SQUAD_TYPE_COUNT, L"elementCount == data->Size()");
    if (count != SQUAD_TYPE_COUNT)
    {
        archive.SetFailed();
        return;
    }
    for (int i = 0; i < SQUAD_TYPE_COUNT; ++i)
    {
        archive.ReadBlock(L"squadTypeInfo", m_SquadTypes[i]);
    }
}

// The overall list and the lists by type are written separately, and Load does not rebuild one
// from the other, so both have to agree when this is called.
void ISquadOwner::Save(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> squads(&m_Squads, L"numSquads");
    squads.Save(archive);
    archive.WriteInt(L"numSquadTypes", SQUAD_TYPE_COUNT);
    for (int i = 0; i < SQUAD_TYPE_COUNT; ++i)
    {
        archive.WriteBlock(L"squadTypeInfo", m_SquadTypes[i]);
    }
}

// Takes in the overall list as well as each type's squads and requests, so a difference between
// the two kinds of list also shows in the sum.
CheckSum ISquadOwner::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromEntityList(m_Squads);
    for (int i = 0; i < SQUAD_TYPE_COUNT; ++i)
    {
        sum += m_SquadTypes[i].GetCheckSum();
    }
    return sum;
}

} // namespace Yarv
