// Plays the automatic galaxy ("Random-Small", fixed seed) with a scripted hand on the mouse.
//
// Without arguments, in a window on the SDL backend: the pointer is moved by the window system (so
// the game learns of it as of a player's hand), the buttons are pressed through the scripted input
// source. A left click on a ship of the local player selects it, a right click on empty space
// beside it sends one move order, and the ship then leaves its place.
//
// With "band-box [--headless] [--picture PNG] [--order-picture PNG] [--placement-picture PNG] [--update]
// COMMANDS CHECKSUMS":
// the band box scenario (BandBoxScenario.h), in a window or headless, writing the command clumps'
// bytes and the per-tick checksums to the files; in a window the frame drawn while the box is dragged
// and the frame that shows the fleet's move-to lines after the order, and the frame of a module's
// placement at the home planet, are compared with the pictures (or written to them).
//
// With "pointer [--headless] [--pictures FOLDER] [--update] COMMANDS CHECKSUMS": the pointer scenario
// (PointerScenario.h), in a window or headless, writing the files as the band box scenario does; in
// a window its frames are compared with the pictures in the folder (or written there).
//
// With "sound-mix [--headless] WAV": the sound mix scenario (SoundMixScenario.h), in a window or
// headless, recording what the game mixes to the WAV file and printing when it should be heard.
//
// With "hud PICTURE [--update]": the HUD scenario (HUDScenario.h) in a window: a click on the quick
// market buys metal and a typed chat line comes back into the chat window; the frame that shows it is
// compared with the picture (or written to it); then the hand queues a frigate at the home planet,
// uses two abilities of the capital ship, renames it and sees its card, through the HUD alone.
//
// With "--bottom-bar PICTURE [--update]", once the ship is selected the bottom bar, which then
// shows the ship's hull, shields and antimatter, is compared with the picture (or written to it),
// and the card the grid's stop slot shows under the cursor with "ActionCard.png" beside it.
//
// Time is a clock of our own that moves one tick per frame. Run under Xvfb with Mesa's software
// renderer; exit 0 when every step happened.
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/UserInputActionButton.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/BandBoxScenario.h"
#include "Tests/Tools/CoreWindowRun.h"
#include "Tests/Tools/HUDScenario.h"
#include "Tests/Tools/PointerScenario.h"
#include "Tests/Tools/ReferencePicture.h"
#include "Tests/Tools/SoundMixScenario.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

using namespace Yarv;

namespace
{

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr double TICK_SECONDS = 0.0101;
constexpr int RENDER_SEED = 4711;
// The galaxy is generated on the first tick; the hand waits until the view has settled.
constexpr int FIRST_TICK = 40;
// Frames the wheel is given to bring the camera near the ship.
constexpr int ZOOM_FRAMES = 400;
// Frames the camera is given to settle after its last move.
constexpr int SETTLE_FRAMES = 60;
// Frames between two notches of the wheel.
constexpr int WHEEL_FRAMES = 5;
// Frames the window system may take to report a moved pointer.
constexpr int POINTER_FRAMES = 30;
// Ticks the ordered ship is given to leave its place.
constexpr int MOVE_TICKS = 1000;
// Galaxy units the ship must have covered by then.
constexpr float MIN_DISTANCE = 50.0f;
// Where the right click lands, from the ship on the screen.
// The S key's scan code (the USB usage id): the hot key of the action grid's slot (1, 1).
constexpr int USB_USAGE_S = 22;
// Ticks for a command sent now to have executed.
constexpr int COMMAND_TICKS = 60;
// The name the hand types into the rename window.
constexpr const wchar_t* NEW_NAME = L"Scripted";

constexpr int SPACE_OFFSETS[][2] = {{90, 60}, {-90, 60}, {90, -60}, {-90, -60}, {140, 0}, {-140, 0}};

IPlayer& GetLocalPlayer()
{
    PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    return *players.GetNormalPlayer(players.GetActivePlayerIndex())->GetIPlayerPtr();
}

GalaxyCamera* GetCamera()
{
    UserInterface::Environment environment;
    return environment.GetMainCamera();
}

bool IsInside(int x, int y)
{
    return x >= 20 && y >= 20 && x < WIDTH - 20 && y < HEIGHT - 20;
}

class HandScenario : public Core::Functor
{
public:
    HandScenario(Testing::FakeClock& clock, const char* pBottomBarPicture, bool isUpdate)
        : m_Clock(clock), m_pBottomBarPicture(pBottomBarPicture), m_IsUpdate(isUpdate)
    {
    }

    bool Setup() override
    {
        g_Core.GetNonDeterministicRandomStream().Seed(RENDER_SEED);
        // No galaxy behind the front end in this run: the front-end scenario is the one that shows it.
        Settings::SetBool(SettingIndex::Kt_CREATE_GALAXY_FOR_FRONTEND, false);
        if (!g_Game.Setup())
        {
            return false;
        }
        g_Game.AutoStartGame();
        return g_Game.IsSimulationStarted();
    }

    void Shutdown() override { g_Game.Shutdown(); }
    void Update(float dt) override { g_Game.Update(dt); }

    void Render(bool isWithinForceRender) override
    {
        g_Game.Render(isWithinForceRender);
        if (!isWithinForceRender && m_Step != Step::Done && g_TimeSystem.GetTick() >= FIRST_TICK)
        {
            Play();
        }
        m_Clock.Advance(TICK_SECONDS);
    }

    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override { g_Game.OnKeyboardEvent(eventInfo); }
    void OnCursorMoved(int x, int y) override { g_Game.OnCursorMoved(x, y); }
    const wchar_t* GetRequiredDataFile() const override { return g_Game.GetRequiredDataFile(); }

    bool IsPassed() const { return m_IsPassed; }

private:
    enum class Step
    {
        ZoomToShip,
        ZoomIn,
        AimAtShip,
        ClickShip,
        ReleaseShip,
        CheckSelection,
        CaptureBottomBar,
        AimAtSpace,
        ClickSpace,
        ReleaseSpace,
        Watch,
        AimAtStopSlot,
        ClickStopSlot,
        ReleaseStopSlot,
        CheckStopSlot,
        PressStopKey,
        ReleaseStopKey,
        CheckStopKey,
        AimAtRenameButton,
        ClickRenameButton,
        ReleaseRenameButton,
        TypeName,
        CheckName,
        Done,
    };

    void Finish(bool isPassed, const char* text)
    {
        printf("%s: %s\n", isPassed ? "PASS" : "FAIL", text);
        fflush(stdout);
        m_IsPassed = isPassed;
        m_Step = Step::Done;
        Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
    }

    // Moves the pointer over the window's pixel, through the window system.
    void MovePointer(int x, int y)
    {
        int originX = 0;
        int originY = 0;
        Platform::ScreenToClient(g_Core.GetWindowHandle(), originX, originY);
        Platform::SetCursorScreenPosition(x - originX, y - originY);
        m_AimX = x;
        m_AimY = y;
        m_Frames = 0;
    }

    bool IsPointerThere() const { return g_Cursor.GetX() == m_AimX && g_Cursor.GetY() == m_AimY; }

    // The local player's first living ship, capital ships first.
    static Entity* FindFirstShip()
    {
        IPlayer& player = GetLocalPlayer();
        for (const EntityList* pList : {&player.GetOwnedCapitalShips(), &player.GetOwnedFrigates()})
        {
            for (EntityList::ConstIterator i = pList->Begin(); i != pList->End(); ++i)
            {
                if (!IDamage::IsEntityDead(*i))
                {
                    return *i;
                }
            }
        }
        return nullptr;
    }

    void Play()
    {
        ++m_Frames;
        CommandSystem& commands = g_Game.GetCommandSystem();
        switch (m_Step)
        {
            case Step::ZoomToShip:
            {
                // Ships seen from afar show only as icons; the hand picks one drawn as a model.
                m_pShip = FindFirstShip();
                if (m_pShip == nullptr)
                {
                    Finish(false, "the local player has no ship");
                    return;
                }
                UserInterface::Environment().ZoomToEntity(m_pShip);
                MovePointer(WIDTH / 2, HEIGHT / 2);
                m_Step = Step::ZoomIn;
                return;
            }
            case Step::ZoomIn:
                // The wheel brings the camera nearer, a step at a time, until the ship shows as a model.
                if (m_pShip->GetIMeshPtr() != nullptr && m_pShip->GetIMeshPtr()->GetMeshVisibility().IsNear(0))
                {
                    m_Frames = 0;
                    m_Step = Step::AimAtShip;
                }
                else if (m_Frames > ZOOM_FRAMES)
                {
                    Finish(false, "the wheel did not bring the camera near the ship");
                }
                else if (m_Frames % WHEEL_FRAMES == 0)
                {
                    Platform::Input::Script::RollWheel(1.0f);
                }
                return;
            case Step::AimAtShip:
            {
                int x = 0;
                int y = 0;
                GalaxyCamera* const pCamera = GetCamera();
                if (m_Frames < SETTLE_FRAMES)
                {
                    return;
                }
                if (pCamera == nullptr ||
                    !pCamera->ProjectPositionToScreen(ISpatial::GetEntityPosition(m_pShip), x, y) || !IsInside(x, y))
                {
                    Finish(false, "the ship is not on the screen");
                    return;
                }
                m_ShipX = x;
                m_ShipY = y;
                MovePointer(x, y);
                m_Step = Step::ClickShip;
                return;
            }
            case Step::ClickShip:
                if (!IsPointerThere() || g_UserInterface.GetEntityUnderCursor() != m_pShip)
                {
                    if (m_Frames > POINTER_FRAMES)
                    {
                        const Entity* const pUnder = g_UserInterface.GetEntityUnderCursor();
                        printf("cursor at %d, %d, aimed at %d, %d at ship %d; under the cursor: %d\n", g_Cursor.GetX(),
                               g_Cursor.GetY(), m_AimX, m_AimY, m_pShip->GetEntityID(),
                               pUnder != nullptr ? pUnder->GetEntityID() : -1);
                        Finish(false, "the ship never came under the cursor");
                    }
                    return;
                }
                Platform::Input::Script::PressMouseButton(0);
                m_Step = Step::ReleaseShip;
                return;
            case Step::ReleaseShip:
                Platform::Input::Script::ReleaseMouseButton(0);
                m_Frames = 0;
                m_Step = Step::CheckSelection;
                return;
            case Step::CheckSelection:
                if (g_Selection.GetSelectedEntities().Size() == 1 && g_Selection.IsSelected(m_pShip))
                {
                    printf("a left click selected ship %d\n", m_pShip->GetEntityID());
                    m_Frames = 0;
                    m_Step = m_pBottomBarPicture != nullptr ? Step::CaptureBottomBar : Step::AimAtSpace;
                }
                else if (m_Frames > POINTER_FRAMES)
                {
                    Finish(false, "a left click on the ship did not select it alone");
                }
                return;
            case Step::CaptureBottomBar:
                // The frame just drawn shows the selection: the bar is read back from it.
                if (m_Frames >= 3)
                {
                    if (!CheckBottomBar())
                    {
                        Finish(false, "the bottom bar does not show the selected ship as the picture does");
                        return;
                    }
                    m_Step = Step::AimAtSpace;
                }
                return;
            case Step::AimAtSpace:
                if (m_SpaceIndex >= static_cast<int>(std::size(SPACE_OFFSETS)))
                {
                    Finish(false, "no empty space beside the ship to right-click");
                    return;
                }
                MovePointer(m_ShipX + SPACE_OFFSETS[m_SpaceIndex][0], m_ShipY + SPACE_OFFSETS[m_SpaceIndex][1]);
                ++m_SpaceIndex;
                m_Step = IsInside(m_AimX, m_AimY) ? Step::ClickSpace : Step::AimAtSpace;
                return;
            case Step::ClickSpace:
                if (!IsPointerThere() || m_Frames < 3)
                {
                    if (m_Frames > POINTER_FRAMES)
                    {
                        Finish(false, "the pointer never reached the empty space");
                    }
                    return;
                }
                if (g_UserInterface.GetEntityUnderCursor() != nullptr)
                {
                    m_Step = Step::AimAtSpace;
                    return;
                }
                m_SentBefore = commands.GetSentCount(CommandID::SET_CAPITAL_SHIPS_MOVE_TO_TARGET);
                m_ExecutedBefore = commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_MOVE_TO_TARGET);
                m_Start = ISpatial::GetEntityPosition(m_pShip);
                Platform::Input::Script::PressMouseButton(1);
                m_Step = Step::ReleaseSpace;
                return;
            case Step::ReleaseSpace:
                Platform::Input::Script::ReleaseMouseButton(1);
                m_StartTick = g_TimeSystem.GetTick();
                m_Step = Step::Watch;
                return;
            case Step::Watch:
            {
                if (g_TimeSystem.GetTick() < m_StartTick + MOVE_TICKS)
                {
                    return;
                }
                const int sent = commands.GetSentCount(CommandID::SET_CAPITAL_SHIPS_MOVE_TO_TARGET) - m_SentBefore;
                const int executed =
                    commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_MOVE_TO_TARGET) - m_ExecutedBefore;
                const float distance =
                    GalaxyPosition::Difference(ISpatial::GetEntityPosition(m_pShip), m_Start).GetLength();
                printf("a right click sent %d move orders, %d executed; the ship moved %.0f units in %d ticks\n", sent,
                       executed, distance, MOVE_TICKS);
                if (sent != 1 || executed != 1)
                {
                    Finish(false, "the right click did not send exactly one move order that executed");
                }
                else if (distance < MIN_DISTANCE)
                {
                    Finish(false, "the ordered ship did not move");
                }
                else
                {
                    m_Step = Step::AimAtStopSlot;
                }
                return;
            }
            case Step::AimAtStopSlot:
            {
                // The grid's stop slot, clicked in its middle.
                const Rectangle area =
                    GetBottomWindow().GetUserInputGridWindow().GetActionSlotArea(UserInputID::ACTION_CAPITALSHIP_STOP);
                if (area.m_Right <= area.m_Left)
                {
                    Finish(false, "the action grid holds no stop slot for the selected ship");
                    return;
                }
                MovePointer((area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2);
                m_Step = Step::ClickStopSlot;
                return;
            }
            case Step::ClickStopSlot:
                if (!IsPointerThere() || m_Frames < 3)
                {
                    if (m_Frames > POINTER_FRAMES)
                    {
                        Finish(false, "the pointer never reached the stop slot");
                    }
                    return;
                }
                if (m_pBottomBarPicture != nullptr && !CheckStopSlotCard())
                {
                    Finish(false, "the stop slot under the cursor does not show its card as the picture does");
                    return;
                }
                m_SentBefore = commands.GetSentCount(CommandID::SET_CAPITAL_SHIPS_STOP);
                m_ExecutedBefore = commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_STOP);
                Platform::Input::Script::PressMouseButton(0);
                m_Step = Step::ReleaseStopSlot;
                return;
            case Step::ReleaseStopSlot:
                Platform::Input::Script::ReleaseMouseButton(0);
                m_StartTick = g_TimeSystem.GetTick();
                m_Step = Step::CheckStopSlot;
                return;
            case Step::CheckStopSlot:
                if (g_TimeSystem.GetTick() < m_StartTick + COMMAND_TICKS)
                {
                    return;
                }
                if (!IsStopSentAndExecuted(1, "a click on the grid's stop slot"))
                {
                    return;
                }
                m_Frames = 0;
                m_Step = Step::PressStopKey;
                return;
            case Step::PressStopKey:
                // S is the hot key of the grid's slot (1, 1), the stop slot.
                Platform::Input::Script::PressKey(Platform::Input::KeyCodeFromSdlScancode(USB_USAGE_S));
                m_Step = Step::ReleaseStopKey;
                return;
            case Step::ReleaseStopKey:
                if (m_Frames < 3)
                {
                    return;
                }
                Platform::Input::Script::ReleaseKey(Platform::Input::KeyCodeFromSdlScancode(USB_USAGE_S));
                m_StartTick = g_TimeSystem.GetTick();
                m_Step = Step::CheckStopKey;
                return;
            case Step::CheckStopKey:
                if (g_TimeSystem.GetTick() < m_StartTick + COMMAND_TICKS)
                {
                    return;
                }
                if (!IsStopSentAndExecuted(2, "the stop slot's hot key"))
                {
                    return;
                }
                m_Step = Step::AimAtRenameButton;
                return;
            case Step::AimAtRenameButton:
            {
                const UserInputActionButton* const pButton =
                    GetBottomWindow().FindActionButton(UserInputID::ActionOpenRenameWindow);
                const Rectangle& area = pButton->GetRect();
                MovePointer((area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2);
                m_Step = Step::ClickRenameButton;
                return;
            }
            case Step::ClickRenameButton:
                if (!IsPointerThere() || m_Frames < 3)
                {
                    if (m_Frames > POINTER_FRAMES)
                    {
                        Finish(false, "the pointer never reached the rename button");
                    }
                    return;
                }
                m_SentBefore = commands.GetSentCount(CommandID::RENAME_ENTITY);
                m_ExecutedBefore = commands.GetExecutedCount(CommandID::RENAME_ENTITY);
                Platform::Input::Script::PressMouseButton(0);
                m_Step = Step::ReleaseRenameButton;
                return;
            case Step::ReleaseRenameButton:
                Platform::Input::Script::ReleaseMouseButton(0);
                m_Frames = 0;
                m_Step = Step::TypeName;
                return;
            case Step::TypeName:
                if (!g_HUD.IsRenameWindowOpen())
                {
                    if (m_Frames > POINTER_FRAMES)
                    {
                        Finish(false, "a click on the rename button did not open the rename window");
                    }
                    return;
                }
                // The entry holds the ship's name: it is erased, the new one typed and confirmed.
                for (int i = 0; i < 32; ++i)
                {
                    DeliverCharacter(8);
                }
                for (const wchar_t* p = NEW_NAME; *p != 0; ++p)
                {
                    DeliverCharacter(*p);
                }
                DeliverCharacter(13);
                m_StartTick = g_TimeSystem.GetTick();
                m_Step = Step::CheckName;
                return;
            case Step::CheckName:
            {
                if (g_TimeSystem.GetTick() < m_StartTick + COMMAND_TICKS)
                {
                    return;
                }
                const int sent = commands.GetSentCount(CommandID::RENAME_ENTITY) - m_SentBefore;
                const int executed = commands.GetExecutedCount(CommandID::RENAME_ENTITY) - m_ExecutedBefore;
                const wchar_t* const name = m_pShip->GetINamePtr()->GetName();
                printf("typing a name sent %d rename commands, %d executed; the ship is named \"%ls\"\n", sent,
                       executed, name);
                if (sent != 1 || executed != 1 || std::wcscmp(name, NEW_NAME) != 0 || g_HUD.IsRenameWindowOpen())
                {
                    Finish(false, "the rename window did not rename the ship");
                }
                else
                {
                    Finish(true, "the ship was selected, moved, stopped from the grid by click and key, and renamed");
                }
                return;
            }
            case Step::Done:
                return;
        }
    }

    static BottomWindow& GetBottomWindow() { return *g_HUD.GetBottomWindow(); }

    static void DeliverCharacter(wchar_t character)
    {
        Platform::Message message;
        message.window = g_Core.GetWindowHandle();
        message.message = Platform::WindowMessage::CHAR;
        message.wParam = static_cast<Platform::WindowParameter>(character);
        message.lParam = 1;
        Platform::InjectMessage(message);
    }

    // The stop commands sent and executed since the first stop step are both the count.
    bool IsStopSentAndExecuted(int count, const char* what)
    {
        CommandSystem& commands = g_Game.GetCommandSystem();
        const int sent = commands.GetSentCount(CommandID::SET_CAPITAL_SHIPS_STOP) - m_SentBefore;
        const int executed = commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_STOP) - m_ExecutedBefore;
        printf("%s: %d stop orders sent, %d executed\n", what, sent, executed);
        if (sent != count || executed != count)
        {
            Finish(false, "the grid's stop slot did not send exactly one stop order that executed");
            return false;
        }
        return true;
    }

    // The card of the slot under the cursor, read back from the frame just drawn with its backdrop:
    // the picture beside the bottom bar's, named "ActionCard.png".
    bool CheckStopSlotCard() const
    {
        const DetailedInfoCardContext& context = g_DetailedInfoCardWindow.GetContext();
        if (!g_DetailedInfoCardWindow.IsVisible() || context.kind != DetailedInfoCardContext::UserInput ||
            context.slotValue0 != UserInputID::ACTION_CAPITALSHIP_STOP)
        {
            printf("the card shown is of kind %d for input %d\n", context.kind, context.slotValue0);
            return false;
        }
        printf("hovering the stop slot shows its card\n");
        std::vector<uint32_t> frame;
        int width = 0;
        int height = 0;
        if (!g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(frame, width, height))
        {
            return false;
        }
        Rectangle backdrop;
        int mode = 0;
        g_DetailedInfoCardWindow.Layout(Rectangle(0, 0, width, height), backdrop, mode);
        const int cardWidth = backdrop.m_Right - backdrop.m_Left;
        const int cardHeight = backdrop.m_Bottom - backdrop.m_Top;
        if (backdrop.m_Left < 0 || backdrop.m_Top < 0 || backdrop.m_Right > width || backdrop.m_Bottom > height ||
            cardWidth <= 0 || cardHeight <= 0)
        {
            printf("the card lies at %d, %d, %d, %d outside the %dx%d frame\n", backdrop.m_Left, backdrop.m_Top,
                   backdrop.m_Right, backdrop.m_Bottom, width, height);
            return false;
        }
        std::vector<uint32_t> card;
        for (int y = backdrop.m_Top; y < backdrop.m_Bottom; ++y)
        {
            const auto row = frame.begin() + static_cast<std::ptrdiff_t>(y) * width;
            card.insert(card.end(), row + backdrop.m_Left, row + backdrop.m_Right);
        }
        std::string picture = m_pBottomBarPicture;
        const size_t slash = picture.find_last_of('/');
        picture = (slash == std::string::npos ? std::string() : picture.substr(0, slash + 1)) + "ActionCard.png";
        if (m_IsUpdate)
        {
            return ReferencePicture::WritePng(picture.c_str(), card, cardWidth, cardHeight);
        }
        return ReferencePicture::Compare(picture.c_str(), card, cardWidth, cardHeight) == 0;
    }

    bool CheckBottomBar() const
    {
        const BottomWindow* const pBar = g_HUD.GetBottomWindow();
        if (!g_HUD.IsVisible() || pBar == nullptr || !pBar->IsVisible() ||
            g_Selection.GetSubSelectedEntity() != m_pShip ||
            !BottomEntityInfoWindow::IsLineShown(BottomEntityInfoType::ShipHull, m_pShip, g_Game.GetGalaxy()))
        {
            printf("the HUD or its bottom bar is hidden, or the bar does not show the ship's hull\n");
            return false;
        }
        std::vector<uint32_t> frame;
        int width = 0;
        int height = 0;
        if (!g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(frame, width, height))
        {
            return false;
        }
        const Rectangle& area = pBar->GetRect();
        const int barWidth = area.m_Right - area.m_Left;
        const int barHeight = area.m_Bottom - area.m_Top;
        if (area.m_Left < 0 || area.m_Top < 0 || area.m_Right > width || area.m_Bottom > height || barWidth <= 0 ||
            barHeight <= 0)
        {
            printf("the bottom bar lies at %d, %d, %d, %d outside the %dx%d frame\n", area.m_Left, area.m_Top,
                   area.m_Right, area.m_Bottom, width, height);
            return false;
        }
        std::vector<uint32_t> bar;
        for (int y = area.m_Top; y < area.m_Bottom; ++y)
        {
            const auto row = frame.begin() + static_cast<std::ptrdiff_t>(y) * width;
            bar.insert(bar.end(), row + area.m_Left, row + area.m_Right);
        }
        if (m_IsUpdate)
        {
            return ReferencePicture::WritePng(m_pBottomBarPicture, bar, barWidth, barHeight);
        }
        return ReferencePicture::Compare(m_pBottomBarPicture, bar, barWidth, barHeight) == 0;
    }

    Testing::FakeClock& m_Clock;
    const char* m_pBottomBarPicture;
    bool m_IsUpdate;
    Step m_Step = Step::ZoomToShip;
    int m_Frames = 0;
    int m_AimX = 0;
    int m_AimY = 0;
    Entity* m_pShip = nullptr;
    int m_ShipX = 0;
    int m_ShipY = 0;
    int m_SpaceIndex = 0;
    int m_SentBefore = 0;
    int m_ExecutedBefore = 0;
    int m_StartTick = 0;
    GalaxyPosition m_Start;
    bool m_IsPassed = false;
};

// A clock that moves only by the frames: sleeping on it takes no time, so that a window's and the
// headless backend's waits between frames, which differ, leave the ticks per frame alike.
class FrameClock : public Testing::FakeClock
{
public:
    void Sleep(int) override {}
};

// What follows a scripted game's name: "--headless", "--update", the scenario's own options with
// their values, and the two files it writes (the commands, then the checksums).
struct ScenarioArguments
{
    bool isHeadless = false;
    bool isUpdate = false;
    std::map<std::string, std::vector<const char*>> values;
    std::vector<const char*> files;

    // The option's value at the index; null when the option was not given.
    const char* GetValue(const char* option, size_t index = 0) const
    {
        const auto found = values.find(option);
        return found != values.end() && index < found->second.size() ? found->second[index] : nullptr;
    }
};

// Reads the arguments after the scenario's name. An option of valueCounts takes that many values
// (given twice, the last one holds); one that lacks them, and every other argument, is a file.
// False unless exactly two files are named.
bool ReadScenarioArguments(int argc, char** argv, const std::map<std::string, int>& valueCounts,
                           ScenarioArguments& arguments)
{
    for (int i = 2; i < argc; ++i)
    {
        const auto option = valueCounts.find(argv[i]);
        if (strcmp(argv[i], "--headless") == 0)
        {
            arguments.isHeadless = true;
        }
        else if (strcmp(argv[i], "--update") == 0)
        {
            arguments.isUpdate = true;
        }
        else if (option != valueCounts.end() && i + option->second < argc)
        {
            std::vector<const char*>& values = arguments.values[option->first];
            values.clear();
            for (int value = 0; value < option->second; ++value)
            {
                values.push_back(argv[++i]);
            }
        }
        else
        {
            arguments.files.push_back(argv[i]);
        }
    }
    return arguments.files.size() == 2;
}

int RunScenario(Core::Functor& scenario, bool isHeadless)
{
    if (!Platform::SelectBackend(isHeadless) || (!isHeadless && Platform::GetBackend() != Platform::Backend::SDL))
    {
        fprintf(stderr, "FAIL: no display\n");
        return 1;
    }
    CoreWindowRun::Run(scenario, L"Calvorin input", WIDTH, HEIGHT);
    Platform::ShutdownBackend();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Platform::MarkMainThread();
    ReferencePicture::FailingBoxes boxes;
    Report::SetShowErrorBoxCallback(&boxes);
    bool isPassed = false;
    if (argc >= 2 && strcmp(argv[1], "band-box") == 0)
    {
        ScenarioArguments arguments;
        if (!ReadScenarioArguments(
                argc, argv,
                {{"--picture", 1}, {"--order-picture", 1}, {"--placement-picture", 1}, {"--flash-pictures", 2}},
                arguments))
        {
            fprintf(stderr, "usage: InputScenario [band-box [--headless] [--picture PNG] [--order-picture PNG] "
                            "[--placement-picture "
                            "PNG] [--flash-pictures PNG PNG] [--update] COMMANDS CHECKSUMS]\n");
            return 2;
        }
        FrameClock clock;
        Testing::BandBoxScenario scenario(clock, arguments.files[0], arguments.files[1]);
        // The update flag serves every picture named, whichever are.
        const char* const picturePath = arguments.GetValue("--picture");
        scenario.SetPicture(picturePath != nullptr ? picturePath : "", arguments.isUpdate);
        if (const char* const orderPicturePath = arguments.GetValue("--order-picture"))
        {
            scenario.SetOrderPicture(orderPicturePath);
        }
        if (const char* const placementPicturePath = arguments.GetValue("--placement-picture"))
        {
            scenario.SetPlacementPicture(placementPicturePath);
        }
        if (const char* const flashPicturePath = arguments.GetValue("--flash-pictures"))
        {
            scenario.SetFlashPictures(flashPicturePath, arguments.GetValue("--flash-pictures", 1));
        }
        if (RunScenario(scenario, arguments.isHeadless) != 0)
        {
            return 1;
        }
        isPassed = scenario.IsPassed();
    }
    else if (argc >= 2 && strcmp(argv[1], "pointer") == 0)
    {
        ScenarioArguments arguments;
        if (!ReadScenarioArguments(argc, argv, {{"--pictures", 1}}, arguments))
        {
            fprintf(stderr, "usage: InputScenario pointer [--headless] [--pictures FOLDER] [--update] COMMANDS "
                            "CHECKSUMS\n");
            return 2;
        }
        FrameClock clock;
        Testing::PointerScenario scenario(clock, arguments.files[0], arguments.files[1]);
        if (const char* const pictureFolder = arguments.GetValue("--pictures"))
        {
            scenario.SetPictureFolder(pictureFolder, arguments.isUpdate);
        }
        if (RunScenario(scenario, arguments.isHeadless) != 0)
        {
            return 1;
        }
        isPassed = scenario.IsPassed();
    }
    else if (argc >= 2 && strcmp(argv[1], "sound-mix") == 0)
    {
        const bool isHeadless = argc == 4 && strcmp(argv[2], "--headless") == 0;
        if (argc != 3 && !isHeadless)
        {
            fprintf(stderr, "usage: InputScenario sound-mix [--headless] WAV\n");
            return 2;
        }
        FrameClock clock;
        Testing::SoundMixScenario scenario(clock, argv[argc - 1]);
        if (RunScenario(scenario, isHeadless) != 0)
        {
            return 1;
        }
        isPassed = scenario.IsPassed();
    }
    else if (argc >= 2 && strcmp(argv[1], "hud") == 0)
    {
        const bool isUpdate = argc == 4 && strcmp(argv[3], "--update") == 0;
        if (argc != 3 && !isUpdate)
        {
            fprintf(stderr, "usage: InputScenario hud PICTURE [--update]\n");
            return 2;
        }
        FrameClock clock;
        Testing::HUDScenario scenario(clock, argv[2], isUpdate);
        if (RunScenario(scenario, false) != 0)
        {
            return 1;
        }
        isPassed = scenario.IsPassed();
    }
    else
    {
        const bool hasPicture = argc >= 3 && strcmp(argv[1], "--bottom-bar") == 0;
        const bool isUpdate = hasPicture && argc == 4 && strcmp(argv[3], "--update") == 0;
        if (argc != 1 && !(hasPicture && (argc == 3 || isUpdate)))
        {
            fprintf(stderr, "usage: InputScenario [--bottom-bar PICTURE [--update]]\n");
            return 2;
        }
        Testing::FakeClock clock;
        g_TimeSystem.RestartRealTime(); // real time counts from the clock's start in every run
        HandScenario scenario(clock, hasPicture ? argv[2] : nullptr, isUpdate);
        if (RunScenario(scenario, false) != 0)
        {
            return 1;
        }
        isPassed = scenario.IsPassed();
    }
    if (boxes.count > 0)
    {
        fprintf(stderr, "FAIL: %d report boxes\n", boxes.count);
        return 1;
    }
    return isPassed ? 0 : 1;
}
