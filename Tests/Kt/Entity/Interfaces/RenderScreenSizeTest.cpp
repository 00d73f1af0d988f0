#include "Kt/Entity/Interfaces/IRender.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// The projected size of an entity holds still while it wavers by less than four pixels against the
// way it last moved, and follows any change the same way or of four pixels and more.
TEST(RenderScreenSizeTest, ASizeTurningBackByLessThanFourPixelsHoldsStill)
{
    struct Step
    {
        int projected;
        int expectedSize;
    };
    const Step steps[] = {
        {20, 20},           // from nothing: taken
        {22, 22},           // growing: taken
        {20, 22},           // back by 2: held
        {21, 22},           // back by 1: held
        {23, 23},           // on the same way: taken, even by 1
        {24, 24}, {21, 24}, // back by 3: held
        {20, 20},           // back by 4: taken
        {19, 19},           // shrinking on: taken
        {21, 19},           // back by 2: held
        {23, 23},           // back by 4: taken
        {23, 23},           // unchanged
        {22, 23},           // back by 1 after growing: held
    };
    RenderCameraRecord record;
    for (const Step& step : steps)
    {
        record.AcceptScreenSize(step.projected);
        EXPECT_EQ(record.screenSize, step.expectedSize) << step.projected;
    }
}

} // namespace
} // namespace Yarv
