/*
 * Turns input, requests to look at an entity and saved data into the state of an orbiting camera:
 * target basis, distance, angles, rates and zoom focus. Input calls store clamped rates and a zoom
 * speed for the frame step to use, whereas FocusOnEntity sets the state and runs that step at
 * once. Looking at a position sets the distance before the focus, because the focus is classed by
 * distance. A galaxy must be set before gravity wells can be found, and cleared before another is
 * set or the controller is destroyed. The tunable constants travel separately, through their own
 * versioned file.
 */
#include "Kt/Render/CameraController.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/VersionedFileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/GalaxyCamera.h"

#include <cwchar>

namespace Yarv
{

namespace
{

// A quarter of pi is 45 degrees.
constexpr float CAMERA_FIELD_OF_VIEW = MathConst::QuarterPi();
constexpr float CAMERA_NEAR_PLANE = 10.0f;
constexpr float CAMERA_FAR_PLANE = 10000000.0f;
constexpr float CAMERA_DRAG_STOP_RATE = 0.001f;
constexpr float CAMERA_FOLLOW_TOLERANCE = 0.1f;
constexpr float CAMERA_FOCUS_ZOOM_DISTANCE_FACTOR = 25.0f;
// How close the camera may come with the developer switch "MinDistance Disabled" on.
constexpr float DISABLED_MINIMUM_DISTANCE = 1.0f;

bool IsMinimumDistanceDisabled()
{
    return g_Game.GetDebugMenu().m_MinDistanceDisabled.GetValue();
}

// Angles are kept in radians while the constants file and the literals here use degrees; 45
// becomes about 0.785.
float CameraDegreesToRadians(float degrees)
{
    return degrees * (MathConst::Pi() / 180.0f);
}

// Ordered by enum value plus one, since Invalid is -1. Saves hold these names, so a renamed one
// would load from an older save as Invalid.
const wchar_t* const ZOOM_FOCUS_TYPE_NAMES[] = {L"Invalid", L"Entity", L"Close", L"Far"};

// Ties the constants to a versioned file for the length of a load. It works on the controller's
// own constants by reference, so they must outlive it. The using declarations are needed because
// the two overrides below would otherwise hide the base overloads, among them the Load without
// arguments that LoadConstants calls.
class CameraConstantsFile : public VersionedFileArchive
{
public:
    CameraConstantsFile(CameraController::Constants& constants, const FilePath& path)
        : VersionedFileArchive(path, CameraController::CONSTANTS_FILE_VERSION), m_Constants(constants)
    {
    }

    using VersionedFileArchive::Load;
    using VersionedFileArchive::Save;

    bool IsOldVersion(int versionFromFile) const override
    {
        // Any difference counts as old, so a file with a higher version number is not accepted
        // either.
        return versionFromFile != CameraController::CONSTANTS_FILE_VERSION;
    }
    void Load(Archive& archive, int) override { m_Constants.Load(archive); }
    void Save(Archive& archive) override { m_Constants.Save(archive); }

private:
    CameraController::Constants& m_Constants;
};

// Spreads a vector over three separate float keys; the labels must come in x, y, z order to match
// the axis index.
void CameraVectorFields(ArchiveFields& fields, const wchar_t* const (&labels)[3], Vector3& value)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        fields.Float(labels[axis], value[axis]);
    }
}

} // namespace

const wchar_t* GetZoomFocusTypeName(ZoomFocusType type)
{
    // Shifts the enum onto the table: Invalid, -1, becomes 0 and Far, 2, becomes 3. A value
    // outside the enum asserts and gives an empty name.
    const int index = static_cast<int>(type) + 1;
    if (index < 0 || index >= 4)
    {
        ASSERT(false);
        return L"";
    }
    return ZOOM_FOCUS_TYPE_NAMES[index];
}

// Binds each constant to its key in the file. A constant added to the class but not here keeps its
// built-in default whatever the file says. When keys or meanings change, raise
// CONSTANTS_FILE_VERSION too, so that existing files count as old.
void CameraController::Constants::Fields(ArchiveFields& fields)
{
    fields.Float(L"secondsPerZoom", secondsPerZoom);
    fields.Float(L"minZoomPowerConstant", minZoomPowerConstant);
    fields.Float(L"maxZoomPowerConstant", maxZoomPowerConstant);
    fields.Float(L"zoomMult", zoomMult);
    fields.Float(L"slowZoomMult", slowZoomMult);
    fields.Float(L"transitionTime", transitionTime);
    fields.Float(L"transitionSplineExtension", transitionSplineExtension);
    fields.Float(L"baseRotationSpeed", baseRotationSpeed);
    fields.Float(L"maxRotationSpeed", maxRotationSpeed);
    fields.Float(L"rotationDragRate", rotationDragRate);
    fields.Float(L"baseStrafeSpeed", baseStrafeSpeed);
    fields.Float(L"maxStrafeSpeed", maxStrafeSpeed);
    fields.Float(L"strafeDragRate", strafeDragRate);
    fields.Float(L"strafeDistanceToTargetScale", strafeDistanceToTargetScale);
    fields.Float(L"noFreeRotateMinVerticalAngle", noFreeRotateMinVerticalAngle);
    fields.Float(L"noFreeRotateMaxVerticalAngle", noFreeRotateMaxVerticalAngle);
    fields.Float(L"noFreeRotateHorizontalSnapBackBaseSpeed", noFreeRotateHorizontalSnapBackBaseSpeed);
    fields.Float(L"noFreeRotateMinHorizontalSnapBackSpeedMult", noFreeRotateMinHorizontalSnapBackSpeedMult);
    fields.Float(L"cinematicStartDistMult", cinematicStartDistMult);
    fields.Float(L"cinematicStopDistMult", cinematicStopDistMult);
    fields.Float(L"shakeMaxDuration", shakeMaxDuration);
    fields.Float(L"shakeMinDuration", shakeMinDuration);
    fields.Float(L"shakeFrameTime", shakeFrameTime);
    CameraVectorFields(fields, {L"shake_xtrans", L"shake_ytrans", L"shake_ztrans"}, shakeTranslation);
    CameraVectorFields(fields, {L"shake_xrot", L"shake_yrot", L"shake_zrot"}, shakeRotation);
    CameraVectorFields(fields, {L"destabilise_xtrans", L"destabilise_ytrans", L"destabilise_ztrans"},
                       destabiliseTranslation);
    CameraVectorFields(fields, {L"destabilise_xrot", L"destabilise_yrot", L"destabilise_zrot"}, destabiliseRotation);
    fields.Float(L"translationReductionFactorForFighters", translationReductionFactorForFighters);
    fields.Float(L"defaultRecenteringFactor", defaultRecenteringFactor);
    fields.Float(L"entityRecenteringFactor", entityRecenteringFactor);
    fields.Float(L"zoomSpeedTargettingThreshold", zoomSpeedTargettingThreshold);
    fields.Float(L"gravWellZoomMultiplier", gravWellZoomMultiplier);
    fields.Float(L"iconZoomTolerance", iconZoomTolerance);
    fields.Bool(L"zoomToCursorLocksOnMovingEntities", zoomToCursorLocksOnMovingEntities);
    fields.Bool(L"zoomToCursorSnapsToEntities", zoomToCursorSnapsToEntities);
    fields.Float(L"frontEndHorizontalOffsetPercentage", frontEndHorizontalOffsetPercentage);
    fields.Float(L"frontEndVerticalOffsetPercentage", frontEndVerticalOffsetPercentage);
    fields.Float(L"frontEndVerticalDegreeAngle", frontEndVerticalDegreeAngle);
    fields.Float(L"maxDistanceMult", maxDistanceMult);
    fields.Float(L"distanceToEntitySnap", distanceToEntitySnap);
}

// Reads in the order Save writes; a field added to one has to be added at the same place in the
// other.
void CameraController::ZoomFocusPos::Load(Archive& archive)
{
    archive.ReadBool(L"isValid", isValid);
    archive.ReadBlock(L"pos", pos);
    ArchivableEntityPtr orbitBodyReference(&orbitBody);
    archive.ReadSingleLine(L"orbitBody", orbitBodyReference);
    ArchivableEntityPtr zoomTargetReference(&zoomTarget);
    archive.ReadSingleLine(L"zoomTarget", zoomTargetReference);
    archive.ReadFloat(L"screenDistance", screenDistance);
    // Sixteen characters match the limit Save passes; the longest name, Invalid, needs eight with
    // its terminator.
    wchar_t name[16] = L"";
    archive.ReadString(L"type", name, 16);
    // Set before the search so that a name missing from the table gives Invalid instead of keeping
    // the type held before the load.
    type = ZoomFocusType::Invalid;
    for (int index = 0; index < 4; ++index)
    {
        if (std::wcscmp(name, ZOOM_FOCUS_TYPE_NAMES[index]) == 0)
        {
            // Undoes the shift of GetZoomFocusTypeName: Close is found at index 2 and becomes 1.
            type = static_cast<ZoomFocusType>(index - 1);
        }
    }
}

void CameraController::ZoomFocusPos::Save(Archive& archive) const
{
    archive.WriteBool(L"isValid", isValid);
    archive.WriteBlock(L"pos", pos);
    archive.WriteSingleLine(L"orbitBody", ArchivableEntityPtr(&orbitBody));
    archive.WriteSingleLine(L"zoomTarget", ArchivableEntityPtr(&zoomTarget));
    archive.WriteFloat(L"screenDistance", screenDistance);
    archive.WriteString(L"type", GetZoomFocusTypeName(type), 16);
}

// The camera is borrowed: it must not be null, must outlive the controller and is not deleted by
// it. The start angle of 45 degrees holds until a load, the front end or a focus replaces it.
CameraController::CameraController(int cameraID, GalaxyCamera* pCamera)
    : m_CameraID(cameraID), m_pCamera(pCamera), m_VerticalAngle(CameraDegreesToRadians(45.0f))
{
}

CameraController::~CameraController()
{
    // The owner has to call ClearGalaxy before destroying the controller.
    ASSERT(m_pGalaxy == NULL);
}

void CameraController::Load(Archive& archive)
{
    archive.ReadBlock(L"zoomFocusPosition", m_ZoomFocus);
    archive.ReadFloat(L"distanceToTarget", m_DistanceToTarget);
    archive.ReadBlock(L"targetBasis", m_TargetBasis);
    archive.ReadBlock(L"camera", *m_pCamera);
    // Orientation and angles are not stored themselves. They are rebuilt from the camera's basis,
    // so this has to come after the camera has been read.
    m_Orientation = m_pCamera->GetBasis().rotation;
    SetAnglesFromOrientation(m_Orientation, true);
}

void CameraController::Save(Archive& archive) const
{
    // The view belongs to the local machine. When local state is not being archived, default
    // values take its place, under the same four keys and in the same order, so that Load can read
    // either form and the output does not depend on where this camera stands.
    if (!CameraSystem::IsArchivingLocalState())
    {
        archive.WriteBlock(L"zoomFocusPosition", ZoomFocusPos());
        archive.WriteFloat(L"distanceToTarget", 0.0f);
        archive.WriteBlock(L"targetBasis", GalaxyBasis());
        archive.WriteBlock(L"camera", GalaxyCamera());
        return;
    }
    archive.WriteBlock(L"zoomFocusPosition", m_ZoomFocus);
    archive.WriteFloat(L"distanceToTarget", m_DistanceToTarget);
    archive.WriteBlock(L"targetBasis", m_TargetBasis);
    archive.WriteBlock(L"camera", *m_pCamera);
}

void CameraController::SetGalaxy(const Galaxy* pGalaxy)
{
    // One galaxy at a time: ClearGalaxy must come between two calls.
    ASSERT(m_pGalaxy == NULL);
    m_pGalaxy = pGalaxy;
    m_pCamera->SetProjection(CAMERA_FIELD_OF_VIEW, CAMERA_NEAR_PLANE, CAMERA_FAR_PLANE);
    // A flight or cinematic view left from the previous galaxy must not carry on in this one.
    m_IsFlightInProgress = false;
    m_IsCinematic = false;
    // Restarts the frame clock, or the first update would count all the time since the previous
    // galaxy's last one as a single step.
    m_PreviousUpdateTime = GetNow();
}

void CameraController::LoadConstants()
{
    const FilePath folder = Directories::GetDirectoryPath(Directories::SETTING);
    // Without a setting folder there is nothing to read or write, and the constants keep their
    // present values.
    if (folder.IsEmpty())
    {
        return;
    }
    FilePath path;
    FileSystem::MakeFullFileName(path.GetStringBuffer(), folder, CONSTANTS_FILE_NAME, nullptr);
    CameraConstantsFile file(m_Constants, path);
    file.Load();
}

// Enabling flight changes how other calls behave: Zoom is ignored, the view never counts as
// cinematic, and ZoomToEntity may fly instead of jumping. Rotation input is still taken, except
// while a flight is under way.
void CameraController::EnterFrontEnd()
{
    m_VerticalAngle = CameraDegreesToRadians(m_Constants.frontEndVerticalDegreeAngle);
    m_HorizontalAngle = 0.0f;
    m_IsFlightEnabled = true;
}

void CameraController::LeaveFrontEnd()
{
    m_IsFlightEnabled = false;
    // Drops a flight halfway, leaving the target basis and distance as they are at that moment.
    m_IsFlightInProgress = false;
}

void CameraController::StartFrontEndRotation()
{
    m_IsFrontEndRotating = true;
}

void CameraController::StopFrontEndRotation()
{
    m_IsFrontEndRotating = false;
}

double CameraController::GetNow() const
{
    return g_TimeSystem.GetRealTime();
}

bool CameraController::IsFreeRotate() const
{
    // Before the settings are set up this answers false instead of reading them; the other setting
    // checks here are guarded in the same way.
    return Settings::IsSetup() && Settings::GetBool(SettingIndex::IsCameraFreeRotateEnabled);
}

bool CameraController::IsCinematic() const
{
    return m_IsCinematic && !m_IsFlightEnabled;
}

bool CameraController::IsZoomToCursorActive() const
{
    const bool isOn = Settings::IsSetup() && Settings::GetBool(SettingIndex::IsCameraZoomToCursor);
    // Ctrl inverts the setting while held: with zoom to cursor on it turns it off, and with it off
    // it turns it on.
    return isOn != g_DirectInput.IsCtrlDown();
}

namespace
{

// Adds input to a rate and limits it in both directions. With a base speed of 5 and a maximum of
// 50, an amount of 2 takes a rate of 30 to 40, while a rate of 45 stops at 50 and not 55.
void AddCameraRate(float& rate, float amount, float baseSpeed, float maxSpeed)
{
    rate = Math::Clamp(rate + amount * baseSpeed, -maxSpeed, maxSpeed);
}

} // namespace

// Input during a flight is dropped, not saved for later, because the flight steers the orientation
// between its start and end.
void CameraController::AddHorizontalRotation(float amount)
{
    if (m_IsFlightEnabled && m_IsFlightInProgress)
    {
        return;
    }
    if (Settings::IsSetup() && Settings::GetBool(SettingIndex::InvertCameraHorizontalRotation))
    {
        // Flipped before it is added, so the inversion affects new input and not the rate already
        // built up.
        amount = -amount;
    }
    AddCameraRate(m_HorizontalRotationRate, amount, m_Constants.baseRotationSpeed, m_Constants.maxRotationSpeed);
}

void CameraController::AddVerticalRotation(float amount)
{
    if (m_IsFlightEnabled && m_IsFlightInProgress)
    {
        return;
    }
    // Vertical inversion has its own setting, independent of the horizontal one.
    if (Settings::IsSetup() && Settings::GetBool(SettingIndex::InvertCameraVerticalRotation))
    {
        amount = -amount;
    }
    AddCameraRate(m_VerticalRotationRate, amount, m_Constants.baseRotationSpeed, m_Constants.maxRotationSpeed);
}

// Roll shares the speeds and the flight check of the other two axes but has no inversion setting.
void CameraController::AddRollRotation(float amount)
{
    if (m_IsFlightEnabled && m_IsFlightInProgress)
    {
        return;
    }
    AddCameraRate(m_RollRotationRate, amount, m_Constants.baseRotationSpeed, m_Constants.maxRotationSpeed);
}

void CameraController::AddHorizontalStrafe(float amount)
{
    AddCameraRate(m_HorizontalStrafeRate, amount, m_Constants.baseStrafeSpeed, m_Constants.maxStrafeSpeed);
    // Placeholder: the tutorial hears of the camera move (event 4) here, with the tutorial.
    SetZoomFocusFromPosition(m_ZoomFocus.pos);
}

void CameraController::AddVerticalStrafe(float amount)
{
    AddCameraRate(m_VerticalStrafeRate, amount, m_Constants.baseStrafeSpeed, m_Constants.maxStrafeSpeed);
    // Placeholder: the tutorial hears of the camera move (event 4) here, with the tutorial.
    SetZoomFocusFromPosition(m_ZoomFocus.pos);
}

// Sets direction and speed for the frame step and leaves the distance alone. Each call replaces
// the speed instead of adding to it, so of several calls before one update the last one counts.
void CameraController::Zoom(bool isZoomIn, float scale)
{
    if (m_IsFlightEnabled)
    {
        return;
    }
    m_IsZoomingIn = isZoomIn;
    m_ZoomSpeed = m_Constants.zoomMult * m_Constants.secondsPerZoom * scale;
    if (g_DirectInput.IsShiftDown())
    {
        // With the default constants and a scale of 1, holding Shift lowers the speed from 1 to
        // 0.2.
        m_ZoomSpeed *= m_Constants.slowZoomMult;
    }
    // Zooming out never goes by the cursor, whatever the setting or Ctrl say.
    m_IsZoomToCursor = isZoomIn && IsZoomToCursorActive();
    // Placeholder: the tutorial hears of the camera move (event 4) here, with the tutorial.
}

void CameraController::SetZoomFocusFromPosition(const GalaxyPosition& position)
{
    m_ZoomFocus = ZoomFocusPos();
    m_ZoomFocus.pos = position;
    Entity* const pBody = FindOrbitBodyAt(position);
    // Outside every gravity well found, the focus stays invalid and has no orbit body.
    if (pBody == nullptr)
    {
        return;
    }
    m_ZoomFocus.isValid = true;
    m_ZoomFocus.orbitBody = pBody;
    // The type depends on the present distance, so callers that change the distance must do so
    // first. With a move area radius of 1000, a distance of 999 is Close and 1000 is already Far.
    m_ZoomFocus.type =
        m_DistanceToTarget < pBody->GetIOrbitBodyPtr()->GetMoveAreaRadius() ? ZoomFocusType::Close : ZoomFocusType::Far;
}

Entity* CameraController::FindOrbitBodyAt(const GalaxyPosition& position) const
{
    if (m_pGalaxy == nullptr)
    {
        return nullptr;
    }
    // The gravity well the position lies in: a planet's of the nearest star, else the star's own.
    Entity* const pStar = m_pGalaxy->FindNearestStar(position);
    if (pStar == nullptr || pStar->GetIOrbitBodyPtr() == nullptr)
    {
        return nullptr;
    }
    Entity* const pChild = Galaxy::FindNearestChild(pStar, position);
    // The order decides where the two wells overlap: the child wins. A star without a child still
    // gets its own test, because a null entry is skipped.
    for (Entity* pBody : {pChild, pStar})
    {
        const IOrbitBody* const pOrbitBody = pBody != nullptr ? pBody->GetIOrbitBodyPtr() : nullptr;
        if (pOrbitBody != nullptr && pBody->GetISpatialPtr() != nullptr &&
            GalaxyPosition::DifferenceBySector(pBody->GetISpatialPtr()->GetSpatialPosition(), position).GetLength() <=
                pOrbitBody->GetMoveAreaRadius())
        {
            return pBody;
        }
    }
    return nullptr;
}

GalaxyPosition CameraController::GetRenderPosition(const Entity* pEntity) const
{
    const IRender* const pRender = pEntity != nullptr ? pEntity->GetIRenderPtr() : nullptr;
    // Frame 0 marks a record that has not been filled yet; after that the camera follows the basis
    // the entity was drawn with, which keeps target and picture together.
    if (pRender != nullptr && pRender->GetCameraRecord(m_CameraID).renderBasisFrame != 0)
    {
        return pRender->GetCameraRecord(m_CameraID).renderBasis.position;
    }
    // Not yet drawn for this camera: where the simulation has it, not an unsampled render basis
    // (the origin), or a new game would frame empty space.
    return IRender::GetEntityBasis(pEntity, false).position;
}

namespace
{

// A squad is shown by its first fighter out; a squad all in its hangar stands for itself.
Entity* GetCameraSquadStandIn(Entity* pEntity)
{
    // Null and entities that are not squads come back unchanged, so callers can pass anything and
    // check the result afterwards.
    const ISquad* const pSquad = pEntity != nullptr ? pEntity->GetISquadPtr() : nullptr;
    Entity* const pFighter = pSquad != nullptr ? pSquad->GetFirstUndockedFighter() : nullptr;
    return pFighter != nullptr ? pFighter : pEntity;
}

} // namespace

// Either starts a flight to the entity or moves the target there at once, then makes it the zoom
// focus. An entity that cannot be drawn or has no place in space is ignored, with nothing changed.
// The passed distance counts only when useDistance is set.
void CameraController::ZoomToEntity(Entity* pEntity, bool isFlight, bool useDistance, float distance)
{
    pEntity = GetCameraSquadStandIn(pEntity);
    if (pEntity == nullptr || pEntity->GetIRenderPtr() == nullptr || pEntity->GetISpatialPtr() == nullptr)
    {
        return;
    }
    m_IsTransitionRunning = false;
    const IRender* const pRender = pEntity->GetIRenderPtr();
    const RenderCameraRecord& record = pRender->GetCameraRecord(m_CameraID);
    GalaxyBasis entityBasis = IRender::GetEntityBasis(pEntity, true);
    if (record.renderBasisFrame != 0)
    {
        entityBasis = record.renderBasis;
    }
    // A flight needs both the caller's wish and the front end; elsewhere the same request is a
    // jump.
    if (m_IsFlightEnabled && isFlight)
    {
        m_IsFlightInProgress = true;
        m_FlightStartTime = GetNow();
        m_FlightStartOrientation = m_pCamera->GetBasis().rotation;
        // Both ends are recorded now, so the flight runs toward where the entity was at this
        // moment. The target basis itself stays at the start for the frame step to move.
        m_FlightStartBasis = m_TargetBasis;
        m_FlightEndBasis = entityBasis;
        m_FlightStartDistance = m_DistanceToTarget;
        m_FlightEndDistance = useDistance ? distance : m_DistanceToTarget;
        m_Orientation = m_FlightStartOrientation;
    }
    else
    {
        m_TargetBasis.position = entityBasis.position;
        // Placeholder: without free rotation the orbit takes the orientation of the orbit body at
        // the entity's position here, once the galaxy looks orbit bodies up by position.
        if (useDistance)
        {
            m_DistanceToTarget = distance;
        }
        else
        {
            const float entityDistance =
                GalaxyPosition::DifferenceBySector(m_pCamera->GetPosition(), entityBasis.position).GetLength();
            // Without a requested distance the jump may bring the camera nearer but not push it
            // away: a distance of 1000000 with the camera 5000 from the entity becomes 5000, while
            // a distance of 3000 stays.
            m_DistanceToTarget = Math::Min(m_DistanceToTarget, entityDistance);
        }
    }
    // Applied last, so that neither a requested nor a measured distance puts the camera closer
    // than the entity allows.
    m_DistanceToTarget = Math::Max(m_DistanceToTarget, GetMinimumDistanceToTarget(pEntity));
    // Leftover zoom speed would otherwise go on changing the distance just chosen.
    m_ZoomSpeed = 0.0f;
    SetZoomTarget(pEntity);
    // Placeholder: the tutorial hears of the zoom with the entity's player and definition here.
}

// Starts from an empty focus, so no orbit body or screen distance of the previous one survives.
// Passing null leaves the focus invalid, with no target.
void CameraController::SetZoomTarget(Entity* pEntity)
{
    pEntity = GetCameraSquadStandIn(pEntity);
    m_ZoomFocus = ZoomFocusPos();
    m_ZoomFocus.isValid = pEntity != nullptr;
    m_ZoomFocus.type = pEntity != nullptr ? ZoomFocusType::Entity : ZoomFocusType::Invalid;
    m_ZoomFocus.zoomTarget = pEntity;
    m_ZoomFocus.pos = GetRenderPosition(pEntity);
}

void CameraController::FocusOnEntity(Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return;
    }
    // Looks down at a fixed 60 degrees, whatever angle the player had before.
    m_VerticalAngle = CameraDegreesToRadians(60.0f);
    m_HorizontalAngle = 0.0f;
    // Placeholder: the player's first module builder, else the first of its kept list, is looked at
    // instead, and the user interface is asked to zoom to it, with the user interface.
    m_TargetBasis.position = GetRenderPosition(pEntity);
    // An entity with a focus zoom distance of 100 is viewed from 2500. The minimum matters only
    // when it exceeds that product.
    m_DistanceToTarget = Math::Max(CAMERA_FOCUS_ZOOM_DISTANCE_FACTOR * GetFocusZoomDistance(*pEntity),
                                   GetMinimumDistanceToTarget(pEntity));
    m_ZoomSpeed = 0.0f;
    // Must follow the new distance, which decides between Close and Far. The focus is the gravity
    // well around the entity, not the entity itself, so the camera does not follow it.
    SetZoomFocusFromPosition(m_TargetBasis.position);
    // Applies the new view at once instead of leaving it to the next frame.
    Update();
}

// The controller holds plain pointers to entities, so this has to run before an entity is
// destroyed, or they would dangle.
void CameraController::ForgetEntity(const Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return;
    }
    if (m_pShakeSource == pEntity)
    {
        m_pShakeSource = nullptr;
    }
    if (m_ZoomFocus.zoomTarget == pEntity)
    {
        m_ZoomFocus.zoomTarget = nullptr;
    }
    if (m_ZoomFocus.orbitBody == pEntity)
    {
        // The whole focus goes, since its position and type were chosen for that orbit body;
        // losing a zoom target above clears just the pointer.
        m_ZoomFocus = ZoomFocusPos();
    }
}

// Takes the distance as given, without applying the entity's minimum, and stops any zoom in
// progress.
void CameraController::SetDistanceToTarget(float distance)
{
    m_DistanceToTarget = distance;
    m_ZoomSpeed = 0.0f;
}

void CameraController::ResetAngles()
{
    m_VerticalAngle = 0.0f;
    m_HorizontalAngle = 0.0f;
}

float CameraController::GetFocusZoomDistance(const Entity& entity)
{
    // The distance the entity's user interface asks the camera to keep; its radius without one.
    if (const IUserInterface* const pUserInterface = entity.GetIUserInterfacePtr())
    {
        return pUserInterface->GetMinZoomDistance();
    }
    const ISpatial* const pSpatial = entity.GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialRadius() : DEFAULT_MINIMUM_DISTANCE;
}

// Not a plain query: it also stores the result as the controller's current minimum. Without an
// entity or its user interface the default of 20 applies, and with the developer switch on, 1
// applies whatever the entity is.
float CameraController::GetMinimumDistanceToTarget(const Entity* pEntity)
{
    const bool isDisabled = IsMinimumDistanceDisabled();
    float distance = isDisabled ? DISABLED_MINIMUM_DISTANCE : DEFAULT_MINIMUM_DISTANCE;
    const IUserInterface* const pUserInterface = pEntity != nullptr ? pEntity->GetIUserInterfacePtr() : nullptr;
    if (!isDisabled && pUserInterface != nullptr)
    {
        // Never inside the entity, whatever its definition asks.
        distance = pUserInterface->GetMinZoomDistance();
        if (pEntity->GetISpatialPtr() != nullptr)
        {
            // An entity that asks for 50 but has a radius of 80 gets 80.
            distance = Math::Max(distance, pEntity->GetISpatialPtr()->GetSpatialRadius());
        }
    }
    m_MinimumDistanceToTarget = distance;
    return distance;
}

float CameraController::GetZoomPowerConstant() const
{
    // The fallback sensitivity of 0.4 serves until the settings are set up.
    const float sensitivity = Settings::IsSetup() ? Settings::GetFloat(SettingIndex::ZoomSensitivity) : 0.4f;
    const float squared = sensitivity * sensitivity;
    // The fourth power keeps low sensitivities close to the minimum and leaves most of the range
    // to the top. With the default constants 0 gives 100 and 1 gives 5000, while 0.4 gives 100 +
    // 0.0256 * 4900, about 225.
    return m_Constants.minZoomPowerConstant +
           squared * squared * (m_Constants.maxZoomPowerConstant - m_Constants.minZoomPowerConstant);
}

Matrix33 CameraController::GetOrbitRotation() const
{
    return m_TargetBasis.rotation;
}

} // namespace Yarv
