/*
 * Decides when a body's tactical grid and gravity well are shown, and lets the cursor raise or
 * lower the body's move plane. UpdateElevationPreview works in two phases that share
 * m_LastPlaneOffset: while the elevation key is up it remembers the in-plane spot under the
 * cursor, and while the key is held it drags the plane up or down from that spot. The resulting
 * move height is read back through GetPlaneHeight, which gives zero where the grid is hidden or
 * the mode does not use elevation.
 */
#include "Kt/Core/UserInterface.h"

#include "Engine/Math/Math.h"
#include "Engine/Math/Primatives/Plane.h"
#include "Engine/Math/Primatives/PrimitiveIntersector.h"
#include "Engine/Math/Primatives/Ray.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/GalaxyCamera.h"

namespace Yarv
{

// The elevation of a well's plane is view state kept on the well (its move height) and changed only
// here, on this machine; an order to an elevated point carries the height inside its command.

bool UserInterface::IsTacticalGridShown(UserActionMode::Enum mode, const Entity* pBody) const
{
    const bool isModeShowingGrid = mode != UserActionMode::None && mode != UserActionMode::Ping &&
                                   mode != UserActionMode::PingAllyAttack && mode != UserActionMode::PingAllyDefend;
    if (!(isModeShowingGrid || m_pEnvironment->IsInputDown(UserInputID::ShowTacticalGrid) ||
          m_pEnvironment->IsAltDown() || m_pEnvironment->IsShowTacticalGridOn()))
    {
        return false;
    }
    // The near test also rejects a body without an orbit body interface, so it has to come before
    // the dereference. Callers in turn rely on a true result to use GetIOrbitBodyPtr unchecked.
    return pBody != nullptr && IsCameraNearOrbitBody(pBody) && pBody->GetIOrbitBodyPtr()->IsExploredByActivePlayer();
}

bool UserInterface::IsGravityWellShown(const Entity* pBody) const
{
    if (pBody == nullptr || pBody->GetIOrbitBodyPtr() == nullptr)
    {
        return false;
    }
    // The comparison is with the main view's own pick, so an entity hovered in the HUD does not
    // count here.
    const bool isDesignated = m_pSelection->IsSelected(pBody) || pBody == m_pEntityUnderCursor ||
                              IsTacticalGridShown(GetMode(), pBody) || m_pEnvironment->IsShowGravWellOn();
    return isDesignated && IsCameraNearOrbitBody(pBody) && pBody->GetIOrbitBodyPtr()->IsExploredByActivePlayer();
}

float UserInterface::GetPlaneHeight(const Entity* pBody, UserActionMode::Enum mode) const
{
    if (pBody == nullptr || pBody->GetGalaxy() == nullptr || !IsTacticalGridShown(mode, pBody))
    {
        return 0.0f;
    }
    const Galaxy& galaxy = *pBody->GetGalaxy();
    // With no mode active either switch is enough. Move and SetRallyPoint look at the move switch,
    // PlacePlanetModule at the module switch, and other modes such as Attack get height 0 even
    // over a raised plane.
    const bool isMovePlane =
        galaxy.IsMoveElevationOn() &&
        (mode == UserActionMode::None || mode == UserActionMode::Move || mode == UserActionMode::SetRallyPoint);
    const bool isModulePlane =
        galaxy.IsModuleElevationOn() && (mode == UserActionMode::None || mode == UserActionMode::PlacePlanetModule);
    return isMovePlane || isModulePlane ? pBody->GetIOrbitBodyPtr()->GetMoveHeight() : 0.0f;
}

void UserInterface::UpdateElevationPreview()
{
    Entity* const pBody = GetReferenceOrbitBody();
    const UserActionMode::Enum mode = GetMode();
    const GalaxyCamera* const pCamera = m_pEnvironment->GetMainCamera();
    Ray ray;
    if (pBody == nullptr || pCamera == nullptr || !IsTacticalGridShown(mode, pBody) ||
        !GetPickRay(m_pCursor->GetX(), m_pCursor->GetY(), ray))
    {
        return;
    }
    IOrbitBody& body = *pBody->GetIOrbitBodyPtr();
    const Galaxy* const pGalaxy = pBody->GetGalaxy();
    const bool isKeyHeld =
        m_pEnvironment->IsInputDown(UserInputID::EnableZOffset) ||
        (mode == UserActionMode::Move && m_pEnvironment->IsInputDown(UserInputID::ACTION_CAPITALSHIP_MOVE));
    const bool isAdjusting = isKeyHeld && pGalaxy != nullptr && pGalaxy->IsAnyElevationOn();
    const GalaxyBasis bodyBasis = IRender::GetEntityBasis(pBody, true);
    const Vector3 center = GalaxyPosition::DifferenceBySector(pCamera->GetPosition(), bodyBasis.position);
    const Vector3 up = bodyBasis.rotation.GetUp();
    const float elevation = body.GetMoveHeight();
    const float moveAreaRadius = body.GetMoveAreaRadius();
    // Elevation switched off in the galaxy also lands here, key or no key. A ray that misses the
    // plane leaves the last offset standing, so a later drag still has a start point.
    if (!isAdjusting)
    {
        const ISpatial* const pSpatial = pBody->GetISpatialPtr();
        const float innerRadius = pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f;
        Vector3 offset = m_LastPlaneOffset;
        if (GetPlaneOffset(ray, center, up, elevation, innerRadius, moveAreaRadius, offset))
        {
            m_LastPlaneOffset = offset;
        }
        return;
    }
    // The point the plane grows from is dragged along a plane facing the screen: the cursor's rise on
    // the screen is the plane's rise.
    const Vector3 anchor = center + m_LastPlaneOffset + up * elevation;
    const Vector3 forward = pCamera->GetBasis().rotation.GetForward();
    IntersectionResult<1> hit;
    if (!PrimitiveIntersector::IntersectRayPlane(&hit, ray, Plane::FromNormalAndPoint(forward, anchor)) ||
        hit.m_IntersectionPoints[0] <= 0.0f)
    {
        return;
    }
    // The anchor already includes the present elevation, so this is the change since the last
    // update. With a move area radius of 1000, an elevation of 900 and a rise of 300, the sum of
    // 1200 is held at 1000.
    const float difference = Math::Clamp(Vector3::GetDot(ray.GetPoint(hit.m_IntersectionPoints[0]) - anchor, up),
                                         -moveAreaRadius, moveAreaRadius);
    const float newElevation = Math::Clamp(elevation + difference, -moveAreaRadius, moveAreaRadius);
    // An elevation too small to see from the camera's distance counts as none.
    const CameraController* const pController = m_pEnvironment->GetMainCameraController();
    const float zoomDistance = pController != nullptr ? pController->GetDistanceToTarget() : 0.0f;
    // At a zoom distance of 5000 the limit is 50: a height of 40 passes false, one of 60 passes
    // true. Without a controller the limit is 0, so a height other than zero counts.
    body.SetMoveHeight(Math::Abs(newElevation) > zoomDistance / 100.0f, newElevation);
}

} // namespace Yarv
