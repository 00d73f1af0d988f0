#pragma once

#include "Engine/Core/Core.h"

#include <string>
#include <vector>

namespace Yarv
{
class CameraController;
class Entity;
class GalaxyCamera;
} // namespace Yarv

namespace Yarv::Testing
{

class FakeClock;

// The automatic galaxy played by a scripted hand, in a window or headless: what every such script
// shares. The game is set up with the script's own settings and started; the cursor starts in the
// middle of the view. From the tick at which the galaxy stands, the script takes one step a frame,
// and the clock moves one tick a frame. A script that names the record files has the whole galaxy
// summed on every tick, and when it finishes the bytes of every command clump and the checksum of
// every tick are written to them, for two runs of one script to be compared.
class ScriptedGameScenario : public Core::Functor
{
public:
    ~ScriptedGameScenario() override;

    bool Setup() override;
    void Shutdown() override;
    void Update(float dt) override;
    void Render(bool isWithinForceRender) override;
    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override;
    void OnCursorMoved(int x, int y) override;
    const wchar_t* GetRequiredDataFile() const override;

    bool IsPassed() const { return m_IsPassed; }

    static GalaxyCamera& GetCamera();
    static CameraController& GetController();
    // Where the main camera drew the entity in this frame; false when it was not drawn.
    static bool GetDrawnPoint(const Entity* pEntity, int& x, int& y);
    // The local player's home planet, and the ships at it that a band box around them keeps: those
    // of the highest class there, the warships. Null without a home planet.
    static Entity* FindHomeFleet(std::vector<Entity*>& fleet);
    // Puts the pointer at the window's pixel through the window system, as a tablet or a tool that
    // warps the pointer does; the game learns of it from the window system's next events.
    static void MoveWindowPointer(int x, int y);

protected:
    // A script that writes the record files.
    ScriptedGameScenario(FakeClock& clock, const char* commandsPath, const char* checkSumsPath);
    // A script that checks what it plays itself and writes no record files, with its own seed for
    // the interface's random draws; the galaxy is summed as the game's settings say.
    ScriptedGameScenario(FakeClock& clock, int renderSeed);

    // The settings the script plays with, set once the game is set up and before it starts; false
    // when the script cannot play (it has said why).
    virtual bool ChooseSettings() = 0;
    // Places the cursor where it starts, in the middle of the view, away from the edges that strafe
    // the camera; drawn frames before the first tick call it.
    virtual void PlaceStartCursor();
    // One step of the script, once a drawn frame from FIRST_TICK on, until the script finishes. A
    // script that follows the ticks rather than the frames steps in Update instead.
    virtual void Play() {}

    // Ends the script: tells the outcome, writes the files and closes the window.
    void Finish(bool isPassed, const char* text);
    bool IsFinished() const { return m_IsFinished; }

    // The seed of the interface's own random draws, alike in every run.
    static constexpr int RENDER_SEED = 4711;
    static constexpr int START_CURSOR_X = 320;
    static constexpr int START_CURSOR_Y = 240;
    // The galaxy is generated on the first tick; the hand starts once it stands.
    static constexpr int FIRST_TICK = 40;

private:
    bool IsRecorded() const { return !m_CommandsPath.empty(); }

    FakeClock& m_Clock;
    int m_RenderSeed;
    // Both empty for a script that writes no record files.
    std::string m_CommandsPath;
    std::string m_CheckSumsPath;
    std::vector<std::string> m_CheckSumLines;
    int m_LastRecordedTick = -1;
    bool m_IsFinished = false;
    bool m_IsPassed = false;
};

} // namespace Yarv::Testing
