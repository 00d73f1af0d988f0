#pragma once

#include "Kt/Render/Effect/ExhaustTrailEffect.h"

#include <memory>
#include <unordered_map>

namespace Yarv
{

class Entity;
class Mesh;

// The engines of the ships a camera shows: each ship's exhaust plumes and, for the kinds whose
// definition names a trail texture, its trails. Made when a camera first shows the ship, dropped
// when the ship leaves the galaxy or the game ends. Drawing state only.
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

private:
    struct Exhaust
    {
        explicit Exhaust(Entity* pEntity) : particles(pEntity), trail(pEntity) {}

        ExhaustParticleEffect particles;
        ExhaustTrailEffect trail;
        const Mesh* pMesh = nullptr;
        bool hasTrail = false;
    };

    void SetUp(Entity& entity, Exhaust& exhaust);

    std::unordered_map<const Entity*, std::unique_ptr<Exhaust>> m_Exhausts;
    std::unordered_map<const Mesh*, ExhaustParticleEffect::MeshPointList> m_PointLists;
};

} // namespace Yarv
