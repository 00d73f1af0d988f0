#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedLoopVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Render/Effect/EffectChild.h"
#include "Kt/Render/Effect/EffectWithReference.h"
#include "Kt/Render/Effect/EffectWithStartDelay.h"

#include <cstdint>

namespace Yarv
{

class AttachedEffect;
class Entity;
class FileTexture;

// The trail parameters of "ExhaustTrailDef.exhaustTrailDef", in file order.
struct ExhaustTrailDef
{
    static constexpr const wchar_t* FILE_NAME = L"ExhaustTrailDef.exhaustTrailDef";

    // Seconds of game time a trail position stays.
    float segmentLifeTime = 1.0f;
    // A new position is recorded once the exhaust point is farther than this from the newest one.
    float segmentMaxLength = 20.0f;
    // Kept for the file; no trail reads it.
    float segmentMaxAngle = 0.0f;

    void Read(Archive& archive);
    void Write(Archive& archive) const;
};

// Reads the file when the data holds it; a missing file leaves the values as they were.
void LoadExhaustTrailDef();
const ExhaustTrailDef& GetExhaustTrailDef();
ExhaustTrailDef& GetMutableExhaustTrailDef();

struct TrailEffectInfo
{
    Entity* pEntity = nullptr;
};

// The engine plumes of a ship: one kept-alive attached effect at every mesh point named "Exhaust",
// in the owner's colour, thinned out far from the camera and emitting nothing while the ship
// stands still.
class ExhaustParticleEffect : public ReferenceToEffect
{
public:
    static constexpr int MAX_POINTS = 10;

    // The exhaust points of one mesh, found by the first entity that shows it.
    struct MeshPointList
    {
        FixedVector<int, MAX_POINTS> pointIndices;
        int32_t setupReferenceCount = 0;
    };

    explicit ExhaustParticleEffect(Entity* pEntity) : m_pEntity(pEntity) {}
    ~ExhaustParticleEffect() override { Clear(); }

    void SetUp(const wchar_t* definitionName, MeshPointList* pPointList);
    void Clear();
    // Each frame the entity's mesh is shown for the camera.
    void Update(int camera);
    void StopAll();
    void SetColor(const Color& color);
    void OnEffectReleased(EffectWithReference* pEffect) override;

    int GetNumSlots() const { return m_Effects.Size(); }
    AttachedEffect* GetEffect(int slot) const { return m_Effects[slot]; }

private:
    Entity* m_pEntity;
    const wchar_t* m_pDefinitionName = L"";
    MeshPointList* m_pPointList = nullptr;
    FixedVector<AttachedEffect*, MAX_POINTS> m_Effects;
    Color m_Color;
};

// Textured ribbons behind up to four exhaust points of a moving ship; each ribbon is a pooled trail
// holding the last positions of its point, drawn by the camera's exhaust trail pass.
class ExhaustTrailEffect : public ReferenceToEffect
{
public:
    static constexpr int MAX_TRAILS = 4;
    static constexpr int MAX_SEGMENTS = 20;

    // Drawing state only: never stored.
    class Segment : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        GalaxyPosition position;
        // Game seconds when recorded.
        float time = 0.0f;
    };

    // One ribbon: the ring of positions of one exhaust point, oldest first.
    class TrailEffect : public EffectWithReference, public EffectChild, public EffectWithStartDelay
    {
    public:
        TrailEffect() = default;
        ~TrailEffect() override = default;

        void Init(const TrailEffectInfo& info, float startDelay);
        void Update(float dt);
        bool IsFinished() const { return m_Segments.Size() == 0; }
        bool UsesEntity(const Entity* pEntity) const { return m_pEntity == pEntity; }

        // Drops the positions older than the segment life time.
        void RemoveExpired(float gameTime);
        // Records the point when it moved far enough; a changed capacity empties the ring first.
        void AddPosition(const GalaxyPosition& position, float gameTime, int capacity);
        void SetCapacity(int capacity);
        const FixedLoopVector<Segment, MAX_SEGMENTS>& GetSegments() const { return m_Segments; }
        // One quad of the ribbon: corners newer-left, newer-right, older-right, older-left, relative
        // to the camera; the colour at the newer and at the older edge.
        struct Quad
        {
            Vector3 corners[4];
            Color newerColor;
            Color olderColor;
        };
        // The ribbon's quads, oldest first; returns how many (at most MAX_SEGMENTS - 1).
        int BuildQuads(const GalaxyPosition& cameraPosition, const Color& color, float width,
                       Quad (&quads)[MAX_SEGMENTS]) const;
        // The quads, queued with the 3D primitives.
        void Render(const GalaxyPosition& cameraPosition, const Color& color, float width) const;

    protected:
        void OnStart() override {}

    private:
        Entity* m_pEntity = nullptr;
        FixedLoopVector<Segment, MAX_SEGMENTS> m_Segments;
    };

    explicit ExhaustTrailEffect(Entity* pEntity) : m_pEntity(pEntity) {}
    ~ExhaustTrailEffect() override;

    void SetUp(const wchar_t* textureName, float width);
    void SetColor(const Color& color) { m_Color = color; }
    // Each frame the entity is drawn for the camera.
    void Update(int camera);
    void Render(int camera) const;
    void OnEffectReleased(EffectWithReference* pEffect) override;

    const wchar_t* GetTextureName() const { return m_pTextureName; }
    int GetNumTrails() const { return m_Trails.Size(); }
    TrailEffect* GetTrail(int index) const { return m_Trails[index].pTrail; }

    // The ring capacity the detail setting gives (0 switches trails off).
    static int GetCapacity();

private:
    struct Pair
    {
        int pointIndex = -1;
        TrailEffect* pTrail = nullptr;
    };

    Entity* m_pEntity;
    const wchar_t* m_pTextureName = L"";
    Color m_Color;
    float m_Width = 0.0f;
    int32_t m_LastUpdateTime = -1;
    bool m_HasSegments = false;
    FixedVector<Pair, MAX_TRAILS> m_Trails;
};

// The trails a camera draws in a frame, grouped by texture.
class ExhaustTrailEffectSystem
{
public:
    static constexpr int MAX_GROUPS = 2;
    static constexpr int MAX_HOLDERS = 200;

    void Add(ExhaustTrailEffect* pHolder);
    void Render(int camera);
    void Clear() { m_Groups.Clear(); }
    int GetNumGroups() const { return m_Groups.Size(); }
    int GetNumHolders(int group) const { return m_Groups[group].holders.Size(); }

private:
    struct Group
    {
        const wchar_t* textureName = L"";
        FixedVector<ExhaustTrailEffect*, MAX_HOLDERS> holders;
    };

    FixedVector<Group, MAX_GROUPS> m_Groups;
    bool m_HasReportedHolders = false;
    bool m_HasReportedGroups = false;
};

} // namespace Yarv
