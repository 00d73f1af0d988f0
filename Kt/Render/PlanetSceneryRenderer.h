#pragma once

#include "Engine/String/FixedString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Yarv
{

class AsteroidDef;
class AsteroidField;
class DustClouds;
class DustCloudsDef;
class Entity;
class EntityMeshRenderer;
class FileTexture;
class Galaxy;
class GalaxyCamera;
class Mesh;
class PlanetElevators;
struct AsteroidInstance;

// Draws what a planet keeps around it: its tumbling asteroid field, its dust clouds and the elevators
// of a colonized planet, for the near planets of one camera. The fields and clouds belong to the
// galaxy's generator record; this keeps the meshes and textures they name, loaded when first drawn
// and let go at shut-down, and each drawn planet's elevators, which exist only where a game is seen.
class PlanetSceneryRenderer
{
public:
    PlanetSceneryRenderer();
    ~PlanetSceneryRenderer();
    PlanetSceneryRenderer(const PlanetSceneryRenderer&) = delete;
    PlanetSceneryRenderer& operator=(const PlanetSceneryRenderer&) = delete;

    void ShutDown();
    // A planet that leaves the galaxy takes its elevators and its asteroids' clock with it.
    void ForgetEntity(const Entity& entity);

    // For each near planet the active player has explored: its asteroids while "ShowAsteroids" is on
    // (turned by the real time since that planet last drew them), its dust while "ShowDustClouds" is,
    // its elevators while "ShowElevators" is (their cars placed by the game's tick).
    void RenderPlanets(const Galaxy& galaxy, const std::vector<Entity*>& nearPlanets, EntityMeshRenderer& meshRenderer,
                       const GalaxyCamera& camera, double realTime);

    // A planet's elevators brought to what it shows now: their counts from its population and owner,
    // the stations of its owner's race. Null for an entity that is no planet.
    const PlanetElevators* UpdatePlanetElevators(const Entity& planet, double realTime);
    // The seven counts a planet shows, by elevator type.
    static void GetElevatorCounts(const Entity& planet, int (&counts)[7]);

    const Mesh* GetAsteroidMesh(const AsteroidDef& def, const AsteroidInstance& instance);
    void RenderDustClouds(const DustCloudsDef& def, const DustClouds& clouds, const Entity& planet,
                          const GalaxyCamera& camera);

    // The clouds' opacity at a distance from the camera: 1 up to the full-visibility distance, 0 from
    // the full-alpha distance, linear in between (both already scaled to the planet).
    static float GetDustCloudAlpha(float distance, float fullVisibilityDistance, float fullAlphaDistance);

private:
    struct NamedMesh
    {
        FixedString<256> name;
        Mesh* pMesh = nullptr;
    };
    struct NamedTexture
    {
        FixedString<256> name;
        FileTexture* pTexture = nullptr;
    };

    const FileTexture* GetDustTexture(const FixedString<256>& name);

    std::vector<NamedMesh> m_AsteroidMeshes;
    std::vector<NamedTexture> m_DustTextures;
    // When each planet last turned its asteroids, by entity id.
    std::map<int32_t, double> m_LastAsteroidUpdate;
    // Each drawn planet's elevators, by entity id.
    std::map<int32_t, std::unique_ptr<PlanetElevators>> m_Elevators;
};

} // namespace Yarv
