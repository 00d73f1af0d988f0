#include "Kt/Galaxy/Galaxy.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPipCloud.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRelease.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeapon.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Kt/Entity/Support/PipCloudContainer.h"
#include "Kt/Entity/Support/PipCloudContainerSystem.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/AIUpdateSystem.h"
#include "Kt/Galaxy/BuffSystem.h"
#include "Kt/Galaxy/CapitalShipSystem.h"
#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Galaxy/DamageSystem.h"
#include "Kt/Galaxy/DebrisSystem.h"
#include "Kt/Galaxy/DynamicsSystem.h"
#include "Kt/Galaxy/EntryVehicleSystem.h"
#include "Kt/Galaxy/FrigateSystem.h"
#include "Kt/Galaxy/GalaxyGenerator.h"
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/Galaxy/MoveSystem.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Galaxy/OrderSystem.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Galaxy/PathFinderGalaxyWorld.h"
#include "Kt/Galaxy/PathFinderTradeRouteFinder.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Galaxy/SpaceMineSystem.h"
#include "Kt/Galaxy/SpatialSystem.h"
#include "Kt/Galaxy/StarBaseSystem.h"
#include "Kt/Galaxy/StarSystem.h"
#include "Kt/Player/PlayerRanking.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/SkyboxRenderer.h"

#include "Kt/Sound/MusicSystem.h"
#include "Kt/Window/Support/HUD.h"
#include <algorithm>
#include <limits>
#include <vector>

namespace Yarv
{

namespace
{

GalaxySystems s_DefaultGalaxySystems;

// When a step of the update runs: on ticks that its period divides. A step whose period is one of
// the galaxy's six period members names the member; the others have a fixed period.
struct UpdateStepSchedule
{
    GalaxyUpdateStep step;
    const wchar_t* name;
    int period;
    int periodMember; // -1 for a fixed period
};

constexpr int NO_MEMBER = -1;
// The long period of the orbit bodies' dynamics, given to that step as a flag.
constexpr int LONG_PERIOD_MEMBER = 1;

constexpr UpdateStepSchedule UPDATE_SCHEDULE[] = {
    {GalaxyUpdateStep::SPATIAL, L"Spatial", 1, NO_MEMBER},
    {GalaxyUpdateStep::SENSORS, L"Sensors", 1, NO_MEMBER},
    {GalaxyUpdateStep::PLAYER_RESEARCH, L"PlayerResearch", 100, NO_MEMBER},
    {GalaxyUpdateStep::PLAYER_ECONOMY, L"PlayerEconomy", 100, NO_MEMBER},
    {GalaxyUpdateStep::PLAYER_RANKINGS, L"PlayerRankings", 5000, NO_MEMBER},
    {GalaxyUpdateStep::CAPITAL_SHIPS, L"CapitalShips", 100, NO_MEMBER},
    {GalaxyUpdateStep::ORBITS, L"Orbits", 50, NO_MEMBER},
    {GalaxyUpdateStep::PLANETS, L"Planets", 50, NO_MEMBER},
    {GalaxyUpdateStep::AI_UPDATES, L"AIUpdates", 1, NO_MEMBER},
    {GalaxyUpdateStep::SPACE_MINES, L"SpaceMines", 100, NO_MEMBER},
    {GalaxyUpdateStep::STARS, L"Stars", 1, NO_MEMBER},
    {GalaxyUpdateStep::STAR_BASES, L"StarBases", 1, NO_MEMBER},
    {GalaxyUpdateStep::SQUAD_OWNERS_AND_SQUADS, L"SquadOwnersAndSquads", 0, 4},
    {GalaxyUpdateStep::SQUADS_FREQUENT, L"SquadsFrequent", 0, 5},
    {GalaxyUpdateStep::ENTRY_VEHICLES, L"EntryVehicles", 10, NO_MEMBER},
    {GalaxyUpdateStep::FRIGATES, L"Frigates", 100, NO_MEMBER},
    {GalaxyUpdateStep::DAMAGE, L"Damage", 1, NO_MEMBER},
    {GalaxyUpdateStep::DYNAMICS_SHIPS, L"DynamicsShips", 0, 2},
    {GalaxyUpdateStep::DYNAMICS_ORBIT_BODIES, L"DynamicsOrbitBodies", 0, 0},
    {GalaxyUpdateStep::DYNAMICS_FIGHTERS_AND_ENTRY_VEHICLES, L"DynamicsFightersAndEntryVehicles", 0, 3},
    {GalaxyUpdateStep::ANTI_MATTER_POOLS, L"AntiMatterPools", 50, NO_MEMBER},
    {GalaxyUpdateStep::BUFFS, L"Buffs", 50, NO_MEMBER},
    {GalaxyUpdateStep::CANNON_SHELLS, L"CannonShells", 10, NO_MEMBER},
    {GalaxyUpdateStep::ABILITIES, L"Abilities", 50, NO_MEMBER},
    {GalaxyUpdateStep::CARGO, L"Cargo", 100, NO_MEMBER},
    {GalaxyUpdateStep::PIRATE_RAIDS, L"PirateRaids", 100, NO_MEMBER},
    {GalaxyUpdateStep::DEBRIS, L"Debris", 1, NO_MEMBER},
    {GalaxyUpdateStep::PLANET_MODULES, L"PlanetModules", 1, NO_MEMBER},
    {GalaxyUpdateStep::MARKET, L"Market", 1, NO_MEMBER},
    {GalaxyUpdateStep::MARKET_STATS, L"MarketStats", 1, NO_MEMBER},
    {GalaxyUpdateStep::DIPLOMATIC_VICTORY, L"DiplomaticVictory", 1, NO_MEMBER},
    {GalaxyUpdateStep::VICTORY_AND_DEFEAT, L"VictoryAndDefeat", 1, NO_MEMBER},
    {GalaxyUpdateStep::DEAD_ENTITIES_LEAVE, L"DeadEntitiesLeave", 1, NO_MEMBER},
};
constexpr int UPDATE_STEP_COUNT = static_cast<int>(GalaxyUpdateStep::COUNT);
static_assert(sizeof(UPDATE_SCHEDULE) / sizeof(UPDATE_SCHEDULE[0]) == UPDATE_STEP_COUNT);

constexpr bool IsScheduleInStepOrder()
{
    for (int i = 0; i < UPDATE_STEP_COUNT; ++i)
    {
        if (static_cast<int>(UPDATE_SCHEDULE[i].step) != i)
        {
            return false;
        }
    }
    return true;
}
static_assert(IsScheduleInStepOrder());

constexpr int32_t INITIAL_UPDATE_PERIODS[Galaxy::UPDATE_PERIOD_COUNT] = {10, 100, 10, 10, 50, 10};

// The systems a new entity is offered to, in this order.
const GalaxySystem ADD_ORDER[] = {
    GalaxySystem::ATTACKERS,       GalaxySystem::PLANET_BOMBERS, GalaxySystem::BUFFS,
    GalaxySystem::CANNON_SHELLS,   GalaxySystem::DAMAGE,         GalaxySystem::ANTI_MATTER_POOLS,
    GalaxySystem::MOVERS,          GalaxySystem::ORBITS,         GalaxySystem::ORDERS,
    GalaxySystem::CARGO,           GalaxySystem::DEBRIS,         GalaxySystem::SPATIAL,
    GalaxySystem::SOUND_POSITIONS, GalaxySystem::SQUADS,         GalaxySystem::PLANET_MODULES,
    GalaxySystem::SENSORS,         GalaxySystem::AI_UPDATES,
};

const wchar_t* const SYSTEM_NAMES[] = {
    L"Players",        L"Game",         L"Effects", L"Abilities",       L"Attackers",     L"PlanetBombers",
    L"Buffs",          L"CannonShells", L"Damage",  L"AntiMatterPools", L"Movers",        L"Orbits",
    L"Orders",         L"Planets",      L"Cargo",   L"PirateRaids",     L"Debris",        L"Spatial",
    L"SoundPositions", L"Sensors",      L"Squads",  L"Stars",           L"PlanetModules", L"PipCloudContainers",
    L"AIUpdates",      L"Parent",
};
static_assert(sizeof(SYSTEM_NAMES) / sizeof(SYSTEM_NAMES[0]) == static_cast<int>(GalaxySystem::COUNT));

// The types that shutting a galaxy down releases, in this order; their owners release the rest.
const EntityType::Enum RELEASE_ALL_ORDER[] = {
    // Quests still open go out of their senders' lists as they go.
    EntityType::Quest,
    // Missions go first: their players' lists drop them as they go, before the ships they name.
    EntityType::MissionAttackPlanet,
    EntityType::MissionCaptureResources,
    EntityType::MissionColonize,
    EntityType::MissionBuildStarBase,
    EntityType::MissionBuildMines,
    EntityType::MissionExplore,
    EntityType::MissionRaid,
    EntityType::MissionFosterRelationships,
    EntityType::SpaceMine,
    EntityType::CannonShell,
    EntityType::Debris,
    EntityType::CapitalShip,
    EntityType::Frigate,
    EntityType::StarBase,
    EntityType::Squad,
    EntityType::Fighter,
    EntityType::PlanetConnection,
    EntityType::ResourceAsteroid,
    EntityType::Planet,
    EntityType::Star,
};

bool IsEntityTypeInRange(EntityType::Enum entityType)
{
    return entityType >= 0 && entityType < EntityType::Count;
}

// The block of a galaxy-wide system that saves nothing yet. It keeps its key in the galaxy's
// block, so that the block's layout stays the same when the system's own keys arrive.
class EmptySystemBlock : public Archivable
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

// Every live entity, in type-list order.
template <typename Visit>
void ForEachEntity(const EntityList (&lists)[EntityType::Count], Visit visit)
{
    for (int entityType = 0; entityType < EntityType::Count; ++entityType)
    {
        const EntityList& list = lists[entityType];
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            visit(**i);
        }
    }
}

} // namespace

const wchar_t* GetGalaxyUpdateStepName(GalaxyUpdateStep step)
{
    const int index = static_cast<int>(step);
    return index >= 0 && index < UPDATE_STEP_COUNT ? UPDATE_SCHEDULE[index].name : L"Invalid";
}

const wchar_t* GetGalaxySystemName(GalaxySystem system)
{
    const int index = static_cast<int>(system);
    return index >= 0 && index < static_cast<int>(GalaxySystem::COUNT) ? SYSTEM_NAMES[index] : L"Invalid";
}

namespace
{

// The players that see ships jump towards each planet by their research: one jump at their own
// planets, two jumps there and at the bodies one lane away.
void UpdateHyperspaceDetectors(Galaxy& galaxy)
{
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        if (IBuffContainer* const pBuffs = (*i)->GetIBuffContainerPtr())
        {
            pBuffs->ClearProxyHyperspaceDetectorPlayers();
        }
    }
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        Entity* const pOwner = IPlayerOwned::GetEntityPlayerOwner(*i);
        const IPlayer* const pPlayer = pOwner != nullptr ? pOwner->GetIPlayerPtr() : nullptr;
        IBuffContainer* const pBuffs = (*i)->GetIBuffContainerPtr();
        if (pPlayer == nullptr || pBuffs == nullptr)
        {
            continue;
        }
        const bool isTwoJumps = pPlayer->GetResearchBoolModifier(ResearchBoolModifierType::HyperspaceDetectionTwoJumps);
        if (isTwoJumps || pPlayer->GetResearchBoolModifier(ResearchBoolModifierType::HyperspaceDetectionOneJump))
        {
            pBuffs->AddProxyHyperspaceDetectorPlayer(pOwner);
        }
        const IOrbitBody* const pWell = (*i)->GetIOrbitBodyPtr();
        if (!isTwoJumps || pWell == nullptr)
        {
            continue;
        }
        const EntityList& lanes = pWell->GetPhaseLaneConnections();
        for (EntityList::ConstIterator lane = lanes.Begin(); lane != lanes.End(); ++lane)
        {
            const IPlanetConnection* const pLane = (*lane)->GetIPlanetConnectionPtr();
            Entity* const pNeighbour = pLane != nullptr ? pLane->GetOtherEndPoint(*i) : nullptr;
            if (pNeighbour != nullptr && pNeighbour->GetIBuffContainerPtr() != nullptr)
            {
                pNeighbour->GetIBuffContainerPtr()->AddProxyHyperspaceDetectorPlayer(pOwner);
            }
        }
    }
}

// Every planet in list order, its ship builder and its scuttle after it, then the hyperspace
// detectors.
void UpdatePlanets(Galaxy& galaxy, float dt)
{
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        if (IPlanet* const pPlanet = (*i)->GetIPlanetPtr())
        {
            pPlanet->Update(dt);
        }
        if (IShipBuilder* const pBuilder = (*i)->GetIShipBuilderPtr())
        {
            pBuilder->UpdateShipBuilder(dt);
        }
        if (IScuttle* const pScuttle = (*i)->GetIScuttlePtr())
        {
            pScuttle->UpdateScuttle();
        }
    }
    UpdateHyperspaceDetectors(galaxy);
}

// With diplomatic victory on, every normal player still playing advances its diplomatic points.
void UpdateDiplomaticPoints(Galaxy& galaxy)
{
    PlayerSystem& players = galaxy.GetPlayerSystem();
    if (!players.GetGameOptions().diplomaticVictoryEnabled)
    {
        return;
    }
    const bool isNetworked = GalaxySetup::IsNetworkedGame(galaxy);
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        Entity* const pPlayer = players.GetNormalPlayer(i);
        if (pPlayer != nullptr && GalaxySetup::IsPlayerActive(*pPlayer, isNetworked))
        {
            pPlayer->GetIPlayerPtr()->GetDiplomacyAI().UpdateDiplomaticPoints();
        }
    }
}

// The options a loaded galaxy's setup holds, with a pace that an older save lacks (read as -1)
// taken at its default.
GameOptions GameOptionsOfLoadedSetup(const GameOptions& read)
{
    const GameOptions defaults;
    GameOptions options = read;
    int32_t GameOptions::*const paces[] = {
        &GameOptions::buildSpeed,      &GameOptions::cultureSpeed,          &GameOptions::researchSpeed,
        &GameOptions::incomeSpeed,     &GameOptions::shipPhysicsSpeed,      &GameOptions::fleetSupplyScalar,
        &GameOptions::numberOfVictors, &GameOptions::diplomaticPointsSpeed,
    };
    for (int32_t GameOptions::*const pace : paces)
    {
        if (options.*pace < 0)
        {
            options.*pace = defaults.*pace;
        }
    }
    return options;
}

} // namespace

// Each galaxy-wide system takes its cases here once it is built; until then its step, its offer
// and its removal do nothing. The owning game hears of every entity that leaves.
void GalaxySystems::RunUpdateStep(Galaxy& galaxy, GalaxyUpdateStep step, const GalaxyStepTime& time)
{
    switch (step)
    {
        case GalaxyUpdateStep::SPATIAL:
            galaxy.GetSpatialSystem().Update(g_TimeSystem.GetTick());
            break;
        case GalaxyUpdateStep::SENSORS:
            galaxy.GetSensorSystem().Update();
            break;
        case GalaxyUpdateStep::PLAYER_RESEARCH:
            galaxy.GetPlayerSystem().UpdateResearch(time.dt);
            break;
        case GalaxyUpdateStep::PLAYER_ECONOMY:
            galaxy.GetPlayerSystem().UpdatePlayers(time.dt);
            break;
        case GalaxyUpdateStep::PLAYER_RANKINGS:
            PlayerRankingUpdate(galaxy.GetPlayerSystem()).Run();
            break;
        case GalaxyUpdateStep::DIPLOMATIC_VICTORY:
            UpdateDiplomaticPoints(galaxy);
            break;
        case GalaxyUpdateStep::ORBITS:
            galaxy.GetOrbitSystem().Update(time.dt);
            break;
        case GalaxyUpdateStep::AI_UPDATES:
            galaxy.GetAIUpdateSystem().Update();
            break;
        case GalaxyUpdateStep::DYNAMICS_SHIPS:
            galaxy.GetDynamicsSystem().UpdateShipPhysics(galaxy, time.dt);
            break;
        case GalaxyUpdateStep::DYNAMICS_ORBIT_BODIES:
            galaxy.GetDynamicsSystem().UpdateCollisions(galaxy, time.isLongPeriodTick);
            break;
        case GalaxyUpdateStep::DYNAMICS_FIGHTERS_AND_ENTRY_VEHICLES:
            galaxy.GetDynamicsSystem().UpdateFighterPhysics(galaxy, time.dt);
            break;
        case GalaxyUpdateStep::PLANETS:
            UpdatePlanets(galaxy, time.dt);
            break;
        case GalaxyUpdateStep::CAPITAL_SHIPS:
            CapitalShipSystem::Update(galaxy);
            break;
        case GalaxyUpdateStep::SPACE_MINES:
            SpaceMineSystem::Update(galaxy, time.dt);
            break;
        case GalaxyUpdateStep::STARS:
            StarSystem::Update(galaxy, g_TimeSystem.GetTick());
            break;
        case GalaxyUpdateStep::STAR_BASES:
            StarBaseSystem::Update(galaxy, g_TimeSystem.GetTick());
            break;
        case GalaxyUpdateStep::SQUAD_OWNERS_AND_SQUADS:
            galaxy.GetCombatSystems().squads.Update(galaxy, time.dt);
            break;
        case GalaxyUpdateStep::SQUADS_FREQUENT:
            galaxy.GetCombatSystems().squads.UpdateSquadsFrequent(galaxy);
            break;
        case GalaxyUpdateStep::ENTRY_VEHICLES:
            EntryVehicleSystem::Update(galaxy);
            break;
        case GalaxyUpdateStep::FRIGATES:
            FrigateSystem::Update(galaxy);
            break;
        case GalaxyUpdateStep::DAMAGE:
            galaxy.GetDamageSystem().Update();
            break;
        case GalaxyUpdateStep::CANNON_SHELLS:
            galaxy.GetCombatSystems().cannonShells.Update(time.dt);
            break;
        case GalaxyUpdateStep::CARGO:
            galaxy.GetCombatSystems().cargo.Update();
            break;
        case GalaxyUpdateStep::PIRATE_RAIDS:
            galaxy.GetPirateRaidSystem().Update(time.dt);
            break;
        case GalaxyUpdateStep::MARKET:
            galaxy.GetMarket().Update();
            break;
        case GalaxyUpdateStep::MARKET_STATS:
            galaxy.GetMarketStats().Update(galaxy.GetMarket(), g_TimeSystem.GetTick());
            break;
        case GalaxyUpdateStep::PLANET_MODULES:
            galaxy.GetCombatSystems().planetModules.Update(g_TimeSystem.GetTick());
            break;
        case GalaxyUpdateStep::DEBRIS:
            galaxy.GetDebrisSystem().Update();
            break;
        case GalaxyUpdateStep::DEAD_ENTITIES_LEAVE:
            galaxy.GetDamageSystem().RemoveDeadEntitiesFromSystems();
            break;
        case GalaxyUpdateStep::ANTI_MATTER_POOLS:
            galaxy.GetAntiMatterPoolSystem().Update(time.dt);
            break;
        case GalaxyUpdateStep::BUFFS:
            galaxy.GetBuffSystem().Update(time.dt);
            break;
        case GalaxyUpdateStep::ABILITIES:
            AbilitySystem::Update(galaxy, time.dt);
            break;
        case GalaxyUpdateStep::VICTORY_AND_DEFEAT:
            // Placeholder: the debug menu's switch that suspends the check is read here, with the menu.
            galaxy.GetGalaxySetup().CheckGameOver(galaxy, g_TimeSystem.GetTick(), false);
            break;
        default:
            break;
    }
}

void GalaxySystems::AddEntity(Galaxy& galaxy, GalaxySystem system, Entity& entity)
{
    CombatSystems& combat = galaxy.GetCombatSystems();
    switch (system)
    {
        case GalaxySystem::ATTACKERS:
            combat.attack.AddEntity(entity);
            break;
        case GalaxySystem::PLANET_BOMBERS:
            combat.bombPlanet.AddEntity(entity);
            break;
        case GalaxySystem::CANNON_SHELLS:
            combat.cannonShells.AddEntity(entity);
            break;
        case GalaxySystem::CARGO:
            combat.cargo.AddEntity(entity);
            break;
        case GalaxySystem::PLANET_MODULES:
            combat.planetModules.AddEntity(entity);
            break;
        case GalaxySystem::SOUND_POSITIONS:
            combat.soundPositions.AddEntity(entity);
            break;
        case GalaxySystem::SQUADS:
            combat.squads.AddEntity(entity);
            break;
        case GalaxySystem::DAMAGE:
            galaxy.GetDamageSystem().AddEntity(entity);
            break;
        case GalaxySystem::DEBRIS:
            galaxy.GetDebrisSystem().AddEntity(entity);
            break;
        case GalaxySystem::BUFFS:
            galaxy.GetBuffSystem().AddEntity(entity);
            break;
        case GalaxySystem::ANTI_MATTER_POOLS:
            galaxy.GetAntiMatterPoolSystem().AddEntity(entity);
            break;
        case GalaxySystem::MOVERS:
            galaxy.GetMoveSystem().AddEntity(entity);
            break;
        case GalaxySystem::ORBITS:
            galaxy.GetOrbitSystem().AddEntity(entity);
            break;
        case GalaxySystem::ORDERS:
            galaxy.GetOrderSystem().AddEntity(entity);
            break;
        case GalaxySystem::SPATIAL:
            galaxy.GetSpatialSystem().AddEntity(entity);
            break;
        case GalaxySystem::AI_UPDATES:
            galaxy.GetAIUpdateSystem().AddEntity(entity);
            break;
        case GalaxySystem::SENSORS:
            galaxy.GetSensorSystem().AddEntity(entity);
            break;
        default:
            break;
    }
}

namespace
{

// Set while a dying entity read from a save leaves the systems again (Galaxy::OnReferencesResolved):
// the movers whose segments named it let go of them when it died, and a segment that names it since
// (a fighter flying to its dead carrier's place) is saved as it stands, so they are not told again.
bool s_IsSavedDeathRepeated = false;

} // namespace

void GalaxySystems::RemoveEntity(Galaxy& galaxy, GalaxySystem system, Entity& entity, bool isReleased)
{
    if (system == GalaxySystem::GAME && galaxy.GetGame() != nullptr)
    {
        galaxy.GetGame()->OnEntityReleased(&entity);
    }
    if (system == GalaxySystem::ABILITIES)
    {
        AbilitySystem::RemoveEntity(galaxy, entity, isReleased);
        if (isReleased && entity.GetIAbilityContainerPtr() != nullptr)
        {
            entity.GetIAbilityContainerPtr()->ReleaseAbilities();
        }
    }
    if (system == GalaxySystem::BUFFS)
    {
        galaxy.GetBuffSystem().RemoveEntity(entity, isReleased);
        if (isReleased && entity.GetIBuffContainerPtr() != nullptr)
        {
            entity.GetIBuffContainerPtr()->RemoveAllBuffs(true);
        }
    }
    if (system == GalaxySystem::ANTI_MATTER_POOLS)
    {
        galaxy.GetAntiMatterPoolSystem().RemoveEntity(entity);
    }
    switch (system)
    {
        case GalaxySystem::MOVERS:
            galaxy.GetMoveSystem().RemoveEntity(entity, isReleased, !s_IsSavedDeathRepeated);
            break;
        case GalaxySystem::ORBITS:
            galaxy.GetOrbitSystem().RemoveEntity(entity);
            break;
        case GalaxySystem::ORDERS:
            galaxy.GetOrderSystem().RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::SPATIAL:
            galaxy.GetSpatialSystem().RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::AI_UPDATES:
            galaxy.GetAIUpdateSystem().RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::SENSORS:
            galaxy.GetSensorSystem().RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::PIRATE_RAIDS:
            if (isReleased)
            {
                galaxy.GetPirateRaidSystem().OnEntityReleased(entity);
            }
            break;
        case GalaxySystem::PIP_CLOUD_CONTAINERS:
            if (isReleased)
            {
                galaxy.GetPipCloudContainerSystem().RemoveEntity(entity);
            }
            break;
        default:
            break;
    }
    // Each planet's ship builder forgets the entity after the planet does: no rally point aims at
    // what left.
    if (system == GalaxySystem::PLANETS && entity.GetISpatialPtr() != nullptr)
    {
        const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
        for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
        {
            if (IPlanet* const pPlanet = (*i)->GetIPlanetPtr())
            {
                pPlanet->RefreshModulesAndResources(&entity);
            }
            if (IShipBuilder* const pBuilder = (*i)->GetIShipBuilderPtr())
            {
                pBuilder->ClearRallyTarget(&entity);
            }
        }
    }
    CombatSystems& combat = galaxy.GetCombatSystems();
    switch (system)
    {
        case GalaxySystem::ATTACKERS:
            combat.attack.RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::PLANET_BOMBERS:
            combat.bombPlanet.RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::CANNON_SHELLS:
            combat.cannonShells.RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::CARGO:
            combat.cargo.RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::PLANET_MODULES:
            combat.planetModules.RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::SOUND_POSITIONS:
            combat.soundPositions.RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::SQUADS:
            combat.squads.RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::DAMAGE:
            galaxy.GetDamageSystem().RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::DEBRIS:
            galaxy.GetDebrisSystem().RemoveEntity(entity, isReleased);
            break;
        case GalaxySystem::STARS:
            StarSystem::RemoveEntity(galaxy, entity);
            break;
        default:
            break;
    }
    if (system == GalaxySystem::ATTACKERS && isReleased && entity.GetIWeaponPtr() != nullptr)
    {
        if (IWeaponOwner* const pOwner = IWeaponOwner::GetEntityWeaponOwner(entity.GetIWeaponPtr()->GetWeaponOwner()))
        {
            pOwner->ForgetWeapon(&entity);
        }
    }
    // A child that died is filed again under its parent, among the dead children.
    if (system == GalaxySystem::PARENT && !isReleased && entity.GetIChildPtr() != nullptr)
    {
        entity.GetIChildPtr()->ApplyParentChange(IChild::PARENT_CHANGE_READD);
    }
    // A released entity leaves its parent, and lets go of its children, last: no entity of the tree
    // keeps it after it is destroyed.
    if (system == GalaxySystem::PARENT && isReleased)
    {
        if (entity.GetIChildPtr() != nullptr)
        {
            entity.GetIChildPtr()->SetParent(nullptr);
        }
        if (entity.GetIParentPtr() != nullptr)
        {
            entity.GetIParentPtr()->DetachAllChildren();
        }
    }
}

void GalaxySystems::OnCreatedEntitiesFlushed(Galaxy& galaxy)
{
    galaxy.GetBuffSystem().ApplyAddedBuffs();
}

Galaxy::Galaxy(EntityPool& entityPool)
    : m_EntityPool(entityPool), m_pSystems(&s_DefaultGalaxySystems), m_pGame(nullptr), m_isInReadContents(false),
      m_IsStartedUp(false), m_NextEntityID(0), m_pPlayerSystem(nullptr), m_pGalaxySetup(nullptr),
      m_pPathFinderWorld(nullptr), m_pPathFinder(nullptr), m_pGeneratorRecord(new GalaxyGeneratorRecord()),
      m_pDamageSystem(new DamageSystem(*this)), m_pDebrisSystem(new DebrisSystem(*this)), m_pMarket(new Market(*this)),
      m_pMarketStats(new MarketStats()), m_pCombatSystems(new CombatSystems()), m_pMoveSystem(new MoveSystem()),
      m_pOrbitSystem(new OrbitSystem(*this)), m_pOrderSystem(new OrderSystem()),
      m_pAIUpdateSystem(new AIUpdateSystem()), m_pSpatialSystem(new SpatialSystem()),
      m_pSensorSystem(new SensorSystem(*this)), m_pDynamicsSystem(new DynamicsSystem()),
      m_pBuffSystem(new BuffSystem()), m_pAntiMatterPoolSystem(new AntiMatterPoolSystem())
{
    for (int i = 0; i < UPDATE_PERIOD_COUNT; ++i)
    {
        m_UpdatePeriods[i] = INITIAL_UPDATE_PERIODS[i];
    }
    m_pPlayerSystem = new PlayerSystem(*this);
    m_pGalaxySetup = new GalaxySetup();
    m_pPathFinderWorld = new PathFinderGalaxyWorld(*this);
    m_pPathFinder = new PathFinder(*m_pPathFinderWorld);
    m_pPirateRaidSystem = new PirateRaidSystem(*this);
    m_pPipCloudContainerSystem = new PipCloudContainerSystem(*this);
    // Trade routes run over the path finder of whichever galaxy the trading player lives in.
    PlayerTradeNetwork::SetRouteFinder(&PathFinderTradeRouteFinder::Get());
}

Galaxy::~Galaxy()
{
    AssertCleared();
    delete m_pPirateRaidSystem;
    delete m_pPipCloudContainerSystem;
    delete m_pAntiMatterPoolSystem;
    delete m_pBuffSystem;
    delete m_pDynamicsSystem;
    delete m_pSensorSystem;
    delete m_pSpatialSystem;
    delete m_pAIUpdateSystem;
    delete m_pOrderSystem;
    delete m_pOrbitSystem;
    delete m_pMoveSystem;
    delete m_pCombatSystems;
    delete m_pMarketStats;
    delete m_pMarket;
    delete m_pDebrisSystem;
    delete m_pDamageSystem;
    delete m_pPathFinder;
    delete m_pPathFinderWorld;
    delete m_pGeneratorRecord;
    m_pGeneratorRecord = nullptr;
    delete m_pGalaxySetup;
    m_pGalaxySetup = nullptr;
    delete m_pPlayerSystem;
    m_pPlayerSystem = nullptr;
}

void Galaxy::SetSystems(GalaxySystems* pSystems)
{
    m_pSystems = pSystems != nullptr ? pSystems : &s_DefaultGalaxySystems;
}

void Galaxy::AssertCleared() const
{
    ASSERT(m_IsStartedUp == false);
    ASSERT(m_NextEntityID == 0);
    for (int i = 0; i < EntityType::Count; ++i)
    {
        ASSERT_TEXT(m_EntityListOfType[i].Size() == 0, L"m_EntityListOfType.At(i).Size() == 0");
    }
}

void Galaxy::StartUp()
{
    AssertCleared();
    // The antimatter pool system's list is checked empty here.
    ASSERT(!m_IsStartedUp);
    m_IsStartedUp = true;
    m_IsFirstUpdatePending = true;
    m_pMarket->StartUp();
    m_pMarketStats->StartUp();
    m_pPirateRaidSystem->StartUp();
    g_MusicSystem.LeaveFrontEnd();
    g_MusicSystem.ResetForNewGame();
    // Placeholder: the tutorial starts, and the galaxy registers for setting changes, here.
}

void Galaxy::StartNewGame()
{
    // The game hands the galaxy its setup and the player system its lobby setup before this.
    StartUp();
    // A setup that names no scenario (a tool's or a test's bare simulation) starts an empty galaxy.
    const bool hasScenario = m_pGalaxySetup->useRandomScenario || m_pGalaxySetup->scenarioFileLocation >= 0;
    if (m_pGame != nullptr && hasScenario)
    {
        GalaxyGenerator generator(*this, m_pGame->GetGalaxyScenarioDef(), &m_pGame->GetNameSystem(),
                                  g_Core.GetDeterministicRandomStream());
        generator.Generate(*m_pGalaxySetup);
        // Every player's AI takes its first look at the new galaxy at once.
        m_pAIUpdateSystem->UpdateAllPlayersNow();
    }
    m_pPipCloudContainerSystem->StartUp();
}

void Galaxy::ComputeCenterAndSpatialRadius()
{
    const EntityList& stars = GetStars();
    if (stars.Size() == 0)
    {
        m_SpatialRadius = 0.0f;
        return;
    }
    const GalaxyPosition reference = (*stars.ConstBegin())->GetISpatialPtr()->GetSpatialPosition();
    Vector3 sum(0.0f, 0.0f, 0.0f);
    for (EntityList::ConstIterator it = stars.ConstBegin(); it != stars.ConstEnd(); ++it)
    {
        sum += GalaxyPosition::DifferenceBySector(reference, (*it)->GetISpatialPtr()->GetSpatialPosition());
    }
    const float count = static_cast<float>(stars.Size());
    m_Center = reference + Vector3(sum.x / count, sum.y / count, sum.z / count);
    m_SpatialRadius = -std::numeric_limits<float>::max();
    for (EntityList::ConstIterator it = stars.ConstBegin(); it != stars.ConstEnd(); ++it)
    {
        const ISpatial& star = *(*it)->GetISpatialPtr();
        const float reach = GalaxyPosition::DifferenceBySector(m_Center, star.GetSpatialPosition()).GetLength() +
                            star.GetSpatialRadius();
        m_SpatialRadius = reach > m_SpatialRadius ? reach : m_SpatialRadius;
    }
}

void Galaxy::ShutDown(bool keepStats)
{
    // A galaxy that a refused load has shut down already is let go again by the game's release:
    // there is nothing left to undo.
    if (!m_IsStartedUp)
    {
        return;
    }
    m_IsStartedUp = false;
    // The galaxy leaves the setting callbacks here.
    FlushCreatedEntities();
    FlushReleasedEntities();
    m_NextEntityID = 0;
    ReleaseAllEntities();
    g_SkyboxRenderer.ReleaseBackdrop();
    // The wells and fleets let their clouds go with them; the hyperspace node goes last.
    m_pPipCloudContainerSystem->ShutDown();
    FlushReleasedEntities();
    m_pPlayerSystem->Clear(keepStats);
    ASSERT(m_NextEntityID == 0);
    for (int entityType = 0; entityType < EntityType::Count; ++entityType)
    {
        ASSERT_TEXT(m_EntityListOfType[entityType].Size() == 0, L"m_EntityListOfType.At(entityType).Size() == 0");
    }
    // An owner that failed to release its entities has been reported; its entities go now all the
    // same, so that no list of the next game holds an entity whose memory is gone.
    for (int entityType = 0; entityType < EntityType::Count; ++entityType)
    {
        ReleaseAllEntitiesOfType(static_cast<EntityType::Enum>(entityType));
    }
    *m_pGalaxySetup = GalaxySetup();
    m_pGeneratorRecord->Clear();
    m_SimulationSwitches.Reset();
    // The developer menu's "No Slot Restrictions" holds for one game only.
    PlanetContext::SetDeveloperToggle(L"No Slot Restrictions", false);
    m_pDamageSystem->Reset();
    m_pSensorSystem->Reset();
    m_pPirateRaidSystem->ShutDown();
    // The tutorial and the skybox are reset here.
    m_EntityIndex.Clear();
    m_pPathFinder->Clear();
}

Entity* Galaxy::CreateEntity(const EntityDefName& defName)
{
    ASSERT(m_IsStartedUp || m_isInReadContents);
    Entity* const pEntity = m_EntityPool.CreateEntity(defName);
    ASSERT(pEntity != NULL);
    if (pEntity == nullptr)
    {
        return nullptr;
    }
    pEntity->NoteKinds();
    pEntity->GetEntityDef()->IncrementCreateCount();
    m_CreatedEntities.PushBack(pEntity);
    if (!m_isInReadContents)
    {
        pEntity->SetGalaxyAndEntityID(m_NextEntityID, this);
        m_EntityIndex.Insert(m_NextEntityID, pEntity);
        ++m_NextEntityID;
    }
    return pEntity;
}

void Galaxy::ReleaseEntity(Entity* pEntity)
{
    ASSERT(pEntity != NULL);
    if (pEntity == nullptr || IsEntityReleased(pEntity))
    {
        return;
    }
    m_ReleasedEntities.PushBack(pEntity);
    pEntity->NoteReleasedBy(*this);
    EntityIDIndex::Entry* const pEntry = m_EntityIndex.Find(pEntity->GetEntityID());
    if (pEntry != nullptr && pEntry->pEntity == pEntity)
    {
        pEntry->isReleased = true;
    }
}

bool Galaxy::IsEntityReleased(const Entity* pEntity) const
{
    return pEntity != nullptr && pEntity->GetReleasingGalaxy() == this;
}

Entity* Galaxy::GetEntityByID(int entityID) const
{
    const EntityIDIndex::Entry* const pEntry = m_EntityIndex.Find(entityID);
    if (pEntry == nullptr || pEntry->position.GetInternalNodePtr() == nullptr || pEntry->isReleased)
    {
        return nullptr;
    }
    return pEntry->pEntity;
}

EntityList& Galaxy::GetEntityListOfType(EntityType::Enum entityType)
{
    ASSERT(IsEntityTypeInRange(entityType));
    return m_EntityListOfType[IsEntityTypeInRange(entityType) ? entityType : 0];
}

const EntityList& Galaxy::GetEntityListOfType(EntityType::Enum entityType) const
{
    ASSERT(IsEntityTypeInRange(entityType));
    return m_EntityListOfType[IsEntityTypeInRange(entityType) ? entityType : 0];
}

Entity* Galaxy::FindNearestEntity(const EntityList& entities, const GalaxyPosition& position)
{
    Entity* pNearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        const ISpatial* const pSpatial = (*i)->GetISpatialPtr();
        if (pSpatial == nullptr)
        {
            continue;
        }
        const float distance = GalaxyPosition::Difference(pSpatial->GetSpatialPosition(), position).GetLength();
        if (pNearest == nullptr || distance < nearestDistance)
        {
            pNearest = *i;
            nearestDistance = distance;
        }
    }
    return pNearest;
}

Entity* Galaxy::FindNearestStar(const GalaxyPosition& position) const
{
    return FindNearestEntity(GetStars(), position);
}

Entity* Galaxy::FindNearestChild(const Entity* pEntity, const GalaxyPosition& position)
{
    const IParent* const pParent = pEntity != nullptr ? pEntity->GetIParentPtr() : nullptr;
    return pParent != nullptr ? FindNearestEntity(pParent->GetChildren(), position) : nullptr;
}

void Galaxy::FlushCreatedEntities()
{
    for (EntityList::Iterator i = m_CreatedEntities.Begin(); i != m_CreatedEntities.End(); ++i)
    {
        AddEntity(**i);
    }
    m_CreatedEntities.Clear();
    m_pSystems->OnCreatedEntitiesFlushed(*this);
}

void Galaxy::AddEntity(Entity& entity)
{
    EntityList& list = GetEntityListOfType(entity.GetEntityDef()->GetEntityType());
    const EntityList::Iterator position = list.Insert(list.End(), &entity);
    // A save's contents are indexed here, once the reader has set their saved ids.
    const int entityID = entity.GetEntityID();
    if (entityID != -1)
    {
        const bool isNewEntry = m_EntityIndex.Find(entityID) == nullptr;
        EntityIDIndex::Entry& entry = m_EntityIndex.Insert(entityID, &entity);
        if (isNewEntry)
        {
            entry.isReleased = IsEntityReleased(&entity);
        }
        // Two entities with one id would leave lookups answering for only one of them.
        ASSERT_TEXT(entry.pEntity == &entity, L"!HasDuplicateEntityID(m_EntityListOfType.At(pEntity->GetDef()->type))");
        if (entry.pEntity == &entity)
        {
            entry.position = position;
        }
    }
    // An entity with a render part registers for drawing here.
    for (const GalaxySystem system : ADD_ORDER)
    {
        m_pSystems->AddEntity(*this, system, entity);
    }
}

void Galaxy::RemoveEntityFromSystems(Entity& entity, bool isReleased)
{
    // The players forget the entity first, then the systems in their fixed order.
    m_pPlayerSystem->OnEntityRemoved(entity, isReleased);
    RemoveEntityFromGalaxySystemsOnly(entity, isReleased);
}

void Galaxy::RemoveEntityFromGalaxySystemsOnly(Entity& entity, bool isReleased)
{
    for (int i = 0; i < static_cast<int>(GalaxySystem::COUNT); ++i)
    {
        m_pSystems->RemoveEntity(*this, static_cast<GalaxySystem>(i), entity, isReleased);
    }
}

void Galaxy::OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex)
{
    m_pCombatSystems->attack.ReexamineEntity(entity);
    m_pPlayerSystem->OnEntityOwnerChanged(entity, previousOwnerIndex);
    const IPlanetModule* const pModule = entity.GetIPlanetModulePtr();
    Entity* const pPlanet = pModule != nullptr ? pModule->GetPlanet() : nullptr;
    if (pPlanet != nullptr && pPlanet->GetIPlanetPtr() != nullptr)
    {
        pPlanet->GetIPlanetPtr()->modules.RecountPlayerModules(&entity);
    }
    // The gravity well the entity lies at sorts it again in every player's view.
    Entity* const pWell = IChild::GetEntityOrbitBody(&entity);
    if (pWell != nullptr && pWell != &entity)
    {
        pWell->GetIOrbitBodyPtr()->OnChildChanged(&entity);
    }
}

void Galaxy::NotifyEntityChanged(Entity& entity)
{
    // Placeholder: the player system's handler comes first, once it has one.
    m_pCombatSystems->attack.ReexamineEntity(entity);
    m_pMoveSystem->NotifyEntityChanged(entity);
}

void Galaxy::OnEntityPhasedOut(Entity& entity)
{
    const EntityList& players = m_pPlayerSystem->GetAllPlayers();
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i)
    {
        (*i)->GetIPlayerPtr()->GetMissionManagement().ClearTarget(entity);
    }
    m_pCombatSystems->attack.ForgetEntity(entity);
}

void Galaxy::OnAllianceChanged()
{
    m_pCombatSystems->attack.OnAllianceChanged();
    // Who is friend and who is foe changed: every player's view of every well sorts its entities again.
    for (EntityType::Enum type : {EntityType::Star, EntityType::Planet})
    {
        const EntityList& bodies = GetEntityListOfType(type);
        for (EntityList::ConstIterator i = bodies.Begin(); i != bodies.End(); ++i)
        {
            (*i)->GetIOrbitBodyPtr()->ReclassifyPlayerViews();
        }
    }
}

void Galaxy::RemoveEntity(Entity& entity)
{
    const EntityIDIndex::Entry* const pEntry = m_EntityIndex.Find(entity.GetEntityID());
    if (pEntry != nullptr && pEntry->pEntity == &entity)
    {
        if (pEntry->position.GetInternalNodePtr() != nullptr)
        {
            GetEntityListOfType(entity.GetEntityDef()->GetEntityType()).Erase(pEntry->position);
        }
        m_EntityIndex.Erase(entity.GetEntityID());
    }
    else
    {
        GetEntityListOfType(entity.GetEntityDef()->GetEntityType()).TryRemove(&entity);
    }
    RemoveEntityFromSystems(entity, true);
    IRelease* const pRelease = entity.GetIReleasePtr();
    if (pRelease != nullptr)
    {
        pRelease->OnRelease();
    }
}

void Galaxy::FlushReleasedEntities()
{
    while (m_ReleasedEntities.Size() > 0)
    {
        // Release hooks may queue more entities (a ship its weapons): the walk reaches them too.
        for (EntityList::Iterator i = m_ReleasedEntities.Begin(); i != m_ReleasedEntities.End(); ++i)
        {
            RemoveEntity(**i);
        }
        DestroyReleasedEntities();
        // Entities released while others were destroyed go in another pass.
    }
}

void Galaxy::DestroyReleasedEntities()
{
    const EntityList released = m_ReleasedEntities;
    m_ReleasedEntities.Clear();
    for (EntityList::ConstIterator i = released.Begin(); i != released.End(); ++i)
    {
        Entity* const pEntity = *i;
        const bool isStillCreated = m_CreatedEntities.Contains(pEntity);
        ASSERT_TEXT(!isStillCreated, L"!m_CreatedEntities.Contains(*i)");
        if (isStillCreated)
        {
            // Destroyed before it was ever added: the pending list must not keep its address.
            m_CreatedEntities.TryRemove(pEntity);
        }
        m_EntityPool.ReleaseEntity(pEntity);
        // Destroying an entity may have queued one already destroyed in this pass.
        m_ReleasedEntities.TryRemove(pEntity);
    }
}

void Galaxy::ReleaseAllEntitiesOfType(EntityType::Enum entityType)
{
    const EntityList& list = GetEntityListOfType(entityType);
    for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
    {
        ReleaseEntity(*i);
    }
    FlushReleasedEntities();
}

void Galaxy::ReleaseRefusedContents()
{
    m_pPlayerSystem->Clear(false);
    // A ship or a planet releases its own abilities, buffs and weapons.
    for (int entityType = 0; entityType < EntityType::Count; ++entityType)
    {
        if (entityType != EntityType::Ability && entityType != EntityType::Buff && entityType != EntityType::Weapon)
        {
            ReleaseAllEntitiesOfType(static_cast<EntityType::Enum>(entityType));
        }
    }
    for (int entityType = 0; entityType < EntityType::Count; ++entityType)
    {
        ReleaseAllEntitiesOfType(static_cast<EntityType::Enum>(entityType));
    }
}

void Galaxy::ReleaseAllEntities()
{
    for (const EntityType::Enum entityType : RELEASE_ALL_ORDER)
    {
        ReleaseAllEntitiesOfType(entityType);
    }
}

int Galaxy::GetUpdatePeriod(GalaxyUpdateStep step) const
{
    const int index = static_cast<int>(step);
    ASSERT(index >= 0 && index < UPDATE_STEP_COUNT);
    if (index < 0 || index >= UPDATE_STEP_COUNT)
    {
        return 1;
    }
    const UpdateStepSchedule& schedule = UPDATE_SCHEDULE[index];
    return schedule.periodMember == NO_MEMBER ? schedule.period : m_UpdatePeriods[schedule.periodMember];
}

void Galaxy::OnReferencesResolved()
{
    // A save is outside input: the entity tree is made to agree with itself before anything walks
    // it, so that no parent keeps a child that will not leave it.
    for (const EntityList* pList : {&m_CreatedEntities})
    {
        for (EntityList::ConstIterator i = pList->Begin(); i != pList->End(); ++i)
        {
            if (IParent* const pParent = (*i)->GetIParentPtr())
            {
                pParent->RepairChildLinks();
            }
            if (IPlanet* const pPlanet = (*i)->GetIPlanetPtr())
            {
                pPlanet->GetPlanetResources().RepairAsteroidLinks();
            }
        }
    }
    for (int type = 0; type < EntityType::Count; ++type)
    {
        for (EntityList::ConstIterator i = m_EntityListOfType[type].Begin(); i != m_EntityListOfType[type].End(); ++i)
        {
            if (IParent* const pParent = (*i)->GetIParentPtr())
            {
                pParent->RepairChildLinks();
            }
            if (IPlanet* const pPlanet = (*i)->GetIPlanetPtr())
            {
                pPlanet->GetPlanetResources().RepairAsteroidLinks();
            }
        }
    }
    for (const EntityList* pList : {&m_CreatedEntities})
    {
        for (EntityList::ConstIterator i = pList->Begin(); i != pList->End(); ++i)
        {
            IParent::RepairParentLink(**i);
        }
    }
    for (int type = 0; type < EntityType::Count; ++type)
    {
        for (EntityList::ConstIterator i = m_EntityListOfType[type].Begin(); i != m_EntityListOfType[type].End(); ++i)
        {
            IParent::RepairParentLink(**i);
        }
    }
    // A ship saved in a jump whose moves hold no jump to a gravity well has nowhere to go: it is back
    // in normal space, as a jump whose segment went is at once in play.
    const auto repairJump = [](Entity& entity)
    {
        IHyperspace* const pHyperspace = entity.GetIHyperspacePtr();
        if (pHyperspace == nullptr || pHyperspace->IsIdle())
        {
            return;
        }
        const IMove* const pMove = entity.GetIMovePtr();
        const IMove::MoveSegment* const pJump = pMove != nullptr ? pMove->GetHyperspaceSegment() : nullptr;
        if (pJump == nullptr || pJump->m_hyperspaceTarget == nullptr ||
            pJump->m_hyperspaceTarget->GetIOrbitBodyPtr() == nullptr)
        {
            pHyperspace->ResetState();
        }
    };
    for (EntityList::ConstIterator i = m_CreatedEntities.Begin(); i != m_CreatedEntities.End(); ++i)
    {
        repairJump(**i);
    }
    ForEachEntity(m_EntityListOfType, repairJump);
    // Buffs, abilities and weapons likewise: a holder keeps only those that name its entity as their
    // owner, once, and one that its owner does not hold goes at once, since nothing would update it,
    // tell it of what is released or let it go with its owner. An entry that names another kind of
    // entity is a fault of the file.
    int notBuffCount = 0;
    int notAbilityCount = 0;
    int notWeaponCount = 0;
    const auto repairContainer = [&notBuffCount, &notAbilityCount, &notWeaponCount](Entity& entity)
    {
        if (IWeaponOwner* const pWeapons = entity.GetIWeaponOwnerPtr())
        {
            notWeaponCount += pWeapons->RepairWeaponLinks();
        }
        if (IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr())
        {
            notBuffCount += pBuffs->RepairBuffLinks();
        }
        if (IAbilityContainer* const pAbilities = entity.GetIAbilityContainerPtr())
        {
            notAbilityCount += pAbilities->RepairAbilityLinks();
        }
    };
    for (EntityList::ConstIterator i = m_CreatedEntities.Begin(); i != m_CreatedEntities.End(); ++i)
    {
        repairContainer(**i);
    }
    ForEachEntity(m_EntityListOfType, repairContainer);
    ForEachEntity(m_EntityListOfType,
                  [this](Entity& entity)
                  {
                      IBuff* const pBuff = entity.GetIBuffPtr();
                      IAbility* const pAbility = entity.GetIAbilityPtr();
                      if (pBuff != nullptr && !IBuffContainer::IsBuffListedBy(&entity, pBuff->GetOwner()))
                      {
                          if (pBuff->GetOwner() != nullptr)
                          {
                              pBuff->OnOwnerDetached(pBuff->GetOwner());
                          }
                          ReleaseEntity(&entity);
                      }
                      const IWeapon* const pWeapon = entity.GetIWeaponPtr();
                      if (pWeapon != nullptr && !IWeaponOwner::IsWeaponHeldBy(&entity, pWeapon->GetWeaponOwner()))
                      {
                          ReleaseEntity(&entity);
                      }
                      if (pAbility != nullptr && !IAbilityContainer::IsAbilityHeldBy(&entity, pAbility->GetOwner()))
                      {
                          pAbility->SetOwner(nullptr);
                          ReleaseEntity(&entity);
                      }
                  });
    FlushReleasedEntities();
    if (notBuffCount > 0 || notAbilityCount > 0 || notWeaponCount > 0)
    {
        Report::ErrorBox(L"A saved holder lists %d entries that are no buffs, %d that are no abilities and %d that "
                         L"are no weapons.\n",
                         notBuffCount, notAbilityCount, notWeaponCount);
    }
    // A pip cloud that its holder does not hold, or a holder's slot that names no cloud of its kind,
    // comes only from a damaged save: the slot is emptied and the stray cloud let go.
    ForEachEntity(m_EntityListOfType,
                  [](Entity& entity)
                  {
                      if (IPipCloudContainer* const pHolder = entity.GetIPipCloudContainerPtr())
                      {
                          if (PipCloudContainer* const pClouds = pHolder->GetPipCloudContainer())
                          {
                              pClouds->ForgetStrayClouds(&entity);
                          }
                      }
                  });
    ForEachEntity(m_EntityListOfType,
                  [this](Entity& entity)
                  {
                      if (!PipCloudContainer::IsHeldCloud(&entity) && entity.GetIPipCloudPtr() != nullptr)
                      {
                          ReleaseEntity(&entity);
                      }
                  });
    FlushReleasedEntities();
    // Every entity, in type-list order, links again what it builds on references: a weapon owner its
    // weapons, a fleet its members' pips (fleet members save their own link to their fleet). A
    // planet's elevators are the drawing's own: their stations are loaded for the planet's owner when
    // it is next drawn.
    ForEachEntity(m_EntityListOfType,
                  [](Entity& entity)
                  {
                      if (IWeaponOwner* const pWeapons = entity.GetIWeaponOwnerPtr())
                      {
                          pWeapons->OnLoaded();
                      }
                      if (IFleet* const pFleet = entity.GetIFleetPtr())
                      {
                          pFleet->RebuildPipClouds();
                      }
                  });
    // A dying entity whose explosion still plays left the galaxy's systems in the tick it died; the
    // load added it to them with the rest, so it leaves them again (it stays in the damage system's
    // dead list and plays on). Its players are not told again: a second word of the death would
    // record a lost capital ship's level for resurrection anew, after a rebuilt ship had used it.
    // Nor are the movers that name it: a move made since the death (a fighter forming up on its dead
    // carrier) is saved and goes on as it was.
    const EntityList dyingEntities = m_pDamageSystem->GetDeadEntities();
    s_IsSavedDeathRepeated = true;
    for (auto it = dyingEntities.Begin(); it != dyingEntities.End(); ++it)
    {
        if (!(*it)->GetIDamagePtr()->IsWaitingToLeaveSystems())
        {
            RemoveEntityFromGalaxySystemsOnly(**it, false);
        }
    }
    s_IsSavedDeathRepeated = false;
    m_pAIUpdateSystem->OnLoaded();
    m_pDamageSystem->OnLoaded();
    AbilitySystem::OnLoaded(*this);
    m_pBuffSystem->OnLoaded(*this);
    m_pOrderSystem->OnLoaded();
    m_pDebrisSystem->OnLoaded();
    m_pSensorSystem->OnLoaded();
    g_HUD.RefreshPlayerScreens();
}

void Galaxy::Update()
{
    if (!m_IsStartedUp)
    {
        return;
    }
    // A galaxy started without the loading screen (a tool's, a test's) has none to end.
    if (m_IsFirstUpdatePending)
    {
        m_IsFirstUpdatePending = false;
        if (g_GameLoadingSystem.IsStarted())
        {
            g_GameLoadingSystem.End();
        }
    }
    ASSERT(m_CreatedEntities.Size() == 0);
    ASSERT(m_ReleasedEntities.Size() == 0);
    m_pPathFinder->BeginGalaxyUpdate();

    const int tick = g_TimeSystem.GetTick();
    const bool isLongPeriodTick = tick % m_UpdatePeriods[LONG_PERIOD_MEMBER] == 0;
    for (int i = 0; i < UPDATE_STEP_COUNT; ++i)
    {
        const GalaxyUpdateStep step = static_cast<GalaxyUpdateStep>(i);
        const int period = GetUpdatePeriod(step);
        if (tick % period != 0)
        {
            continue;
        }
        const GalaxyStepTime time = {static_cast<float>(period) / 100.0f, isLongPeriodTick};
        m_pSystems->RunUpdateStep(*this, step, time);
    }
    FlushCreatedEntities();
    FlushReleasedEntities();

    m_pPathFinder->EndGalaxyUpdate();
}

void Galaxy::WriteContents(Archive& archive) const
{
    ASSERT_TEXT(m_CreatedEntities.Size() == 0, L"m_CreatedEntities.Size() == 0");
    ASSERT_TEXT(m_ReleasedEntities.Size() == 0, L"m_ReleasedEntities.Size() == 0");
    const EmptySystemBlock emptyBlock;
    archive.WriteBlock(L"galaxySetup", *m_pGalaxySetup);
    archive.WriteBlock(L"playerSystem", *m_pPlayerSystem);
    archive.WriteBlock(L"market", *m_pMarket);
    archive.WriteBlock(L"marketStats", *m_pMarketStats);
    // The planet module, capital ship and frigate systems keep no state of their own.
    archive.WriteBlock(L"PlanetModuleSystem", emptyBlock);
    archive.WriteBlock(L"CapitalShipSystem", emptyBlock);
    archive.WriteBlock(L"FrigateSystem", emptyBlock);
    archive.WriteBlock(L"pirateRaidSystem", *m_pPirateRaidSystem);
    archive.WriteBlock(L"pipCloudContainerSystem", *m_pPipCloudContainerSystem);
    archive.WriteFloat(L"spatialRadius", m_SpatialRadius);
    archive.WriteBlock(L"Center", m_Center);
    archive.WriteBlock(L"simulationSwitches", m_SimulationSwitches);

    // Loading re-creates entities in file order, so writing them in id order gives every type list
    // back its creation order.
    std::vector<const Entity*> entities;
    ForEachEntity(m_EntityListOfType, [&](const Entity& entity) { entities.push_back(&entity); });
    std::stable_sort(entities.begin(), entities.end(),
                     [](const Entity* a, const Entity* b) { return a->GetEntityID() < b->GetEntityID(); });
    archive.WriteInt(L"entityCount", static_cast<int>(entities.size()));
    for (const Entity* pEntity : entities)
    {
        archive.WriteSingleLine(L"entityDefName", pEntity->GetEntityDef()->GetName());
        archive.WriteInt(L"entityID", pEntity->GetEntityID());
        const IArchive* const pArchive = pEntity->GetIArchivePtr();
        ASSERT_TEXT(pArchive != nullptr, L"entity->GetIArchivePtr() != NULL");
        if (pArchive != nullptr)
        {
            pArchive->Save(archive);
        }
    }

    archive.WriteInt(L"nextEntityID", m_NextEntityID);
    archive.WriteBlock(L"orbitSystem", *m_pOrbitSystem);
    archive.WriteBlock(L"sensorSystem", *m_pSensorSystem);
    // The planet system keeps nothing between ticks: its intervals follow the tick count and its
    // planets are found again when the loaded entities join the galaxy, so its block stays empty.
    archive.WriteBlock(L"PlanetSystem", emptyBlock);
    archive.WriteBlock(L"AIUpdateSystem", *m_pAIUpdateSystem);
    archive.WriteBlock(L"damageSystem", *m_pDamageSystem);
    archive.WriteBlock(L"debrisSystem", *m_pDebrisSystem);
    archive.WriteBlock(L"skyboxRenderer", g_SkyboxRenderer);
}

bool Galaxy::ReadContents(Archive& archive)
{
    ASSERT_TEXT(m_CreatedEntities.Size() == 0, L"m_CreatedEntities.Size() == 0");
    ASSERT_TEXT(m_ReleasedEntities.Size() == 0, L"m_ReleasedEntities.Size() == 0");
    ASSERT_TEXT(!m_isInReadContents, L"! m_isInReadContents");
    ASSERT(m_NextEntityID == 0);
    m_isInReadContents = true;
    // The planets' scenery is laid out again with the simulation's numbers as they stand before
    // the load; the load then puts the saved stream in place, so a copy draws them and a refused
    // file leaves the stream as it was.
    RandomStream sceneryStream = g_Core.GetDeterministicRandomStream();
    EmptySystemBlock emptyBlock;
    archive.ReadBlock(L"galaxySetup", *m_pGalaxySetup);
    archive.ReadBlock(L"playerSystem", *m_pPlayerSystem);
    // The players play by the options the game was set up with: a loaded game goes on by its own,
    // not by whatever options the player system held before.
    m_pPlayerSystem->SetGameOptions(GameOptionsOfLoadedSetup(m_pGalaxySetup->gameOptions));
    archive.ReadBlock(L"market", *m_pMarket);
    archive.ReadBlock(L"marketStats", *m_pMarketStats);
    archive.ReadBlock(L"PlanetModuleSystem", emptyBlock);
    archive.ReadBlock(L"CapitalShipSystem", emptyBlock);
    archive.ReadBlock(L"FrigateSystem", emptyBlock);
    archive.ReadBlock(L"pirateRaidSystem", *m_pPirateRaidSystem);
    archive.ReadBlock(L"pipCloudContainerSystem", *m_pPipCloudContainerSystem);
    archive.ReadFloat(L"spatialRadius", m_SpatialRadius);
    archive.ReadBlock(L"Center", m_Center);
    archive.ReadBlock(L"simulationSwitches", m_SimulationSwitches);

    // Each record holds at least its definition name and its id.
    int count = -1;
    archive.ReadInt(L"entityCount", count);
    if (!archive.HasFailed() &&
        (count < -1 || count > EntityReferences::MAX_ENTITIES || count > archive.GetMaxRemainingValueCount() / 2))
    {
        LOG(L"Galaxy: a save of %d entities cannot be right: refused.\n", count);
        archive.SetFailed();
    }
    int lastEntityID = -1;
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        EntityDefName defName;
        archive.ReadSingleLine(L"entityDefName", defName);
        if (archive.HasFailed())
        {
            break;
        }
        // An unknown name would reach the pool with no definition: the data the save was made with
        // is not the data in use.
        if (defName.GetIndex() == -1)
        {
            Report::ErrorBox(L"The saved game names the entity definition '%s', which the game's data does not "
                             L"hold: it cannot be loaded.\n",
                             defName.GetText());
            archive.SetFailed();
            break;
        }
        int entityID = -1;
        archive.ReadInt(L"entityID", entityID);
        // Written in ascending id order: anything else would give two entities one id.
        if (archive.HasFailed() || entityID <= lastEntityID)
        {
            LOG(L"Galaxy: a saved entity with the id %d after %d cannot be right: refused.\n", entityID, lastEntityID);
            archive.SetFailed();
            break;
        }
        lastEntityID = entityID;
        Entity* const pEntity = CreateEntity(defName);
        if (pEntity == nullptr)
        {
            archive.SetFailed();
            break;
        }
        pEntity->SetGalaxyAndEntityID(entityID, this);
        EntityArchive::RegisterEntity(pEntity, entityID);
        IArchive* const pArchive = pEntity->GetIArchivePtr();
        ASSERT_TEXT(pArchive != nullptr, L"newEntity->GetIArchivePtr() != NULL");
        if (pArchive != nullptr)
        {
            pArchive->Load(archive);
        }
        // A planet's asteroids and dust are the drawing's and are not saved: they are laid out
        // again. A galaxy without the game's scenery definitions (a tool's, a test's) has none.
        if (pEntity->GetIPlanetPtr() != nullptr && m_pGeneratorRecord->HasDefinitions())
        {
            m_pGeneratorRecord->LayOutPlanetScenery(*pEntity, sceneryStream);
        }
        // Placeholder: the entity's mesh takes its after-load step here, once entities hold a mesh
        // instance of their own (renderer).
    }
    FlushCreatedEntities();

    int nextEntityID = 0;
    if (!archive.HasFailed())
    {
        archive.ReadInt(L"nextEntityID", nextEntityID);
    }
    if (!archive.HasFailed() && nextEntityID <= lastEntityID)
    {
        LOG(L"Galaxy: the saved id counter %d is not past the last entity %d: refused.\n", nextEntityID, lastEntityID);
        archive.SetFailed();
    }
    if (!archive.HasFailed())
    {
        m_NextEntityID = nextEntityID;
        archive.ReadBlock(L"orbitSystem", *m_pOrbitSystem);
        archive.ReadBlock(L"sensorSystem", *m_pSensorSystem);
        archive.ReadBlock(L"PlanetSystem", emptyBlock);
        archive.ReadBlock(L"AIUpdateSystem", *m_pAIUpdateSystem);
        archive.ReadBlock(L"damageSystem", *m_pDamageSystem);
        archive.ReadBlock(L"debrisSystem", *m_pDebrisSystem);
        archive.ReadBlock(L"skyboxRenderer", g_SkyboxRenderer);
    }
    m_isInReadContents = false;
    m_IsStartedUp = true;
    m_IsFirstUpdatePending = true;
    return !archive.HasFailed();
}

void Galaxy::RebuildDerivedState()
{
    ForEachEntity(m_EntityListOfType,
                  [](Entity& entity)
                  {
                      // Saves leave the modifier sums out.
                      if (IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr())
                      {
                          pBuffs->RecomputeModifiers();
                      }
                      if (IPlayer* const pPlayer = entity.GetIPlayerPtr())
                      {
                          // The modifier views and the fleet tables come from the loaded subjects.
                          pPlayer->RebuildDerived();
                          pPlayer->RebuildAfterLoad();
                      }
                  });
}

void Galaxy::RefreshPlayerOwnership()
{
    ForEachEntity(m_EntityListOfType,
                  [](Entity& entity)
                  {
                      if (IPlayerOwned* const pOwned = entity.GetIPlayerOwnedPtr())
                      {
                          pOwned->RefreshPlayerColor();
                      }
                  });
}

int32_t Galaxy::GetCheckSum(bool isFull) const
{
    CheckSum sum;
    if (isFull)
    {
        sum += CheckSum::FromFloat(m_SpatialRadius);
        sum += m_SimulationSwitches.GetCheckSum();
        sum += m_pOrbitSystem->GetCheckSum();
        sum += m_pSensorSystem->GetCheckSum();
        sum += CheckSum(static_cast<int32_t>(m_pPirateRaidSystem->GetCheckSum()));
        sum += m_pPipCloudContainerSystem->GetCheckSum();
        sum += m_pAIUpdateSystem->GetCheckSum();
        sum += m_pDamageSystem->GetCheckSum();
        sum += m_pDebrisSystem->GetCheckSum();
        sum += CheckSum(static_cast<int32_t>(m_pMarket->GetCheckSum()));
        // The player, planet module, planet, capital ship and frigate systems add nothing.
    }
    ForEachEntity(m_EntityListOfType,
                  [&](const Entity& entity)
                  {
                      if (isFull)
                      {
                          const ICheckSum* const pCheckSum = entity.GetICheckSumPtr();
                          if (pCheckSum != nullptr)
                          {
                              sum += CheckSum(static_cast<int32_t>(pCheckSum->GetCheckSum()));
                          }
                      }
                      else if (const ISpatial* const pSpatial = entity.GetNotedISpatialPtr())
                      {
                          // The basis the spatial part holds, read where the entity noted it.
                          const GalaxyBasis* const pBasis = entity.GetNotedSpatialBasisPtr();
                          sum += CheckSum::FromGalaxyBasis(pBasis != nullptr ? *pBasis : pSpatial->GetSpatialBasis());
                      }
                      // Placeholder: the quick checksum adds an int of the entity's mesh instance
                      // here; IMesh holds no instance until the renderer instances meshes.
                  });
    return sum.GetValue();
}

void Galaxy::GetCheckSumBreakdown(CheckSum (&totals)[4]) const
{
    ForEachEntity(m_EntityListOfType,
                  [&](const Entity& entity)
                  {
                      const ICheckSum* const pCheckSum = entity.GetICheckSumPtr();
                      if (pCheckSum != nullptr)
                      {
                          totals[0] += CheckSum(static_cast<int32_t>(pCheckSum->GetCheckSum()));
                      }
                      if (const ISpatial* const pSpatial = entity.GetISpatialPtr())
                      {
                          totals[1] += CheckSum::FromGalaxyBasis(pSpatial->GetSpatialBasis());
                      }
                      if (const IDamage* const pDamage = entity.GetIDamagePtr())
                      {
                          totals[2] += pDamage->GetCheckSum();
                      }
                      if (const IOrder* const pOrder = entity.GetIOrderPtr())
                      {
                          totals[3] += pOrder->GetCheckSum();
                      }
                  });
}

void Galaxy::PrintCheckSum(File& file) const
{
    file.Printf(L"Galaxy:%d\n", GetCheckSum(true));
    m_pOrbitSystem->PrintCheckSum(file);
    m_pSensorSystem->PrintCheckSum(file);
    m_pPlayerSystem->PrintCheckSum(file);
    file.Printf(L"SpatialRadius:%d\n", CheckSum::FromFloat(m_SpatialRadius).GetValue());
    file.Printf(L"OrbitSystem:%d\n", m_pOrbitSystem->GetCheckSum().GetValue());
    file.Printf(L"SensorSystem:%d\n", m_pSensorSystem->GetCheckSum().GetValue());
    file.Printf(L"PlayerSystem:%d\n", 0);
    file.Printf(L"m_planetModuleSystem:%d\n", 0);
    file.Printf(L"m_PlanetSystem:%d\n", 0);
    file.Printf(L"m_CapitalShipSystem:%d\n", 0);
    file.Printf(L"m_FrigateSystem:%d\n", 0);
    file.Printf(L"m_pirateRaidSystem:%d\n", static_cast<int32_t>(m_pPirateRaidSystem->GetCheckSum()));
    file.Printf(L"m_pipCloudContainerSystem:%d\n", m_pPipCloudContainerSystem->GetCheckSum().GetValue());
    CheckSum combined;
    ForEachEntity(m_EntityListOfType,
                  [&](const Entity& entity)
                  {
                      const ICheckSum* const pCheckSum = entity.GetICheckSumPtr();
                      if (pCheckSum == nullptr)
                      {
                          return;
                      }
                      const CheckSum value(static_cast<int32_t>(pCheckSum->GetCheckSum()));
                      combined += value;
                      file.Printf(L"[%d]%s: %d\n", entity.GetEntityID(), entity.GetEntityDef()->GetName().GetText(),
                                  value.GetValue());
                      pCheckSum->PrintCheckSum(file);
                  });
    file.Printf(L"CombinedEntities:%d\n", combined.GetValue());
}

} // namespace Yarv
