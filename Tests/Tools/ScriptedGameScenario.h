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
// shares. The game is set up with the whole galaxy summed on every tick and the script's own
// settings, and started; the cursor starts in the middle of the view. From the tick at which the
// galaxy stands, the script takes one step a frame, and the clock moves one tick a frame. When the
// script finishes it writes the bytes of every command clump and the checksum of every tick to the
// files, for two runs of one script to be compared.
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
    ScriptedGameScenario(FakeClock& clock, const char* commandsPath, const char* checkSumsPath);

    // The settings the script plays with, set once the game is set up and before it starts.
    virtual void ChooseSettings() = 0;
    // Places the cursor where it starts, in the middle of the view, away from the edges that strafe
    // the camera; drawn frames before the first tick call it.
    virtual void PlaceStartCursor();
    // One step of the script, once a drawn frame, until the script finishes.
    virtual void Play() = 0;

    // Ends the script: tells the outcome, writes the files and closes the window.
    void Finish(bool isPassed, const char* text);

    static constexpr int START_CURSOR_X = 320;
    static constexpr int START_CURSOR_Y = 240;

private:
    FakeClock& m_Clock;
    std::string m_CommandsPath;
    std::string m_CheckSumsPath;
    std::vector<std::string> m_CheckSumLines;
    int m_LastRecordedTick = -1;
    bool m_IsFinished = false;
    bool m_IsPassed = false;
};

} // namespace Yarv::Testing
