/*
 * Drives one computer player's decisions at the top level and holds the shared questions its parts
 * ask about wells, ships and style. Update refreshes the sensor info and combat state first, then
 * lets the mission creators, attack, build and diplomacy parts decide, and last advances missions
 * and quests. InitializeAtStart must have set the average ship speed and the style offset for a
 * new game, while a loaded game gets both from Load. The style and difficulty come from the
 * player's setup slot and scale the build weights. Static helpers answer scouting questions for a
 * ship from its owner's knowledge.
 */
#include "Kt/AI/PlayerAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Profiler.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerAIProfile.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/IsPlanetValid.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerDefEntities.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// False, not an error, for a null well, an entity that is no orbit body, or a player without info
// on it.
bool IsWellExploredByPlayer(const Entity* pWell, int playerIndex)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    const PlayerOrbitBodyInfo* const pInfo = pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    return pInfo != nullptr && pInfo->IsExplored();
}

// The excluded ship is skipped so that a ship asking about a target is not counted as its own
// competitor.
bool IsAnyShipHeadingFor(const EntityList& ships, const Entity* pTarget, const Entity* pExcluded)
{
    for (EntityList::ConstIterator it = ships.Begin(); it != ships.End(); ++it)
    {
        if (*it != pExcluded && PlayerAI::IsShipHeadingFor(*it, pTarget))
        {
            return true;
        }
    }
    return false;
}

} // namespace

bool PlayerAI::IsUnitAIControlActiveFor(const Entity* pUnit)
{
    const IPlayer* const pPlayer = CombatRules::GetOwnerPlayer(pUnit);
    return pPlayer != nullptr && pPlayer->IsUnitAIControlActive();
}

// A well is known if it is a star, if the player explored it, or if one phase lane joins it to an
// explored well. Knowledge thus reaches a single lane beyond the explored area, and other
// connection types don't extend it.
bool PlayerAI::IsWellKnownToPlayer(const Entity* pWell, int playerIndex)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    if (pBody == nullptr)
    {
        return false;
    }
    if (pWell->GetIStarPtr() != nullptr || IsWellExploredByPlayer(pWell, playerIndex))
    {
        return true;
    }
    const EntityList& lanes = pBody->GetPhaseLaneConnections();
    for (EntityList::ConstIterator it = lanes.Begin(); it != lanes.End(); ++it)
    {
        const IPlanetConnection* const pLane = (*it)->GetIPlanetConnectionPtr();
        if (pLane != nullptr && pLane->GetType() == PlanetConnectionType::PhaseLane &&
            IsWellExploredByPlayer(pLane->GetOtherEndPoint(pWell), playerIndex))
        {
            return true;
        }
    }
    return false;
}

bool PlayerAI::IsShipHeadingFor(const Entity* pShip, const Entity* pTarget)
{
    if (pShip == nullptr || pTarget == nullptr)
    {
        return false;
    }
    if (const IMove* const pMove = pShip->GetIMovePtr())
    {
        for (IMove::MoveSegmentList::ConstIterator it = pMove->GetSegments().Begin(); it != pMove->GetSegments().End();
             ++it)
        {
            const IMove::MoveSegment& segment = *it;
            // Turning and collision-avoiding segments are passed over, as they say nothing about
            // the destination. Only the first real travel segment is compared; the break then
            // leaves later legs to the order check below.
            if (!segment.m_faceDirection && !segment.m_rotateToCharge && !segment.m_avoidCollision)
            {
                if (segment.m_target == pTarget || segment.m_hyperspaceTarget == pTarget)
                {
                    return true;
                }
                break;
            }
        }
    }
    // The last order's target covers ships that have no matching segment yet, including those
    // without a move interface.
    const IOrder* const pOrder = pShip->GetIOrderPtr();
    return pOrder != nullptr && pOrder->GetLastOrderTarget() == pTarget;
}

// True if the player detects the target or one of its frigates or capital ships is on the way
// there. The exclusion applies to the second test only, so a detected target is known whichever
// ship asks. An index that yields no normal player gives false.
bool PlayerAI::IsTargetKnownToPlayer(int playerIndex, const Entity* pTarget, const Entity* pExcluded)
{
    const Galaxy* const pGalaxy = pTarget != nullptr ? pTarget->GetGalaxy() : nullptr;
    const Entity* const pPlayerEntity =
        pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetNormalPlayer(playerIndex) : nullptr;
    const IPlayer* const pPlayer = pPlayerEntity != nullptr ? pPlayerEntity->GetIPlayerPtr() : nullptr;
    if (pPlayer == nullptr)
    {
        return false;
    }
    if (pPlayer->IsEntityDetected(*pTarget))
    {
        return true;
    }
    return IsAnyShipHeadingFor(pPlayer->GetOwnedFrigates(), pTarget, pExcluded) ||
           IsAnyShipHeadingFor(pPlayer->GetOwnedCapitalShips(), pTarget, pExcluded);
}

// Appends to the result without clearing it. A ship without an owner or galaxy adds nothing, and
// with checkMovable set a ship that cannot move adds nothing either.
void PlayerAI::GatherScoutTargets(const Entity* pShip, std::vector<Entity*>& result, bool checkMovable,
                                  bool ignoreVisits)
{
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pShip);
    const Galaxy* const pGalaxy = pShip != nullptr ? pShip->GetGalaxy() : nullptr;
    if (playerIndex < 0 || pGalaxy == nullptr)
    {
        return;
    }
    const IMove* const pMove = pShip->GetIMovePtr();
    // The ship's facts and the wells its routes reach are the same for every well asked about:
    // found once, at the first well that needs them, instead of a route search for each.
    IMove::MoverFacts facts;
    std::vector<uint8_t> reachable;
    bool isMoverKnown = false;
    const EntityList& wells = pGalaxy->GetOrbitSystem().GetOrbitBodies();
    for (EntityList::ConstIterator it = wells.Begin(); it != wells.End(); ++it)
    {
        Entity* const pWell = *it;
        if (!IsWellKnownToPlayer(pWell, playerIndex))
        {
            continue;
        }
        // Leaves out wells that are already detected or that another of the player's ships is
        // heading for, which spreads the scouts; ignoreVisits lifts this.
        if (!ignoreVisits && IsTargetKnownToPlayer(playerIndex, pWell, pShip))
        {
            continue;
        }
        if (checkMovable)
        {
            if (pMove == nullptr)
            {
                continue;
            }
            if (!isMoverKnown)
            {
                isMoverKnown = true;
                facts = pMove->GetMoverFacts();
                pMove->FindReachableWells(reachable);
                // The facts point into the local vector, so they must not outlive this call, and
                // the vector must not be refilled while they are in use.
                facts.pReachableWells = &reachable;
            }
            if (pMove->GetMoveTargetStatus(pWell, false, true, facts, false) != IMove::MOVE_TARGET_VALID)
            {
                continue;
            }
        }
        result.push_back(pWell);
    }
}

// The second pass accepts wells already seen or headed for, so a scout still gets a destination
// when nothing new is left. The caller must pass an empty vector: leftover entries would look like
// a successful first pass and suppress the fallback.
void PlayerAI::GatherTargetsWithFallback(const Entity* pShip, std::vector<Entity*>& result, bool checkMovable)
{
    GatherScoutTargets(pShip, result, checkMovable, false);
    if (result.empty())
    {
        GatherScoutTargets(pShip, result, checkMovable, true);
    }
}

void PlayerAI::InitializeAtStart(const IPlayer& player)
{
    // Sets up diplomacy only when it holds no player infos yet, so existing ones are not
    // initialized again. The quests are reset either way.
    if (m_DiplomacyAI.GetPlayerInfoCount() == 0)
    {
        m_DiplomacyAI.InitializeAtGameStart();
    }
    m_DiplomacyAI.GetQuestManager().ResetQuests();
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const PlayerDefEntities& entities = player.GetDef().entities;
    float total = 0.0f;
    int count = 0;
    // Adds the top linear speed of each listed ship type to one running average. Types without a
    // reference entity or ship physics are left out of both sum and count, so they don't pull it
    // down: 400, 600 and a missing type average 500.
    const auto add = [&](const GroupedEntityDefNames& names)
    {
        for (int i = 0; i < names.Size(); ++i)
        {
            const Entity* const pRef =
                pEntitySystem != nullptr ? pEntitySystem->GetEntityRef(names[i], player.GetIndex()) : nullptr;
            const IShipPhysics* const pPhysics = pRef != nullptr ? pRef->GetIShipPhysicsPtr() : nullptr;
            if (pPhysics != nullptr)
            {
                total += pPhysics->GetShipPhysicsDefinition().maxSpeedLinear;
                ++count;
            }
        }
    };
    add(entities.GetCapitalShipInfo());
    add(entities.GetFrigatePage(0));
    add(entities.GetFrigatePage(1));
    // A player definition without usable ships gives 0 instead of a division by zero.
    m_AverageShipSpeed = count > 0 ? total / static_cast<float>(count) : 0.0f;
    // The draw comes from the deterministic random stream, so adding, removing or moving draws
    // around it changes the values later draws return. The stored offset is capped at 5, which
    // ResolveStyle wraps to 0.
    const int offset = g_Core.GetDeterministicRandomStream().GetInt(0, 5);
    m_AIStyleRandomOffset = offset < 5 ? offset : 5;
    m_pBuildAI->OnNewGame();
}

void PlayerAI::RebuildAfterLoad()
{
    m_pBuildAI->RebuildResearchGroups();
}

const wchar_t* CombatState::ToString(int state)
{
    // Indexed directly by the state value, so the names must stay in the order of the enum and
    // match its count.
    static const wchar_t* const NAMES[Count] = {L"NONE", L"ENEMIESNEARBY", L"EVEN", L"LOSING", L"WINNING"};
    if (state < 0 || state >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[state];
}

// One switch for all computer players; while it is off, IsPlayerAIEnabled is false for each of
// them.
bool PlayerAI::s_IsPlayerAISwitchOn = true;

namespace
{

// Running total over the updates of all players. It only grows here, so a reader interested in one
// interval must take the difference of two readings.
int64_t g_UpdateTicks = 0;

// Adds the time of the enclosing block to the player AI's total.
class UpdateTimer
{
public:
    UpdateTimer() : m_Start(Profiler::GetTicks()) {}
    // Booking the time in the destructor covers each exit of the timed block, including the early
    // returns in PlayerAI::Update.
    ~UpdateTimer() { PlayerAIProfile::AddUpdateTicks(Profiler::GetTicks() - m_Start); }
    UpdateTimer(const UpdateTimer&) = delete;
    UpdateTimer& operator=(const UpdateTimer&) = delete;

private:
    int64_t m_Start;
};

} // namespace

int64_t PlayerAIProfile::GetUpdateTicks()
{
    return g_UpdateTicks;
}

void PlayerAIProfile::AddUpdateTicks(int64_t ticks)
{
    g_UpdateTicks += ticks;
}

// The parts are handed this object while it is still under construction, so their constructors may
// keep the reference but must not call back through it.
PlayerAI::PlayerAI()
    : m_MissionCreators(*this), m_AttackAI(*this), m_pBuildAI(std::make_unique<BuildAI>(*this)), m_DiplomacyAI(*this)
{
}

// The destructor body runs before the members are destroyed, so the mission, quest and ally
// request managers still exist while they drop their entries. It stands here, where BuildAI is a
// complete type, as the unique_ptr needs that to delete it.
PlayerAI::~PlayerAI()
{
    // A player destroyed with its galaxy's entities has its missions released with them.
    m_MissionManagement.ForgetAllMissions();
    GetQuestManager().ForgetAllQuests();
    GetAllyRequestManager().OnMissionRemoved(GetAllyRequestManager().GetMission());
}

// An unchecked downcast: it holds only if each PlayerAI is the base part of an IPlayer object. A
// PlayerAI created on its own would make this undefined behaviour.
IPlayer& PlayerAI::GetPlayer()
{
    return static_cast<IPlayer&>(*this);
}

const IPlayer& PlayerAI::GetPlayer() const
{
    return static_cast<const IPlayer&>(*this);
}

bool PlayerAI::IsPlayerAIControlActive() const
{
    return GetPlayer().IsPlayerAIControlled();
}

void PlayerAI::SetIsPlayerAIControlActive(bool isActive)
{
    GetPlayer().SetPlayerAIControlled(isActive);
}

// Separate from the control flag: this asks whether the AI may run at all, while
// IsPlayerAIControlActive asks whether the computer plays this seat.
bool PlayerAI::IsPlayerAIEnabled() const
{
    return s_IsPlayerAISwitchOn && !GetPlayer().HasLost();
}

// The sensor info and combat state are refreshed even for players the computer doesn't control or
// whose AI is disabled. Control decides whether new plans are made; the disabled state also clears
// existing missions.
void PlayerAI::Update()
{
    const ProfilerScope scope(L"PlayerAI");
    const UpdateTimer timer;
    m_SensorInfo.Update();
    UpdateCombatState();
    if (!IsPlayerAIEnabled())
    {
        m_MissionManagement.RemoveAllMissions();
        // With no missions left to direct them, the ships of a computer player are set to fight on
        // their own.
        if (IsPlayerAIControlActive())
        {
            ReleaseShipsToAutoAttack();
        }
        return;
    }
    if (IsPlayerAIControlActive())
    {
        // New missions are created before the mission management runs below, so it sees them in
        // this same update.
        m_MissionCreators.CreateColonizeMissions();
        m_MissionCreators.CreateCaptureResourcesMissions();
        m_MissionCreators.CreateExploreMissions();
        m_MissionCreators.CreateBuildStarBaseMissions();
        m_MissionCreators.CreateBuildMinesMissions();
        m_AttackAI.Update();
        m_pBuildAI->Update();
        m_DiplomacyAI.Update();
        if (GetPlayer().HasLost())
        {
            // The player resigned.
            return;
        }
    }
    // Pirate raiders have their missions and quests advanced even without computer control,
    // although the planning block above is then skipped for them.
    if (GetPlayer().IsPirateRaider() || IsPlayerAIControlActive())
    {
        m_MissionManagement.Update();
        m_QuestAI.Update();
    }
}

// Called apart from Update, so it repeats the two conditions under which Update lets diplomacy
// act.
void PlayerAI::UpdateAllianceOffers()
{
    if (!IsPlayerAIEnabled() || !IsPlayerAIControlActive())
    {
        return;
    }
    m_DiplomacyAI.UpdateAllianceOffers();
}

// Hands both the player and the unit decisions to the computer. The Hard difficulty goes into the
// setup slot, where GetBuildWeight reads it back, and only for normal players with a player
// system. Afterwards the relationship to each other player gets a control-switched change, with
// the player's own index left out.
void PlayerAI::TakeOverDisconnectedPlayer()
{
    IPlayer& player = GetPlayer();
    SetIsPlayerAIControlActive(true);
    if (PlayerSystem* const pPlayers = player.GetPlayerSystem(); pPlayers != nullptr && player.IsNormalPlayer())
    {
        pPlayers->GetPlayerSetup().GetSlot(player.GetIndex()).aiDifficulty = PlayerAIDifficulty::Hard;
    }
    SetIsUnitAIControlActive(true);
    for (int i = 0; i < m_DiplomacyAI.GetPlayerInfoCount(); ++i)
    {
        if (i != player.GetIndex())
        {
            m_DiplomacyAI.ChangeRelationship(i, RelationshipChangeType::ControlSwitched, 0.0f);
        }
    }
    LOG(L"AI %s: the computer player takes over the seat.\n", player.GetDebugName().c_str());
}

void PlayerAI::ReleaseShipsToAutoAttack()
{
    const IPlayer& player = GetPlayer();
    for (const EntityList* pShips : {&player.GetOwnedFrigates(), &player.GetOwnedCapitalShips()})
    {
        for (EntityList::ConstIterator it = pShips->Begin(); it != pShips->End(); ++it)
        {
            IAttacker* const pAttacker = (*it)->GetIAttackerPtr();
            // Only ships set to no auto attack are changed; any other range is kept. This makes it
            // harmless to call on each update while the AI is disabled.
            if (pAttacker != nullptr &&
                pAttacker->GetAutoAttackRange(UISimulationContext::Simulation) == AutoAttackRange::None)
            {
                pAttacker->SetAutoAttackRange(AutoAttackRange::GravityWell);
            }
        }
    }
}

// The single detected planet with the largest force on either side decides the player's whole
// state. With 50 against 20 at one planet and 30 against 80 at another, the second wins with 80
// and its state is used. Without a usable planet the state is NONE.
void PlayerAI::UpdateCombatState()
{
    m_CombatState = CombatState::NONE;
    // Starts below zero so that a planet with no strength on either side can still set the state,
    // for example one under attack but undefended.
    float best = -1.0f;
    const IPlayer& player = GetPlayer();
    const EntityList& bodies = player.GetDetectedOrbitBodies();
    for (EntityList::ConstIterator it = bodies.Begin(); it != bodies.End(); ++it)
    {
        const IPlanet* const pPlanet = (*it)->GetIPlanetPtr();
        const PlayerOrbitBodyInfo* const pInfo = (*it)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player.GetIndex());
        if (pPlanet == nullptr || pInfo == nullptr)
        {
            continue;
        }
        const float friendly = pInfo->GetLastDetectedFleetInfoOfOwnedEntities().GetTotalStrength() +
                               pInfo->GetLastDetectedFleetInfoOfAlliedEntities().GetTotalStrength();
        const float enemy = pInfo->GetLastDetectedFleetInfoOfEnemyEntities().GetTotalStrength();
        const float largest = friendly > enemy ? friendly : enemy;
        // A tie keeps the planet found first in the list.
        if (largest <= best)
        {
            continue;
        }
        best = largest;
        m_CombatState = GetPlanetCombatState(pPlanet->IsUnderAttack(), friendly, enemy);
    }
}

// Judges one planet from enemy strength over friendly strength, owned and allied together. Under
// attack with 100 friendly, 160 enemy is LOSING (1.6), 60 is WINNING (0.6) and 100 is EVEN;
// exactly 1.5 is still EVEN. Without an attack only an enemy strength above 10 is worth reporting.
CombatState::Enum PlayerAI::GetPlanetCombatState(bool isUnderAttack, float friendly, float enemy)
{
    if (!isUnderAttack)
    {
        return enemy > 10.0f ? CombatState::ENEMIESNEARBY : CombatState::NONE;
    }
    // Must come before the ratio to avoid dividing by zero. It also means an attacked planet
    // without defenders counts as lost ground whatever the enemy strength.
    if (friendly <= 0.0f)
    {
        return CombatState::LOSING;
    }
    const float ratio = enemy / friendly;
    if (ratio > 1.5f)
    {
        return CombatState::LOSING;
    }
    if (ratio < 2.0f / 3.0f)
    {
        return CombatState::WINNING;
    }
    return CombatState::EVEN;
}

// Meant for normal players, as the assert says; others, and players without a player system, fall
// back to Aggressive.
PlayerAIStyle::Enum PlayerAI::GetStyle() const
{
    const IPlayer& player = GetPlayer();
    ASSERT_TEXT(player.IsNormalPlayer(), L"thisEntity->GetIPlayerPtr()->IsNormalPlayer()");
    if (!player.IsNormalPlayer() || player.GetPlayerSystem() == nullptr)
    {
        return PlayerAIStyle::Aggressive;
    }
    const PlayerAIStyle::Enum seatStyle = player.GetPlayerSystem()->GetPlayerSetupSlot(player.GetIndex()).aiStyle;
    return ResolveStyle(seatStyle, m_AIStyleRandomOffset);
}

// A fixed seat style is returned as it is. For Random, the offset is wrapped into 0 to 4, so 7
// becomes 2 and -1 becomes 4, and the same offset leads to the same style on each call. A result
// that would be Random itself is replaced by Aggressive, so callers get a concrete style.
PlayerAIStyle::Enum PlayerAI::ResolveStyle(PlayerAIStyle::Enum seatStyle, int randomOffset)
{
    if (seatStyle != PlayerAIStyle::Random)
    {
        return seatStyle;
    }
    int value = randomOffset;
    while (value > 4)
    {
        value -= 5;
    }
    while (value < 0)
    {
        value += 5;
    }
    const PlayerAIStyle::Enum style =
        value == PlayerAIStyle::Random ? PlayerAIStyle::Aggressive : static_cast<PlayerAIStyle::Enum>(value);
    ASSERT_TEXT(style != PlayerAIStyle::Random, L"nonRandomStyle != PlayerAIStyle::Random");
    return style;
}

// The levels up to Unfair share factor 1, so among them difficulty leaves build weights unchanged.
// An unknown value asserts and also yields 1.
float PlayerAI::GetDifficultyWeightFactor(PlayerAIDifficulty::Enum difficulty)
{
    switch (difficulty)
    {
        case PlayerAIDifficulty::Easy:
        case PlayerAIDifficulty::Medium:
        case PlayerAIDifficulty::Hard:
        case PlayerAIDifficulty::Unfair:
            return 1.0f;
        case PlayerAIDifficulty::Nightmare:
            return 2.0f;
        case PlayerAIDifficulty::Impossible:
            return 3.0f;
        default:
            ASSERT(false);
            return 1.0f;
    }
}

// Takes the weight from the style's table and scales it by difficulty: a table weight of 5 becomes
// 10 on Nightmare and 15 on Impossible. Without a setup slot to read, Medium applies, which leaves
// the weight as it is. The cast drops any fraction.
int PlayerAI::GetBuildWeight(int kind) const
{
    const IPlayer& player = GetPlayer();
    const int weight = g_GameplayConstantsSystem.GetPlayerAISharedDef().GetStyleTable(GetStyle()).GetWeight(kind);
    const PlayerAIDifficulty::Enum difficulty =
        player.IsNormalPlayer() && player.GetPlayerSystem() != nullptr
            ? player.GetPlayerSystem()->GetPlayerSetupSlot(player.GetIndex()).aiDifficulty
            : PlayerAIDifficulty::Medium;
    return static_cast<int>(GetDifficultyWeightFactor(difficulty) * static_cast<float>(weight));
}

// Reads the same keys in the same order as Save, so the two must be changed together. The
// diplomacy part loads straight from this archive level, without a block of its own. The combat
// state is not stored, as Update works it out anew.
void PlayerAI::Load(Archive& archive)
{
    archive.ReadBool(L"isUnitAIControlActive", m_IsUnitAIControlActive);
    archive.ReadFloat(L"averageShipSpeed", m_AverageShipSpeed);
    archive.ReadBlock(L"missionManagement", m_MissionManagement);
    archive.ReadBlock(L"sensorInfo", m_SensorInfo);
    archive.ReadInt(L"aiStyleRandomOffset", m_AIStyleRandomOffset);
    archive.ReadBlock(L"buildAI", *m_pBuildAI);
    m_DiplomacyAI.Load(archive);
    archive.ReadBlock(L"playerQuestAI", m_QuestAI);
}

void PlayerAI::Save(Archive& archive) const
{
    archive.WriteBool(L"isUnitAIControlActive", m_IsUnitAIControlActive);
    archive.WriteFloat(L"averageShipSpeed", m_AverageShipSpeed);
    archive.WriteBlock(L"missionManagement", m_MissionManagement);
    archive.WriteBlock(L"sensorInfo", m_SensorInfo);
    archive.WriteInt(L"aiStyleRandomOffset", m_AIStyleRandomOffset);
    archive.WriteBlock(L"buildAI", *m_pBuildAI);
    m_DiplomacyAI.Save(archive);
    archive.WriteBlock(L"playerQuestAI", m_QuestAI);
}

// Covers each value that Save writes. A new saved field that affects the game should be added here
// as well, or a difference in it would go unnoticed.
uint32_t PlayerAI::GetCheckSum() const
{
    return (CheckSum::FromBool(m_IsUnitAIControlActive) + CheckSum(m_MissionManagement.GetCheckSum()) +
            m_SensorInfo.GetCheckSum() + CheckSum::FromFloat(m_AverageShipSpeed) + CheckSum(m_AIStyleRandomOffset) +
            CheckSum(m_pBuildAI->GetCheckSum()) + CheckSum(m_DiplomacyAI.GetCheckSum()) +
            CheckSum(m_QuestAI.GetCheckSum()))
        .GetBits();
}

} // namespace Yarv
