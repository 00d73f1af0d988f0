/*
 * Works out which players detect which stars, planets and ships in hyperspace, and which entities
 * may be drawn for the active player. A detection pass clears what the players detected, evaluates
 * the orbit bodies and then the ships in hyperspace, stamps the detected bodies and rebuilds the
 * drawing list from the result. m_Flags is scratch space with one entry per player index, shared
 * by these steps: each evaluation refills it before IsDetectedBy reads it. Separately, a slow
 * updater calls OnUpdateEntity to refresh the players' views of the bodies they detect. Only the
 * tick of the last pass and the updater are saved.
 */
#include "Kt/Galaxy/SensorSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/BuffEntityModifierType.h"
#include "Kt/Entity/Support/PipCloudContainerSystem.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Galaxy/SpatialSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <algorithm>

namespace Yarv
{

// The updater is handed this object as its listener, and its calls arrive in OnUpdateEntity.
SensorSystem::SensorSystem(Galaxy& galaxy) : m_Galaxy(galaxy), m_LastUpdateFrame(0)
{
    m_PlayerOrbitBodyInfoUpdater.SetSlowUpdate(REFRESH_PERIOD, this);
}

SensorSystem::~SensorSystem()
{
    ASSERT_TEXT(m_PotentiallyVisibleEntities.Size() == 0, L"potentiallyVisibleEntities.Size() == 0");
    m_PotentiallyVisibleEntities.Clear();
    // Takes the first entity again on each turn, because removing it changes the list being read.
    while (m_PlayerOrbitBodyInfoUpdater.GetEntities().Size() > 0)
    {
        m_PlayerOrbitBodyInfoUpdater.RemoveEntity(*m_PlayerOrbitBodyInfoUpdater.GetEntities().ConstBegin());
    }
}

void SensorSystem::AddEntity(Entity& entity)
{
    // Only orbit bodies have per-player views to refresh. Ships need no registration here, as each
    // pass reads them from the orbit system.
    if (entity.GetIOrbitBodyPtr() != nullptr)
    {
        m_PlayerOrbitBodyInfoUpdater.AddEntity(&entity);
    }
}

void SensorSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (!isReleased)
    {
        return;
    }
    // The entity may well not be listed, hence the tolerant removal. Without it the list would
    // keep a pointer to a released entity until the next pass rebuilt it.
    m_PotentiallyVisibleEntities.TryRemove(&entity);
    if (entity.GetIOrbitBodyPtr() != nullptr)
    {
        m_PlayerOrbitBodyInfoUpdater.RemoveEntity(&entity);
    }
}

// Detection runs before the updater, so on a tick where both act, OnUpdateEntity decides by what
// the players detect now and not by the previous pass. The pass is tied to the tick number and not
// to m_LastUpdateFrame, so resetting or loading that value does not shift it.
void SensorSystem::Update()
{
    if (g_TimeSystem.GetTick() % DETECTION_PERIOD == 0)
    {
        UpdateDetection();
    }
    m_PlayerOrbitBodyInfoUpdater.Update(false);
}

// The flags and the watcher cache can stay as they are, since the next pass refills them before
// reading them. The updater keeps its entities too.
void SensorSystem::Reset()
{
    m_LastUpdateFrame = 0;
    m_PotentiallyVisibleEntities.Clear();
}

void SensorSystem::OnLoaded()
{
    m_PlayerOrbitBodyInfoUpdater.FixUpAfterLoad();
}

bool SensorSystem::IsRevealAll() const
{
    // The developer menu's "All Entities Detected".
    return PlanetContext::IsDeveloperToggleOn(L"All Entities Detected");
}

// Decides what the local screen may show. The flags that settle what players detect do not depend
// on it: they take only IsRevealAll into account, so watching a replay or a preview leaves the
// detection results alone.
bool SensorSystem::IsEverythingVisible() const
{
    if (IsRevealAll() || m_Galaxy.GetGalaxySetup().isPreview)
    {
        return true;
    }
    const PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    const int activeIndex = players.GetActivePlayerIndex();
    // Without an active player there is no point of view to restrict, so nothing is hidden.
    if (activeIndex == -1)
    {
        return true;
    }
    const Entity* const pActive = players.GetActivePlayer();
    if (pActive != nullptr && pActive->GetIPlayerPtr()->HasLost() &&
        m_Galaxy.GetGalaxySetup().isFullVisibilityEnabledWhenLost)
    {
        return true;
    }
    return m_Galaxy.GetGame() != nullptr && m_Galaxy.GetGame()->IsPlayingBackRecord();
}

bool SensorSystem::IsEntityVisibleToActivePlayer(const Entity& entity) const
{
    if (IsEverythingVisible())
    {
        return true;
    }
    const PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    const Entity* const pActive = players.GetActivePlayer();
    // Reached with a null player when the active index is set but no player stands behind it; the
    // entity then counts as hidden.
    return pActive != nullptr && pActive->GetIPlayerPtr()->IsEntityDetected(entity);
}

bool SensorSystem::IsPotentiallyVisible(const Entity& entity) const
{
    return m_PotentiallyVisibleEntities.Contains(const_cast<Entity*>(&entity));
}

// A fighter launched between two passes would otherwise stay undrawn until the next rebuild. It
// takes over the squad's standing: if the squad is not listed, neither is the fighter.
void SensorSystem::AddLaunchedFighter(Entity& fighter, Entity& squad)
{
    if (m_PotentiallyVisibleEntities.Contains(&squad))
    {
        m_PotentiallyVisibleEntities.PushBackUnique(&fighter);
    }
}

// Only ever sets a flag and never clears one, as do the two helpers below, so several sources can
// be added up in any order. A null player, or an index outside the flags, is ignored.
void SensorSystem::SetFlagOfPlayer(const Entity* pPlayer)
{
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    const int index = pIPlayer != nullptr ? pIPlayer->GetIndex() : -1;
    if (index >= 0 && index < static_cast<int>(m_Flags.size()))
    {
        m_Flags[index] = true;
    }
}

void SensorSystem::SetFlagOfOwner(const Entity* pEntity)
{
    // An entity without an owner must not flag anyone; a negative index fails the range test
    // below.
    const int index = IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity);
    if (index >= 0 && index < static_cast<int>(m_Flags.size()))
    {
        m_Flags[index] = true;
    }
}

void SensorSystem::SetFlagsOfProxySensors(const Entity& entity)
{
    const IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr();
    if (pBuffs == nullptr)
    {
        return;
    }
    const EntityList& proxies = pBuffs->GetProxySensorPlayers();
    for (EntityList::ConstIterator i = proxies.Begin(); i != proxies.End(); ++i)
    {
        SetFlagOfPlayer(*i);
    }
}

// Answers for one player from the flags of the entity evaluated last, so m_Flags must be complete
// for this very entity before the call. A player detects it through his own flag or through that
// of an ally sharing vision. Only allies' flags count, not what they see through others, so shared
// vision does not pass on from ally to ally.
bool SensorSystem::IsDetectedBy(const Entity& player, const Entity& entity) const
{
    const IPlayer* const pIPlayer = player.GetIPlayerPtr();
    const int index = pIPlayer->GetIndex();
    if (index >= 0 && index < static_cast<int>(m_Flags.size()) && m_Flags[index])
    {
        return true;
    }
    // Where the entity lies: an orbit body lies in itself, a ship in transit nowhere.
    const Entity* const pWell = entity.GetIOrbitBodyPtr() != nullptr ? &entity : IChild::GetEntityOrbitBody(&entity);
    // Stays -1 for an entity in no well. Internal vision can then never apply, and a flagged ally
    // helps only through external vision.
    const int wellOwnerIndex = pWell != nullptr ? IPlayerOwned::GetEntityPlayerOwnerIndex(pWell) : -1;
    const auto isFlagged = [&](const Entity* pAlly)
    {
        const int allyIndex =
            pAlly != nullptr && pAlly->GetIPlayerPtr() != nullptr ? pAlly->GetIPlayerPtr()->GetIndex() : -1;
        // Gives the ally's index when he is flagged and -1 otherwise, so one value serves both the
        // test and the comparison with the well's owner.
        return allyIndex >= 0 && allyIndex < static_cast<int>(m_Flags.size()) && m_Flags[allyIndex] ? allyIndex : -1;
    };
    const EntityList& internal = pIPlayer->GetShareInternalVisionPlayers();
    for (EntityList::ConstIterator i = internal.Begin(); i != internal.End(); ++i)
    {
        const int allyIndex = isFlagged(*i);
        // Internal vision covers only wells the ally owns. If ally 4 is flagged, a planet of
        // player 4 passes and a planet of player 1 does not. The -1 test is needed because an
        // unflagged ally would otherwise match an entity in transit, whose well owner is also -1.
        if (allyIndex != -1 && wellOwnerIndex == allyIndex)
        {
            return true;
        }
    }
    const EntityList& external = pIPlayer->GetShareExternalVisionPlayers();
    for (EntityList::ConstIterator i = external.Begin(); i != external.End(); ++i)
    {
        const int allyIndex = isFlagged(*i);
        // The reverse case: the ally's sight anywhere except in his own wells. Here an unflagged
        // ally's -1 would differ from a real owner's index and pass, so it is ruled out first.
        if (allyIndex != -1 && wellOwnerIndex != allyIndex)
        {
            return true;
        }
    }
    return false;
}

// Flags each player with a reason of his own to see the body: owning it, having a module there,
// culture backed by research, a proxy sensor, or an entity present in the well. One ship is
// enough: a planet of player 0 with a single ship of player 3 flags both 0 and 3.
void SensorSystem::EvaluateOrbitBody(Entity& orbitBody)
{
    const bool reveal = IsRevealAll();
    // Also wipes what the previous body left behind. With reveal on, all flags start true and the
    // steps below change nothing.
    std::fill(m_Flags.begin(), m_Flags.end(), reveal);
    SetFlagOfOwner(&orbitBody);
    const PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    if (const IPlanet* const pPlanet = orbitBody.GetIPlanetPtr())
    {
        const OrbitBodyCultureInfo& culture = orbitBody.GetIOrbitBodyPtr()->GetCultureInfo();
        // Bounded twice: modules and culture are looked up for normal players only, and a game may
        // have fewer players than that.
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT && i < static_cast<int>(m_Flags.size()); ++i)
        {
            if (pPlanet->modules.GetPlayerModuleCount(i) > 0)
            {
                m_Flags[i] = true;
            }
            const Entity* const pPlayer = players.GetAnyPlayer(i);
            // Both halves are required: the research alone, or a full culture connection without
            // it, does not reveal the planet.
            if (pPlayer != nullptr &&
                pPlayer->GetIPlayerPtr()->GetResearchBoolModifier(ResearchBoolModifierType::PlanetsDetectedByCulture) &&
                culture.DoesPlayerHaveFullCultureConnection(i))
            {
                m_Flags[i] = true;
            }
        }
    }
    SetFlagsOfProxySensors(orbitBody);
    if (const IParent* const pParent = orbitBody.GetIParentPtr())
    {
        const EntityList& children = pParent->GetChildren();
        for (EntityList::ConstIterator i = children.Begin(); i != children.End(); ++i)
        {
            SetFlagsOfProxySensors(**i);
            SetFlagOfOwner(*i);
        }
    }
    const EntityList& allPlayers = players.GetAllPlayers();
    // Runs only once the flags are finished, because IsDetectedBy also reads the flags of other
    // players.
    for (EntityList::ConstIterator i = allPlayers.Begin(); i != allPlayers.End(); ++i)
    {
        if (IsDetectedBy(**i, orbitBody))
        {
            (*i)->GetIPlayerPtr()->AddDetectedOrbitBody(orbitBody);
        }
    }
}

// Flags the ship's owner, the players whose research sees any jump, and those watching the ship's
// destination, then tests each player against the result.
void SensorSystem::EvaluateShipInHyperspace(Entity& ship)
{
    const IMove* const pMove = ship.GetIMovePtr();
    const IMove::MoveSegment* const pSegment = pMove != nullptr ? pMove->GetCurrentMoveSegment() : nullptr;
    ASSERT_TEXT(pSegment != nullptr, L"segment != NULL");
    // Stays null when the ship has no move segment. The ship is still evaluated, only without
    // watchers.
    Entity* const pDestination = pSegment != nullptr ? pSegment->m_target : nullptr;
    ASSERT_TEXT(pSegment == nullptr || pDestination != nullptr, L"shipTarget != NULL");
    // The watchers first: working them out uses the flags.
    const std::vector<bool>* const pWatchers = pDestination != nullptr && pDestination->GetIOrbitBodyPtr() != nullptr
                                                   ? &GetDestinationWatchers(*pDestination)
                                                   : nullptr;
    // Replaces whatever the watcher lookup left in the flags. The copied flags already include the
    // reveal toggle, so it is not asked again for each ship.
    m_Flags = m_AnyJumpFlags;
    SetFlagOfOwner(&ship);
    for (size_t i = 0; pWatchers != nullptr && i < m_Flags.size(); ++i)
    {
        // Merges the two sources. With any-jump flags 0,1,0, a ship of player 0 and watchers
        // 0,0,1, all three players end up flagged.
        m_Flags[i] = m_Flags[i] || (*pWatchers)[i];
    }
    const EntityList& allPlayers = m_Galaxy.GetPlayerSystem().GetAllPlayers();
    for (EntityList::ConstIterator i = allPlayers.Begin(); i != allPlayers.End(); ++i)
    {
        if (IsDetectedBy(**i, ship))
        {
            (*i)->GetIPlayerPtr()->AddDetectedShip(ship);
        }
    }
}

// Works out the watchers of a destination once per pass; further ships bound for the same place
// get the stored answer. On a first lookup it overwrites m_Flags, so a caller must not have
// anything there that it still needs.
const std::vector<bool>& SensorSystem::GetDestinationWatchers(const Entity& destination)
{
    // A new entry starts as an empty vector and is filled only at the end of this method.
    const auto [found, isNew] = m_DestinationWatchers.try_emplace(&destination);
    if (!isNew)
    {
        return found->second;
    }
    // The players whose proxy detectors watch the body, and the owners of the entities at it that
    // detect incoming jumps, flagged afresh.
    std::fill(m_Flags.begin(), m_Flags.end(), false);
    if (const IBuffContainer* const pBuffs = destination.GetIBuffContainerPtr())
    {
        const EntityList& detectors = pBuffs->GetProxyHyperspaceDetectorPlayers();
        for (EntityList::ConstIterator i = detectors.Begin(); i != detectors.End(); ++i)
        {
            SetFlagOfPlayer(*i);
        }
    }
    if (const IParent* const pParent = destination.GetIParentPtr())
    {
        const EntityList& children = pParent->GetChildren();
        for (EntityList::ConstIterator i = children.Begin(); i != children.End(); ++i)
        {
            const IBuffContainer* const pBuffs = (*i)->GetIBuffContainerPtr();
            // An entity at the destination counts for its owner only while its buffs grant this
            // modifier; its mere presence does not reveal incoming ships.
            if (pBuffs != nullptr &&
                pBuffs->GetBoolModifier(BuffEntityBoolModifierType::DetectIncomingHyperspacingEntities))
            {
                SetFlagOfOwner(*i);
            }
        }
    }
    // Stored as a copy, since m_Flags is reused straight away for the ship itself.
    found->second = m_Flags;
    return found->second;
}

void SensorSystem::UpdateDetection()
{
    m_LastUpdateFrame = g_TimeSystem.GetTick();
    PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    // Keeps one flag per player. The values left by resizing do not matter, because each
    // evaluation overwrites them before use.
    if (static_cast<int>(m_Flags.size()) != players.GetPlayerCount())
    {
        m_Flags.resize(players.GetPlayerCount());
    }
    const EntityList& allPlayers = players.GetAllPlayers();
    // The evaluations only add to the players' detections, so without this an entity once seen
    // would stay detected for good.
    for (EntityList::ConstIterator i = allPlayers.Begin(); i != allPlayers.End(); ++i)
    {
        (*i)->GetIPlayerPtr()->ClearDetectedEntities();
    }
    for (EntityType::Enum type : {EntityType::Star, EntityType::Planet})
    {
        const EntityList& bodies = m_Galaxy.GetEntityListOfType(type);
        for (EntityList::ConstIterator i = bodies.Begin(); i != bodies.End(); ++i)
        {
            EvaluateOrbitBody(**i);
        }
    }
    // Nothing the ships' evaluation changes (what the players detect) bears on the research that
    // sees every jump or on who watches a destination: both are worked out once for the pass.
    const bool reveal = IsRevealAll();
    // Indexed like m_Flags and of the same size, so it can be copied over the flags for each ship.
    // An index without a player stays false unless everything is revealed.
    m_AnyJumpFlags.assign(m_Flags.size(), false);
    for (int i = 0; i < static_cast<int>(m_AnyJumpFlags.size()); ++i)
    {
        const Entity* const pPlayer = players.GetAnyPlayer(i);
        m_AnyJumpFlags[i] =
            reveal || (pPlayer != nullptr && pPlayer->GetIPlayerPtr()->GetResearchBoolModifier(
                                                 ResearchBoolModifierType::HyperspaceDetectionAnyJumps));
    }
    // Emptied on each pass because the buffs and the entities at a destination change between
    // passes.
    m_DestinationWatchers.clear();
    const EntityList& ships = m_Galaxy.GetOrbitSystem().GetShipsInHyperspace();
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        EvaluateShipInHyperspace(**i);
    }
    // Waits until the evaluations are done, so the detected lists are complete. A body that has no
    // view for the player is skipped.
    for (EntityList::ConstIterator i = allPlayers.Begin(); i != allPlayers.End(); ++i)
    {
        const IPlayer* const pPlayer = (*i)->GetIPlayerPtr();
        const EntityList& detected = pPlayer->GetDetectedOrbitBodies();
        for (EntityList::ConstIterator body = detected.Begin(); body != detected.End(); ++body)
        {
            if (PlayerOrbitBodyInfo* const pInfo =
                    (*body)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(pPlayer->GetIndex()))
            {
                pInfo->SetLastDetectedFrame(m_LastUpdateFrame);
            }
        }
    }
    // Must follow the evaluations, as it reads the active player's fresh detections.
    RebuildPotentiallyVisibleEntities();
    m_Galaxy.GetPipCloudContainerSystem().Update();
}

void SensorSystem::RebuildPotentiallyVisibleEntities()
{
    // Comes before the early returns, so a game that is not drawn, or has no active player, ends
    // with an empty list and not with one from an earlier pass.
    m_PotentiallyVisibleEntities.Clear();
    // Only drawing reads the list: a game whose frames reach no screen keeps none, and a release
    // then has no list of every entity to search.
    if (!m_Galaxy.GetSpatialSystem().IsDrawn())
    {
        return;
    }
    if (IsEverythingVisible())
    {
        const EntityList& spatial = m_Galaxy.GetSpatialSystem().GetEntities();
        for (EntityList::ConstIterator i = spatial.Begin(); i != spatial.End(); ++i)
        {
            // Plain appending is enough as long as the spatial list holds each entity once, since
            // the target list was just emptied.
            m_PotentiallyVisibleEntities.PushBack(*i);
        }
        return;
    }
    const PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    const Entity* const pActive = players.GetActivePlayer();
    if (pActive == nullptr)
    {
        return;
    }
    const IPlayer* const pPlayer = pActive->GetIPlayerPtr();
    const EntityList& bodies = pPlayer->GetDetectedOrbitBodies();
    for (EntityList::ConstIterator i = bodies.Begin(); i != bodies.End(); ++i)
    {
        // A detected body without a render part is left out itself, but the entities in its well
        // are still added below.
        if ((*i)->GetIRenderPtr() != nullptr)
        {
            m_PotentiallyVisibleEntities.PushBackUnique(*i);
        }
        if (const IParent* const pParent = (*i)->GetIParentPtr())
        {
            const EntityList& children = pParent->GetChildren();
            for (EntityList::ConstIterator child = children.Begin(); child != children.End(); ++child)
            {
                m_PotentiallyVisibleEntities.PushBackUnique(*child);
            }
        }
    }
    const EntityList& ships = pPlayer->GetDetectedShips();
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        // Leaves out a ship that lies in a well: the loop above has added it already if the active
        // player detects that well.
        if (IChild::GetEntityOrbitBody(*i) == nullptr)
        {
            m_PotentiallyVisibleEntities.PushBackUnique(*i);
        }
    }
    // A shell crossing the dark between wells is seen wherever it flies.
    const EntityList& shells = m_Galaxy.GetCombatSystems().cannonShells.GetEntities();
    for (EntityList::ConstIterator i = shells.Begin(); i != shells.End(); ++i)
    {
        m_PotentiallyVisibleEntities.PushBackUnique(*i);
    }
    for (EntityType::Enum type : {EntityType::Star, EntityType::Planet})
    {
        const EntityList& list = m_Galaxy.GetEntityListOfType(type);
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            // This test guarantees that the plain append below makes no duplicates.
            if (m_PotentiallyVisibleEntities.Contains(*i))
            {
                continue;
            }
            const PlayerOrbitBodyInfo* const pInfo =
                (*i)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(pPlayer->GetIndex());
            // Adds bodies the player does not detect now but should still find on the map: any
            // star, and planets he has explored or that lie next to explored ones. Only the body
            // is added, so the ships at an explored but undetected planet stay hidden.
            if (type == EntityType::Star || (pInfo != nullptr && pInfo->IsExploredOrNextToExplored()))
            {
                m_PotentiallyVisibleEntities.PushBack(*i);
            }
        }
    }
}

// Called by the slow updater for one orbit body at a time. Only players who detect the body at
// present get their view refreshed; the others keep what they last knew of it.
void SensorSystem::OnUpdateEntity(Entity* entity)
{
    IOrbitBody* const pOrbitBody = entity->GetIOrbitBodyPtr();
    if (pOrbitBody == nullptr)
    {
        return;
    }
    // Refreshing a view changes no entity in the well, so each entity there is read once for the
    // fleet summaries of every player's view that counts it.
    FleetInfo::EntityFactsCache fleetFacts;
    const EntityList& allPlayers = m_Galaxy.GetPlayerSystem().GetAllPlayers();
    for (EntityList::ConstIterator i = allPlayers.Begin(); i != allPlayers.End(); ++i)
    {
        const IPlayer* const pPlayer = (*i)->GetIPlayerPtr();
        PlayerOrbitBodyInfo* const pInfo = pOrbitBody->GetPlayerOrbitBodyInfo(pPlayer->GetIndex());
        if (pInfo != nullptr && pPlayer->IsEntityDetected(*entity))
        {
            pInfo->Refresh(&fleetFacts);
        }
    }
}

// Covers the same two members that Save writes. The drawing list stays out because it depends on
// the active player and on whether the game is drawn, which may differ between machines.
CheckSum SensorSystem::GetCheckSum() const
{
    return CheckSum(m_LastUpdateFrame) + m_PlayerOrbitBodyInfoUpdater.GetCheckSum();
}

void SensorSystem::PrintCheckSum(File& file) const
{
    file.Printf(L"SensorSystem Checksum: %d\n", GetCheckSum().GetValue());
}

// The names and their order mirror Save, so change both together. Flags, watchers and the drawing
// list are not read, as the next detection pass works them out again.
void SensorSystem::Load(Archive& archive)
{
    archive.ReadInt(L"lastUpdateFrame", m_LastUpdateFrame);
    archive.ReadBlock(L"playerOrbitBodyInfoUpdater", m_PlayerOrbitBodyInfoUpdater);
}

void SensorSystem::Save(Archive& archive) const
{
    archive.WriteInt(L"lastUpdateFrame", m_LastUpdateFrame);
    archive.WriteBlock(L"playerOrbitBodyInfoUpdater", m_PlayerOrbitBodyInfoUpdater);
}

} // namespace Yarv
