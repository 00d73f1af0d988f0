#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Support/EntityStaggerUpdater.h"

namespace Yarv
{

class Entity;

// Spreads the computer-controlled decisions of every unit and every player over many ticks, so that
// no tick runs all of them: one staggered updater per kind of entity, whose fast pass visits every
// entity once per fast period and whose slow pass visits one entity every slow period. A fleet gets
// its fast order step every half second, one ship per tick its slow step, one planet every five
// ticks its slow AI step, every player's strategy once per ten seconds.
//
// Dead units stay in their updater until they are released; the callbacks skip them. The lists are
// not saved (the loaded entities re-enter in id order); each updater saves its cursors and carry,
// and puts them back once the lists are rebuilt (OnLoaded).
class AIUpdateSystem : public Archivable
{
public:
    // The updaters, in save order.
    enum UpdaterKind
    {
        MODULES,
        STAR_BASES,
        SPACE_MINES,
        CAPITAL_SHIPS,
        FRIGATES,
        PLANETS,
        SQUADS,
        FIGHTERS,
        NORMAL_PLAYERS,
        ALL_PLAYERS,
        UPDATER_COUNT
    };

    AIUpdateSystem();
    AIUpdateSystem(const AIUpdateSystem&) = delete;
    AIUpdateSystem& operator=(const AIUpdateSystem&) = delete;
    virtual ~AIUpdateSystem() = default;

    // The first updater that matches (module, star base, mine, capital ship, frigate, planet, squad,
    // fighter); a player joins the all-player updater and, for a normal player, the normal one too.
    void AddEntity(Entity& entity);
    // Only a released entity leaves.
    void RemoveEntity(Entity& entity, bool isReleased);
    void Update();
    // Every player's AI runs once now (a new galaxy).
    void UpdateAllPlayersNow();
    void OnLoaded();

    CheckSum GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    const EntityStaggerUpdater& GetUpdater(UpdaterKind kind) const { return m_Updaters[kind]; }

private:
    class FastOrderAIUpdateCallback : public EntityStaggerUpdateCallback
    {
    public:
        void OnUpdateEntity(Entity* entity) override;
    };
    class SlowOrderAIUpdateCallback : public EntityStaggerUpdateCallback
    {
    public:
        void OnUpdateEntity(Entity* entity) override;
    };
    class SlowPlanetAIUpdateCallback : public EntityStaggerUpdateCallback
    {
    public:
        void OnUpdateEntity(Entity* entity) override;
    };
    class FastFighterAIUpdateCallback : public EntityStaggerUpdateCallback
    {
    public:
        void OnUpdateEntity(Entity* entity) override;
    };
    class SlowFighterAIUpdateCallback : public EntityStaggerUpdateCallback
    {
    public:
        void OnUpdateEntity(Entity* entity) override;
    };
    class PlayerAIUpdateCallback : public EntityStaggerUpdateCallback
    {
    public:
        void OnUpdateEntity(Entity* entity) override;
    };
    class PlayerAIUpdateAllianceOffersCallback : public EntityStaggerUpdateCallback
    {
    public:
        void OnUpdateEntity(Entity* entity) override;
    };

    // -1 for an entity that no unit updater takes.
    static int GetUnitUpdaterKind(const Entity& entity);

    FastOrderAIUpdateCallback m_FastOrderAIUpdateCallback;
    SlowOrderAIUpdateCallback m_SlowOrderAIUpdateCallback;
    SlowPlanetAIUpdateCallback m_SlowPlanetAIUpdateCallback;
    FastFighterAIUpdateCallback m_FastFighterAIUpdateCallback;
    SlowFighterAIUpdateCallback m_SlowFighterAIUpdateCallback;
    PlayerAIUpdateCallback m_PlayerAIUpdateCallback;
    PlayerAIUpdateAllianceOffersCallback m_PlayerAIUpdateAllianceOffersCallback;
    EntityStaggerUpdater m_Updaters[UPDATER_COUNT];
};

} // namespace Yarv
