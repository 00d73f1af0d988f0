/*
 * Sorts entities into staggered updaters by the interfaces they offer and ties each updater to the
 * callbacks that run the AI step. AddEntity and RemoveEntity keep the membership; Update then
 * steps the updaters in a fixed order, and they reach the entities through OnUpdateEntity.
 * UpdaterKind indexes both the updaters and their save keys, so the enum and the key table have to
 * stay in step. After a load the entities must be added again before OnLoaded is called, since the
 * saved cursors refer to rebuilt lists.
 */
#include "Kt/Galaxy/AIUpdateSystem.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"

namespace Yarv
{

namespace
{

// The updaters' save keys, in save order.
const wchar_t* const UPDATER_KEYS[] = {
    L"moduleUpdater", L"starBaseUpdater", L"spaceMineUpdater", L"capitalShipUpdater",  L"frigateUpdater",
    L"planetUpdater", L"squadUpdater",    L"fighterUpdater",   L"normalPlayerUpdater", L"allPlayerUpdater",
};
// Checks the length only. Load and Save pick the key by UpdaterKind value, so two swapped keys
// would pass here and put one updater's state into another.
static_assert(sizeof(UPDATER_KEYS) / sizeof(UPDATER_KEYS[0]) == AIUpdateSystem::UPDATER_COUNT);

// The order in which the updaters run in a tick, which is not their save order.
const AIUpdateSystem::UpdaterKind UPDATE_ORDER[] = {
    AIUpdateSystem::MODULES,     AIUpdateSystem::STAR_BASES,  AIUpdateSystem::CAPITAL_SHIPS,
    AIUpdateSystem::FRIGATES,    AIUpdateSystem::SPACE_MINES, AIUpdateSystem::SQUADS,
    AIUpdateSystem::FIGHTERS,    AIUpdateSystem::PLANETS,     AIUpdateSystem::NORMAL_PLAYERS,
    AIUpdateSystem::ALL_PLAYERS,
};
// Update steps just the kinds listed above. The count catches a missing entry, but not a kind
// listed twice in place of another.
static_assert(sizeof(UPDATE_ORDER) / sizeof(UPDATE_ORDER[0]) == AIUpdateSystem::UPDATER_COUNT);

// Periods are in ticks and mean different things in the two passes. With 200 ships, a fast period
// of 50 visits about four ships per tick, while a slow period of 1 brings each ship's turn round
// after 200 ticks.
constexpr int UNIT_FAST_PERIOD = 50;
constexpr int UNIT_SLOW_PERIOD = 1;
constexpr int PLANET_SLOW_PERIOD = 5;
// Serves as a slow period, so it spaces single visits: with four normal players, each one's turn
// comes round after 20000 ticks.
constexpr int ALLIANCE_OFFER_PERIOD = 5000;
// Serves as a fast period, so the whole list is covered in this time however many players there
// are.
constexpr int PLAYER_AI_PERIOD = 1000;

} // namespace

void AIUpdateSystem::FastOrderAIUpdateCallback::OnUpdateEntity(Entity* entity)
{
    IOrder* const pOrder = entity->GetIOrderPtr();
    if (pOrder != nullptr && !IDamage::IsEntityDead(entity))
    {
        pOrder->FastAIUpdate(0.0f);
    }
}

void AIUpdateSystem::SlowOrderAIUpdateCallback::OnUpdateEntity(Entity* entity)
{
    IOrder* const pOrder = entity->GetIOrderPtr();
    if (pOrder != nullptr && !IDamage::IsEntityDead(entity))
    {
        pOrder->SlowAIUpdate();
    }
}

void AIUpdateSystem::SlowPlanetAIUpdateCallback::OnUpdateEntity(Entity* entity)
{
    IPlanet* const pPlanet = entity->GetIPlanetPtr();
    if (pPlanet != nullptr && !IDamage::IsEntityDead(entity))
    {
        pPlanet->SlowAIUpdate();
    }
}

void AIUpdateSystem::FastFighterAIUpdateCallback::OnUpdateEntity(Entity* entity)
{
    IFighter* const pFighter = entity->GetIFighterPtr();
    if (pFighter != nullptr && !IDamage::IsEntityDead(entity))
    {
        pFighter->FastAIUpdate();
    }
}

void AIUpdateSystem::SlowFighterAIUpdateCallback::OnUpdateEntity(Entity* entity)
{
    IFighter* const pFighter = entity->GetIFighterPtr();
    if (pFighter != nullptr && !IDamage::IsEntityDead(entity))
    {
        pFighter->SlowAIUpdate();
    }
}

void AIUpdateSystem::PlayerAIUpdateCallback::OnUpdateEntity(Entity* entity)
{
    if (IPlayer* const pPlayer = entity->GetIPlayerPtr())
    {
        // The qualified name picks PlayerAI's own member and bypasses any override. Unlike the
        // unit callbacks, this one makes no death test.
        pPlayer->PlayerAI::Update();
    }
}

void AIUpdateSystem::PlayerAIUpdateAllianceOffersCallback::OnUpdateEntity(Entity* entity)
{
    if (IPlayer* const pPlayer = entity->GetIPlayerPtr())
    {
        pPlayer->PlayerAI::UpdateAllianceOffers();
    }
}

// The callbacks are declared before m_Updaters, so they are built before the updaters that receive
// their addresses and destroyed after them.
AIUpdateSystem::AIUpdateSystem()
{
    for (const UpdaterKind kind : {MODULES, STAR_BASES, SPACE_MINES, CAPITAL_SHIPS, FRIGATES, SQUADS})
    {
        m_Updaters[kind].SetFastUpdate(UNIT_FAST_PERIOD, &m_FastOrderAIUpdateCallback);
        m_Updaters[kind].SetSlowUpdate(UNIT_SLOW_PERIOD, &m_SlowOrderAIUpdateCallback);
    }
    m_Updaters[PLANETS].SetSlowUpdate(PLANET_SLOW_PERIOD, &m_SlowPlanetAIUpdateCallback);
    m_Updaters[FIGHTERS].SetFastUpdate(UNIT_FAST_PERIOD, &m_FastFighterAIUpdateCallback);
    m_Updaters[FIGHTERS].SetSlowUpdate(UNIT_SLOW_PERIOD, &m_SlowFighterAIUpdateCallback);
    m_Updaters[NORMAL_PLAYERS].SetSlowUpdate(ALLIANCE_OFFER_PERIOD, &m_PlayerAIUpdateAllianceOffersCallback);
    m_Updaters[ALL_PLAYERS].SetFastUpdate(PLAYER_AI_PERIOD, &m_PlayerAIUpdateCallback);
}

// Adding and removing both ask here, so an entity must offer the same interfaces at both times, or
// it would be looked for in the wrong updater.
int AIUpdateSystem::GetUnitUpdaterKind(const Entity& entity)
{
    if (entity.GetIPlanetModulePtr() != nullptr)
    {
        return MODULES;
    }
    if (entity.GetIStarBasePtr() != nullptr)
    {
        return STAR_BASES;
    }
    if (entity.GetISpaceMinePtr() != nullptr)
    {
        return SPACE_MINES;
    }
    if (entity.GetICapitalShipPtr() != nullptr)
    {
        return CAPITAL_SHIPS;
    }
    if (entity.GetIFrigatePtr() != nullptr)
    {
        return FRIGATES;
    }
    if (entity.GetIPlanetPtr() != nullptr)
    {
        return PLANETS;
    }
    if (entity.GetISquadPtr() != nullptr)
    {
        return SQUADS;
    }
    if (entity.GetIFighterPtr() != nullptr)
    {
        return FIGHTERS;
    }
    return -1;
}

void AIUpdateSystem::AddEntity(Entity& entity)
{
    const int kind = GetUnitUpdaterKind(entity);
    if (kind != -1)
    {
        m_Updaters[kind].AddEntity(&entity);
        return;
    }
    if (const IPlayer* const pPlayer = entity.GetIPlayerPtr())
    {
        m_Updaters[ALL_PLAYERS].AddEntity(&entity);
        if (pPlayer->IsNormalPlayer())
        {
            m_Updaters[NORMAL_PLAYERS].AddEntity(&entity);
        }
    }
}

void AIUpdateSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    // An entity that leaves without being released keeps its place in the list.
    if (!isReleased)
    {
        return;
    }
    const int kind = GetUnitUpdaterKind(entity);
    if (kind != -1)
    {
        m_Updaters[kind].RemoveEntity(&entity);
        return;
    }
    if (entity.GetIPlayerPtr() != nullptr)
    {
        m_Updaters[ALL_PLAYERS].RemoveEntity(&entity);
        // Taken out without asking IsNormalPlayer, so this may name a player that never joined the
        // list; the updater has to accept that.
        m_Updaters[NORMAL_PLAYERS].RemoveEntity(&entity);
    }
}

void AIUpdateSystem::Update()
{
    for (const UpdaterKind kind : UPDATE_ORDER)
    {
        // False asks for the ordinary staggered step; UpdateAllPlayersNow passes true to reach all
        // players in one call.
        m_Updaters[kind].Update(false);
    }
}

void AIUpdateSystem::UpdateAllPlayersNow()
{
    m_Updaters[ALL_PLAYERS].Update(true);
}

void AIUpdateSystem::OnLoaded()
{
    for (EntityStaggerUpdater& updater : m_Updaters)
    {
        updater.FixUpAfterLoad();
    }
}

CheckSum AIUpdateSystem::GetCheckSum() const
{
    CheckSum sum;
    for (const EntityStaggerUpdater& updater : m_Updaters)
    {
        sum += updater.GetCheckSum();
    }
    return sum;
}

void AIUpdateSystem::Load(Archive& archive)
{
    for (int kind = 0; kind < UPDATER_COUNT; ++kind)
    {
        archive.ReadBlock(UPDATER_KEYS[kind], m_Updaters[kind]);
    }
}

void AIUpdateSystem::Save(Archive& archive) const
{
    for (int kind = 0; kind < UPDATER_COUNT; ++kind)
    {
        archive.WriteBlock(UPDATER_KEYS[kind], m_Updaters[kind]);
    }
}

} // namespace Yarv
