#include "Kt/Entity/Support/IndexedEntityList.h"
#include "Engine/Math/RandomStream.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{

namespace
{

std::vector<Entity*> IndexedListToVector(const EntityList& list)
{
    std::vector<Entity*> entities;
    for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
    {
        entities.push_back(*i);
    }
    return entities;
}

// Stand-ins for entities: only their addresses are used.
struct Slots
{
    char bytes[12] = {};
    Entity* At(int index) { return reinterpret_cast<Entity*>(&bytes[index]); }
};

// A long mixed run of additions (with repeats), removals (of members, of absent entities, of the
// first of several appearances) and clears must leave the indexed list in step with a plain list
// walked from the front, which is the truth it stands for, after every step.
TEST(IndexedEntityListTest, KeepsTheOrderAndMembersOfAListWalkedFromTheFront)
{
    Slots slots;
    IndexedEntityList indexed;
    EntityList truth;
    RandomStream stream;
    stream.Seed(11);
    for (int step = 0; step < 4000; ++step)
    {
        Entity* const pEntity = slots.At(stream.GetInt(0, 11));
        const int action = stream.GetInt(0, 99);
        if (action < 50)
        {
            indexed.PushBack(pEntity);
            truth.PushBack(pEntity);
        }
        else if (action < 98)
        {
            const bool wasThere = truth.Contains(pEntity);
            EXPECT_EQ(indexed.TryRemove(pEntity), wasThere);
            truth.TryRemove(pEntity);
        }
        else
        {
            indexed.Clear();
            truth.Clear();
        }
        ASSERT_EQ(IndexedListToVector(indexed.GetList()), IndexedListToVector(truth)) << "step " << step;
        for (int i = 0; i < 12; ++i)
        {
            ASSERT_EQ(indexed.Contains(slots.At(i)), truth.Contains(slots.At(i))) << "step " << step;
        }
    }
}

// A list filled in place (as a load fills it) is indexed on its next use, repeats included.
TEST(IndexedEntityListTest, AListFilledInPlaceIsIndexedOnItsNextUse)
{
    Slots slots;
    IndexedEntityList indexed;
    indexed.PushBack(slots.At(9));
    EntityList& filled = indexed.GetListToFill();
    filled.Clear();
    for (const int index : {3, 1, 3, 2})
    {
        filled.PushBack(slots.At(index));
    }
    EXPECT_FALSE(indexed.Contains(slots.At(9)));
    EXPECT_TRUE(indexed.TryRemove(slots.At(3)));
    EXPECT_EQ(IndexedListToVector(indexed.GetList()), (std::vector<Entity*>{slots.At(1), slots.At(3), slots.At(2)}));
    EXPECT_TRUE(indexed.TryRemove(slots.At(3)));
    EXPECT_FALSE(indexed.TryRemove(slots.At(3)));
    EXPECT_EQ(IndexedListToVector(indexed.GetList()), (std::vector<Entity*>{slots.At(1), slots.At(2)}));

    const IndexedEntityList copy = indexed;
    EXPECT_TRUE(copy.Contains(slots.At(2)));
    EXPECT_EQ(IndexedListToVector(copy.GetList()), IndexedListToVector(indexed.GetList()));
}

} // namespace

} // namespace Yarv
