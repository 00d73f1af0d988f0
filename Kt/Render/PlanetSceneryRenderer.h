#pragma once

#include "Engine/String/FixedString.h"

#include <cstdint>
#include <map>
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
struct AsteroidInstance;

// Draws what a planet keeps around it: its tumbling asteroid field and its dust clouds, for the
// near planets of one camera. The fields and clouds belong to the galaxy's generator record; this
// keeps the meshes and textures they name, loaded when first drawn and let go at shut-down.
class PlanetSceneryRenderer
{
public:
    PlanetSceneryRenderer() = default;
    ~PlanetSceneryRenderer();
    PlanetSceneryRenderer(const PlanetSceneryRenderer&) = delete;
    PlanetSceneryRenderer& operator=(const PlanetSceneryRenderer&) = delete;

    void ShutDown();

    // For each near planet the active player has explored: its asteroids while "ShowAsteroids" is on
    // (turned by the real time since that planet last drew them), its dust while "ShowDustClouds" is.
    void RenderPlanets(const Galaxy& galaxy, const std::vector<Entity*>& nearPlanets, EntityMeshRenderer& meshRenderer,
                       const GalaxyCamera& camera, double realTime);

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
};

} // namespace Yarv
