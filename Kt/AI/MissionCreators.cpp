/*
 * Turns the state of one computer player into new missions, which its MissionManagement creates
 * and starts. The explore creator works by number: it compares the missions listed with the number
 * wanted and creates or finishes the difference. The other four work by planet: they gather
 * candidates, pass them through KeepCandidates and create one mission for each planet left.
 * Because that filter drops planets which already have a mission of the kind, a creator can run
 * again and again without doubling missions.
 */
#include "Kt/AI/MissionCreators.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/IsPlanetValid.h"
#include "Kt/Entity/Types/Mission_BuildMines.h"
#include "Kt/Entity/Types/Mission_BuildStarBase.h"
#include "Kt/Entity/Types/Mission_CaptureResources.h"
#include "Kt/Entity/Types/Mission_Colonize.h"
#include "Kt/Galaxy/Galaxy.h"

#include <vector>

namespace Yarv
{

namespace
{

// Both limits go to IsReadyToExpand, and the star base and mine creators share them, so the two
// kinds open up under the same condition.
constexpr int READY_TO_EXPAND_PLANETS = 4;
constexpr float READY_TO_EXPAND_MINUTES = 30.0f;

// Empties the list and refills it by drawing each next element uniformly from those left.
void ShuffleList(std::vector<Entity*>& list, RandomStream& stream)
{
    std::vector<Entity*> remaining;
    remaining.swap(list);
    while (!remaining.empty())
    {
        // The last index is size - 1, so with three elements left the draw is asked for 0 to 2. An
        // empty list draws nothing.
        const int index = stream.GetInt(0, static_cast<int>(remaining.size()) - 1);
        list.push_back(remaining[static_cast<size_t>(index)]);
        // Erasing keeps the order of the rest, which the next index relies on: from A, B, C the
        // draws 1, 1, 0 give B, C, A.
        remaining.erase(remaining.begin() + index);
    }
}

using TargetTest = bool (*)(int playerIndex, const Entity* pTarget);

// The candidates that pass the target test, have no mission of the kind yet and can be reached,
// shuffled.
std::vector<Entity*> KeepCandidates(const PlayerAI& playerAI, int playerIndex, const EntityList& candidates,
                                    TargetTest isValidTarget, MissionType::Enum missionType)
{
    std::vector<Entity*> kept;
    for (EntityList::ConstIterator it = candidates.Begin(); it != candidates.End(); ++it)
    {
        // The mission lookup also counts a done mission that is still listed, so its planet
        // becomes free again once MissionManagement::Update has removed it.
        if (isValidTarget(playerIndex, *it) &&
            playerAI.GetMissionManagement().FindMission(*it, missionType) == nullptr && playerAI.IsReachable(*it))
        {
            kept.push_back(*it);
        }
    }
    // One number is drawn for each planet kept, so the filter must give the same planets in the
    // same order on every machine, or the shared stream runs apart.
    ShuffleList(kept, g_Core.GetDeterministicRandomStream());
    return kept;
}

const IPlayer& GetPlayer(const PlayerAI& playerAI)
{
    return static_cast<const IPlayer&>(playerAI);
}

} // namespace

int MissionCreators::GetWantedExploreMissionCount(int ownedPlanetCount)
{
    // Clamps the count to 2 to 3: 0 planets give 2, 2 give 2 and 5 give 3.
    return ownedPlanetCount < 2 ? 2 : (ownedPlanetCount > 3 ? 3 : ownedPlanetCount);
}

void MissionCreators::CreateExploreMissions()
{
    MissionManagement& missions = m_PlayerAI.GetMissionManagement();
    int wanted = GetWantedExploreMissionCount(GetPlayer(m_PlayerAI).GetOwnedPlanets().Size());
    EntityList running;
    missions.GetMissionsOfType(MissionType::Explore, running);
    // From here on this is the difference: 3 wanted with 1 running leaves 2 to create, 2 wanted
    // with 3 running leaves -1, one to finish.
    wanted -= running.Size();
    if (wanted < 0)
    {
        // The surplus is taken from the front of the list. Finishing does not unlist a mission
        // here; MissionManagement::Update removes it when it finds it done.
        EntityList::ConstIterator it = running.Begin();
        for (int i = 0; i < -wanted && it != running.End(); ++i, ++it)
        {
            (*it)->GetIMissionPtr()->Finish();
        }
        return;
    }
    for (int i = 0; i < wanted; ++i)
    {
        missions.CreateExploreMission();
    }
}

void MissionCreators::CreateCaptureResourcesMissions()
{
    const int playerIndex = GetPlayer(m_PlayerAI).GetIndex();
    EntityList candidates;
    m_PlayerAI.SearchOutward(candidates, IsPlanetResourceCaptureable(playerIndex), true);
    for (Entity* const pPlanet :
         KeepCandidates(m_PlayerAI, playerIndex, candidates, &Mission_CaptureResources::IsValidTarget,
                        MissionType::CaptureResources))
    {
        m_PlayerAI.GetMissionManagement().CreateCaptureResourcesMission(pPlanet);
    }
}

void MissionCreators::CreateColonizeMissions()
{
    const int playerIndex = GetPlayer(m_PlayerAI).GetIndex();
    EntityList candidates;
    m_PlayerAI.SearchOutward(candidates, IsPlanetColonizeable(playerIndex), true);
    for (Entity* const pPlanet :
         KeepCandidates(m_PlayerAI, playerIndex, candidates, &Mission_Colonize::IsValidTarget, MissionType::Colonize))
    {
        m_PlayerAI.GetMissionManagement().CreateColonizeMission(pPlanet);
    }
}

void MissionCreators::CreateBuildStarBaseMissions()
{
    if (!m_PlayerAI.IsReadyToExpand(READY_TO_EXPAND_PLANETS, READY_TO_EXPAND_MINUTES))
    {
        return;
    }
    const int playerIndex = GetPlayer(m_PlayerAI).GetIndex();
    // Just the owned planets go on to KeepCandidates, so neighbours get no star base mission from
    // here.
    EntityList owned;
    EntityList neighbours;
    m_PlayerAI.GatherOwnedPlanetsAndNeighbours(owned, neighbours);
    for (Entity* const pPlanet : KeepCandidates(m_PlayerAI, playerIndex, owned, &Mission_BuildStarBase::IsValidTarget,
                                                MissionType::BuildStarBase))
    {
        m_PlayerAI.GetMissionManagement().CreateBuildStarBaseMission(pPlanet);
    }
}

void MissionCreators::CreateBuildMinesMissions()
{
    if (!m_PlayerAI.IsReadyToExpand(READY_TO_EXPAND_PLANETS, READY_TO_EXPAND_MINUTES))
    {
        return;
    }
    // Mines need one more condition than star bases: without a finished mine research no planet is
    // looked at.
    if (!m_PlayerAI.GetBuildAI().GetResearchAI().IsAnyMineResearchComplete())
    {
        return;
    }
    const int playerIndex = GetPlayer(m_PlayerAI).GetIndex();
    EntityList owned;
    EntityList neighbours;
    m_PlayerAI.GatherOwnedPlanetsAndNeighbours(owned, neighbours);
    for (Entity* const pPlanet :
         KeepCandidates(m_PlayerAI, playerIndex, owned, &Mission_BuildMines::IsValidTarget, MissionType::BuildMines))
    {
        m_PlayerAI.GetMissionManagement().CreateBuildMinesMission(pPlanet);
    }
}

} // namespace Yarv
