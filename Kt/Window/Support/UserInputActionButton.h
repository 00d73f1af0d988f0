#pragma once

#include "Engine/Window/Brush.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/ScreenWindow.h"

namespace Yarv
{

// The brush rules a button may follow besides its setting.
namespace UserInputActionButtonKind
{
enum Enum : int
{
    Plain = 0,
    Research = 1,
    PirateRaid = 2,
    PlayerScreen = 3,
    // The off brush while the selection's entity that can be scuttled is being scuttled.
    Scuttle = 4,
    ScreenShotMode = 5,
    ZoomToCursor = 6,
    // The off brush on a machine connected to a game as a client.
    GameSpeed = 7,
    RelationshipsScreen = 8,
};
} // namespace UserInputActionButtonKind

// A HUD button that stands for one user action: a click performs it as the action grid does, and
// it shows its on or off brush by a bool setting or a game state. Its layout keys are "area",
// "onBrush" and "offBrush".
class UserInputActionButton : public ScreenWindow
{
public:
    // settingIndex -1: no setting chooses the brush.
    explicit UserInputActionButton(UserInputID::Enum action, int settingIndex = -1);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void SetKind(int kind) { m_Kind = kind; }
    int GetKind() const { return m_Kind; }
    UserInputID::Enum GetAction() const { return m_Action; }

    // What the kinds' rules read of the game this frame.
    struct Facts
    {
        // The button's bool setting, true for a button without one.
        bool isSettingOn = true;
        bool isScuttling = false;
        bool isConnectedAsClient = false;
        bool isScreenShotMode = false;
        // Some research subject of the active player can be bought now or lacks only the price.
        bool hasAvailableResearch = false;
        // Some research field of the active player has subjects queued.
        bool hasQueuedResearch = false;
        // The camera zooms to the cursor: the setting, inverted while Control is held.
        bool isZoomToCursorActive = false;
        // The pirates' raid is counting down to its launch.
        bool isPirateRaidLaunching = false;
        bool isPlayerScreenCalling = false;
        bool isRelationshipsScreenCalling = false;
    };

    // Whether the on brush shows this frame: the setting (when there is one) and the kind's rule.
    static bool IsOn(int kind, const Facts& facts);
    // The brush animation that pulses over the button this frame, BrushAnimationSystem::Invalid for none.
    static int GetAttentionAnimation(int kind, const Facts& facts);
    // The facts of the running game that the button's kind reads.
    Facts GatherFacts() const;
    const Brush* GetCurrentBrush() const;

    bool OnCursorUp(const CursorCoord& cursor, int button) override;
    bool OnCursorQuery(const CursorCoord& cursor) override;
    void Render(const CursorCoord& cursor) override;

private:
    UserInputID::Enum m_Action;
    int m_SettingIndex;
    int m_Kind = UserInputActionButtonKind::Plain;
    BrushRef m_OnBrush;
    BrushRef m_OffBrush;
};

} // namespace Yarv
