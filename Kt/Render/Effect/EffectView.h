#pragma once

#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

class Entity;

// What the effects read of the running game: which cameras look, what each camera sees, where it
// draws an entity, and the game time the effects run on. The effect system reads the camera system
// through the default view; tests give their own.
class EffectView
{
public:
    virtual ~EffectView() = default;

    // The active cameras, as indices 0 to count - 1.
    virtual int GetActiveCameraCount() const = 0;
    // The entity's mesh is in the camera's view in its current frame.
    virtual bool IsInView(const Entity& entity, int camera) const = 0;
    // The camera wants the entity's mesh drawn in its current frame.
    virtual bool IsMeshCandidate(const Entity& entity, int camera) const = 0;
    // The camera measured the entity's distance in its current frame; the distance, when it did.
    virtual bool GetDistanceToCamera(const Entity& entity, int camera, float& distance) const = 0;
    // Frames reach a screen: effects draw (a test's view says no).
    virtual bool CanDraw() const { return true; }
    // Where the camera draws the entity in this frame.
    virtual GalaxyBasis GetRenderBasis(const Entity& entity, int camera) const = 0;
};

} // namespace Yarv
