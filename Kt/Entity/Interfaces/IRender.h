#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"

#include <cstdint>

namespace Yarv
{

class Archive;

// The shadow range of what an entity draws, read from its definition file.
class IRenderDefinition : public Archivable
{
public:
    virtual ~IRenderDefinition() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float minShadow = 0.0f;
    float maxShadow = 0.0f;
};

// What one camera worked out about an entity in a frame: each value with the camera's frame number
// it belongs to, so that later users in the same frame read it without recomputing. Drawing state
// of this machine only: never saved, summed, or read by the simulation.
struct RenderCameraRecord
{
    uint32_t distanceFrame = 0;
    float distanceToCamera = 0.0f;
    uint32_t renderBasisFrame = 0;
    GalaxyBasis renderBasis;
    uint32_t meshFrame = 0;
    uint32_t candidateFrame = 0;
    uint32_t screenFrame = 0;
    bool isProjected = false;
    int screenX = 0;
    int screenY = 0;
    float screenDepth = 0.0f;
    // The side of the square the entity covers on screen, centred on (screenX, screenY).
    int screenSize = 0;
    // The signed difference of the last size taken, which the next one is held against.
    int lastScreenSizeChange = 0;

    // Takes a newly projected size, unless it only turns back by less than a few pixels: a size
    // that wavers by a pixel or two from frame to frame holds still instead of shimmering.
    void AcceptScreenSize(int newSize);
    static constexpr int SCREEN_SIZE_REVERSAL_PIXELS = 4;
};

// How a drawn entity gives the renderers a smooth basis. The simulation moves in ticks of 0.01 s
// but frames come at any rate: the entity's basis is sampled every few ticks, and a frame draws it
// between the two latest samples, one sample period behind the simulation.
class IRender : public EntityInterface
{
public:
    IRender(Entity* pOwner, const IRenderDefinition& def, int ticksPerBasisSample);
    // For a type that gives no definition block or period yet: sampled every tick.
    explicit IRender(Entity* pOwner);

    const IRenderDefinition& GetRenderDef() const { return *m_pDef; }
    int GetTicksPerBasisSample() const { return m_TicksPerBasisSample; }

    // On every simulation tick; takes a sample on the ticks the period divides.
    void SampleBasis(int gameTick);
    // Both samples become the entity's current basis: for an entity that just joined the galaxy or
    // was placed, so that it is not drawn sliding in from the origin.
    void ResetBasis();

    // How far from the older sample toward the newer one a frame draws; at most 1, not bounded
    // below. renderSeconds is the real time since the latest tick.
    float GetInterpolationPercent(int gameTick, float renderSeconds) const;
    // The basis drawn at that point between the samples.
    GalaxyBasis GetInterpolatedBasis(float percent) const;
    void PrintInterpolationPercent(int gameTick, float renderSeconds) const;

    const GalaxyBasis& GetPreviousBasis() const { return m_PreviousBasis; }
    const GalaxyBasis& GetNextBasis() const { return m_NextBasis; }
    int GetLastSampleTick() const { return m_LastSampleTick; }
    // What the first camera draws until the visibility system gives it an interpolated basis.
    const GalaxyBasis& GetRenderBasis() const { return m_RenderBasis; }

    // The entity's spatial basis, or the basis it is drawn at when asked: moves start from what
    // the player sees.
    static GalaxyBasis GetEntityBasis(const Entity* pEntity, bool isRenderBasisUsed);

    // A hidden entity is neither drawn as a mesh nor shown as an icon (a ship whose death explosion
    // has covered it). Drawing state, never saved nor summed.
    bool IsHidden() const { return m_IsHidden; }
    void SetHidden(bool isHidden) { m_IsHidden = isHidden; }
    static bool IsEntityHidden(const Entity* pEntity);

    // The radius of what the entity draws.
    virtual float GetRenderRadius() const { return 0.0f; }

    // The one camera's record; every camera id names it.
    RenderCameraRecord& GetCameraRecord(int) { return m_CameraRecord; }
    const RenderCameraRecord& GetCameraRecord(int) const { return m_CameraRecord; }

protected:
    virtual ~IRender() = default;

    virtual GalaxyPosition InterpolatePosition(const GalaxyPosition& previous, const GalaxyPosition& next,
                                               float percent) const;
    virtual Matrix33 InterpolateOrientation(const Matrix33& previous, const Matrix33& next, float percent) const;

private:
    const GalaxyBasis& GetOwnerBasis() const;

    const IRenderDefinition* m_pDef;
    GalaxyBasis m_PreviousBasis;
    GalaxyBasis m_NextBasis;
    int32_t m_LastSampleTick = 0;
    int32_t m_TicksPerBasisSample;
    GalaxyBasis m_RenderBasis;
    bool m_IsHidden = false;
    RenderCameraRecord m_CameraRecord;
};

} // namespace Yarv
