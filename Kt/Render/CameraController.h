#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"

#include <cfloat>

namespace Yarv
{

class Entity;
class Galaxy;
class GalaxyCamera;

enum class ZoomFocusType : int
{
    Invalid = -1,
    Entity = 0,
    Close = 1,
    Far = 2,
};

const wchar_t* GetZoomFocusTypeName(ZoomFocusType type);

// Moves one camera: it orbits a target point at a distance that zooms on a logarithmic scale, with
// rates that input adds to and drag takes away, and it can follow a moving entity, fly from one
// place to another and shake. Every time it measures is real time, so a paused or fast game moves
// the camera alike. Nothing here is simulation state.
class CameraController : public Archivable
{
public:
    // Every tunable number, with built-in defaults that the camera constants file may replace.
    class Constants : public FieldsArchivable<Constants>
    {
    public:
        void Fields(ArchiveFields& fields);

        float secondsPerZoom = 1.0f;
        float minZoomPowerConstant = 100.0f;
        float maxZoomPowerConstant = 5000.0f;
        float zoomMult = 1.0f;
        float slowZoomMult = 0.2f;
        float transitionTime = 7.5f;
        float transitionSplineExtension = 0.5f;
        float baseRotationSpeed = 5.0f;
        float maxRotationSpeed = 50.0f;
        float rotationDragRate = 10.0f;
        float baseStrafeSpeed = 5.0f;
        float maxStrafeSpeed = 50.0f;
        float strafeDragRate = 10.0f;
        float strafeDistanceToTargetScale = 0.05f;
        float noFreeRotateMinVerticalAngle = -89.0f;
        float noFreeRotateMaxVerticalAngle = 89.0f;
        float noFreeRotateHorizontalSnapBackBaseSpeed = 2200.0f;
        float noFreeRotateMinHorizontalSnapBackSpeedMult = 0.1f;
        float cinematicStartDistMult = 5.0f;
        float cinematicStopDistMult = 9.0f;
        float shakeMaxDuration = 4.0f;
        float shakeMinDuration = 0.5f;
        float shakeFrameTime = 0.03f;
        Vector3 shakeTranslation = Vector3(10.0f, 13.0f, 9.0f);
        Vector3 shakeRotation = Vector3(0.01f, 0.018f, 0.01f);
        Vector3 destabiliseTranslation = Vector3(0.04f, 0.04f, 0.04f);
        Vector3 destabiliseRotation = Vector3(0.001f, 0.002f, 0.006f);
        float translationReductionFactorForFighters = 0.3f;
        float defaultRecenteringFactor = 2.2f;
        float entityRecenteringFactor = 1.0f;
        float zoomSpeedTargettingThreshold = 0.75f;
        float gravWellZoomMultiplier = 1.25f;
        float iconZoomTolerance = 75.0f;
        bool zoomToCursorLocksOnMovingEntities = true;
        bool zoomToCursorSnapsToEntities = true;
        float frontEndHorizontalOffsetPercentage = -0.3f;
        float frontEndVerticalOffsetPercentage = 0.2f;
        float frontEndVerticalDegreeAngle = 15.0f;
        float maxDistanceMult = 5.0f;
        float distanceToEntitySnap = 100.0f;
    };

    // The point a zoom moves toward or away from.
    class ZoomFocusPos : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        bool isValid = false;
        GalaxyPosition pos;
        Entity* orbitBody = nullptr;
        Entity* zoomTarget = nullptr;
        float screenDistance = FLT_MAX;
        ZoomFocusType type = ZoomFocusType::Invalid;
    };

    static constexpr const wchar_t* CONSTANTS_FILE_NAME = L"ostrel.camera.setting";
    static constexpr int CONSTANTS_FILE_VERSION = 34;
    static constexpr float MAX_TIME_STEP = 0.02f;
    static constexpr float DEFAULT_MINIMUM_DISTANCE = 20.0f;
    // A gravity well drawn within this many pixels of the cursor takes a zoom to the cursor.
    static constexpr float ZOOM_FOCUS_SNAP_PIXELS = 30.0f;
    // A new zoom focus must lie this many pixels nearer the cursor than the one kept.
    static constexpr float MIN_ZOOM_FOCUS_GAIN = 2.0f;

    CameraController(int cameraID, GalaxyCamera* pCamera);
    virtual ~CameraController();
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void SetGalaxy(const Galaxy* pGalaxy);
    void ClearGalaxy() { m_pGalaxy = nullptr; }
    const Galaxy* GetGalaxy() const { return m_pGalaxy; }
    // Reads the constants file from the per-user setting folder; a missing or old one is written
    // with the values in use.
    void LoadConstants();
    const Constants& GetConstants() const { return m_Constants; }
    Constants& GetConstants() { return m_Constants; }

    void EnterFrontEnd();
    void LeaveFrontEnd();
    // Behind the front end's screens the camera turns slowly about what it looks at, by itself.
    static constexpr float FRONT_END_ROTATION_DEGREES_PER_SECOND = 3.0f;
    void StartFrontEndRotation();
    void StopFrontEndRotation();
    bool IsFrontEndRotating() const { return m_IsFrontEndRotating; }
    // Behind the main menu the target stands in the screen's middle; behind the other screens it
    // stands off it by the front-end offset percentages.
    void SetFrontEndMenuShown(bool isShown) { m_IsFrontEndMenuShown = isShown; }

    void AddHorizontalRotation(float amount);
    void AddVerticalRotation(float amount);
    void AddRollRotation(float amount);
    void AddHorizontalStrafe(float amount);
    void AddVerticalStrafe(float amount);
    void Zoom(bool isZoomIn, float scale);
    void SetZoomFocusFromPosition(const GalaxyPosition& position);

    void ZoomToEntity(Entity* pEntity, bool isFlight, bool useDistance, float distance);
    void SetZoomTarget(Entity* pEntity);
    void FocusOnEntity(Entity* pEntity);
    void ShakeCamera(const Entity* pSource, const GalaxyPositionOffset& offset, float maxSize, float strength,
                     float duration);
    void ForgetEntity(const Entity* pEntity);

    // The frame step; each call measures the real time since the previous one.
    void Update();
    // The movement of one rate over dt, the rate decaying toward 0 by drag.
    static float ApplyDrag(float& rate, float dragRate, float dt);
    // The base of the logarithmic zoom scale for a zoom sensitivity of 0..1.
    float GetZoomPowerConstant() const;

    bool IsFreeRotate() const;
    bool IsFreeLook() const { return m_IsFreeLook; }
    float GetDistanceToTarget() const { return m_DistanceToTarget; }
    void SetDistanceToTarget(float distance);
    Entity* GetZoomTarget() const { return m_ZoomFocus.zoomTarget; }
    const ZoomFocusPos& GetZoomFocus() const { return m_ZoomFocus; }
    // A held camera stays on its focus even once the focus can no longer be zoomed to.
    bool IsHeld() const { return m_IsHeld; }
    void SetHeld(bool isHeld) { m_IsHeld = isHeld; }
    const GalaxyBasis& GetTargetBasis() const { return m_TargetBasis; }
    void SetTargetBasis(const GalaxyBasis& basis) { m_TargetBasis = basis; }
    float GetVerticalAngle() const { return m_VerticalAngle; }
    float GetHorizontalAngle() const { return m_HorizontalAngle; }
    float GetZoomSpeed() const { return m_ZoomSpeed; }
    bool IsZoomOutBlocked() const { return m_IsZoomOutBlocked; }
    bool IsFlightInProgress() const { return m_IsFlightInProgress; }
    // In the front end, where the camera flies between planets.
    bool IsFlightEnabled() const { return m_IsFlightEnabled; }
    bool IsCinematic() const;
    void ResetAngles();
    float GetMinimumDistanceToTarget(const Entity* pEntity);
    // A new game looks at its entity from 25 of these.
    static float GetFocusZoomDistance(const Entity& entity);

private:
    double GetNow() const;
    void UpdateZoom(float dt);
    // Looks for what a zoom at the screen point goes toward and makes it the zoom focus.
    void FindZoomFocus(int x, int y);
    void ZoomBy(float dt, float minimumDistance);
    void UpdateFollow();
    void UpdateStrafe(float dt);
    void UpdateRotation(float dt);
    void UpdateFlight();
    void SetAnglesFromOrientation(const Matrix33& orientation, bool isVerticalSet);
    void ApplyShake(GalaxyBasis& basis, bool isRotationPass);
    float GetShakeDistanceFactor(const GalaxyPosition& cameraPosition) const;
    bool IsZoomToCursorActive() const;
    GalaxyPosition GetRenderPosition(const Entity* pEntity) const;
    // The gravity well that holds the position: a planet's, else its star's; null when none does.
    Entity* FindOrbitBodyAt(const GalaxyPosition& position) const;
    Matrix33 GetOrbitRotation() const;

    int m_CameraID;
    GalaxyCamera* m_pCamera;
    const Galaxy* m_pGalaxy = nullptr;
    GalaxyBasis m_TargetBasis;
    bool m_IsFlightInProgress = false;
    bool m_IsFlightEnabled = false;
    bool m_IsFrontEndRotating = false;
    bool m_IsFrontEndMenuShown = true;
    float m_FrontEndOffsetFactor = 0.0f;
    double m_FlightStartTime = 0.0;
    GalaxyBasis m_FlightStartBasis;
    GalaxyBasis m_FlightEndBasis;
    Matrix33 m_FlightStartOrientation;
    float m_FlightStartDistance = 0.0f;
    float m_FlightEndDistance = 0.0f;
    double m_PreviousUpdateTime = 0.0;
    float m_HorizontalRotationRate = 0.0f;
    float m_VerticalRotationRate = 0.0f;
    float m_RollRotationRate = 0.0f;
    float m_HorizontalStrafeRate = 0.0f;
    float m_VerticalStrafeRate = 0.0f;
    float m_ZoomSpeed = 0.0f;
    bool m_IsZoomingIn = false;
    bool m_IsZoomToCursor = false;
    bool m_IsZoomOutBlocked = false;
    float m_DistanceToTarget = 1000000.0f;
    bool m_IsCinematic = false;
    float m_VerticalAngle;
    float m_HorizontalAngle = 0.0f;
    bool m_IsUpdateBasis = true;
    Vector3 m_ExtraRotation;
    bool m_IsTransitionRunning = false;
    bool m_IsFreeLook = false;
    ZoomFocusPos m_ZoomFocus;
    bool m_IsHeld = false;
    Vector3 m_PendingStrafe;
    float m_MinimumDistanceToTarget = DEFAULT_MINIMUM_DISTANCE;
    Constants m_Constants;
    Matrix33 m_Orientation;
    Vector3 m_ShakeTranslation;
    Vector3 m_ShakeRotation;
    Vector3 m_DestabiliseTranslation;
    Vector3 m_DestabiliseRotation;
    GalaxyPosition m_ShakeOrigin;
    const Entity* m_pShakeSource = nullptr;
    GalaxyPositionOffset m_ShakeOffset;
    float m_ShakeMaxSize = 0.0f;
    double m_ShakeStartTime = 0.0;
    float m_ShakeDuration = 0.0f;
    float m_ShakeAmplitude = 1.0f;
    double m_LastShakeFrameTime = 0.0;
};

} // namespace Yarv
