/*
 * Pins what each kind of object adds to a CheckSum: an entity its id, a list the sum of its
 * members' ids, a definition name the sum of its character codes, and a timer its elapsed time as
 * a float.
 */
#include "Engine/Archive/CheckSum.h"
#include "Engine/Time/Timer.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Support/EntityStaggerUpdater.h"
#include "Tests/Kt/Entity/Support/EntityReferenceFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

TEST(EntityCheckSumTest, EntitiesByIdNamesByTextTimersByElapsedTime)
{
    Testing::TestEntities entities({17, 4, 230});
    EXPECT_EQ(CheckSum::FromEntity(nullptr).GetValue(), 0);
    EXPECT_EQ(CheckSum::FromEntity(entities[2]).GetValue(), 230);

    EntityList list;
    for (int i = 0; i < entities.GetCount(); ++i)
    {
        list.PushBack(entities[i]);
    }
    EXPECT_EQ(CheckSum::FromEntityList(list).GetValue(), 17 + 4 + 230);
    list.Clear();

    EXPECT_EQ(CheckSum::FromEntityDefName(EntityDefName(L"Ab")).GetValue(), 0x41 + 0x62);

    g_TimeSystem.SetGameTime(0, 0.0);
    Timer<1> timer;
    // The timer starts at 0.0 and is read at 1.0.
    g_TimeSystem.SetGameTime(100, 1.0);
    EXPECT_EQ(CheckSum::FromTimer(timer), CheckSum::FromFloat(timer.GetElapsedTime()));
    g_TimeSystem.SetGameTime(0, 0.0);
}

} // namespace Yarv
