/*
 * Keeps the list of one player's missions and takes each from creation to release. The Create
 * methods make a mission entity in the owner's galaxy, list it, initialise it and, except for the
 * plain CreateMission, start it at once. Update sorts the list by preference, runs each mission
 * that is not done and hands the done ones to RemoveMission, which ends and releases them.
 * Finishing a mission elsewhere therefore leaves it listed until a later Update. Entities that
 * leave the game are reported through OnEntityRemoved, so that the missions can let go of them.
 */
#include "Kt/AI/MissionManagement.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/AI/PlayerAttackAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IMissionRaid.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"

#include <vector>

namespace Yarv
{

namespace
{

// Limits the text of GetDebugText, not the number of missions that may run.
constexpr int MAX_DEBUG_MISSIONS = 21;

// A stable merge sort by IsMissionPreferredTo. The rule is no strict order (a running mission of
// lower priority and a done one of higher priority each come first by it), so the sort is written
// out here: every machine merges the same way, whatever its standard library.
void MergeSort(std::vector<Entity*>& missions, std::vector<Entity*>& scratch, size_t first, size_t last)
{
    // Ranges of no or one element are already sorted, which also covers an empty mission list.
    if (last - first < 2)
    {
        return;
    }
    const size_t middle = first + (last - first) / 2;
    MergeSort(missions, scratch, first, middle);
    MergeSort(missions, scratch, middle, last);
    size_t left = first;
    size_t right = middle;
    size_t out = first;
    while (left < middle && right < last)
    {
        const IMission& leftMission = *missions[left]->GetIMissionPtr();
        const IMission& rightMission = *missions[right]->GetIMissionPtr();
        // The right one goes first just when it is preferred to the left one; otherwise the left
        // one is taken, which keeps equal missions in their earlier order.
        scratch[out++] =
            IMission::IsMissionPreferredTo(rightMission, leftMission) ? missions[right++] : missions[left++];
    }
    while (left < middle)
    {
        scratch[out++] = missions[left++];
    }
    while (right < last)
    {
        scratch[out++] = missions[right++];
    }
    // The merged range goes back into the list, because the calling level merges from there and
    // not from the scratch space.
    for (size_t i = first; i < last; ++i)
    {
        missions[i] = scratch[i];
    }
}

} // namespace

MissionManagement::~MissionManagement() = default;

// Lists and initialises a mission but does not start it, so a caller can still set it up; the
// caller must then call Start. Returns null without an owner or galaxy, or when the definition
// yields an entity that is no mission.
Entity* MissionManagement::CreateMission(const EntityDefName& defName, Entity* pTarget, float priority,
                                         int sourcePlayerIndex)
{
    Galaxy* const pGalaxy = m_pOwner != nullptr ? m_pOwner->GetOwner()->GetGalaxy() : nullptr;
    if (pGalaxy == nullptr)
    {
        return nullptr;
    }
    Entity* const pMission = pGalaxy->CreateEntity(defName);
    IMission* const pIMission = pMission->GetIMissionPtr();
    ASSERT_TEXT(pIMission != nullptr, L"pMission->GetIMissionPtr() != NULL");
    if (pIMission == nullptr)
    {
        // The entity is not listed yet, so nothing else here would release it.
        pGalaxy->ReleaseEntity(pMission);
        return nullptr;
    }
    m_Missions.PushBack(pMission);
    // The source player and the owner are passed separately: a mission can be run by this player
    // on behalf of another.
    pIMission->Init(sourcePlayerIndex, m_pOwner->GetIndex(), pTarget, priority);
    return pMission;
}

Entity* MissionManagement::CreateMission(const EntityDefName& defName, Entity* pTarget, float priority)
{
    // Without an owner the index is -1, which goes no further, since the other overload then
    // returns null.
    return CreateMission(defName, pTarget, priority, m_pOwner != nullptr ? m_pOwner->GetIndex() : -1);
}

Entity* MissionManagement::CreateAndStart(const wchar_t* defName, Entity* pTarget, float priority)
{
    Entity* const pMission = CreateMission(EntityDefName(defName), pTarget, priority);
    // A mission that was created proves that there is an owner, so the log line can use it
    // unchecked.
    if (pMission != nullptr)
    {
        IMission& mission = *pMission->GetIMissionPtr();
        LOG(L"AI %s: mission %d %s started (target %d, priority %.1f).\n", m_pOwner->GetDebugName().c_str(),
            pMission->GetEntityID(), MissionType::ToString(mission.GetMissionType()),
            pTarget != nullptr ? pTarget->GetEntityID() : -1, priority);
        mission.Start();
    }
    return pMission;
}

// Neither this nor the creators below look for an existing mission with the same target;
// MissionCreators does that through FindMission before it calls them.
Entity* MissionManagement::CreateCaptureResourcesMission(Entity* pPlanet)
{
    return CreateAndStart(L"MissionCaptureResources", pPlanet, PRIORITY_CAPTURE_RESOURCES);
}

Entity* MissionManagement::CreateColonizeMission(Entity* pPlanet)
{
    return CreateAndStart(L"MissionColonize", pPlanet, PRIORITY_COLONIZE);
}

Entity* MissionManagement::CreateBuildStarBaseMission(Entity* pWell)
{
    return CreateAndStart(L"MissionBuildStarBase", pWell, PRIORITY_BUILD_STAR_BASE);
}

Entity* MissionManagement::CreateBuildMinesMission(Entity* pWell)
{
    return CreateAndStart(L"MissionBuildMines", pWell, PRIORITY_BUILD_MINES);
}

Entity* MissionManagement::CreateFosterRelationshipsMission(Entity* pTarget)
{
    return CreateAndStart(L"MissionFosterRelationships", pTarget, PRIORITY_FOSTER_RELATIONSHIPS);
}

Entity* MissionManagement::CreateExploreMission()
{
    // There is no target to tell explore missions apart, so they are counted by type rather than
    // looked up by planet.
    return CreateAndStart(L"MissionExplore", nullptr, PRIORITY_EXPLORE);
}

Entity* MissionManagement::CreateAttackPlanetMission(int attackType, Entity* pTarget, int sourcePlayerIndex,
                                                     bool skipTargetValidity)
{
    if (m_pOwner == nullptr)
    {
        return nullptr;
    }
    // The priority depends on the target and the attack type, unlike the fixed ones above.
    const float priority = PlayerAttackAI::GetAttackPriority(pTarget, *m_pOwner, attackType);
    // A source of -1 stands for the owner itself.
    const int source = sourcePlayerIndex != -1 ? sourcePlayerIndex : m_pOwner->GetIndex();
    Entity* const pMission = CreateMission(EntityDefName(L"MissionAttackPlanet"), pTarget, priority, source);
    if (pMission == nullptr)
    {
        return nullptr;
    }
    // The attack type and the validity flag must be set before Start, so that the mission starts
    // with them. This is why CreateAndStart, which starts at once, is not used here.
    if (IMissionAttackPlanet* const pAttack = pMission->GetIMissionAttackPlanetPtr())
    {
        pAttack->SetAttackType(attackType);
        pAttack->SetSkipTargetValidity(skipTargetValidity);
    }
    LOG(L"AI %s: mission %d AttackPlanet (%s) started (target %d, priority %.1f).\n", m_pOwner->GetDebugName().c_str(),
        pMission->GetEntityID(), AttackMissionType::ToString(attackType),
        pTarget != nullptr ? pTarget->GetEntityID() : -1, priority);
    pMission->GetIMissionPtr()->Start();
    return pMission;
}

Entity* MissionManagement::CreateRaidMission(int sourcePlayerIndex, Entity* pTarget, Entity* pReturnPlanet,
                                             bool isPirateQuest)
{
    // As for attacks, -1 means that the owner is its own source.
    const int source = sourcePlayerIndex != -1 ? sourcePlayerIndex : m_pOwner->GetIndex();
    Entity* const pMission = CreateMission(EntityDefName(L"MissionRaid"), pTarget, PRIORITY_RAID, source);
    if (pMission == nullptr)
    {
        return nullptr;
    }
    LOG(L"AI %s: mission %d Raid started (target %d, priority %.1f).\n", m_pOwner->GetDebugName().c_str(),
        pMission->GetEntityID(), pTarget != nullptr ? pTarget->GetEntityID() : -1, PRIORITY_RAID);
    pMission->GetIMissionPtr()->Start();
    if (IMissionRaid* const pRaid = pMission->GetIMissionRaidPtr())
    {
        pRaid->SetReturnPlanet(pReturnPlanet);
        pRaid->SetIsPirateQuest(isPirateQuest);
    }
    return pMission;
}

void MissionManagement::Update()
{
    std::vector<Entity*> order;
    order.reserve(static_cast<size_t>(m_Missions.Size()));
    for (EntityList::ConstIterator it = m_Missions.Begin(); it != m_Missions.End(); ++it)
    {
        order.push_back(*it);
    }
    std::vector<Entity*> scratch(order.size());
    MergeSort(order, scratch, 0, order.size());
    // The list itself takes the sorted order, so until the next Update the lookups, the debug text
    // and a save go through the missions in that order.
    m_Missions.Clear();
    for (Entity* const pMission : order)
    {
        m_Missions.PushBack(pMission);
    }
    // Runs over the copy, because RemoveMission changes m_Missions during the loop. A mission
    // created meanwhile joins the list but waits for the next Update. A mission's update must not
    // release another one that is still to come in the copy.
    for (Entity* const pMission : order)
    {
        IMission& mission = *pMission->GetIMissionPtr();
        // A mission finished since the last Update gets no further update and goes straight to
        // removal.
        if (!mission.IsDone())
        {
            mission.Update(0.0f);
        }
        // Tested again, because the update above may have completed the mission; it is then
        // removed in the same pass.
        if (mission.IsDone())
        {
            RemoveMission(pMission);
        }
    }
}

// The entity is released last, since every step before it still uses the mission. The pointer must
// not be used after this call.
void MissionManagement::RemoveMission(Entity* pMission)
{
    IMission& mission = *pMission->GetIMissionPtr();
    // Runs for done missions too, including those already finished by FinishAttackMissionsNotIn or
    // the explore creator, so Finish has to bear a second call.
    mission.Finish();
    LOG(L"AI %s: mission %d %s ended.\n", m_pOwner->GetDebugName().c_str(), pMission->GetEntityID(),
        MissionType::ToString(mission.GetMissionType()));
    mission.Reset(-1.0f);
    // Unlisted before the release, so that OnEntityRemoved, if it is told of this entity, does not
    // treat it as a listed mission.
    m_Missions.Remove(pMission);
    m_pOwner->GetAllyRequestManager().OnMissionRemoved(pMission);
    if (Galaxy* const pGalaxy = pMission->GetGalaxy())
    {
        pGalaxy->ReleaseEntity(pMission);
    }
}

void MissionManagement::RemoveAllMissions()
{
    while (m_Missions.Size() > 0)
    {
        // Takes the first mission afresh each time, as the removal would upset a running iterator;
        // the loop ends because each call shortens the list.
        RemoveMission(*m_Missions.Begin());
    }
}

// Returns the first match in list order, or null. Done missions still listed count as well, and a
// null target matches missions without one.
Entity* MissionManagement::FindMission(const Entity* pTarget, MissionType::Enum missionType) const
{
    for (EntityList::ConstIterator it = m_Missions.Begin(); it != m_Missions.End(); ++it)
    {
        const IMission& mission = *(*it)->GetIMissionPtr();
        if (mission.GetMissionType() == missionType && mission.GetTarget() == pTarget)
        {
            return *it;
        }
    }
    return nullptr;
}

// Appends to the given list without clearing it, so the caller passes an empty one or collects
// several types in turn.
void MissionManagement::GetMissionsOfType(MissionType::Enum missionType, EntityList& missions) const
{
    for (EntityList::ConstIterator it = m_Missions.Begin(); it != m_Missions.End(); ++it)
    {
        if ((*it)->GetIMissionPtr()->GetMissionType() == missionType)
        {
            missions.PushBack(*it);
        }
    }
}

void MissionManagement::GetAttackMissionsOfAttackType(int attackType, EntityList& missions) const
{
    for (EntityList::ConstIterator it = m_Missions.Begin(); it != m_Missions.End(); ++it)
    {
        // Missions of other kinds have no attack interface and are passed over.
        const IMissionAttackPlanet* const pAttack = (*it)->GetIMissionAttackPlanetPtr();
        if (pAttack != nullptr && pAttack->GetAttackType() == attackType)
        {
            missions.PushBack(*it);
        }
    }
}

void MissionManagement::FinishAttackMissionsNotIn(int attackType, const EntityList& candidates)
{
    EntityList missions;
    GetAttackMissionsOfAttackType(attackType, missions);
    for (EntityList::ConstIterator it = missions.Begin(); it != missions.End(); ++it)
    {
        IMission& mission = *(*it)->GetIMissionPtr();
        // With missions against A and B and only A among the candidates, the one against B is
        // finished. It stays listed until Update removes it, so this loop and its callers can
        // still use the pointer.
        if (!mission.IsDone() && !candidates.Contains(mission.GetTarget()))
        {
            mission.Finish();
        }
    }
}

void MissionManagement::OnEntityRemoved(Entity& entity)
{
    // A mission released with the rest of a galaxy that shuts down leaves the list first.
    if (m_Missions.Contains(&entity))
    {
        m_Missions.Remove(&entity);
        m_pOwner->GetAllyRequestManager().OnMissionRemoved(&entity);
        // The mission gives up its roster but is neither finished nor released here, because its
        // entity is already on its way out.
        entity.GetIMissionPtr()->RemoveAllFromRoster();
        return;
    }
    // Any other entity may matter to several missions, as a target or a member, so each of them is
    // told; raids have a further hook of their own.
    for (EntityList::ConstIterator it = m_Missions.Begin(); it != m_Missions.End(); ++it)
    {
        (*it)->GetIMissionPtr()->OnEntityRemoved(entity);
        if (IMissionRaid* const pRaid = (*it)->GetIMissionRaidPtr())
        {
            pRaid->OnRaidEntityRemoved(entity);
        }
    }
}

// Empties the list without finishing or releasing the missions, unlike RemoveAllMissions, so their
// entities must be disposed of elsewhere.
void MissionManagement::ForgetAllMissions()
{
    m_Missions.Clear();
    if (m_pOwner != nullptr)
    {
        // The manager is handed its own mission as the removed one, so that it does not hold on to
        // a mission no longer listed.
        m_pOwner->GetAllyRequestManager().OnMissionRemoved(m_pOwner->GetAllyRequestManager().GetMission());
    }
}

// The missions aimed at the entity lose their target but stay listed; whether they go on is
// decided when Update next runs them.
void MissionManagement::ClearTarget(const Entity& entity)
{
    for (EntityList::ConstIterator it = m_Missions.Begin(); it != m_Missions.End(); ++it)
    {
        IMission& mission = *(*it)->GetIMissionPtr();
        if (mission.GetTarget() == &entity)
        {
            mission.ClearTarget();
        }
    }
}

void MissionManagement::Load(Archive& archive)
{
    // The wrapper below reads straight into m_Missions, so the old entries go first; they are
    // dropped without being finished.
    m_Missions.Clear();
    ArchivableEntityPtrList<EntityList> missions(&m_Missions);
    archive.ReadBlock(L"Missions", missions);
}

void MissionManagement::Save(Archive& archive) const
{
    // Block name and wrapper type must match those in Load, or a saved game cannot be read back.
    const ArchivableEntityPtrList<EntityList> missions(&m_Missions);
    archive.WriteBlock(L"Missions", missions);
}

uint32_t MissionManagement::GetCheckSum() const
{
    return CheckSum::FromEntityList(m_Missions).GetBits();
}

std::wstring MissionManagement::GetDebugText() const
{
    std::wstring text;
    int count = 0;
    // Stops at the end of the list or at the limit: of 25 missions the last four are left out.
    for (EntityList::ConstIterator it = m_Missions.Begin(); it != m_Missions.End() && count < MAX_DEBUG_MISSIONS;
         ++it, ++count)
    {
        text += (*it)->GetIMissionPtr()->GetDebugText();
        text += L"\n";
    }
    return text;
}

} // namespace Yarv
