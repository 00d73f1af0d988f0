/*
 * Turns cursor, button, wheel and key input into selection changes, orders and camera motion. A
 * press stores its place, and a release close to it becomes a click; a left press on empty space
 * can start a band box instead. Clicks change the Selection or reach the UserActionSystem as a
 * pending or right-click order, while camera, settings and galaxy are reached through a
 * replaceable Environment. Entities are held as raw pointers in hover fields, the band box and the
 * hot key groups, so ForgetEntity has to run before an entity is destroyed.
 */
#include "Kt/Core/UserInterface.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/Math/Math.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPipCloud.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/EntityQueries.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/UserInput/UserInputSystem.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/HUD.h"

#include <vector>

namespace Yarv
{

UserInterface g_UserInterface;

namespace
{

// The factor of mouse motion for rotation and drag zoom.
constexpr float USER_INTERFACE_MOTION_SCALE = 0.02f;

// Each axis is compared on its own, so the accepted area is a square around the press, its border
// included. With a tolerance of 4, a move of (4, 4) would still be a click and one of (5, 0) would
// not.
bool IsUserInterfaceClick(int downX, int downY, int x, int y)
{
    const int dx = x > downX ? x - downX : downX - x;
    const int dy = y > downY ? y - downY : downY - y;
    return dx <= UserInterface::CLICK_TOLERANCE && dy <= UserInterface::CLICK_TOLERANCE;
}

} // namespace

// Null until the camera system has started up, as with the two getters below, so callers test the
// result before using it.
GalaxyCamera* UserInterface::Environment::GetMainCamera() const
{
    return g_CameraSystem.IsStartedUp() ? &g_CameraSystem.GetGalaxyCamera(CameraID::MainView) : nullptr;
}

CameraController* UserInterface::Environment::GetMainCameraController() const
{
    return g_CameraSystem.IsStartedUp() ? &g_CameraSystem.GetMainCameraController() : nullptr;
}

const VisibilitySystem* UserInterface::Environment::GetMainVisibility() const
{
    return g_CameraSystem.IsStartedUp() ? &g_CameraSystem.GetVisibilitySystem(CameraID::MainView) : nullptr;
}

// A galaxy that exists but has not started up counts as none, which spares callers a second test.
const Galaxy* UserInterface::Environment::GetGalaxy() const
{
    const Galaxy& galaxy = g_Game.GetGalaxy();
    return galaxy.IsStartedUp() ? &galaxy : nullptr;
}

bool UserInterface::Environment::IsAltDown() const
{
    return g_DirectInput.IsAltDown();
}

bool UserInterface::Environment::IsCtrlDown() const
{
    return g_DirectInput.IsCtrlDown();
}

bool UserInterface::Environment::IsShiftDown() const
{
    return g_DirectInput.IsShiftDown();
}

void UserInterface::Environment::ZoomToEntity(Entity* pEntity)
{
    if (g_CameraSystem.IsStartedUp())
    {
        g_CameraSystem.ZoomToEntity(CameraID::MainView, pEntity, false, false, 0.0f);
    }
}

void UserInterface::Environment::RotateCamera(bool isHorizontal, float amount)
{
    if (!g_CameraSystem.IsStartedUp())
    {
        return;
    }
    if (isHorizontal)
    {
        g_CameraSystem.RotateHorizontal(amount);
    }
    else
    {
        g_CameraSystem.RotateVertical(amount);
    }
}

void UserInterface::Environment::PanCamera(bool isHorizontal, float amount)
{
    if (!g_CameraSystem.IsStartedUp())
    {
        return;
    }
    CameraController& controller = g_CameraSystem.GetMainCameraController();
    if (isHorizontal)
    {
        controller.AddHorizontalStrafe(amount);
    }
    else
    {
        controller.AddVerticalStrafe(amount);
    }
}

void UserInterface::Environment::ZoomCamera(bool isZoomIn, float scale)
{
    if (g_CameraSystem.IsStartedUp())
    {
        g_CameraSystem.Zoom(isZoomIn, scale);
    }
}

bool UserInterface::Environment::IsInputDown(UserInputID::Enum id) const
{
    return g_UserInputSystem.GetUserInput(id).IsDown();
}

// The front end, an open debug menu or a HUD that has captured the keyboard is enough to block the
// camera keys.
bool UserInterface::Environment::IsCameraKeyControlBlocked() const
{
    // Placeholder: the profiler display stops the camera keys here, with the developer tools.
    return IsFrontEndActive() || g_Game.GetDebugMenu().IsOpen() || g_HUD.IsKeyboardCaptured();
}

bool UserInterface::Environment::IsAutoStrafeEnabled() const
{
    return Settings::IsSetup() && Settings::GetBool(SettingIndex::EnableAutoStrafe);
}

int UserInterface::Environment::GetAutoStrafeAreaSize() const
{
    return Settings::IsSetup() ? Settings::GetInt(SettingIndex::AutoStrafeAreaSize) : 0;
}

// The edges are the viewport's origin plus its size: x 100 and width 800 give right 900. Without a
// camera the outputs stay untouched, so they may be read only after a true result.
bool UserInterface::Environment::GetViewEdges(int& right, int& bottom) const
{
    const GalaxyCamera* const pCamera = GetMainCamera();
    if (pCamera == nullptr)
    {
        return false;
    }
    const Platform::GfxViewport& viewport = pCamera->GetViewport();
    right = static_cast<int>(viewport.x + viewport.width);
    bottom = static_cast<int>(viewport.y + viewport.height);
    return true;
}

bool UserInterface::Environment::IsShowInfoCardsOn() const
{
    return Settings::IsSetup() && Settings::GetBool(SettingIndex::ShowInfoCards);
}

void UserInterface::Environment::ShowInfoCard(const EntityList& entities, bool isGroup)
{
    // Only where the HUD draws: a headless game keeps no card.
    if (!g_HUD.IsStartedUp() || entities.Size() == 0)
    {
        return;
    }
    // The caller decides what is a group, not the size of the list: a fleet of one ship still gets
    // the group card. The emptiness test above is what allows Begin to be dereferenced here.
    if (!isGroup)
    {
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(*entities.Begin()));
        return;
    }
    std::vector<Entity*> members;
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        members.push_back(*i);
    }
    g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(members));
}

bool UserInterface::Environment::IsShowTacticalGridOn() const
{
    return Settings::IsSetup() && Settings::GetBool(SettingIndex::ShowTacticalGrid);
}

bool UserInterface::Environment::IsShowGravWellOn() const
{
    return Settings::IsSetup() && Settings::GetBool(SettingIndex::ShowGravWell);
}

float UserInterface::Environment::GetGameTime() const
{
    return g_TimeSystem.GetGameTime();
}

// Only the addresses of the other globals are taken here, so it does not matter whether they have
// been constructed yet.
UserInterface::UserInterface() : m_pSelection(&g_Selection), m_pActions(&g_UserActionSystem), m_pCursor(&g_Cursor) {}

// By now nothing may still be hovered, pressed or boxed. ForgetEntity clears all of these, so a
// failing assert points to an entity that was not forgotten or a box that was not emptied.
UserInterface::~UserInterface()
{
    ASSERT_TEXT(m_pEntityUnderCursor == nullptr, L"m_pEntityUnderCursor == NULL");
    ASSERT_TEXT(m_pEntityUnderCursorDown == nullptr, L"m_pEntityUnderCursorDown == NULL");
    ASSERT_TEXT(m_pEntityUnderCursorForHUD == nullptr, L"m_pEntityUnderCursorForHUD == NULL");
    ASSERT_TEXT(m_pEntityUnderCursorForZoomToCursor == nullptr, L"m_pEntityUnderCursorForZoomToCursor == NULL");
    ASSERT_TEXT(m_BandBoxedEntities.GetEntities().Size() == 0, L"bandBoxedEntities.GetEntities().Size() == 0");
}

// Null brings back the default instead of leaving no environment, so the pointer can be used
// without a test. The three setters below follow the same rule with the global objects.
void UserInterface::SetEnvironment(Environment* pEnvironment)
{
    m_pEnvironment = pEnvironment != nullptr ? pEnvironment : &m_DefaultEnvironment;
}

void UserInterface::SetSelection(Selection* pSelection)
{
    m_pSelection = pSelection != nullptr ? pSelection : &g_Selection;
}

void UserInterface::SetActions(UserActionSystem* pActions)
{
    m_pActions = pActions != nullptr ? pActions : &g_UserActionSystem;
}

void UserInterface::SetCursor(Cursor* pCursor)
{
    m_pCursor = pCursor != nullptr ? pCursor : &g_Cursor;
}

// The pending mode lives in the action system alone; this class stores just whether Shift is
// keeping it alive.
UserActionMode::Enum UserInterface::GetMode() const
{
    return m_pActions->GetActionState().mode;
}

bool UserInterface::IsButtonDown(int button) const
{
    return m_pCursor->IsButtonDown(button);
}

// The order matters: the band box is refreshed before the marks, so that the marks show this
// frame's box. The two hover pointers are dropped last and stay null until something sets them
// again, so an old hover is not carried on.
void UserInterface::Update()
{
    UpdateCameraKeys();
    // A pending order given with Shift held keeps its mode for further orders, as set in
    // OnEntityClicked. Releasing Shift is what ends it.
    if (m_IsActionModeKept && !m_pEnvironment->IsShiftDown())
    {
        m_IsActionModeKept = false;
        m_pActions->SetActionMode(UserActionMode::None);
    }
    UpdateBandBoxedEntities();
    RefocusCamera();
    UpdateSelectionMarks();
    UpdateElevationPreview();
    m_pEntityUnderCursor = nullptr;
    m_pEntityUnderCursorForZoomToCursor = nullptr;
}

// A camera whose focus can no longer be zoomed to (it left the local player's sight) turns to the
// visible entity nearest its focus that can, unless its controller holds it. The main view is the
// one camera the interface drives.
void UserInterface::RefocusCamera()
{
    // The tests run from left to right, so the null checks have to stay ahead of the calls on the
    // controller. A controller without a zoom target is left alone too, since there is no lost
    // focus to replace.
    CameraController* const pController = m_pEnvironment->GetMainCameraController();
    const Galaxy* const pGalaxy = m_pEnvironment->GetGalaxy();
    if (m_pEnvironment->IsFrontEndActive() || pController == nullptr || pGalaxy == nullptr || pController->IsHeld() ||
        pController->GetZoomTarget() == nullptr || CanZoomToEntity(pController->GetZoomTarget()))
    {
        return;
    }
    // The query object is called once per visible entity and remembers the best one so far. If
    // none qualifies, its result stays null and the camera keeps its old focus.
    EntityQueries::FindNearestZoomableEntity nearest(pController->GetZoomFocus().pos);
    const EntityList& visible = pGalaxy->GetSensorSystem().GetPotentiallyVisibleEntities();
    for (EntityList::ConstIterator i = visible.Begin(); i != visible.End(); ++i)
    {
        nearest(*i);
    }
    if (nearest.m_pBestEntity != nullptr)
    {
        m_pEnvironment->ZoomToEntity(nearest.m_pBestEntity);
    }
}

// Picks first, since the info card is built from the entity the pick found. The card list is
// emptied before the early return, so that moving off an entity leaves no old members behind. Ctrl
// or Alt brings up the card even when the setting is off.
void UserInterface::UpdateCursorQuery()
{
    PickEntityUnderCursor();
    m_InfoCardEntities.Clear();
    Entity* const pEntity = GetEntityUnderCursor();
    if (m_pEnvironment->IsFrontEndActive() || pEntity == nullptr ||
        !(m_pEnvironment->IsShowInfoCardsOn() || m_pEnvironment->IsCtrlDown() || m_pEnvironment->IsAltDown()))
    {
        return;
    }
    // A pip cloud or a fleet stands for its members: hovering a fleet of five ships lists those
    // five, not the fleet entity. The same two interfaces decide below whether the card is a group
    // card.
    if (const IPipCloud* const pCloud = pEntity->GetIPipCloudPtr())
    {
        m_InfoCardEntities = pCloud->GetEntities();
    }
    else if (const IFleet* const pFleet = pEntity->GetIFleetPtr())
    {
        m_InfoCardEntities = pFleet->GetShips();
    }
    else
    {
        m_InfoCardEntities.PushBack(pEntity);
    }
    m_pEnvironment->ShowInfoCard(m_InfoCardEntities,
                                 pEntity->GetIPipCloudPtr() != nullptr || pEntity->GetIFleetPtr() != nullptr);
}

// The inputs add up instead of excluding each other. Holding the left and right keys sends both -1
// and 1, and a key pressed while the cursor is at an edge pans twice.
void UserInterface::UpdateCameraKeys()
{
    if (m_pEnvironment->IsCameraKeyControlBlocked())
    {
        return;
    }
    struct StrafeKey
    {
        UserInputID::Enum id;
        bool isHorizontal;
        float amount;
    };
    // Up is positive here, although the cursor's y grows downwards; the edge tests below keep the
    // same signs.
    static constexpr StrafeKey STRAFE_KEYS[] = {
        {UserInputID::ActionCameraStrafeLeft, true, -1.0f},
        {UserInputID::ActionCameraStrafeRight, true, 1.0f},
        {UserInputID::ActionCameraStrafeUp, false, 1.0f},
        {UserInputID::ActionCameraStrafeDown, false, -1.0f},
    };
    for (const StrafeKey& key : STRAFE_KEYS)
    {
        if (m_pEnvironment->IsInputDown(key.id))
        {
            m_pEnvironment->PanCamera(key.isHorizontal, key.amount);
        }
    }
    int right = 0;
    int bottom = 0;
    // Rotating with the right button drags the cursor to the edges without meaning to strafe.
    if (!IsButtonDown(1) && m_pEnvironment->IsAutoStrafeEnabled() && m_pEnvironment->GetViewEdges(right, bottom))
    {
        // With a margin of 10 and a right edge of 1920, x up to 10 pans left and x from 1910 pans
        // right. The axes are tested separately, so a corner pans both ways at once.
        const int margin = m_pEnvironment->GetAutoStrafeAreaSize();
        const int x = m_pCursor->GetX();
        const int y = m_pCursor->GetY();
        if (x <= margin)
        {
            m_pEnvironment->PanCamera(true, -1.0f);
        }
        if (x >= right - margin)
        {
            m_pEnvironment->PanCamera(true, 1.0f);
        }
        if (y <= margin)
        {
            m_pEnvironment->PanCamera(false, 1.0f);
        }
        if (y >= bottom - margin)
        {
            m_pEnvironment->PanCamera(false, -1.0f);
        }
    }
    if (m_pEnvironment->IsInputDown(UserInputID::ActionCameraZoomIn))
    {
        m_pEnvironment->ZoomCamera(true, 1.0f);
    }
    if (m_pEnvironment->IsInputDown(UserInputID::ActionCameraZoomOut))
    {
        m_pEnvironment->ZoomCamera(false, 1.0f);
    }
}

// Works in three passes: mark what is selected or boxed and flag it as seen, take the marks off
// visible entities without the flag, then reset the flags. The flags spare a search of both lists
// for each visible entity. The first pass has to come before the second, or current marks would be
// taken off.
void UserInterface::UpdateSelectionMarks()
{
    // Two clocks are in use: the lasting marks are timed by game time, the selection flash by real
    // time.
    const float now = m_pEnvironment->GetGameTime();
    // The flash of a selection runs on real time, as that of an order.
    const double realNow = g_TimeSystem.GetRealTime();
    const EntityList& selected = m_pSelection->GetSelectedEntities();
    for (EntityList::ConstIterator i = selected.Begin(); i != selected.End(); ++i)
    {
        if (IUserInterface* const pPart = (*i)->GetIUserInterfacePtr())
        {
            pPart->SetSelected(true, realNow);
            pPart->SetSelectedMark(true, now);
            pPart->SetSeenSelected(true);
        }
    }
    const EntityList& boxed = m_BandBoxedEntities.GetEntities();
    for (EntityList::ConstIterator i = boxed.Begin(); i != boxed.End(); ++i)
    {
        if (IUserInterface* const pPart = (*i)->GetIUserInterfacePtr())
        {
            pPart->SetBandBoxedMark(true, now);
            pPart->SetSeenBandBoxed(true);
        }
    }
    // Only what the player sees loses its marks: an entity out of sight keeps them until it is
    // seen again, so that its highlight does not flicker at the edge of sight.
    const Galaxy* const pGalaxy = m_pEnvironment->GetGalaxy();
    if (pGalaxy != nullptr)
    {
        const EntityList& visible = pGalaxy->GetSensorSystem().GetPotentiallyVisibleEntities();
        for (EntityList::ConstIterator i = visible.Begin(); i != visible.End(); ++i)
        {
            if (IUserInterface* const pPart = (*i)->GetIUserInterfacePtr())
            {
                // The two flags are judged apart, so an entity that is selected but no longer
                // boxed loses just its box mark.
                if (!pPart->IsSeenSelected())
                {
                    pPart->SetSelected(false, realNow);
                    pPart->SetSelectedMark(false, now);
                }
                if (!pPart->IsSeenBandBoxed())
                {
                    pPart->SetBandBoxedMark(false, now);
                }
            }
        }
    }
    // The flags have to be false again before the next call; one left set would keep the mark of
    // an entity that has been deselected since. Both are reset for both lists, because an entity
    // may be in either or in both.
    for (const EntityList* pList : {&selected, &boxed})
    {
        for (EntityList::ConstIterator i = pList->Begin(); i != pList->End(); ++i)
        {
            if (IUserInterface* const pPart = (*i)->GetIUserInterfacePtr())
            {
                pPart->SetSeenSelected(false);
                pPart->SetSeenBandBoxed(false);
            }
        }
    }
}

// Ctrl comes first because a Ctrl click focuses the camera whatever mode is pending, then the
// pending mode, then what a right click would do. The cursor thus follows the same precedence as
// OnEntityClicked.
void UserInterface::UpdateCursorKind()
{
    int kind = Cursor::KIND_DEFAULT;
    const UserActionMode::Enum mode = GetMode();
    if (m_pEnvironment->IsCtrlDown())
    {
        kind = Cursor::KIND_FOCUS;
    }
    else if (mode != UserActionMode::None)
    {
        // Indexed by the mode's value, so the entries have to keep the order of UserActionMode,
        // and a new mode needs an entry here.
        static constexpr int MODE_KINDS[] = {
            Cursor::KIND_DEFAULT,     Cursor::KIND_ATTACK,           Cursor::KIND_MOVE,
            Cursor::KIND_USE_ABILITY, Cursor::KIND_MODULE_PLACEMENT, Cursor::KIND_SET_RALLY_POINT,
            Cursor::KIND_PING,        Cursor::KIND_ALLY_PING_ATTACK, Cursor::KIND_ALLY_PING_DEFEND,
        };
        kind = MODE_KINDS[mode];
        if (Entity* const pEntity = GetEntityUnderCursor())
        {
            // Starts as true, so the invalid cursor appears only when false is written through the
            // pointer. Over empty space nothing is asked and the mode's own cursor stays.
            bool isAccepted = true;
            PerformPendingAction(pEntity, &isAccepted);
            kind = isAccepted ? kind : Cursor::KIND_INVALID_ACTION;
        }
    }
    else
    {
        // No slot is wanted here, hence the null. A right click that would use an ability or set a
        // rally point keeps the default cursor.
        const UserActionMode::Enum rightClick = GetRightClickMode(GetEntityUnderCursor(), nullptr);
        kind = rightClick == UserActionMode::Attack ? Cursor::KIND_RIGHT_CLICK_ATTACK
               : rightClick == UserActionMode::Move ? Cursor::KIND_RIGHT_CLICK_MOVE
                                                    : Cursor::KIND_DEFAULT;
    }
    m_pCursor->SetKind(kind);
}

// A left press on empty space with no pending mode starts a band box. Pressing the right button
// while the left is held stops it, since the two together drag the zoom. Any other press remembers
// the entity under the cursor.
void UserInterface::OnCursorDown(int button)
{
    m_pEntityUnderCursorDown = nullptr;
    if (!m_pEnvironment->IsFrontEndActive())
    {
        if (button == 0 && m_pEntityUnderCursor == nullptr && !IsButtonDown(1) && GetMode() == UserActionMode::None)
        {
            m_IsBandBoxOn = true;
            m_IsBandBoxJustFinished = false;
        }
        else if (button == 1 && IsButtonDown(0))
        {
            m_IsBandBoxOn = false;
        }
        else
        {
            m_pEntityUnderCursorDown = m_pEntityUnderCursor;
        }
    }
    // Stored even while the front end is active, so that a release is measured from its own press.
    // Buttons other than 0 to 2 are not tracked, and OnCursorUp ignores them as well.
    if (button >= 0 && button < 3)
    {
        m_DownX[button] = m_pCursor->GetX();
        m_DownY[button] = m_pCursor->GetY();
    }
}

// Returns true when this release ended a band box. It has to run before OnCursorUp for the same
// release: the flag it sets keeps that release from also counting as a click, and OnCursorUp
// clears it again.
bool UserInterface::OnBandBoxCursorUp(int button)
{
    if (button != 0 || m_pEnvironment->IsFrontEndActive() || !IsBandBoxActive())
    {
        return false;
    }
    m_IsBandBoxOn = false;
    m_IsBandBoxJustFinished = true;
    const EntityList& group = m_BandBoxedEntities.GetEntities();
    // With Ctrl the box only aims the camera at its first entity. The selection stays as it was,
    // and the release counts as used even if the box is empty.
    if (m_pEnvironment->IsCtrlDown())
    {
        if (Entity* const pFirst = m_BandBoxedEntities.GetFirstEntity())
        {
            m_pEnvironment->ZoomToEntity(pFirst);
        }
        return true;
    }
    if (m_pEnvironment->IsShiftDown())
    {
        // Adding stops at the first entity already selected; a box of selected entities only
        // takes them all out again.
        bool isAnyAdded = false;
        // The order within the box decides. With A, B and C boxed and only B selected, A is added
        // and the loop ends at B without reaching C. With A selected, nothing has been added yet,
        // so the whole box is removed.
        for (EntityList::ConstIterator i = group.Begin(); i != group.End(); ++i)
        {
            if (m_pSelection->IsSelected(*i))
            {
                if (!isAnyAdded)
                {
                    // The loop runs over a copy, so a change to the boxed list during the removals
                    // cannot upset it.
                    EntityList removed(group);
                    for (EntityList::ConstIterator j = removed.Begin(); j != removed.End(); ++j)
                    {
                        m_pSelection->Remove(*j);
                    }
                }
                return true;
            }
            m_pSelection->Add(*i);
            isAnyAdded = true;
        }
        return true;
    }
    // Without a modifier the box replaces the selection, so a box around nothing leaves nothing
    // selected.
    m_pSelection->SelectOnly(nullptr);
    for (EntityList::ConstIterator i = group.Begin(); i != group.End(); ++i)
    {
        m_pSelection->Add(*i);
    }
    return true;
}

void UserInterface::OnCursorUp(int button)
{
    if (button < 0 || button >= 3)
    {
        return;
    }
    // A release far from its press is the end of a drag and triggers no click. The press position
    // still has to be reset below in either case.
    if (!m_pEnvironment->IsFrontEndActive() &&
        IsUserInterfaceClick(m_DownX[button], m_DownY[button], m_pCursor->GetX(), m_pCursor->GetY()))
    {
        OnClick(button);
        if (button == 0)
        {
            // The press of this click may have started a box on empty space; it is dropped here,
            // as the click has already been dealt with.
            m_IsBandBoxOn = false;
        }
    }
    // Only the release that ended a box is kept from being a click; the next click of any button
    // counts (a right click ordering the ships a box just selected).
    if (button == 0)
    {
        m_IsBandBoxJustFinished = false;
    }
    // Forgets the press, so a later release without one of its own is not compared with this spot.
    m_DownX[button] = -1;
    m_DownY[button] = -1;
}

// The finished-box flag holds back just the entity click. A middle click always focuses the
// camera, and OnEntityClicked has no branch for that button.
void UserInterface::OnClick(int button)
{
    if (!m_IsBandBoxJustFinished)
    {
        OnEntityClicked(GetEntityUnderCursor(), m_PickContext, button);
    }
    if (button == 2)
    {
        FocusCameraOnSelection();
    }
}

// Both buttons are tested first, because the test for the right one alone would also match them.
// Moving left zooms in: a delta of -50 gives a scale of 50 * 0.02 = 1, the same as one wheel step.
void UserInterface::OnCursorMoveX(float delta)
{
    if (IsButtonDown(0) && IsButtonDown(1))
    {
        m_pEnvironment->ZoomCamera(delta < 0.0f, Math::Abs(delta) * USER_INTERFACE_MOTION_SCALE);
    }
    else if (IsButtonDown(1))
    {
        m_pEnvironment->RotateCamera(true, delta * USER_INTERFACE_MOTION_SCALE);
    }
    else if (IsButtonDown(2))
    {
        m_pEnvironment->PanCamera(true, delta);
    }
}

// While left and right are both held, vertical motion does not rotate, since the horizontal motion
// of that drag already sets the zoom.
void UserInterface::OnCursorMoveY(float delta)
{
    if (IsButtonDown(1) && !IsButtonDown(0))
    {
        m_pEnvironment->RotateCamera(false, delta * USER_INTERFACE_MOTION_SCALE);
    }
    else if (IsButtonDown(2))
    {
        m_pEnvironment->PanCamera(false, delta);
    }
}

void UserInterface::OnScrollWheel(float delta)
{
    // One step per event, whatever the notches.
    m_pEnvironment->ZoomCamera(delta > 0.0f, 1.0f);
}

// A left click focuses with Ctrl, selects when no mode is pending, and otherwise gives the pending
// order. A right click gives the order that suits the target, whatever mode is pending. The
// context argument is not used.
void UserInterface::OnEntityClicked(Entity* pEntity, EntityUnderCursorContext::Enum, int button)
{
    if (button == 0)
    {
        // Returns before the mode is looked at, so a pending order survives a look around with
        // Ctrl.
        if (m_pEnvironment->IsCtrlDown())
        {
            if (pEntity != nullptr)
            {
                m_pEnvironment->ZoomToEntity(pEntity);
            }
            return;
        }
        if (GetMode() == UserActionMode::None)
        {
            if (pEntity == nullptr)
            {
                m_pSelection->SelectOnly(nullptr);
                return;
            }
            // Stays empty for a plain entity, and with Alt for clouds and fleets too, which sends
            // the click to SelectSingleEntity and its selection by type.
            EntityList targets;
            if (!m_pEnvironment->IsAltDown())
            {
                GetClickTargets(pEntity, targets);
            }
            if (targets.Size() > 0)
            {
                SelectList(targets, true);
            }
            else
            {
                SelectSingleEntity(pEntity);
            }
            return;
        }
        if (pEntity != nullptr)
        {
            PerformPendingAction(pEntity, nullptr);
        }
        else
        {
            PerformPendingActionAtCursorPoint();
        }
        // The mode ends after one order, whether or not the order was carried out. With Shift it
        // stays until Update sees the key released.
        if (m_pEnvironment->IsShiftDown())
        {
            m_IsActionModeKept = true;
        }
        else
        {
            m_pActions->SetActionMode(UserActionMode::None);
        }
        return;
    }
    if (button == 1)
    {
        if (pEntity != nullptr)
        {
            PerformRightClick(pEntity);
        }
        else
        {
            PerformRightClickOnSpace();
        }
    }
}

// Serves both the click, which passes no result pointer, and UpdateCursorKind, which passes one to
// learn whether the target is accepted. A new mode needs a case here, or it runs into the assert.
void UserInterface::PerformPendingAction(Entity* pTarget, bool* pResult)
{
    // Orders go to one real entity, so a fleet is replaced by its leader and a cloud by its first
    // entity. An empty cloud has none, which counts as a refusal.
    Entity* const pRepresentative = GetRepresentativeEntity(pTarget);
    if (pRepresentative == nullptr)
    {
        if (pResult != nullptr)
        {
            *pResult = false;
        }
        return;
    }
    const UserActionSystem::ActionState& state = m_pActions->GetActionState();
    switch (state.mode)
    {
        case UserActionMode::None:
            break;
        case UserActionMode::Attack:
            m_pActions->AttackTarget(pRepresentative, pResult);
            break;
        case UserActionMode::Move:
            m_pActions->MoveToTarget(pRepresentative, pResult);
            break;
        case UserActionMode::UseAbility:
            m_pActions->UseAbilityOnTarget(state.pAbilityUser, state.abilityIndex, pRepresentative, pResult);
            break;
        // A click on an entity places the module on an asteroid; a click on empty space goes
        // through PerformPendingActionAtCursorPoint and passes a position instead.
        case UserActionMode::PlacePlanetModule:
            m_pActions->PlaceModuleOnResourceAsteroid(state.pPlanet, state.moduleType, pRepresentative, pResult);
            break;
        case UserActionMode::SetRallyPoint:
            m_pActions->SetRallyPoint(pRepresentative, pResult);
            break;
        case UserActionMode::Ping:
            m_pActions->Ping(pRepresentative, pResult);
            break;
        case UserActionMode::PingAllyAttack:
            m_pActions->RequestAllyPing(pRepresentative, AllyPingRequest::Attack, pResult);
            break;
        case UserActionMode::PingAllyDefend:
            m_pActions->RequestAllyPing(pRepresentative, AllyPingRequest::Defend, pResult);
            break;
        default:
            ASSERT(false);
            break;
    }
}

// The offset is relative to the reference body, with the height added along that body's up axis.
// An offset of (10, 0, 5), a height of 3 and an up axis of (0, 1, 0) give (10, 3, 5). A point that
// is not in space has no offset and yields zero.
Vector3 UserInterface::GetCursorPointOffset(const CursorPoint& point)
{
    if (point.pReference == nullptr || !point.isPointInSpace)
    {
        return Vector3();
    }
    const Vector3 up = IRender::GetEntityBasis(point.pReference, true).rotation.GetUp();
    return point.offset + up * point.height;
}

// Since the offset is zero for a point not in space, the result is then the position of the
// reference body itself.
GalaxyPosition UserInterface::GetCursorPointPosition(const CursorPoint& point)
{
    if (point.pReference == nullptr)
    {
        return GalaxyPosition();
    }
    return ISpatial::GetEntityPosition(point.pReference) + GetCursorPointOffset(point);
}

void UserInterface::PerformPendingActionAtCursorPoint()
{
    const UserActionMode::Enum mode = GetMode();
    const UserActionSystem::ActionState& state = m_pActions->GetActionState();
    const CursorPoint point = ComputeCursorPoint(mode, GetReferenceOrbitBody());
    if (point.pReference == nullptr)
    {
        return;
    }
    // Handled before the test for a point in space, because placing a module goes ahead without
    // one. It also takes a galaxy position, while the orders below take the body together with an
    // offset from it.
    if (mode == UserActionMode::PlacePlanetModule)
    {
        m_pActions->PlaceModuleAtPosition(state.pPlanet, state.moduleType, GetCursorPointPosition(point));
        return;
    }
    if (!point.isPointInSpace)
    {
        return;
    }
    switch (mode)
    {
        case UserActionMode::Move:
            m_pActions->MoveToPoint(point.pReference, GetCursorPointOffset(point));
            break;
        case UserActionMode::SetRallyPoint:
            m_pActions->SetRallyPointAtPoint(point.pReference, GetCursorPointOffset(point));
            break;
        case UserActionMode::UseAbility:
            // An ability that does not need a position is not used on empty space; it has to be
            // aimed at an entity.
            if (const Entity* const pAbility = m_pActions->GetAbilityInSlot(state.pAbilityUser, state.abilityIndex);
                pAbility != nullptr && pAbility->GetIAbilityPtr()->NeedsPositionTarget())
            {
                m_pActions->UseAbilityAtPoint(state.pAbilityUser, state.abilityIndex, point.pReference,
                                              GetCursorPointOffset(point));
            }
            break;
        // Attacks and pings need an entity, so a click on empty space does nothing for them here,
        // though OnEntityClicked still ends the mode.
        default:
            break;
    }
}

// Tries attack, ability, move and rally point in that order and returns the first that applies.
// The cursor and the click both ask here, which keeps the cursor true to what the click will do.
// The slot is written only when the answer is UseAbility.
UserActionMode::Enum UserInterface::GetRightClickMode(Entity* pTarget, int* pAbilitySlot) const
{
    const Galaxy* const pGalaxy = m_pEnvironment->GetGalaxy();
    Entity* const pRepresentative = GetRepresentativeEntity(pTarget);
    if (pRepresentative == nullptr || pGalaxy == nullptr || pGalaxy->GetPlayerSystem().GetActivePlayer() == nullptr)
    {
        return UserActionMode::None;
    }
    EntityList entities;
    m_pSelection->GetSelectedEntitiesForFilter(SelectionFilter::Attackers, entities);
    if (m_pActions->CanAnyAttackTarget(entities, pRepresentative, false, false))
    {
        return UserActionMode::Attack;
    }
    const Entity* const pUser = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::AbilityUsers);
    // Abilities are considered only when the user and the target share an orbit body. The lowest
    // slot that accepts the target wins.
    if (pUser != nullptr && IChild::GetEntityOrbitBody(pUser) == IChild::GetEntityOrbitBody(pRepresentative))
    {
        for (int slot = 0; slot < IAbilityContainer::GetNumAbilities(); ++slot)
        {
            if (m_pActions->CanRightClickAbilityTarget(pUser, slot, pRepresentative))
            {
                if (pAbilitySlot != nullptr)
                {
                    *pAbilitySlot = slot;
                }
                return UserActionMode::UseAbility;
            }
        }
    }
    // The list still holds the attackers from above; without clearing it they could be judged as
    // movers too.
    entities.Clear();
    m_pSelection->GetSelectedEntitiesForFilter(SelectionFilter::Movers, entities);
    if (m_pActions->CanAnyMoveToTarget(entities, pRepresentative, false))
    {
        return UserActionMode::Move;
    }
    if (m_pActions->CanSetRallyPointByRightClick())
    {
        return UserActionMode::SetRallyPoint;
    }
    return UserActionMode::None;
}

void UserInterface::PerformRightClick(Entity* pEntity)
{
    EntityList targets;
    GetClickTargets(pEntity, targets);
    // The first target settles the mode for the whole group. For a fleet with a leader that is the
    // leader, because GetClickTargets puts it in front.
    Entity* const pFirst = targets.Size() > 0 ? *targets.Begin() : pEntity;
    // Stays -1 unless the mode comes back as UseAbility, the one case that reads it.
    int slot = -1;
    const UserActionMode::Enum mode = GetRightClickMode(pFirst, &slot);
    Entity* const pTarget = GetRepresentativeEntity(pFirst);
    switch (mode)
    {
        case UserActionMode::Attack:
            // Only an attack is given the whole group; the other orders go to the one
            // representative entity. An empty list means a plain entity was clicked, or a group
            // without members.
            if (targets.Size() > 0)
            {
                m_pActions->AttackTargets(targets);
            }
            else
            {
                m_pActions->AttackTarget(pTarget);
            }
            break;
        case UserActionMode::UseAbility:
            m_pActions->UseAbilityOnTarget(m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::AbilityUsers),
                                           slot, pTarget);
            break;
        case UserActionMode::Move:
            m_pActions->MoveToTarget(pTarget);
            break;
        case UserActionMode::SetRallyPoint:
            m_pActions->SetRallyPoint(pTarget);
            break;
        default:
            break;
    }
}

void UserInterface::PerformRightClickOnSpace()
{
    const UserActionMode::Enum mode = GetMode();
    Entity* const pBody = GetReferenceOrbitBody();
    // A pending mode other than Move ignores the right click and stays pending. The camera also
    // has to be near the reference body, or no order is given.
    if ((mode != UserActionMode::None && mode != UserActionMode::Move) || pBody == nullptr ||
        !IsCameraNearOrbitBody(pBody))
    {
        return;
    }
    // Selected movers claim the click even if no usable point is found, so it never turns into a
    // rally point by accident.
    if (m_pSelection->GetFirstEntityForFilter(SelectionFilter::Movers) != nullptr)
    {
        const CursorPoint point = ComputeCursorPoint(UserActionMode::Move, pBody);
        if (point.isPointInSpace && point.pReference != nullptr)
        {
            m_pActions->MoveToPoint(point.pReference, GetCursorPointOffset(point));
        }
        return;
    }
    if (m_pActions->CanSetRallyPointByRightClick())
    {
        const CursorPoint point = ComputeCursorPoint(UserActionMode::SetRallyPoint, pBody);
        if (point.isPointInSpace && point.pReference != nullptr)
        {
            m_pActions->SetRallyPointAtPoint(point.pReference, GetCursorPointOffset(point));
        }
        return;
    }
    // Neither movers nor a rally point can take the click, so it cancels a pending move.
    m_pActions->SetActionMode(UserActionMode::None);
}

// Alt selects by type, Shift toggles this one entity, and a plain click replaces the selection.
// Entities without a user interface part cannot be selected here.
void UserInterface::SelectSingleEntity(Entity* pEntity)
{
    if (pEntity->GetIUserInterfacePtr() == nullptr)
    {
        return;
    }
    if (m_pEnvironment->IsAltDown())
    {
        SelectSameType(pEntity);
        return;
    }
    if (m_pEnvironment->IsShiftDown())
    {
        if (m_pSelection->IsSelected(pEntity))
        {
            m_pSelection->Remove(pEntity);
        }
        else
        {
            m_pSelection->Add(pEntity);
        }
        return;
    }
    const EntityList& selected = m_pSelection->GetSelectedEntities();
    // Clicking the one entity already selected moves the camera to it, so a second click works as
    // a focus. With several selected, the click first narrows the selection to this entity.
    if (selected.Size() == 1 && *selected.Begin() == pEntity)
    {
        m_pEnvironment->ZoomToEntity(pEntity);
        return;
    }
    m_pSelection->SelectOnly(pEntity);
}

// Selects the active player's entities of the same type around the clicked entity's orbit body.
// The checks come before the selection is cleared, so an Alt click on a foreign entity changes
// nothing.
void UserInterface::SelectSameType(Entity* pEntity)
{
    Entity* const pBody = IChild::GetEntityOrbitBody(pEntity);
    if (!IPlayerOwned::IsEntityOwnedByActivePlayer(pEntity) || pBody == nullptr || pBody->GetIParentPtr() == nullptr)
    {
        return;
    }
    const bool isToggle = m_pEnvironment->IsShiftDown();
    if (!isToggle)
    {
        m_pSelection->SelectOnly(nullptr);
    }
    EntityList present;
    pBody->GetIParentPtr()->CollectDescendantsOutsideWells(present, false);
    const EntityDefName& type = pEntity->GetEntityDef()->GetName();
    for (EntityList::ConstIterator i = present.Begin(); i != present.End(); ++i)
    {
        Entity* const pOther = *i;
        if (!IPlayerOwned::IsEntityOwnedByActivePlayer(pOther) || !(pOther->GetEntityDef()->GetName() == type))
        {
            continue;
        }
        // With Shift each match is flipped on its own: if two of five are selected, the other
        // three are selected afterwards and those two are not.
        if (isToggle && m_pSelection->IsSelected(pOther))
        {
            m_pSelection->Remove(pOther);
        }
        else
        {
            m_pSelection->Add(pOther);
        }
    }
}

// Builds the group that is really meant from the list, then applies it by one of three ways:
// toggled with Shift, focused if it is already the whole selection, or put in place of the
// selection.
void UserInterface::SelectList(const EntityList& entities, bool useGroupClasses)
{
    EntityList overlap;
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        if (m_pSelection->IsSelected(*i))
        {
            overlap.PushBack(*i);
        }
    }
    // A limit is set only when some of the list is selected already and its lowest class differs
    // from that of the whole list. With 2 for the selected part and 0 for the list, the limit is
    // 2; with equal classes it stays NO_CLASS.
    int classLimit = GroupSelection::NO_CLASS;
    if (overlap.Size() > 0 && GroupSelection::GetLowestClass(overlap) != GroupSelection::GetLowestClass(entities))
    {
        classLimit = GroupSelection::GetLowestClass(overlap);
    }
    GroupSelection group;
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        // Clicks on fleets and clouds go through the classes, while hot key groups pass false and
        // are taken whole, so the limit has no effect on them.
        if (useGroupClasses)
        {
            group.Add(*i, classLimit);
        }
        else
        {
            group.AddUnfiltered(*i);
        }
    }
    const EntityList& members = group.GetEntities();
    if (m_pEnvironment->IsShiftDown())
    {
        for (EntityList::ConstIterator i = members.Begin(); i != members.End(); ++i)
        {
            if (m_pSelection->IsSelected(*i))
            {
                m_pSelection->Remove(*i);
            }
            else
            {
                m_pSelection->Add(*i);
            }
        }
        return;
    }
    // Equal sizes plus every member being selected mean the same set, as long as the group holds
    // no entity twice. An empty group never matches, so recalling one without Shift clears the
    // selection.
    bool isSameAsSelection = members.Size() > 0 && members.Size() == m_pSelection->GetSelectedEntities().Size();
    for (EntityList::ConstIterator i = members.Begin(); isSameAsSelection && i != members.End(); ++i)
    {
        isSameAsSelection = m_pSelection->IsSelected(*i);
    }
    if (isSameAsSelection)
    {
        FocusCameraOnSelection();
        return;
    }
    m_pSelection->SelectOnly(nullptr);
    for (EntityList::ConstIterator i = members.Begin(); i != members.End(); ++i)
    {
        m_pSelection->Add(*i);
    }
}

// Gives the members behind a cloud or fleet and an empty list for anything else, null included.
// Callers read the empty list as a single entity, so a plain entity must not be put into it.
void UserInterface::GetClickTargets(const Entity* pEntity, EntityList& targets)
{
    targets.Clear();
    if (const IPipCloud* const pCloud = pEntity != nullptr ? pEntity->GetIPipCloudPtr() : nullptr)
    {
        targets = pCloud->GetEntities();
        return;
    }
    const IFleet* const pFleet = pEntity != nullptr ? pEntity->GetIFleetPtr() : nullptr;
    if (pFleet == nullptr)
    {
        // Placeholder: an empire-window entry gives its stack here, with the empire window.
        return;
    }
    // The leader goes first because PerformRightClick judges the group by its first entry. The
    // loop below skips it so that it is not listed twice.
    Entity* const pLeader = pFleet->GetLeader();
    if (pLeader != nullptr)
    {
        targets.PushBack(pLeader);
    }
    const EntityList& members = pFleet->GetShips();
    for (EntityList::ConstIterator i = members.Begin(); i != members.End(); ++i)
    {
        if (*i != pLeader)
        {
            targets.PushBack(*i);
        }
    }
}

// The result can be null for a valid entity, namely for an empty cloud or a fleet without a
// leader, so callers have to test it. A plain entity comes back unchanged.
Entity* UserInterface::GetRepresentativeEntity(Entity* pEntity)
{
    if (const IPipCloud* const pCloud = pEntity != nullptr ? pEntity->GetIPipCloudPtr() : nullptr)
    {
        const EntityList& entities = pCloud->GetEntities();
        return entities.Size() > 0 ? *entities.Begin() : nullptr;
    }
    if (pEntity != nullptr && pEntity->GetIFleetPtr() != nullptr)
    {
        return pEntity->GetIFleetPtr()->GetLeader();
    }
    return pEntity;
}

void UserInterface::MapHotKeyGroup(int group)
{
    ASSERT_TEXT(group >= 0, L"i >= 0");
    ASSERT_TEXT(group < HOT_KEY_GROUP_COUNT, L"i < MAX_SIZE");
    // The asserts report a bad index, and this test keeps it from reaching the array where asserts
    // do not stop the program.
    if (group < 0 || group >= HOT_KEY_GROUP_COUNT)
    {
        return;
    }
    EntityList& members = m_HotKeyGroups[group];
    members.Clear();
    const EntityList& selected = m_pSelection->GetSelectedEntities();
    for (EntityList::ConstIterator i = selected.Begin(); i != selected.End(); ++i)
    {
        // Orbit bodies are kept whoever owns them, other entities only if the active player does.
        // A selected enemy ship is therefore left out, and a selection of nothing else empties the
        // group.
        if ((*i)->GetIOrbitBodyPtr() != nullptr || IPlayerOwned::IsEntityOwnedByActivePlayer(*i))
        {
            members.PushBack(*i);
        }
    }
}

// An index out of range is ignored. Since SelectList does the work, recalling a group that is
// already the selection moves the camera to it, and Shift toggles its members.
void UserInterface::SelectHotKeyGroup(int group)
{
    if (group >= 0 && group < HOT_KEY_GROUP_COUNT)
    {
        // A copy: selecting may make the group forget an entity.
        const EntityList members(m_HotKeyGroups[group]);
        SelectList(members, false);
    }
}

// Must get the ships as they were before the newcomer joined, because a group counts as the fleet
// only if both hold the same ships. For a fleet of A and B, a group of A and B gains C, while one
// of A, B and D does not. Only the first matching group grows.
void UserInterface::AddFleetNewcomerToHotKeyGroup(const EntityList& fleetShips, Entity* pShip)
{
    for (EntityList& members : m_HotKeyGroups)
    {
        bool isFleet = members.Size() == fleetShips.Size() && members.Size() > 0;
        for (EntityList::ConstIterator i = fleetShips.Begin(); isFleet && i != fleetShips.End(); ++i)
        {
            isFleet = members.Contains(*i);
        }
        if (isFleet)
        {
            members.PushBack(pShip);
            return;
        }
    }
}

const EntityList& UserInterface::GetHotKeyGroup(int group) const
{
    ASSERT_TEXT(group >= 0, L"i >= 0");
    ASSERT_TEXT(group < HOT_KEY_GROUP_COUNT, L"i < MAX_SIZE");
    // The result is a reference, so a bad index has to give some list; it gives group 0.
    return m_HotKeyGroups[group >= 0 && group < HOT_KEY_GROUP_COUNT ? group : 0];
}

// The blocks carry no group number, so a group is known by its position alone. Load and Save have
// to walk the groups in the same order, and changing how many there are changes the saved layout.
void UserInterface::SavedHotKeyGroups::Load(Archive& archive)
{
    for (EntityList& group : groups)
    {
        group.Clear();
        ArchivableEntityPtrList<EntityList> list(&group);
        archive.ReadBlock(L"HotKeyGroup", list);
    }
}

void UserInterface::SavedHotKeyGroups::Save(Archive& archive) const
{
    for (const EntityList& group : groups)
    {
        const ArchivableEntityPtrList<EntityList> list(&group);
        archive.WriteBlock(L"HotKeyGroup", list);
    }
}

// Without local state the groups are emptied, not left out, so Save still writes one block per
// group and the layout stays the same.
void UserInterface::GetSavedHotKeyGroups(bool isLocalStateArchived, SavedHotKeyGroups& saved) const
{
    for (int group = 0; group < HOT_KEY_GROUP_COUNT; ++group)
    {
        saved.groups[group].Clear();
        if (isLocalStateArchived)
        {
            saved.groups[group] = m_HotKeyGroups[group];
        }
    }
}

// Replaces what each group held before, so nothing from the earlier game survives, and keeps the
// saved order of the members.
void UserInterface::RestoreHotKeyGroups(const SavedHotKeyGroups& saved)
{
    for (int group = 0; group < HOT_KEY_GROUP_COUNT; ++group)
    {
        EntityList& members = m_HotKeyGroups[group];
        members.Clear();
        for (EntityList::ConstIterator i = saved.groups[group].Begin(); i != saved.groups[group].End(); ++i)
        {
            // A member the save names but the loaded galaxy lacks is left out; each member once.
            if (*i != nullptr && !members.Contains(*i))
            {
                members.PushBack(*i);
            }
        }
    }
}

// Prefers the sub-selected entity and falls back to the first selected one. With nothing selected
// the camera stays where it is.
void UserInterface::FocusCameraOnSelection()
{
    Entity* pEntity = m_pSelection->GetSubSelectedEntity();
    const EntityList& selected = m_pSelection->GetSelectedEntities();
    if (pEntity == nullptr && selected.Size() > 0)
    {
        pEntity = *selected.Begin();
    }
    if (pEntity != nullptr)
    {
        m_pEnvironment->ZoomToEntity(pEntity);
    }
}

// Drops each reference to the entity held here and tells the action system to do the same, as its
// pending state names entities too. The pointer is only compared, so it has to be passed while the
// entity's address is still its own.
void UserInterface::ForgetEntity(const Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return;
    }
    m_pActions->ForgetEntity(pEntity);
    // The addresses are listed so that one loop can clear them all. A new member that points to an
    // entity has to be added here, or it would dangle.
    Entity** const fields[] = {
        &m_pEntityUnderCursor,        &m_pEntityUnderCursorDown, &m_pEntityUnderCursorForZoomToCursor,
        &m_pEntityUnderCursorForHUD,  &m_pClosestScreenEntity,   &m_LastCursorPoint.pActor,
        &m_LastCursorPoint.pReference};
    for (Entity** ppField : fields)
    {
        if (*ppField == pEntity)
        {
            *ppField = nullptr;
        }
    }
    m_BandBoxedEntities.Remove(pEntity);
    // The list holds non-const pointers, hence the cast; the entity itself is not changed.
    m_InfoCardEntities.TryRemove(const_cast<Entity*>(pEntity));
    for (EntityList& members : m_HotKeyGroups)
    {
        EntityList::Iterator i = members.Begin();
        while (i != members.End())
        {
            // Erasing makes the iterator invalid, so the loop goes on from the one Erase returns
            // and steps forward itself only when nothing was erased.
            i = *i == pEntity ? members.Erase(i) : ++i;
        }
    }
}

} // namespace Yarv
