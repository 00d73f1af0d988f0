#include "Kt/Render/MainViewIconSystem.h"

#include "Engine/Math/IntSize.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/VisibilitySystem.h"
#include "Tests/Kt/Galaxy/GalaxyDataFixture.h"
#include "Tests/Kt/Render/MainViewTestSupport.h"
#include "Tests/Support/ReportRecorder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

TEST(MainViewIconScaleTest, NearScaleGrowsFromAFifthToFullSizeOverTheFocusSize)
{
    struct Case
    {
        float distance;
        float focusSize;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 1000.0f, 0.2f},    {250.0f, 1000.0f, 0.4f}, {500.0f, 1000.0f, 0.6f}, {1000.0f, 1000.0f, 1.0f},
        {9000.0f, 1000.0f, 1.0f}, {10.0f, 0.0f, 1.0f}, // a focus without size leaves icons whole
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(MainViewIconSystem::ComputeNearScale(c.distance, c.focusSize), c.expected, 1e-6f)
            << c.distance << " / " << c.focusSize;
    }
}

TEST(MainViewIconScaleTest, OtherSystemsShowOnlyBeyondTheNearFadeDistance)
{
    struct Case
    {
        float distance;
        float expected;
    };
    // The game's own fade distances.
    const Case cases[] = {
        {0.0f, 0.0f},      {399999.0f, 0.0f}, {400000.0f, 0.0f}, {450000.0f, 0.25f},
        {500000.0f, 0.5f}, {600000.0f, 1.0f}, {2.0e6f, 1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(MainViewIconSystem::ComputeFarScale(c.distance, 400000.0f, 600000.0f), c.expected, 1e-6f)
            << c.distance;
    }
    // Equal distances switch at once.
    EXPECT_EQ(MainViewIconSystem::ComputeFarScale(999.0f, 1000.0f, 1000.0f), 0.0f);
    EXPECT_EQ(MainViewIconSystem::ComputeFarScale(1000.0f, 1000.0f, 1000.0f), 1.0f);
}

TEST(MainViewIconScaleTest, SizeFollowsItsRule)
{
    using Rule = MainViewIconSystem::ScaleRule;
    struct Case
    {
        Rule rule;
        float nearScale;
        float farScale;
        float distanceShare;
        float expected;
    };
    const Case cases[] = {
        {Rule::Unscaled, 0.2f, 0.0f, 1.0f, 20.0f},
        // Zoomed out past the focus: whole beside the camera, a fifth at the fade distance.
        {Rule::FocusSystem, 1.0f, 0.0f, 0.0f, 20.0f},
        {Rule::FocusSystem, 1.0f, 0.0f, 0.5f, 12.0f},
        {Rule::FocusSystem, 1.0f, 0.0f, 1.0f, 4.0f},
        // Zoomed in close: a fifth wherever it is.
        {Rule::FocusSystem, 0.2f, 1.0f, 0.0f, 4.0f},
        {Rule::FocusSystem, 0.2f, 1.0f, 0.7f, 4.0f},
        {Rule::FocusSystem, 0.6f, 1.0f, 0.5f, 8.0f},
        // Another system: invisible near, whole far.
        {Rule::OtherSystem, 1.0f, 0.0f, 0.0f, 0.0f},
        {Rule::OtherSystem, 1.0f, 0.25f, 0.0f, 5.0f},
        {Rule::OtherSystem, 0.2f, 1.0f, 1.0f, 20.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(MainViewIconSystem::ScaleSize(20.0f, c.rule, c.nearScale, c.farScale, c.distanceShare), c.expected,
                    1e-5f)
            << static_cast<int>(c.rule) << " " << c.nearScale << " " << c.farScale << " " << c.distanceShare;
    }
}

TEST(MainViewIconSystemTest, AFrameHoldsOneIconLessThanItsCapacityAndWarnsOnce)
{
    Testing::LogCapture log;
    MainViewIconSystem icons(0);
    const bool hadWarned = MainViewIconSystem::HasWarnedFull();
    for (int i = 0; i < MainViewIconSystem::CAPACITY - 1; ++i)
    {
        ASSERT_TRUE(icons.AddIcon(i, nullptr, 1.0f, 2.0f, 3.0f, false)) << i;
    }
    EXPECT_EQ(icons.GetIcons().size(), 1999u);
    EXPECT_FALSE(icons.AddIcon(0, nullptr, 1.0f, 2.0f, 3.0f, true));
    EXPECT_FALSE(icons.AddIcon(0, nullptr, 1.0f, 2.0f, 3.0f, true));
    EXPECT_EQ(icons.GetIcons().size(), 1999u);
    EXPECT_TRUE(MainViewIconSystem::HasWarnedFull());
    // Once in the program's run: a run that already warned logs nothing more.
    const std::string text = log.Close();
    const std::string warning = "*** Warning: MaxNum MainView Icons Exceeded ***";
    const size_t first = text.find(warning);
    EXPECT_EQ(first != std::string::npos, !hadWarned) << text;
    if (first != std::string::npos)
    {
        EXPECT_EQ(text.find(warning, first + 1), std::string::npos) << text;
    }
    icons.EndFrame();
    EXPECT_TRUE(icons.GetIcons().empty());
    EXPECT_TRUE(icons.AddIcon(0, nullptr, 1.0f, 2.0f, 3.0f, false));
    icons.EndFrame();
}

// Nearer icons are drawn over farther ones; icons at one depth (a far system's star and planets,
// a well and its pip clouds) keep the order they were laid out in.
TEST(MainViewIconSystemTest, IconsAreOrderedDeepestFirstAndEqualDepthsKeepTheirOrder)
{
    struct Case
    {
        std::vector<float> depths;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{5.0f}, {0}},
        {{9.0f, 7.0f, 3.0f}, {0, 1, 2}},
        {{3.0f, 7.0f, 9.0f}, {2, 1, 0}},
        // A far system (depth 8: its star, then two planets) laid out after a nearer icon, and a
        // fleet placed last at its leader's depth.
        {{9.0f, 4.0f, 8.0f, 8.0f, 8.0f, 4.0f}, {0, 2, 3, 4, 1, 5}},
    };
    for (const Case& c : cases)
    {
        std::vector<MainViewIconSystem::IconEntry> icons(c.depths.size());
        for (size_t i = 0; i < icons.size(); ++i)
        {
            icons[i].value = static_cast<int>(i);
            icons[i].depth = c.depths[i];
        }
        MainViewIconSystem::SortByDepth(icons);
        std::vector<int> order;
        for (const MainViewIconSystem::IconEntry& icon : icons)
        {
            order.push_back(icon.value);
        }
        EXPECT_EQ(order, c.expected);
    }
}

// Stars about a camera at the origin that looks along +z: the ones left to their icons are laid out
// at their screen points, where picking finds them.
class MainViewIconLayoutTest : public Testing::GalaxyDataTest
{
protected:
    void SetUp() override
    {
        GalaxyDataTest::SetUp();
        m_pDrawn = AddStar(Vector3(0.0f, 0.0f, 5000.0f), true);
        m_pBehind = AddStar(Vector3(0.0f, 0.0f, -9000.0f), false);
        m_pRight = AddStar(Vector3(2000.0f, 0.0f, 8000.0f), false);
        m_pAhead = AddStar(Vector3(0.0f, 0.0f, 9000.0f), false);
        m_Galaxy.FlushCreatedEntities();
        m_Cameras.SetViewport(CameraID::MainView, Testing::MakeTestViewport(800, 600));
        m_Cameras.StartUp(m_Galaxy);
        // The shipped layout's size of a star's icon.
        m_Cameras.GetOverlayDef().iconSizes.star = IntSize{40, 40};
        Testing::LookAlongZFromOrigin(m_Cameras);
    }

    void TearDown() override
    {
        m_Cameras.ShutDown();
        GalaxyDataTest::TearDown();
    }

    Entity* AddStar(const Vector3& position, bool isNear)
    {
        Entity* const pStar = m_Galaxy.CreateEntity(L"TestStar");
        Testing::PlaceDrawnEntity(*pStar, position, isNear);
        return pStar;
    }

    CameraSystem m_Cameras;
    Entity* m_pDrawn = nullptr;
    Entity* m_pBehind = nullptr;
    Entity* m_pRight = nullptr;
    Entity* m_pAhead = nullptr;
};

TEST_F(MainViewIconLayoutTest, IconsAreLaidOutAtTheirScreenPointsFarthestFirst)
{
    m_Cameras.Update(m_Galaxy, 0, 0.0f);
    const VisibilitySystem& visibility = m_Cameras.GetVisibilitySystem(CameraID::MainView);
    const uint32_t frame = visibility.GetFrameNumber();
    const std::vector<MainViewIconSystem::IconEntry>& icons = m_Cameras.GetIconSystem(CameraID::MainView).GetIcons();
    // The drawn star has its mesh; the one behind the camera is listed but lands on no screen point.
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].pEntity, m_pAhead);
    EXPECT_EQ(icons[1].pEntity, m_pRight);
    // Each at its distance from the camera.
    EXPECT_FLOAT_EQ(icons[0].depth, 9000.0f);
    EXPECT_NEAR(icons[1].depth, std::sqrt(2000.0f * 2000.0f + 8000.0f * 8000.0f), 0.01f);
    // Without a focus an icon keeps its kind's size: 40 pixels for a star.
    EXPECT_FLOAT_EQ(icons[0].size, 40.0f);
    EXPECT_FLOAT_EQ(icons[0].x, 400.0f);
    EXPECT_FLOAT_EQ(icons[0].y, 300.0f);
    const MainViewIconVisibility& ahead = m_pAhead->GetIMainViewIconPtr()->GetVisibility(0);
    ASSERT_TRUE(ahead.IsCacheValid(frame));
    EXPECT_EQ(ahead.GetCachedRectangle(frame).left, 380);
    EXPECT_EQ(ahead.GetCachedRectangle(frame).right, 420);
    EXPECT_EQ(ahead.GetCachedRectangle(frame).top, 280);
    EXPECT_EQ(ahead.GetCachedRectangle(frame).bottom, 320);
    // To the right of the centre by the star's offset over its depth, at the same height.
    const RenderCameraRecord& right = m_pRight->GetIRenderPtr()->GetCameraRecord(0);
    EXPECT_GT(right.screenX, 400);
    EXPECT_FLOAT_EQ(icons[1].x, static_cast<float>(right.screenX));
    EXPECT_FLOAT_EQ(icons[1].y, 300.0f);
    EXPECT_FALSE(m_pBehind->GetIMainViewIconPtr()->GetVisibility(0).IsCacheValid(frame));
    EXPECT_FALSE(m_pDrawn->GetIMainViewIconPtr()->GetVisibility(0).IsCacheValid(frame));

    // The frame's end lets the icons go; the next frame lays them out anew.
    m_Cameras.EndFrame();
    EXPECT_TRUE(m_Cameras.GetIconSystem(CameraID::MainView).GetIcons().empty());
    m_Cameras.Update(m_Galaxy, 0, 0.0f);
    EXPECT_EQ(m_Cameras.GetIconSystem(CameraID::MainView).GetIcons().size(), 2u);
    EXPECT_TRUE(ahead.IsCacheValid(visibility.GetFrameNumber()));
    m_Cameras.EndFrame();
}

} // namespace
} // namespace Yarv
