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
// On a mismatch the frame is written beside the reference path as "<name>.actual.png".
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/ImagePng.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Texture/ImageFile.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/GameExplosionPresenter.h"
#include "Kt/Window/Support/HUD.h"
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

enum class FrameKind
{
    Galaxy,
    Bloom,
    Far,
    Well,
    System,
    Loading,
    Explosion,
};

bool IsZoomLevel(FrameKind kind)
{
    return kind == FrameKind::Far || kind == FrameKind::Well || kind == FrameKind::System;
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
        if (!g_Game.Setup())
        {
            return false;
        }
        g_Game.AutoStartGame();
        // The pictures are of the galaxy: the HUD is hidden as its key hides it, but for the zoom
        // levels, which show the overlays it draws over the view.
        g_HUD.SetIsVisible(IsZoomLevel(m_Kind));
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
    // The camera closes in on the local player's first capital ship.
    void CloseUpOnShip()
    {
        const PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
        const int playerIndex = g_Game.GetActivePlayerIndex();
        const Entity* const pPlayer =
            playerIndex >= 0 && playerIndex < players.GetPlayerCount() ? players.GetAnyPlayer(playerIndex) : nullptr;
        const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        if (pIPlayer == nullptr || pIPlayer->GetOwnedCapitalShips().Size() == 0)
        {
            fprintf(stderr, "FAIL: no capital ship to explode\n");
            m_IsExplosionStarted = true;
            return;
        }
        m_pExploding = *pIPlayer->GetOwnedCapitalShips().Begin();
        g_CameraSystem.GetMainCameraController().FocusOnEntity(m_pExploding);
        g_CameraSystem.GetMainCameraController().SetDistanceToTarget(CLOSE_UP_DISTANCE);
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
    Entity* m_pExploding = nullptr;
    int m_FramesPulledBack = 0;
    std::vector<uint32_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
};

// One whole run of the program's engine and game: set up, draw until the frame is read, shut down.
bool DrawGalaxy(GalaxyFrame& frame)
{
    const bool isZoomLevel = IsZoomLevel(frame.GetKind());
    CoreWindowRun::Run(frame, L"Calvorin galaxy", isZoomLevel ? ZOOM_WIDTH : WIDTH, isZoomLevel ? ZOOM_HEIGHT : HEIGHT);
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
                "--explosion] "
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
