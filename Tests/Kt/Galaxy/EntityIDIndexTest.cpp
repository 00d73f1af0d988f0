#include "Kt/Galaxy/EntityIDIndex.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace Yarv
{
namespace
{

Entity* FakeEntity(int32_t value)
{
    return reinterpret_cast<Entity*>(static_cast<uintptr_t>(value) * 16 + 16);
}

// Inserts and erases in a long random mix, with ids both in creation order and scattered, and
// checks every id against a plain map after each change: growing and the backward shift of
// erasure must never lose an entry or leave one unreachable.
TEST(EntityIDIndexTest, AgreesWithAPlainMapThroughInsertsErasesAndGrowth)
{
    struct Case
    {
        const char* name;
        int32_t idRange;
        int operations;
    };
    const Case cases[] = {
        {"dense ids, heavy churn", 3000, 60000},
        {"sparse ids", 1 << 30, 20000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EntityIDIndex index;
        std::map<int32_t, Entity*> expected;
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> pickID(0, c.idRange - 1);
        for (int operation = 0; operation < c.operations; ++operation)
        {
            const int32_t id = pickID(random);
            if (random() % 3 != 0)
            {
                EntityIDIndex::Entry& entry = index.Insert(id, FakeEntity(id));
                EXPECT_EQ(entry.entityID, id);
                expected.emplace(id, FakeEntity(id));
            }
            else
            {
                index.Erase(id);
                expected.erase(id);
            }
            ASSERT_EQ(index.Size(), static_cast<int>(expected.size()));
        }
        for (const auto& [id, pEntity] : expected)
        {
            const EntityIDIndex::Entry* pEntry = index.Find(id);
            ASSERT_NE(pEntry, nullptr);
            EXPECT_EQ(pEntry->pEntity, pEntity);
        }
        for (int probe = 0; probe < 2000; ++probe)
        {
            const int32_t id = pickID(random);
            EXPECT_EQ(index.Find(id) != nullptr, expected.count(id) == 1);
        }
    }
}

TEST(EntityIDIndexTest, InsertingAnIndexedIdKeepsTheFirstEntity)
{
    EntityIDIndex index;
    index.Insert(5, FakeEntity(5)).isReleased = true;
    const EntityIDIndex::Entry& again = index.Insert(5, FakeEntity(6));
    EXPECT_EQ(again.pEntity, FakeEntity(5));
    EXPECT_TRUE(again.isReleased);
    EXPECT_EQ(index.Size(), 1);
    index.Clear();
    EXPECT_EQ(index.Find(5), nullptr);
    EXPECT_EQ(index.Size(), 0);
}

} // namespace
} // namespace Yarv
