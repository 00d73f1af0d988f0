#include "Kt/Render/PipCloudBrushInfo.h"

#include "Engine/Core/Core.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Rectangle.h"
#include "Kt/Entity/Support/PipCloudType.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// A grid of 14-pixel pictures, 4 to a row, each 15 pixels on from the last, starting at (2, 30).
PipCloudBrushInfo MakeRing()
{
    PipCloudBrushInfo ring;
    ring.segmentCount = 6;
    ring.segmentLayout.startTopLeft = Point{2, 30};
    ring.segmentLayout.width = 14;
    ring.segmentLayout.height = 14;
    ring.segmentLayout.rowItemCount = 4;
    ring.segmentLayout.horizontalStride = 15;
    ring.segmentLayout.verticalStride = 16;
    for (int i = 0; i < ring.segmentCount; ++i)
    {
        ring.segmentOffsets[i] = Point{i * 5, 40 - i * 5};
    }
    return ring;
}

TEST(PipCloudBrushInfoTest, SegmentsTakeTheirPicturesFromTheGridAndStandAtTheirOffsets)
{
    const PipCloudBrushInfo ring = MakeRing();
    struct Case
    {
        int segment;
        Rectangle pixelBox;
        Rectangle area;
    };
    // The icon area's corner at (100, 200).
    const Case cases[] = {
        {0, Rectangle(2, 30, 16, 44), Rectangle(100, 240, 114, 254)},
        {3, Rectangle(47, 30, 61, 44), Rectangle(115, 225, 129, 239)},
        // The fifth picture starts the second row, 16 pixels down.
        {4, Rectangle(2, 46, 16, 60), Rectangle(120, 220, 134, 234)},
        {5, Rectangle(17, 46, 31, 60), Rectangle(125, 215, 139, 229)},
    };
    for (const Case& c : cases)
    {
        const Rectangle box = ring.GetSegmentPixelBox(c.segment);
        EXPECT_EQ(box.m_Left, c.pixelBox.m_Left) << c.segment;
        EXPECT_EQ(box.m_Top, c.pixelBox.m_Top) << c.segment;
        EXPECT_EQ(box.m_Right, c.pixelBox.m_Right) << c.segment;
        EXPECT_EQ(box.m_Bottom, c.pixelBox.m_Bottom) << c.segment;
        const Rectangle area = ring.GetSegmentArea(c.segment, Point{100, 200});
        EXPECT_EQ(area.m_Left, c.area.m_Left) << c.segment;
        EXPECT_EQ(area.m_Top, c.area.m_Top) << c.segment;
        EXPECT_EQ(area.m_Right, c.area.m_Right) << c.segment;
        EXPECT_EQ(area.m_Bottom, c.area.m_Bottom) << c.segment;
    }
}

// The shipped "PipCloudBrush.brushlayout": a ring of 16 segments for each kind the main view shows,
// none for the planets (shown only in the empire window); the rings lie one inside the other.
TEST(PipCloudBrushInfoTest, TheShippedRingsLoadForEveryKindTheMainViewShows)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    PipCloudBrushSet rings;
    ASSERT_TRUE(rings.Load());
    EXPECT_FALSE(PipCloudBrushSet::IsMainViewVisible(PipCloudType::Planets));
    EXPECT_EQ(rings.Get(PipCloudType::Planets).segmentCount, 0);
    for (const PipCloudType::Enum type : {PipCloudType::Modules, PipCloudType::FriendlyShips, PipCloudType::EnemyShips})
    {
        EXPECT_TRUE(PipCloudBrushSet::IsMainViewVisible(type));
        const PipCloudBrushInfo& ring = rings.Get(type);
        EXPECT_EQ(ring.segmentCount, 16) << PipCloudType::ToString(type);
        EXPECT_STREQ(ring.segmentLayout.textureName.GetText(), L"MainViewSkin.png");
        EXPECT_EQ(ring.segmentLayout.width, 14);
        EXPECT_EQ(ring.segmentLayout.rowItemCount, 16);
    }
    // The first segment sits just clockwise of the top: on a ring of 15 pixels about the centre of
    // the 48-pixel area, at 11.25 degrees, its 14-pixel cell's corner is at (20, 2).
    EXPECT_EQ(rings.Get(PipCloudType::Modules).segmentOffsets[0].x, 20);
    EXPECT_EQ(rings.Get(PipCloudType::Modules).segmentOffsets[0].y, 2);
    // Each kind's pictures are a row of its own.
    EXPECT_EQ(rings.Get(PipCloudType::Modules).segmentLayout.startTopLeft.y, 0);
    EXPECT_EQ(rings.Get(PipCloudType::FriendlyShips).segmentLayout.startTopLeft.y, 15);
    EXPECT_EQ(rings.Get(PipCloudType::EnemyShips).segmentLayout.startTopLeft.y, 30);
    EXPECT_LT(rings.Get(PipCloudType::EnemyShips).segmentOffsets[0].y,
              rings.Get(PipCloudType::Modules).segmentOffsets[0].y)
        << "the enemies' ring lies outside the structures'";
}

} // namespace
} // namespace Yarv
