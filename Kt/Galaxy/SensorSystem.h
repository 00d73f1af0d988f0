#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Support/EntityStaggerUpdater.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Yarv
{

class Entity;
class File;
class Galaxy;

// Settles which stars, planets and ships in hyperspace every player detects. A player sees a well
// where it owns anything, where it keeps a proxy sensor, where its modules stand, where its culture
// is fully connected (with the research that allows it), and what its vision-sharing allies see;
// ships and structures inside a well are known through the well. The full pass runs twice a second
// and stamps each detected well in the player's view of it; between passes one well every ten ticks
// has its detecting players' views refreshed from its true state.
//
// Only the pass tick and the updater's cursors are saved; the detected lists of the players are
// rebuilt by the next pass, and the list of entities the renderer may draw is never saved (nor
// kept at all when nothing is drawn).
class SensorSystem : public Archivable, public EntityStaggerUpdateCallback
{
public:
    static constexpr int DETECTION_PERIOD = 50;
    static constexpr int REFRESH_PERIOD = 10;

    explicit SensorSystem(Galaxy& galaxy);
    SensorSystem(const SensorSystem&) = delete;
    SensorSystem& operator=(const SensorSystem&) = delete;
    virtual ~SensorSystem();

    // An orbit body joins the staggered refresh.
    void AddEntity(Entity& entity);
    // Only a released entity leaves.
    void RemoveEntity(Entity& entity, bool isReleased);
    // Every tick: the full pass on its ticks, then the staggered refresh.
    void Update();
    // The full pass, also run at once when something changes what players see.
    void UpdateDetection();
    // Back to a fresh galaxy's state (the galaxy shuts down).
    void Reset();
    void OnLoaded();

    int32_t GetLastUpdateFrame() const { return m_LastUpdateFrame; }
    bool IsEverythingVisible() const;
    bool IsEntityVisibleToActivePlayer(const Entity& entity) const;
    bool IsPotentiallyVisible(const Entity& entity) const;
    const EntityList& GetPotentiallyVisibleEntities() const { return m_PotentiallyVisibleEntities; }
    // A launched fighter may be drawn wherever its squad may.
    void AddLaunchedFighter(Entity& fighter, Entity& squad);

    CheckSum GetCheckSum() const;
    void PrintCheckSum(File& file) const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The staggered refresh of one orbit body's views.
    void OnUpdateEntity(Entity* entity) override;

private:
    bool IsRevealAll() const;
    void EvaluateOrbitBody(Entity& orbitBody);
    void EvaluateShipInHyperspace(Entity& ship);
    // By player index: who sees a ship bound for the body, whatever the ship. Worked out for the
    // first ship bound there in a detection pass, in the scratch flags.
    const std::vector<bool>& GetDestinationWatchers(const Entity& destination);
    // The player detects the entity through its own flag or the flags of its vision-sharing allies.
    bool IsDetectedBy(const Entity& player, const Entity& entity) const;
    void SetFlagOfOwner(const Entity* pEntity);
    void SetFlagOfPlayer(const Entity* pPlayer);
    void SetFlagsOfProxySensors(const Entity& entity);
    void RebuildPotentiallyVisibleEntities();

    Galaxy& m_Galaxy;
    int32_t m_LastUpdateFrame;
    EntityList m_PotentiallyVisibleEntities;
    // Scratch flags by player index, reused for every body.
    std::vector<bool> m_Flags;
    // For the ships in hyperspace of one detection pass: the players whose research sees every jump,
    // and each destination's watchers. Looked up only, never walked.
    std::vector<bool> m_AnyJumpFlags;
    std::unordered_map<const Entity*, std::vector<bool>> m_DestinationWatchers;
    EntityStaggerUpdater m_PlayerOrbitBodyInfoUpdater;
};

} // namespace Yarv
