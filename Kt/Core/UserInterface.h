#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Core/GroupSelection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/UserInput/UserInputID.h"

#include <cfloat>
#include <cstdint>
#include <vector>

namespace Yarv
{

class CameraController;
enum class CameraID : int;
class Cursor;
class Entity;
class Galaxy;
class GalaxyCamera;
class GalaxyPosition;
class Ray;
class Selection;
class VisibilitySystem;

// Where the entity under the cursor was found.
namespace EntityUnderCursorContext
{
enum Enum : int32_t
{
    Invalid = -1,
    MainViewMesh = 0,
    MainViewIcon = 1,
    EmpireWindow = 2,
};
} // namespace EntityUnderCursorContext

// Where in space the cursor points for a pending action: an entity under the cursor, or a point
// in the plane of the orbit body the camera is at, held in the ring where ships may move.
struct CursorPoint
{
    Entity* pActor = nullptr;
    Entity* pReference = nullptr;
    bool isPointInSpace = false;
    // From the reference's centre, within its plane.
    Vector3 offset;
    // Along the reference's up axis.
    float height = 0.0f;
    bool isAbilityUntargetable = false;
};

// Turns cursor activity over the galaxy view into selections, camera moves and orders. Each frame
// it finds what lies under the cursor on what the main camera drew (models in front of the camera,
// through the pick ray), tracks the band box a drag of the left button spans, and keeps the
// selection marks. The cursor handlers hand it the button and motion events no window took; a
// click selects, completes the pending action of the user action system, or gives the right-click
// order. Like the selection it is local to this machine: orders leave it only as commands.
class UserInterface
{
public:
    static constexpr int HOT_KEY_GROUP_COUNT = 10;

    // What a save holds of the interface: ten blocks "HotKeyGroup", one per group in group order.
    // Read aside, like the selection, and taken only once the saved entities are found.
    class SavedHotKeyGroups final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        EntityList groups[HOT_KEY_GROUP_COUNT];
    };
    // A press and release within this many pixels on both axes is a click.
    static constexpr int CLICK_TOLERANCE = 5;
    // A screen rectangle wider than this is picked on its mesh's triangles, not its sphere.
    static constexpr int PRECISE_PICK_WIDTH = 50;

    // What the interface reads of the machine around it. The default reads the game's main camera,
    // its visibility lists, the keyboard's modifiers and the game's galaxy.
    class Environment
    {
    public:
        virtual ~Environment() = default;
        virtual GalaxyCamera* GetMainCamera() const;
        virtual CameraController* GetMainCameraController() const;
        // What the main camera drew this frame; null without a galaxy view.
        virtual const VisibilitySystem* GetMainVisibility() const;
        virtual const Galaxy* GetGalaxy() const;
        virtual bool IsAltDown() const;
        virtual bool IsCtrlDown() const;
        virtual bool IsShiftDown() const;
        virtual bool IsFrontEndActive() const { return false; }
        virtual void ZoomToEntity(Entity* pEntity);
        virtual void RotateCamera(bool isHorizontal, float amount);
        virtual void PanCamera(bool isHorizontal, float amount);
        virtual void ZoomCamera(bool isZoomIn, float scale);
        virtual bool IsInputDown(UserInputID::Enum id) const;
        // While a window takes the keyboard, or a developer overlay or the front end is up, the
        // camera keys and the screen edges leave the camera alone.
        virtual bool IsCameraKeyControlBlocked() const;
        virtual bool IsAutoStrafeEnabled() const;
        // The width in pixels of the screen's edge band that strafes the camera.
        virtual int GetAutoStrafeAreaSize() const;
        // The main view's right and bottom edges in pixels; false without a main camera.
        virtual bool GetViewEdges(int& right, int& bottom) const;
        virtual bool IsShowInfoCardsOn() const;
        // Shows the detailed info card of the entity under the cursor, or of the members of the
        // fleet or pip cloud under it as a group.
        virtual void ShowInfoCard(const EntityList& entities, bool isGroup);
        // The settings that show the tactical grid and the gravity wells at all times.
        virtual bool IsShowTacticalGridOn() const;
        virtual bool IsShowGravWellOn() const;
        // The clock the selection marks keep their change times by.
        virtual float GetGameTime() const;
    };

    UserInterface();
    ~UserInterface();
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    // Not owned; null restores the default.
    void SetEnvironment(Environment* pEnvironment);
    void SetSelection(Selection* pSelection);
    void SetActions(UserActionSystem* pActions);
    void SetCursor(Cursor* pCursor);

    // The frame's steps: a Shift-kept mode ends once Shift is up, the band box is brought up to
    // date, then what was under the cursor is forgotten until the frame's cursor query finds it again.
    void Update();
    // The frame's cursor query, after the windows had the cursor.
    void UpdateCursorQuery();
    // What the detailed info card shows for the entity under the cursor; empty when none shows.
    const EntityList& GetInfoCardEntities() const { return m_InfoCardEntities; }
    // Held camera keys strafe and zoom, and the cursor at a screen edge strafes.
    void UpdateCameraKeys();
    // The entities' selected and band-boxed marks follow the selection and the band box.
    void UpdateSelectionMarks();
    // The cursor kind for the frame; the HUD pass calls it.
    void UpdateCursorKind();

    void OnCursorDown(int button);
    bool OnBandBoxCursorUp(int button);
    void OnCursorUp(int button);
    void OnCursorMoveX(float delta);
    void OnCursorMoveY(float delta);
    void OnScrollWheel(float delta);
    void OnEntityClicked(Entity* pEntity, EntityUnderCursorContext::Enum context, int button);

    // The local player may zoom to an entity the interface shows (or debris) that its sensors let it
    // see or that it owns.
    static bool CanZoomToEntity(const Entity* pEntity);
    // The camera goes to the entity, in a flight where the camera flies (the front end) or at once,
    // to the distance when useDistance is set; false, the camera left alone, when the entity may not
    // be zoomed to.
    static bool ZoomToEntityEx(Entity* pEntity, CameraID cameraID, bool isFlight, bool useDistance, float distance);
    // The main camera looks at the entity (the HUD's pictures and buttons ask for it).
    void ZoomToEntity(Entity* pEntity) { m_pEnvironment->ZoomToEntity(pEntity); }

    // Picking.
    void PickEntityUnderCursor();
    static bool IsPickable(const Entity* pEntity);
    Entity* GetEntityUnderCursor() const;
    // The entity a HUD window shows under the cursor (a picture, an event button); the game clears it
    // before each frame's cursor query. It answers for the cursor when nothing in the view does.
    void SetEntityUnderCursorForHUD(Entity* pEntity) { m_pEntityUnderCursorForHUD = pEntity; }
    bool HasEntityUnderCursorForHUD() const { return m_pEntityUnderCursorForHUD != nullptr; }
    EntityUnderCursorContext::Enum GetPickContext() const { return m_PickContext; }
    Entity* GetEntityForZoomToCursor() const { return m_pEntityUnderCursorForZoomToCursor; }
    Entity* GetClosestScreenEntity() const { return m_pClosestScreenEntity; }
    float GetClosestScreenDistance() const { return m_ClosestScreenDistance; }
    // The ray from the main camera through a pixel, in camera-relative space; false without a camera.
    bool GetPickRay(int x, int y, Ray& ray) const;

    // The band box.
    bool IsBandBoxActive() const;
    // Left, top, right, bottom.
    void GetBandBoxRect(int& left, int& top, int& right, int& bottom) const;
    void UpdateBandBoxedEntities();
    void RefocusCamera();
    const GroupSelection& GetBandBoxedEntities() const { return m_BandBoxedEntities; }

    // Selecting.
    void SelectList(const EntityList& entities, bool useGroupClasses);
    static void GetClickTargets(const Entity* pEntity, EntityList& targets);
    static Entity* GetRepresentativeEntity(Entity* pEntity);
    void MapHotKeyGroup(int group);
    void SelectHotKeyGroup(int group);
    const EntityList& GetHotKeyGroup(int group) const;
    // The groups as a save holds them: empty when the save leaves machine-local state out.
    void GetSavedHotKeyGroups(bool isLocalStateArchived, SavedHotKeyGroups& saved) const;
    // A loaded game's groups: the saved members that were found.
    void RestoreHotKeyGroups(const SavedHotKeyGroups& saved);
    // The first group that holds exactly the fleet's ships (in any order) takes the ship that joins
    // the fleet, so that the group goes on naming the whole fleet.
    void AddFleetNewcomerToHotKeyGroup(const EntityList& fleetShips, Entity* pShip);
    void FocusCameraOnSelection();

    // The cursor point and the right-click order.
    Entity* GetReferenceOrbitBody() const;
    bool IsCameraNearOrbitBody(const Entity* pBody) const;
    CursorPoint ComputeCursorPoint(UserActionMode::Enum mode, Entity* pReferenceBody);
    // Where the ray meets the plane through the centre raised by the height along up, as an offset
    // within the plane held between the cuts of the two radii at that height; false, the offset
    // untouched, when it meets the plane nowhere in front.
    static bool GetPlaneOffset(const Ray& ray, const Vector3& center, const Vector3& up, float height,
                               float innerRadius, float outerRadius, Vector3& offset);
    const CursorPoint& GetLastCursorPoint() const { return m_LastCursorPoint; }
    // The offset of the point from its reference with the height along the reference's up axis: what
    // an order to the point carries. Zero for an entity under the cursor.
    static Vector3 GetCursorPointOffset(const CursorPoint& point);
    // The reference's position, moved, for a point in space, by the offset and the height along the
    // reference's up axis.
    static GalaxyPosition GetCursorPointPosition(const CursorPoint& point);
    // The height of the body's plane for the mode: the body's elevation where the tactical grid shows
    // and the galaxy's elevation switch for the mode is on, else 0.
    float GetPlaneHeight(const Entity* pBody, UserActionMode::Enum mode) const;
    // For the renderer: whether the body's tactical grid and gravity well are drawn.
    bool IsTacticalGridShown(UserActionMode::Enum mode, const Entity* pBody) const;
    bool IsGravityWellShown(const Entity* pBody) const;
    // Each frame: while the elevation key is held the reference body's plane follows the cursor up
    // and down; otherwise the point under the cursor on the plane is noted as where it grows from.
    void UpdateElevationPreview();
    const Vector3& GetLastPlaneOffset() const { return m_LastPlaneOffset; }
    // The mode a right click on the entity would complete; None when it would do nothing.
    UserActionMode::Enum GetRightClickMode(Entity* pTarget, int* pAbilitySlot) const;

    // The entity leaves the galaxy.
    void ForgetEntity(const Entity* pEntity);

private:
    void OnClick(int button);
    void PerformPendingAction(Entity* pTarget, bool* pResult);
    void PerformPendingActionAtCursorPoint();
    void PerformRightClick(Entity* pEntity);
    void PerformRightClickOnSpace();
    void SelectSingleEntity(Entity* pEntity);
    void SelectSameType(Entity* pEntity);
    bool IsExtractorShownToLocalPlayer(const Entity& extractor) const;
    bool FindModelPick(bool isZoomPass, const Ray& ray);
    void FindIconPick(bool isZoomPass);
    UserActionMode::Enum GetMode() const;
    bool IsButtonDown(int button) const;

    Environment m_DefaultEnvironment;
    Environment* m_pEnvironment = &m_DefaultEnvironment;
    Selection* m_pSelection;
    UserActionSystem* m_pActions;
    Cursor* m_pCursor;

    Entity* m_pEntityUnderCursor = nullptr;
    Entity* m_pEntityUnderCursorDown = nullptr;
    Entity* m_pEntityUnderCursorForZoomToCursor = nullptr;
    Entity* m_pEntityUnderCursorForHUD = nullptr;
    Entity* m_pClosestScreenEntity = nullptr;
    float m_ClosestScreenDistance = FLT_MAX;
    float m_CursorBestDistance = FLT_MAX;
    float m_ZoomBestDistance = FLT_MAX;
    EntityUnderCursorContext::Enum m_PickContext = EntityUnderCursorContext::Invalid;
    GroupSelection m_BandBoxedEntities;
    bool m_IsBandBoxOn = false;
    bool m_IsBandBoxJustFinished = false;
    int m_DownX[3] = {-1, -1, -1};
    int m_DownY[3] = {-1, -1, -1};
    EntityList m_HotKeyGroups[HOT_KEY_GROUP_COUNT];
    bool m_IsActionModeKept = false;
    CursorPoint m_LastCursorPoint;
    // From the reference body's centre, within its plane: where the last plane pick met it.
    Vector3 m_LastPlaneOffset;
    EntityList m_InfoCardEntities;
};

extern UserInterface g_UserInterface;

} // namespace Yarv
