/*
 * Drives the interface of the main view with cursor positions, button events and modifier flags,
 * then reads back what was picked, selected, ordered, marked or shown. The fixture builds a small
 * galaxy, points the main camera at three own ships, and wires cursor, selection, action system
 * and interface together. Two test environments close the loop: one feeds keys, settings and game
 * time to the interface, the other notes commands on their way to the game. Picks and marks are
 * read after a frame, since the interface works from what the cameras have just drawn. Commands
 * take effect only in simulation ticks, which separates a click from its result.
 */
#include "Kt/Core/UserInterface.h"

#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Primatives/Ray.h"
#include "Engine/Platform/Window.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"
#include "Kt/Command/Types/MoveToRallyPointCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/GroupSelection.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Galaxy/SpatialSystem.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace UserInterfaceTesting
{

// The test's own camera system, keyboard modifiers and game.
class ViewEnvironment : public UserInterface::Environment
{
public:
    // Keeps references, so the camera system and the game must outlive this object. The fixture
    // deletes it in TearDown, while both still exist.
    ViewEnvironment(CameraSystem& cameras, Game& game) : m_Cameras(cameras), m_Game(game) {}

    // The camera getters ask the camera system on each call and keep no pointer of their own, so
    // the interface works with the same cameras the tests move.
    GalaxyCamera* GetMainCamera() const override { return &m_Cameras.GetGalaxyCamera(CameraID::MainView); }
    CameraController* GetMainCameraController() const override { return &m_Cameras.GetMainCameraController(); }
    const VisibilitySystem* GetMainVisibility() const override
    {
        return &m_Cameras.GetVisibilitySystem(CameraID::MainView);
    }
    const Galaxy* GetGalaxy() const override { return &m_Game.GetGalaxy(); }
    bool IsAltDown() const override { return isAltDown; }
    bool IsCtrlDown() const override { return isCtrlDown; }
    bool IsShiftDown() const override { return isShiftDown; }
    bool IsFrontEndActive() const override { return isFrontEndActive; }
    // Only notes the request and moves no camera. A test that needs the camera on an entity has to
    // tell the controller itself.
    void ZoomToEntity(Entity* pEntity) override { zoomedTo.push_back(pEntity); }
    // Pans and zooms as text ("h-1", "v+1", "in", "out"), in the order they came.
    void PanCamera(bool isHorizontal, float amount) override
    {
        // The amount is cut to a whole number and its sign written apart: -1.0 across gives "h-1".
        // A fraction such as 0.5 would read as 0, and zero counts as "+".
        cameraMoves.push_back(std::string(isHorizontal ? "h" : "v") + (amount < 0.0f ? "-" : "+") +
                              std::to_string(static_cast<int>(Math::Abs(amount))));
    }
    // The amount is dropped, so a zoom can be checked for its direction but not for its strength.
    void ZoomCamera(bool isZoomIn, float) override { cameraMoves.push_back(isZoomIn ? "in" : "out"); }
    bool IsInputDown(UserInputID::Enum id) const override
    {
        return std::find(heldInputs.begin(), heldInputs.end(), id) != heldInputs.end();
    }
    bool IsCameraKeyControlBlocked() const override { return isCameraKeyControlBlocked; }
    bool IsAutoStrafeEnabled() const override { return isAutoStrafeEnabled; }
    // The edge cases of the strafing test count on this width: in a view 800 wide, x = 2 and x =
    // 798 strafe while 3 and 797 do not.
    int GetAutoStrafeAreaSize() const override { return 2; }
    bool IsShowInfoCardsOn() const override { return isShowInfoCardsOn; }
    bool IsShowTacticalGridOn() const override { return isShowTacticalGridOn; }
    bool IsShowGravWellOn() const override { return isShowGravWellOn; }
    float GetGameTime() const override { return gameTime; }

    bool isAltDown = false;
    bool isCtrlDown = false;
    bool isShiftDown = false;
    bool isFrontEndActive = false;
    bool isCameraKeyControlBlocked = false;
    bool isAutoStrafeEnabled = false;
    bool isShowInfoCardsOn = false;
    bool isShowTacticalGridOn = false;
    bool isShowGravWellOn = false;
    // Stands still until a test sets it, so the times noted for a change can be compared exactly.
    float gameTime = 0.0f;
    // A test assigns the whole set of held keys. Nothing takes a key out again by itself, so a key
    // stays held over later frames until the test replaces or clears the list.
    std::vector<UserInputID::Enum> heldInputs;
    std::vector<Entity*> zoomedTo;
    std::vector<std::string> cameraMoves;

private:
    CameraSystem& m_Cameras;
    Game& m_Game;
};

// The fields of one move command.
struct RecordedMove
{
    // Stays -1 until a command fills it in, so an empty record names no entity that was ordered.
    int targetID = -1;
    bool useTargetOffset = false;
    Vector3 targetOffset;
    int moverCount = 0;
};

// Copies the fields the tests check out of three kinds of command, then hands each command to the
// game's own command system, so recording does not change what the game does.
class MoveRecorder : public UserActionSystem::Environment
{
public:
    explicit MoveRecorder(Game& game) : m_Game(game) {}

    void SendCommand(Command& command) override
    {
        // The fields are copied by value, so a record stays readable once the command itself is
        // gone. Of the movers only their number is kept.
        if (const auto* pMove = dynamic_cast<const SetCapitalShipsMoveToTargetCommand*>(&command))
        {
            moves.push_back(
                RecordedMove{pMove->targetID, pMove->useTargetOffset, pMove->targetOffset, pMove->moverIDs.Size()});
        }
        else if (const auto* pModule = dynamic_cast<const AddRemovePlanetModuleCommand*>(&command))
        {
            // The position is noted for this command type as such; the record does not say whether
            // a module was to be added or removed.
            modulePositions.push_back(pModule->pos);
        }
        else if (const auto* pRally = dynamic_cast<const MoveToRallyPointCommand*>(&command))
        {
            rallies.push_back(RecordedMove{pRally->targetID, pRally->useTargetOffset, pRally->targetOffset, 0});
        }
        // Stands outside the chain above, so commands of other types reach the game too, without a
        // record. Their effects show only after simulation ticks have run.
        m_Game.GetCommandSystem().SendCommand(command);
    }
    void PostGameEvent(GameEventType::Enum, const wchar_t*) override {}
    // The Shift that the tests switch is the one in ViewEnvironment, which the interface reads.
    // The action system sees Shift as up throughout.
    bool IsShiftDown() const override { return false; }
    // This index decides who is who in the fixture: ships made for player 0 are the local player's
    // own, those made for player 1 are enemies.
    int GetLocalPlayerIndex() const override { return 0; }
    bool IsPlayingBackRecord() const override { return false; }

    // Grows over the whole test in the order of sending, so a second click is checked at index 1
    // and not at 0.
    std::vector<RecordedMove> moves;
    std::vector<GalaxyPosition> modulePositions;
    // The rally points set, as moves of no movers.
    std::vector<RecordedMove> rallies;

private:
    Game& m_Game;
};

// Three of the local player's battleships in a row, an enemy above them, and a camera 400 units
// before them that looks along +z, high above their home planet; the game's own camera system draws them.
class UserInterfaceTest : public Testing::MovementTest
{
protected:
    // Away from the harness's own bodies at the origin.
    static constexpr float BASE_X = 250000.0f;
    // Near enough for the ships to be drawn as models.
    static constexpr float SPACING = 150.0f;
    // The camera's distance from the row of ships. It is split in SetUp into the place of the
    // camera's target and the distance kept from that target.
    static constexpr float CAMERA_DISTANCE = 400.0f;

    // Works in a fixed order: the base class makes the game, then come the bodies and ships, then
    // the wiring, then the camera, and last a first frame, which needs the others.
    void SetUp() override
    {
        MovementTest::SetUp();
        // The interface runs only in a game whose frames reach a screen: its galaxy keeps what
        // drawing reads, such as the sensors' list of what may be drawn.
        GetGalaxy().GetSpatialSystem().SetIsDrawn(true);
        // The home sits at BASE_X and the neighbour 60000 units further along x. That gap is what
        // lets tests treat the neighbour as a body the camera is not at.
        m_pHome = CreateWell(L"Planet_Barren", Vector3(BASE_X, 0.0f, 0.0f));
        m_pNeighbour = CreateWell(L"Planet_Barren", Vector3(BASE_X + 60000.0f, 0.0f, 0.0f));
        // The home's star, far behind the camera.
        m_pStar = CreateWell(L"Star_Yellow", Vector3(BASE_X, 0.0f, -60000.0f));
        // The home needs a star above it, because the reference body is found as the nearest body
        // of the nearest star.
        m_pHome->GetIChildPtr()->SetParent(m_pStar);
        Connect(m_pHome, m_pNeighbour);
        for (int i = 0; i < 3; ++i)
        {
            // The positions are offsets from the home: for i = 0, 1, 2 x is -150, 0 and 150 at a
            // height of 2000. Index order is therefore left to right on the screen.
            m_Ships.push_back(CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome,
                                         Vector3(-SPACING + SPACING * static_cast<float>(i), 2000.0f, 0.0f)));
        }
        // At 2150 the enemy is straight above the middle ship. The camera looks from 2075, halfway
        // between them, so both are in view.
        m_pEnemy = CreateShip(L"CapitalShip_Halden_Battleship", 1, m_pHome, Vector3(0.0f, 2000.0f + SPACING, 0.0f));
        for (Entity* pEntity : std::vector<Entity*>{m_pHome, m_Ships[0], m_Ships[1], m_Ships[2], m_pEnemy})
        {
            pEntity->GetIRenderPtr()->ResetBasis();
        }
        // The action system gets its environment and its selection before it starts to listen, so
        // no selection change reaches it half wired.
        m_pActionEnvironment = new MoveRecorder(m_Game);
        m_Actions.SetEnvironment(m_pActionEnvironment);
        m_Actions.SetSelection(&m_Selection);
        m_Selection.SetListener(&m_Actions);
        m_pEnvironment = new ViewEnvironment(m_Cameras, m_Game);
        m_Interface.SetEnvironment(m_pEnvironment);
        m_Interface.SetSelection(&m_Selection);
        m_Interface.SetActions(&m_Actions);
        m_Interface.SetCursor(&m_Cursor);
        // The fixed cursor positions in the tests depend on this size: (2, 2) and (798, 598) are
        // near opposite corners, and y = 560 or 598 is near the lower edge.
        Platform::GfxViewport viewport;
        viewport.width = 800;
        viewport.height = 600;
        m_Cameras.SetViewport(CameraID::MainView, viewport);
        m_Cameras.StartUp(m_Game.GetWindowDefs(), GetGalaxy());
        CameraController& controller = m_Cameras.GetMainCameraController();
        controller.ResetAngles();
        controller.SetDistanceToTarget(100.0f);
        // The target is set at z = 100 - 400 = -300 and the camera keeps 100 behind it, which puts
        // the camera at z = -400. Its height is 2000 + 150 / 2 = 2075.
        GalaxyBasis target;
        target.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 0.0f)) +
                          Vector3(BASE_X, 2000.0f + SPACING / 2.0f, 100.0f - CAMERA_DISTANCE);
        controller.SetTargetBasis(target);
        // Gives the tests a drawn frame to begin with, so lists of drawn entities and screen
        // positions can be read before the cursor has moved.
        Frame();
    }

    // Lets the interface and the selection drop the fixture's entities while these still exist,
    // and runs the base class's part last. A test that creates further entities has to make the
    // interface forget them itself, as only the ships, the enemy and the home are handled here.
    void TearDown() override
    {
        for (const Entity* pShip : m_Ships)
        {
            m_Interface.ForgetEntity(pShip);
        }
        m_Interface.ForgetEntity(m_pEnemy);
        m_Interface.ForgetEntity(m_pHome);
        // The last frame drawn is still open at this point, so it is ended before the camera
        // system shuts down.
        m_Cameras.EndFrame();
        m_Cameras.ShutDown();
        // The listener is still connected, so the action system hears of the emptied selection. It
        // must be cut off before the deletes below, because its environment goes with them.
        m_Selection.SelectOnly(nullptr);
        // The last sub-selected entity is let go by a call of its own, after the selection has
        // been emptied.
        m_Selection.OnEntityReleased(m_Selection.GetLastSubSelectedEntity());
        m_Selection.SetListener(nullptr);
        delete m_pEnvironment;
        delete m_pActionEnvironment;
        MovementTest::TearDown();
    }

    // One drawn frame and the interface's steps in the frame's order.
    void Frame()
    {
        // Ends the frame before, which stays open between calls so that tests can read its lists.
        // In SetUp this runs before a first update, when there is no frame to end.
        m_Cameras.EndFrame();
        m_Cameras.Update(GetGalaxy(), 0, 0.0f);
        // Runs after the camera update because picking relies on what this frame drew: an icon
        // placed in an earlier frame no longer counts. The cursor query comes last and supplies
        // the entity under the cursor.
        m_Interface.Update();
        m_Interface.UpdateCursorQuery();
    }

    // The camera stands far behind the row of ships, high above the home planet's plane, so that
    // the lower edge of the view looks onto empty space in the plane.
    void StepCameraBack()
    {
        // Moves only the target and leaves the distance to it alone, so the camera ends up about
        // 12100 units before the row at the same height of 2075.
        GalaxyBasis target;
        target.position =
            GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 0.0f)) + Vector3(BASE_X, 2000.0f + SPACING / 2.0f, -12000.0f);
        m_Cameras.GetMainCameraController().SetTargetBasis(target);
        Frame();
    }

    // Runs a whole frame, so the pick and the band box fit the new position on return. A bare
    // SetPosition leaves both as the last frame had them.
    void MoveCursorTo(int x, int y)
    {
        m_Cursor.SetPosition(x, y);
        Frame();
    }

    // Sets the button's state as well as sending the event, since the interface also reads held
    // buttons in its update, as it does to stop edge strafing while the right button is down.
    void Press(int button)
    {
        m_Cursor.SetInputState(button, Cursor::InputState::Down);
        m_Interface.OnCursorDown(button);
    }

    // Sends the release down both paths, box first, whatever the box path answers. The interface
    // itself has to remember that a release ended a box, or the second call would count as a
    // click.
    void Release(int button)
    {
        m_Cursor.SetInputState(button, Cursor::InputState::Up);
        // No window takes the release here, so the click path follows the band box's.
        m_Interface.OnBandBoxCursorUp(button);
        m_Interface.OnCursorUp(button);
    }

    // A failed assertion returns from this helper only. The test is marked as failed but goes on
    // with whatever x and y hold.
    void ScreenPoint(const Entity* pEntity, int& x, int& y)
    {
        ASSERT_TRUE(m_Cameras.GetGalaxyCamera(CameraID::MainView)
                        .ProjectPositionToScreen(ISpatial::GetEntityPosition(pEntity), x, y));
    }

    // Copies in the selection's own order, so comparing with a plain list also checks the order.
    // Tests that do not care about it sort both sides first.
    std::vector<Entity*> Selected() const
    {
        std::vector<Entity*> selected;
        const EntityList& list = m_Selection.GetSelectedEntities();
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            selected.push_back(*i);
        }
        return selected;
    }

    static std::vector<Entity*> ToVector(const EntityList& list)
    {
        std::vector<Entity*> entities;
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            entities.push_back(*i);
        }
        return entities;
    }

    // Members are destroyed in reverse order, so the interface goes first, then the action system,
    // and the selection and cursor they were given outlive them.
    CameraSystem m_Cameras;
    Cursor m_Cursor;
    Selection m_Selection;
    UserActionSystem m_Actions;
    UserInterface m_Interface;
    // Owned by the fixture through the plain pointer: made in SetUp and deleted in TearDown. The
    // interface and the action system must not be used after that.
    ViewEnvironment* m_pEnvironment = nullptr;
    MoveRecorder* m_pActionEnvironment = nullptr;
    Entity* m_pHome = nullptr;
    Entity* m_pNeighbour = nullptr;
    Entity* m_pStar = nullptr;
    Entity* m_pEnemy = nullptr;
    std::vector<Entity*> m_Ships;
};

} // namespace UserInterfaceTesting

using UserInterfaceTesting::UserInterfaceTest;

// Goes round in a circle: the camera turns a ship's position into a pixel, and the pick at that
// pixel has to lead back to the same ship.
TEST_F(UserInterfaceTest, EachShipProjectedToTheScreenIsPickedBackAndEmptySpaceIsNothing)
{
    const std::vector<Entity*>& drawn = m_Cameras.GetVisibilitySystem(CameraID::MainView).GetMeshList();
    for (Entity* pShip : m_Ships)
    {
        // A ship drawn as an icon would be picked in another context, so the checks below make
        // sense only for ships in the list of models.
        ASSERT_NE(std::find(drawn.begin(), drawn.end(), pShip), drawn.end()) << "the camera draws every ship";
        int x = 0;
        int y = 0;
        ScreenPoint(pShip, x, y);
        MoveCursorTo(x, y);
        EXPECT_EQ(m_Interface.GetEntityUnderCursor(), pShip) << x << "," << y;
        EXPECT_EQ(m_Interface.GetPickContext(), EntityUnderCursorContext::MainViewMesh);
        EXPECT_EQ(m_Interface.GetEntityForZoomToCursor(), pShip);
        EXPECT_EQ(m_Interface.GetClosestScreenEntity(), pShip);
    }
    // A corner of the screen: no model under it, though one is still nearest for the camera.
    MoveCursorTo(2, 2);
    EXPECT_EQ(m_Interface.GetEntityUnderCursor(), nullptr);
    // The nearest entity on the screen is asked for separately from the pick, so it is found even
    // where the pick is empty.
    EXPECT_NE(m_Interface.GetClosestScreenEntity(), nullptr);
}

// The same click means two things: on a ship not yet selected it selects, on the selected ship it
// asks for a zoom and leaves the selection as it is.
TEST_F(UserInterfaceTest, ALeftClickOnAShipSelectsItAndASecondClickOnlyZoomsToIt)
{
    int x = 0;
    int y = 0;
    ScreenPoint(m_Ships[1], x, y);
    MoveCursorTo(x, y);
    Press(0);
    // The limit holds for each axis and not for the length of the path: 5 by 5 pixels is about 7.1
    // in a straight line and still a click, while 6 along x alone is a drag.
    MoveCursorTo(x + 5, y - 5);
    Release(0);
    EXPECT_EQ(Selected(), (std::vector<Entity*>{m_Ships[1]})) << "5 pixels on each axis is still a click";
    EXPECT_TRUE(m_pEnvironment->zoomedTo.empty());

    MoveCursorTo(x, y);
    Press(0);
    Release(0);
    EXPECT_EQ(Selected(), (std::vector<Entity*>{m_Ships[1]}));
    EXPECT_EQ(m_pEnvironment->zoomedTo, (std::vector<Entity*>{m_Ships[1]}));

    // 6 pixels is a drag: nothing is clicked, so the selection stays.
    MoveCursorTo(2, 2);
    Press(0);
    // Only the cursor moves, with no frame between, so the interface first meets the 6 pixels at
    // the release. The box would be 6 wide and 0 high.
    m_Cursor.SetPosition(8, 2);
    Release(0);
    EXPECT_EQ(Selected(), (std::vector<Entity*>{m_Ships[1]}));
    // A click on empty space clears it.
    Press(0);
    Release(0);
    EXPECT_TRUE(Selected().empty());
}

// Checks the box twice on its way: its contents while the button is held, then the selection made
// from them on release.
TEST_F(UserInterfaceTest, ABandBoxSelectsExactlyTheShipsInsideAndOwnWarshipsBeatAnEnemy)
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int xEnemy = 0;
    int yEnemy = 0;
    ScreenPoint(m_Ships[0], x0, y0);
    ScreenPoint(m_Ships[1], x1, y1);
    ScreenPoint(m_Ships[2], x2, y2);
    ScreenPoint(m_pEnemy, xEnemy, yEnemy);
    // The row runs left to right on the screen, and y grows downwards, so a smaller y is higher
    // up. The box corners below rely on both.
    ASSERT_LT(x0, x1);
    ASSERT_LT(x1, x2);
    ASSERT_LT(yEnemy, y1) << "the enemy stands above the row";

    // Around the first two ships and the enemy above them, starting on empty space in the top-left
    // corner: the enemy gives way to the local player's warships.
    const int boxRight = (x1 + x2) / 2;
    // With its right side midway between the second and third ship and its bottom 60 pixels under
    // the row, the box from (2, 2) takes in two own ships and the enemy but not the third ship.
    const int boxBottom = y1 + 60;
    MoveCursorTo(2, 2);
    ASSERT_EQ(m_Interface.GetEntityUnderCursor(), nullptr);
    Press(0);
    MoveCursorTo(boxRight, boxBottom);
    EXPECT_TRUE(m_Interface.IsBandBoxActive());
    EXPECT_EQ(m_Interface.GetEntityUnderCursor(), nullptr) << "nothing is under the cursor during a band box";
    EXPECT_EQ(ToVector(m_Interface.GetBandBoxedEntities().GetEntities()),
              (std::vector<Entity*>{m_Ships[0], m_Ships[1]}));
    Release(0);
    EXPECT_EQ(Selected(), (std::vector<Entity*>{m_Ships[0], m_Ships[1]}));
    EXPECT_TRUE(m_pEnvironment->zoomedTo.empty()) << "the release that ends a box is no click";

    // Over the whole screen, the row and the enemy above it: the local player's warships win.
    MoveCursorTo(2, 2);
    Press(0);
    MoveCursorTo(798, 598);
    EXPECT_EQ(ToVector(m_Interface.GetBandBoxedEntities().GetEntities()),
              (std::vector<Entity*>{m_Ships[0], m_Ships[1], m_Ships[2]}));
    Release(0);
    EXPECT_EQ(Selected().size(), 3u);

    // Shift and a box over ships that are all selected takes them out again.
    m_pEnvironment->isShiftDown = true;
    MoveCursorTo(2, 2);
    Press(0);
    MoveCursorTo(boxRight, boxBottom);
    Release(0);
    EXPECT_EQ(Selected(), (std::vector<Entity*>{m_Ships[2]}));
    m_pEnvironment->isShiftDown = false;

    // A box 2 pixels wide is no band box: its release is a click on empty space.
    MoveCursorTo(100, 100);
    Press(0);
    // The box is 2 wide and 40 high: its height does not make up for its width, so the narrow side
    // alone rules it out.
    MoveCursorTo(102, 140);
    EXPECT_FALSE(m_Interface.IsBandBoxActive());
    // The answer tells whether a box took the release. False leaves the release to the click path.
    EXPECT_FALSE(m_Interface.OnBandBoxCursorUp(0));
}

// The release that ends a box is no click, but the clicks after it are: a right click orders the
// ships the box selected, and a left click selects again.
TEST_F(UserInterfaceTest, TheClicksAfterABandBoxCountAsClicks)
{
    // A box has to leave a mark that its release is no click. If that mark outlived the release it
    // would swallow the next click, so both buttons are tried after a box.
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    ScreenPoint(m_Ships[1], x1, y1);
    ScreenPoint(m_Ships[2], x2, y2);
    MoveCursorTo(2, 2);
    Press(0);
    MoveCursorTo((x1 + x2) / 2, y1 + 60);
    Release(0);
    ASSERT_EQ(Selected(), (std::vector<Entity*>{m_Ships[0], m_Ships[1]}));
    EXPECT_TRUE(m_pActionEnvironment->moves.empty()) << "the release that ends a box gives no order";

    MoveCursorTo(x2, y2);
    ASSERT_EQ(m_Interface.GetEntityUnderCursor(), m_Ships[2]);
    Press(1);
    Release(1);
    ASSERT_EQ(m_pActionEnvironment->moves.size(), 1u) << "the right click after a box orders the boxed ships";
    EXPECT_EQ(m_pActionEnvironment->moves[0].targetID, m_Ships[2]->GetEntityID());
    // The two movers are the boxed ships. The third ship is only the target and was not in the
    // selection.
    EXPECT_EQ(m_pActionEnvironment->moves[0].moverCount, 2);

    // Another box, then a left click on a ship: the click selects the ship alone.
    MoveCursorTo(2, 2);
    Press(0);
    MoveCursorTo((x1 + x2) / 2, y1 + 60);
    Release(0);
    MoveCursorTo(x2, y2);
    Press(0);
    Release(0);
    EXPECT_EQ(Selected(), (std::vector<Entity*>{m_Ships[2]}));
}

// A ship joining a fleet goes into the first hot-key group that names exactly the fleet's ships,
// whatever their order there; a group holding more, and a later group, are left as they were.
TEST_F(UserInterfaceTest, TheFirstHotKeyGroupNamingAFleetTakesTheShipThatJoinsIt)
{
    // Fills the selection in the given order and stores it as the group, so the order of the list
    // passed in is the order kept in the group.
    auto map = [this](int group, const std::vector<Entity*>& ships)
    {
        m_Selection.SelectOnly(nullptr);
        for (Entity* pShip : ships)
        {
            m_Selection.Add(pShip);
        }
        m_Interface.MapHotKeyGroup(group);
    };
    // Group 2 comes first but holds a ship too many, 5 holds the fleet in the other order, and 7
    // holds the same ships but comes later. Only 5 may change.
    map(2, {m_Ships[0], m_Ships[1], m_Ships[2]});
    map(5, {m_Ships[1], m_Ships[0]});
    map(7, {m_Ships[0], m_Ships[1]});
    m_Selection.SelectOnly(nullptr);
    // The fleet is listed without the newcomer, as groups are compared with the ships it had
    // before the new one joined.
    EntityList fleetShips;
    fleetShips.PushBack(m_Ships[0]);
    fleetShips.PushBack(m_Ships[1]);
    Entity* const pNewcomer = CreateShip(L"Frigate_Halden_Light", 0, m_pHome, Vector3(0.0f, 3000.0f, 0.0f));

    // Indexed by the group's number, so most entries stay empty; only 2, 5 and 7 are filled and
    // compared.
    std::vector<Entity*> before[10];
    for (int group : {2, 5, 7})
    {
        before[group] = ToVector(m_Interface.GetHotKeyGroup(group));
    }
    ASSERT_EQ(before[5].size(), 2u);
    m_Interface.AddFleetNewcomerToHotKeyGroup(fleetShips, pNewcomer);
    // The newcomer is expected at the end of the group, behind the ships that were there.
    before[5].push_back(pNewcomer);
    for (int group : {2, 5, 7})
    {
        EXPECT_EQ(ToVector(m_Interface.GetHotKeyGroup(group)), before[group]) << group;
    }
    // Made by this test alone, so the fixture's TearDown does not know it. It is forgotten here
    // before the game is torn down.
    m_Interface.ForgetEntity(pNewcomer);
}

// Tests the rule on its own, without cursor or box: entities are offered one after another and
// only those of the highest class met so far stay.
TEST_F(UserInterfaceTest, GroupClassesKeepTheBestKindOfEntity)
{
    struct Case
    {
        const char* name;
        std::vector<Entity*> offered;
        std::vector<Entity*> kept;
    };
    // In the first two cases the lesser entity is offered first, so a better one must throw out
    // what was already kept: the planet of class 3 yields to ships of class 11, and the enemy of
    // class 2 yields to the planet.
    const Case cases[] = {
        {"warships beat the planet", {m_pHome, m_Ships[0], m_Ships[1]}, {m_Ships[0], m_Ships[1]}},
        {"the planet beats an enemy ship", {m_pEnemy, m_pHome}, {m_pHome}},
        {"an enemy ship alone", {m_pEnemy}, {m_pEnemy}},
        {"the same planet once", {m_pHome, m_pHome, m_pNeighbour}, {m_pHome, m_pNeighbour}},
    };
    for (const Case& c : cases)
    {
        GroupSelection group;
        for (Entity* pEntity : c.offered)
        {
            // Offered without a limit, so only the classes of the entities decide.
            group.Add(pEntity, GroupSelection::NO_CLASS);
        }
        EXPECT_EQ(ToVector(group.GetEntities()), c.kept) << c.name;
    }
    EXPECT_EQ(GroupSelection::GetEntityClass(m_Ships[0]), 11);
    EXPECT_EQ(GroupSelection::GetEntityClass(m_pEnemy), 2);
    EXPECT_EQ(GroupSelection::GetEntityClass(m_pHome), 3);
    // A class limit keeps out what is not below it.
    GroupSelection limited;
    // The limit itself is excluded. With 3, the own ship (11) and the planet (3) stay out and the
    // enemy (2) gets in.
    limited.Add(m_Ships[0], 3);
    limited.Add(m_pHome, 3);
    limited.Add(m_pEnemy, 3);
    EXPECT_EQ(ToVector(limited.GetEntities()), (std::vector<Entity*>{m_pEnemy}));
}

// A right click becomes either an entity to move to or, over empty space at a well, the well's
// body together with an offset from it. The recorded offset flag tells the two apart.
TEST_F(UserInterfaceTest, ARightClickOnSpaceNearAWellMovesToAPointInItAndOnAShipMovesToTheShip)
{
    // Selected directly and not by a click, so a fault in clicking to select cannot upset what is
    // tested here.
    m_Selection.Add(m_Ships[0]);
    ASSERT_EQ(m_Interface.GetReferenceOrbitBody(), m_pHome) << "the nearest star's nearest body";
    // 2000 units above a planet whose camera distance is 60 times its radius: at the well, so empty
    // space under the cursor is a point in the well's ring.
    ASSERT_TRUE(m_Interface.IsCameraNearOrbitBody(m_pHome));
    MoveCursorTo(2, 2);
    Press(1);
    Release(1);
    ASSERT_EQ(m_pActionEnvironment->moves.size(), 1u);
    EXPECT_EQ(m_pActionEnvironment->moves[0].targetID, m_pHome->GetEntityID());
    EXPECT_TRUE(m_pActionEnvironment->moves[0].useTargetOffset);

    int x = 0;
    int y = 0;
    ScreenPoint(m_Ships[2], x, y);
    MoveCursorTo(x, y);
    Press(1);
    Release(1);
    ASSERT_EQ(m_pActionEnvironment->moves.size(), 2u);
    EXPECT_EQ(m_pActionEnvironment->moves[1].targetID, m_Ships[2]->GetEntityID());
    EXPECT_FALSE(m_pActionEnvironment->moves[1].useTargetOffset);
    EXPECT_EQ(Selected(), (std::vector<Entity*>{m_Ships[0]})) << "a right click never selects";
}

// Sets the switches, the stored elevation and the mode, and checks the height of the plane for
// each case. For moves it goes on to find the cursor's point and checks it against the pick ray.
TEST_F(UserInterfaceTest, TheCursorPointLiesOnTheBodysPlaneRaisedByItsElevationWhereTheSwitchesAllowIt)
{
    m_Selection.Add(m_Ships[0]);
    StepCameraBack();
    ASSERT_TRUE(m_Interface.IsCameraNearOrbitBody(m_pHome));
    IOrbitBody& home = *m_pHome->GetIOrbitBodyPtr();
    Galaxy& galaxy = GetGalaxy();
    // The elevation and its flag are what gets stored on the body. The height is what has to come
    // out once the switches, the mode and the flag have had their say.
    struct Case
    {
        const char* name;
        bool isMoveElevationOn;
        bool isModuleElevationOn;
        UserActionMode::Enum mode;
        bool isAltDown;
        float elevation;
        bool isElevationActive;
        float height;
    };
    const Case cases[] = {
        {"a move aims at the raised plane", true, false, UserActionMode::Move, false, 300.0f, true, 300.0f},
        {"and at a lowered one", true, true, UserActionMode::Move, false, -450.0f, true, -450.0f},
        {"a cleared flag reads as no elevation", true, true, UserActionMode::Move, false, 300.0f, false, 0.0f},
        {"both switches off: flat", false, false, UserActionMode::Move, false, 300.0f, true, 0.0f},
        {"the module switch alone leaves moves flat", false, true, UserActionMode::Move, false, 300.0f, true, 0.0f},
        {"rally points follow the move switch", true, false, UserActionMode::SetRallyPoint, false, 200.0f, true,
         200.0f},
        {"placement follows the module switch", false, true, UserActionMode::PlacePlanetModule, false, 200.0f, true,
         200.0f},
        {"the move switch alone leaves placement flat", true, false, UserActionMode::PlacePlanetModule, false, 200.0f,
         true, 0.0f},
        {"no mode and no grid: flat", true, true, UserActionMode::None, false, 300.0f, true, 0.0f},
        {"no mode with Alt showing the grid", true, true, UserActionMode::None, true, 300.0f, true, 300.0f},
        {"attacks never aim at a plane", true, true, UserActionMode::Attack, false, 300.0f, true, 0.0f},
        {"pings never rise", true, true, UserActionMode::Ping, true, 300.0f, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        galaxy.SetElevationSwitches(c.isMoveElevationOn, c.isModuleElevationOn);
        home.SetMoveHeight(c.isElevationActive, c.elevation);
        m_pEnvironment->isAltDown = c.isAltDown;
        EXPECT_EQ(m_Interface.GetPlaneHeight(m_pHome, c.mode), c.height) << c.name;
        // The remaining checks need a point in space, which is worked out here for moves only. For
        // the other modes the plane's height is the whole check.
        if (c.mode != UserActionMode::Move)
        {
            continue;
        }
        // The middle column near the lower edge, where the camera that was moved back looks down
        // onto the planet's plane.
        MoveCursorTo(400, 560);
        ASSERT_EQ(m_Interface.GetEntityUnderCursor(), nullptr) << c.name;
        const CursorPoint point = m_Interface.ComputeCursorPoint(c.mode, m_pHome);
        ASSERT_TRUE(point.isPointInSpace) << c.name;
        ASSERT_EQ(point.pReference, m_pHome) << c.name;
        EXPECT_EQ(point.height, c.height) << c.name;
        // The point is where the cursor's ray meets the raised plane.
        Ray ray;
        ASSERT_TRUE(m_Interface.GetPickRay(400, 560, ray));
        // The pick ray is given relative to the camera's position, so the point is taken relative
        // to the camera before the two are compared.
        const Vector3 fromCamera = GalaxyPosition::DifferenceBySector(
            m_Cameras.GetGalaxyCamera(CameraID::MainView).GetPosition(), UserInterface::GetCursorPointPosition(point));
        const Vector3 up = IRender::GetEntityBasis(m_pHome, true).rotation.GetUp();
        const Vector3 fromHome = UserInterface::GetCursorPointOffset(point);
        // The part of the offset along the body's up axis is the height over its plane, whatever
        // the distance to the side.
        EXPECT_NEAR(Vector3::GetDot(fromHome, up), c.height, 0.01f) << c.name;
        // For a direction of length one the length of this cross product is the point's distance
        // from the ray. The limit grows with the distance to the camera: at 12000 units the point
        // may be 12 off.
        const Vector3 across = Vector3::GetCross(ray.m_Direction, fromCamera - ray.m_Origin);
        EXPECT_LT(across.GetLength(), fromCamera.GetLength() * 0.001f) << c.name << ": off the cursor's ray";
    }
    m_pEnvironment->isAltDown = false;
    galaxy.SetElevationSwitches(true, true);
    home.SetMoveHeight(false, 0.0f);
}

// Runs through what can call for the two displays, one at a time, and asks about a body at the
// camera and a distant one in the same state.
TEST_F(UserInterfaceTest, TheTacticalGridAndTheGravityWellShowForTheBodyTheCameraIsAt)
{
    struct Case
    {
        const char* name;
        UserActionMode::Enum mode;
        bool isAltDown;
        bool isGridKeyHeld;
        bool isGridSettingOn;
        bool isWellSettingOn;
        bool isHomeSelected;
        bool isGridShown;
        bool isWellShown;
    };
    // In this table the well is shown wherever the grid is, while the last two rows show the well
    // without the grid.
    const Case cases[] = {
        {"nothing asks for them", UserActionMode::None, false, false, false, false, false, false, false},
        {"a pending move", UserActionMode::Move, false, false, false, false, false, true, true},
        {"a pending placement", UserActionMode::PlacePlanetModule, false, false, false, false, false, true, true},
        {"a pending ping", UserActionMode::Ping, false, false, false, false, false, false, false},
        {"an ally ping with Alt", UserActionMode::PingAllyAttack, true, false, false, false, false, true, true},
        {"the grid key", UserActionMode::None, false, true, false, false, false, true, true},
        {"the grid setting", UserActionMode::None, false, false, true, false, false, true, true},
        {"the well setting shows the well alone", UserActionMode::None, false, false, false, true, false, false, true},
        {"a selected body shows its well alone", UserActionMode::None, false, false, false, false, true, false, true},
    };
    for (const Case& c : cases)
    {
        m_Selection.SelectOnly(c.isHomeSelected ? m_pHome : nullptr);
        // Set after the selection has changed, because the action system listens to the selection
        // and a later change could reach a mode that is already set.
        m_Actions.SetActionMode(c.mode);
        m_pEnvironment->isAltDown = c.isAltDown;
        m_pEnvironment->heldInputs.clear();
        if (c.isGridKeyHeld)
        {
            m_pEnvironment->heldInputs.push_back(UserInputID::ShowTacticalGrid);
        }
        m_pEnvironment->isShowTacticalGridOn = c.isGridSettingOn;
        m_pEnvironment->isShowGravWellOn = c.isWellSettingOn;
        // The grid is asked with the mode as an argument but the well only with the body, so for
        // the well the mode has to be set in the action system as well.
        EXPECT_EQ(m_Interface.IsTacticalGridShown(c.mode, m_pHome), c.isGridShown) << c.name;
        EXPECT_EQ(m_Interface.IsGravityWellShown(m_pHome), c.isWellShown) << c.name;
        // The neighbour lies far from the camera: never shown, whatever asks.
        EXPECT_FALSE(m_Interface.IsTacticalGridShown(c.mode, m_pNeighbour)) << c.name;
        EXPECT_FALSE(m_Interface.IsGravityWellShown(m_pNeighbour)) << c.name;
    }
    EXPECT_FALSE(m_Interface.IsGravityWellShown(m_Ships[0])) << "a ship has no well";
    m_Actions.SetActionMode(UserActionMode::None);
    m_pEnvironment->isAltDown = false;
    m_pEnvironment->heldInputs.clear();
    m_pEnvironment->isShowTacticalGridOn = false;
    m_pEnvironment->isShowGravWellOn = false;
    m_Selection.SelectOnly(nullptr);
}

// Follows one height through the whole chain: from the body's stored elevation into the point
// under the cursor, from there into the command's offset, and after some ticks into the ship's
// order.
TEST_F(UserInterfaceTest, AMoveToAnElevatedPointSendsItsHeightInTheMoveCommandAndTheShipIsOrderedThere)
{
    IOrbitBody& home = *m_pHome->GetIOrbitBodyPtr();
    // Taken before the elevation is set and compared after it. The elevation may differ between
    // machines, so if it were summed, equal games would show unequal sums.
    const CheckSum before = home.GetCheckSum();
    home.SetMoveHeight(true, 400.0f);
    EXPECT_EQ(home.GetCheckSum(), before) << "the elevation is this machine's view, never summed";
    m_Selection.Add(m_Ships[0]);
    StepCameraBack();
    m_Actions.SetActionMode(UserActionMode::Move);
    MoveCursorTo(400, 560);
    ASSERT_EQ(m_Interface.GetEntityUnderCursor(), nullptr);
    Press(0);
    Release(0);
    ASSERT_EQ(m_pActionEnvironment->moves.size(), 1u);
    // A copy and not a reference: the right click further down adds to the vector, which may move
    // its elements.
    const UserInterfaceTesting::RecordedMove move = m_pActionEnvironment->moves[0];
    EXPECT_EQ(move.targetID, m_pHome->GetEntityID());
    EXPECT_TRUE(move.useTargetOffset);
    const Vector3 up = IRender::GetEntityBasis(m_pHome, true).rotation.GetUp();
    EXPECT_NEAR(Vector3::GetDot(move.targetOffset, up), 400.0f, 0.01f);
    const IOrder& order = *m_Ships[0]->GetIOrderPtr();
    EXPECT_EQ(order.GetCurrentOrderSegment(), nullptr) << "the click orders nothing itself";

    // A right click on space aims at the same raised plane.
    Press(1);
    Release(1);
    ASSERT_EQ(m_pActionEnvironment->moves.size(), 2u);
    EXPECT_NEAR(Vector3::GetDot(m_pActionEnvironment->moves[1].targetOffset, up), 400.0f, 0.01f);

    // Commands wait until the simulation carries them out, and ten ticks leave room for that.
    // Before them the ship has no order.
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    const IOrder::OrderSegment* const pSegment = order.GetCurrentOrderSegment();
    ASSERT_NE(pSegment, nullptr) << "the commands were carried out";
    EXPECT_EQ(pSegment->m_order, OrderType::MOVEARBITRARY);
    EXPECT_EQ(pSegment->m_target, m_pHome);
    // Both clicks were sent with a height of 400, so this holds whichever of the two moves is the
    // current order.
    EXPECT_NEAR(Vector3::GetDot(pSegment->m_offset, up), 400.0f, 0.01f);
    home.SetMoveHeight(false, 0.0f);
}

// Frames without the elevation key note a point on the plane. Frames with it leave that point
// alone and turn the cursor's way up or down the screen into a height.
TEST_F(UserInterfaceTest, HoldingTheElevationKeyDragsTheReferencePlaneWithTheCursorWithinTheMoveArea)
{
    IOrbitBody& home = *m_pHome->GetIOrbitBodyPtr();
    StepCameraBack();
    // No mode is set, so the held grid key is what makes the grid show here.
    m_pEnvironment->heldInputs = {UserInputID::ShowTacticalGrid};
    MoveCursorTo(400, 560);
    ASSERT_TRUE(m_Interface.IsTacticalGridShown(UserActionMode::None, m_pHome));
    // Copied now, to be compared later with the value after a drag.
    const Vector3 noted = m_Interface.GetLastPlaneOffset();
    EXPECT_GT(noted.GetLength(), 0.0f) << "without the key the point on the plane is noted";
    EXPECT_EQ(home.GetStoredMoveHeight(), 0.0f);

    // The cursor's rise on the screen raises the plane, its fall lowers it.
    m_pEnvironment->heldInputs = {UserInputID::ShowTacticalGrid, UserInputID::EnableZOffset};
    // From row 560 up to row 500. Rows count downwards, so the smaller number is the rise that
    // lifts the plane.
    MoveCursorTo(400, 500);
    const float raised = home.GetStoredMoveHeight();
    EXPECT_GT(raised, 0.0f);
    EXPECT_TRUE(home.IsMoveHeightActive()) << "far above one hundredth of the zoom distance";
    // Two readings exist: the stored height is the bare number, and the height moves use is zero
    // when the flag is clear or the switches are off. Here they agree.
    EXPECT_EQ(home.GetMoveHeight(), raised);
    EXPECT_EQ(m_Interface.GetLastPlaneOffset(), noted) << "the anchor stays while dragging";
    // Back on the row the anchor was noted on, the plane is back at the body's height: an elevation
    // within a hundredth of the zoom distance clears the flag, and the body reads none.
    MoveCursorTo(400, 560);
    // At the target distance of 100 that SetUp asks for, the hundredth comes to 1 unit, so the
    // drag need not return to exactly zero.
    EXPECT_LE(Math::Abs(home.GetStoredMoveHeight()),
              m_Cameras.GetMainCameraController().GetDistanceToTarget() / 100.0f);
    EXPECT_FALSE(home.IsMoveHeightActive());
    EXPECT_EQ(home.GetMoveHeight(), 0.0f);
    MoveCursorTo(400, 590);
    EXPECT_LT(home.GetStoredMoveHeight(), raised);

    // However far the cursor goes, the plane stays within the move area.
    for (int frame = 0; frame < 40; ++frame)
    {
        // The cursor rests at the top edge for forty frames, so a height that kept growing from
        // frame to frame would have time to pass the bound.
        MoveCursorTo(400, 0);
    }
    EXPECT_LE(home.GetStoredMoveHeight(), home.GetMoveAreaRadius());
    EXPECT_GT(home.GetStoredMoveHeight(), raised);

    // With both switches off the key does nothing and the plane reads flat.
    GetGalaxy().SetElevationSwitches(false, false);
    const float kept = home.GetStoredMoveHeight();
    MoveCursorTo(400, 590);
    // The number stays stored while the height that is read drops to zero, so turning the switches
    // off hides an elevation without erasing it.
    EXPECT_EQ(home.GetStoredMoveHeight(), kept);
    EXPECT_EQ(home.GetMoveHeight(), 0.0f);
    GetGalaxy().SetElevationSwitches(true, true);
    m_pEnvironment->heldInputs.clear();
    home.SetMoveHeight(false, 0.0f);
}

// Works on plain vectors, so it needs no galaxy, camera or fixture.
TEST(UserInterfacePlaneTest, TheCursorPointIsHeldInTheRingAroundTheBody)
{
    // A camera 1000 above a body's plane looking straight down; the body's ring runs from 100 to 500.
    const Vector3 center(0.0f, -1000.0f, 0.0f);
    const Vector3 up(0.0f, 1.0f, 0.0f);
    struct Case
    {
        const char* name;
        Vector3 direction;
        float height;
        bool isHit;
        Vector3 offset;
    };
    // Traced by hand: a direction of (0.3, -1, 0) meets the plane 1000 below at x = 300, inside
    // the ring. A lean of 0.05 gives 50, pushed out to 100, and -0.8 gives -800, pulled back to
    // -500. For the plane raised by 300 the outer cut is sqrt(500^2 - 300^2) = 400. The expected
    // offset lies within the plane, so its y is 0 there too.
    const Case cases[] = {
        {"inside the ring", Vector3(0.3f, -1.0f, 0.0f), 0.0f, true, Vector3(300.0f, 0.0f, 0.0f)},
        {"inside the body: pushed out", Vector3(0.0f, -1.0f, 0.05f), 0.0f, true, Vector3(0.0f, 0.0f, 100.0f)},
        {"beyond the move area: pulled back", Vector3(-0.8f, -1.0f, 0.0f), 0.0f, true, Vector3(-500.0f, 0.0f, 0.0f)},
        // Raised by 300 the plane lies 700 below: the bounds are the cuts sqrt(r^2 - 300^2), 0 and 400.
        {"a raised plane cuts the ring", Vector3(0.0f, -1.0f, 1.0f), 300.0f, true, Vector3(0.0f, 0.0f, 400.0f)},
        {"looking up", Vector3(0.0f, 1.0f, 0.0f), 0.0f, false, Vector3(7.0f, 7.0f, 7.0f)},
        {"parallel to the plane", Vector3(1.0f, 0.0f, 0.0f), 0.0f, false, Vector3(7.0f, 7.0f, 7.0f)},
    };
    for (const Case& c : cases)
    {
        // Filled with a value no hit would give, which shows that a miss returns false and leaves
        // the offset untouched.
        Vector3 offset(7.0f, 7.0f, 7.0f);
        const bool isHit =
            UserInterface::GetPlaneOffset(Ray(Vector3(), c.direction), center, up, c.height, 100.0f, 500.0f, offset);
        EXPECT_EQ(isHit, c.isHit) << c.name;
        EXPECT_NEAR(offset.x, c.offset.x, 0.05f) << c.name;
        EXPECT_NEAR(offset.y, c.offset.y, 0.05f) << c.name;
        EXPECT_NEAR(offset.z, c.offset.z, 0.05f) << c.name;
    }
}

// A click in a mode carries out the mode and does not select. With Shift down the mode lasts
// beyond the click, so that several orders can follow each other.
TEST_F(UserInterfaceTest, AMoveModeCompletesOnAClickAndShiftKeepsItUntilShiftIsReleased)
{
    m_Selection.Add(m_Ships[0]);
    m_Actions.SetActionMode(UserActionMode::Move);
    m_pEnvironment->isShiftDown = true;
    int x = 0;
    int y = 0;
    ScreenPoint(m_Ships[2], x, y);
    MoveCursorTo(x, y);
    Press(0);
    Release(0);
    ASSERT_EQ(m_pActionEnvironment->moves.size(), 1u);
    EXPECT_EQ(m_pActionEnvironment->moves[0].targetID, m_Ships[2]->GetEntityID());
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::Move) << "Shift keeps the mode";
    // The kept mode is ended by the interface's update once Shift is up. This frame, with Shift
    // still held, must not end it, while the next one must.
    Frame();
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::Move);
    m_pEnvironment->isShiftDown = false;
    Frame();
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None) << "released Shift ends it";
    EXPECT_EQ(Selected(), (std::vector<Entity*>{m_Ships[0]})) << "the click ordered; it selected nothing";
}

// Checks keys and screen edges through the same record of camera moves. The sideways move is noted
// before the one up or down, and zooming in before zooming out.
TEST_F(UserInterfaceTest, HeldCameraKeysAndTheScreenEdgesStrafeTheCamera)
{
    using Held = std::vector<UserInputID::Enum>;
    // At the near edges the band reaches up to 2. At the far ones it starts at 800 - 2 = 798 and
    // 600 - 2 = 598, so 3 and 797 by 597 lie outside. Moving up is positive here although rows
    // count downwards.
    struct Case
    {
        const char* name;
        Held held;
        int x;
        int y;
        bool isAutoStrafeEnabled;
        bool isRightButtonDown;
        bool isBlocked;
        std::vector<std::string> moves;
    };
    // The view is 800 by 600 and the edge band 2 pixels wide.
    const Case cases[] = {
        {"left and up keys",
         Held{UserInputID::ActionCameraStrafeLeft, UserInputID::ActionCameraStrafeUp},
         400,
         300,
         false,
         false,
         false,
         {"h-1", "v+1"}},
        {"right and down keys",
         Held{UserInputID::ActionCameraStrafeRight, UserInputID::ActionCameraStrafeDown},
         400,
         300,
         false,
         false,
         false,
         {"h+1", "v-1"}},
        {"zoom keys",
         Held{UserInputID::ActionCameraZoomIn, UserInputID::ActionCameraZoomOut},
         400,
         300,
         false,
         false,
         false,
         {"in", "out"}},
        {"top-left corner", Held{}, 2, 2, true, false, false, {"h-1", "v+1"}},
        {"just inside the corner", Held{}, 3, 3, true, false, false, {}},
        {"bottom-right corner", Held{}, 798, 598, true, false, false, {"h+1", "v-1"}},
        {"just inside the bottom-right corner", Held{}, 797, 597, true, false, false, {}},
        {"edges with edge strafing off", Held{}, 0, 0, false, false, false, {}},
        {"edges while the right button rotates", Held{}, 0, 0, true, true, false, {}},
        {"keys while a window has the keyboard",
         Held{UserInputID::ActionCameraStrafeLeft},
         0,
         0,
         true,
         false,
         true,
         {}},
    };
    for (const Case& c : cases)
    {
        m_pEnvironment->heldInputs = c.held;
        m_pEnvironment->isAutoStrafeEnabled = c.isAutoStrafeEnabled;
        m_pEnvironment->isCameraKeyControlBlocked = c.isBlocked;
        // Only the button's state is set and no press is sent, because the update looks at whether
        // the button is held.
        m_Cursor.SetInputState(1, c.isRightButtonDown ? Cursor::InputState::Down : Cursor::InputState::Up);
        m_Cursor.SetPosition(c.x, c.y);
        // Emptied just before the update, so the record holds the moves of that one update and
        // nothing from the case before.
        m_pEnvironment->cameraMoves.clear();
        m_Interface.Update();
        EXPECT_EQ(m_pEnvironment->cameraMoves, c.moves) << c.name;
    }
    m_Cursor.SetInputState(1, Cursor::InputState::Up);
}

// Marks are brought up to date by the interface's update and stamped with the game time of that
// moment. The test therefore sets the time first, makes the change and then runs a frame.
TEST_F(UserInterfaceTest, SelectionMarksFollowTheSelectionAndTheBandBoxWithTheTimesOfTheirChanges)
{
    // The frames here run no simulation, so detection is brought up to date by hand before the
    // list of visible entities is read.
    GetGalaxy().GetSensorSystem().UpdateDetection();
    const EntityList& visible = GetGalaxy().GetSensorSystem().GetPotentiallyVisibleEntities();
    for (Entity* pShip : m_Ships)
    {
        ASSERT_TRUE(visible.Contains(pShip)) << "the local player sees its ships";
    }
    const IUserInterface& first = *m_Ships[0]->GetIUserInterfacePtr();
    const IUserInterface& last = *m_Ships[2]->GetIUserInterfacePtr();

    m_pEnvironment->gameTime = 5.0f;
    m_Selection.Add(m_Ships[0]);
    Frame();
    EXPECT_TRUE(first.IsSelectedMark());
    // Two times are kept: this one moves whenever the mark goes on or off, the other only when the
    // entity becomes selected. They part below, where the ship is deselected.
    EXPECT_EQ(first.GetSelectedMarkChangeTime(), 5.0f);
    EXPECT_EQ(first.GetSelectionTime(), 5.0f);
    EXPECT_FALSE(last.IsSelectedMark());
    // A ship that was never marked still has -1, which no game time used here can equal.
    EXPECT_EQ(last.GetSelectedMarkChangeTime(), -1.0f);

    // A frame later nothing changed: the times stay.
    m_pEnvironment->gameTime = 6.0f;
    Frame();
    EXPECT_EQ(first.GetSelectedMarkChangeTime(), 5.0f);

    // Another ship is selected instead: the first loses its mark, keeping when it was selected.
    m_pEnvironment->gameTime = 7.0f;
    m_Selection.SelectOnly(m_Ships[2]);
    Frame();
    EXPECT_FALSE(first.IsSelectedMark());
    EXPECT_EQ(first.GetSelectedMarkChangeTime(), 7.0f);
    EXPECT_EQ(first.GetSelectionTime(), 5.0f);
    EXPECT_TRUE(last.IsSelectedMark());
    EXPECT_EQ(last.GetSelectionTime(), 7.0f);

    // A band box dragged over the row marks the ships inside while it lasts.
    MoveCursorTo(2, 2);
    Press(0);
    // Set between the press and the cursor's move, so the marks are stamped when the box opens
    // over the ships and not when the button went down.
    m_pEnvironment->gameTime = 8.0f;
    MoveCursorTo(798, 598);
    for (Entity* pShip : m_Ships)
    {
        EXPECT_TRUE(pShip->GetIUserInterfacePtr()->IsBandBoxedMark());
        EXPECT_EQ(pShip->GetIUserInterfacePtr()->GetBandBoxedMarkChangeTime(), 8.0f);
    }
    m_pEnvironment->gameTime = 9.0f;
    Release(0);
    Frame();
    for (Entity* pShip : m_Ships)
    {
        EXPECT_FALSE(pShip->GetIUserInterfacePtr()->IsBandBoxedMark());
        EXPECT_TRUE(pShip->GetIUserInterfacePtr()->IsSelectedMark()) << "the box selected the row";
    }
    // The first ship had lost its mark at 7 and is selected anew by the box, so its time is 9. The
    // last was selected all along and keeps its time.
    EXPECT_EQ(first.GetSelectionTime(), 9.0f);
    EXPECT_EQ(last.GetSelectionTime(), 7.0f) << "still selected since 7";
}

// A camera whose focus has gone out of the local player's sight turns to the nearest entity it can
// zoom to, unless its controller holds it; a focus still in sight keeps the camera.
TEST_F(UserInterfaceTest, ACameraWhoseFocusLeftSightTurnsToTheNearestZoomableEntityUnlessHeld)
{
    // An enemy ship at the neighbour, where the local player has no ship to see it. It gives the
    // camera a focus that is out of sight.
    Entity* const pAway = CreateShip(L"CapitalShip_Halden_Battleship", 1, m_pNeighbour, Vector3(0.0f, 2000.0f, 0.0f));
    GetGalaxy().GetSensorSystem().UpdateDetection();
    ASSERT_FALSE(UserInterface::CanZoomToEntity(pAway)) << "an enemy at a well without the local player's ships";
    CameraController& controller = m_Cameras.GetMainCameraController();

    struct Case
    {
        Entity* pFocus;
        bool isHeld;
        bool isTurned;
    };
    const Case cases[] = {
        {pAway, false, true},
        {pAway, true, false},
        {m_Ships[1], false, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "held " << test.isHeld << ", away " << (test.pFocus == pAway));
        m_pEnvironment->zoomedTo.clear();
        // Puts the focus back for each case, as the test environment only notes zoom requests and
        // so leaves the controller where it was.
        controller.ZoomToEntity(test.pFocus, false, false, 0.0f);
        controller.SetHeld(test.isHeld);
        m_Interface.Update();
        if (!test.isTurned)
        {
            EXPECT_TRUE(m_pEnvironment->zoomedTo.empty());
            continue;
        }
        ASSERT_EQ(m_pEnvironment->zoomedTo.size(), 1u);
        Entity* const pTurnedTo = m_pEnvironment->zoomedTo[0];
        EXPECT_TRUE(UserInterface::CanZoomToEntity(pTurnedTo));
        // Nothing the player can zoom to lies nearer the lost focus.
        const GalaxyPosition focus = ISpatial::GetEntityPosition(pAway);
        const float turnedDistance =
            GalaxyPosition::Difference(focus, ISpatial::GetEntityPosition(pTurnedTo)).GetLength();
        // The entity the camera turned to may itself be among these, so an equal distance has to
        // pass.
        for (Entity* pOther : std::vector<Entity*>{m_pHome, m_Ships[0], m_Ships[1], m_Ships[2]})
        {
            EXPECT_LE(turnedDistance,
                      GalaxyPosition::Difference(focus, ISpatial::GetEntityPosition(pOther)).GetLength());
        }
    }
    // The controller goes back to an own ship before the enemy is forgotten, so it does not end on
    // an entity the interface has dropped.
    controller.SetHeld(false);
    controller.ZoomToEntity(m_Ships[1], false, false, 0.0f);
    m_Interface.ForgetEntity(pAway);
}

TEST_F(UserInterfaceTest, AltAndALeftClickSelectsEveryOwnShipOfTheClickedTypeAtItsBody)
{
    // The frigate is at the right body but of another type, and the second battleship is of the
    // right type but at another body. A search that missed one of the two conditions would pick
    // one of them up.
    Entity* const pFrigate = CreateShip(L"Frigate_Halden_Light", 0, m_pHome, Vector3(0.0f, -2000.0f, 0.0f));
    Entity* const pAway = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pNeighbour, Vector3(0.0f, 2000.0f, 0.0f));
    m_pEnvironment->isAltDown = true;

    // The click is handed straight to the handler, so neither the cursor's position nor the last
    // pick matters here.
    m_Interface.OnEntityClicked(m_Ships[1], EntityUnderCursorContext::MainViewMesh, 0);
    std::vector<Entity*> selected = Selected();
    // The order in which such ships are added is not part of the rule, so both lists are sorted
    // and compared as sets.
    std::sort(selected.begin(), selected.end());
    std::vector<Entity*> expected = m_Ships;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected) << "not the frigate, the enemy battleship nor the one at the neighbour";

    // With Shift each of them is toggled: the frigate stays, the battleships leave.
    m_Selection.SelectOnly(pFrigate);
    m_Selection.Add(m_Ships[0]);
    m_pEnvironment->isShiftDown = true;
    // Starting from the frigate and ship 0, the toggle takes ship 0 out and brings ships 1 and 2
    // in, which leaves the frigate with those two.
    m_Interface.OnEntityClicked(m_Ships[2], EntityUnderCursorContext::MainViewMesh, 0);
    selected = Selected();
    std::sort(selected.begin(), selected.end());
    expected = {pFrigate, m_Ships[1], m_Ships[2]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);

    // An enemy's ship selects nothing of its kind, and leaves the selection as it was.
    m_pEnvironment->isShiftDown = false;
    m_Interface.OnEntityClicked(m_pEnemy, EntityUnderCursorContext::MainViewMesh, 0);
    EXPECT_EQ(Selected().size(), 3u);

    m_Selection.SelectOnly(nullptr);
    m_Interface.ForgetEntity(pFrigate);
    m_Interface.ForgetEntity(pAway);
}

// Over an entity, the setting, Ctrl or Alt is enough alone to show the card. An active front end
// or empty space keeps it empty even with the setting on.
TEST_F(UserInterfaceTest, TheInfoCardShowsTheEntityUnderTheCursorWhenAskedFor)
{
    int x = 0;
    int y = 0;
    ScreenPoint(m_Ships[1], x, y);
    struct Case
    {
        const char* name;
        bool isOverShip;
        bool isShowInfoCardsOn;
        bool isCtrlDown;
        bool isAltDown;
        bool isFrontEndActive;
        bool isShown;
    };
    const Case cases[] = {
        {"setting off, no modifier", true, false, false, false, false, false},
        {"setting on", true, true, false, false, false, true},
        {"Ctrl held", true, false, true, false, false, true},
        {"Alt held", true, false, false, true, false, true},
        {"empty space", false, true, false, false, false, false},
        {"front end", true, true, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        m_pEnvironment->isShowInfoCardsOn = c.isShowInfoCardsOn;
        m_pEnvironment->isCtrlDown = c.isCtrlDown;
        m_pEnvironment->isAltDown = c.isAltDown;
        m_pEnvironment->isFrontEndActive = c.isFrontEndActive;
        MoveCursorTo(c.isOverShip ? x : 2, c.isOverShip ? y : 2);
        EXPECT_EQ(ToVector(m_Interface.GetInfoCardEntities()),
                  c.isShown ? std::vector<Entity*>{m_Ships[1]} : std::vector<Entity*>{})
            << c.name;
    }
    m_pEnvironment->isFrontEndActive = false;
    m_pEnvironment->isShowInfoCardsOn = true;
    MoveCursorTo(x, y);
    // No frame runs between this call and the check, so the card has to drop the entity at once
    // and not at the next update.
    m_Interface.ForgetEntity(m_Ships[1]);
    EXPECT_EQ(m_Interface.GetInfoCardEntities().Size(), 0) << "a forgotten entity leaves the card";
}

TEST_F(UserInterfaceTest, AnIconUnderTheCursorWinsOverTheModelAndJoinsABandBoxItTouches)
{
    // The bodies the camera leaves to their icons, which the test places itself each frame.
    std::vector<Entity*> iconEntities;
    for (Entity* pEntity : m_Cameras.GetVisibilitySystem(CameraID::MainView).GetIconList())
    {
        // The list may hold bodies the cursor cannot pick, and an icon placed for one of those
        // would never be answered.
        if (UserInterface::IsPickable(pEntity))
        {
            iconEntities.push_back(pEntity);
        }
    }
    ASSERT_GE(iconEntities.size(), 2u);
    struct PlacedIcon
    {
        Entity* pEntity;
        int x;
        int y;
    };
    // Takes the place of Frame, since the icons have to be set between the camera's update, which
    // gives the frame its number, and the interface's update, which reads them.
    auto frameWithIcons = [&](int cursorX, int cursorY, const std::vector<PlacedIcon>& icons)
    {
        m_Cursor.SetPosition(cursorX, cursorY);
        m_Cameras.EndFrame();
        m_Cameras.Update(GetGalaxy(), 0, 0.0f);
        MainViewIconCamera camera;
        // Read after the camera update, so the icons carry the number of the frame being drawn.
        // With an older number they would count as stale.
        camera.frame = m_Cameras.GetVisibilitySystem(CameraID::MainView).GetFrameNumber();
        // The places the camera gave the icons make way for the test's own.
        for (Entity* pEntity : iconEntities)
        {
            pEntity->GetIMainViewIconPtr()->GetVisibility(0).ClearCache();
        }
        for (const PlacedIcon& icon : icons)
        {
            // The size of 20 reaches 10 pixels to each side of the given point. An icon 3 pixels
            // beside the cursor is therefore under it, and one 11 beside it is not.
            icon.pEntity->GetIMainViewIconPtr()->UpdateIcon(camera, icon.x, icon.y, 20, false, 0);
        }
        m_Interface.Update();
        m_Interface.UpdateCursorQuery();
    };
    int x = 0;
    int y = 0;
    ScreenPoint(m_Ships[1], x, y);

    // Over the ship's model and inside an icon: the icon's entity.
    frameWithIcons(x, y, {{iconEntities[0], x + 3, y}});
    EXPECT_EQ(m_Interface.GetEntityUnderCursor(), iconEntities[0]);
    EXPECT_EQ(m_Interface.GetPickContext(), EntityUnderCursorContext::MainViewIcon);
    // Just past the icon's edge: the model again.
    frameWithIcons(x, y, {{iconEntities[0], x + 11, y}});
    EXPECT_EQ(m_Interface.GetEntityUnderCursor(), m_Ships[1]);
    EXPECT_EQ(m_Interface.GetPickContext(), EntityUnderCursorContext::MainViewMesh);
    // An icon placed in an earlier frame is stale: nothing but the model.
    frameWithIcons(x, y, {});
    EXPECT_EQ(m_Interface.GetEntityUnderCursor(), m_Ships[1]);
    // Of two icons under the cursor, the one drawn last.
    frameWithIcons(x, y, {{iconEntities[0], x, y}, {iconEntities[1], x + 2, y}});
    EXPECT_EQ(m_Interface.GetEntityUnderCursor(), iconEntities[1]);

    // A box whose corner touches an icon's corner in empty space takes its entity.
    const std::vector<PlacedIcon> cornerIcon = {{iconEntities[0], 60, 60}};
    frameWithIcons(2, 2, cornerIcon);
    Press(0);
    // The icon at 60 covers 50 to 70 on both axes, so a box ending at (50, 50) just touches its
    // corner. One ending at 49 falls a pixel short.
    frameWithIcons(50, 50, cornerIcon);
    ASSERT_TRUE(m_Interface.IsBandBoxActive());
    EXPECT_EQ(ToVector(m_Interface.GetBandBoxedEntities().GetEntities()), (std::vector<Entity*>{iconEntities[0]}));
    frameWithIcons(49, 50, cornerIcon);
    EXPECT_EQ(m_Interface.GetBandBoxedEntities().GetEntities().Size(), 0);
    Release(0);
}

} // namespace Yarv

namespace Yarv
{

// Each case picks something under the cursor first and then asks for the cursor's kind, which
// follows from the pick, the selection, the mode and Ctrl.
TEST_F(UserInterfaceTest, TheCursorKindFollowsTheModeAndWhatARightClickWouldDo)
{
    // The local player's ships see the enemy.
    GetGalaxy().GetSensorSystem().UpdateDetection();
    int enemyX = 0;
    int enemyY = 0;
    int ownX = 0;
    int ownY = 0;
    ScreenPoint(m_pEnemy, enemyX, enemyY);
    ScreenPoint(m_Ships[2], ownX, ownY);
    struct Case
    {
        const char* name;
        bool isShipSelected;
        bool isCtrlDown;
        UserActionMode::Enum mode;
        // 0 empty space, 1 the enemy, 2 an own ship.
        int under;
        int kind;
    };
    // The second case has attack mode set as well, so it also shows that Ctrl goes before a mode.
    // Without a mode the kind tells what a right click on the entity would do.
    const Case cases[] = {
        {"nothing selected", false, false, UserActionMode::None, 1, Cursor::KIND_DEFAULT},
        {"Ctrl focuses", true, true, UserActionMode::Attack, 1, Cursor::KIND_FOCUS},
        {"a right click would attack", true, false, UserActionMode::None, 1, Cursor::KIND_RIGHT_CLICK_ATTACK},
        {"a right click would move", true, false, UserActionMode::None, 2, Cursor::KIND_RIGHT_CLICK_MOVE},
        {"a right click on space", true, false, UserActionMode::None, 0, Cursor::KIND_DEFAULT},
        {"attack mode over the enemy", true, false, UserActionMode::Attack, 1, Cursor::KIND_ATTACK},
        {"attack mode over an own ship", true, false, UserActionMode::Attack, 2, Cursor::KIND_INVALID_ACTION},
        {"move mode over space", true, false, UserActionMode::Move, 0, Cursor::KIND_MOVE},
        {"ability mode", true, false, UserActionMode::UseAbility, 0, Cursor::KIND_USE_ABILITY},
        {"placement mode", true, false, UserActionMode::PlacePlanetModule, 0, Cursor::KIND_MODULE_PLACEMENT},
        {"rally mode over a ship", true, false, UserActionMode::SetRallyPoint, 1, Cursor::KIND_SET_RALLY_POINT},
        {"ping mode over a ship", true, false, UserActionMode::Ping, 1, Cursor::KIND_PING},
        {"ally attack over space", true, false, UserActionMode::PingAllyAttack, 0, Cursor::KIND_ALLY_PING_ATTACK},
        {"ally defence over space", true, false, UserActionMode::PingAllyDefend, 0, Cursor::KIND_ALLY_PING_DEFEND},
    };
    for (const Case& c : cases)
    {
        m_Selection.SelectOnly(c.isShipSelected ? m_Ships[0] : nullptr);
        m_Actions.SetActionMode(c.mode);
        m_pEnvironment->isCtrlDown = c.isCtrlDown;
        MoveCursorTo(c.under == 1 ? enemyX : c.under == 2 ? ownX : 2, c.under == 1 ? enemyY : c.under == 2 ? ownY : 2);
        // Not part of the fixture's frame, so it is called by hand once the frame has made the
        // pick.
        m_Interface.UpdateCursorKind();
        EXPECT_EQ(m_Cursor.GetKind(), c.kind) << c.name;
    }
    m_pEnvironment->isCtrlDown = false;
    m_Actions.SetActionMode(UserActionMode::None);
}

// Goes from the slot on the module page to the click in space and the built module, and checks the
// point sent against the band the module type allows.
TEST_F(UserInterfaceTest, APlacementClickOnSpaceSendsTheModuleAtTheCursorPointInItsBand)
{
    m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    IPlayer& player = *GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
    for (ResourceType::Enum resource : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
    {
        // A stock well above need, so that the module's price does not stand in the way of the
        // placement.
        player.AddResource(resource, 100000.0f, ResourceChangeContext::GainedFromDebug);
    }
    m_Selection.SelectOnly(m_pHome);
    // The slots have types only for the selected planet and the page shown, so both are set before
    // the type of slot 0 is read.
    m_Actions.SetActionGridState(ActionGridState::ManageModulesOrbit0);
    const EntityDefName type = m_Actions.GetPlanetModuleSlotType(0);
    ASSERT_TRUE(type.IsValid());
    m_Actions.SetActionModePlacePlanetModule(m_pHome, type);

    // The lower edge of the view looks down onto the planet's plane: the point is held in the band.
    StepCameraBack();
    ASSERT_TRUE(m_Interface.IsCameraNearOrbitBody(m_pHome));
    // Row 598 is at the lower edge of the view. The point there need not lie in the band by
    // itself, as the interface holds it within.
    MoveCursorTo(400, 598);
    ASSERT_EQ(m_Interface.GetEntityUnderCursor(), nullptr);
    Press(0);
    Release(0);
    ASSERT_EQ(m_pActionEnvironment->modulePositions.size(), 1u);
    const PlanetModules& modules = m_pHome->GetIPlanetPtr()->modules;
    const float distance =
        GalaxyPosition::Difference(ISpatial::GetEntityPosition(m_pHome), m_pActionEnvironment->modulePositions[0])
            .GetLength();
    // The unit of slack on both bounds leaves room for rounding, as the distance is worked out
    // from two galaxy positions.
    EXPECT_GE(distance, modules.GetNearCursorPlacementDistance(type) - 1.0f);
    EXPECT_LE(distance, modules.GetFarCursorPlacementDistance(type) + 1.0f);
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None) << "the click ends the mode";
    EXPECT_EQ(modules.GetAllModules().Size(), 0) << "the click changes nothing itself";
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    // The command has been carried out by now. The click itself left the planet without modules,
    // as checked before the ticks.
    ASSERT_EQ(modules.GetAllModules().Size(), 1);
    m_Interface.ForgetEntity(*modules.GetAllModules().Begin());
}

TEST_F(UserInterfaceTest, TheCursorShowsEachKindsPictureThroughTheWindowSystem)
{
    // Every shipped picture reads, its hot spot on the pointer and its corners clear.
    for (int kind = Cursor::KIND_DEFAULT; kind < Cursor::KIND_COUNT; ++kind)
    {
        std::vector<uint32_t> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(Cursor::ReadPicture(Cursor::GetPictureFileName(kind), pixels, width, height)) << kind;
        ASSERT_EQ(width, Cursor::PICTURE_SIZE);
        ASSERT_EQ(height, Cursor::PICTURE_SIZE);
        int hotSpotX = 0;
        int hotSpotY = 0;
        Cursor::GetHotSpot(kind, hotSpotX, hotSpotY);
        // The hot spot's row and column give the index into the picture, and the top byte of a
        // pixel is how opaque it is. At 0x80 or more the point that clicks is clearly visible.
        EXPECT_GE(pixels[static_cast<size_t>(hotSpotY * width + hotSpotX)] >> 24, 0x80u)
            << "the tip points, kind " << kind;
        // The first pixel of the last row, a corner the arrow does not reach, has to be fully
        // clear.
        EXPECT_EQ(pixels[static_cast<size_t>((height - 1) * width)], 0u) << kind;
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF000000u), 0) << "opaque black is clear, kind " << kind;
    }
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(Cursor::ReadPicture(L"Cursor_NoSuchPicture.tga", pixels, width, height));
    // A missing file answers false but still leaves a full-sized picture of clear pixels, so the
    // caller has something valid to use.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), Cursor::PICTURE_SIZE * Cursor::PICTURE_SIZE);

    Platform::SelectBackend(true);
    // Counts are compared with this start, so pictures that already existed do not matter.
    const int countBefore = Platform::GetCursorPictureCount();
    Cursor cursor;
    cursor.SetKind(Cursor::KIND_ATTACK);
    EXPECT_EQ(Platform::GetShownCursorPicture(), nullptr) << "a cursor without pictures leaves the window's alone";
    cursor.MakePictures();
    // One kind, KIND_NONE, has no picture of its own, hence one less than the number of kinds.
    EXPECT_EQ(Platform::GetCursorPictureCount(), countBefore + Cursor::KIND_COUNT - 1);
    EXPECT_EQ(cursor.GetKind(), Cursor::KIND_DEFAULT) << "a reset shows the plain arrow";
    struct Case
    {
        int kind;
        bool isShown;
    };
    // Takes in the kind without a picture and KIND_COUNT, which is past the last kind; both show
    // nothing. The default kind comes last so that the check below starts from it.
    const Case cases[] = {{Cursor::KIND_NONE, false},  {Cursor::KIND_ATTACK, true},
                          {Cursor::KIND_FOCUS, true},  {Cursor::KIND_INVALID_ACTION, true},
                          {Cursor::KIND_COUNT, false}, {Cursor::KIND_DEFAULT, true}};
    for (const Case& c : cases)
    {
        cursor.SetKind(c.kind);
        EXPECT_EQ(Platform::GetShownCursorPicture(), c.isShown ? cursor.GetPicture(c.kind) : nullptr) << c.kind;
        EXPECT_EQ(Platform::GetShownCursorPicture() != nullptr, c.isShown) << c.kind;
    }
    // The kind already shown is not applied again.
    Platform::ShowCursorPicture(nullptr);
    // The picture was taken away behind the cursor's back. Setting the same kind again does not
    // bring it back, which shows the call was skipped, while a different kind is applied.
    cursor.SetKind(Cursor::KIND_DEFAULT);
    EXPECT_EQ(Platform::GetShownCursorPicture(), nullptr);
    cursor.SetKind(Cursor::KIND_MOVE);
    EXPECT_EQ(Platform::GetShownCursorPicture(), cursor.GetPicture(Cursor::KIND_MOVE));

    cursor.ReleasePictures();
    EXPECT_EQ(Platform::GetCursorPictureCount(), countBefore);
    EXPECT_EQ(Platform::GetShownCursorPicture(), nullptr) << "a released picture is no longer shown";
}

// Selecting a factory module makes its planet the builder, so the rally point is set on the
// planet. The order goes to the ship or point clicked and is recorded apart from moves.
TEST_F(UserInterfaceTest, ARightClickWithAFactoryModuleSelectedSetsItsPlanetsRallyPoint)
{
    m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    PlanetModules& modules = m_pHome->GetIPlanetPtr()->modules;
    const EntityDefName factoryType(L"PlanetModule_Halden_FrigateFactory");
    // Halfway between the nearest and farthest allowed distance, so the spot is well inside the
    // band whatever the module's data says.
    const float distance =
        (modules.GetNearPlacementDistance(factoryType) + modules.GetFarPlacementDistance(factoryType)) / 2.0f;
    Entity* const pFactory = modules.AddModule(ISpatial::GetEntityPosition(m_pHome) + Vector3(0.0f, 0.0f, -distance),
                                               nullptr, factoryType, true, false);
    ASSERT_NE(pFactory, nullptr);
    GetGalaxy().FlushCreatedEntities();
    m_Selection.SelectOnly(pFactory);
    // The filter leads from the selected module to the planet it belongs to, and this is the
    // builder whose rally point the clicks below set.
    ASSERT_EQ(m_Selection.GetSubSelectedEntityForFilter(SelectionFilter::ShipBuilders), m_pHome);

    // On a ship: the ship; on space: a point in the well.
    int x = 0;
    int y = 0;
    ScreenPoint(m_Ships[2], x, y);
    MoveCursorTo(x, y);
    m_Interface.UpdateCursorKind();
    EXPECT_EQ(m_Cursor.GetKind(), Cursor::KIND_DEFAULT) << "a rally point is no attack or move";
    Press(1);
    Release(1);
    StepCameraBack();
    // The factory stands on the camera's side of the planet, so the check that follows makes sure
    // the cursor is on empty space and not on the module.
    MoveCursorTo(400, 598);
    ASSERT_EQ(m_Interface.GetEntityUnderCursor(), nullptr);
    Press(1);
    Release(1);
    ASSERT_EQ(m_pActionEnvironment->rallies.size(), 2u);
    EXPECT_EQ(m_pActionEnvironment->rallies[0].targetID, m_Ships[2]->GetEntityID());
    EXPECT_FALSE(m_pActionEnvironment->rallies[0].useTargetOffset);
    EXPECT_EQ(m_pActionEnvironment->rallies[1].targetID, m_pHome->GetEntityID());
    EXPECT_TRUE(m_pActionEnvironment->rallies[1].useTargetOffset);
    EXPECT_TRUE(m_pActionEnvironment->moves.empty());

    // With a ship that can move beside it, the right click moves instead.
    m_Selection.Add(m_Ships[0]);
    // The same spot as before, with a ship now in the selection: the count of rally points stays
    // at 2 and a move is recorded.
    MoveCursorTo(400, 598);
    Press(1);
    Release(1);
    EXPECT_EQ(m_pActionEnvironment->rallies.size(), 2u);
    EXPECT_EQ(m_pActionEnvironment->moves.size(), 1u);
    m_Selection.SelectOnly(nullptr);
    m_Interface.ForgetEntity(pFactory);
}

} // namespace Yarv

namespace Yarv
{

// The rock is turned so that its extractor stands on its far side: the rock is the nearer of the two
// under the cursor, and only the stand-in rule can answer with the extractor.
TEST_F(UserInterfaceTest, AnAsteroidsExtractorStandsInForItUnderTheCursorWhenItShowsToTheLocalPlayer)
{
    Entity* const pAsteroid = GetGalaxy().CreateEntity(EntityDefName(L"ResourceAsteroidMetal"));
    ASSERT_NE(pAsteroid, nullptr);
    pAsteroid->GetIChildPtr()->SetParent(m_pHome);
    GalaxyBasis basis = At(Vector3(BASE_X, -3000.0f, 0.0f));
    basis.rotation.SetOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
    pAsteroid->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    GetGalaxy().FlushCreatedEntities();
    pAsteroid->GetIRenderPtr()->ResetBasis();
    // The camera's target is set 4 radii before the rock, so the view fits the rock whatever the
    // size of its model.
    const float radius = pAsteroid->GetIMeshPtr()->GetMeshRadius();
    GalaxyBasis target;
    target.position = basis.position + Vector3(0.0f, 0.0f, -4.0f * radius);
    m_Cameras.GetMainCameraController().SetTargetBasis(target);
    Frame();
    int x = 0;
    int y = 0;
    ScreenPoint(pAsteroid, x, y);

    enum class Under
    {
        Asteroid,
        Extractor
    };
    struct Case
    {
        const char* name;
        bool hasExtractor;
        int ownerIndex;
        bool isBuildingBegun;
        bool isCeaseFire;
        Under under;
    };
    // Over all cases, an own extractor or one under a cease-fire stands in at once, and an enemy's
    // does once its building has begun. One without an owner does not before that.
    const Case cases[] = {
        {"no extractor", false, 0, false, false, Under::Asteroid},
        {"own extractor before its building begins", true, 0, false, false, Under::Extractor},
        {"enemy extractor before its building begins", true, 1, false, false, Under::Asteroid},
        {"enemy extractor being built", true, 1, true, false, Under::Extractor},
        {"unowned extractor before its building begins", true, -1, false, false, Under::Asteroid},
        // Only the owner's pact towards the local player is set; kept last, as it is not undone.
        {"cease-fire extractor before its building begins", true, 1, false, true, Under::Extractor},
    };
    for (const Case& c : cases)
    {
        Entity* pExtractor = nullptr;
        if (c.hasExtractor)
        {
            // Each case that needs an extractor makes a new one and removes it at the end, so
            // ownership and building state do not carry over into the next case.
            pExtractor = GetGalaxy().CreateEntity(EntityDefName(L"PLANETMODULE_TECHORBITALMETALEXTRACTOR"));
            ASSERT_NE(pExtractor, nullptr);
            pExtractor->GetIChildPtr()->SetParent(m_pHome);
            if (c.ownerIndex != -1)
            {
                pExtractor->GetIPlayerOwnedPtr()->SetPlayerIndex(c.ownerIndex, true);
            }
            GetGalaxy().FlushCreatedEntities();
            if (c.isBuildingBegun)
            {
                // A finished building is also one that has begun, so finishing it at once is the
                // short way to that state.
                pExtractor->GetIBuildOverTimePtr()->FinishConstructionAtOnce(c.ownerIndex);
            }
            pAsteroid->GetIResourceAsteroidPtr()->SetExtractor(pExtractor);
        }
        if (c.isCeaseFire)
        {
            PlayerSystem& players = GetGalaxy().GetPlayerSystem();
            players.GetNormalPlayer(c.ownerIndex)
                ->GetIPlayerPtr()
                ->GetStatus(0, AllianceType::CeaseFire)
                ->SetIsAllied(true, 0.0f);
        }
        // The extractor and its owner are in place before this frame, since the answer under the
        // cursor is worked out while the frame runs.
        MoveCursorTo(x, y);
        EXPECT_EQ(m_Interface.GetEntityUnderCursor(), c.under == Under::Extractor ? pExtractor : pAsteroid) << c.name;
        EXPECT_EQ(m_Interface.GetPickContext(), EntityUnderCursorContext::MainViewMesh) << c.name;
        if (pExtractor != nullptr)
        {
            // Taken apart in this order so that no one keeps the pointer: first the asteroid lets
            // go, then the interface, and only then is the entity released and the release carried
            // out.
            pAsteroid->GetIResourceAsteroidPtr()->ClearExtractorIf(pExtractor);
            m_Interface.ForgetEntity(pExtractor);
            GetGalaxy().ReleaseEntity(pExtractor);
            GetGalaxy().FlushReleasedEntities();
        }
    }
    // The last pick dates from before the extractor was cleared, so a new frame is needed for the
    // answer to be the rock again.
    MoveCursorTo(x, y);
    EXPECT_EQ(m_Interface.GetEntityUnderCursor(), pAsteroid) << "a cleared extractor no longer stands in";
    m_Interface.ForgetEntity(pAsteroid);
}

} // namespace Yarv
