#pragma once

namespace Yarv
{

class Entity;
class Galaxy;

// The steps of one galaxy update, in the order they run. Each runs on the ticks that its period
// divides (Galaxy::GetUpdatePeriod); the flushes of created and released entities that end
// every update are the galaxy's own and are not listed.
enum class GalaxyUpdateStep
{
    SPATIAL,
    SENSORS,
    PLAYER_RESEARCH,
    PLAYER_ECONOMY,
    PLAYER_RANKINGS,
    CAPITAL_SHIPS,
    ORBITS,
    PLANETS,
    AI_UPDATES,
    SPACE_MINES,
    STARS,
    STAR_BASES,
    SQUAD_OWNERS_AND_SQUADS,
    SQUADS_FREQUENT,
    ENTRY_VEHICLES,
    FRIGATES,
    DAMAGE,
    DYNAMICS_SHIPS,
    DYNAMICS_ORBIT_BODIES,
    DYNAMICS_FIGHTERS_AND_ENTRY_VEHICLES,
    ANTI_MATTER_POOLS,
    BUFFS,
    CANNON_SHELLS,
    ABILITIES,
    CARGO,
    PIRATE_RAIDS,
    DEBRIS,
    PLANET_MODULES,
    MARKET,
    MARKET_STATS,
    DIPLOMATIC_VICTORY,
    VICTORY_AND_DEFEAT,
    DEAD_ENTITIES_LEAVE,
    COUNT
};

const wchar_t* GetGalaxyUpdateStepName(GalaxyUpdateStep step);

// Everything an entity is offered to when it enters the galaxy, or told to forget when it leaves
// it or dies: the galaxy-wide systems and the few other parties that keep entity pointers.
enum class GalaxySystem
{
    PLAYERS,
    GAME,
    EFFECTS,
    ABILITIES,
    ATTACKERS,
    PLANET_BOMBERS,
    BUFFS,
    CANNON_SHELLS,
    DAMAGE,
    ANTI_MATTER_POOLS,
    MOVERS,
    ORBITS,
    ORDERS,
    PLANETS,
    CARGO,
    PIRATE_RAIDS,
    DEBRIS,
    SPATIAL,
    SOUND_POSITIONS,
    SENSORS,
    SQUADS,
    STARS,
    PLANET_MODULES,
    PIP_CLOUD_CONTAINERS,
    AI_UPDATES,
    PARENT,
    COUNT
};

const wchar_t* GetGalaxySystemName(GalaxySystem system);

// What one periodic step is given: its period in seconds, and for the orbit bodies' dynamics
// whether this tick is also one of the long period.
struct GalaxyStepTime
{
    float dt;
    bool isLongPeriodTick;
};

// The galaxy's calls into its galaxy-wide systems. The galaxy fixes when and in which order each
// is called; what a system does when called is its own. A system fills its cases here when it is
// built; tests put recording stand-ins in place of the whole set (Galaxy::SetSystems).
class GalaxySystems
{
public:
    virtual ~GalaxySystems() = default;

    virtual void RunUpdateStep(Galaxy& galaxy, GalaxyUpdateStep step, const GalaxyStepTime& time);

    // A new entity, offered when created entities are flushed; each system keeps it only if it
    // qualifies.
    virtual void AddEntity(Galaxy& galaxy, GalaxySystem system, Entity& entity);

    // isReleased is false for an entity that died and stays in the galaxy until it is released.
    virtual void RemoveEntity(Galaxy& galaxy, GalaxySystem system, Entity& entity, bool isReleased);

    // After the new entities joined: buffs added to containers meanwhile take effect.
    virtual void OnCreatedEntitiesFlushed(Galaxy& galaxy);
};

} // namespace Yarv
