/*
 * Checks a map that links integer ids to objects and later fills in pointers that were waiting for
 * them. Add registers an object, AddFixup notes the address of a pointer and the id it wants, and
 * Fixup writes the results, so the two kinds of call may come in either order before it.
 */
#include "Engine/DataStructures/UIDMap.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

struct MappedObject
{
    int id = 0;
};

} // namespace

TEST(UIDMapTest, FixupsReceiveTheirObjects)
{
    MappedObject a{1};
    MappedObject b{2};
    MappedObject* pEarly = nullptr;
    MappedObject* pFirst = nullptr;
    MappedObject* pSecond = nullptr;
    // Starts non-null so that the final null proves Fixup wrote it, from id -1 registered with
    // nullptr.
    MappedObject* pNone = &a;

    UIDMap<MappedObject> map;
    map.Add(-1, nullptr);
    map.AddFixup(&pEarly, 20); // before its object
    map.Add(10, &a);
    map.Add(20, &b);
    map.AddFixup(&pFirst, 10);
    map.AddFixup(&pSecond, 10);
    map.AddFixup(&pNone, -1);
    map.Fixup();

    EXPECT_EQ(pEarly, &b);
    EXPECT_EQ(pFirst, &a);
    EXPECT_EQ(pSecond, &a);
    EXPECT_EQ(pNone, nullptr);
    EXPECT_EQ(map.GetFixupCount(), 4);
}

// The first registration of id 5 wins, the null address is reported and not counted as a fixup,
// and the unknown id 6 sets its pointer to null.
TEST(UIDMapTest, UnknownAndDuplicateIdsAreReported)
{
    MappedObject a{1};
    MappedObject b{2};
    MappedObject* pMissing = &a;
    MappedObject* pDuplicate = nullptr;
    UIDMap<MappedObject> map;
    map.Add(5, &a);

    Testing::ExpectedReports reports;
    map.Add(5, &b);
    map.AddFixup(nullptr, 5);
    map.AddFixup(&pMissing, 6);
    map.AddFixup(&pDuplicate, 5);
    map.Fixup();
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"Find(uid) == NULL", L"ppT != NULL", L"pInfo != 0"}));
    EXPECT_EQ(pMissing, nullptr);
    EXPECT_EQ(pDuplicate, &a);
    ASSERT_NE(map.Find(5), nullptr);
    EXPECT_EQ(map.Find(5)->pT, &a);
    EXPECT_EQ(map.Find(6), nullptr);
    EXPECT_EQ(map.GetObjectCount(), 2);
    EXPECT_EQ(map.GetFixupCount(), 2);
}

TEST(UIDMapTest, FixupWithoutFixupsDoesNothing)
{
    UIDMap<MappedObject> map;
    map.Fixup();
    MappedObject a;
    map.Add(1, &a);
    map.Fixup();
    EXPECT_EQ(map.Find(1)->pT, &a);
}

TEST(UIDMapTest, ManyIdsResolveToTheirFirstRegistration)
{
    const int count = 20000;
    std::vector<MappedObject> objects(count);
    // Sized up front because the map holds addresses of these elements until Fixup; growing the
    // vector would leave them dangling.
    std::vector<MappedObject*> references(2 * count, nullptr);
    UIDMap<MappedObject> map;
    // Ids of every sign and spacing, references before and after their objects.
    auto idOf = [](int i) { return (i % 2 == 0 ? 1 : -1) * (i * 7919 + 3); };
    // Requests run backwards: references[0] waits for the id of object 19999, which is -158372084
    // and still fits an int.
    for (int i = 0; i < count; ++i)
    {
        map.AddFixup(&references[i], idOf(count - 1 - i));
    }
    for (int i = 0; i < count; ++i)
    {
        objects[i].id = i;
        map.Add(idOf(i), &objects[i]);
    }
    for (int i = 0; i < count; ++i)
    {
        map.AddFixup(&references[count + i], idOf(i));
    }
    map.Fixup();
    for (int i = 0; i < count; ++i)
    {
        ASSERT_EQ(references[i], &objects[count - 1 - i]);
        ASSERT_EQ(references[count + i], &objects[i]);
    }
}

} // namespace Yarv
