/*
 * Plays a timed sequence of sounds in a running game while the audio system mixes into a file.
 * ChooseSettings opens the file device and marks the start of the recording before the game
 * starts. From then on Update runs the simulation and calls State::Play, a small state machine
 * that picks the ships, gives a move order, kills a frigate and finishes, waiting a number of
 * ticks between steps. The printed times are all measured from that one start, so they can be
 * matched to positions in the file.
 */
#include "Tests/Tools/SoundMixScenario.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Platform/Audio.h"
#include "Engine/Platform/Os.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Debug/SoundDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraController.h"

#include <cstdio>
#include <string>

namespace Yarv::Testing
{

namespace
{

// Ticks between the camera's arrival and the order, and between the order and the explosion: long
// enough for the selection's voice, the order's voice and the ships' start to have died away.
constexpr int SOUND_MIX_QUIET_TICKS = 400;
// Ticks recorded after the explosion, for all of it to be heard.
constexpr int SOUND_MIX_TAIL_TICKS = 400;

// The game's pause, without the looping sounds that follow entities (engines, planets' ambience):
// the one-shot sounds of the order and the explosion then stand alone in the recording.
class OneShotSoundHooks : public SoundSystemHooks
{
public:
    // The galaxy is tested first, so the pause state is asked for only when there is one.
    bool IsGamePaused() const override { return g_Game.HasGalaxy() && g_Game.IsPaused(); }
    // Left empty on purpose: this is where the sounds that follow entities would be updated.
    void UpdateSoundPositions() override {}
};

// The sound system is given this object's address, so it lives as long as the program and not just
// as long as a scenario.
OneShotSoundHooks s_OneShotSoundHooks;

} // namespace

// What the script remembers between ticks. Play moves through the steps in the order they are
// declared, except that a failure goes straight to Done.
struct SoundMixScenario::State
{
    enum class Step
    {
        FindFleet,
        Order,
        Explode,
        Tail,
        Done,
    };

    State(SoundMixScenario& scenario, const char* path) : scenario(scenario), recordingPath(path) {}

    SoundMixScenario& scenario;
    std::string recordingPath;
    Step step = Step::FindFleet;
    int64_t recordingStart = 0;
    // The tick before which Play takes no step. Zero lets the first step run as soon as Update
    // starts calling Play.
    int nextTick = 0;
    int lastPrintedTick = -1;
    double quietStart = 0.0;
    // Filled by FindFleet and used by the later steps. The entities belong to the game, not to
    // this state.
    Entity* pCapitalShip = nullptr;
    Entity* pVictim = nullptr;
    Entity* pNeighbour = nullptr;

    // The sounds playing now, one line each, for the run's record.
    static void PrintPlayingSounds()
    {
        DebugTextRender::StringInfoVector lines;
        SoundDebugText::BuildSoundLines(lines);
        for (int i = 0; i < lines.Size(); ++i)
        {
            printf("  %ls\n", lines[i].text.GetText());
        }
    }

    double GetRecordingSeconds() const
    {
        // A difference of 2,500,000,000 nanoseconds gives 2.5 seconds.
        return static_cast<double>(Platform::GetNanoseconds() - recordingStart) / 1e9;
    }

    void Finish(bool isPassedNow, const char* text)
    {
        step = Step::Done;
        // The recording's header is completed when its device closes.
        g_AudioSystem.InitWithDevice(Platform::OpenNullAudioDevice(), false);
        // The scenario's Finish comes after the device swap, so the recording is already closed
        // when the outcome is printed and the window is asked to close.
        scenario.Finish(isPassedNow, text);
    }

    // Takes the first match of each kind: a living capital ship and a living frigate at the home
    // planet, and a planet joined to it by a lane. All three are needed, as the later steps use
    // them without a null check.
    bool FindFleet()
    {
        PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
        Entity* const pPlayerEntity = players.GetNormalPlayer(players.GetActivePlayerIndex());
        IPlayer* const pPlayer = pPlayerEntity != nullptr ? pPlayerEntity->GetIPlayerPtr() : nullptr;
        Entity* const pHome = pPlayer != nullptr ? pPlayer->GetHomePlanet() : nullptr;
        if (pHome == nullptr || pHome->GetIOrbitBodyPtr() == nullptr)
        {
            return false;
        }
        for (EntityList::ConstIterator i = pPlayer->GetOwnedCapitalShips().Begin();
             i != pPlayer->GetOwnedCapitalShips().End() && pCapitalShip == nullptr; ++i)
        {
            if (!IDamage::IsEntityDead(*i) && IChild::GetEntityOrbitBody(*i) == pHome)
            {
                pCapitalShip = *i;
            }
        }
        for (EntityList::ConstIterator i = pPlayer->GetOwnedFrigates().Begin();
             i != pPlayer->GetOwnedFrigates().End() && pVictim == nullptr; ++i)
        {
            if (!IDamage::IsEntityDead(*i) && IChild::GetEntityOrbitBody(*i) == pHome)
            {
                pVictim = *i;
            }
        }
        const EntityList& lanes = pHome->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
        for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End() && pNeighbour == nullptr; ++i)
        {
            const IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
            Entity* const pOther = pLane != nullptr ? pLane->GetOtherEndPoint(pHome) : nullptr;
            // The far end of a lane need not be a planet; such ends are skipped and the search
            // goes on.
            if (pOther != nullptr && pOther->GetIPlanetPtr() != nullptr)
            {
                pNeighbour = pOther;
            }
        }
        return pCapitalShip != nullptr && pVictim != nullptr && pNeighbour != nullptr;
    }

    void Play()
    {
        const int tick = g_TimeSystem.GetTick();
        // This stands before the wait below, so the playing sounds are listed during the quiet
        // spans too. The last printed tick prevents a second listing when several updates fall on
        // the same tick.
        if (tick % 50 == 0 && tick != lastPrintedTick)
        {
            lastPrintedTick = tick;
            printf("tick %d at %.3f s:\n", tick, GetRecordingSeconds());
            PrintPlayingSounds();
        }
        // With the first step at tick 40, the order follows at 440, the explosion at 840 and the
        // end at 1240, if an update falls on each of those ticks.
        if (tick < nextTick)
        {
            return;
        }
        switch (step)
        {
            case Step::FindFleet:
            {
                if (!FindFleet())
                {
                    Finish(false, "the local player has no capital ship and frigate at home, or no planet across a "
                                  "lane");
                    return;
                }
                // The later order names only a target, so this selection decides which ship
                // receives it. The camera goes to the frigate instead, as its explosion is what
                // must be heard.
                g_Selection.SelectOnly(pCapitalShip);
                CameraController& controller = *UserInterface::Environment().GetMainCameraController();
                controller.ZoomToEntity(pVictim, false, true, 3000.0f);
                printf("capital ship %d, frigate %d, planet across the lane %d\n", pCapitalShip->GetEntityID(),
                       pVictim->GetEntityID(), pNeighbour->GetEntityID());
                // The selection's voice and the camera's move are given half the wait to die away.
                quietStart = GetRecordingSeconds() + 0.5 * SOUND_MIX_QUIET_TICKS * 0.01;
                // The quiet span starts 0.5 * 400 * 0.01 = 2 seconds from now, while the order
                // waits the full 400 ticks, about 4 seconds. That leaves roughly the last 2
                // seconds as the measured silence.
                step = Step::Order;
                nextTick = tick + SOUND_MIX_QUIET_TICKS;
                return;
            }
            case Step::Order:
                // The span is printed before the order is given, so the order's own sounds fall
                // outside it.
                printf("span quiet %.3f %.3f\n", quietStart, GetRecordingSeconds());
                printf("event order %.3f\n", GetRecordingSeconds());
                g_UserActionSystem.MoveToTarget(pNeighbour);
                step = Step::Explode;
                nextTick = tick + SOUND_MIX_QUIET_TICKS;
                return;
            case Step::Explode:
            {
                // The order is checked only now, after the wait, which gives it time to reach the
                // ship. Without this check a run whose order was lost would still pass.
                const IOrder* const pOrder = pCapitalShip->GetIOrderPtr();
                if (pOrder == nullptr || pOrder->GetLastOrderTarget() != pNeighbour)
                {
                    Finish(false, "the capital ship did not take the move order");
                    return;
                }
                printf("event explosion %.3f\n", GetRecordingSeconds());
                pVictim->GetIDamagePtr()->Kill(true);
                step = Step::Tail;
                nextTick = tick + SOUND_MIX_TAIL_TICKS;
                return;
            }
            case Step::Tail:
                printf("end %.3f\n", GetRecordingSeconds());
                Finish(true, "a capital ship was ordered and a frigate exploded within the recording");
                return;
            // Done has nothing left to do.
            default:
                return;
        }
    }
};

// Uses the constructor without record files, as this script's result is the sound file and the
// printed times. State only stores the reference to the scenario here, which is still being
// constructed.
SoundMixScenario::SoundMixScenario(FakeClock& clock, const char* recordingPath)
    : ScriptedGameScenario(clock, RENDER_SEED), m_pState(std::make_unique<State>(*this, recordingPath))
{
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
SoundMixScenario::~SoundMixScenario() = default;

bool SoundMixScenario::ChooseSettings()
{
    Settings::SetFloat(SettingIndex::SoundMusicVolume, 0.0f);
    Settings::SetBool(SettingIndex::SoundStopWhenWindowLosesFocus, false);
    std::string errorText;
    std::unique_ptr<Platform::AudioDevice> device =
        Platform::OpenFileAudioDevice(m_pState->recordingPath.c_str(), errorText);
    // Returning false makes Setup fail before the game starts, so there is no run without a
    // recording.
    if (device == nullptr)
    {
        printf("FAIL: %s\n", errorText.c_str());
        return false;
    }
    g_SoundSystem.SetHooks(&s_OneShotSoundHooks);
    // Taken right before the device is handed over, to keep time zero close to the start of the
    // recording. The hooks are already set by then.
    m_pState->recordingStart = Platform::GetNanoseconds();
    g_AudioSystem.InitWithDevice(std::move(device), false);
    return true;
}

void SoundMixScenario::Update(float dt)
{
    // The simulation goes first, so Play sees the tick this update reached. Play is called from
    // here and not through the base class's drawn-frame step, which this class leaves empty.
    ScriptedGameScenario::Update(dt);
    if (!IsFinished() && g_TimeSystem.GetTick() >= FIRST_TICK)
    {
        m_pState->Play();
    }
}

} // namespace Yarv::Testing
