#pragma once

#include "Engine/Render/Color.h"
#include "Kt/Render/Effect/ExhaustTrailEffect.h"
#include "Kt/Render/Effect/HyperspaceEffect.h"

#include <memory>
#include <unordered_map>

namespace Yarv
{

class Entity;
class Mesh;

// The engines of the ships a camera shows: each ship's exhaust plumes and, for the kinds whose
// definition names a trail texture, its trails; an entry vehicle's glow through the atmosphere. Made when a camera
// first shows the ship, dropped when the ship leaves the galaxy or the game ends. Drawing state only.
class ShipExhaustEffects
{
public:
    ShipExhaustEffects() = default;
    ~ShipExhaustEffects();
    ShipExhaustEffects(const ShipExhaustEffects&) = delete;
    ShipExhaustEffects& operator=(const ShipExhaustEffects&) = delete;

    // Each frame the camera shows the entity's mesh.
    void Update(Entity& entity, int camera);
    void OnEntityRemoved(const Entity& entity);
    void Clear();
    int GetCount() const { return static_cast<int>(m_Exhausts.size()); }

    // The player whose colour the engines show: the owner, or for an entry vehicle the player of
    // the entity that launched it (-1 when none).
    static int GetExhaustPlayerIndex(const Entity& entity);
    // That player's colour, at full alpha.
    static Color GetExhaustColor(const Entity& entity);

private:
    struct Exhaust
    {
        explicit Exhaust(Entity* pEntity) : particles(pEntity), trail(pEntity) {}

        ExhaustParticleEffect particles;
        ExhaustTrailEffect trail;
        const Mesh* pMesh = nullptr;
        bool hasTrail = false;
        Color color;
        bool hasColor = false;
        AtmosphereEntryEffect atmosphereEntry;
    };

    void SetUp(Entity& entity, Exhaust& exhaust);
    static void Recolor(const Entity& entity, Exhaust& exhaust);

    std::unordered_map<const Entity*, std::unique_ptr<Exhaust>> m_Exhausts;
    std::unordered_map<const Mesh*, ExhaustParticleEffect::MeshPointList> m_PointLists;
};

} // namespace Yarv
