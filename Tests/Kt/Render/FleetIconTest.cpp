/*
 * Checks two static helpers behind a fleet's icon: the choice of a brush name from the player's
 * list by index, and the placing of the icon's centre against the leader's rectangle.
 */
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Types/Fleet.h"
#include "Kt/Player/PlayerDataDef.h"
#include "Kt/Render/MainViewIconSystem.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

TEST(FleetIconTest, AFleetTakesItsRacesIconByItsIndexCountedRoundTheList)
{
    PlayerDataDef def;
    // With no icons listed there is no count to wrap by, so even index 0 yields null.
    EXPECT_EQ(Fleet::GetFleetIconBrushName(def, 0), nullptr);
    def.hudSkinData.fleetIcons.PushBack(L"First");
    def.hudSkinData.fleetIcons.PushBack(L"Second");
    def.hudSkinData.fleetIcons.PushBack(L"Third");
    struct Case
    {
        int iconIndex;
        const wchar_t* expected;
    };
    // With three names, 3 wraps to entry 0 and 7 to entry 1 (7 - 2 × 3); a negative index gives
    // null instead of wrapping.
    const Case cases[] = {{0, L"First"}, {2, L"Third"}, {3, L"First"}, {7, L"Second"}, {-1, nullptr}};
    for (const Case& c : cases)
    {
        const wchar_t* const pName = Fleet::GetFleetIconBrushName(def, c.iconIndex);
        if (c.expected == nullptr)
        {
            EXPECT_EQ(pName, nullptr) << c.iconIndex;
        }
        else
        {
            ASSERT_NE(pName, nullptr) << c.iconIndex;
            EXPECT_STREQ(pName, c.expected) << c.iconIndex;
        }
    }
}

TEST(FleetIconTest, TheIconSitsOnTheLeadersTopRightCorner)
{
    MainViewIconRectangle leader;
    leader.left = 100;
    leader.top = 200;
    leader.right = 120;
    leader.bottom = 220;
    int x = 0;
    int y = 0;
    // Half the size of 16 is added to right and taken from top, as y grows downward: 120 + 8 and
    // 200 - 8. The icon thus touches the leader's rectangle only at that corner.
    MainViewIconSystem::GetFleetIconCenter(leader, 16, x, y);
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 192);
}

} // namespace
} // namespace Yarv
