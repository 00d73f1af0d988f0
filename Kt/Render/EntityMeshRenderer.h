#pragma once

#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Color.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Render/NamedTextureCache.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

class AsteroidDef;
class AsteroidField;
class Entity;
class GalaxyBasis;
class PlanetElevators;
class PlanetSceneryRenderer;
class FileTexture;
class GalaxyCamera;
class Mesh;
class PipelineEffect;
class VisibilitySystem;

// How an entity's mesh is drawn.
enum class MeshRenderType : int
{
    None = 0,
    Asteroid = 1,
    Ship = 2,
    Planet = 3,
    Star = 4,
};

// Draws the meshes of the entities one camera sees. Once per frame the visible entities are sorted
// into one list per way of drawing, so that each pass begins its effect once and walks only its
// own list; the lists live until the frame ends. Everything is drawn relative to the camera.
class EntityMeshRenderer
{
public:
    using EntityPtrList = std::vector<Entity*>;

    EntityMeshRenderer(int cameraID, const GalaxyCamera* pCamera);
    virtual ~EntityMeshRenderer();
    EntityMeshRenderer(const EntityMeshRenderer&) = delete;
    EntityMeshRenderer& operator=(const EntityMeshRenderer&) = delete;

    void StartUp();
    void ShutDown();

    void Update(const VisibilitySystem& visibility);
    // The passes in order; with isBloomSource the bloom variants of the effects and the glow's
    // colour multipliers.
    void Render(bool isBloomSource);
    void ClearCachedLists();
    // A planet's asteroids: each instance's mesh at the planet's render position plus its offset,
    // lit as the planet is; the meshes come from the scenery renderer.
    void RenderPlanetAsteroids(const Entity& planet, const AsteroidField& field, const AsteroidDef& def,
                               PlanetSceneryRenderer& scenery);
    // A planet's elevators: each station's mesh on the planet's surface, turned with the planet and lit
    // as it is, then the cars running along the links, then (with the developer switch) the links.
    void RenderPlanetElevators(const Entity& planet, const PlanetElevators& elevators, int32_t stepCount);

    // The mesh of that name with one reference more, loaded with the texture options of its use; null
    // for an empty name or before the mesh system runs.
    static Mesh* GetPlainMesh(const wchar_t* name);
    static Mesh* GetAsteroidMesh(const wchar_t* name);
    static Mesh* GetModuleMesh(const wchar_t* name);

    static MeshRenderType GetMeshRenderType(const Entity& entity);
    // The mesh of the ship that a factory's build effect is building, as its reference entity shows
    // it for the factory's owner; null when the factory builds nothing or the ship has no mesh.
    static const Mesh* GetShipBuildingMesh(const Entity& holderEntity);
    // Draws the mesh once per pass of the effect, which the caller has begun.
    static void RenderMesh(PipelineEffect& effect, const Mesh* pMesh);
    // A ringed planet's ring plane: its initial rotation tilted by ten degrees about its first axis.
    static Matrix33 GetRingOrientation(const Matrix33& initialRotation);
    // Whether the entity's shield bubble is drawn about it: it has a shield mesh that its definition
    // lets be drawn, and a buff on it shows its shield.
    static bool IsShieldShown(const Entity& entity);
    // The owner player's shield colour; white for an entity without one.
    static Color GetShieldColor(const Entity& entity);
    // Not in normal space, phased out by a buff, or an illusion that its viewer is at peace with.
    static bool IsRenderedPhasedOut(const Entity& entity);
    // Ships far from the main view are brightened: the shadow floor rises from the definition's
    // minimum at the entity's surface toward its maximum at 20000 units.
    static float GetMinShadow(float minShadow, float maxShadow, float spatialRadius, float distanceToCamera);
    // The glow a ship shows at the real time given for its selection or its last order: white, as
    // strong as the entity's flash (1 at once, fading to nothing over three seconds); none for an
    // entity without a user interface.
    static Color GetFlashColor(const Entity& entity, double realTime);

    const EntityPtrList& GetCachedAsteroids() const { return m_CachedAsteroids; }
    const EntityPtrList& GetCachedShips() const { return m_CachedShips; }
    const EntityPtrList& GetCachedStructuresBuilding() const { return m_CachedStructuresBuilding; }
    const EntityPtrList& GetCachedShipsBuilding() const { return m_CachedShipsBuilding; }
    const EntityPtrList& GetCachedShipsPhasedOut() const { return m_CachedShipsPhasedOut; }
    const EntityPtrList& GetCachedPlanets() const { return m_CachedPlanets; }
    const EntityPtrList& GetCachedStars() const { return m_CachedStars; }
    const EntityPtrList& GetCachedShieldEntities() const { return m_CachedShieldEntities; }
    const EntityPtrList& GetCachedColonizedPlanets() const { return m_CachedColonizedPlanets; }
    const EntityPtrList& GetCachedNearPlanets() const { return m_CachedNearPlanets; }

    // The cloud layer a planet draws: its definition's texture (taken when first drawn) in its
    // cloud colour; a planet without one draws no clouds, whatever its colour.
    FileTexture* GetCloudLayerTexture(const Entity& planet);
    int GetCloudLayerTextureCount() const { return m_CloudLayerTextures.GetCount(); }

    // The light position relative to the camera and the colours of the camera's sky, as the entity
    // is lit; mesh particles drawn with the ship effect are lit by it too.
    void SetLighting(PipelineEffect& effect, const Entity& entity) const;

private:
    // What a list's pass sets for each entity beyond its matrices and light.
    enum class EntityPass
    {
        Plain,
        // Team colour and shadow floor.
        Shadowed,
        // Shadowed, and the flash of a fresh selection or order as the glow.
        Ship,
        // The planet's glow, cloud layer and radius.
        Planet,
        // Shadowed, and cut off above the construction percentage within the mesh's extents.
        Building,
    };

    void RenderList(const EntityPtrList& entities, PipelineEffect* pEffect, float colorMultiplier, EntityPass pass,
                    float minShadowScale);
    // What lights the entity (the star of its system), or null: the light then stands at the origin.
    static Entity* GetLightSource(const Entity& entity);
    void SetEntityParameters(PipelineEffect& effect, const Entity& entity, EntityPass pass, float minShadowScale);
    // Lit as the entity, drawn at the basis.
    void SetWorldParameters(PipelineEffect& effect, const Entity& entity, const GalaxyBasis& basis) const;
    // The entity's team colour and its shadow floor scaled.
    void SetShadowParameters(PipelineEffect& effect, const Entity& entity, float minShadowScale) const;
    // A mesh cut off above the percentage within its extents, lit and coloured as the entity.
    void SetBuildingParameters(PipelineEffect& effect, const Entity& entity, const GalaxyBasis& basis, const Mesh& mesh,
                               float buildPercentage, float minShadowScale) const;
    // The ships the factories of the ships-building list build, each at its factory's "ShipBuild"
    // point.
    void RenderShipsBuilding(PipelineEffect* pEffect, float colorMultiplier);
    // The shield bubbles of the shield list, faint, in their owners' shield colours; alike in both
    // scenes.
    void RenderShields();
    void RenderPlanetRings();
    // One camera-facing corona quad per entity, behind the list's meshes.
    void RenderCoronas(const EntityPtrList& entities, bool isStar, float colorMultiplier);

    int m_CameraID;
    const GalaxyCamera* m_pGalaxyCamera;
    EntityPtrList m_CachedAsteroids;
    EntityPtrList m_CachedShips;
    EntityPtrList m_CachedStructuresBuilding;
    EntityPtrList m_CachedShipsBuilding;
    EntityPtrList m_CachedShipsPhasedOut;
    EntityPtrList m_CachedPlanets;
    EntityPtrList m_CachedStars;
    EntityPtrList m_CachedShieldEntities;
    EntityPtrList m_CachedColonizedPlanets;
    EntityPtrList m_CachedNearPlanets;
    FileTexture* m_pRingTexture = nullptr;
    NamedTextureCache m_CloudLayerTextures;
    GalaxyPosition m_DefaultLightPosition;
};

} // namespace Yarv
