#pragma once

#include "Tests/Tools/ScriptedGameScenario.h"

#include <memory>

namespace Yarv::Testing
{

// The automatic galaxy played by a scripted hand that places the cursor itself, so that the same
// hand plays alike in a window and headless. The camera frames the local player's home planet and
// a planet across one of its phase lanes; a band box dragged around the home fleet selects all of
// its ships and nothing else, and a right click on the other planet sends one move command naming
// those ships and that planet, after which the ships' orders lead there and the ships flash with the
// fresh order until the flash fades three seconds later. The run writes the bytes
// of every command clump and the checksum of every tick to files, for two runs to be compared.
class BandBoxScenario : public ScriptedGameScenario
{
public:
    BandBoxScenario(FakeClock& clock, const char* commandsPath, const char* checkSumsPath);
    // In a window, the frame that shows the band box while it is dragged is compared with the
    // picture (or, with isUpdate, written to it).
    void SetPicture(const char* picturePath, bool isUpdate);
    // In a window, the frame drawn once the ships have taken the order, which shows their move-to
    // lines, is compared with this picture too (or written to it, with the update flag).
    void SetOrderPicture(const char* picturePath);
    // In a window, the frame drawn while a module is placed at the home planet, which shows the
    // placement's rings, the spot and the well's tactical grid, is compared with this picture too.
    void SetPlacementPicture(const char* picturePath);
    // In a window, the camera then comes close to the fleet's largest ship: the frame drawn while it
    // still flashes with its order, and the one drawn once the flash has faded, are compared with
    // these pictures too.
    void SetFlashPictures(const char* flashPicturePath, const char* fadedPicturePath);
    ~BandBoxScenario() override;

private:
    bool ChooseSettings() override;
    void Play() override;

    struct State;
    std::unique_ptr<State> m_pState;
};

} // namespace Yarv::Testing
