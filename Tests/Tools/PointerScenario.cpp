/*
 * Plays a scripted session of pointer work against the running game and judges the outcome: it
 * backs the camera away until a fleet turns into icons, drags a band box over some of them,
 * right-clicks an enemy with the boxed ships selected, then strafes the camera from the window's
 * edge. The session is a state machine advanced once per Play call, with a frame counter that the
 * waiting steps reset and read. A pointer move goes through PointAt, which parks the machine in a
 * waiting step and resumes only if the game's cursor arrived. The box chosen from the icons also
 * fixes which ships the selection and the attack command must name. A failed check ends the run
 * with its reason, and reaching the last check ends it as passed.
 */
#include "Tests/Tools/PointerScenario.h"

#include "Engine/Core/Settings.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/CommandVector.h"
#include "Kt/Command/Types/SetCapitalShipsAttackTargetCommand.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/VisibilitySystem.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/ReferencePicture.h"
#include "Tests/Tools/ScenarioRecordFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Yarv::Testing
{

namespace
{

// Frames the camera is given to settle on its place.
constexpr int POINTER_SETTLE_FRAMES = 60;
// The camera starts this many of its radii from the fleet's largest warship, where the fleet's
// ships are models; it looks at the home planet from this many of the planet's radii for the strafe.
constexpr float POINTER_LEAD_RADII = 8.0f;
constexpr float POINTER_HOME_RADII = 25.0f;
// Frames between two notches of the wheel while zooming out, and the most the zoom may take.
constexpr int POINTER_WHEEL_FRAMES = 8;
// With a notch on each eighth frame, 900 frames allow at most 112 notches (the last at frame 896)
// before the zoom is given up.
constexpr int POINTER_ZOOM_OUT_LIMIT_FRAMES = 900;
// Frames a pointer put somewhere is given to reach the game: the window system tells of a warp
// with the next events, the scripted source with the next input read. Both runs wait as long, so
// that their ticks stay together.
constexpr int POINTER_MOVE_FRAMES = 4;
// Screen pixels kept clear of the window's edges, where the pointer strafes the camera.
constexpr int POINTER_EDGE = 30;
// How far a band box reaches out beyond the icon it starts beside, and how far into it.
constexpr int POINTER_BOX_REACH = 40;
// Together with the reach this makes a box 43 pixels long on the side it is dragged along: 40
// outside the icon and 3 inside it.
constexpr int POINTER_BOX_INSET = 3;
// The enemy battleship appears this far to the right of the fleet's largest ship; the camera
// follows it from this far.
constexpr float POINTER_ENEMY_APART = 1600.0f;
constexpr float POINTER_ENEMY_CAMERA_DISTANCE = 3000.0f;
// Frames the enemy is given to be seen by the local player and drawn where the camera follows it.
constexpr int POINTER_ENEMY_SETTLE_FRAMES = 30;
// Ticks the attack command is given to be executed and taken up by the ships.
constexpr int POINTER_ORDER_TICKS = 60;
// Frames the pointer rests at the window's edge.
constexpr int POINTER_STRAFE_FRAMES = 12;

// Tells whether there is a drawn frame to read back. The device owner is tested before its device
// is asked for, so this can be called headless, where the picture checks are then skipped.
bool IsWindowShown()
{
    return Platform::GetBackend() == Platform::Backend::SDL && g_Core.GetD3D9() != nullptr &&
           g_Core.GetD3D9()->GetDevice() != nullptr;
}

// The viewport's size is turned into a signed int so that margins can be subtracted from it
// without wrapping around on a small view.
int GetViewWidth()
{
    return static_cast<int>(ScriptedGameScenario::GetCamera().GetViewport().width);
}

int GetViewHeight()
{
    return static_cast<int>(ScriptedGameScenario::GetCamera().GetViewport().height);
}

// The upper bounds are exclusive: in a view 1280 wide, x may be 30 to 1249. A view of 60 pixels or
// less in either direction has no place that qualifies.
bool IsAwayFromEdges(int x, int y)
{
    return x >= POINTER_EDGE && y >= POINTER_EDGE && x < GetViewWidth() - POINTER_EDGE &&
           y < GetViewHeight() - POINTER_EDGE;
}

// Ids are kept in the list's own order, with nothing sorted or dropped. The entries are
// dereferenced unchecked, so the list must hold no null pointers.
std::vector<int> GetIds(const EntityList& entities)
{
    std::vector<int> ids;
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        ids.push_back((*i)->GetEntityID());
    }
    return ids;
}

// The same for a plain vector, so that the scenario's own ship lists and the game's lists can be
// turned into ids and compared as text.
std::vector<int> GetIds(const std::vector<Entity*>& entities)
{
    std::vector<int> ids;
    for (const Entity* pEntity : entities)
    {
        ids.push_back(pEntity->GetEntityID());
    }
    return ids;
}

const char* GetCursorKindName(int kind)
{
    // The table is indexed by the cursor kind itself, so it needs one name for each kind below
    // KIND_COUNT, in the same order. A kind added to the cursor needs its name here too, or the
    // lookup would read past the end.
    static const char* const NAMES[] = {"none",
                                        "default",
                                        "attack",
                                        "move",
                                        "use ability",
                                        "module placement",
                                        "right-click attack",
                                        "right-click move",
                                        "focus",
                                        "set rally point",
                                        "ping",
                                        "ally ping attack",
                                        "ally ping defend",
                                        "invalid action"};
    return kind >= 0 && kind < Cursor::KIND_COUNT ? NAMES[kind] : "unknown";
}

} // namespace

struct PointerScenario::State
{
    // The steps are played from top to bottom. Pointing is entered between them by way of PointAt,
    // and PressCorner can come round again when a box's corner turns out to be occupied. Done has
    // no case of its own in Play and falls to the default, which does nothing.
    enum class Step
    {
        Frame,
        Settle,
        ZoomOut,
        IconsSettle,
        PressCorner,
        StartDrag,
        DragHalfway,
        CheckBox,
        CheckSelection,
        EnemySettle,
        CheckHover,
        ReleaseAttack,
        WatchAttack,
        StrafeSettle,
        StrafeBefore,
        StrafeHold,
        Done,
        // Waiting for the pointer to reach the game, then going on with the step after it.
        Pointing,
    };

    explicit State(PointerScenario& scenario) : scenario(scenario) {}

    // Not owned. The scenario holds this state and destroys it with itself, so the reference stays
    // good for as long as the state lives.
    PointerScenario& scenario;
    std::string pictureFolder;
    bool isPictureUpdate = false;
    Step step = Step::Frame;
    // Meaningful only while step is Pointing; PointAt sets it together with the aim.
    Step stepAfterPointing = Step::Done;
    // Play calls since the last reset. Play adds one before the step runs, so a step entered with
    // 0 sees 1 on its first call.
    int frames = 0;
    // The pixel last asked for by PointAt, which the Pointing step compares with the cursor's own
    // position.
    int aimX = 0;
    int aimY = 0;
    Entity* pHome = nullptr;
    // The order matters: GetFleetIcons returns its rectangles in this order, and PlaceBoxes
    // matches ship and icon by index.
    std::vector<Entity*> fleet;
    // Filled by position in PlaceBoxes, so reordering or inserting a field here must be matched
    // there. The rectangle is normalised, left before right and top before bottom, while the press
    // and release corners keep the direction of the drag.
    struct BoxCandidate
    {
        MainViewIconRectangle rectangle;
        int pressX;
        int pressY;
        int releaseX;
        int releaseY;
        // The ships whose icons the rectangle overlaps, in fleet order; a box is kept only if this
        // is not empty.
        std::vector<Entity*> covered;
    };
    std::vector<BoxCandidate> candidates;
    // The next candidate to try. It only moves forward, so a box that was given up is not tried
    // again.
    size_t candidateIndex = 0;
    // A copy of the box being dragged. Its covered ships remain the expected answer for the band
    // box, the selection, the attack command and the ships' orders.
    BoxCandidate box;
    Entity* pEnemy = nullptr;
    // The count of sent commands just before the right click, so that CheckAttack can tell what
    // the click alone added.
    int sentBefore = 0;
    int sentTick = 0;
    GalaxyPosition settledPosition;
    // Where the camera stood before the pointer left the middle of the view; CheckStrafe measures
    // from here.
    GalaxyPosition strafeStart;

    // Moves to Done before reporting, so later Play calls do nothing. It does not interrupt the
    // step that calls it, so callers must return straight after it or they would go on and might
    // overwrite the step.
    void Finish(bool isPassedNow, const char* text)
    {
        step = Step::Done;
        scenario.Finish(isPassedNow, text);
    }

    // Puts the pointer at the window's pixel: in a window by the window system alone, as a tablet
    // or a tool that warps the pointer does; headless, where there is no pointer, the cursor is
    // placed there. The step after is taken once the game has been given the time to learn of it.
    void PointAt(int x, int y, Step next)
    {
        aimX = x;
        aimY = y;
        if (Platform::GetBackend() == Platform::Backend::SDL)
        {
            MoveWindowPointer(x, y);
        }
        else
        {
            Platform::Input::Script::PlaceCursor(x, y);
        }
        // The step is stored rather than entered at once. Resetting the frame count here is what
        // makes the wait start anew for each move, whatever the previous step had counted.
        stepAfterPointing = next;
        frames = 0;
        step = Step::Pointing;
    }

    // The frame just drawn against the picture, or written to it; true when it matches or there is
    // no window. With the cursor, the cursor's picture is laid over the frame where the window system
    // has the pointer, as a player sees it.
    bool CheckPicture(const char* name, const char* what, bool withCursor) const
    {
        // Without a picture folder or a window there is nothing to compare, and the check counts
        // as passed, so the headless run follows the same steps as the windowed one.
        if (pictureFolder.empty() || !IsWindowShown())
        {
            return true;
        }
        std::vector<uint32_t> pixels;
        int width = 0;
        int height = 0;
        if (!g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(pixels, width, height))
        {
            printf("the frame of %s could not be read back\n", what);
            return false;
        }
        // The cursor is painted into the copy that was read back, not onto the screen, so the
        // game's own frame is left as it was.
        if (withCursor && !DrawCursor(pixels, width, height))
        {
            return false;
        }
        const std::string path = pictureFolder + "/" + name;
        // When updating, the picture is written instead of compared and the result says only
        // whether the writing worked. The scenario therefore carries on and can renew its other
        // pictures in the same run.
        if (isPictureUpdate)
        {
            const bool isWritten = ReferencePicture::WritePng(path, pixels, width, height);
            printf("%s: %s\n", isWritten ? "written" : "not written", path.c_str());
            return isWritten;
        }
        // A result of 0 from the comparison means a match; anything else is reported as a
        // difference.
        const bool isMatched = ReferencePicture::Compare(path, pixels, width, height) == 0;
        printf("%s %s its picture\n", what, isMatched ? "matches" : "differs from");
        return isMatched;
    }

    // Lays the cursor's picture over a frame of width by height pixels stored row by row. Returns
    // false, with the pixels untouched, when the picture cannot be read.
    static bool DrawCursor(std::vector<uint32_t>& pixels, int width, int height)
    {
        int pointerX = 0;
        int pointerY = 0;
        Platform::GetCursorScreenPosition(pointerX, pointerY);
        // The window system gives a place on the screen; it is turned, in the same two variables,
        // into a place in the window, which is what the frame's pixels are counted in.
        Platform::ScreenToClient(g_Core.GetWindowHandle(), pointerX, pointerY);
        const int kind = g_Cursor.GetKind();
        std::vector<uint32_t> picture;
        int pictureWidth = 0;
        int pictureHeight = 0;
        if (!Cursor::ReadPicture(Cursor::GetPictureFileName(kind), picture, pictureWidth, pictureHeight))
        {
            printf("the picture of the %s cursor cannot be read\n", GetCursorKindName(kind));
            return false;
        }
        int hotSpotX = 0;
        int hotSpotY = 0;
        Cursor::GetHotSpot(kind, hotSpotX, hotSpotY);
        printf("the window system has the pointer at %d,%d\n", pointerX, pointerY);
        for (int py = 0; py < pictureHeight; ++py)
        {
            for (int px = 0; px < pictureWidth; ++px)
            {
                // The hot spot, not the picture's corner, belongs on the pointer. With the pointer
                // at 400,300 and a hot spot of 5,7 the picture's top left corner lands at 395,293.
                const int x = pointerX - hotSpotX + px;
                const int y = pointerY - hotSpotY + py;
                // Near the frame's borders part of the picture hangs outside. Those pixels are
                // skipped, which keeps the index into the frame within bounds.
                if (x < 0 || y < 0 || x >= width || y >= height)
                {
                    continue;
                }
                const uint32_t source = picture[static_cast<size_t>(py * pictureWidth + px)];
                const uint32_t alpha = source >> 24;
                uint32_t& target = pixels[static_cast<size_t>(y * width + x)];
                uint32_t blended = 0xFF000000u;
                // Blends the three colour channels one byte at a time and leaves the result
                // opaque. The added 127 rounds to the nearest value instead of down: 200 over 100
                // with alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
                for (int shift = 0; shift < 24; shift += 8)
                {
                    const uint32_t s = (source >> shift) & 255u;
                    const uint32_t t = (target >> shift) & 255u;
                    blended |= ((s * alpha + t * (255u - alpha) + 127u) / 255u) << shift;
                }
                target = blended;
            }
        }
        return true;
    }

    // Fills pHome and fleet for the steps that follow. When it returns false it has already ended
    // the scenario, so the caller only has to return.
    bool FindPlaces()
    {
        // The fleet is what a box keeps of the ships at home: the warships.
        pHome = FindHomeFleet(fleet);
        if (pHome == nullptr)
        {
            Finish(false, "the local player has no home planet");
            return false;
        }
        // With a single warship no box could take in some of the fleet and leave the rest out,
        // which is the case PlaceBoxes prefers.
        if (fleet.size() < 2)
        {
            Finish(false, "the home fleet has fewer than two warships");
            return false;
        }
        printf("home planet %d, fleet of %zu warships: %s\n", pHome->GetEntityID(), fleet.size(),
               ScenarioRecordFiles::DescribeIds(GetIds(fleet)).c_str());
        return true;
    }

    // Null for an empty list. Among ships of equal radius the first one wins, because a later ship
    // must be strictly larger to replace it.
    static Entity* GetLargest(const std::vector<Entity*>& ships)
    {
        Entity* pLargest = nullptr;
        for (Entity* pShip : ships)
        {
            if (pLargest == nullptr || ISpatial::GetEntityRadius(pShip) > ISpatial::GetEntityRadius(pLargest))
            {
                pLargest = pShip;
            }
        }
        return pLargest;
    }

    // Whether the main view currently lists the entity among its models. It is a linear search,
    // repeated for each ship by GetFleetIcons.
    static bool IsInMeshList(const Entity* pEntity)
    {
        const VisibilitySystem::EntityPtrList& meshes =
            g_CameraSystem.GetVisibilitySystem(CameraID::MainView).GetMeshList();
        return std::find(meshes.begin(), meshes.end(), pEntity) != meshes.end();
    }

    // The fleet's icons as this frame placed them; false when a warship has no icon this frame or is
    // still drawn as a model.
    bool GetFleetIcons(std::vector<MainViewIconRectangle>& icons) const
    {
        // An icon's rectangle counts only if it was cached for this very frame number; one left
        // from an earlier frame would give a place the icon no longer has.
        const uint32_t frame = g_CameraSystem.GetVisibilitySystem(CameraID::MainView).GetFrameNumber();
        // On true there is exactly one rectangle per warship, in fleet order. On false the list
        // may be only partly filled and must not be used.
        icons.clear();
        for (const Entity* pShip : fleet)
        {
            const MainViewIconVisibility& icon = pShip->GetIMainViewIconPtr()->GetVisibility(0);
            if (!icon.IsCacheValid(frame) || IsInMeshList(pShip))
            {
                return false;
            }
            icons.push_back(icon.GetCachedRectangle(frame));
        }
        return true;
    }

    // Whether anything but the fleet's icons could join a box there: another icon it touches, or a
    // model drawn inside it.
    bool IsAnythingElseInBox(const MainViewIconRectangle& candidate) const
    {
        const VisibilitySystem& visibility = g_CameraSystem.GetVisibilitySystem(CameraID::MainView);
        const uint32_t frame = visibility.GetFrameNumber();
        for (const VisibilitySystem::EntityPtrList* pList :
             {&visibility.GetIconList(), &visibility.GetPlacedIconList()})
        {
            for (const Entity* pEntity : *pList)
            {
                const MainViewIconVisibility& icon = pEntity->GetIMainViewIconPtr()->GetVisibility(0);
                // The fleet's own icons are let through here, since PlaceBoxes decides about those
                // itself.
                if (std::find(fleet.begin(), fleet.end(), pEntity) == fleet.end() && icon.IsCacheValid(frame) &&
                    icon.GetCachedRectangle(frame).Overlaps(candidate.left, candidate.top, candidate.right,
                                                            candidate.bottom))
                {
                    return true;
                }
            }
        }
        // No exception is made for the fleet here. PlaceBoxes gets this far only after
        // GetFleetIcons has found no warship among the models, so whatever is found belongs to
        // something else.
        for (const Entity* pEntity : visibility.GetMeshList())
        {
            int x = 0;
            int y = 0;
            if (GetDrawnPoint(pEntity, x, y) && candidate.Contains(x, y))
            {
                return true;
            }
        }
        return false;
    }

    // Boxes beside one of the fleet's icons that reach a few pixels into it: each covers icons, none
    // of the ships' own places and nothing else; those that cover some of the fleet's icons and not
    // all come first. The box is dragged from its corner away from the icon.
    void PlaceBoxes()
    {
        candidates.clear();
        std::vector<MainViewIconRectangle> icons;
        // If the fleet is not entirely icons this frame, the candidates stay empty and the
        // caller's AimAtNextBox returns false.
        if (!GetFleetIcons(icons))
        {
            return;
        }
        std::vector<BoxCandidate> whole;
        for (const MainViewIconRectangle& icon : icons)
        {
            const int reach = POINTER_BOX_REACH;
            const int inset = POINTER_BOX_INSET;
            // One box per side of the icon: left, right, above, below. For an icon from 100,200 to
            // 120,220 the left box spans 60,200 to 103,220, pressed at 60,200 and released at
            // 103,220. The right box spans 117,200 to 160,220 and is dragged leftwards, from
            // 160,200 to 117,220. The press is thus on the side away from the icon, where a box
            // can start.
            const BoxCandidate sides[] = {
                {{icon.left - reach, icon.top, icon.left + inset, icon.bottom},
                 icon.left - reach,
                 icon.top,
                 icon.left + inset,
                 icon.bottom,
                 {}},
                {{icon.right - inset, icon.top, icon.right + reach, icon.bottom},
                 icon.right + reach,
                 icon.top,
                 icon.right - inset,
                 icon.bottom,
                 {}},
                {{icon.left, icon.top - reach, icon.right, icon.top + inset},
                 icon.left,
                 icon.top - reach,
                 icon.right,
                 icon.top + inset,
                 {}},
                {{icon.left, icon.bottom - inset, icon.right, icon.bottom + reach},
                 icon.left,
                 icon.bottom + reach,
                 icon.right,
                 icon.bottom - inset,
                 {}},
            };
            // Taken by value on purpose: the covered ships are added to the copy, and the array
            // itself is const.
            for (BoxCandidate candidate : sides)
            {
                const MainViewIconRectangle& rectangle = candidate.rectangle;
                // Testing two opposite corners is enough to keep the whole rectangle clear of the
                // edges. That matters because the pointer visits the corners, and near an edge it
                // would strafe the camera and shift the icons.
                if (!IsAwayFromEdges(rectangle.left, rectangle.top) ||
                    !IsAwayFromEdges(rectangle.right, rectangle.bottom) || IsAnythingElseInBox(rectangle))
                {
                    continue;
                }
                bool isPlaceCovered = false;
                for (size_t s = 0; s < fleet.size(); ++s)
                {
                    int x = 0;
                    int y = 0;
                    // A ship whose own drawn point lies in the box rules it out, because the ship
                    // could then be selected by its place and not by its icon. Once one is found,
                    // the remaining points are not looked up.
                    isPlaceCovered = isPlaceCovered || (GetDrawnPoint(fleet[s], x, y) && rectangle.Contains(x, y));
                    if (icons[s].Overlaps(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom))
                    {
                        candidate.covered.push_back(fleet[s]);
                    }
                }
                if (isPlaceCovered || candidate.covered.empty())
                {
                    continue;
                }
                (candidate.covered.size() < fleet.size() ? candidates : whole).push_back(candidate);
            }
        }
        // Boxes over the whole fleet are kept as a fallback. They come last because they cannot
        // show that an uncovered ship is left out.
        candidates.insert(candidates.end(), whole.begin(), whole.end());
    }

    // Puts the pointer at the next box's first corner; false when none is left.
    bool AimAtNextBox()
    {
        if (candidateIndex >= candidates.size())
        {
            return false;
        }
        // The index moves on before the box is tried, so calling this again after an occupied
        // corner gives the next box.
        const BoxCandidate& candidate = candidates[candidateIndex++];
        box = candidate;
        printf("a box from %d,%d to %d,%d covers the icons of %zu of the %zu warships: %s\n", box.rectangle.left,
               box.rectangle.top, box.rectangle.right, box.rectangle.bottom, box.covered.size(), fleet.size(),
               ScenarioRecordFiles::DescribeIds(GetIds(box.covered)).c_str());
        PointAt(box.pressX, box.pressY, Step::PressCorner);
        return true;
    }

    void SpawnEnemy()
    {
        Galaxy& galaxy = g_Game.GetGalaxy();
        // The next player after the local one, wrapping round to 0 after the last. Whether that
        // player really is at war with the local one is checked below, before anything is created.
        const int enemyIndex =
            (galaxy.GetPlayerSystem().GetActivePlayerIndex() + 1) % PlayerSystem::NORMAL_PLAYER_COUNT;
        // The covered ships are never empty for a box that was kept, so this is a ship of the
        // selection, and the enemy appears next to the ships that will be told to attack it.
        Entity* const pLead = GetLargest(box.covered);
        Entity* const pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(enemyIndex);
        if (pLead == nullptr || pPlayer == nullptr ||
            !galaxy.GetPlayerSystem().GetActivePlayer()->GetIPlayerPtr()->IsEnemyPlayerIndex(enemyIndex))
        {
            Finish(false, "no player at war with the local one");
            return;
        }
        pEnemy = galaxy.CreateEntity(EntityDefName(L"CapitalShip_Sorr_Battleship"));
        if (pEnemy == nullptr)
        {
            Finish(false, "the enemy battleship cannot be made");
            return;
        }
        const GalaxyBasis lead = ISpatial::GetEntityBasis(pLead);
        GalaxyBasis basis = lead;
        // Row 0 of the rotation is taken as the ship's right, as CheckStrafe takes it for the
        // camera. The enemy keeps the lead ship's orientation and is moved 1600 units along that
        // axis only.
        basis.position = lead.position + lead.rotation.GetRow(0) * POINTER_ENEMY_APART;
        pEnemy->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        // The enemy is put under the same parent as the lead ship. Place, parent and owner are all
        // set before the created entities are flushed.
        pEnemy->GetIChildPtr()->SetParent(pLead->GetIChildPtr()->GetParent());
        pEnemy->GetIPlayerOwnedPtr()->SetPlayerIndex(enemyIndex, true);
        galaxy.FlushCreatedEntities();
        printf("enemy battleship %d of player %d appears beside ship %d\n", pEnemy->GetEntityID(), enemyIndex,
               pLead->GetEntityID());
        FollowEnemy();
        frames = 0;
        step = Step::EnemySettle;
    }

    // Called again on each frame of the enemy steps, so that the camera's target and distance are
    // renewed while the ship may be moving.
    void FollowEnemy() const { GetController().ZoomToEntity(pEnemy, false, true, POINTER_ENEMY_CAMERA_DISTANCE); }

    // Runs one step per call. Since the count goes up first, a step that waits for 60 frames
    // returns on its first 59 calls and acts on the 60th. A step sets its successor and returns,
    // so the successor starts on the next call.
    void Play()
    {
        ++frames;
        switch (step)
        {
            case Step::Frame:
                if (!FindPlaces())
                {
                    return;
                }
                {
                    // Not null, since FindPlaces has just made sure of at least two warships.
                    Entity* const pLead = GetLargest(fleet);
                    GetController().ZoomToEntity(pLead, false, true,
                                                 POINTER_LEAD_RADII * ISpatial::GetEntityRadius(pLead));
                    frames = 0;
                    step = Step::Settle;
                    return;
                }
            case Step::Settle:
            {
                if (frames < POINTER_SETTLE_FRAMES)
                {
                    return;
                }
                std::vector<MainViewIconRectangle> icons;
                // This must be false here: at least one warship is still without an icon or drawn
                // as a model. Otherwise the next step would succeed without the wheel having done
                // anything.
                if (GetFleetIcons(icons))
                {
                    Finish(false, "the fleet is drawn as icons before the camera backs away");
                    return;
                }
                frames = 0;
                step = Step::ZoomOut;
                return;
            }
            case Step::ZoomOut:
            {
                // The wheel backs the camera away, a notch at a time, until every warship is an icon.
                std::vector<MainViewIconRectangle> icons;
                // Asked before the limit is looked at, so a fleet that becomes icons on the last
                // permitted frame still counts.
                if (GetFleetIcons(icons))
                {
                    printf("the fleet's warships are icons from %.0f away\n", GetController().GetDistanceToTarget());
                    frames = 0;
                    step = Step::IconsSettle;
                    return;
                }
                if (frames > POINTER_ZOOM_OUT_LIMIT_FRAMES)
                {
                    Finish(false, "the fleet's warships never became icons as the camera backed away");
                    return;
                }
                if (frames % POINTER_WHEEL_FRAMES == 0)
                {
                    Platform::Input::Script::RollWheel(-1.0f);
                }
                return;
            }
            case Step::IconsSettle:
                // The boxes are worked out once, in screen pixels, and used over the many frames
                // of the drag. The camera must therefore have come to rest, or the icons would
                // slide out from under them.
                if (frames < POINTER_SETTLE_FRAMES)
                {
                    return;
                }
                PlaceBoxes();
                if (!AimAtNextBox())
                {
                    Finish(false, "no band box fits over the fleet's icons alone");
                }
                return;
            case Step::PressCorner:
                // A press on an entity picks it rather than starting a box: the next box is tried.
                if (Entity* const pUnder = g_UserInterface.GetEntityUnderCursor())
                {
                    printf("entity %d lies under the box's corner\n", pUnder->GetEntityID());
                    // No button has been pressed yet at this point, so the next box can be tried
                    // without undoing anything.
                    if (!AimAtNextBox())
                    {
                        Finish(false, "every band box over the fleet's icons starts on an entity");
                    }
                    return;
                }
                // The press is read before the pointer moves on.
                Platform::Input::Script::PressMouseButton(0);
                step = Step::StartDrag;
                return;
            case Step::StartDrag:
                // The drag goes through the middle before the far corner, so the box is seen to
                // grow in two moves. From 60,200 to 103,220 the stop is at 81,210, the division
                // dropping the half.
                PointAt((box.pressX + box.releaseX) / 2, (box.pressY + box.releaseY) / 2, Step::DragHalfway);
                return;
            case Step::DragHalfway:
                PointAt(box.releaseX, box.releaseY, Step::CheckBox);
                return;
            case Step::CheckBox:
            {
                // This frame was drawn with the button held at the box's far corner.
                const std::string held =
                    ScenarioRecordFiles::DescribeIds(GetIds(g_UserInterface.GetBandBoxedEntities().GetEntities()));
                printf("the band box holds %s while dragged\n", held.c_str());
                // The box must still be active as well as hold the right ships; the ids are
                // compared in the text form that is also printed.
                if (!g_UserInterface.IsBandBoxActive() || held != ScenarioRecordFiles::DescribeIds(GetIds(box.covered)))
                {
                    Finish(false, "the band box does not hold the ships whose icons it covers");
                    return;
                }
                if (!CheckPicture(BAND_BOX_PICTURE, "the band box over the fleet's icons", false))
                {
                    Finish(false, "the band box over the fleet's icons does not match its picture");
                    return;
                }
                // Released only after the ships and the picture have been checked, since both need
                // the box still being dragged.
                Platform::Input::Script::ReleaseMouseButton(0);
                frames = 0;
                step = Step::CheckSelection;
                return;
            }
            case Step::CheckSelection:
            {
                const std::string selected =
                    ScenarioRecordFiles::DescribeIds(GetIds(g_Selection.GetSelectedEntities()));
                printf("the band box selected %s\n", selected.c_str());
                // The selection is read one Play call after the release and compared with the
                // ships the box was expected to cover, not with what the box held on screen.
                if (selected != ScenarioRecordFiles::DescribeIds(GetIds(box.covered)))
                {
                    Finish(false, "the band box did not select exactly the ships whose icons it covers");
                    return;
                }
                SpawnEnemy();
                return;
            }
            case Step::EnemySettle:
            {
                FollowEnemy();
                if (frames < POINTER_ENEMY_SETTLE_FRAMES)
                {
                    return;
                }
                int x = 0;
                int y = 0;
                // The margin matters as much as being drawn: a pointer resting close to the edge
                // would strafe the camera during the hover.
                if (!GetDrawnPoint(pEnemy, x, y) || !IsAwayFromEdges(x, y))
                {
                    Finish(false, "the enemy battleship is not drawn on the screen");
                    return;
                }
                PointAt(x, y, Step::CheckHover);
                return;
            }
            case Step::CheckHover:
            {
                FollowEnemy();
                Entity* const pUnder = g_UserInterface.GetEntityUnderCursor();
                const int kind = g_Cursor.GetKind();
                printf("over the enemy at %d,%d: entity %d, the %s cursor\n", g_Cursor.GetX(), g_Cursor.GetY(),
                       pUnder != nullptr ? pUnder->GetEntityID() : -1, GetCursorKindName(kind));
                // Checked before the cursor's kind, so that a pointer that missed the ship is
                // reported as such and not as a wrong cursor.
                if (pUnder != pEnemy)
                {
                    Finish(false, "the enemy battleship is not under the pointer");
                    return;
                }
                if (kind != Cursor::KIND_RIGHT_CLICK_ATTACK)
                {
                    Finish(false, "the pointer over the enemy with ships selected does not show the attack cursor");
                    return;
                }
                // The game may know the right cursor kind while the window system still shows
                // another picture, so with a window the shown picture is compared as well.
                if (IsWindowShown() && Platform::GetShownCursorPicture() != g_Cursor.GetPicture(kind))
                {
                    Finish(false, "the window system does not show the attack cursor's picture");
                    return;
                }
                if (!CheckPicture(ATTACK_CURSOR_PICTURE, "the attack cursor over the enemy", true))
                {
                    Finish(false, "the attack cursor over the enemy does not match its picture");
                    return;
                }
                // Must be read before the press, or a command sent by the click would already be
                // in the count and the difference would be 0.
                sentBefore = ScenarioRecordFiles::CountSentCommands();
                Platform::Input::Script::PressMouseButton(1);
                step = Step::ReleaseAttack;
                return;
            }
            case Step::ReleaseAttack:
                FollowEnemy();
                Platform::Input::Script::ReleaseMouseButton(1);
                // The wait for the order is measured in game ticks from the release, not in
                // frames, because commands are executed by the simulation.
                sentTick = g_TimeSystem.GetTick();
                step = Step::WatchAttack;
                return;
            case Step::WatchAttack:
                FollowEnemy();
                if (g_TimeSystem.GetTick() < sentTick + POINTER_ORDER_TICKS)
                {
                    return;
                }
                // On failure CheckAttack has already ended the scenario, so there is nothing more
                // to do here.
                if (CheckAttack())
                {
                    // The camera looks at the home planet again, the pointer in the middle of the view.
                    GetController().ZoomToEntity(pHome, false, true,
                                                 POINTER_HOME_RADII * ISpatial::GetEntityRadius(pHome));
                    // The middle of the view is far from the edges, so nothing strafes the camera
                    // while it settles on the planet.
                    PointAt(GetViewWidth() / 2, GetViewHeight() / 2, Step::StrafeSettle);
                }
                return;
            case Step::StrafeSettle:
                if (frames < POINTER_SETTLE_FRAMES)
                {
                    return;
                }
                settledPosition = GetCamera().GetPosition();
                frames = 0;
                step = Step::StrafeBefore;
                return;
            case Step::StrafeBefore:
            {
                // A few frames more with the pointer in the middle: the camera stands still.
                if (frames < POINTER_MOVE_FRAMES)
                {
                    return;
                }
                const float drift =
                    GalaxyPosition::DifferenceBySector(settledPosition, GetCamera().GetPosition()).GetLength();
                printf("with the pointer in the middle the camera drifts %.2f\n", drift);
                if (!CheckPicture(STRAFE_BEFORE_PICTURE, "the view before the edge strafe", false))
                {
                    Finish(false, "the view before the edge strafe does not match its picture");
                    return;
                }
                // Taken before the pointer is sent to the edge. The camera may already strafe
                // during the frames PointAt waits, and that movement belongs to the measurement.
                strafeStart = GetCamera().GetPosition();
                // The last pixel column, 1279 in a view 1280 wide, at half height, so that only
                // the right edge is touched and not the top or bottom.
                PointAt(GetViewWidth() - 1, GetViewHeight() / 2, Step::StrafeHold);
                return;
            }
            case Step::StrafeHold:
                if (frames < POINTER_STRAFE_FRAMES)
                {
                    return;
                }
                CheckStrafe();
                return;
            case Step::Pointing:
                if (frames < POINTER_MOVE_FRAMES)
                {
                    return;
                }
                // The cursor must be on the exact pixel. The later steps rely on this, since a box
                // corner or an enemy missed by a few pixels would fail there with a misleading
                // reason.
                if (g_Cursor.GetX() != aimX || g_Cursor.GetY() != aimY)
                {
                    printf("the pointer was put at %d,%d; the cursor is at %d,%d\n", aimX, aimY, g_Cursor.GetX(),
                           g_Cursor.GetY());
                    Finish(false, "the cursor did not follow the pointer to where it was put");
                    return;
                }
                frames = 0;
                step = stepAfterPointing;
                return;
            default:
                return;
        }
    }

    // Exactly one command went out since the right click: the attack naming the selected ships and
    // the enemy; it was executed and the ships now head for the enemy.
    bool CheckAttack()
    {
        const CommandSystem& commands = g_Game.GetCommandSystem();
        // Counts commands of whatever kind, so a click that sent something besides the attack is
        // noticed too.
        const int sent = ScenarioRecordFiles::CountSentCommands() - sentBefore;
        const SetCapitalShipsAttackTargetCommand* pAttack = nullptr;
        int attackCount = 0;
        // Goes through the whole record, not just what came after the click. An attack command
        // sent earlier in the run would therefore also make the count differ from 1.
        for (int i = 0; i < commands.GetClumpCount(); ++i)
        {
            const CommandVector& clump = commands.GetClump(i).commands;
            for (int c = 0; c < clump.Size(); ++c)
            {
                if (clump[c]->GetCommandId() == CommandID::SET_CAPITAL_SHIPS_ATTACK_TARGET)
                {
                    // The cast rests on the command id tested just above, which stands for this
                    // one command type.
                    pAttack = static_cast<const SetCapitalShipsAttackTargetCommand*>(clump[c]);
                    ++attackCount;
                }
            }
        }
        const int executed = commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_ATTACK_TARGET);
        printf("the right click sent %d commands; the record holds %d attack commands, %d executed\n", sent,
               attackCount, executed);
        // Passing this guarantees that pAttack was set, which the code below needs before it reads
        // the command.
        if (sent != 1 || attackCount != 1 || executed != 1)
        {
            Finish(false, "the right click did not send exactly one attack command that executed");
            return false;
        }
        std::vector<int> attackers;
        for (EntityIDList::ConstIterator i = pAttack->attackerIDs.Begin(); i != pAttack->attackerIDs.End(); ++i)
        {
            attackers.push_back(*i);
        }
        std::vector<int> targets;
        for (EntityIDList::ConstIterator i = pAttack->targetIDs.Begin(); i != pAttack->targetIDs.End(); ++i)
        {
            targets.push_back(*i);
        }
        printf("the attack command from player %d names ships %s and targets %s\n", pAttack->GetSenderPlayerIndex(),
               ScenarioRecordFiles::DescribeIds(attackers).c_str(), ScenarioRecordFiles::DescribeIds(targets).c_str());
        // Three things must hold: the attackers are the boxed ships, the targets are the enemy and
        // nothing else, and the sender is the local player.
        if (ScenarioRecordFiles::DescribeIds(attackers) != ScenarioRecordFiles::DescribeIds(GetIds(box.covered)) ||
            targets != std::vector<int>{pEnemy->GetEntityID()} ||
            pAttack->GetSenderPlayerIndex() != g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex())
        {
            Finish(false, "the attack command does not name the boxed ships and the enemy");
            return false;
        }
        for (const Entity* pShip : box.covered)
        {
            const IOrder* const pOrder = pShip->GetIOrderPtr();
            // A ship without an order interface counts as having no target and so fails the
            // comparison, as the enemy is never null here.
            const Entity* const pTarget = pOrder != nullptr ? pOrder->GetLastOrderTarget() : nullptr;
            if (pTarget != pEnemy)
            {
                printf("ship %d's last order target: %d\n", pShip->GetEntityID(),
                       pTarget != nullptr ? pTarget->GetEntityID() : -1);
                Finish(false, "a boxed ship was not ordered to attack the enemy");
                return false;
            }
        }
        return true;
    }

    // The camera went to the right, as the view shows it, and not up or down.
    void CheckStrafe()
    {
        const Vector3 moved = GalaxyPosition::DifferenceBySector(strafeStart, GetCamera().GetPosition());
        // The camera's own axes are used, so that right and up mean what the view shows, however
        // the camera is turned in the galaxy.
        const Matrix33& rotation = GetCamera().GetBasis().rotation;
        const float right = Vector3::GetDot(moved, rotation.GetRow(0));
        const float up = Vector3::GetDot(moved, rotation.GetRow(1));
        const float distance = GetController().GetDistanceToTarget();
        printf("with the pointer at the right edge the camera moved %.1f right and %.1f up (%.1f from its target)\n",
               right, up, distance);
        // The movement must exceed a twentieth of the distance to the target, and the vertical
        // part must stay below a tenth of the sideways one. At a distance of 2000 the camera must
        // move more than 100 to the right; at 150 to the right it may stray less than 15 up or
        // down. Written as negated comparisons, the test also fails if a value is not a number.
        if (!(right > 0.05f * distance) || !(std::fabs(up) < 0.1f * right))
        {
            Finish(false, "the pointer at the window's right edge did not strafe the camera to the right");
            return;
        }
        if (!CheckPicture(STRAFE_AFTER_PICTURE, "the view after the edge strafe", false))
        {
            Finish(false, "the view after the edge strafe does not match its picture");
            return;
        }
        Finish(true, "icons were band-boxed, the attack cursor showed over an enemy and the edge strafed the camera, "
                     "all by pointer moves");
    }
};

// The state receives a reference to a scenario still being constructed, which works because its
// constructor only stores it. The base class is already complete by then.
PointerScenario::PointerScenario(FakeClock& clock, const char* commandsPath, const char* checkSumsPath)
    : ScriptedGameScenario(clock, commandsPath, checkSumsPath), m_pState(std::make_unique<State>(*this))
{
}

// Defined here, where State is a complete type, because the owning pointer needs the full type to
// delete it.
PointerScenario::~PointerScenario() = default;

// The folder must not be null, since it is copied into a string. It has to be set before the first
// picture check; left empty, the picture checks pass without comparing anything.
void PointerScenario::SetPictureFolder(const char* folder, bool isUpdate)
{
    m_pState->pictureFolder = folder;
    m_pState->isPictureUpdate = isUpdate;
}

bool PointerScenario::ChooseSettings()
{
    // What a player has: icons for what is far, the screen's edges strafing.
    Settings::SetBool(SettingIndex::ShowMainViewIcons, true);
    // Both settings carry later steps: without icons the zoom would run into its frame limit, and
    // without edge strafing the camera would not move in the last check.
    Settings::SetBool(SettingIndex::EnableAutoStrafe, true);
    return true;
}

// Headless, the base class's placement is all that happens. With a window the real pointer follows
// it to the same start position, so both kinds of run begin with the cursor in one place.
void PointerScenario::PlaceStartCursor()
{
    // In a window the pointer is put there too, where it may already be.
    ScriptedGameScenario::PlaceStartCursor();
    if (Platform::GetBackend() == Platform::Backend::SDL)
    {
        MoveWindowPointer(START_CURSOR_X, START_CURSOR_Y);
    }
}

// One call counts as one frame in the state's waits, so this must be called once per frame for the
// frame counts to mean what they say.
void PointerScenario::Play()
{
    m_pState->Play();
}

} // namespace Yarv::Testing
