#include "Kt/Window/Support/UserInputActionButton.h"

#include <gtest/gtest.h>

namespace Yarv
{

TEST(UserInputActionButtonTest, TheKindAndTheSettingChooseTheOnOrOffBrush)
{
    using namespace UserInputActionButtonKind;
    struct Case
    {
        int kind;
        bool isSettingOn;
        bool isScuttling;
        bool isConnectedAsClient;
        bool isScreenShotMode;
        bool isOn;
    };
    const Case cases[] = {
        // A plain button follows its setting alone (a button without one passes it as on).
        {Plain, true, true, true, false, true},
        {Plain, false, false, false, true, false},
        // The scuttle button goes off while the scuttle runs, and with its setting off.
        {Scuttle, true, false, false, false, true},
        {Scuttle, true, true, false, false, false},
        {Scuttle, false, false, false, false, false},
        // The game speed buttons go off on a machine that joined a game.
        {GameSpeed, true, false, false, false, true},
        {GameSpeed, true, false, true, false, false},
        // The screenshot button shows the mode, whatever the setting says.
        {ScreenShotMode, false, false, false, true, true},
        {ScreenShotMode, true, false, false, false, false},
        // The zoom-to-cursor button follows its setting (Control held turns the setting over first).
        {ZoomToCursor, true, false, false, false, true},
        {ZoomToCursor, false, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(UserInputActionButton::IsOn(c.kind, c.isSettingOn, c.isScuttling, c.isConnectedAsClient,
                                              c.isScreenShotMode),
                  c.isOn)
            << "kind " << c.kind << " setting " << c.isSettingOn << " scuttling " << c.isScuttling << " client "
            << c.isConnectedAsClient << " screenshots " << c.isScreenShotMode;
    }
}

} // namespace Yarv
