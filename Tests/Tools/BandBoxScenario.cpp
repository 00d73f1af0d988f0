#include "Tests/Tools/BandBoxScenario.h"

#include "Engine/Core/Settings.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/CommandVector.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/CanBuildPlanetModuleStatus.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/EntityMeshRenderer.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/ReferencePicture.h"
#include "Tests/Tools/ScenarioRecordFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Yarv::Testing
{

namespace
{

// Frames the camera is given to settle on its place.
constexpr int BAND_BOX_SETTLE_FRAMES = 60;
// The camera starts from this many of the home planet's radii, near enough for the fleet's ships to
// show (a new game's first view stands farther off, where the well's pip clouds stand for them).
constexpr float BAND_BOX_START_RADII = 25.0f;
// Pixels the box reaches beyond the outermost ships.
constexpr int BAND_BOX_MARGIN = 12;
// Ticks the command is given to be executed and taken up by the ships.
constexpr int BAND_BOX_ORDER_TICKS = 60;
// Screen pixels kept clear of the window's edges, where the cursor strafes the camera.
constexpr int BAND_BOX_EDGE = 30;
// Frames the camera is given to come close to the lead ship after the order, and how close it
// comes, in the ship's radii.
constexpr int BAND_BOX_CLOSE_FRAMES = 20;
constexpr float BAND_BOX_CLOSE_RADII = 5.0f;
// Frames the flash of the order is given to fade: a little over its three seconds of real time.
constexpr int BAND_BOX_FADE_FRAMES = 320;
// How far the camera stands from the home planet while a module is placed there.
constexpr float BAND_BOX_PLACEMENT_DISTANCE = 15000.0f;

} // namespace

struct BandBoxScenario::State
{
    enum class Step
    {
        Frame,
        Settle,
        PressCorner,
        DragHalfway,
        DragToCorner,
        Release,
        CheckSelection,
        AimAtPlanet,
        ReleasePlanet,
        Watch,
        FlashClose,
        FlashFade,
        PlacementSettle,
        PlacementAim,
        PlacementCheck,
        Done,
    };

    explicit State(BandBoxScenario& scenario) : scenario(scenario) {}

    BandBoxScenario& scenario;
    Step step = Step::Frame;
    int frames = 0;
    Entity* pHome = nullptr;
    Entity* pNeighbour = nullptr;
    std::vector<Entity*> fleet;
    int boxLeft = 0;
    int boxTop = 0;
    int boxRight = 0;
    int boxBottom = 0;
    int sentBefore = 0;
    int sentTick = 0;
    std::string picturePath;
    std::string orderPicturePath;
    std::string placementPicturePath;
    std::string flashPicturePath;
    std::string fadedPicturePath;
    Entity* pLead = nullptr;
    bool isPictureUpdate = false;

    // The frame just drawn against the picture of the band box, or written to it; true when it
    // matches or no picture is asked for (or there is no window to read).
    bool CheckPicture(const std::string& path, const char* what) const
    {
        if (path.empty() || g_Core.GetD3D9() == nullptr || g_Core.GetD3D9()->GetDevice() == nullptr)
        {
            return true;
        }
        const char* const pFault = ReferencePicture::CheckFrame(path, isPictureUpdate);
        if (!isPictureUpdate)
        {
            printf("%s %s its picture\n", what, pFault == nullptr ? "matches" : "differs from");
        }
        return pFault == nullptr;
    }

    void Finish(bool isPassedNow, const char* text)
    {
        step = Step::Done;
        scenario.Finish(isPassedNow, text);
    }

    static bool IsOnScreen(int x, int y)
    {
        const Platform::GfxViewport& viewport = GetCamera().GetViewport();
        return x >= BAND_BOX_EDGE && y >= BAND_BOX_EDGE && x < static_cast<int>(viewport.width) - BAND_BOX_EDGE &&
               y < static_cast<int>(viewport.height) - BAND_BOX_EDGE;
    }

    bool FindPlaces()
    {
        // The fleet is what a box keeps of the ships at home: the warships.
        pHome = FindHomeFleet(fleet);
        if (pHome == nullptr || pHome->GetIOrbitBodyPtr() == nullptr)
        {
            Finish(false, "the local player has no home planet");
            return false;
        }
        const EntityList& lanes = pHome->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
        for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End() && pNeighbour == nullptr; ++i)
        {
            const IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
            Entity* const pOther = pLane != nullptr ? pLane->GetOtherEndPoint(pHome) : nullptr;
            if (pOther != nullptr && pOther->GetIPlanetPtr() != nullptr)
            {
                pNeighbour = pOther;
            }
        }
        if (fleet.empty() || pNeighbour == nullptr)
        {
            Finish(false, "no home fleet, or no planet across a lane from the home planet");
            return false;
        }
        printf("home planet %d, neighbour planet %d, fleet of %zu ships\n", pHome->GetEntityID(),
               pNeighbour->GetEntityID(), fleet.size());
        return true;
    }

    static std::string DescribeIds(const std::vector<int>& ids) { return ScenarioRecordFiles::DescribeIds(ids); }

    static std::string DescribeList(const EntityList& entities)
    {
        std::vector<int> ids;
        for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
        {
            ids.push_back((*i)->GetEntityID());
        }
        return DescribeIds(ids);
    }

    std::string DescribeFleet() const
    {
        std::vector<int> ids;
        for (const Entity* pShip : fleet)
        {
            ids.push_back(pShip->GetEntityID());
        }
        return DescribeIds(ids);
    }

    static int CountSentCommands() { return ScenarioRecordFiles::CountSentCommands(); }

    // The box around the fleet as drawn, a margin wider; false when a ship or the box is off the
    // screen.
    bool FrameFleet()
    {
        boxLeft = INT32_MAX;
        boxTop = INT32_MAX;
        boxRight = INT32_MIN;
        boxBottom = INT32_MIN;
        for (const Entity* pShip : fleet)
        {
            int x = 0;
            int y = 0;
            if (!GetDrawnPoint(pShip, x, y))
            {
                return false;
            }
            boxLeft = std::min(boxLeft, x - BAND_BOX_MARGIN);
            boxTop = std::min(boxTop, y - BAND_BOX_MARGIN);
            boxRight = std::max(boxRight, x + BAND_BOX_MARGIN);
            boxBottom = std::max(boxBottom, y + BAND_BOX_MARGIN);
        }
        return IsOnScreen(boxLeft, boxTop) && IsOnScreen(boxRight, boxBottom);
    }

    void Play()
    {
        ++frames;
        CameraController& controller = *UserInterface::Environment().GetMainCameraController();
        switch (step)
        {
            case Step::Frame:
                if (!FindPlaces())
                {
                    return;
                }
                controller.ZoomToEntity(pHome, false, false, 0.0f);
                controller.SetDistanceToTarget(BAND_BOX_START_RADII * pHome->GetISpatialPtr()->GetSpatialRadius());
                frames = 0;
                step = Step::Settle;
                return;
            case Step::Settle:
            {
                if (frames < BAND_BOX_SETTLE_FRAMES)
                {
                    return;
                }
                // The camera backs away from the home planet until the planet across the lane shows too.
                int x = 0;
                int y = 0;
                if (!GetDrawnPoint(pNeighbour, x, y) || !IsOnScreen(x, y) || !FrameFleet())
                {
                    printf("the camera at %.0f shows the planet across the lane at %d,%d and the fleet in "
                           "%d,%d..%d,%d\n",
                           controller.GetDistanceToTarget(), x, y, boxLeft, boxTop, boxRight, boxBottom);
                    if (controller.GetDistanceToTarget() > 1.0e7f)
                    {
                        Finish(false, "no camera distance shows the home fleet and the planet across the lane");
                        return;
                    }
                    controller.SetDistanceToTarget(controller.GetDistanceToTarget() * 1.1f);
                    frames = BAND_BOX_SETTLE_FRAMES - 10;
                    return;
                }
                printf("the camera at %.0f from the home planet shows the fleet in %d,%d..%d,%d and the planet "
                       "across the lane at %d,%d\n",
                       controller.GetDistanceToTarget(), boxLeft, boxTop, boxRight, boxBottom, x, y);
                Platform::Input::Script::PlaceCursor(boxLeft, boxTop);
                step = Step::PressCorner;
                return;
            }
            case Step::PressCorner:
                // A press on an entity would pick it instead of starting a box.
                if (g_UserInterface.GetEntityUnderCursor() != nullptr)
                {
                    Finish(false, "the box's corner lies on an entity");
                    return;
                }
                Platform::Input::Script::PressMouseButton(0);
                step = Step::DragHalfway;
                return;
            case Step::DragHalfway:
                Platform::Input::Script::PlaceCursor((boxLeft + boxRight) / 2, (boxTop + boxBottom) / 2);
                step = Step::DragToCorner;
                return;
            case Step::DragToCorner:
                Platform::Input::Script::PlaceCursor(boxRight, boxBottom);
                step = Step::Release;
                return;
            case Step::Release:
            {
                const std::string boxed = DescribeList(g_UserInterface.GetBandBoxedEntities().GetEntities());
                printf("the band box holds %s; the home fleet is %s\n", boxed.c_str(), DescribeFleet().c_str());
                if (!g_UserInterface.IsBandBoxActive() || boxed != DescribeFleet())
                {
                    Finish(false, "the band box does not hold the home fleet alone");
                    return;
                }
                // This frame was drawn with the button held at the box's far corner.
                if (!CheckPicture(picturePath, "the band box drawn while dragging"))
                {
                    Finish(false, "the band box drawn while dragging does not match its picture");
                    return;
                }
                Platform::Input::Script::ReleaseMouseButton(0);
                step = Step::CheckSelection;
                return;
            }
            case Step::CheckSelection:
            {
                const std::string selected = DescribeList(g_Selection.GetSelectedEntities());
                printf("the band box selected %s\n", selected.c_str());
                if (selected != DescribeFleet())
                {
                    Finish(false, "the band box did not select the home fleet alone");
                    return;
                }
                int x = 0;
                int y = 0;
                GetDrawnPoint(pNeighbour, x, y);
                Platform::Input::Script::PlaceCursor(x, y);
                step = Step::AimAtPlanet;
                return;
            }
            case Step::AimAtPlanet:
            {
                Entity* const pUnder = g_UserInterface.GetEntityUnderCursor();
                if (pUnder != pNeighbour)
                {
                    printf("under the cursor at %d,%d: %d\n", g_Cursor.GetX(), g_Cursor.GetY(),
                           pUnder != nullptr ? pUnder->GetEntityID() : -1);
                    Finish(false, "the planet across the lane is not under the cursor");
                    return;
                }
                for (const Entity* pShip : fleet)
                {
                    const IOrder* const pOrder = pShip->GetIOrderPtr();
                    if (pOrder == nullptr || pOrder->GetLastOrderTarget() == pNeighbour)
                    {
                        Finish(false, "a ship of the home fleet takes no orders or heads for the planet already");
                        return;
                    }
                }
                sentBefore = CountSentCommands();
                Platform::Input::Script::PressMouseButton(1);
                step = Step::ReleasePlanet;
                return;
            }
            case Step::ReleasePlanet:
                Platform::Input::Script::ReleaseMouseButton(1);
                sentTick = g_TimeSystem.GetTick();
                step = Step::Watch;
                return;
            case Step::Watch:
                if (g_TimeSystem.GetTick() < sentTick + BAND_BOX_ORDER_TICKS)
                {
                    return;
                }
                CheckOrders();
                return;
            case Step::FlashClose:
            {
                FollowLead();
                if (frames < BAND_BOX_CLOSE_FRAMES)
                {
                    return;
                }
                // The frame just drawn shows the lead ship close by, still flashing with its order.
                const float flash = GetFleetFlash();
                printf("close by, the lead ship flashes at %.2f\n", flash);
                if (!(flash > 0.5f))
                {
                    Finish(false, "the lead ship does not flash close by after its order");
                    return;
                }
                if (!CheckPicture(flashPicturePath, "the lead ship flashing after its order"))
                {
                    Finish(false, "the lead ship flashing after its order does not match its picture");
                    return;
                }
                frames = 0;
                step = Step::FlashFade;
                return;
            }
            case Step::FlashFade:
                FollowLead();
                if (GetFleetFlash() > 0.0f)
                {
                    if (frames > BAND_BOX_FADE_FRAMES)
                    {
                        Finish(false, "the fleet's flash did not fade within three seconds");
                    }
                    return;
                }
                printf("the fleet's flash faded after %d more frames\n", frames);
                // The frame just drawn shows the lead ship as close, without its flash.
                if (!CheckPicture(fadedPicturePath, "the lead ship after its flash faded"))
                {
                    Finish(false, "the lead ship after its flash faded does not match its picture");
                    return;
                }
                StartPlacement();
                return;
            case Step::PlacementSettle:
                if (frames < BAND_BOX_SETTLE_FRAMES)
                {
                    return;
                }
                {
                    // A point in the home well, off the planet toward the screen's right.
                    int x = 0;
                    int y = 0;
                    GetDrawnPoint(pHome, x, y);
                    const Platform::GfxViewport& viewport = GetCamera().GetViewport();
                    Platform::Input::Script::PlaceCursor(std::min(x + static_cast<int>(viewport.width) / 4,
                                                                  static_cast<int>(viewport.width) - 2 * BAND_BOX_EDGE),
                                                         y);
                }
                step = Step::PlacementAim;
                return;
            case Step::PlacementAim:
                // One frame drawn with the cursor at its place.
                step = Step::PlacementCheck;
                return;
            case Step::PlacementCheck:
            {
                const CursorPoint point = g_UserInterface.ComputeCursorPoint(UserActionMode::PlacePlanetModule,
                                                                             g_UserInterface.GetReferenceOrbitBody());
                printf("the placement's cursor point at %d,%d lies %s the home well\n", g_Cursor.GetX(),
                       g_Cursor.GetY(), point.pReference == pHome && point.isPointInSpace ? "in" : "outside");
                if (g_UserActionSystem.GetActionState().mode != UserActionMode::PlacePlanetModule)
                {
                    Finish(false, "the placement of a module at the home planet ended by itself");
                    return;
                }
                if (!CheckPicture(placementPicturePath, "the module placement at the home planet"))
                {
                    Finish(false, "the module placement's preview does not match its picture");
                    return;
                }
                g_UserActionSystem.SetActionMode(UserActionMode::None);
                Finish(true, "a band box selected the home fleet, a right click sent it to the planet across the "
                             "lane, and a module's placement showed its preview");
                return;
            }
            default:
                return;
        }
    }

    // Exactly one command went out since the right click, the move naming the fleet and the planet,
    // and the ships now head there.
    void CheckOrders()
    {
        const CommandSystem& commands = g_Game.GetCommandSystem();
        const int sent = CountSentCommands() - sentBefore;
        const SetCapitalShipsMoveToTargetCommand* pMove = nullptr;
        int moveCount = 0;
        for (int i = 0; i < commands.GetClumpCount(); ++i)
        {
            const CommandVector& clump = commands.GetClump(i).commands;
            for (int c = 0; c < clump.Size(); ++c)
            {
                if (clump[c]->GetCommandId() == CommandID::SET_CAPITAL_SHIPS_MOVE_TO_TARGET)
                {
                    pMove = static_cast<const SetCapitalShipsMoveToTargetCommand*>(clump[c]);
                    ++moveCount;
                }
            }
        }
        printf("the right click sent %d commands; the record holds %d move commands, %d executed\n", sent, moveCount,
               commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_MOVE_TO_TARGET));
        if (sent != 1 || moveCount != 1 || commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_MOVE_TO_TARGET) != 1)
        {
            Finish(false, "the right click did not send exactly one move command that executed");
            return;
        }
        std::vector<int> movers;
        for (EntityIDList::ConstIterator i = pMove->moverIDs.Begin(); i != pMove->moverIDs.End(); ++i)
        {
            movers.push_back(*i);
        }
        printf("the move command from player %d names ships %s and target %d\n", pMove->GetSenderPlayerIndex(),
               DescribeIds(movers).c_str(), pMove->targetID);
        if (DescribeIds(movers) != DescribeFleet() || pMove->targetID != pNeighbour->GetEntityID() ||
            pMove->useTargetOffset ||
            pMove->GetSenderPlayerIndex() != g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex())
        {
            Finish(false, "the move command does not name the home fleet and the planet across the lane");
            return;
        }
        for (const Entity* pShip : fleet)
        {
            const IOrder* const pOrder = pShip->GetIOrderPtr();
            const Entity* const pTarget = pOrder != nullptr ? pOrder->GetLastOrderTarget() : nullptr;
            if (pTarget != pNeighbour)
            {
                printf("ship %d's last order target: %d\n", pShip->GetEntityID(),
                       pTarget != nullptr ? pTarget->GetEntityID() : -1);
                Finish(false, "a ship of the home fleet was not ordered to the planet across the lane");
                return;
            }
        }
        // The fleet still flashes with its fresh order, as the ship pass draws it.
        const float flash = GetFleetFlash();
        printf("the fleet flashes at %.2f after the order\n", flash);
        if (!(flash > 0.5f))
        {
            Finish(false, "the fleet does not flash after its order");
            return;
        }
        // The frame just drawn shows the selected fleet's lines to the planet across the lane.
        if (!CheckPicture(orderPicturePath, "the fleet's move-to lines after the order"))
        {
            Finish(false, "the fleet's move-to lines do not match their picture");
            return;
        }
        // The largest ship of the fleet leads: the camera comes close to it.
        for (Entity* pShip : fleet)
        {
            if (pLead == nullptr ||
                pShip->GetISpatialPtr()->GetSpatialRadius() > pLead->GetISpatialPtr()->GetSpatialRadius())
            {
                pLead = pShip;
            }
        }
        frames = 0;
        step = Step::FlashClose;
    }

    // The camera stays close to the lead ship as it flies.
    void FollowLead() const
    {
        CameraController& controller = *UserInterface::Environment().GetMainCameraController();
        controller.ZoomToEntity(pLead, false, true, BAND_BOX_CLOSE_RADII * pLead->GetISpatialPtr()->GetSpatialRadius());
    }

    // The strongest flash among the fleet's ships, as the renderer reads it now.
    float GetFleetFlash() const
    {
        const double now = g_TimeSystem.GetRealTime();
        float flash = 0.0f;
        for (const Entity* pShip : fleet)
        {
            flash = std::max(flash, EntityMeshRenderer::GetFlashColor(*pShip, now).a);
        }
        return flash;
    }

    void StartPlacement()
    {
        // Then a module of the local player's race is placed at the home planet, seen from near by.
        const EntityDefName moduleType = FindPlacedModuleType();
        if (!moduleType.IsValid())
        {
            Finish(false, "the home planet offers no gun platform to place");
            return;
        }
        CameraController& controller = *UserInterface::Environment().GetMainCameraController();
        controller.ZoomToEntity(pHome, false, true, BAND_BOX_PLACEMENT_DISTANCE);
        // The planet builds the module: it is selected, as a click on it would.
        g_Selection.SelectOnly(pHome);
        g_UserActionSystem.SetActionModePlacePlanetModule(pHome, moduleType);
        frames = 0;
        step = Step::PlacementSettle;
    }

    EntityDefName FindPlacedModuleType() const
    {
        for (const wchar_t* pName : {L"PlanetModule_Halden_GunPlatform", L"PlanetModule_Sorr_GunPlatform",
                                     L"PlanetModule_Marauder_GunPlatform"})
        {
            const EntityDefName name(pName);
            if (pHome->GetIPlanetPtr()->modules.GetModuleDefinition(name) != nullptr &&
                pHome->GetIPlanetPtr()->modules.CheckCanBuildModule(name, false, true, true, false, nullptr) ==
                    CanBuildPlanetModuleStatus::CAN_BUILD)
            {
                return name;
            }
        }
        return EntityDefName();
    }
};

BandBoxScenario::BandBoxScenario(FakeClock& clock, const char* commandsPath, const char* checkSumsPath)
    : ScriptedGameScenario(clock, commandsPath, checkSumsPath), m_pState(std::make_unique<State>(*this))
{
}

BandBoxScenario::~BandBoxScenario() = default;

void BandBoxScenario::SetPicture(const char* picturePath, bool isUpdate)
{
    m_pState->picturePath = picturePath;
    m_pState->isPictureUpdate = isUpdate;
}

void BandBoxScenario::SetOrderPicture(const char* picturePath)
{
    m_pState->orderPicturePath = picturePath;
}

void BandBoxScenario::SetPlacementPicture(const char* picturePath)
{
    m_pState->placementPicturePath = picturePath;
}

void BandBoxScenario::SetFlashPictures(const char* flashPicturePath, const char* fadedPicturePath)
{
    m_pState->flashPicturePath = flashPicturePath;
    m_pState->fadedPicturePath = fadedPicturePath;
}

bool BandBoxScenario::ChooseSettings()
{
    // This hand boxes the ships as the camera draws them as models, as with the icons switched off;
    // the pointer scenario boxes them as icons.
    Settings::SetBool(SettingIndex::ShowMainViewIcons, false);
    return true;
}

void BandBoxScenario::Play()
{
    m_pState->Play();
}

} // namespace Yarv::Testing
