#include "Kt/Window/Support/UserInputActionButton.h"
#include "Kt/Window/Support/BrushAnimationSystem.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

// The facts that differ from a quiet game: a setting that is on, nothing else going on.
UserInputActionButton::Facts MakeFacts(bool isSettingOn)
{
    UserInputActionButton::Facts facts;
    facts.isSettingOn = isSettingOn;
    return facts;
}

} // namespace

TEST(UserInputActionButtonTest, TheKindAndTheSettingChooseTheOnOrOffBrush)
{
    using namespace UserInputActionButtonKind;
    using Facts = UserInputActionButton::Facts;
    struct Case
    {
        int kind;
        Facts facts;
        bool isOn;
        const char* what;
    };
    const auto with = [](bool isSettingOn, bool Facts::*pFact)
    {
        Facts facts = MakeFacts(isSettingOn);
        facts.*pFact = true;
        return facts;
    };
    const Case cases[] = {
        {Plain, with(true, &Facts::isScuttling), true, "a plain button follows its setting alone"},
        {Plain, with(false, &Facts::isScreenShotMode), false, "a plain button with its setting off"},
        {Scuttle, MakeFacts(true), true, "the scuttle button while nothing is scuttled"},
        {Scuttle, with(true, &Facts::isScuttling), false, "the scuttle button while the scuttle runs"},
        {Scuttle, MakeFacts(false), false, "the scuttle button with its setting off"},
        {GameSpeed, MakeFacts(true), true, "a game speed button on the host"},
        {GameSpeed, with(true, &Facts::isConnectedAsClient), false, "a game speed button on a joined machine"},
        {ScreenShotMode, with(false, &Facts::isScreenShotMode), true, "the screenshot button shows the mode"},
        {ScreenShotMode, MakeFacts(true), false, "the screenshot button without the mode"},
        {Research, with(true, &Facts::hasAvailableResearch), true, "the research button with research to buy"},
        {Research, MakeFacts(true), false, "the research button with nothing to buy"},
        {Research, with(true, &Facts::hasQueuedResearch), false, "queued research alone lights no research button"},
        {ZoomToCursor, with(true, &Facts::isZoomToCursorActive), true, "the camera button while zooming to the cursor"},
        {ZoomToCursor, MakeFacts(true), false, "the camera button while Control turns the setting off"},
        {ZoomToCursor, with(false, &Facts::isZoomToCursorActive), false,
         "the camera button with its setting off and Control held"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(UserInputActionButton::IsOn(c.kind, c.facts), c.isOn) << c.what;
    }
}

TEST(UserInputActionButtonTest, AttentionOverlaysPulseOnlyWhileTheirKindCalls)
{
    using namespace UserInputActionButtonKind;
    using Facts = UserInputActionButton::Facts;
    struct Case
    {
        int kind;
        bool Facts::*pFact;
        int animation;
    };
    const Case cases[] = {
        {Research, &Facts::hasQueuedResearch, BrushAnimationSystem::ResearchButtonOverlay},
        {PirateRaid, &Facts::isPirateRaidLaunching, BrushAnimationSystem::OpenNPCWindowButtonOverlay},
        {PlayerScreen, &Facts::isPlayerScreenCalling, BrushAnimationSystem::OpenPlayersWindowButtonOverlay},
        {RelationshipsScreen, &Facts::isRelationshipsScreenCalling,
         BrushAnimationSystem::OpenRelationshipWindowButtonOverlay},
    };
    for (const Case& c : cases)
    {
        Facts calling = MakeFacts(false);
        calling.*c.pFact = true;
        // The overlay does not follow the button's brush: an off button still pulses.
        EXPECT_EQ(UserInputActionButton::GetAttentionAnimation(c.kind, calling), c.animation) << "kind " << c.kind;
        EXPECT_EQ(UserInputActionButton::GetAttentionAnimation(c.kind, MakeFacts(true)), BrushAnimationSystem::Invalid)
            << "kind " << c.kind;
        // Another kind's call shows nothing on this one.
        EXPECT_EQ(UserInputActionButton::GetAttentionAnimation(Plain, calling), BrushAnimationSystem::Invalid);
    }
}

} // namespace Yarv
