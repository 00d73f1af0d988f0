// The frame rate of the "Random-Large" galaxy in a window, with the simulation running beside it at
// its full 100 ticks a second on the program's own main loop, and where the frame's time goes: the
// visibility pass, the entity mesh lists, the icon layout, the rest of the drawing, the simulation's
// ticks, and what is left (presenting the frame and waiting). Run by hand, under Xvfb with Mesa's
// software renderer for the figure the game is held to (30 frames a second at 1280 × 1024 on 2
// cores):
//   xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2
//       taskset -c 0,1 build/Tools/Bench/GalaxyFrameRate        (one line)
// Options: --seconds <s> measured per view (10), --warmup <s> before the first (3), --seats <n>
// players in the galaxy (10, its full lobby), --size <w>x<h> (1280x1024), --bloom to draw through
// the glow. Three views are measured in turn: the home planet, the whole galaxy from afar and the
// first capital ship up close. --battle instead places 200 ships of the first two players fighting
// at the first player's home planet and measures that one view, the battle drawn with its shots,
// hits, exhausts and explosions; the "effects" figure is the effects' and particles' share of the
// frame (their update and their drawing). --icons instead places 2,000 of the local player's ships in
// rings about its home planet and measures two views with every one of them drawn as an icon, with
// its overlays: the home planet's well from just inside the distance at which its ships still show
// their own icons, and the whole galaxy from afar; the "icons" figure is then the icon system's share.
// --pictures <prefix> writes each view's last measured frame to "<prefix><view>.png", to see what
// was measured.
// --callgrind counts instructions only while a view is measured, for a run under
//   valgrind --tool=callgrind --instr-atstart=no
// each view's counts in a file of their own (the number of frames they cover is on the view's
// printed line); outside valgrind it does nothing.
// Without a display the program says so and ends without a figure (exit status 0).
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Profiler.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/VisibilitySystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Tools/ReferencePicture.h"
#include "Tools/Bench/BenchScratchFolder.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define FRAME_RATE_HAS_CALLGRIND 1
#else
#define FRAME_RATE_HAS_CALLGRIND 0
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Yarv;

namespace
{

constexpr int FRAME_RATE_SEED = 20261214;
// The meshes listed are counted on every this many frames (a walk over the whole galaxy).
constexpr int FRAME_RATE_COUNT_PERIOD = 16;
constexpr double FRAME_RATE_NANOSECONDS = 1.0e9;

struct FrameRateOptions
{
    double warmupSeconds = 3.0;
    double seconds = 10.0;
    int seatCount = 10;
    int width = 1280;
    int height = 1024;
    bool isBloom = false;
    bool isBattle = false;
    bool isIcons = false;
    bool isCallgrind = false;
    std::string picturePrefix;
};

// Instructions are counted from here to the end of the view under callgrind.
void StartFrameRateCount(const FrameRateOptions& options)
{
#if FRAME_RATE_HAS_CALLGRIND
    if (options.isCallgrind)
    {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
    }
#else
    (void)options;
#endif
}

void StopFrameRateCount(const FrameRateOptions& options, const char* view)
{
#if FRAME_RATE_HAS_CALLGRIND
    if (options.isCallgrind)
    {
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT(view);
    }
#else
    (void)options;
    (void)view;
#endif
}

// The battle of --battle: two blocks of 100 ships ten wide, fronts this far apart, in every gun's reach.
constexpr int FRAME_RATE_BATTLE_SHIPS_PER_SIDE = 100;
constexpr int FRAME_RATE_BATTLE_ROWS = 10;
constexpr float FRAME_RATE_BATTLE_SPACING = 300.0f;
constexpr float FRAME_RATE_BATTLE_GAP = 1200.0f;
// The battle's centre lies this far from the planet's, clear of its mesh, inside its well.
constexpr float FRAME_RATE_BATTLE_DISTANCE = 5000.0f;

// The ships of --icons: rings of frigates this far apart about the home planet, from this far out.
constexpr int FRAME_RATE_ICON_SHIPS = 2000;
constexpr int FRAME_RATE_ICON_SHIPS_PER_RING = 100;
constexpr float FRAME_RATE_ICON_FIRST_RING = 6000.0f;
constexpr float FRAME_RATE_ICON_RING_SPACING = 600.0f;
// The well view of --icons stands this share of the well's children icon distance away.
constexpr float FRAME_RATE_ICON_WELL_DISTANCE_SHARE = 0.8f;

// What a measured stretch of frames spent, in nanoseconds.
struct FrameRateTotals
{
    int frames = 0;
    int ticks = 0;
    int64_t visibility = 0;
    int64_t meshLists = 0;
    int64_t icons = 0;
    int64_t render = 0;
    int64_t simulation = 0;
    int64_t effects = 0;
    int64_t meshesListed = 0;
    int64_t iconsLaidOut = 0;
    int countedFrames = 0;
};

enum class FrameRatePhase
{
    Loading,
    Warmup,
    Settling,
    Measuring,
    Done,
};

// The views measured in turn: the home planet as a started game frames it; the whole galaxy, as far
// as a player may zoom out (the galaxy's radius times the camera's "maxDistanceMult" from its
// centre); the local player's first capital ship up close, its fleet drawn as meshes.
enum class FrameRateView
{
    Home,
    Galaxy,
    Fleet,
    Count,
    // --battle only.
    Battle,
    // --icons only, in this order.
    IconWell,
    IconGalaxy,
};

const char* GetFrameRateViewName(FrameRateView view)
{
    switch (view)
    {
        case FrameRateView::Home:
            return "home";
        case FrameRateView::Galaxy:
            return "galaxy";
        case FrameRateView::Fleet:
            return "fleet";
        case FrameRateView::Battle:
            return "battle";
        case FrameRateView::IconWell:
            return "well";
        case FrameRateView::IconGalaxy:
            return "galaxy";
        default:
            return "";
    }
}

// Player 0's Halden and player 1's Sorr ships, a battleship in every tenth place and heavy and light
// frigates between, facing each other across player 0's home planet. The battle view looks at the
// middle ship of player 0's front row.
Entity* s_pFrameRateBattleFocus = nullptr;

void PlaceFrameRateBattle()
{
    const Entity* const pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(0);
    Entity* const pWell = pPlayer != nullptr ? pPlayer->GetIPlayerPtr()->GetHomePlanet() : nullptr;
    if (pWell == nullptr)
    {
        return;
    }
    Determinism::Harness::PrepareWellForBattle(g_Game, *pWell);
    const wchar_t* const kinds[2][3] = {
        {L"CapitalShip_Halden_Battleship", L"Frigate_Halden_Heavy", L"Frigate_Halden_Light"},
        {L"CapitalShip_Sorr_Battleship", L"Frigate_Sorr_Heavy", L"Frigate_Sorr_Light"},
    };
    for (int side = 0; side < 2; ++side)
    {
        const float direction = side == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < FRAME_RATE_BATTLE_SHIPS_PER_SIDE; ++i)
        {
            const float row = static_cast<float>(i / FRAME_RATE_BATTLE_ROWS);
            const float column = static_cast<float>(i % FRAME_RATE_BATTLE_ROWS) - FRAME_RATE_BATTLE_ROWS * 0.5f;
            const Vector3 offset(direction * (FRAME_RATE_BATTLE_GAP * 0.5f + row * FRAME_RATE_BATTLE_SPACING), 0.0f,
                                 FRAME_RATE_BATTLE_DISTANCE + column * FRAME_RATE_BATTLE_SPACING);
            Entity* const pShip =
                Determinism::Harness::PlaceShip(g_Game, *pWell, kinds[side][i % 10 == 0 ? 0 : 1 + i % 2], side, offset,
                                                Vector3(-direction, 0.0f, 0.0f));
            // Drawn where it was placed from the first frame on.
            if (IRender* const pRender = pShip->GetIRenderPtr())
            {
                pRender->ResetBasis();
            }
            if (s_pFrameRateBattleFocus == nullptr && i == FRAME_RATE_BATTLE_ROWS / 2)
            {
                s_pFrameRateBattleFocus = pShip;
            }
        }
    }
    g_Game.GetGalaxy().FlushCreatedEntities();
}

// The local player's light frigates in rings about its home planet, in the well's plane.
void PlaceFrameRateIconShips()
{
    const int localIndex = g_Game.GetActivePlayerIndex();
    const Entity* const pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetAnyPlayer(localIndex);
    Entity* const pWell = pPlayer != nullptr ? pPlayer->GetIPlayerPtr()->GetHomePlanet() : nullptr;
    if (pWell == nullptr)
    {
        return;
    }
    const float turn = 2.0f * 3.14159265f / static_cast<float>(FRAME_RATE_ICON_SHIPS_PER_RING);
    for (int i = 0; i < FRAME_RATE_ICON_SHIPS; ++i)
    {
        const float radius = FRAME_RATE_ICON_FIRST_RING +
                             static_cast<float>(i / FRAME_RATE_ICON_SHIPS_PER_RING) * FRAME_RATE_ICON_RING_SPACING;
        const float angle = static_cast<float>(i % FRAME_RATE_ICON_SHIPS_PER_RING) * turn;
        const Vector3 offset(radius * Math::Cos(angle), 0.0f, radius * Math::Sin(angle));
        Entity* const pShip = Determinism::Harness::PlaceShip(g_Game, *pWell, L"Frigate_Halden_Light", localIndex,
                                                              offset, Vector3(0.0f, 0.0f, 1.0f));
        if (IRender* const pRender = pShip->GetIRenderPtr())
        {
            pRender->ResetBasis();
        }
    }
    g_Game.GetGalaxy().FlushCreatedEntities();
}

Entity* FindFrameRateFirstCapitalShip(int playerIndex)
{
    const EntityList& ships = g_Game.GetGalaxy().GetEntityListOfType(EntityType::CapitalShip);
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex)
        {
            return *i;
        }
    }
    return nullptr;
}

void FrameRateLookAt(FrameRateView view)
{
    CameraController& controller = g_CameraSystem.GetMainCameraController();
    const Entity* const pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetAnyPlayer(g_Game.GetActivePlayerIndex());
    switch (view)
    {
        case FrameRateView::Home:
            if (pPlayer != nullptr && pPlayer->GetIPlayerPtr()->GetHomePlanet() != nullptr)
            {
                controller.FocusOnEntity(pPlayer->GetIPlayerPtr()->GetHomePlanet());
            }
            break;
        case FrameRateView::Galaxy:
            controller.SetDistanceToTarget(controller.GetConstants().maxDistanceMult *
                                           g_Game.GetGalaxy().GetSpatialRadius());
            break;
        case FrameRateView::Fleet:
            controller.FocusOnEntity(FindFrameRateFirstCapitalShip(g_Game.GetActivePlayerIndex()));
            break;
        case FrameRateView::Battle:
            controller.FocusOnEntity(s_pFrameRateBattleFocus);
            break;
        case FrameRateView::IconWell:
            if (pPlayer != nullptr && pPlayer->GetIPlayerPtr()->GetHomePlanet() != nullptr)
            {
                Entity* const pHome = pPlayer->GetIPlayerPtr()->GetHomePlanet();
                controller.FocusOnEntity(pHome);
                controller.SetDistanceToTarget(FRAME_RATE_ICON_WELL_DISTANCE_SHARE *
                                               pHome->GetIOrbitBodyPtr()->GetChildrenIconDistance());
            }
            break;
        case FrameRateView::IconGalaxy:
            controller.SetDistanceToTarget(controller.GetConstants().maxDistanceMult *
                                           g_Game.GetGalaxy().GetSpatialRadius());
            break;
        default:
            break;
    }
}

// This frame's time of a measurement the camera system opens while the game draws: under the root,
// since the game opens none around it. The core clears the sample after the frame.
int64_t GetFrameProfiledTicks(const wchar_t* name)
{
    ProfilerNode* const pRoot = g_profiler.GetRoot();
    return pRoot != nullptr ? pRoot->FindOrAddChild(name)->m_FrameSample.ticks : 0;
}

void PrintFrameRateLine(const char* view, const FrameRateTotals& totals, int64_t elapsed)
{
    const double seconds = static_cast<double>(elapsed) / FRAME_RATE_NANOSECONDS;
    const double frames = totals.frames > 0 ? totals.frames : 1;
    const auto share = [elapsed](int64_t part) { return elapsed > 0 ? 100.0 * part / elapsed : 0.0; };
    const auto perFrame = [frames](int64_t part) { return part / frames / 1.0e6; };
    const int64_t drawing = totals.render - totals.visibility - totals.meshLists - totals.icons;
    const int64_t rest = elapsed - totals.render - totals.simulation;
    printf(
        "%-6s %7.1f frames/s %6.1f ticks/s | %d frames, ms a frame: %6.2f | visibility %6.3f ms %5.2f %% | mesh lists "
        "%6.3f ms %5.2f %% | icons %6.3f ms %5.2f %% | effects %6.3f ms %5.2f %% | drawing %6.2f ms %5.1f %% | "
        "simulation %6.2f ms %5.1f %% | present and wait %6.2f ms "
        "%5.1f %% | %lld meshes listed and %lld icons laid out a frame | camera distance %.0f\n",
        view, totals.frames / seconds, totals.ticks / seconds, totals.frames, seconds * 1000.0 / frames,
        perFrame(totals.visibility), share(totals.visibility), perFrame(totals.meshLists), share(totals.meshLists),
        perFrame(totals.icons), share(totals.icons), perFrame(totals.effects), share(totals.effects), perFrame(drawing),
        share(drawing), perFrame(totals.simulation), share(totals.simulation), perFrame(rest), share(rest),
        static_cast<long long>(totals.countedFrames > 0 ? totals.meshesListed / totals.countedFrames : 0),
        static_cast<long long>(totals.countedFrames > 0 ? totals.iconsLaidOut / totals.countedFrames : 0),
        g_CameraSystem.GetMainCameraController().GetDistanceToTarget());
    fflush(stdout);
}

// The game on the program's main loop and real clock; every frame drawn and every tick run is timed.
class GalaxyFrameRate : public Core::Functor
{
public:
    explicit GalaxyFrameRate(const FrameRateOptions& options) : m_Options(options) {}

    bool Setup() override
    {
        Settings::SetBool(SettingIndex::IsPostProcessSceneEnabled, m_Options.isBloom);
        if (!g_Game.Setup())
        {
            return false;
        }
        GalaxySetup galaxySetup;
        galaxySetup.scenarioFileName = L"Random-Large";
        galaxySetup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInLarge;
        g_Game.GenerateGalaxy(galaxySetup, Determinism::Harness::MakeLobbySetup(L"Bench", m_Options.seatCount),
                              FRAME_RATE_SEED);
        return g_Game.IsSimulationStarted();
    }

    void Shutdown() override { g_Game.Shutdown(); }

    void Update(float dt) override
    {
        const int64_t start = Platform::GetNanoseconds();
        g_Game.Update(dt);
        m_Totals.simulation += Platform::GetNanoseconds() - start;
        ++m_Totals.ticks;
    }

    void Render(bool isWithinForceRender) override
    {
        const int64_t start = Platform::GetNanoseconds();
        g_Game.Render(isWithinForceRender);
        const int64_t end = Platform::GetNanoseconds();
        m_Totals.render += end - start;
        m_Totals.visibility += GetFrameProfiledTicks(L"Visibility");
        m_Totals.meshLists += GetFrameProfiledTicks(L"MeshLists");
        m_Totals.icons += GetFrameProfiledTicks(L"Icons");
        m_Totals.effects += GetFrameProfiledTicks(L"Effects");
        if (g_Game.IsSimulationStarted() && m_Totals.frames % FRAME_RATE_COUNT_PERIOD == 0)
        {
            m_Totals.meshesListed += CountMeshesListed();
            m_Totals.iconsLaidOut += CountIconsLaidOut();
            ++m_Totals.countedFrames;
        }
        ++m_Totals.frames;
        if (!isWithinForceRender)
        {
            Advance(end);
        }
    }

    void UpdateMusic() override { g_Game.UpdateMusic(); }
    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override { g_Game.OnKeyboardEvent(eventInfo); }
    void OnCursorMoved(int x, int y) override { g_Game.OnCursorMoved(x, y); }
    const wchar_t* GetRequiredDataFile() const override { return g_Game.GetRequiredDataFile(); }

    bool IsDone() const { return m_Phase == FrameRatePhase::Done; }

private:
    // The lists are emptied at the end of the frame; what was listed keeps the frame's stamp.
    static int64_t CountMeshesListed()
    {
        const Galaxy& galaxy = g_Game.GetGalaxy();
        const uint32_t frame = g_CameraSystem.GetVisibilitySystem(CameraID::MainView).GetFrameNumber();
        int64_t count = 0;
        for (int type = 0; type < EntityType::Count; ++type)
        {
            const EntityList& entities = galaxy.GetEntityListOfType(static_cast<EntityType::Enum>(type));
            for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
            {
                const IRender* const pRender = (*i)->GetIRenderPtr();
                count += pRender != nullptr &&
                         pRender->GetCameraRecord(static_cast<int>(CameraID::MainView)).meshFrame == frame;
            }
        }
        return count;
    }

    // Each icon laid out keeps its place, stamped with the frame, in its entity's icon cache.
    static int64_t CountIconsLaidOut()
    {
        const Galaxy& galaxy = g_Game.GetGalaxy();
        const uint32_t frame = g_CameraSystem.GetVisibilitySystem(CameraID::MainView).GetFrameNumber();
        int64_t count = 0;
        for (int type = 0; type < EntityType::Count; ++type)
        {
            const EntityList& entities = galaxy.GetEntityListOfType(static_cast<EntityType::Enum>(type));
            for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
            {
                const IMainViewIcon* const pIcon = (*i)->GetIMainViewIconPtr();
                count +=
                    pIcon != nullptr && pIcon->GetVisibility(static_cast<int>(CameraID::MainView)).IsCacheValid(frame);
            }
        }
        return count;
    }

    // The frame just drawn, read back from the device.
    void WriteViewPicture() const
    {
        if (m_Options.picturePrefix.empty())
        {
            return;
        }
        std::vector<uint32_t> pixels;
        int width = 0;
        int height = 0;
        const std::string path = m_Options.picturePrefix + GetFrameRateViewName(m_View) + ".png";
        if (!g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(pixels, width, height) ||
            !ReferencePicture::WritePng(path, pixels, width, height))
        {
            fprintf(stderr, "the picture %s could not be written\n", path.c_str());
        }
    }

    void BeginStretch(FrameRatePhase phase, int64_t now)
    {
        m_Phase = phase;
        m_PhaseStart = now;
        m_Totals = FrameRateTotals();
    }

    void Advance(int64_t now)
    {
        const double phaseSeconds = static_cast<double>(now - m_PhaseStart) / FRAME_RATE_NANOSECONDS;
        switch (m_Phase)
        {
            case FrameRatePhase::Loading:
                if (!g_GameLoadingSystem.IsStarted() && g_TimeSystem.GetTick() > 0)
                {
                    if (m_Options.isBattle)
                    {
                        PlaceFrameRateBattle();
                        m_View = FrameRateView::Battle;
                    }
                    else if (m_Options.isIcons)
                    {
                        PlaceFrameRateIconShips();
                        m_View = FrameRateView::IconWell;
                    }
                    FrameRateLookAt(m_View);
                    BeginStretch(FrameRatePhase::Warmup, now);
                }
                break;
            case FrameRatePhase::Warmup:
                if (phaseSeconds >= m_Options.warmupSeconds)
                {
                    BeginStretch(FrameRatePhase::Measuring, now);
                    StartFrameRateCount(m_Options);
                }
                break;
            case FrameRatePhase::Settling:
                // The first frames of a new view load what it shows.
                if (phaseSeconds >= 1.0)
                {
                    BeginStretch(FrameRatePhase::Measuring, now);
                    StartFrameRateCount(m_Options);
                }
                break;
            case FrameRatePhase::Measuring:
                if (phaseSeconds >= m_Options.seconds)
                {
                    StopFrameRateCount(m_Options, GetFrameRateViewName(m_View));
                    WriteViewPicture();
                    PrintFrameRateLine(GetFrameRateViewName(m_View), m_Totals, now - m_PhaseStart);
                    m_View = static_cast<FrameRateView>(static_cast<int>(m_View) + 1);
                    if (m_View == FrameRateView::Count || m_View == FrameRateView::IconWell ||
                        m_View > FrameRateView::IconGalaxy)
                    {
                        m_Phase = FrameRatePhase::Done;
                        Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
                        break;
                    }
                    FrameRateLookAt(m_View);
                    BeginStretch(FrameRatePhase::Settling, now);
                }
                break;
            case FrameRatePhase::Done:
                break;
        }
    }

    FrameRateOptions m_Options;
    FrameRatePhase m_Phase = FrameRatePhase::Loading;
    int64_t m_PhaseStart = 0;
    FrameRateView m_View = FrameRateView::Home;
    FrameRateTotals m_Totals;
};

bool ParseFrameRateOptions(int argc, char** argv, FrameRateOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (strcmp(argv[i], "--bloom") == 0)
        {
            options.isBloom = true;
        }
        else if (strcmp(argv[i], "--battle") == 0)
        {
            options.isBattle = true;
        }
        else if (strcmp(argv[i], "--icons") == 0)
        {
            options.isIcons = true;
        }
        else if (strcmp(argv[i], "--callgrind") == 0)
        {
            options.isCallgrind = true;
        }
        else if (strcmp(argv[i], "--pictures") == 0 && hasValue)
        {
            options.picturePrefix = argv[++i];
        }
        else if (strcmp(argv[i], "--seconds") == 0 && hasValue)
        {
            options.seconds = atof(argv[++i]);
        }
        else if (strcmp(argv[i], "--warmup") == 0 && hasValue)
        {
            options.warmupSeconds = atof(argv[++i]);
        }
        else if (strcmp(argv[i], "--seats") == 0 && hasValue)
        {
            options.seatCount = atoi(argv[++i]);
        }
        else if (strcmp(argv[i], "--size") == 0 && hasValue)
        {
            if (sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2)
            {
                return false;
            }
        }
        else
        {
            return false;
        }
    }
    return !(options.isBattle && options.isIcons) && options.seconds > 0.0 && options.warmupSeconds >= 0.0 &&
           options.seatCount >= 1 && options.seatCount <= 10 && options.width > 0 && options.height > 0;
}

} // namespace

int main(int argc, char** argv)
{
    FrameRateOptions options;
    if (!ParseFrameRateOptions(argc, argv, options))
    {
        fprintf(stderr,
                "usage: %s [--seconds <s>] [--warmup <s>] [--seats <1-10>] [--size <w>x<h>] [--bloom] [--battle | "
                "--icons] [--callgrind] [--pictures <prefix>]\n",
                argv[0]);
        return 2;
    }
    Platform::MarkMainThread();
    if (!Platform::SelectBackend(false) || Platform::GetBackend() != Platform::Backend::SDL)
    {
        // Nothing to measure without a window: a clean skip, not a failure.
        printf("skipped: no display (run under a display or xvfb-run)\n");
        return 0;
    }
    // The settings, logs and saves of the run go to a folder of its own, gone when it ends.
    Bench::ScratchFolder folder("calvorin-frame-rate");
    printf("Random-Large, %d seats, %dx%d%s%s%s, %.0f s a view after %.0f s\n", options.seatCount, options.width,
           options.height, options.isBloom ? ", bloom" : "", options.isBattle ? ", 200 ships fighting" : "",
           options.isIcons ? ", 2000 ships as icons" : "", options.seconds, options.warmupSeconds);
    fflush(stdout);

    GalaxyFrameRate frameRate(options);
    Platform::WindowHandle window =
        Platform::CreateMainWindow(L"Calvorin frame rate", options.width, options.height, Core::WindowProc);
    g_Core.SetFunctor(&frameRate);
    Core::SetupParameters parameters(true);
    parameters.m_IsFixedWindowSize = true;
    parameters.m_FixedWidth = options.width;
    parameters.m_FixedHeight = options.height;
    if (g_Core.Setup(parameters, window))
    {
        g_Core.RunMessagePump();
    }
    g_Core.Shutdown();
    g_Core.RemoveFunctor(&frameRate);
    Platform::ShutdownBackend();
    if (!frameRate.IsDone())
    {
        fprintf(stderr, "the galaxy did not run to the end of the measurement\n");
        return 1;
    }
    return 0;
}
