#include "Kt/Render/MainViewOverlaySystem.h"

#include "Engine/Core/Core.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

TEST(MainViewOverlayTest, BarsUnderAMeshAreAsWideAsItWithinTheLimits)
{
    struct Case
    {
        int rectangleWidth;
        int expected;
    };
    // The layout's limits: 24 to 64 pixels.
    const Case cases[] = {{2, 24}, {0, 24}, {24, 24}, {40, 40}, {64, 64}, {65, 64}, {300, 64}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(MainViewOverlaySystem::GetMeshBarWidth(c.rectangleWidth, 24, 64), c.expected) << c.rectangleWidth;
    }
}

TEST(MainViewOverlayTest, MeshBarsStandAQuarterWidthBelowTheMiddleAndUnderTheNamePlate)
{
    struct Case
    {
        Rectangle screen;
        bool hasNamePlate;
        int plateHeight;
        Point expected;
    };
    const Case cases[] = {
        // 40 pixels wide, middle at 120: bars at 130.
        {Rectangle(100, 100, 140, 140), false, 0, Point{120, 130}},
        // The plate's top is at 110 (a quarter of 40 above the middle); 14 high, it ends at 124,
        // above the bars: they keep their place.
        {Rectangle(100, 100, 140, 140), true, 14, Point{120, 130}},
        // A mesh 8 pixels wide: bars 2 below its middle (6), but its name plate runs from 2 to 16.
        {Rectangle(0, 0, 8, 8), true, 14, Point{4, 16}},
        {Rectangle(0, 0, 8, 8), false, 14, Point{4, 6}},
    };
    for (const Case& c : cases)
    {
        const Point anchor = MainViewOverlaySystem::GetMeshAnchor(c.screen, c.hasNamePlate, c.plateHeight);
        EXPECT_EQ(anchor.x, c.expected.x) << c.screen.m_Left << " " << c.screen.m_Right << " " << c.hasNamePlate;
        EXPECT_EQ(anchor.y, c.expected.y) << c.screen.m_Left << " " << c.screen.m_Right << " " << c.hasNamePlate;
    }
    const Rectangle plate = MainViewOverlaySystem::GetMeshNamePlate(Rectangle(100, 100, 140, 140), 14);
    EXPECT_EQ(plate.m_Left, 100);
    EXPECT_EQ(plate.m_Right, 140);
    EXPECT_EQ(plate.m_Top, 110);
    EXPECT_EQ(plate.m_Bottom, 124);
    // Under an icon, the bars hang from the middle of its bottom edge.
    const Point icon = MainViewOverlaySystem::GetIconAnchor(Rectangle(387, 287, 413, 313));
    EXPECT_EQ(icon.x, 400);
    EXPECT_EQ(icon.y, 313);
}

// The shipped layout "MainViewOverlays": every key the def reads is there, and what the code asks of
// it (the icon sizes, the font, the overlay brushes, the far clouds' fade) has its value.
TEST(MainViewOverlayTest, TheShippedLayoutGivesEveryValueTheOverlaysRead)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    WindowDefs defs;
    MainViewOverlaySystemDef def;
    {
        // A missing key or file would be reported, and fail the test.
        defs.Register(def, nullptr, MainViewOverlaySystemDef::DEF_NAME);
    }
    const MainViewOverlaySystemDef::IconSizes& sizes = def.iconSizes;
    const IntSize all[] = {sizes.capitalShip, sizes.cannonShell, sizes.frigate,     sizes.squad,
                           sizes.module,      sizes.spaceMine,   sizes.planet,      sizes.resourceAsteroid,
                           sizes.starBase,    sizes.star,        sizes.solarSystem, sizes.solarSystemPlanet,
                           sizes.fleet};
    for (const IntSize& size : all)
    {
        EXPECT_GT(size.width, 0);
        EXPECT_EQ(size.width, size.height);
    }
    EXPECT_EQ(sizes.star.width, 40);
    EXPECT_EQ(sizes.planet.width, 26);
    EXPECT_EQ(sizes.capitalShip.width, 18);
    EXPECT_EQ(def.planetNameFontId, FontID::PlanetNameMainView);
    EXPECT_EQ(def.meshBarsMinWidth, 24);
    EXPECT_EQ(def.meshBarsMaxWidth, 64);
    EXPECT_LT(def.planetNameOffsetFromTop, 0);
    EXPECT_GT(def.tacticalGridLineSpacing, 0.0f);
    EXPECT_STREQ(def.iconOverlayDef.homePlanet.GetName(), L"HUDIcon_OverlayHomePlanet");
    EXPECT_STREQ(def.iconOverlayDef.fleetLeader.GetName(), L"HUDIcon_OverlayFleetLeader");
    EXPECT_STREQ(def.solarSystemIconPlanet.GetName(), L"MainView_SolarSystemIconPlanet");
    EXPECT_STREQ(def.solarSystemIconCapitalShip.GetName(), L"MainView_SolarSystemIconCapitalShip");
    EXPECT_STREQ(def.solarSystemIconFrigate.GetName(), L"MainView_SolarSystemIconFrigate");
    EXPECT_FLOAT_EQ(def.farStarCloudFadeInBeginPerc, 1.0f);
    EXPECT_FLOAT_EQ(def.farStarCloudFadeInEndPerc, 1.5f);
    EXPECT_EQ(def.fleetLeaderIconOffset.x, 10);
    EXPECT_EQ(def.fleetLeaderIconOffset.y, -10);
    defs.Unregister(def);
}

// The far icons of a distant system fade in between the layout's shares of ten extents; the game
// reads them from the started camera system's def.
TEST(MainViewOverlayTest, FarIconsFadeBetweenTheLayoutsShares)
{
    struct Case
    {
        float distance;
        float begin;
        float end;
        float expected;
    };
    // Ten extents of 1.5e6 are 1.5e7.
    const Case cases[] = {
        {1.5e7f, 1.0f, 1.5f, 0.0f},
        {1.875e7f, 1.0f, 1.5f, 0.5f},
        {2.25e7f, 1.0f, 1.5f, 1.0f},
        {3.0e7f, 2.0f, 3.0f, 0.0f},
        {3.75e7f, 2.0f, 3.0f, 0.5f},
        {4.5e7f, 2.0f, 3.0f, 1.0f},
        // Equal shares switch the icons on at once.
        {2.9e7f, 2.0f, 2.0f, 0.0f},
        {3.0e7f, 2.0f, 2.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(IStar::GetFarIconAlpha(c.distance, 1.5e6f, c.begin, c.end), c.expected, 1e-6f)
            << c.distance << " " << c.begin << " " << c.end;
    }
}

} // namespace
} // namespace Yarv
