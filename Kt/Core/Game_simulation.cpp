// The game's tick on this machine: how many simulation steps an update runs, the steps of one tick
// in order, and the single-player pause, single step and speed.

#include "Kt/Core/Game.h"

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Achievements.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameStats.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

#include <cwchar>

namespace Yarv
{

namespace
{

constexpr float TICK_SECONDS = 0.01f;
// The particle clock moves in steps of this many ticks.
constexpr int PARTICLE_CLOCK_PERIOD = 5;

const wchar_t* const TICK_STEP_NAMES[] = {
    L"Record",     L"Commands", L"Tutorial",      L"Galaxy",    L"CheckSum", L"Statistics",
    L"GameEvents", L"AutoSave", L"ParticleClock", L"Starscape", L"Time",
};
static_assert(sizeof(TICK_STEP_NAMES) / sizeof(TICK_STEP_NAMES[0]) == static_cast<int>(SimulationTickStep::COUNT));

} // namespace

const wchar_t* GetSimulationTickStepName(SimulationTickStep step)
{
    const int index = static_cast<int>(step);
    return index >= 0 && index < static_cast<int>(SimulationTickStep::COUNT) ? TICK_STEP_NAMES[index] : L"Invalid";
}

void GameSystems::RunTickStep(Game& game, SimulationTickStep step)
{
    switch (step)
    {
        case SimulationTickStep::RECORD:
            game.GetRecordSystem().UpdateTick();
            break;
        case SimulationTickStep::COMMANDS:
            // Ends with the flushes of the galaxy's created and released entities.
            game.GetCommandSystem().ExecuteDueCommands();
            break;
        case SimulationTickStep::TUTORIAL:
            // Placeholder: the galaxy's tutorial updates here.
            break;
        case SimulationTickStep::GALAXY:
            game.GetGalaxy().Update();
            break;
        case SimulationTickStep::CHECKSUM:
            game.GetCheckSumSystem().CacheCheckSum(&game.GetGalaxy(), false);
            game.GetCheckSumSystem().SaveTickSnapshot(&game.GetGalaxy());
            game.GetCheckSumSystem().LogTick(&game.GetGalaxy());
            break;
        case SimulationTickStep::STATISTICS:
            game.GetGameStats().Update(game.GetGalaxy().GetPlayerSystem(), g_TimeSystem.GetTick());
            break;
        case SimulationTickStep::GAME_EVENTS:
            game.GetGameEventSystem().Update();
            break;
        case SimulationTickStep::AUTOSAVE:
            game.GetSaveSystem().CheckAutoSave(game.GetGalaxy());
            break;
        case SimulationTickStep::PARTICLE_CLOCK:
            // Particles follow game time in quanta of 0.05 s, taken on every fifth tick.
            g_ParticleSimulationSystem.AccumulateTime(ParticleSimulationSystem::TIME_QUANTUM, g_TimeSystem.GetTick());
            break;
        case SimulationTickStep::STARSCAPE:
            // Placeholder: the game's starscape advances by 0.01 s here.
            break;
        case SimulationTickStep::TIME:
            g_TimeSystem.Tick();
            break;
        case SimulationTickStep::COUNT:
            break;
    }
}

int Game::GetSimulationStepsPerUpdate() const
{
    // A network game runs one step per update whatever the speed.
    return IsClientConnected() ? 1 : m_GameSpeed;
}

void Game::UpdateSimulation()
{
    if (!m_IsSimulationStarted)
    {
        return;
    }
    m_pNetworkSystem->SimulationTick();
    m_pAchievements->Update();
    if (m_pNetworkSystem->IsMigrating())
    {
        UpdateMigrationSimulation();
        return;
    }
    if (IsServerSetup())
    {
        UpdateServerTurn();
    }
    if (IsClientConnected())
    {
        UpdateClientSimulation();
    }
    else
    {
        UpdateSinglePlayerSimulation();
    }
}

void Game::UpdateSinglePlayerSimulation()
{
    bool isRunning = true;
    bool isScreenShotTaken = false;
    if (IsPaused())
    {
        isRunning = false;
        if (m_SingleStepCount > 0)
        {
            isRunning = true;
            --m_SingleStepCount;
            isScreenShotTaken = m_pDebugMenu->m_TakeScreenShotOnSingleStep.GetValue();
        }
    }
    // A played-back record whose ticks are used up runs no tick.
    if (m_pRecordSystem->GetMode() == GameRecordMode::Playing && !m_pRecordSystem->CanPlaybackAdvance())
    {
        isRunning = false;
    }
    if (isRunning)
    {
        if (EscapeMenuScreen* const pEscapeMenu = g_HUD.GetEscapeMenu())
        {
            pEscapeMenu->CloseIfOpenedForStall();
        }
        SimulationTick();
        if (m_ServerUpdateState.ticksQueued > 0)
        {
            --m_ServerUpdateState.ticksQueued;
        }
        m_pCommandSystem->FlushPendingCommands();
    }
    if (isScreenShotTaken && g_Core.GetD3D9() != nullptr)
    {
        // The next drawn frame shows the step; it is named after the pause it belongs to.
        // Placeholder: the frame is drawn with the interpolation time at 0, once the renderer takes one.
        wchar_t name[64];
        String::Format(name, L"SSSS-%d-%04d", m_PauseTick, m_ScreenshotCounter);
        ++m_ScreenshotCounter;
        g_Core.GetD3D9()->RequestScreenShot(name);
    }
}

void Game::SimulationTick()
{
    m_TickTimer.Start();
    const int tick = g_TimeSystem.GetTick();
    for (int i = 0; i < static_cast<int>(SimulationTickStep::COUNT); ++i)
    {
        const SimulationTickStep step = static_cast<SimulationTickStep>(i);
        if (step == SimulationTickStep::PARTICLE_CLOCK && tick % PARTICLE_CLOCK_PERIOD != 0)
        {
            continue;
        }
        m_pSystems->RunTickStep(*this, step);
    }
    // A save holds the state between ticks: the autosave asked for in this tick is written now.
    m_pSaveSystem->WritePendingSave(*m_pGalaxy);
    if (m_IsSavePending)
    {
        m_IsSavePending = false;
        m_pSaveSystem->Save(m_pSaveSystem->GetSaveType(false), m_LastSavedGameName.GetText(), *m_pGalaxy, true);
    }
    m_SimulatedSeconds += TICK_SECONDS;
}

bool Game::IsPaused() const
{
    if (IsClientConnected())
    {
        return m_IsMultiPlayerPaused;
    }
    return m_PauseCount > 0;
}

void Game::ChangePaused(bool pause, bool showNotice)
{
    m_PauseCount += pause ? 1 : -1;
    if (m_PauseCount < 0)
    {
        m_PauseCount = 0;
    }
    if (showNotice)
    {
        if (g_HUD.IsStartedUp())
        {
            g_HUD.PostNotice(g_StringSystem.GetString(IsPaused() ? L"IDSPaused" : L"IDSUnpaused"));
        }
        m_ScreenshotCounter = 0;
        m_PauseTick = g_TimeSystem.GetTick();
    }
}

void Game::RequestSingleStep()
{
    if (IsPaused())
    {
        ++m_SingleStepCount;
    }
}

void Game::ChangeGameSpeed(bool faster)
{
    constexpr int speedCount = static_cast<int>(sizeof(GAME_SPEEDS) / sizeof(GAME_SPEEDS[0]));
    int index = 0;
    while (index < speedCount && GAME_SPEEDS[index] != m_GameSpeed)
    {
        ++index;
    }
    if (index == speedCount)
    {
        return;
    }
    const int newIndex = faster ? (index + 1 < speedCount ? index + 1 : index) : (index > 0 ? index - 1 : index);
    if (GAME_SPEEDS[newIndex] == m_GameSpeed)
    {
        return;
    }
    m_GameSpeed = GAME_SPEEDS[newIndex];
    // The notice is the HUD's; a headless game has none.
    if (g_HUD.IsStartedUp())
    {
        wchar_t speed[16];
        std::swprintf(speed, 16, L"%d", m_GameSpeed);
        const wchar_t* const values[] = {speed};
        g_HUD.PostNotice(InfoCardStringInfo::FormatText(g_StringSystem.GetString(L"IDS_CHANGEGAMESPEED"), values, 1));
    }
}

} // namespace Yarv
