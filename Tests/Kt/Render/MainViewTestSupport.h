#pragma once

#include "Engine/Math/Vector3.h"
#include "Engine/Platform/GfxTypes.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/MeshVisibilityHelper.h"

#include <cstdint>

namespace Yarv::Testing
{

// A viewport of the size at the window's top left corner.
inline Platform::GfxViewport MakeTestViewport(uint32_t width, uint32_t height)
{
    Platform::GfxViewport viewport;
    viewport.width = width;
    viewport.height = height;
    return viewport;
}

// The drawn entity stood at the position in the galaxy's first cell, its drawn basis with it, and
// its mesh decided near or far as a type's own threshold (500 units) would have decided it.
inline void PlaceDrawnEntity(Entity& entity, const Vector3& position, bool isNear)
{
    GalaxyBasis basis;
    basis.position = GalaxyPosition(0, 0, 0, position);
    entity.GetISpatialModificationPtr()->SetSpatialBasis(basis);
    entity.GetIRenderPtr()->ResetBasis();
    entity.GetIMeshPtr()->GetMeshVisibility().Update(0, isNear ? 0.0f : 1000.0f, 500.0f);
}

// The main view's camera at the origin, looking along +z at a target 100 units ahead.
inline void LookAlongZFromOrigin(CameraSystem& cameras)
{
    CameraController& controller = cameras.GetMainCameraController();
    controller.ResetAngles();
    controller.SetDistanceToTarget(100.0f);
    GalaxyBasis target;
    target.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 100.0f));
    controller.SetTargetBasis(target);
}

} // namespace Yarv::Testing
