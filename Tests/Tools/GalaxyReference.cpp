// Starts the game's automatic galaxy ("Random-Small", fixed seed) in a window on the SDL backend,
// runs a fixed number of simulation ticks, draws the main view framing the local home planet and
// compares the frame with a reference picture within a tolerance. Time is a clock of our own that
// moves one tick per frame, so that the camera and what moves are drawn exactly on a tick. Run under
// Xvfb with Mesa's software renderer:
//   GalaxyReference <reference.png>            exit 0 when the frame matches the picture
//   GalaxyReference <reference.png> --update   writes the frame as the new picture
//   GalaxyReference <reference.png> --save <frame.png>   also writes the frame drawn
//   GalaxyReference <reference.png> --exact    no tolerance: every pixel must be the same (two runs)
//   GalaxyReference <reference.png> --bloom    the frame drawn through the glow
//   GalaxyReference <reference.png> --far      the camera pulled back until the home system is seen from
//                                              afar: star icons, their planets about them and their
//                                              far-star spirals
//   GalaxyReference <reference.png> --well     the camera pulled back over the home planet's gravity well:
//                                              the icons of what is in it, with their bars
//   GalaxyReference <reference.png> --system   the camera pulled back over the home star system: the
//                                              icons of its planets and stars, and the pip clouds that
//                                              stand for the ships of far wells
//   (the three zoom levels fill a 1024 x 768 window with the HUD shown, the others 320 x 240 without)
//   GalaxyReference <reference.png> --loading  the last frame of the loading screen, as the game starts
//   GalaxyReference <reference.png> --explosion  a large explosion's particles on the home planet, a
//                                              fixed time after its start
//   GalaxyReference <reference.png> --duel     two capital ships of enemy players firing at each other:
//                                              beams, the hits lighting up the shields, and one's
//                                              explosion, a fixed number of ticks after they meet; the
//                                              run fails unless beams, shield hits and the explosion's
//                                              bursts are alive when the frame is taken
//   GalaxyReference <reference.png> --build    a frigate the local player orders at its home planet,
//                                              drawn in its factory with the build effect, a fixed
//                                              number of ticks into the work; the run fails unless
//                                              the factory's build effects are alive
//   GalaxyReference <reference.png> --build-above  the same build seen from ahead of the factory and
//                                              above it
//   GalaxyReference <reference.png> --planet-shield  hits lighting up the home planet's shield bubble
//   GalaxyReference <reference.png> --flare    the camera level with the home planet, turned until the
//                                              home star stands beside it: the star's lens flare
//   GalaxyReference <reference.png> --plumes   the local player's ships ordered away from the home planet,
//                                              seen from behind as they go: their engines' glow and
//                                              plumes in the owner's colour (640 x 480, no HUD)
//   GalaxyReference <reference.png> --trade    the home planet and a planet one lane away, both the
//                                              local player's with a trade port, seen from above their
//                                              system with the cursor on the credits of the top bar:
//                                              the trade route's line between them
// On a mismatch the frame is written beside the reference path as "<name>.actual.png".
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/ImagePng.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Texture/ImageFile.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/AddFrigateRequestCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IBuildEffectHolder.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IShield.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Effect/GameExplosionPresenter.h"
#include "Kt/Render/Effect/ShieldEffect.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Window/HUDWindows/TopWindow.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/CoreWindowRun.h"
#include "Tests/Tools/ReferencePicture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Yarv;

namespace
{

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
// The three zoom levels (a well, a system, the galaxy) fill a window of the size players play at, with
// the HUD shown so that the main view's overlays (bars, names, overlay icons) are drawn.
constexpr int ZOOM_WIDTH = 1024;
constexpr int ZOOM_HEIGHT = 768;
// Simulation ticks before the compared frame: the galaxy is generated on the first.
constexpr int TICKS_BEFORE_CAPTURE = 30;
constexpr double TICK_SECONDS = 0.0101;
constexpr int RENDER_SEED = 4711;
// Twice ten extents of the smallest far radius: every system, the home one too, is seen from afar.
constexpr float FAR_CAMERA_DISTANCE = 3.0e7f;
// Over the home planet's gravity well, and over its star system.
constexpr float WELL_CAMERA_DISTANCE = 4.0e4f;
constexpr float SYSTEM_CAMERA_DISTANCE = 3.0e5f;
// Frames drawn after pulling back, so that the icons that come and go have faded in or out.
constexpr int FRAMES_AFTER_PULL_BACK = 60;
// The camera closes in on a ship this many ticks before the compared frame, and the ship's
// explosion starts this many: 0.2 s of particle time.
constexpr int CLOSE_UP_TICKS_BEFORE_CAPTURE = 25;
constexpr int EXPLOSION_TICKS_BEFORE_CAPTURE = 20;
constexpr float CLOSE_UP_DISTANCE = 1200.0f;
// The duel: an enemy battleship appears this far ahead of the local player's first capital ship, on
// this tick; the picture is taken this many ticks later, the enemy's explosion having started this
// many ticks before it; the camera watches from this far.
constexpr int DUEL_START_TICK = 2;
constexpr int DUEL_TICKS_BEFORE_CAPTURE = 400;
constexpr int DUEL_EXPLOSION_TICKS_BEFORE_CAPTURE = 15;
constexpr float DUEL_APART = 1200.0f;
constexpr float DUEL_CAMERA_DISTANCE = 2600.0f;
// The factory frame: the frigate is ordered on this tick and drawn this many ticks later, from this
// far from its factory.
constexpr int BUILD_ORDER_TICK = 2;
constexpr int BUILD_TICKS_BEFORE_CAPTURE = 1500;
constexpr float BUILD_CAMERA_DISTANCE = 400.0f;
// The second view of the build: on this tick after the order the camera, level with the factory till
// then, turns by these inputs (ahead of the factory and above it), closes in to this distance from the
// ship under construction and comes to rest before the frame is taken.
constexpr int BUILD_TURN_TICK = 1300;
constexpr float BUILD_TURN_ACROSS = 1.6f;
constexpr float BUILD_TURN_DOWN = 1.0f;
constexpr float BUILD_ABOVE_CAMERA_DISTANCE = 200.0f;
// The planet's shield: the camera watches the home planet from this far; this many ticks before the
// frame, shots land on the bubble at these angles (radians) from the point nearest the camera.
constexpr float SHIELD_CAMERA_DISTANCE = 7000.0f;
constexpr int SHIELD_HIT_TICKS_BEFORE_CAPTURE = 20;
constexpr float SHIELD_HIT_ANGLES[][2] = {{0.7f, 0.4f}, {-0.6f, -0.5f}};
// The lens flare: the home star is brought this far (radians) to the right of the view's centre,
// within the tolerance, one turn at a time; each turn is left to come to rest before the next.
constexpr float FLARE_STAR_ANGLE = 0.35f;
constexpr float FLARE_STAR_TOLERANCE = 0.01f;
constexpr int FLARE_FRAMES_PER_TURN = 50;
constexpr int FLARE_MAX_TURNS = 40;
// A horizontal turn input moves the camera by about half its amount, once the turn has come to rest.
constexpr float FLARE_TURN_PER_INPUT = 0.5f;
// The plumes: the local player's ships are ordered this far out from the home planet on this tick,
// and drawn this many ticks later from this far behind the capital ship, in a window of this size.
constexpr int PLUMES_ORDER_TICK = 2;
constexpr int PLUMES_TICKS_BEFORE_CAPTURE = 500;
constexpr float PLUMES_MOVE_DISTANCE = 30000.0f;
constexpr float PLUMES_CAMERA_DISTANCE = 900.0f;
constexpr int PLUMES_WIDTH = 640;
constexpr int PLUMES_HEIGHT = 480;
// The trade route: set up on this tick, and seen from this many times the two planets' distance.
constexpr int TRADE_SET_UP_TICK = 2;
constexpr float TRADE_CAMERA_DISTANCE_SHARE = 1.6f;
// The route's line is looked for at these shares of the way between the planets, within this many
// pixels of each point, in its colour within this much per channel.
constexpr float TRADE_LINE_SAMPLES[] = {0.25f, 0.4f, 0.55f, 0.7f};
constexpr int TRADE_LINE_REACH = 2;
constexpr int TRADE_LINE_TOLERANCE = 48;

enum class FrameKind
{
    Galaxy,
    Bloom,
    Far,
    Well,
    System,
    Loading,
    Explosion,
    Duel,
    Build,
    BuildAbove,
    PlanetShield,
    Flare,
    Plumes,
    Trade,
};

bool IsZoomLevel(FrameKind kind)
{
    return kind == FrameKind::Far || kind == FrameKind::Well || kind == FrameKind::System;
}

// The frames drawn in a window of the size players play at, with the HUD shown.
bool IsWithHUD(FrameKind kind)
{
    return IsZoomLevel(kind) || kind == FrameKind::Trade;
}
// The game, driven one tick per frame by the clock of this tool, and its frame read back once the
// ticks have run.
class GalaxyFrame : public Core::Functor
{
public:
    GalaxyFrame(Testing::FakeClock& clock, FrameKind kind) : m_Clock(clock), m_Kind(kind) {}

    bool Setup() override
    {
        Settings::SetBool(SettingIndex::IsPostProcessSceneEnabled, m_Kind == FrameKind::Bloom);
        // The pictures are of the galaxy: no card of what lies under the cursor covers it.
        Settings::SetBool(SettingIndex::ShowInfoCards, false);
        // What only drawing draws at random (the starscape) is drawn from a seed of ours.
        g_Core.GetNonDeterministicRandomStream().Seed(RENDER_SEED);
        // No galaxy behind the front end in this run: the front-end scenario is the one that shows it.
        Settings::SetBool(SettingIndex::Kt_CREATE_GALAXY_FOR_FRONTEND, false);
        if (!g_Game.Setup())
        {
            return false;
        }
        g_Game.AutoStartGame();
        // The pictures are of the galaxy: the HUD is hidden as its key hides it, but for the zoom
        // levels, which show the overlays it draws over the view.
        g_HUD.SetIsVisible(IsWithHUD(m_Kind));
        return g_Game.IsSimulationStarted();
    }

    void Shutdown() override { g_Game.Shutdown(); }

    void Update(float dt) override
    {
        g_Game.Update(dt);
        m_TickCount = g_TimeSystem.GetTick();
    }

    void Render(bool isWithinForceRender) override
    {
        const bool isLoading = g_GameLoadingSystem.IsStarted();
        g_Game.Render(isWithinForceRender);
        if (m_Kind == FrameKind::Loading)
        {
            // Each frame of the loading screen replaces the last; the first frame after it closes.
            if (isLoading)
            {
                m_IsCaptured = g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(m_Pixels, m_Width, m_Height);
            }
            else if ((m_IsCaptured || m_TickCount >= TICKS_BEFORE_CAPTURE) && !m_IsClosePosted)
            {
                m_IsClosePosted = true;
                Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
            }
        }
        else if (m_Kind == FrameKind::Explosion && m_pExploding == nullptr &&
                 m_TickCount >= TICKS_BEFORE_CAPTURE - CLOSE_UP_TICKS_BEFORE_CAPTURE)
        {
            CloseUpOnShip();
        }
        else if (m_Kind == FrameKind::Explosion && !m_IsExplosionStarted &&
                 m_TickCount >= TICKS_BEFORE_CAPTURE - EXPLOSION_TICKS_BEFORE_CAPTURE)
        {
            StartExplosion();
        }
        else if (m_Kind == FrameKind::Duel)
        {
            RenderDuel();
        }
        else if (m_Kind == FrameKind::Build || m_Kind == FrameKind::BuildAbove)
        {
            RenderBuild();
        }
        else if (m_Kind == FrameKind::PlanetShield)
        {
            RenderPlanetShield();
        }
        else if (m_Kind == FrameKind::Plumes)
        {
            RenderPlumes();
        }
        else if (m_Kind == FrameKind::Trade)
        {
            RenderTrade();
        }
        else if (m_Kind == FrameKind::Flare && m_TickCount >= TICKS_BEFORE_CAPTURE && !m_IsFlareAimed)
        {
            AimAtStar();
        }
        else if (m_TickCount >= TICKS_BEFORE_CAPTURE && !m_IsCaptured)
        {
            const float pullBack = m_Kind == FrameKind::Far      ? FAR_CAMERA_DISTANCE
                                   : m_Kind == FrameKind::Well   ? WELL_CAMERA_DISTANCE
                                   : m_Kind == FrameKind::System ? SYSTEM_CAMERA_DISTANCE
                                                                 : 0.0f;
            if (pullBack > 0.0f && !m_IsPulledBack)
            {
                // Pulled back now, drawn from there once the icons have faded in or out.
                g_CameraSystem.GetMainCameraController().SetDistanceToTarget(pullBack);
                m_IsPulledBack = true;
            }
            else if (m_IsPulledBack && m_FramesPulledBack < FRAMES_AFTER_PULL_BACK)
            {
                ++m_FramesPulledBack;
            }
            else
            {
                m_IsCaptured = g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(m_Pixels, m_Width, m_Height);
                Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
            }
        }
        // The next update step comes due: one tick for every frame of the main loop (the loading
        // screen's frames, drawn from inside the start, move no time).
        if (!isWithinForceRender)
        {
            m_Clock.Advance(TICK_SECONDS);
        }
    }

    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override { g_Game.OnKeyboardEvent(eventInfo); }
    void OnCursorMoved(int x, int y) override { g_Game.OnCursorMoved(x, y); }
    const wchar_t* GetRequiredDataFile() const override { return g_Game.GetRequiredDataFile(); }

    FrameKind GetKind() const { return m_Kind; }
    bool IsCaptured() const { return m_IsCaptured; }
    const std::vector<uint32_t>& GetPixels() const { return m_Pixels; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    // The local player's first capital ship, or null.
    static Entity* GetLocalCapitalShip()
    {
        const PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
        const int playerIndex = g_Game.GetActivePlayerIndex();
        const Entity* const pPlayer =
            playerIndex >= 0 && playerIndex < players.GetPlayerCount() ? players.GetAnyPlayer(playerIndex) : nullptr;
        const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        if (pIPlayer == nullptr || pIPlayer->GetOwnedCapitalShips().Size() == 0)
        {
            return nullptr;
        }
        return *pIPlayer->GetOwnedCapitalShips().Begin();
    }

    // The camera closes in on the local player's first capital ship.
    void CloseUpOnShip()
    {
        m_pExploding = GetLocalCapitalShip();
        if (m_pExploding == nullptr)
        {
            fprintf(stderr, "FAIL: no capital ship to explode\n");
            m_IsExplosionStarted = true;
            return;
        }
        g_CameraSystem.GetMainCameraController().FocusOnEntity(m_pExploding);
        g_CameraSystem.GetMainCameraController().SetDistanceToTarget(CLOSE_UP_DISTANCE);
    }

    // An enemy battleship appears beside the local capital ship, the two passing broadside to
    // broadside, in its gravity well; the two fight as the game has them. The camera watches the
    // local ship.
    bool StartDuel()
    {
        Entity* const pOurs = GetLocalCapitalShip();
        Galaxy& galaxy = g_Game.GetGalaxy();
        const int enemyIndex = (g_Game.GetActivePlayerIndex() + 1) % PlayerSystem::NORMAL_PLAYER_COUNT;
        if (pOurs == nullptr || pOurs->GetIChildPtr() == nullptr || pOurs->GetIChildPtr()->GetParent() == nullptr ||
            galaxy.GetPlayerSystem().GetNormalPlayer(enemyIndex) == nullptr)
        {
            fprintf(stderr, "FAIL: no capital ship and enemy for a duel\n");
            return false;
        }
        Entity* const pEnemy = galaxy.CreateEntity(EntityDefName(L"CapitalShip_Sorr_Battleship"));
        if (pEnemy == nullptr)
        {
            fprintf(stderr, "FAIL: the enemy battleship cannot be made\n");
            return false;
        }
        const GalaxyBasis ours = ISpatial::GetEntityBasis(pOurs);
        const Vector3 right = ours.rotation.GetRow(0);
        GalaxyBasis basis;
        basis.rotation.SetOrientation(-ours.rotation.GetRow(2), ours.rotation.GetRow(1));
        basis.position = ours.position + right * DUEL_APART;
        pEnemy->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        pEnemy->GetIChildPtr()->SetParent(pOurs->GetIChildPtr()->GetParent());
        pEnemy->GetIPlayerOwnedPtr()->SetPlayerIndex(enemyIndex, true);
        galaxy.FlushCreatedEntities();
        m_pExploding = pEnemy;
        g_CameraSystem.GetMainCameraController().FocusOnEntity(pOurs);
        g_CameraSystem.GetMainCameraController().SetDistanceToTarget(DUEL_CAMERA_DISTANCE);
        return true;
    }

    // The local player's home planet gets a finished frigate factory of the player's race, and the
    // player orders a light frigate there, as its build button would.
    bool OrderFrigate()
    {
        const int playerIndex = g_Game.GetActivePlayerIndex();
        Galaxy& galaxy = g_Game.GetGalaxy();
        const Entity* const pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex);
        const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        Entity* const pHome = pIPlayer != nullptr ? pIPlayer->GetHomePlanet() : nullptr;
        if (pHome == nullptr || pHome->GetIShipBuilderPtr() == nullptr || pHome->GetIPlanetPtr() == nullptr)
        {
            fprintf(stderr, "FAIL: no home planet to build at\n");
            return false;
        }
        PlanetModules& modules = pHome->GetIPlanetPtr()->modules;
        for (const wchar_t* race : {L"Halden", L"Sorr"})
        {
            const EntityDefName factory((std::wstring(L"PlanetModule_") + race + L"_FrigateFactory").c_str());
            AddFrigateRequestCommand command;
            command.shipBuilderID = pHome->GetEntityID();
            command.requestingPlayerIndex = playerIndex;
            command.frigateType = EntityDefName((std::wstring(L"Frigate_") + race + L"_Light").c_str());
            command.SetSenderPlayerIndex(playerIndex);
            if (pHome->GetIShipBuilderPtr()->GetCanRequestShipStatusForFrigate(
                    command.frigateType, playerIndex, false, false, false, UISimulationContext::Simulation) ==
                CanRequestShipStatus::NoFrigateFactories)
            {
                const float distance =
                    0.5f * (modules.GetNearPlacementDistance(factory) + modules.GetFarPlacementDistance(factory));
                const GalaxyPosition at = ISpatial::GetEntityPosition(pHome) + Vector3(distance, 0.0f, 0.0f);
                if (modules.AddModule(at, nullptr, factory, true, false) == nullptr)
                {
                    continue;
                }
                galaxy.FlushCreatedEntities();
            }
            if (pHome->GetIShipBuilderPtr()->GetCanRequestShipStatusForFrigate(
                    command.frigateType, playerIndex, false, false, false, UISimulationContext::Simulation) ==
                CanRequestShipStatus::Ok)
            {
                command.Execute(&galaxy);
                return true;
            }
        }
        fprintf(stderr, "FAIL: the home planet builds no light frigate\n");
        return false;
    }

    // The local player's planet module that shows a ship being built, or null.
    static Entity* FindBuildingFactory()
    {
        const Entity* const pPlayer =
            g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(g_Game.GetActivePlayerIndex());
        const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        if (pIPlayer == nullptr)
        {
            return nullptr;
        }
        const auto& modules = pIPlayer->GetOwnedPlanetModules();
        for (auto it = modules.Begin(); it != modules.End(); ++it)
        {
            Entity* const pModule = *it;
            const IBuildEffectHolder* const pHolder = pModule->GetIBuildEffectHolderPtr();
            if (pHolder != nullptr && pHolder->IsBuilding())
            {
                return pModule;
            }
        }
        return nullptr;
    }

    void RenderBuild()
    {
        if (m_BuildOrderTick < 0 && m_TickCount >= BUILD_ORDER_TICK)
        {
            m_BuildOrderTick = m_TickCount;
            if (!OrderFrigate())
            {
                Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
            }
            return;
        }
        if (m_BuildOrderTick < 0)
        {
            return;
        }
        if (m_pFactory == nullptr)
        {
            m_pFactory = FindBuildingFactory();
        }
        if (m_pFactory != nullptr)
        {
            // Kept on the factory as its drawn place moves along its orbit, level with it: seen from
            // straight above, the frigate's open top (cut away above the work done) would hide its
            // build. The second view turns from there once, ahead and above, and rests, the camera
            // still following the factory.
            CameraController& camera = g_CameraSystem.GetMainCameraController();
            if (m_Kind == FrameKind::Build || m_TickCount - m_BuildOrderTick < BUILD_TURN_TICK)
            {
                camera.FocusOnEntity(m_pFactory);
                camera.ResetAngles();
                camera.SetDistanceToTarget(BUILD_CAMERA_DISTANCE);
            }
            else
            {
                if (!m_IsBuildTurned)
                {
                    m_IsBuildTurned = true;
                    camera.AddHorizontalRotation(BUILD_TURN_ACROSS);
                    camera.AddVerticalRotation(BUILD_TURN_DOWN);
                    camera.SetDistanceToTarget(BUILD_ABOVE_CAMERA_DISTANCE);
                }
                // Centred on the ship under construction, where the factory draws it.
                GalaxyBasis target = camera.GetTargetBasis();
                target.position = m_pFactory->GetIBuildEffectHolderPtr()->GetShipBuildBasis().position;
                camera.SetTargetBasis(target);
            }
        }
        if (m_TickCount - m_BuildOrderTick >= BUILD_TICKS_BEFORE_CAPTURE && !m_IsCaptured)
        {
            if (m_pFactory == nullptr)
            {
                fprintf(stderr, "FAIL: no factory shows the frigate being built\n");
            }
            else
            {
                m_IsCaptured = g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(m_Pixels, m_Width, m_Height);
                // The factory's build effects, at the points of its mesh named for them.
                static const ShownEffect shown[] = {{EffectSystem::POOL_ATTACHED_PERSISTENT_DAMAGE, "build effects"}};
                const std::string missing = GetMissingEffects(shown);
                if (!missing.empty())
                {
                    fprintf(stderr, "FAIL: the factory shows no %s\n", missing.c_str());
                    m_IsCaptured = false;
                }
            }
            Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
        }
    }

    // The home planet's shield takes a few shots on the side the camera sees, as a shielded planet's
    // hits are shown: each a shield effect at a point of its bubble.
    void RenderPlanetShield()
    {
        if (m_TickCount < TICKS_BEFORE_CAPTURE - CLOSE_UP_TICKS_BEFORE_CAPTURE)
        {
            return;
        }
        if (m_pShielded == nullptr && !m_IsShieldHit)
        {
            const Entity* const pPlayer =
                g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(g_Game.GetActivePlayerIndex());
            const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
            m_pShielded = pIPlayer != nullptr ? pIPlayer->GetHomePlanet() : nullptr;
            const IShield* const pShield = m_pShielded != nullptr ? m_pShielded->GetIShieldPtr() : nullptr;
            if (pShield == nullptr || pShield->GetShieldMesh() == nullptr)
            {
                fprintf(stderr, "FAIL: the home planet has no shield bubble\n");
                m_IsShieldHit = true;
                m_pShielded = nullptr;
                Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
                return;
            }
            g_CameraSystem.GetMainCameraController().FocusOnEntity(m_pShielded);
            g_CameraSystem.GetMainCameraController().SetDistanceToTarget(SHIELD_CAMERA_DISTANCE);
            return;
        }
        if (m_pShielded == nullptr)
        {
            return;
        }
        if (!m_IsShieldHit && m_TickCount >= TICKS_BEFORE_CAPTURE - SHIELD_HIT_TICKS_BEFORE_CAPTURE)
        {
            m_IsShieldHit = true;
            // Towards the camera, in the frame the bubble is drawn in, and the bubble's radius along it.
            const int camera = static_cast<int>(CameraID::MainView);
            const Matrix33 rotation = g_EffectSystem.GetView().GetRenderBasis(*m_pShielded, camera).rotation;
            const Vector3 toCamera =
                GalaxyPosition::DifferenceBySector(ISpatial::GetEntityPosition(m_pShielded),
                                                   g_CameraSystem.GetGalaxyCamera(CameraID::MainView).GetPosition())
                    .GetNormalized();
            const float radius = m_pShielded->GetIShieldPtr()->GetShieldRadius();
            for (const auto& angles : SHIELD_HIT_ANGLES)
            {
                const Vector3 world =
                    (toCamera + rotation.GetRow(0) * angles[0] + rotation.GetRow(1) * angles[1]).GetNormalized();
                ShieldEffectInfo info;
                info.pEntity = m_pShielded;
                info.impactPoint =
                    Vector3(Vector3::GetDot(world, rotation.GetRow(0)), Vector3::GetDot(world, rotation.GetRow(1)),
                            Vector3::GetDot(world, rotation.GetRow(2))) *
                    radius;
                if (g_EffectSystem.CreateShieldEffect(info, nullptr, 0.0f) == nullptr)
                {
                    fprintf(stderr, "FAIL: no camera sees the shield's hit\n");
                }
            }
            return;
        }
        if (m_TickCount >= TICKS_BEFORE_CAPTURE && !m_IsCaptured)
        {
            m_IsCaptured = g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(m_Pixels, m_Width, m_Height);
            Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
        }
    }

    struct ShownEffect
    {
        int pool;
        const char* name;
    };

    // The effects of the given pools that are not alive as the frame is taken, each counted on
    // standard output; empty when all are there.
    template <size_t N>
    static std::string GetMissingEffects(const ShownEffect (&shown)[N])
    {
        std::string missing;
        for (const ShownEffect& effect : shown)
        {
            const int live = g_EffectSystem.GetPoolStatistics(effect.pool).liveCount;
            printf("%s: %d\n", effect.name, live);
            if (live == 0)
            {
                missing += std::string(missing.empty() ? "" : ", ") + effect.name;
            }
        }
        return missing;
    }

    // What the duel's frame must show: beams, hits on the shields and the explosion's bursts.
    static std::string GetMissingDuelEffects()
    {
        static const ShownEffect shown[] = {
            {EffectSystem::POOL_BEAMS, "beams"},
            {EffectSystem::POOL_SHIELDS, "shield hits"},
            {EffectSystem::POOL_ATTACHED_EXPLOSION, "explosion bursts"},
        };
        return GetMissingEffects(shown);
    }

    void RenderDuel()
    {
        if (!m_IsDuelStarted && m_TickCount >= DUEL_START_TICK)
        {
            m_IsDuelStarted = true;
            m_DuelStartTick = m_TickCount;
            if (!StartDuel())
            {
                Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
            }
            return;
        }
        if (!m_IsDuelStarted)
        {
            return;
        }
        const int ticksIn = m_TickCount - m_DuelStartTick;
        if (!m_IsExplosionStarted && ticksIn >= DUEL_TICKS_BEFORE_CAPTURE - DUEL_EXPLOSION_TICKS_BEFORE_CAPTURE)
        {
            StartExplosion();
        }
        else if (ticksIn >= DUEL_TICKS_BEFORE_CAPTURE && !m_IsCaptured)
        {
            m_IsCaptured = g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(m_Pixels, m_Width, m_Height);
            const std::string missing = GetMissingDuelEffects();
            if (!missing.empty())
            {
                fprintf(stderr, "FAIL: the duel shows no %s\n", missing.c_str());
                m_IsCaptured = false;
            }
            Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
        }
    }

    // The local player's capital ships and frigates are sent far out from the home planet, as its move
    // order would send them; the camera follows the first capital ship from behind.
    bool OrderShipsAway()
    {
        Entity* const pLead = GetLocalCapitalShip();
        const int playerIndex = g_Game.GetActivePlayerIndex();
        const Entity* const pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(playerIndex);
        const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        Entity* const pHome = pIPlayer != nullptr ? pIPlayer->GetHomePlanet() : nullptr;
        if (pLead == nullptr || pHome == nullptr)
        {
            fprintf(stderr, "FAIL: no capital ship and home planet to move from\n");
            return false;
        }
        SetCapitalShipsMoveToTargetCommand move;
        for (const EntityList* pShips : {&pIPlayer->GetOwnedCapitalShips(), &pIPlayer->GetOwnedFrigates()})
        {
            for (auto it = pShips->Begin(); it != pShips->End(); ++it)
            {
                move.moverIDs.PushBack((*it)->GetEntityID());
            }
        }
        move.subSelectedID = pLead->GetEntityID();
        move.targetID = pHome->GetEntityID();
        move.useTargetOffset = true;
        move.targetOffset = Vector3(PLUMES_MOVE_DISTANCE, 0.0f, 0.0f);
        g_Game.GetCommandSystem().SendCommand(move);
        m_pFollowed = pLead;
        return true;
    }

    void RenderPlumes()
    {
        if (m_PlumesOrderTick < 0 && m_TickCount >= PLUMES_ORDER_TICK)
        {
            m_PlumesOrderTick = m_TickCount;
            if (!OrderShipsAway())
            {
                Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
            }
            return;
        }
        if (m_pFollowed == nullptr)
        {
            return;
        }
        // Behind the ship and a little above it, turned as it turns.
        CameraController& camera = g_CameraSystem.GetMainCameraController();
        camera.FocusOnEntity(m_pFollowed);
        camera.SetDistanceToTarget(PLUMES_CAMERA_DISTANCE);
        if (m_TickCount - m_PlumesOrderTick >= PLUMES_TICKS_BEFORE_CAPTURE && !m_IsCaptured)
        {
            m_IsCaptured = g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(m_Pixels, m_Width, m_Height);
            Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
        }
    }

    // The home planet and the first planet one lane from it become the local player's, each with a
    // finished trade port of the player's race: the player's trade network runs between them.
    bool SetUpTradeRoute()
    {
        const int playerIndex = g_Game.GetActivePlayerIndex();
        Galaxy& galaxy = g_Game.GetGalaxy();
        const Entity* const pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex);
        const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        Entity* const pHome = pIPlayer != nullptr ? pIPlayer->GetHomePlanet() : nullptr;
        if (pHome == nullptr || pHome->GetIOrbitBodyPtr() == nullptr)
        {
            fprintf(stderr, "FAIL: no home planet for a trade route\n");
            return false;
        }
        // A planet nobody owns first, else any.
        Entity* pOther = nullptr;
        const EntityList& lanes = pHome->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
        for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
        {
            const IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
            Entity* const pEnd = pLane != nullptr ? pLane->GetOtherEndPoint(pHome) : nullptr;
            if (pEnd != nullptr && pEnd->GetIPlanetPtr() != nullptr && pEnd->GetIPlayerOwnedPtr() != nullptr &&
                (pOther == nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(pOther) >= 0))
            {
                pOther = pEnd;
            }
        }
        if (pOther == nullptr)
        {
            fprintf(stderr, "FAIL: no planet one lane from the home planet\n");
            return false;
        }
        pOther->GetIPlayerOwnedPtr()->SetPlayerIndex(playerIndex, false);
        galaxy.FlushCreatedEntities();
        for (Entity* pPlanet : {pHome, pOther})
        {
            PlanetModules& modules = pPlanet->GetIPlanetPtr()->modules;
            for (const wchar_t* race : {L"Halden", L"Sorr"})
            {
                const EntityDefName port((std::wstring(L"PlanetModule_") + race + L"_Trade").c_str());
                const float distance =
                    0.5f * (modules.GetNearPlacementDistance(port) + modules.GetFarPlacementDistance(port));
                const GalaxyPosition at = ISpatial::GetEntityPosition(pPlanet) + Vector3(0.0f, 0.0f, distance);
                if (modules.AddModule(at, nullptr, port, true, false) != nullptr)
                {
                    break;
                }
            }
            galaxy.FlushCreatedEntities();
        }
        if (pIPlayer->GetLongestPath().Size() < 2)
        {
            fprintf(stderr, "FAIL: the two trade ports make no trade route\n");
            return false;
        }
        m_pFollowed = pHome;
        m_pTradePartner = pOther;
        m_TradeDistance =
            GalaxyPosition::DifferenceBySector(ISpatial::GetEntityPosition(pHome), ISpatial::GetEntityPosition(pOther))
                .GetLength();
        return true;
    }

    void RenderTrade()
    {
        if (m_TradeSetUpTick < 0 && m_TickCount >= TRADE_SET_UP_TICK)
        {
            m_TradeSetUpTick = m_TickCount;
            if (!SetUpTradeRoute())
            {
                Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
            }
            return;
        }
        if (m_pFollowed == nullptr)
        {
            return;
        }
        if (!m_IsPulledBack)
        {
            CameraController& camera = g_CameraSystem.GetMainCameraController();
            camera.FocusOnEntity(m_pFollowed);
            camera.SetDistanceToTarget(TRADE_CAMERA_DISTANCE_SHARE * m_TradeDistance);
            m_IsPulledBack = true;
        }
        // The route shows while the cursor rests on the credits in the top bar.
        const TopWindow* const pTop = g_HUD.GetTopWindow();
        if (pTop != nullptr)
        {
            const Rectangle& credits = pTop->GetResourceSummary(ResourceType::Credits).GetRect();
            g_Game.OnCursorMoved((credits.m_Left + credits.m_Right) / 2, (credits.m_Top + credits.m_Bottom) / 2);
        }
        if (m_FramesPulledBack < FRAMES_AFTER_PULL_BACK)
        {
            ++m_FramesPulledBack;
        }
        else if (!m_IsCaptured)
        {
            m_IsCaptured =
                g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(m_Pixels, m_Width, m_Height) && IsTradeRouteDrawn();
            Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
        }
    }

    static float Interpolate(float from, float to, float share) { return from + (to - from) * share; }

    // A thin line is too few pixels for the picture's tolerance to miss: the frame must show the
    // route's colour at points between the two planets' places on screen (away from their icons).
    bool IsTradeRouteDrawn() const
    {
        const RenderCameraRecord& from = m_pFollowed->GetIRenderPtr()->GetCameraRecord(0);
        const RenderCameraRecord& to = m_pTradePartner->GetIRenderPtr()->GetCameraRecord(0);
        const Color expected = g_HUDColor.GetCultureConnectionColor(1.0f);
        const int wanted[3] = {static_cast<int>(expected.r * 255.0f + 0.5f),
                               static_cast<int>(expected.g * 255.0f + 0.5f),
                               static_cast<int>(expected.b * 255.0f + 0.5f)};
        int found = 0;
        for (const float share : TRADE_LINE_SAMPLES)
        {
            const int x =
                static_cast<int>(Interpolate(static_cast<float>(from.screenX), static_cast<float>(to.screenX), share));
            const int y =
                static_cast<int>(Interpolate(static_cast<float>(from.screenY), static_cast<float>(to.screenY), share));
            bool isFound = false;
            for (int dy = -TRADE_LINE_REACH; dy <= TRADE_LINE_REACH && !isFound; ++dy)
            {
                for (int dx = -TRADE_LINE_REACH; dx <= TRADE_LINE_REACH && !isFound; ++dx)
                {
                    const int px = x + dx;
                    const int py = y + dy;
                    if (px < 0 || py < 0 || px >= m_Width || py >= m_Height)
                    {
                        continue;
                    }
                    const uint32_t pixel = m_Pixels[static_cast<size_t>(py) * m_Width + px];
                    const int channels[3] = {static_cast<int>((pixel >> 16) & 255u),
                                             static_cast<int>((pixel >> 8) & 255u), static_cast<int>(pixel & 255u)};
                    isFound = Math::Abs(channels[0] - wanted[0]) <= TRADE_LINE_TOLERANCE &&
                              Math::Abs(channels[1] - wanted[1]) <= TRADE_LINE_TOLERANCE &&
                              Math::Abs(channels[2] - wanted[2]) <= TRADE_LINE_TOLERANCE;
                }
            }
            found += isFound ? 1 : 0;
        }
        if (found < static_cast<int>(sizeof(TRADE_LINE_SAMPLES) / sizeof(TRADE_LINE_SAMPLES[0])))
        {
            fprintf(stderr, "FAIL: the trade route shows at %d of the points between its planets\n", found);
            return false;
        }
        return true;
    }

    // Level with the home planet, the camera turns until the system's star stands just right of the
    // view's centre; then the flare fades in over the frames after the pull back.
    void AimAtStar()
    {
        CameraController& controller = g_CameraSystem.GetMainCameraController();
        const Galaxy& galaxy = g_Game.GetGalaxy();
        const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
        const Entity* const pStar = galaxy.FindNearestStar(camera.GetPosition());
        if (pStar == nullptr || m_FlareTurns >= FLARE_MAX_TURNS)
        {
            fprintf(stderr, "FAIL: the home star could not be brought into view\n");
            m_IsFlareAimed = true;
            return;
        }
        if (m_FlareTurns == 0 && m_FlareFrames == 0)
        {
            controller.ResetAngles();
        }
        if (++m_FlareFrames < FLARE_FRAMES_PER_TURN)
        {
            return;
        }
        m_FlareFrames = 0;
        const Matrix33& rotation = camera.GetBasis().rotation;
        const Vector3 toStar =
            GalaxyPosition::DifferenceBySector(camera.GetPosition(), ISpatial::GetEntityPosition(pStar));
        const float across =
            Math::ATan2(Vector3::GetDot(toStar, rotation.GetCross()), Vector3::GetDot(toStar, rotation.GetForward()));
        const float error = across - FLARE_STAR_ANGLE;
        if (Math::Abs(error) < FLARE_STAR_TOLERANCE)
        {
            m_IsFlareAimed = true;
            m_IsPulledBack = true;
            return;
        }
        // A turn that took the star further away shows the input's sense was the other one.
        if (m_FlareTurns > 0 && Math::Abs(error) > Math::Abs(m_FlareError))
        {
            m_FlareSense = -m_FlareSense;
        }
        m_FlareError = error;
        controller.AddHorizontalRotation(m_FlareSense * error / FLARE_TURN_PER_INPUT);
        ++m_FlareTurns;
    }

    // The bursts a large ship's death shows, as its explosion hands them over.
    void StartExplosion()
    {
        m_IsExplosionStarted = true;
        g_GameExplosionPresenter.PlayExplosionParticles(*m_pExploding, L"Explosion_Large_Flash",
                                                        SubExplosionLocation::Center);
        g_GameExplosionPresenter.PlayExplosionParticles(*m_pExploding, L"Explosion_Large_Debris",
                                                        SubExplosionLocation::Center);
        g_GameExplosionPresenter.PlayExplosionParticles(*m_pExploding, L"Explosion_Fire",
                                                        SubExplosionLocation::Surface);
    }

    Testing::FakeClock& m_Clock;
    FrameKind m_Kind;
    int m_TickCount = 0;
    bool m_IsCaptured = false;
    bool m_IsClosePosted = false;
    bool m_IsPulledBack = false;
    bool m_IsExplosionStarted = false;
    bool m_IsDuelStarted = false;
    int m_DuelStartTick = 0;
    int m_BuildOrderTick = -1;
    Entity* m_pFactory = nullptr;
    bool m_IsBuildTurned = false;
    Entity* m_pShielded = nullptr;
    bool m_IsShieldHit = false;
    bool m_IsFlareAimed = false;
    int m_PlumesOrderTick = -1;
    int m_TradeSetUpTick = -1;
    float m_TradeDistance = 0.0f;
    Entity* m_pTradePartner = nullptr;
    Entity* m_pFollowed = nullptr;
    int m_FlareTurns = 0;
    int m_FlareFrames = 0;
    float m_FlareSense = 1.0f;
    float m_FlareError = 0.0f;
    Entity* m_pExploding = nullptr;
    int m_FramesPulledBack = 0;
    std::vector<uint32_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
};

// One whole run of the program's engine and game: set up, draw until the frame is read, shut down.
bool DrawGalaxy(GalaxyFrame& frame)
{
    const bool isZoomLevel = IsWithHUD(frame.GetKind());
    const bool isPlumes = frame.GetKind() == FrameKind::Plumes;
    CoreWindowRun::Run(frame, L"Calvorin galaxy",
                       isZoomLevel ? ZOOM_WIDTH
                       : isPlumes  ? PLUMES_WIDTH
                                   : WIDTH,
                       isZoomLevel ? ZOOM_HEIGHT
                       : isPlumes  ? PLUMES_HEIGHT
                                   : HEIGHT);
    if (!frame.IsCaptured())
    {
        fprintf(stderr, "FAIL: no frame was drawn\n");
    }
    return frame.IsCaptured();
}

} // namespace

int main(int argc, char** argv)
{
    std::string referencePath;
    std::string savePath;
    bool isUpdate = false;
    bool isExact = false;
    FrameKind kind = FrameKind::Galaxy;
    bool isUsage = false;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--update") == 0)
        {
            isUpdate = true;
        }
        else if (strcmp(argv[i], "--exact") == 0)
        {
            isExact = true;
        }
        else if (strcmp(argv[i], "--bloom") == 0)
        {
            kind = FrameKind::Bloom;
        }
        else if (strcmp(argv[i], "--far") == 0)
        {
            kind = FrameKind::Far;
        }
        else if (strcmp(argv[i], "--well") == 0)
        {
            kind = FrameKind::Well;
        }
        else if (strcmp(argv[i], "--system") == 0)
        {
            kind = FrameKind::System;
        }
        else if (strcmp(argv[i], "--loading") == 0)
        {
            kind = FrameKind::Loading;
        }
        else if (strcmp(argv[i], "--explosion") == 0)
        {
            kind = FrameKind::Explosion;
        }
        else if (strcmp(argv[i], "--duel") == 0)
        {
            kind = FrameKind::Duel;
        }
        else if (strcmp(argv[i], "--build") == 0)
        {
            kind = FrameKind::Build;
        }
        else if (strcmp(argv[i], "--build-above") == 0)
        {
            kind = FrameKind::BuildAbove;
        }
        else if (strcmp(argv[i], "--planet-shield") == 0)
        {
            kind = FrameKind::PlanetShield;
        }
        else if (strcmp(argv[i], "--flare") == 0)
        {
            kind = FrameKind::Flare;
        }
        else if (strcmp(argv[i], "--plumes") == 0)
        {
            kind = FrameKind::Plumes;
        }
        else if (strcmp(argv[i], "--trade") == 0)
        {
            kind = FrameKind::Trade;
        }
        else if (strcmp(argv[i], "--save") == 0 && i + 1 < argc)
        {
            savePath = argv[++i];
        }
        else if (referencePath.empty() && argv[i][0] != '-')
        {
            referencePath = argv[i];
        }
        else
        {
            isUsage = true;
        }
    }
    if (referencePath.empty() || isUsage)
    {
        fprintf(stderr,
                "usage: %s <reference.png> [--update] [--exact] [--bloom | --far | --well | --system | --loading | "
                "--explosion | --duel | --build | --build-above | --planet-shield | --flare | --plumes | --trade] "
                "[--save <frame.png>]\n",
                argv[0]);
        return 2;
    }

    Platform::MarkMainThread();
    ReferencePicture::FailingBoxes boxes;
    Report::SetShowErrorBoxCallback(&boxes);
    if (!Platform::SelectBackend(false) || Platform::GetBackend() != Platform::Backend::SDL)
    {
        fprintf(stderr, "FAIL: no display\n");
        return 1;
    }
    Testing::FakeClock clock;
    // Real time counts from the clock's start, not from whenever the program began: frame blending
    // and the planets' turning then stand at the same point in every run.
    g_TimeSystem.RestartRealTime();
    int result = 1;
    GalaxyFrame frame(clock, kind);
    if (DrawGalaxy(frame))
    {
        if (isUpdate)
        {
            result = ReferencePicture::WritePng(referencePath, frame.GetPixels(), frame.GetWidth(), frame.GetHeight())
                         ? 0
                         : 1;
            printf("%s written\n", referencePath.c_str());
        }
        else
        {
            result = ReferencePicture::Compare(referencePath, frame.GetPixels(), frame.GetWidth(), frame.GetHeight(),
                                               isExact ? 0 : ReferencePicture::CHANNEL_TOLERANCE,
                                               isExact ? 0.0 : ReferencePicture::MAX_DIFFERING_SHARE);
        }
        if (!savePath.empty() &&
            !ReferencePicture::WritePng(savePath, frame.GetPixels(), frame.GetWidth(), frame.GetHeight()))
        {
            fprintf(stderr, "FAIL: the frame cannot be written to %s\n", savePath.c_str());
            result = 1;
        }
    }
    Platform::ShutdownBackend();
    if (boxes.count > 0)
    {
        fprintf(stderr, "FAIL: %d report boxes\n", boxes.count);
        result = 1;
    }
    return result;
}
