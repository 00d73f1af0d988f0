/*
 * Moves the galaxy camera for one frame by turning the stored zoom, strafe and rotation rates into
 * a target point, a distance and an orientation, from which the camera's basis is built. Update
 * picks the path: a flight or transition goes through UpdateFlight and UpdateRotation, while
 * ordinary play runs zoom, follow, strafe and rotation. These steps share m_TargetBasis,
 * m_DistanceToTarget, m_Orientation and m_ZoomFocus, and UpdateRotation must come last because it
 * hands the result to the camera. ShakeCamera starts a shake on its own; ApplyShake then adds it
 * to the finished basis, so the target stays where it was.
 */
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Primatives/Ray.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/CameraController.h"

#include "Kt/Render/GalaxyCamera.h"

#include <cfloat>

namespace Yarv
{

namespace
{

// The vertical limits and the front-end turn are given in degrees, while the stored angles are in
// radians: 90 becomes about 1.571.
constexpr float CAMERA_MOTION_DEGREES_TO_RADIANS = MathConst::Pi() / 180.0f;

bool IsCameraLocked()
{
    return g_Game.GetDebugMenu().m_LockCamera.GetValue();
}

// The Catmull-Rom point at s of the segment from p1 to p2.
Vector3 GetCameraFlightSplinePoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float s)
{
    const float s2 = s * s;
    const float s3 = s2 * s;
    // At s = 0 this gives p1 and at s = 1 it gives p2, where the p2 weight is (1 + 4 - 3) / 2 = 1
    // and the others cancel out. p0 and p3 just bend the path in between.
    return (p1 * 2.0f + (p2 - p0) * s + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * s2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * s3) *
           0.5f;
}

// Turns the three axes by the same rotation, each as a row vector multiplied from the left. The
// result is a new matrix, so the axis may be taken from the very orientation being turned, as most
// callers do.
Matrix33 RotateCameraOrientation(const Matrix33& orientation, const Vector3& axis, float angle)
{
    const Matrix33 rotation = Matrix33::CreateRotationAboutAxis(axis, angle);
    return Matrix33(orientation.GetCross() * rotation, orientation.GetUp() * rotation,
                    orientation.GetForward() * rotation);
}

float GetCameraShakeRandom(float amplitude)
{
    // An amplitude of 0.5 gives a value between -0.5 and 0.5. The stream is not deterministic, so
    // nothing that has to repeat from run to run may depend on the result.
    return amplitude * g_Core.GetNonDeterministicRandomStream().GetFloat(-1.0f, 1.0f);
}

} // namespace

// Slows the rate in proportion to its size and returns the movement for this step, taken from the
// slowed rate. With rate 2, dragRate 5 and dt 0.1 the step is 1, so the rate becomes 1 and the
// result is 0.1. Rates of 0.001 or less count as standing still.
float CameraController::ApplyDrag(float& rate, float dragRate, float dt)
{
    if (Math::Abs(rate) <= 0.001f)
    {
        rate = 0.0f;
    }
    else
    {
        const float step = Math::Abs(rate) * dragRate * dt;
        // Once dragRate * dt reaches 1 the drag would turn the movement round, so the rate stops
        // at zero instead.
        if (step >= Math::Abs(rate))
        {
            rate = 0.0f;
        }
        else
        {
            rate -= Math::Sign(rate) * step;
        }
    }
    return rate * dt;
}

void CameraController::Update()
{
    // The developer switch holds the camera still; the input still changes the rates.
    if (IsCameraLocked())
    {
        return;
    }
    const double now = GetNow();
    // The lock above returns before the time is stored, so the first step after unlocking spans
    // the whole pause. The cap keeps that, or a long stall, from throwing the camera far in one
    // step.
    const float dt = Math::Min(static_cast<float>(now - m_PreviousUpdateTime), MAX_TIME_STEP);
    m_PreviousUpdateTime = now;
    // While the loading screen is up, the camera is left where the start put it.
    if (g_GameLoadingSystem.IsStarted())
    {
        // Clearing the rates drops the input gathered behind the loading screen, which would
        // otherwise carry on once the screen is gone.
        m_ZoomSpeed = 0.0f;
        m_HorizontalRotationRate = 0.0f;
        m_VerticalRotationRate = 0.0f;
        m_RollRotationRate = 0.0f;
    }
    if (m_IsFlightEnabled)
    {
        // The flight has to set target, distance and orientation first, since UpdateRotation
        // builds the basis from them. In the other order the camera would trail the flight by a
        // frame.
        UpdateFlight();
        UpdateRotation(dt);
        return;
    }
    if (m_IsTransitionRunning)
    {
        UpdateFlight();
        UpdateRotation(dt);
        // UpdateFlight clears the flag when the flight's time is over. Testing it after
        // UpdateRotation lets the arrival frame still be placed here; ordinary control takes over
        // with the next update.
        if (!m_IsFlightInProgress)
        {
            m_IsTransitionRunning = false;
        }
        return;
    }
    UpdateZoom(dt);
    UpdateFollow();
    UpdateStrafe(dt);
    UpdateRotation(dt);
}

void CameraController::FindZoomFocus(int x, int y)
{
    // The entity the cursor is on (its mesh or its icon), then, with snapping on, the gravity well
    // drawn nearest the cursor: the nearer on screen wins, but it must be nearer than the focus kept
    // by at least MIN_ZOOM_FOCUS_GAIN pixels to replace it.
    Entity* pBest = nullptr;
    float bestDistance = FLT_MAX;
    // The comparison is strict, so of two candidates at the same distance the one offered first
    // stays. The entity under the cursor is offered first, at 0 pixels.
    auto consider = [&](Entity* pEntity, float screenDistance)
    {
        if (pEntity != nullptr && UserInterface::CanZoomToEntity(pEntity) && screenDistance < bestDistance)
        {
            pBest = pEntity;
            bestDistance = screenDistance;
        }
    };
    Entity* const pUnderCursor = g_UserInterface.GetEntityForZoomToCursor();
    consider(pUnderCursor, 0.0f);
    Entity* const pClosest = g_UserInterface.GetClosestScreenEntity();
    const float closestDistance = g_UserInterface.GetClosestScreenDistance();
    if (m_Constants.zoomToCursorSnapsToEntities && pClosest != nullptr && pClosest->IsOrbitBodyKind() &&
        closestDistance <= ZOOM_FOCUS_SNAP_PIXELS)
    {
        consider(pClosest, closestDistance);
    }
    const bool isKept = m_ZoomFocus.isValid && m_ZoomFocus.screenDistance - bestDistance < MIN_ZOOM_FOCUS_GAIN;
    if (pBest != nullptr)
    {
        if (isKept && (m_ZoomFocus.zoomTarget == pBest || m_ZoomFocus.orbitBody == pBest))
        {
            return;
        }
        if (pBest->IsOrbitBodyKind())
        {
            SetZoomFocusFromPosition(GetRenderPosition(pBest));
            m_ZoomFocus.orbitBody = pBest;
        }
        else
        {
            const IChild* const pChild = pBest->GetIChildPtr();
            // Starting from an empty focus keeps nothing of the previous one. An entity that is
            // not a child gets no orbit body, so readers of orbitBody must expect null.
            m_ZoomFocus = ZoomFocusPos();
            m_ZoomFocus.isValid = true;
            m_ZoomFocus.pos = GetRenderPosition(pBest);
            m_ZoomFocus.zoomTarget = pBest;
            m_ZoomFocus.orbitBody = pChild != nullptr ? pChild->GetOrbitBody() : nullptr;
            m_ZoomFocus.type = ZoomFocusType::Entity;
        }
        m_ZoomFocus.screenDistance = bestDistance;
        return;
    }
    // Empty space: the point where the cursor's ray meets the plane of the gravity well the camera
    // looks into.
    Ray ray;
    Entity* pBody = g_UserInterface.GetReferenceOrbitBody();
    if (pBody == nullptr)
    {
        pBody = FindOrbitBodyAt(m_TargetBasis.position);
    }
    if (pBody == nullptr || !g_UserInterface.GetPickRay(x, y, ray))
    {
        return;
    }
    const GalaxyPosition bodyPosition = GetRenderPosition(pBody);
    // DifferenceBySector gives the vector from its first position to its second, here from the
    // camera to the body. Working relative to the camera keeps the ray test independent of the
    // galaxy position.
    const Vector3 center = GalaxyPosition::DifferenceBySector(m_pCamera->GetPosition(), bodyPosition);
    const Vector3 up = IRender::GetEntityBasis(pBody, false).rotation.GetUp();
    Vector3 offset;
    const float radius = pBody->GetIOrbitBodyPtr()->GetMoveAreaRadius();
    if (radius > 0.0f && UserInterface::GetPlaneOffset(ray, center, up, 0.0f, 0.0f, radius, offset))
    {
        SetZoomFocusFromPosition(bodyPosition + offset);
        m_ZoomFocus.screenDistance = 0.0f;
    }
}

// Changes the distance and, with a valid focus, also shifts the target so that the camera travels
// along the line through the focus. It does nothing without zoom speed, so the focus is searched
// for just while a zoom is running.
void CameraController::UpdateZoom(float dt)
{
    if (!(m_ZoomSpeed > 0.0f))
    {
        return;
    }
    if (IsZoomToCursorActive())
    {
        const float threshold =
            m_Constants.zoomSpeedTargettingThreshold * (g_DirectInput.IsShiftDown() ? m_Constants.slowZoomMult : 1.0f);
        // A zoom that has slowed to the threshold keeps the focus it has, so the last part of the
        // movement does not jump to another point. Holding shift scales the threshold by
        // slowZoomMult.
        if (m_IsZoomToCursor && m_ZoomSpeed > threshold)
        {
            FindZoomFocus(g_Cursor.GetX(), g_Cursor.GetY());
        }
    }
    if (m_ZoomFocus.isValid && m_ZoomFocus.type == ZoomFocusType::Entity)
    {
        // Once an entity is the focus the search ends, and the zoom holds on to it even if the
        // cursor moves off.
        m_IsZoomToCursor = false;
    }
    const float minimumDistance = GetMinimumDistanceToTarget(m_ZoomFocus.zoomTarget);
    if (!m_ZoomFocus.isValid)
    {
        ZoomBy(dt, minimumDistance);
        m_DistanceToTarget = Math::Max(m_DistanceToTarget, minimumDistance);
        return;
    }
    const GalaxyPosition& cameraPosition = m_pCamera->GetPosition();
    const Vector3 toFocus = GalaxyPosition::DifferenceBySector(cameraPosition, m_ZoomFocus.pos);
    // From here the distance is measured to the focus instead of the target, so that ZoomBy scales
    // the camera's way to the focus.
    m_DistanceToTarget = toFocus.GetLength();
    ZoomBy(dt, minimumDistance);
    const Vector3 a = toFocus.GetNormalized();
    Vector3 b = GalaxyPosition::DifferenceBySector(cameraPosition, m_TargetBasis.position).GetNormalized();
    if (!m_IsZoomingIn)
    {
        const bool isLockedOnMovingEntity =
            m_Constants.zoomToCursorLocksOnMovingEntities && m_ZoomFocus.type == ZoomFocusType::Entity &&
            m_ZoomFocus.zoomTarget != nullptr && m_ZoomFocus.zoomTarget->GetIOrbitBodyPtr() == nullptr;
        const float factor =
            isLockedOnMovingEntity ? m_Constants.entityRecenteringFactor : m_Constants.defaultRecenteringFactor;
        // Zooming out bends the viewing direction b a little towards the focus direction a, by dt
        // * factor, so the focus drifts back to the middle of the screen. Zooming in leaves b as
        // it is.
        b = (b + a * (dt * factor)).GetNormalized();
    }
    // focus - a * distance is the new camera place, and the target lies the same distance ahead of
    // it along b. If the focus was 100 away and ZoomBy made that 80, the camera moves 20 towards
    // it. Where a equals b, the target is the focus itself.
    m_TargetBasis.position = m_ZoomFocus.pos + (a * -m_DistanceToTarget + b * m_DistanceToTarget);
    m_DistanceToTarget = Math::Max(m_DistanceToTarget, minimumDistance);
}

// Steps the distance on a logarithmic scale, so equal steps change it by equal ratios near and
// far. With base 2 and distance 8 the scale is 3; zooming in by m_ZoomSpeed * dt = 1 gives scale 2
// and distance 4. The base must be above 1, otherwise the scale falls back to 0.
void CameraController::ZoomBy(float dt, float minimumDistance)
{
    const float base = GetZoomPowerConstant();
    const float logBase = Math::Log(base);
    const float distance = Math::Max(m_DistanceToTarget, minimumDistance);
    const float scale = distance > 0.0f && logBase > 0.0f ? Math::Log(distance) / logBase : 0.0f;
    const float newScale = scale + m_ZoomSpeed * dt * (m_IsZoomingIn ? -1.0f : 1.0f);
    const float newDistance = Math::Pow(base, newScale);
    // A step is taken only if it goes the way that was asked for, which also discards results of
    // the fallback scale that point the other way. Zooming out stops while UpdateRotation reports
    // the camera at the galaxy's outer limit.
    if (m_IsZoomingIn ? newDistance < distance : (newDistance > distance && !m_IsZoomOutBlocked))
    {
        m_DistanceToTarget = newDistance;
    }
    // The speed falls by a fixed amount per second, not in proportion, so a zoom comes to a full
    // stop. With secondsPerZoom 1 and dt 0.1 it loses about 0.27.
    m_ZoomSpeed = Math::Max(0.0f, m_ZoomSpeed - MathConst::E() * m_Constants.secondsPerZoom * dt);
    m_DistanceToTarget = Math::Max(m_DistanceToTarget, minimumDistance);
}

void CameraController::UpdateFollow()
{
    if (IsZoomToCursorActive() && !m_Constants.zoomToCursorLocksOnMovingEntities)
    {
        return;
    }
    if (!m_ZoomFocus.isValid || m_ZoomFocus.type != ZoomFocusType::Entity || m_ZoomFocus.zoomTarget == nullptr)
    {
        return;
    }
    const GalaxyPosition position = GetRenderPosition(m_ZoomFocus.zoomTarget);
    const Vector3 moved = GalaxyPosition::DifferenceBySector(m_ZoomFocus.pos, position);
    // Moves of 0.1 or less are not lost: the stored position stays, so they add up until the limit
    // is passed. Shifting focus and target by the same vector keeps the view of the entity
    // unchanged.
    if (moved.GetLength() > 0.1f)
    {
        m_ZoomFocus.pos = position;
        m_TargetBasis.position = m_TargetBasis.position + moved;
    }
}

void CameraController::UpdateStrafe(float dt)
{
    // Drag is applied before the test for a followed entity, so the strafe rates also die down
    // while following and do not break loose afterwards.
    const float sx = ApplyDrag(m_HorizontalStrafeRate, m_Constants.strafeDragRate, dt);
    const float sy = ApplyDrag(m_VerticalStrafeRate, m_Constants.strafeDragRate, dt);
    const bool isFollowing =
        m_ZoomFocus.isValid && m_ZoomFocus.type == ZoomFocusType::Entity && m_ZoomFocus.zoomTarget != nullptr;
    if (!isFollowing)
    {
        // Scaling by distance makes a strafe look about equally fast on screen, whether the camera
        // is near or far.
        const float factor = m_Constants.strafeDistanceToTargetScale * m_DistanceToTarget;
        const Matrix33& cameraRotation = m_pCamera->GetBasis().rotation;
        const Vector3& horizontal = cameraRotation.GetCross();
        Vector3 vertical = cameraRotation.GetUp();
        if (!m_IsFreeLook)
        {
            const Vector3& orbitUp = GetOrbitRotation().GetUp();
            const Vector3& forward = cameraRotation.GetForward();
            // Outside free look, vertical strafing slides along the orbit plane: the part of the
            // forward axis along the orbit's up is removed, so the target keeps its height over
            // the plane.
            vertical = (forward - orbitUp * Vector3::GetDot(forward, orbitUp)).GetNormalized();
        }
        const Vector3 move = horizontal * (sx * factor) + vertical * (sy * factor) + m_PendingStrafe;
        if (move != Vector3())
        {
            const GalaxyPosition moved = m_TargetBasis.position + move;
            bool isAllowed = true;
            if (m_pGalaxy != nullptr)
            {
                const GalaxyPosition& centre = m_pGalaxy->GetCenter();
                const float oldDistance =
                    GalaxyPosition::DifferenceBySector(centre, m_TargetBasis.position).GetLength();
                const float newDistance = GalaxyPosition::DifferenceBySector(centre, moved).GetLength();
                // A target already beyond the galaxy's radius may still move as long as it comes
                // nearer to the centre; otherwise it would be stuck out there.
                isAllowed = newDistance <= m_pGalaxy->GetSpatialRadius() || newDistance < oldDistance;
            }
            if (isAllowed)
            {
                m_TargetBasis.position = moved;
                m_ZoomFocus.pos = m_ZoomFocus.pos + move;
            }
        }
    }
    // The pending move is dropped even when following or the galaxy's edge stopped it, so it
    // cannot pile up and be carried out later in one jump.
    m_PendingStrafe = Vector3();
}

void CameraController::UpdateRotation(float dt)
{
    const float frontEndTurn =
        m_IsFrontEndRotating ? FRONT_END_ROTATION_DEGREES_PER_SECOND * CAMERA_MOTION_DEGREES_TO_RADIANS * dt : 0.0f;
    const float dx =
        ApplyDrag(m_HorizontalRotationRate, m_Constants.rotationDragRate, dt) + m_ExtraRotation.x + frontEndTurn;
    const float dy = ApplyDrag(m_VerticalRotationRate, m_Constants.rotationDragRate, dt) + m_ExtraRotation.y;
    const float dz = ApplyDrag(m_RollRotationRate, m_Constants.rotationDragRate, dt) + m_ExtraRotation.z;
    if (IsFreeRotate() && !m_IsFlightEnabled)
    {
        // Each turn uses an axis of the orientation the turn before it left, so the order matters.
        // Orthonormalize then removes the rounding errors that would build up, since the matrix is
        // carried from frame to frame.
        m_Orientation = RotateCameraOrientation(m_Orientation, m_Orientation.GetUp(), -dx);
        m_Orientation = RotateCameraOrientation(m_Orientation, m_Orientation.GetCross(), dy);
        m_Orientation = RotateCameraOrientation(m_Orientation, m_Orientation.GetForward(), dz);
        m_Orientation.Orthonormalize();
    }
    else if (!m_IsFlightInProgress)
    {
        // Here the orientation is rebuilt from two angles on top of the orbit rotation, so no
        // error builds up and the view gets no roll; dz goes unused.
        m_VerticalAngle = Math::Clamp(m_VerticalAngle + dy,
                                      m_Constants.noFreeRotateMinVerticalAngle * CAMERA_MOTION_DEGREES_TO_RADIANS,
                                      m_Constants.noFreeRotateMaxVerticalAngle * CAMERA_MOTION_DEGREES_TO_RADIANS);
        m_HorizontalAngle -= dx;
        const Matrix33 orbit = GetOrbitRotation();
        const Matrix33 turned = RotateCameraOrientation(orbit, orbit.GetUp(), m_HorizontalAngle);
        m_Orientation = RotateCameraOrientation(turned, turned.GetCross(), m_VerticalAngle);
    }
    // In the front end the target stands off the screen's middle beside the screens' panels, and
    // comes back to the middle behind the main menu, following the flight between them.
    Vector3 frontEndOffset(0.0f, 0.0f, 0.0f);
    if (m_IsFlightEnabled)
    {
        const float u = !m_IsFlightInProgress || m_Constants.transitionTime <= 0.0f
                            ? 1.0f
                            : Math::Clamp(static_cast<float>(GetNow() - m_FlightStartTime) / m_Constants.transitionTime,
                                          0.0f, 1.0f);
        // Min and Max let the factor move in one direction only during a flight, so a flight that
        // starts half way does not jump. With the menu shown, a factor of 1 is down to 0.75 at u =
        // 0.25.
        m_FrontEndOffsetFactor =
            m_IsFrontEndMenuShown ? Math::Min(m_FrontEndOffsetFactor, 1.0f - u) : Math::Max(m_FrontEndOffsetFactor, u);
        frontEndOffset =
            m_Orientation.GetCross() *
                (m_FrontEndOffsetFactor * m_DistanceToTarget * m_Constants.frontEndHorizontalOffsetPercentage) +
            m_Orientation.GetUp() *
                (m_FrontEndOffsetFactor * m_DistanceToTarget * m_Constants.frontEndVerticalOffsetPercentage);
    }
    GalaxyBasis basis;
    basis.rotation = m_Orientation;
    basis.position = m_TargetBasis.position + frontEndOffset + m_Orientation.GetForward() * -m_DistanceToTarget;
    if (m_pGalaxy != nullptr)
    {
        const float fromCentre = GalaxyPosition::DifferenceBySector(m_pGalaxy->GetCenter(), basis.position).GetLength();
        // ZoomBy reads this flag in the next update. It is set before the shake is added, so
        // shaking at the limit does not switch it on and off.
        m_IsZoomOutBlocked = fromCentre >= m_Constants.maxDistanceMult * m_pGalaxy->GetSpatialRadius();
    }
    // The translation pass must run first: the rotation pass stores m_LastShakeFrameTime, after
    // which the other would find no time elapsed and draw no new values.
    ApplyShake(basis, false);
    ApplyShake(basis, true);
    if (m_IsUpdateBasis)
    {
        m_pCamera->SetBasis(basis);
    }
}

void CameraController::UpdateFlight()
{
    if (!m_IsFlightInProgress)
    {
        return;
    }
    // A transition time of zero gives 2, which ends the flight in this very call. A start time
    // still ahead gives a negative u and leaves everything waiting.
    const float u = m_Constants.transitionTime > 0.0f
                        ? static_cast<float>(GetNow() - m_FlightStartTime) / m_Constants.transitionTime
                        : 2.0f;
    if (u > 1.0f)
    {
        m_IsFlightInProgress = false;
        m_TargetBasis = m_FlightEndBasis;
        m_DistanceToTarget = m_FlightEndDistance;
        // Both angles are read back from the final orientation, so the angle-based rotation goes
        // on from the view the flight ended with.
        SetAnglesFromOrientation(m_Orientation, true);
        return;
    }
    if (u < 0.0f)
    {
        return;
    }
    // Eases in and out: u = 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
    const float s = u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
    const Vector3 v = GalaxyPosition::DifferenceBySector(m_FlightStartBasis.position, m_FlightEndBasis.position);
    const float length = v.GetLength();
    if (length > 0.0f)
    {
        const Vector3 direction = v / length;
        const float tangent = m_Constants.transitionSplineExtension * length;
        // Flying within 60 degrees of the starting view (cosine above 0.5) gives a wider swing
        // than turning further away. The side axis is then flipped, where needed, to point away
        // from the destination.
        const float k = Vector3::GetDot(m_FlightStartOrientation.GetForward(), direction) > 0.5f ? 7.0f : 2.0f;
        Vector3 c = m_FlightStartOrientation.GetCross();
        if (Vector3::GetDot(c, direction) > 0.0f)
        {
            c = -c;
        }
        // The spline runs in offsets from the start, from zero to v, so it meets both ends
        // exactly.
        const Vector3 offset =
            GetCameraFlightSplinePoint(c * (k * tangent), Vector3(), v, direction * (length + tangent), s);
        m_TargetBasis.position = m_FlightStartBasis.position + offset;
        const Vector3& up = m_FlightStartOrientation.GetUp();
        const float turn = Vector3::GetSignedAngle(m_FlightStartOrientation.GetForward(), direction, up);
        // Turning from the starting orientation by a share of the whole angle, not from the last
        // frame's, keeps the turn exact at any frame rate.
        m_Orientation = RotateCameraOrientation(m_FlightStartOrientation, up, s * turn);
        SetAnglesFromOrientation(m_Orientation, false);
    }
    m_TargetBasis.rotation = m_FlightStartBasis.rotation;
    m_DistanceToTarget = m_FlightStartDistance + s * (m_FlightEndDistance - m_FlightStartDistance);
}

// Finds the angles from which UpdateRotation would rebuild this view. Looking straight along the
// orbit's up leaves no heading, so the old horizontal angle stays. A forward axis whose dot
// product with up is -0.5 gives a vertical angle of 30 degrees; the clamp keeps rounding from
// pushing ASin out of its range.
void CameraController::SetAnglesFromOrientation(const Matrix33& orientation, bool isVerticalSet)
{
    const Matrix33 orbit = GetOrbitRotation();
    const Vector3& up = orbit.GetUp();
    const Vector3& forward = orientation.GetForward();
    const Vector3 flat = forward - up * Vector3::GetDot(forward, up);
    if (flat.GetLengthSquared() > 0.0f)
    {
        m_HorizontalAngle = -Vector3::GetSignedAngle(flat.GetNormalized(), orbit.GetForward(), up);
    }
    if (isVerticalSet)
    {
        m_VerticalAngle = Math::ASin(Math::Clamp(-Vector3::GetDot(forward, up), -1.0f, 1.0f));
    }
}

// Starts a shake in place of a running one; a source that is null or has no spatial part leaves
// the running one alone. The origin and size must be stored before the distance factor is asked
// for. With duration 0, limits of 1 and 3, a factor of 0.5 and strength 2, the shake lasts (1 +
// 0.5 * 2) * 2 = 4.
void CameraController::ShakeCamera(const Entity* pSource, const GalaxyPositionOffset& offset, float maxSize,
                                   float strength, float duration)
{
    if (pSource == nullptr || pSource->GetISpatialPtr() == nullptr)
    {
        return;
    }
    const GalaxyBasis& sourceBasis = pSource->GetISpatialPtr()->GetSpatialBasis();
    m_pShakeSource = pSource;
    m_ShakeOffset = offset;
    m_ShakeMaxSize = maxSize;
    m_ShakeOrigin = sourceBasis.position.ApplyOffset(offset, sourceBasis.rotation);
    const float a = GetShakeDistanceFactor(m_pCamera->GetPosition());
    m_ShakeDuration =
        duration != 0.0f
            ? duration
            : (m_Constants.shakeMinDuration + a * (m_Constants.shakeMaxDuration - m_Constants.shakeMinDuration)) *
                  strength;
    m_ShakeStartTime = GetNow();
    m_ShakeAmplitude = 1.0f;
    m_ShakeTranslation = Vector3();
    m_ShakeRotation = Vector3();
    m_DestabiliseTranslation = Vector3();
    m_DestabiliseRotation = Vector3();
    m_LastShakeFrameTime = 0.0;
}

// For a size of 1000 the factor is 1 up to distance 100, 0.75 at 250 and 0 from 1000 on.
float CameraController::GetShakeDistanceFactor(const GalaxyPosition& cameraPosition) const
{
    const float distance = GalaxyPosition::DifferenceBySector(cameraPosition, m_ShakeOrigin).GetLength();
    if (distance <= m_ShakeMaxSize / 10.0f)
    {
        return 1.0f;
    }
    return m_ShakeMaxSize > 0.0f ? Math::Clamp(1.0f - distance / m_ShakeMaxSize, 0.0f, 1.0f) : 0.0f;
}

void CameraController::ApplyShake(GalaxyBasis& basis, bool isRotationPass)
{
    if (m_ShakeDuration <= 0.0f || !Settings::IsSetup() || !Settings::GetBool(SettingIndex::ShakeCamera))
    {
        return;
    }
    const double now = GetNow();
    const float t = static_cast<float>(now - m_ShakeStartTime);
    if (t >= m_ShakeDuration)
    {
        return;
    }
    if (now - m_LastShakeFrameTime > m_Constants.shakeFrameTime)
    {
        const float p = Math::Min(t / m_ShakeDuration, 1.0f);
        const float fade = (1.0f - p) * (1.0f - p);
        // The smaller of the two limits counts, not their product: half way through, the fade is
        // 0.25, so a distance factor of 0.75 changes nothing.
        const float scale = m_ShakeAmplitude * Math::Min(GetShakeDistanceFactor(basis.position), fade);
        Vector3& shake = isRotationPass ? m_ShakeRotation : m_ShakeTranslation;
        Vector3& drift = isRotationPass ? m_DestabiliseRotation : m_DestabiliseTranslation;
        const Vector3& shakeAmplitude = isRotationPass ? m_Constants.shakeRotation : m_Constants.shakeTranslation;
        const Vector3& driftAmplitude =
            isRotationPass ? m_Constants.destabiliseRotation : m_Constants.destabiliseTranslation;
        for (int axis = 0; axis < 3; ++axis)
        {
            // The shake is drawn afresh, while the drift adds to its last value and so wanders.
            // Between draws both are held and applied again to the newly built basis.
            shake[axis] = GetCameraShakeRandom(shakeAmplitude[axis]);
            drift[axis] += GetCameraShakeRandom(driftAmplitude[axis]);
        }
        const Entity* const pFollowed = GetZoomTarget();
        if (pFollowed != nullptr && (pFollowed->GetISquadPtr() != nullptr || pFollowed->GetIFighterPtr() != nullptr))
        {
            // A small craft followed up close would be lost in a full shake.
            shake *= m_Constants.translationReductionFactorForFighters;
            drift *= m_Constants.translationReductionFactorForFighters;
        }
        shake *= scale;
        drift *= scale;
        if (isRotationPass)
        {
            m_LastShakeFrameTime = now;
        }
    }
    if (isRotationPass)
    {
        const Vector3 angles = m_ShakeRotation + m_DestabiliseRotation;
        Matrix33 rotation = basis.rotation;
        rotation = RotateCameraOrientation(rotation, rotation.GetCross(), angles.x);
        rotation = RotateCameraOrientation(rotation, rotation.GetUp(), angles.y);
        rotation = RotateCameraOrientation(rotation, rotation.GetForward(), angles.z);
        rotation.Orthonormalize();
        basis.rotation = rotation;
    }
    else
    {
        basis.position = basis.position + (m_ShakeTranslation + m_DestabiliseTranslation);
    }
}

} // namespace Yarv
