/*
 * Drives a real game from a script on a clock the script itself moves. Setup prepares and starts
 * the game, Update runs the simulation and collects checksum lines, and Render draws, lets the
 * script take a step and then advances the clock. Finish reports the outcome, writes any records
 * and asks the window to close, which ends the run through the message queue rather than at once.
 * The remaining functions help scripts find ships, project them to the screen and move the
 * pointer.
 */
#include "Tests/Tools/ScriptedGameScenario.h"

#include "Engine/Core/Settings.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GroupSelection.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/ScenarioRecordFiles.h"

#include <algorithm>
#include <cstdio>

namespace Yarv::Testing
{

namespace
{

// The game time one drawn frame takes: one tick.
constexpr double FRAME_SECONDS = 0.0101;

} // namespace

// A non-empty commands path is what turns recording on, for both files. Neither pointer may be
// null, since each becomes a std::string.
ScriptedGameScenario::ScriptedGameScenario(FakeClock& clock, const char* commandsPath, const char* checkSumsPath)
    : m_Clock(clock), m_RenderSeed(RENDER_SEED), m_CommandsPath(commandsPath), m_CheckSumsPath(checkSumsPath)
{
    // Real time counts from the clock's start, not from whenever the program began: the ticks then
    // fall on the same frames in every run.
    g_TimeSystem.RestartRealTime();
}

// Both paths stay empty here, so IsRecorded is false: Setup leaves the checksum settings alone and
// Finish writes no files.
ScriptedGameScenario::ScriptedGameScenario(FakeClock& clock, int renderSeed) : m_Clock(clock), m_RenderSeed(renderSeed)
{
    g_TimeSystem.RestartRealTime();
}

ScriptedGameScenario::~ScriptedGameScenario() = default;

// The order matters: the seed and the front-end setting must be in place before the game's own
// setup runs, while the checksum settings and ChooseSettings come after it and before the start. A
// false from any stage stops the run before the script can play.
bool ScriptedGameScenario::Setup()
{
    g_Core.GetNonDeterministicRandomStream().Seed(m_RenderSeed);
    // No galaxy behind the front end in this run: the front-end scenario is the one that shows it.
    Settings::SetBool(SettingIndex::Kt_CREATE_GALAXY_FOR_FRONTEND, false);
    if (!g_Game.Setup())
    {
        return false;
    }
    if (IsRecorded())
    {
        // The whole galaxy summed on every tick, for the runs to be compared tick by tick.
        Settings::SetInt(SettingIndex::CalculateCheckSumDetail, 3);
        Settings::SetInt(SettingIndex::CalculateCheckSumTickFrequency, 1);
    }
    if (!ChooseSettings())
    {
        return false;
    }
    g_Game.AutoStartGame();
    return g_Game.IsSimulationStarted();
}

void ScriptedGameScenario::Shutdown()
{
    g_Game.Shutdown();
}

void ScriptedGameScenario::Update(float dt)
{
    g_Game.Update(dt);
    const int tick = g_TimeSystem.GetTick();
    // Several updates can see the same tick, so a line is added only when the tick has changed.
    // The last recorded tick starts at -1, which lets tick 0 be recorded too. Tick 12 with
    // checksum 99 gives the line "12 99".
    if (IsRecorded() && tick != m_LastRecordedTick)
    {
        m_LastRecordedTick = tick;
        m_CheckSumLines.push_back(std::to_string(tick) + " " +
                                  std::to_string(g_Game.GetCheckSumSystem().GetCachedCheckSum()));
    }
}

void ScriptedGameScenario::Render(bool isWithinForceRender)
{
    if (g_TimeSystem.GetTick() == 0)
    {
        PlaceStartCursor();
    }
    g_Game.Render(isWithinForceRender);
    // A forced render happens inside other work, so it neither steps the script nor moves the
    // clock. Once Finish has run, frames may still be drawn until the window closes, and the
    // finished flag keeps Play from being called again.
    if (!isWithinForceRender && !m_IsFinished && g_TimeSystem.GetTick() >= FIRST_TICK)
    {
        Play();
    }
    // The loading screen's frames, drawn only where there is a screen, take no time of the game.
    if (!isWithinForceRender)
    {
        // Moving the clock last means the frame and the script's step both saw the same time; the
        // next update is the first to see the new one.
        m_Clock.Advance(FRAME_SECONDS);
    }
}

void ScriptedGameScenario::OnKeyboardEvent(const KeyboardEventInfo& eventInfo)
{
    g_Game.OnKeyboardEvent(eventInfo);
}

void ScriptedGameScenario::OnCursorMoved(int x, int y)
{
    g_Game.OnCursorMoved(x, y);
}

const wchar_t* ScriptedGameScenario::GetRequiredDataFile() const
{
    return g_Game.GetRequiredDataFile();
}

void ScriptedGameScenario::PlaceStartCursor()
{
    Platform::Input::Script::PlaceCursor(START_CURSOR_X, START_CURSOR_Y);
}

void ScriptedGameScenario::Finish(bool isPassed, const char* text)
{
    printf("%s: %s\n", isPassed ? "PASS" : "FAIL", text);
    fflush(stdout);
    m_IsPassed = isPassed;
    // Set before the files are written and the close message is posted. Checksum lines that later
    // updates may add do not reach the file.
    m_IsFinished = true;
    if (IsRecorded())
    {
        ScenarioRecordFiles::WriteCommands(m_CommandsPath);
        ScenarioRecordFiles::WriteLines(m_CheckSumsPath, m_CheckSumLines);
    }
    Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
}

GalaxyCamera& ScriptedGameScenario::GetCamera()
{
    return *UserInterface::Environment().GetMainCamera();
}

CameraController& ScriptedGameScenario::GetController()
{
    return *UserInterface::Environment().GetMainCameraController();
}

bool ScriptedGameScenario::GetDrawnPoint(const Entity* pEntity, int& x, int& y)
{
    const IRender* const pRender = pEntity->GetIRenderPtr();
    if (pRender == nullptr)
    {
        return false;
    }
    // The position comes from the record of the drawn frame rather than from the simulation, so
    // the point matches what is on the screen.
    const RenderCameraRecord& record = pRender->GetCameraRecord(0);
    return GetCamera().ProjectPositionToScreen(record.renderBasis.position, x, y);
}

// The result and the list are separate answers: a home planet with no living ships around it
// returns the planet with an empty fleet. The list is cleared first, so it is empty on a null
// return as well.
Entity* ScriptedGameScenario::FindHomeFleet(std::vector<Entity*>& fleet)
{
    fleet.clear();
    PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    Entity* const pPlayer = players.GetNormalPlayer(players.GetActivePlayerIndex());
    IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    Entity* const pHome = pIPlayer != nullptr ? pIPlayer->GetHomePlanet() : nullptr;
    if (pHome == nullptr)
    {
        return nullptr;
    }
    // A box holding warships leaves the constructors, colony and cargo ships out.
    std::vector<Entity*> atHome;
    int topClass = GroupSelection::NO_CLASS;
    for (const EntityList* pList : {&pIPlayer->GetOwnedCapitalShips(), &pIPlayer->GetOwnedFrigates()})
    {
        for (EntityList::ConstIterator i = pList->Begin(); i != pList->End(); ++i)
        {
            // Dead ships can still be in the owner's lists, and living ones may be at another
            // planet; both are passed over.
            if (!IDamage::IsEntityDead(*i) && IChild::GetEntityOrbitBody(*i) == pHome)
            {
                atHome.push_back(*i);
                topClass = std::max(topClass, GroupSelection::GetEntityClass(*i));
            }
        }
    }
    // A second pass is needed because the top class is known only after both lists are read. With
    // classes 1, 3 and 3 at home, the top is 3: two ships are kept and the first is printed as
    // left out.
    for (Entity* pShip : atHome)
    {
        if (GroupSelection::GetEntityClass(pShip) == topClass)
        {
            fleet.push_back(pShip);
        }
        else
        {
            printf("ship %d at home is no warship (class %d)\n", pShip->GetEntityID(),
                   GroupSelection::GetEntityClass(pShip));
        }
    }
    return pHome;
}

void ScriptedGameScenario::MoveWindowPointer(int x, int y)
{
    // Converting screen point (0, 0) to client coordinates gives the negated position of the
    // client area. With that area at screen (100, 50) the origin becomes (-100, -50), so window
    // pixel (320, 240) goes to screen (420, 290).
    int originX = 0;
    int originY = 0;
    Platform::ScreenToClient(g_Core.GetWindowHandle(), originX, originY);
    Platform::SetCursorScreenPosition(x - originX, y - originY);
}

} // namespace Yarv::Testing
