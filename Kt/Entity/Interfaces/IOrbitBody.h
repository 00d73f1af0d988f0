#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/OrbitBodyCultureInfo.h"
#include "Kt/Entity/Support/PipCloudContainer.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Render/MeshVisibilityHelper.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Yarv
{

class Archive;
class CollisionBubbleRoom;
class RandomStream;
class Vector3;

// The data of a gravity well, read from its entity's definition file.
class IOrbitBodyDefinition : public Archivable
{
public:
    virtual ~IOrbitBodyDefinition() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Where ships manoeuvre around the well.
    float moveAreaRadius = -1.0f;
    // How far from the centre a ship must be, its own radius counted, before it may jump.
    float hyperspaceExitRadius = -1.0f;
    bool isWormhole = false;
    int maxStarBaseCountPerPlayer = 0;
    int maxSpaceMineCountPerPlayer = 0;
};

// A gravity well: a body that ships orbit and travel between (planets and stars). It knows its
// size, the phase lanes and wormholes that leave it, the ships coming to it through hyperspace,
// every player's view of it and its culture.
class IOrbitBody : public EntityInterface
{
public:
    // A test of a gravity well for one player, such as "the player could attack it".
    class WellTest
    {
    public:
        explicit WellTest(int playerIndex) : m_PlayerIndex(playerIndex) {}
        virtual ~WellTest() = default;
        int GetPlayerIndex() const { return m_PlayerIndex; }
        virtual bool Test(const Entity& well) const = 0;

    private:
        int m_PlayerIndex;
    };

    // A group of nearby entities in a well: collision tests run only among the members of one bubble.
    struct CollisionBubble
    {
        std::vector<Entity*> members;
        GalaxyPosition center;
        float radius = 0.0f;
    };
    // The bubbles of one well, in the order they were started. Its user keeps it from well to well
    // and step to step, so that the bubbles and their member arrays keep their room: Clear forgets
    // the bubbles but not the room, and a bubble added is always empty.
    class CollisionBubbleList
    {
    public:
        CollisionBubbleList();
        ~CollisionBubbleList();
        CollisionBubbleList(const CollisionBubbleList&) = delete;
        CollisionBubbleList& operator=(const CollisionBubbleList&) = delete;

        int Size() const { return m_Count; }
        CollisionBubble* Begin() { return m_Bubbles.data(); }
        CollisionBubble* End() { return m_Bubbles.data() + m_Count; }
        const CollisionBubble* Begin() const { return m_Bubbles.data(); }
        const CollisionBubble* End() const { return m_Bubbles.data() + m_Count; }
        CollisionBubble& operator[](int index) { return m_Bubbles[static_cast<size_t>(index)]; }
        // Adding may move the bubbles: hold indices across it, not references.
        CollisionBubble& Add();
        void Clear() { m_Count = 0; }
        // What building the bubbles works with (their grid, the entities waiting to join them), kept
        // here for the same reason as the bubbles: made on first use, never cleared but by the build.
        CollisionBubbleRoom& GetBuildRoom();

    private:
        std::vector<CollisionBubble> m_Bubbles;
        std::unique_ptr<CollisionBubbleRoom> m_pBuildRoom;
        int m_Count = 0;
    };

    IOrbitBody(Entity* pOwner, const IOrbitBodyDefinition& def);
    // For a type whose definition holds no well block yet: the defaults of one.
    explicit IOrbitBody(Entity* pOwner);

    const IOrbitBodyDefinition& GetDef() const { return *m_pDef; }
    float GetMoveAreaRadius() const { return m_pDef->moveAreaRadius; }
    float GetHyperspaceExitRadius() const { return m_pDef->hyperspaceExitRadius; }
    bool IsWormhole() const { return m_pDef->isWormhole; }
    int GetMaxStarBaseCountPerPlayer() const { return m_pDef->maxStarBaseCountPerPlayer; }
    int GetMaxSpaceMineCountPerPlayer() const { return m_pDef->maxSpaceMineCountPerPlayer; }
    // The player's mines in the well are fewer than the well allows one player.
    bool HasSpaceMineRoom(int playerIndex) const;

    void SetInitialRot(const Matrix33& rotation) { m_InitialRot = rotation; }
    const Matrix33& GetInitialRot() const { return m_InitialRot; }
    OrbitBodyCultureInfo& GetCultureInfo() { return m_CultureInfo; }
    const OrbitBodyCultureInfo& GetCultureInfo() const { return m_CultureInfo; }
    // True when the well entity has a mesh interface holding a mesh.
    bool HasMesh() const;

    // Connections: every lane and wormhole that ends here, and the phase lanes among them.
    void AddConnection(Entity* pConnection);
    Entity* FindConnectionTo(const Entity* pWell) const;
    Entity* GetWormholeConnection() const;
    Entity* GetWormholeDestination() const;
    const EntityList& GetPhaseLaneConnections() const { return m_PhaseLaneConnections; }
    const EntityList& GetAllConnections() const { return m_AllConnections; }

    // Every player's view of the well.
    void SetUpPlayerInfo();
    // The well's pip clouds: what this machine's player sees at it, by kind.
    PipCloudContainer& GetPipCloudContainer() { return m_PipCloudContainer; }
    const PipCloudContainer& GetPipCloudContainer() const { return m_PipCloudContainer; }
    PlayerOrbitBodyInfo* GetPlayerOrbitBodyInfo(int playerIndex) { return m_PlayerOrbitBodyInfo.Get(playerIndex); }
    const PlayerOrbitBodyInfo* GetPlayerOrbitBodyInfo(int playerIndex) const;
    const PlayerOrbitBodyInfo* GetPlayerOrbitBodyInfo(const Entity* pPlayer) const;
    const PlayerOrbitBodyInfo* GetActivePlayerOrbitBodyInfo() const;
    bool IsExploredByActivePlayer() const;
    void OnChildAdded(Entity* pChild) { m_PlayerOrbitBodyInfo.OnEntityAdded(pChild); }
    void OnChildRemoved(Entity* pChild) { m_PlayerOrbitBodyInfo.OnEntityRemoved(pChild); }
    // The child's owner, construction or buffs changed what the players make of it.
    void OnChildChanged(Entity* pChild) { m_PlayerOrbitBodyInfo.RefreshEntity(pChild); }
    void RefreshPlayerViewsOfEntity(Entity* pChild) { m_PlayerOrbitBodyInfo.RefreshEntity(pChild); }
    // The players' alliances changed.
    void ReclassifyPlayerViews() { m_PlayerOrbitBodyInfo.ReclassifyAll(); }
    // Called when a player gains or loses a phase-gate end point here.
    void InvalidatePaths();

    // Hyperspace.
    void AddIncomingHyperspacer(Entity* pEntity) { m_IncomingHyperspacers.PushBack(pEntity); }
    void RemoveIncomingHyperspacer(Entity* pEntity) { m_IncomingHyperspacers.TryRemove(pEntity); }
    const EntityList& GetIncomingHyperspacers() const { return m_IncomingHyperspacers; }
    bool IsAvailableHyperspaceNode() const { return m_IsAvailableHyperspaceNode; }
    void SetAvailableHyperspaceNode(bool isAvailable) { m_IsAvailableHyperspaceNode = isAvailable; }

    // Neighbours and threats, from the test's player's point of view.
    void CollectNeighbours(EntityList& out, EntityList* pVisited, const WellTest& test) const;
    void CollectNeighbours(EntityList& out, const WellTest& test) const { CollectNeighbours(out, nullptr, test); }
    // The nearest ring of wells holding any well the player could attack; false when there is none
    // or the player has not explored the start. Friendly wells end the search in their direction.
    static bool FindThreats(const Entity* pPlayer, const Entity* pStart, EntityList& threats,
                            const WellTest& isAttackable, const WellTest& isFriendly);
    static void CollectEntitiesAt(EntityList& out, const EntityList& entities, const Entity* pWell);
    static void CollectOrbitBodiesOf(EntityList& out, const EntityList& entities);

    // Placement of structures in the well: star bases, planet modules and resource asteroids.
    float GetOwnerRadiusPlus(float offset) const;
    float GetPlacementDistance(float nearOffset, float farOffset) const;
    static bool IsSpotFree(const GalaxyPosition& position, const Entity* pWell, float minSeparation);
    static bool IsSpotFreeExcept(const Entity* pWell, const GalaxyPosition& position, float minSeparation,
                                 const Entity* pIgnored, bool isIgnoringShips);
    static bool IsValidPlacement(const GalaxyPosition& position, const Entity* pWell, float minSeparation,
                                 float minRadius, float maxRadius);
    static GalaxyPosition GetRandomRingPoint(const Entity* pWell, RandomStream& stream, float radiusOffset,
                                             float minRadius, float maxRadius);
    static GalaxyPosition GetRandomPointInRing(const Entity* pWell, RandomStream& stream, float minRadius,
                                               float maxRadius);
    // Walks from the start toward the allowed ring, then tries random points in it; false, with a
    // log line, when neither finds a free spot.
    static bool FindFreePlacement(const GalaxyPosition& start, const Entity* pWell, RandomStream& stream,
                                  GalaxyPosition& out, float minSeparation, float minRadius, float maxRadius,
                                  float minStep, float maxStep);
    // A lift along the planet's up axis for what is placed at it, from the simulation stream.
    static Vector3 GetRandomUpOffset(const Entity* pPlanet, int moduleRoleType);

    // Makes the list the bubbles of the well's entities.
    static void BuildCollisionBubbles(CollisionBubbleList& bubbles, const Entity* pWell);
    // The radius of a new bubble for an entity of radius R moving at speed, which needs t30 seconds
    // to turn through 30 degrees; segmentDistance is the distance to the target of a collision
    // segment it follows, negative for none.
    static float GetNewBubbleRadius(float radius, float speed, float t30, float segmentDistance);
    // What a new bubble needs of the movement of its first member.
    struct BubbleMotion
    {
        Vector3 velocity = Vector3(0.0f, 0.0f, 0.0f);
        // Radians per second squared; 0 for an entity that does not turn.
        float angularAcceleration = 0.0f;
        // To the target of the collision segment it follows; negative for none.
        float segmentDistance = -1.0f;
    };
    // The time to turn through 30 degrees from rest; none for an entity that does not turn.
    static float GetTurnTime30(float angularAcceleration);
    // Makes the empty bubble, in place, a bubble around the entity of the sphere, stretched ahead of
    // it along its velocity; centred on it at rest.
    static void SetUpNewBubble(CollisionBubble& bubble, Entity* pEntity, const GalaxyPosition& center, float radius,
                               const BubbleMotion& motion);

    // The user interface's height for move orders within the well, set with its flag. It reads as
    // the stored height only while the flag is set and either of the galaxy's elevation switches is
    // on, else as 0. Machine-local view state: never saved nor summed, never read by the simulation.
    void SetMoveHeight(bool isActive, float height);
    float GetMoveHeight() const;
    float GetStoredMoveHeight() const { return m_MoveHeight; }
    bool IsMoveHeightActive() const { return m_IsMoveHeightActive; }

    // The camera distance beyond which the well's pip clouds replace its children's icons, and the
    // one within which the camera counts as being at the well.
    virtual float GetChildrenIconDistance() const { return 0.0f; }
    virtual float GetNearCameraDistance() const { return 0.0f; }
    // Whether the camera is beyond the children icon distance this frame; false while the well's
    // distance to the camera was not measured in the frame, or when the type gives no distance.
    bool IsFarForCamera(int cameraID, uint32_t frame) const;

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    // The pip clouds and the culture figures do not take part.
    CheckSum GetCheckSum() const;

protected:
    virtual ~IOrbitBody();

private:
    const IOrbitBodyDefinition* m_pDef;
    Matrix33 m_InitialRot;
    EntityList m_AllConnections;
    EntityList m_PhaseLaneConnections;
    EntityList m_IncomingHyperspacers;
    AllPlayerOrbitBodyInfo m_PlayerOrbitBodyInfo;
    PipCloudContainer m_PipCloudContainer;
    OrbitBodyCultureInfo m_CultureInfo;
    bool m_IsAvailableHyperspaceNode = true;
    float m_MoveHeight = 0.0f;
    bool m_IsMoveHeightActive = false;
    // Drawing state, never saved nor summed: asking updates it.
    mutable MeshVisibilityHelper m_ChildrenIconVisibility;
};

} // namespace Yarv
