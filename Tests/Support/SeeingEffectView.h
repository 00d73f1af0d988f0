#pragma once

#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Effect/EffectView.h"

namespace Yarv::Testing
{

// One camera that sees every entity where the simulation has it. It draws only when asked to: a
// view that draws nothing still has the effects made as a window makes them.
class SeeingEffectView : public EffectView
{
public:
    explicit SeeingEffectView(bool canDraw = false) : m_CanDraw(canDraw) {}

    int GetActiveCameraCount() const override { return 1; }
    bool IsInView(const Entity&, int) const override { return true; }
    bool IsMeshCandidate(const Entity&, int) const override { return true; }
    bool GetDistanceToCamera(const Entity&, int, float&) const override { return false; }
    bool CanDraw() const override { return m_CanDraw; }
    GalaxyBasis GetRenderBasis(const Entity& entity, int) const override { return ISpatial::GetEntityBasis(&entity); }

private:
    bool m_CanDraw;
};

} // namespace Yarv::Testing
