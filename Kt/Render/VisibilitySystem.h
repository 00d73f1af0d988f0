#pragma once

#include <cstdint>
#include <vector>

namespace Yarv
{

class CameraController;
class Entity;
class Galaxy;
class GalaxyCamera;

// Once per frame, before anything is drawn, decides what one camera shows: the entities drawn as
// meshes, the orbit bodies near enough for their own drawing, the main-view icons and the fleets
// with members on screen. On the way it brings each entity's record for this camera up to date
// (distance, interpolated basis, screen rectangle), stamped with the frame number so that later
// users in the frame read it without recomputing. The lists hold references, kept until the
// frame ends.
class VisibilitySystem
{
public:
    using EntityPtrList = std::vector<Entity*>;

    explicit VisibilitySystem(int cameraID);
    ~VisibilitySystem();
    VisibilitySystem(const VisibilitySystem&) = delete;
    VisibilitySystem& operator=(const VisibilitySystem&) = delete;

    // gameTick and secondsSinceTick place the frame between the simulation's samples.
    void Update(const Galaxy& galaxy, CameraController& controller, const GalaxyCamera& camera, int gameTick,
                float secondsSinceTick);
    void ClearLists();
    void IncrementFrameNumber() { ++m_FrameNumber; }

    const EntityPtrList& GetMeshList() const { return m_MeshList; }
    const EntityPtrList& GetNearPlanets() const { return m_NearPlanets; }
    const EntityPtrList& GetIconList() const { return m_IconList; }
    const EntityPtrList& GetFleetList() const { return m_FleetList; }
    // The icons the icon layout placed for entities outside the icon list (a far system's planets,
    // the pip clouds that stand for a far well's children), so that picking finds them too.
    const EntityPtrList& GetPlacedIconList() const { return m_PlacedIconList; }
    void AddPlacedIcon(Entity* pEntity) { m_PlacedIconList.push_back(pEntity); }
    const EntityPtrList& GetPotentials() const { return m_Potentials; }
    uint32_t GetFrameNumber() const { return m_FrameNumber; }

    // The distance under which an entity of the type is drawn as a mesh, from its size and the
    // gameplay constants; 0 when the type keeps its decision.
    static float GetMeshDistanceThreshold(const Entity& entity);

private:
    bool WantsMesh(const Entity& entity) const;
    bool WantsIcon(const Entity& entity, int localPlayerIndex) const;
    // The entity's fleet joins the fleet list once.
    void AddFleet(const Entity& entity);
    bool IsMeshInView(const Entity& entity, const GalaxyCamera& camera) const;
    void UpdateDistance(Entity& entity, const GalaxyCamera& camera);
    void UpdateRenderBasis(Entity& entity, int gameTick, float secondsSinceTick);
    void UpdateScreenSpace(Entity& entity, const GalaxyCamera& camera);

    int m_CameraID;
    uint32_t m_FrameNumber = 0;
    // Whether the galaxy keeps its entities' drawing samples; a game without a screen does not, and
    // its frames (a scripted hand's picking) see the entities where the simulation has them.
    bool m_IsBasisSampled = true;
    EntityPtrList m_Potentials;
    EntityPtrList m_MeshCandidates;
    EntityPtrList m_MeshList;
    EntityPtrList m_NearPlanets;
    EntityPtrList m_IconList;
    EntityPtrList m_FleetList;
    EntityPtrList m_PlacedIconList;
};

} // namespace Yarv
