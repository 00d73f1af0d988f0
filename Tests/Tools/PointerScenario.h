#pragma once

#include "Tests/Tools/ScriptedGameScenario.h"

#include <memory>

namespace Yarv::Testing
{

// The automatic galaxy played by a hand that puts the pointer where it wants it, as a tablet, a
// remote desktop or a test tool that warps the pointer does: in a window the pointer is moved by the
// window system alone, which tells the game where it now is; headless the cursor is placed there.
// Buttons and the wheel come through the scripted input source in both.
//
// The wheel zooms out from the home planet until the home fleet's warships are drawn as icons; a
// band box dragged over some of those icons, reaching none of the ships' own places, selects
// exactly the ships whose icons it covers. An enemy battleship then appears beside the fleet: the
// pointer over it shows the attack cursor, and a right click sends one attack command naming the
// selected ships and the enemy. Last, the pointer held at the window's right edge strafes the camera
// to the right. The run writes the bytes of every command clump and the checksum of every tick to
// files, for two runs to be compared.
class PointerScenario : public ScriptedGameScenario
{
public:
    PointerScenario(FakeClock& clock, const char* commandsPath, const char* checkSumsPath);
    ~PointerScenario() override;

    // In a window, the frames that show the band box over the icons, the attack cursor over the
    // enemy (the cursor's picture drawn where the window system has the pointer), and the view before
    // and after the edge strafe, are compared with the pictures of these names in the folder (or,
    // with isUpdate, written there).
    void SetPictureFolder(const char* folder, bool isUpdate);

    static constexpr const char* BAND_BOX_PICTURE = "PointerBandBoxIcons.png";
    static constexpr const char* ATTACK_CURSOR_PICTURE = "PointerAttackCursor.png";
    static constexpr const char* STRAFE_BEFORE_PICTURE = "PointerStrafeBefore.png";
    static constexpr const char* STRAFE_AFTER_PICTURE = "PointerStrafeAfter.png";

private:
    bool ChooseSettings() override;
    void PlaceStartCursor() override;
    void Play() override;

    struct State;
    std::unique_ptr<State> m_pState;
};

} // namespace Yarv::Testing
