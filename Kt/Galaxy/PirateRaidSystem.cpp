/*
 * Runs the pirates' raids as a repeating cycle: a wait, a warning, a second wait of random length,
 * then the launch. Each update settles on the valid player with the highest bounty as the target.
 * At launch the pirates buy upgrades, pick one of that player's planets they can reach, and spawn
 * a fleet sized by the planets, cargo ships and bounties in the galaxy. Paid quests use the same
 * planet search and spawning outside the cycle, with a cooldown for each player. StartUp or Load
 * has to set a state before Update does any raiding.
 */
#include "Kt/Galaxy/PirateRaidSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionRaid.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Galaxy/PirateRaidDef.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include "Kt/Sound/MusicSystem.h"
#include <vector>

namespace Yarv
{

namespace
{

constexpr const wchar_t* PIRATE_FLEET_STRENGTH_TEXT_IDS[PirateRaidDef::FLEET_STRENGTH_COUNT] = {
    L"IDS_PIRATEFLEETSTRENGTH_WEAK", L"IDS_PIRATEFLEETSTRENGTH_MODERATE", L"IDS_PIRATEFLEETSTRENGTH_STRONG",
    L"IDS_PIRATEFLEETSTRENGTH_MASSIVE", L"IDS_PIRATEFLEETSTRENGTH_OVERWHELMING"};
constexpr int PIRATE_FLEET_STRENGTH_COLOURS[PirateRaidDef::FLEET_STRENGTH_COUNT] = {50, 9, 137, 98, 112};
// Covers levels outside the table, such as the -1 that GetFleetStrengthLevel gives for a value
// below the lowest threshold.
constexpr int PIRATE_FLEET_STRENGTH_OTHER_COLOUR = 135;

const PirateRaidDef& GetPirateRaidDefinition()
{
    return g_GameplayConstantsSystem.GetPirateRaidDef();
}

// The random choices in this file draw from the engine's deterministic stream. An added, dropped
// or reordered draw changes the results of later ones, so draws must not depend on anything local
// to one machine, such as which player is active.
RandomStream& GetPirateRaidStream()
{
    return g_Core.GetDeterministicRandomStream();
}

} // namespace

void PirateQuestInfo::Load(Archive& archive)
{
    archive.ReadBool(L"isDoingPirateQuest", isDoingPirateQuest);
    archive.ReadFloat(L"pirateQuestTime", pirateQuestTime);
}

void PirateQuestInfo::Save(Archive& archive) const
{
    archive.WriteBool(L"isDoingPirateQuest", isDoingPirateQuest);
    archive.WriteFloat(L"pirateQuestTime", pirateQuestTime);
}

PirateRaidSystem::PirateRaidSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}

void PirateRaidSystem::StartUp()
{
    const float firstWarningTime = GetPirateRaidDefinition().firstWarningTime;
    m_State = PirateRaidState::WaitingToWarn;
    // The finish time is a point in game time, while the total is a length. With a first warning
    // time of 600 and a start at 20, the wait ends at 620 and the total stays 600.
    m_FinishWaitingTime = g_TimeSystem.GetGameTime() + firstWarningTime;
    m_TotalWaitingTime = firstWarningTime;
    m_pCurrentTargetPlayer = nullptr;
    m_PerPlayerQuestInfoCount = QUEST_PLAYER_COUNT;
    for (int i = 0; i < QUEST_PLAYER_COUNT; ++i)
    {
        m_PerPlayerQuestInfo[i] = PirateQuestInfo();
    }
}

void PirateRaidSystem::ShutDown()
{
    // The raid missions are expected to be gone by now, each taken out through OnEntityReleased.
    // The clear below still empties the list where the assertion does not stop the program.
    ASSERT_TEXT(m_CurrentRaidMissions.Size() == 0, L"currentRaidMissions.Size() == 0");
    m_CurrentRaidMissions.Clear();
    m_State = PirateRaidState::Inactive;
    m_FinishWaitingTime = 0.0f;
    m_TotalWaitingTime = 0.0f;
    m_pCurrentTargetPlayer = nullptr;
    // With a count of 0 the quest methods turn down every player index, so no quest can be started
    // or read after this.
    m_PerPlayerQuestInfoCount = 0;
    for (int i = 0; i < QUEST_PLAYER_COUNT; ++i)
    {
        m_PerPlayerQuestInfo[i] = PirateQuestInfo();
    }
}

Entity* PirateRaidSystem::GetPiratePlayer() const
{
    return m_Galaxy.GetPlayerSystem().GetPirateRaiderPlayer();
}

// A raid needs a pirate planet to set out from, so pirates that have lost their last planet count
// as invalid even when the game options allow them.
bool PirateRaidSystem::IsValid() const
{
    const Entity* const pPirates = GetPiratePlayer();
    return m_Galaxy.GetPlayerSystem().GetGameOptions().arePiratesActive && pPirates != nullptr &&
           pPirates->GetIPlayerPtr()->GetOwnedPlanets().Size() > 0;
}

// Accepts null, so callers can pass an empty player slot or a cleared target without a check of
// their own.
bool PirateRaidSystem::IsPlayerValidTarget(const Entity* pPlayer) const
{
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    return pIPlayer != nullptr && pIPlayer->IsNormalPlayer() && pIPlayer->IsInPlay() && !pIPlayer->HasLost();
}

int PirateRaidSystem::CountPlayersInPlay() const
{
    const PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    int count = 0;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        count += IsPlayerValidTarget(players.GetNormalPlayer(i)) ? 1 : 0;
    }
    return count;
}

void PirateRaidSystem::Update(float dt)
{
    if (!IsValid())
    {
        // Neither step below runs in this state, and nothing in Update leaves it. Pirates that
        // lose their last planet therefore stay quiet, even if they gain one again, until StartUp
        // or Load sets another state.
        m_State = PirateRaidState::Inactive;
        m_pCurrentTargetPlayer = nullptr;
    }
    // Has to come before the timed steps, so that they see either a target still in play or null,
    // never a player who dropped out since the last update.
    ChooseTarget();
    const PirateRaidDef& def = GetPirateRaidDefinition();
    const float now = g_TimeSystem.GetGameTime();
    if (m_State == PirateRaidState::WaitingToWarn)
    {
        // When the time is up but nobody can be targeted, the state stays as it is, and the
        // warning goes out on the first later update that finds a target.
        if (m_FinishWaitingTime < now && m_pCurrentTargetPlayer != nullptr)
        {
            RaiseRaidEvent(false);
            if (const Entity* pPirate = GetPiratePlayer())
            {
                g_MusicSystem.QueueAnnouncement(pPirate->GetIPlayerPtr()->GetIndex());
            }
            // Unannounced bounties are kept while a game exists whose simulation has not started.
            // A galaxy without a game is treated as one that is running.
            if (m_Galaxy.GetGame() == nullptr || m_Galaxy.GetGame()->IsSimulationStarted())
            {
                m_Galaxy.GetPlayerSystem().ClearUnannouncedBounties();
            }
            m_State = PirateRaidState::WaitingToLaunch;
            // Only the finish time is set for this wait. The total is left alone because both
            // waiting time getters return 0 in this state, which keeps the launch moment from
            // being read through them.
            m_FinishWaitingTime = now + GetPirateRaidStream().GetFloat(def.minSendRaidTime, def.maxSendRaidTime);
        }
    }
    else if (m_State == PirateRaidState::WaitingToLaunch)
    {
        if (m_FinishWaitingTime < now)
        {
            // Without a target the raid is skipped, but the cycle still starts over with a full
            // normal wait.
            if (m_pCurrentTargetPlayer != nullptr)
            {
                LaunchRaid();
                // Cleared only after the launch, which reads the target for the planets, the
                // statistics and the notice. The next choice then starts with no current target to
                // favour.
                m_pCurrentTargetPlayer = nullptr;
            }
            m_State = PirateRaidState::WaitingToWarn;
            m_FinishWaitingTime = now + def.normalWarningTime;
            m_TotalWaitingTime = def.normalWarningTime;
        }
    }
    // Quest cooldowns run down in every state, including Inactive. With 1 second left and a dt of
    // 1.5 the time becomes -0.5 and the flag drops.
    for (int i = 0; i < m_PerPlayerQuestInfoCount; ++i)
    {
        PirateQuestInfo& quest = m_PerPlayerQuestInfo[i];
        if (quest.isDoingPirateQuest)
        {
            quest.pirateQuestTime -= dt;
            if (quest.pirateQuestTime <= 0.0f)
            {
                quest.isDoingPirateQuest = false;
            }
        }
    }
}

// Keeps the current target unless a valid player has a strictly higher bounty, so the target does
// not jump between players with equal bounties. Ties among the new highest are settled at random.
void PirateRaidSystem::ChooseTarget()
{
    if (m_State == PirateRaidState::Inactive)
    {
        return;
    }
    if (!IsPlayerValidTarget(m_pCurrentTargetPlayer))
    {
        m_pCurrentTargetPlayer = nullptr;
    }
    const PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    // With no current target the bar is -1, so even players with a bounty of 0 qualify and a
    // target is found whenever a valid player exists.
    const float targetBounty = m_pCurrentTargetPlayer != nullptr
                                   ? players.GetTotalBountyOnPlayer(m_pCurrentTargetPlayer->GetIPlayerPtr()->GetIndex(),
                                                                    UISimulationContext::Simulation)
                                   : -1.0f;
    float highest = targetBounty;
    FixedVector<Entity*, PlayerSystem::NORMAL_PLAYER_COUNT> candidates;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        Entity* const pPlayer = players.GetNormalPlayer(i);
        if (!IsPlayerValidTarget(pPlayer))
        {
            continue;
        }
        const float bounty = players.GetTotalBountyOnPlayer(i, UISimulationContext::Simulation);
        // The first test keeps out the current target and those level with it, the second those
        // below the best found so far. With a target at 500 and others at 500, 800 and 800, the
        // first is skipped, the next raises highest to 800, and the last joins it as a tie.
        if (bounty <= targetBounty || bounty < highest)
        {
            continue;
        }
        if (bounty > highest)
        {
            highest = bounty;
            candidates.Clear();
        }
        candidates.PushBack(pPlayer);
    }
    // An empty list means the current target, or null, stands, and no random number is drawn.
    if (candidates.Size() > 0)
    {
        m_pCurrentTargetPlayer = candidates[GetPirateRaidStream().GetIndex(candidates.Size())];
    }
}

// Works out three shares of strength, averages them over the players in play and scales them down
// if their total exceeds 1, so the total can be used as a fraction by GetRaidSupply and compared
// with the raid level thresholds.
PirateRaidStrength PirateRaidSystem::ComputeRaidStrength() const
{
    const PirateRaidDef& def = GetPirateRaidDefinition();
    const PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    int planetCount = 0;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        // This counts the planets of every normal player slot in use, while the divisor below
        // counts only players who are valid targets.
        if (const Entity* const pPlayer = players.GetNormalPlayer(i))
        {
            planetCount += pPlayer->GetIPlayerPtr()->GetOwnedPlanets().Size();
        }
    }
    PirateRaidStrength strength;
    strength.planets = def.strengthPerOwnedPlanet * static_cast<float>(planetCount);
    strength.cargoShips =
        def.strengthPerCargoShip * static_cast<float>(m_Galaxy.GetCombatSystems().cargo.GetEntities().Size());
    strength.bounty = def.strengthPerBounty * players.GetTotalBountyOnAllPlayers();
    const int playerCount = CountPlayersInPlay();
    // With nobody in play the sums stay undivided, which avoids a division by zero; the cap below
    // still applies.
    if (playerCount > 0)
    {
        strength.planets /= static_cast<float>(playerCount);
        strength.cargoShips /= static_cast<float>(playerCount);
        strength.bounty /= static_cast<float>(playerCount);
    }
    const float total = strength.GetTotal();
    // Dividing each share by the total keeps their proportions. Shares of 0.9, 0.6 and 0.5 add up
    // to 2 and become 0.45, 0.3 and 0.25.
    if (total > 1.0f)
    {
        strength.planets /= total;
        strength.cargoShips /= total;
        strength.bounty /= total;
    }
    return strength;
}

float PirateRaidSystem::GetRaidSupply(const PirateRaidDef& def, const PirateRaidStrength& strength)
{
    return def.minSupply + (def.maxSupply - def.minSupply) * strength.GetTotal();
}

// The last threshold met decides, so the thresholds are expected in rising order. With 0, 0.2,
// 0.4, 0.6 and 0.8, a total of 0.5 gives level 2. If none is met the level is 0, so the result is
// always a valid index into pirateRaidComposition.
int PirateRaidSystem::GetRaidLevel(const PirateRaidDef& def, const PirateRaidStrength& strength)
{
    const float total = strength.GetTotal();
    int level = 0;
    for (int i = 0; i < PirateRaidDef::RAID_LEVEL_COUNT; ++i)
    {
        if (def.raidStrengthThreshold[i] <= total)
        {
            level = i;
        }
    }
    return level;
}

// Scans like GetRaidLevel but starts from -1, so a value below every threshold has no level. With
// a lowest threshold of 100, a value of 50 gives -1, which the text and colour lookups below
// accept.
int PirateRaidSystem::GetFleetStrengthLevel(const PirateRaidDef& def, float value)
{
    int level = -1;
    for (int i = 0; i < PirateRaidDef::FLEET_STRENGTH_COUNT; ++i)
    {
        if (def.fleetStrengthLevel[i] <= value)
        {
            level = i;
        }
    }
    return level;
}

const wchar_t* PirateRaidSystem::GetFleetStrengthTextID(int level)
{
    return level >= 0 && level < PirateRaidDef::FLEET_STRENGTH_COUNT ? PIRATE_FLEET_STRENGTH_TEXT_IDS[level] : L"";
}

int PirateRaidSystem::GetFleetStrengthColourIndex(int level)
{
    return level >= 0 && level < PirateRaidDef::FLEET_STRENGTH_COUNT ? PIRATE_FLEET_STRENGTH_COLOURS[level]
                                                                     : PIRATE_FLEET_STRENGTH_OTHER_COLOUR;
}

// Counts frigate and capital ship factories together, so one of each meets a threshold of 2. An
// entity that is not a planet never qualifies.
bool PirateRaidSystem::IsJuicyPlanet(const Entity& planet, const PirateRaidDef& def)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    if (pPlanet == nullptr)
    {
        return false;
    }
    int factories = 0;
    const EntityList& modules = pPlanet->modules.GetAllModules();
    for (EntityList::ConstIterator it = modules.ConstBegin(); it != modules.ConstEnd(); ++it)
    {
        // Stops the scan once enough factories are found. A threshold of 0 is met at once, even by
        // a planet with no modules.
        if (factories >= def.juicyPlanetModuleThreshold)
        {
            break;
        }
        const int role = IPlanetModule::GetEntityRoleType(*it);
        if (role == PlanetModuleRoleType::FRIGATEFACTORY || role == PlanetModuleRoleType::CAPITALSHIPFACTORY)
        {
            ++factories;
        }
    }
    return factories >= def.juicyPlanetModuleThreshold;
}

// Runs one path search from each pirate planet to the target and keeps the cheapest by route cost,
// not by straight distance. Returns null when there is no pirate player or no pirate planet has a
// route.
Entity* PirateRaidSystem::FindNearestPiratePlanet(const Entity& targetPlanet) const
{
    Entity* const pPirates = GetPiratePlayer();
    if (pPirates == nullptr)
    {
        return nullptr;
    }
    PathFinder& pathFinder = m_Galaxy.GetPathFinder();
    Entity* pNearest = nullptr;
    float nearestCost = 0.0f;
    std::vector<Entity*> route;
    const EntityList& planets = pPirates->GetIPlayerPtr()->GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
    {
        PathFinder::Params params;
        params.Setup(pathFinder.GetWorld(), &targetPlanet, pPirates, *it);
        // Set after Setup so that it holds: the pirates may cross wells they have not explored,
        // which would otherwise rule out routes to many targets.
        params.failIfUnexplored = false;
        if (pathFinder.FindPath(&route, params) != PathFinder::Found)
        {
            continue;
        }
        const float cost = pathFinder.GetRouteCost(params, route);
        // The strict comparison keeps the earlier planet in the list when two costs are equal, so
        // the result depends only on list order and cost.
        if (pNearest == nullptr || cost < nearestCost)
        {
            pNearest = *it;
            nearestCost = cost;
        }
    }
    return pNearest;
}

// Both results are cleared first, so false leaves them null, and true sets both. It needs a
// current target and changes nothing in the system itself.
bool PirateRaidSystem::ChooseRaidPlanets(Entity*& pTargetPlanet, Entity*& pPiratePlanet) const
{
    pTargetPlanet = nullptr;
    pPiratePlanet = nullptr;
    const Entity* const pPirates = GetPiratePlayer();
    if (m_pCurrentTargetPlayer == nullptr || pPirates == nullptr)
    {
        return false;
    }
    const int pirateIndex = pPirates->GetIPlayerPtr()->GetIndex();
    std::vector<Entity*> validPlayerPlanets;
    std::vector<Entity*> validPiratePlanets;
    const EntityList& planets = m_pCurrentTargetPlayer->GetIPlayerPtr()->GetOwnedPlanets();
    // Planets the pirates last saw without turrets come first; any reachable planet will do else.
    for (int pass = 0; pass < 2 && validPlayerPlanets.empty(); ++pass)
    {
        for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
        {
            // Each call searches once per pirate planet: 10 target planets and 4 pirate planets
            // make 40 path searches a pass, so this belongs at launch and not in every update.
            Entity* const pPiratePlanet2 = FindNearestPiratePlanet(**it);
            if (pPiratePlanet2 == nullptr)
            {
                continue;
            }
            if (pass == 0)
            {
                const IOrbitBody* const pBody = (*it)->GetIOrbitBodyPtr();
                const PlayerOrbitBodyInfo* const pView =
                    pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(pirateIndex) : nullptr;
                // Judges by the pirates' last sighting, so a planet they have no record of passes
                // as one without turrets, and turrets built since that sighting do not count.
                if (pView != nullptr &&
                    pView->GetLastDetectedFleetInfoOfEnemyEntities().GetRoleValue(FleetRoleType::Turret) > 0.0f)
                {
                    continue;
                }
            }
            validPlayerPlanets.push_back(*it);
            validPiratePlanets.push_back(pPiratePlanet2);
        }
    }
    ASSERT_TEXT(validPlayerPlanets.size() == validPiratePlanets.size(),
                L"validPlayerPlanets.Size() == validPiratePlanets.Size()");
    if (validPlayerPlanets.empty())
    {
        return false;
    }
    // The two lists are filled in step, so one index picks a target together with the pirate
    // planet nearest to it.
    const int choice = GetPirateRaidStream().GetIndex(static_cast<int>(validPlayerPlanets.size()));
    pTargetPlanet = validPlayerPlanets[choice];
    pPiratePlanet = validPiratePlanets[choice];
    return true;
}

// The event is raised whoever the target is; whether that is the active player only changes the
// wording. It names the current target, so it has to be called before Update clears that pointer.
void PirateRaidSystem::RaiseRaidEvent(bool isLaunched) const
{
    const PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    const bool isLocalTarget = m_pCurrentTargetPlayer != nullptr &&
                               m_pCurrentTargetPlayer->GetIPlayerPtr()->GetIndex() == players.GetActivePlayerIndex();
    const wchar_t* const contextID =
        isLaunched ? L"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED" : L"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT";
    const wchar_t* detailID = nullptr;
    if (isLaunched)
    {
        detailID = isLocalTarget ? L"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED_DETAILS_ACTIVEPLAYER"
                                 : L"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED_DETAILS";
    }
    else
    {
        detailID = isLocalTarget ? L"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT_DETAILS_ACTIVEPLAYER"
                                 : L"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT_DETAILS";
    }
    players.RaiseGameEvent(
        GameEvent(isLaunched ? GameEventType::PirateRaidLaunched : GameEventType::PirateRaidImminent,
                  GameEventText::Lookup(contextID),
                  GameEventText::Format(detailID, GameEventText::PlayerName(m_pCurrentTargetPlayer)).GetText(),
                  GameEventFocusAction(GameEventFocusActionType::OpenPirateWindow)));
}

// Gathers the subjects the pirates can afford and raise, then makes up to maxNumUpgradesPerRaid
// random picks among them.
void PirateRaidSystem::BuyUpgrades()
{
    if (m_State == PirateRaidState::Inactive)
    {
        return;
    }
    Entity* const pPirates = GetPiratePlayer();
    ASSERT_TEXT(pPirates != nullptr, L"piratePlayer != 0");
    if (pPirates == nullptr)
    {
        return;
    }
    IPlayer& pirates = *pPirates->GetIPlayerPtr();
    std::vector<Entity*> candidates;
    const EntityList& subjects = pirates.GetResearchSubjects();
    for (EntityList::ConstIterator it = subjects.ConstBegin(); it != subjects.ConstEnd(); ++it)
    {
        const IResearchSubject* const pSubject = (*it)->GetIResearchSubjectPtr();
        if (pSubject != nullptr && !pSubject->IsAtMaxLevel() &&
            pirates.CanMakePurchase(pSubject->GetNextLevelPrice(UISimulationContext::Simulation), false,
                                    UISimulationContext::Simulation) &&
            !pSubject->IsUndiscoveredArtifact())
        {
            candidates.push_back(*it);
        }
    }
    const int attempts = GetPirateRaidDefinition().maxNumUpgradesPerRaid;
    for (int attempt = 0; attempt < attempts && !candidates.empty(); ++attempt)
    {
        const int choice = GetPirateRaidStream().GetIndex(static_cast<int>(candidates.size()));
        IResearchSubject& subject = *candidates[choice]->GetIResearchSubjectPtr();
        // A subject stays in the list after a purchase and may rise several levels in one call.
        // Dropping one that reached its maximum uses up an attempt: with 3 attempts and a single
        // subject one level short, the first buys, the second drops it, and the empty list ends
        // the loop.
        if (subject.IsAtMaxLevel())
        {
            candidates.erase(candidates.begin() + choice);
            continue;
        }
        subject.BuyLevelAtOnce();
    }
}

// Spawns the fleet at the pirate planet and ties it to a new raid mission. The level is used as an
// index unchecked, so it has to come from GetRaidLevel or be in the same range. The source player
// is -1 for a timed raid and the payer for a quest. True means that both ships and mission exist.
bool PirateRaidSystem::SpawnRaid(Entity& targetPlanet, Entity& piratePlanet, int level, float minSupply,
                                 float maxSupply, int sourcePlayerIndex, bool isPirateQuest)
{
    const PirateRaidDef& def = GetPirateRaidDefinition();
    Entity* const pPirates = GetPiratePlayer();
    ASSERT_TEXT(pPirates != nullptr, L"piratePlayer != NULL");
    if (pPirates == nullptr)
    {
        return false;
    }
    DynamicVector<Entity*, 1> ships;
    def.pirateRaidComposition[level].Spawn(&ships, &piratePlanet, pPirates->GetIPlayerPtr()->GetIndex(), minSupply,
                                           maxSupply, 1.0f, def.arrivalDelayTime, HyperspaceSpawnType::PirateRaid);
    if (ships.Size() == 0)
    {
        return false;
    }
    Entity* const pMission = pPirates->GetIPlayerPtr()->GetMissionManagement().CreateRaidMission(
        sourcePlayerIndex, &targetPlanet, &piratePlanet, isPirateQuest);
    if (pMission == nullptr)
    {
        return false;
    }
    // Timed and quest raids share this list, so IsPlayerBeingRaided sees both. A mission stays in
    // it until OnEntityReleased takes it out.
    m_CurrentRaidMissions.PushBack(pMission);
    IMission& mission = *pMission->GetIMissionPtr();
    for (int i = 0; i < ships.Size(); ++i)
    {
        mission.AddToRoster(ships[i]);
    }
    return true;
}

void PirateRaidSystem::LaunchRaid()
{
    // Comes before the planets are chosen, so the pirates upgrade even when no planet can be
    // reached and no raid follows.
    BuyUpgrades();
    Entity* pTargetPlanet = nullptr;
    Entity* pPiratePlanet = nullptr;
    if (!ChooseRaidPlanets(pTargetPlanet, pPiratePlanet))
    {
        return;
    }
    IPlayer& target = *m_pCurrentTargetPlayer->GetIPlayerPtr();
    target.GetPlayerStats().AddToMiscStat(PlayerStats::CHOSEN_AS_PIRATE_TARGET_STAT, 1.0f);
    const PirateRaidDef& def = GetPirateRaidDefinition();
    const PirateRaidStrength strength = ComputeRaidStrength();
    const float supply = GetRaidSupply(def, strength);
    // The target's research moves only the lower supply limit. With a supply of 400 and a modifier
    // of -0.25 the fleet is spawned with limits of 300 and 400. A modifier of -1 or less gives a
    // factor of 0 instead of a negative supply.
    const float adjustment =
        1.0f + target.GetResearchFloatModifier(ResearchFloatModifierType::PirateStrengthAgainstYouAdjustment);
    const float factor = adjustment > 0.0f ? adjustment : 0.0f;
    // The notice goes out only with a raid fleet that really sets out.
    if (SpawnRaid(*pTargetPlanet, *pPiratePlanet, GetRaidLevel(def, strength), supply * factor, supply, -1, false))
    {
        RaiseRaidEvent(true);
    }
}

void PirateRaidSystem::LaunchPirateQuest(int payerIndex, Entity* pTargetPlanet, float credits)
{
    if (payerIndex < 0 || payerIndex >= m_PerPlayerQuestInfoCount)
    {
        ASSERT_TEXT(false, L"payerIndex is a normal player's");
        return;
    }
    PirateQuestInfo& quest = m_PerPlayerQuestInfo[payerIndex];
    // Set before anything can go wrong, and the cooldown at the end is set on the same path, so a
    // quest that leads to no raid still occupies the payer for the full cooldown.
    quest.isDoingPirateQuest = true;
    Entity* const pPiratePlanet = pTargetPlanet != nullptr ? FindNearestPiratePlanet(*pTargetPlanet) : nullptr;
    BuyUpgrades();
    if (pTargetPlanet != nullptr && pPiratePlanet != nullptr)
    {
        PlayerSystem& players = m_Galaxy.GetPlayerSystem();
        const IPlayerOwned* const pOwned = pTargetPlanet->GetIPlayerOwnedPtr();
        const int ownerIndex = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
        // The quest named a player's planet, but it may have been lost to no one between the quest's
        // sending and the pirates' answer: then there is no one to raid.
        Entity* const pOwner = ownerIndex >= 0 ? players.GetAnyPlayer(ownerIndex) : nullptr;
        if (pOwner == nullptr)
        {
            LOG(L"PirateRaidSystem: the quest's planet %d has no owner any more; no raid.\n",
                pTargetPlanet->GetEntityID());
        }
        if (pOwner != nullptr)
        {
            pOwner->GetIPlayerPtr()->GetPlayerStats().AddToMiscStat(PlayerStats::CHOSEN_AS_PIRATE_TARGET_STAT, 1.0f);
            const PirateRaidDef& def = GetPirateRaidDefinition();
            // Supply is credits divided by 40 with the fraction dropped: 1000 gives 25, and so
            // does 1030. The same value is passed as both limits, and the owner's research
            // modifier plays no part here.
            const float supply = static_cast<float>(static_cast<int>(credits / 40.0f));
            // The raid level still follows the strength of the whole galaxy, not the credits paid,
            // so payment sets the fleet's supply but not its composition.
            SpawnRaid(*pTargetPlanet, *pPiratePlanet, GetRaidLevel(def, ComputeRaidStrength()), supply, supply,
                      payerIndex, true);
        }
    }
    quest.pirateQuestTime = GetPirateRaidDefinition().pirateQuestCooldownTime;
}

// Has to run before a released mission goes away, as the list holds plain pointers that
// IsPlayerBeingRaided, Save and GetCheckSum go through later.
void PirateRaidSystem::OnEntityReleased(Entity& entity)
{
    m_CurrentRaidMissions.TryRemove(&entity);
}

// Counts down only to the warning; every other state gives 0. The clamp matters when the wait is
// over but no target has been found, where the difference is negative.
float PirateRaidSystem::GetTimeToNextStep() const
{
    if (m_State != PirateRaidState::WaitingToWarn)
    {
        return 0.0f;
    }
    const float left = m_FinishWaitingTime - g_TimeSystem.GetGameTime();
    return left > 0.0f ? left : 0.0f;
}

float PirateRaidSystem::GetTotalWaitingTime() const
{
    return m_State == PirateRaidState::WaitingToWarn ? m_TotalWaitingTime : 0.0f;
}

bool PirateRaidSystem::IsPlayerBeingRaided(int playerIndex) const
{
    for (EntityList::ConstIterator it = m_CurrentRaidMissions.ConstBegin(); it != m_CurrentRaidMissions.ConstEnd();
         ++it)
    {
        const IMissionRaid* const pRaid = (*it)->GetIMissionRaidPtr();
        if (pRaid != nullptr && pRaid->GetTargetPlayerIndex() == playerIndex)
        {
            return true;
        }
    }
    return false;
}

// Any index may be passed: those outside the current count, such as -1, give false here and 0 from
// GetPirateQuestTime.
bool PirateRaidSystem::IsDoingPirateQuest(int playerIndex) const
{
    return playerIndex >= 0 && playerIndex < m_PerPlayerQuestInfoCount &&
           m_PerPlayerQuestInfo[playerIndex].isDoingPirateQuest;
}

float PirateRaidSystem::GetPirateQuestTime(int playerIndex) const
{
    return playerIndex >= 0 && playerIndex < m_PerPlayerQuestInfoCount
               ? m_PerPlayerQuestInfo[playerIndex].pirateQuestTime
               : 0.0f;
}

// Leaves the remaining time as it was. Update counts down only while the flag is set, so that time
// stands still until another quest is launched.
void PirateRaidSystem::ClearIsDoingPirateQuest(int playerIndex)
{
    if (playerIndex >= 0 && playerIndex < m_PerPlayerQuestInfoCount)
    {
        m_PerPlayerQuestInfo[playerIndex].isDoingPirateQuest = false;
    }
}

// Reads the fields in the order Save writes them, so the two have to be changed together.
void PirateRaidSystem::Load(Archive& archive)
{
    int32_t state = PirateRaidState::Invalid;
    archive.ReadInt(L"state", state);
    // A state from a damaged save that names none of the three stops the timer rather than running
    // an unknown step.
    m_State = state >= PirateRaidState::Inactive && state <= PirateRaidState::WaitingToLaunch
                  ? static_cast<PirateRaidState::Enum>(state)
                  : PirateRaidState::Inactive;
    archive.ReadFloat(L"finishWaitingTime", m_FinishWaitingTime);
    archive.ReadFloat(L"totalWaitingTime", m_TotalWaitingTime);
    ArchivableEntityPtr target(&m_pCurrentTargetPlayer);
    archive.ReadSingleLine(L"currentTargetPlayer", target);
    m_CurrentRaidMissions.Clear();
    ArchivableEntityPtrList<EntityList> missions(&m_CurrentRaidMissions);
    archive.ReadBlock(L"currentRaidMissions", missions);
    int32_t count = 0;
    archive.ReadInt(L"perPlayerQuestInfoCount", count);
    // The count bounds the loop that fills the fixed array, so a value outside it fails the
    // archive before anything is written there. The quest entries and their count then keep their
    // earlier values.
    if (count < 0 || count > QUEST_PLAYER_COUNT)
    {
        archive.SetFailed();
        return;
    }
    m_PerPlayerQuestInfoCount = count;
    // Resets every entry first, so those past the loaded count do not keep quests from before.
    // With a count of 3, entries 0 to 2 are read and the rest stay at their defaults.
    for (int i = 0; i < QUEST_PLAYER_COUNT; ++i)
    {
        m_PerPlayerQuestInfo[i] = PirateQuestInfo();
    }
    for (int i = 0; i < count; ++i)
    {
        archive.ReadBlock(L"perPlayerQuestInfo", m_PerPlayerQuestInfo[i]);
    }
}

void PirateRaidSystem::Save(Archive& archive) const
{
    archive.WriteInt(L"state", m_State);
    archive.WriteFloat(L"finishWaitingTime", m_FinishWaitingTime);
    archive.WriteFloat(L"totalWaitingTime", m_TotalWaitingTime);
    archive.WriteSingleLine(L"currentTargetPlayer", ArchivableEntityPtr(&m_pCurrentTargetPlayer));
    archive.WriteBlock(L"currentRaidMissions", ArchivableEntityPtrList<EntityList>(&m_CurrentRaidMissions));
    archive.WriteInt(L"perPlayerQuestInfoCount", m_PerPlayerQuestInfoCount);
    for (int i = 0; i < m_PerPlayerQuestInfoCount; ++i)
    {
        archive.WriteBlock(L"perPlayerQuestInfo", m_PerPlayerQuestInfo[i]);
    }
}

// Sums the state that Save writes, apart from the quest count itself, so simulations that agree on
// it give the same value. A new field that affects raids belongs here as well as in Load and Save.
uint32_t PirateRaidSystem::GetCheckSum() const
{
    CheckSum sum;
    sum += CheckSum(static_cast<int32_t>(m_State));
    sum += CheckSum::FromFloat(m_FinishWaitingTime);
    sum += CheckSum::FromFloat(m_TotalWaitingTime);
    sum += CheckSum::FromEntity(m_pCurrentTargetPlayer);
    sum += CheckSum::FromEntityList(m_CurrentRaidMissions);
    for (int i = 0; i < m_PerPlayerQuestInfoCount; ++i)
    {
        sum += CheckSum::FromBool(m_PerPlayerQuestInfo[i].isDoingPirateQuest);
        sum += CheckSum::FromFloat(m_PerPlayerQuestInfo[i].pirateQuestTime);
    }
    return sum.GetValue();
}

} // namespace Yarv
