/*
 * Checks the overlap and containment of rectangles, both of which count shared edges and corners.
 */
#include "Engine/Math/Rectangle.h"

#include <gtest/gtest.h>

namespace Yarv
{

TEST(RectangleTest, IntersectsIncludesTouchingEdges)
{
    const struct
    {
        // Given as the smaller x and y, then the larger x and y.
        Rectangle a, b;
        bool intersects;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 10, 20, 20}, true}, // shared corner
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false},  {{0, 0, 10, 10}, {0, 11, 10, 20}, false},
        {{0, 0, 10, 10}, {-5, -5, -1, 20}, false}, {{0, 0, 10, 10}, {2, 2, 3, 3}, true},
        {{0, 0, 10, 10}, {-5, 5, 15, 6}, true},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(Rectangle::Intersects(test.a, test.b), test.intersects);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Rectangle::Intersects(test.b, test.a), test.intersects);
    }
}

TEST(RectangleTest, ContainsIncludesEdges)
{
    const Rectangle outer(0, 0, 10, 10);
    // The inner rectangle comes first, and a rectangle contains itself.
    EXPECT_TRUE(Rectangle::Contains(Rectangle(0, 0, 10, 10), outer));
    EXPECT_TRUE(Rectangle::Contains(Rectangle(2, 3, 4, 5), outer));
    EXPECT_FALSE(Rectangle::Contains(Rectangle(2, 3, 11, 5), outer));
    EXPECT_FALSE(Rectangle::Contains(Rectangle(-1, 3, 4, 5), outer));
    // The same pair as in the second check, swapped: here the order matters.
    EXPECT_FALSE(Rectangle::Contains(outer, Rectangle(2, 3, 4, 5)));
}

} // namespace Yarv
