/*
 * Holds a gravity well's links to other wells and its records per player, and answers searches
 * over the graph that the links form. A link is an entity with two ends, so a neighbour is found
 * by asking the link for the end that is not this well's owner. AddConnection fills the link lists
 * and SetUpPlayerInfo prepares the player records; the searches read both, since they follow links
 * only out of wells the player has explored. When a way changes, InvalidatePaths drops the routes
 * worked out from here and trims the moves of the well's children.
 */
#include "Kt/Entity/Interfaces/IOrbitBody.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// A well keeps only the address of its definition, so the default has to outlive the wells that
// use it; a function static does, a temporary would not.
const IOrbitBodyDefinition& GetDefaultOrbitBodyDefinition()
{
    static const IOrbitBodyDefinition definition;
    return definition;
}

// Each element is set by hand, so the value that GetCheckSum later sums does not rest on what a
// default Matrix33 holds.
Matrix33 GetZeroMatrix()
{
    Matrix33 matrix;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            matrix(row, column) = 0.0f;
        }
    }
    return matrix;
}

// Null and entities that are not links both give Invalid, so callers can compare the type without
// testing the pointer first.
PlanetConnectionType::Enum GetConnectionType(const Entity* pConnection)
{
    const IPlanetConnection* const pLink = pConnection != nullptr ? pConnection->GetIPlanetConnectionPtr() : nullptr;
    return pLink != nullptr ? pLink->GetType() : PlanetConnectionType::Invalid;
}

} // namespace

void IOrbitBodyDefinition::Load(Archive& archive)
{
    archive.ReadFloat(L"moveAreaRadius", moveAreaRadius);
    archive.ReadFloat(L"hyperspaceExitRadius", hyperspaceExitRadius);
    archive.ReadBool(L"isWormhole", isWormhole);
    archive.ReadInt(L"maxStarBaseCountPerPlayer", maxStarBaseCountPerPlayer);
    archive.ReadInt(L"maxSpaceMineCountPerPlayer", maxSpaceMineCountPerPlayer);
}

void IOrbitBodyDefinition::Save(Archive& archive) const
{
    archive.WriteFloat(L"moveAreaRadius", moveAreaRadius);
    archive.WriteFloat(L"hyperspaceExitRadius", hyperspaceExitRadius);
    archive.WriteBool(L"isWormhole", isWormhole);
    archive.WriteInt(L"maxStarBaseCountPerPlayer", maxStarBaseCountPerPlayer);
    archive.WriteInt(L"maxSpaceMineCountPerPlayer", maxSpaceMineCountPerPlayer);
}

// The definition is not copied: the caller must keep def alive as long as the well.
IOrbitBody::IOrbitBody(Entity* pOwner, const IOrbitBodyDefinition& def)
    : EntityInterface(pOwner), m_pDef(&def), m_InitialRot(GetZeroMatrix()), m_PlayerOrbitBodyInfo(pOwner),
      m_CultureInfo(pOwner)
{
    // The per-well path-finding record is made here once the path finder keeps one per well.
}

IOrbitBody::IOrbitBody(Entity* pOwner) : IOrbitBody(pOwner, GetDefaultOrbitBodyDefinition()) {}

IOrbitBody::~IOrbitBody()
{
    // The list must have been emptied before the well goes; this checks it and removes nothing.
    ASSERT_TEXT(m_IncomingHyperspacers.Size() == 0, L"incomingHyperspacers.Size() == 0");
}

bool IOrbitBody::HasMesh() const
{
    return IMesh::GetEntityMesh(GetOwner()) != nullptr;
}

void IOrbitBody::AddConnection(Entity* pConnection)
{
    m_AllConnections.PushBack(pConnection);
    // A phase lane goes into both lists, the other kinds only into the first. Neither list is
    // checked for duplicates, so a link must be added once.
    if (GetConnectionType(pConnection) == PlanetConnectionType::PhaseLane)
    {
        m_PhaseLaneConnections.PushBack(pConnection);
    }
}

Entity* IOrbitBody::FindConnectionTo(const Entity* pWell) const
{
    for (auto it = m_AllConnections.Begin(); it != m_AllConnections.End(); ++it)
    {
        const IPlanetConnection* const pLink = (*it)->GetIPlanetConnectionPtr();
        // Without the test of pWell, a null argument would match a link whose other end is null.
        if (pLink != nullptr && pWell != nullptr && pLink->GetOtherEndPoint(GetOwner()) == pWell)
        {
            return *it;
        }
    }
    return nullptr;
}

Entity* IOrbitBody::GetWormholeConnection() const
{
    for (auto it = m_AllConnections.Begin(); it != m_AllConnections.End(); ++it)
    {
        if (GetConnectionType(*it) == PlanetConnectionType::Wormhole)
        {
            return *it;
        }
    }
    return nullptr;
}

Entity* IOrbitBody::GetWormholeDestination() const
{
    if (!IsWormhole())
    {
        return nullptr;
    }
    const Entity* const pConnection = GetWormholeConnection();
    // The link interface needs no null test here: GetWormholeConnection returns only entities
    // whose type was read through that interface.
    return pConnection != nullptr ? pConnection->GetIPlanetConnectionPtr()->GetOtherEndPoint(GetOwner()) : nullptr;
}

void IOrbitBody::SetUpPlayerInfo()
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    if (pGalaxy != nullptr)
    {
        m_PipCloudContainer.CreateClouds(*pGalaxy, GetOwner());
    }
    // The player count is read at the moment of the call, so the players must exist by then;
    // without a galaxy it is zero.
    m_PlayerOrbitBodyInfo.SetUp(pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetPlayerCount() : 0);
}

bool IOrbitBody::HasSpaceMineRoom(int playerIndex) const
{
    const PlayerOrbitBodyInfo* const pInfo = GetPlayerOrbitBodyInfo(playerIndex);
    // Room means room for one more: with a maximum of 10, a count of 9 passes and 10 does not. A
    // player without a record has no room.
    return pInfo != nullptr && pInfo->GetSpaceMineCount() < GetMaxSpaceMineCountPerPlayer();
}

const PlayerOrbitBodyInfo* IOrbitBody::GetPlayerOrbitBodyInfo(int playerIndex) const
{
    return m_PlayerOrbitBodyInfo.Get(playerIndex);
}

const PlayerOrbitBodyInfo* IOrbitBody::GetPlayerOrbitBodyInfo(const Entity* pPlayer) const
{
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    return pIPlayer != nullptr ? m_PlayerOrbitBodyInfo.Get(pIPlayer->GetIndex()) : nullptr;
}

const PlayerOrbitBodyInfo* IOrbitBody::GetActivePlayerOrbitBodyInfo() const
{
    const Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    const int activePlayerIndex = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayerIndex() : -1;
    return activePlayerIndex != -1 ? m_PlayerOrbitBodyInfo.Get(activePlayerIndex) : nullptr;
}

bool IOrbitBody::IsExploredByActivePlayer() const
{
    // The sensor system's show-everything switch makes every well explored too, once it exists.
    const Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    // With no active player there is nobody to hide the well from, so it counts as explored. An
    // active player without a record gets the opposite answer below.
    if (pGalaxy == nullptr || pGalaxy->GetPlayerSystem().GetActivePlayerIndex() == -1)
    {
        return true;
    }
    const PlayerOrbitBodyInfo* const pInfo = GetActivePlayerOrbitBodyInfo();
    return pInfo != nullptr && pInfo->IsExplored();
}

void IOrbitBody::InvalidatePaths()
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    if (pGalaxy != nullptr)
    {
        // The path finder forgets first, so that a leg planned anew by one of the children below
        // is not given the old route.
        pGalaxy->GetPathFinder().ForgetRoutesFrom(*GetOwner());
    }
    // A route planned through a way that changed is planned again: each moving child keeps only
    // the leg its route leads to.
    const IParent* const pParent = GetOwner()->GetIParentPtr();
    if (pParent == nullptr)
    {
        return;
    }
    const EntityList& children = pParent->GetChildren();
    for (EntityList::ConstIterator i = children.Begin(); i != children.End(); ++i)
    {
        IMove* const pMove = (*i)->GetIMovePtr();
        if (pMove != nullptr && !pMove->IsSegmentListEmpty())
        {
            pMove->KeepOnlyLastSegment();
        }
    }
}

// Looks one link out from this well for the test's player. Each neighbour goes into pVisited, when
// given, but only those that pass the test go into out. Both lists are added to and never cleared,
// so one pair can gather the neighbours of several wells.
void IOrbitBody::CollectNeighbours(EntityList& out, EntityList* pVisited, const WellTest& test) const
{
    const PlayerOrbitBodyInfo* const pInfo = GetPlayerOrbitBodyInfo(test.GetPlayerIndex());
    // An unexplored well gives nothing: a search can find the well itself from next door, but
    // cannot see where its links lead.
    if (test.GetPlayerIndex() == -1 || pInfo == nullptr || !pInfo->IsExplored())
    {
        return;
    }
    for (auto it = m_AllConnections.Begin(); it != m_AllConnections.End(); ++it)
    {
        const IPlanetConnection* const pLink = (*it)->GetIPlanetConnectionPtr();
        Entity* const pOther = pLink != nullptr ? pLink->GetOtherEndPoint(GetOwner()) : nullptr;
        if (pOther == nullptr)
        {
            continue;
        }
        if (pVisited != nullptr)
        {
            pVisited->PushBackUnique(pOther);
        }
        // Looking in the list first spares the test for a well already collected, as when two
        // wells of one search share a neighbour.
        if (!out.Contains(pOther) && test.Test(*pOther))
        {
            out.PushBack(pOther);
        }
    }
}

// Searches breadth first, one ring of links at a time, and stops at the nearest ring that holds an
// attackable well. If the start links to B and C, and B to D, with C and D attackable, the first
// round collects C and returns true; D is never looked at.
bool IOrbitBody::FindThreats(const Entity* pPlayer, const Entity* pStart, EntityList& threats,
                             const WellTest& isAttackable, const WellTest& isFriendly)
{
    // The search ends as soon as this list holds something, so an entry left from before would end
    // it after the first ring.
    ASSERT_TEXT(threats.Size() == 0, L"threats->Size() == 0");
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    const IOrbitBody* const pStartWell = pStart != nullptr ? pStart->GetIOrbitBodyPtr() : nullptr;
    if (pIPlayer == nullptr || pStartWell == nullptr)
    {
        return false;
    }
    const PlayerOrbitBodyInfo* const pStartInfo = pStartWell->GetPlayerOrbitBodyInfo(pIPlayer->GetIndex());
    if (pStartInfo == nullptr || !pStartInfo->IsExplored())
    {
        return false;
    }
    EntityList frontier;
    EntityList visited;
    frontier.PushBack(const_cast<Entity*>(pStart));
    while (frontier.Size() > 0)
    {
        // Takes all neighbours of the current frontier, attackable or not; the next frontier is
        // chosen from it.
        EntityList ring;
        for (auto it = frontier.Begin(); it != frontier.End(); ++it)
        {
            if (const IOrbitBody* const pWell = (*it)->GetIOrbitBodyPtr())
            {
                pWell->CollectNeighbours(threats, &ring, isAttackable);
            }
            visited.PushBackUnique(*it);
        }
        // Tested only after the whole frontier is done, so that threats contains all the
        // attackable wells found at that distance, not just those next to the first well.
        if (threats.Size() > 0)
        {
            return true;
        }
        frontier.Clear();
        for (auto it = ring.Begin(); it != ring.End(); ++it)
        {
            // Links lead both ways, so each ring contains the wells it was reached from. Skipping
            // visited wells keeps the search from going back and lets the frontier run empty,
            // which ends the loop.
            if (visited.Contains(*it))
            {
                continue;
            }
            // A friendly well is marked but not expanded: what lies behind it is found only by
            // another way round. The start is exempt, being put in the frontier without this test.
            if (isFriendly.Test(**it))
            {
                visited.PushBack(*it);
            }
            else
            {
                frontier.PushBackUnique(*it);
            }
        }
    }
    return false;
}

void IOrbitBody::CollectEntitiesAt(EntityList& out, const EntityList& entities, const Entity* pWell)
{
    for (auto it = entities.Begin(); it != entities.End(); ++it)
    {
        // A null pWell picks out the entities that are at no well.
        if (IChild::GetEntityOrbitBody(*it) == pWell)
        {
            out.PushBack(*it);
        }
    }
}

void IOrbitBody::CollectOrbitBodiesOf(EntityList& out, const EntityList& entities)
{
    for (auto it = entities.Begin(); it != entities.End(); ++it)
    {
        Entity* const pWell = IChild::GetEntityOrbitBody(*it);
        if (pWell != nullptr)
        {
            // Each well is listed once, in order of first appearance: entities at A, B and A give
            // A, B.
            out.PushBackUnique(pWell);
        }
    }
}

void IOrbitBody::SetMoveHeight(bool isActive, float height)
{
    m_IsMoveHeightActive = isActive;
    m_MoveHeight = height;
}

bool IOrbitBody::IsFarForCamera(int cameraID, uint32_t frame) const
{
    const IRender* const pRender = GetOwner()->GetIRenderPtr();
    const float distance = GetChildrenIconDistance();
    // A distance of zero or less turns the switch to icons off, so the well is never far.
    if (pRender == nullptr || distance <= 0.0f)
    {
        return false;
    }
    const RenderCameraRecord& record = pRender->GetCameraRecord(cameraID);
    // A distance recorded in another frame says nothing about this one; the well then counts as
    // not far and the visibility state is left alone.
    if (record.distanceFrame != frame)
    {
        return false;
    }
    return !m_ChildrenIconVisibility.Update(cameraID, record.distanceToCamera, distance);
}

// The stored height counts only while it is active and the galaxy has elevation on; otherwise
// moves lie at height 0, though the stored value is kept.
float IOrbitBody::GetMoveHeight() const
{
    const Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    return m_IsMoveHeightActive && pGalaxy != nullptr && pGalaxy->IsAnyElevationOn() ? m_MoveHeight : 0.0f;
}

void IOrbitBody::Load(Archive& archive)
{
    archive.ReadMatrix33(L"initialRot", m_InitialRot);
    // Each list is emptied first so that no link from before the load remains. The phase lanes are
    // read as a list of their own, not rebuilt from the link types, so this does not depend on the
    // links being loaded already.
    m_AllConnections.Clear();
    ArchivableEntityPtrList<EntityList>(&m_AllConnections, L"allConnections").Load(archive);
    m_PhaseLaneConnections.Clear();
    ArchivableEntityPtrList<EntityList>(&m_PhaseLaneConnections, L"phaseLaneConnections").Load(archive);
    m_IncomingHyperspacers.Clear();
    ArchivableEntityPtrList<EntityList>(&m_IncomingHyperspacers, L"incomingHyperspacers").Load(archive);
    archive.ReadBlock(L"playerOrbitBodyInfo", m_PlayerOrbitBodyInfo);
    archive.ReadBlock(L"pipCloudContainer", m_PipCloudContainer);
    archive.ReadBlock(L"cultureInfo", m_CultureInfo);
    archive.ReadBool(L"isAvailableHyperspaceNode", m_IsAvailableHyperspaceNode);
}

void IOrbitBody::Save(Archive& archive) const
{
    // Fields and their order match Load and must change together with it. The move height is not
    // among them, so it is not restored by a load.
    archive.WriteMatrix33(L"initialRot", m_InitialRot);
    ArchivableEntityPtrList<EntityList>(&m_AllConnections, L"allConnections").Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_PhaseLaneConnections, L"phaseLaneConnections").Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_IncomingHyperspacers, L"incomingHyperspacers").Save(archive);
    archive.WriteBlock(L"playerOrbitBodyInfo", m_PlayerOrbitBodyInfo);
    archive.WriteBlock(L"pipCloudContainer", m_PipCloudContainer);
    archive.WriteBlock(L"cultureInfo", m_CultureInfo);
    archive.WriteBool(L"isAvailableHyperspaceNode", m_IsAvailableHyperspaceNode);
}

CheckSum IOrbitBody::GetCheckSum() const
{
    // The cloud container and the culture info are saved but are not part of this sum.
    return CheckSum::FromMatrix33(m_InitialRot) + CheckSum::FromEntityList(m_AllConnections) +
           CheckSum::FromEntityList(m_PhaseLaneConnections) + CheckSum::FromEntityList(m_IncomingHyperspacers) +
           m_PlayerOrbitBodyInfo.GetCheckSum() + CheckSum::FromBool(m_IsAvailableHyperspaceNode);
}

} // namespace Yarv
