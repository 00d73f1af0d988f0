#include "Kt/Entity/Support/NamerIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace Yarv
{
namespace
{

// The index never touches an entity: plain addresses stand for them.
std::array<char, 4000> g_Storage;
Entity* At(int index)
{
    return reinterpret_cast<Entity*>(&g_Storage[index]);
}

std::vector<Entity*> Sorted(std::vector<Entity*> entities)
{
    std::sort(entities.begin(), entities.end());
    return entities;
}

TEST(NamerIndexTest, EachNamerIsKeptOnceUntilItsNamedEntityIsForgotten)
{
    NamerIndex index([](Entity*, const Entity*) { return true; });
    for (int round = 0; round < 3; ++round)
    {
        index.Note(At(0), At(1));
        index.Note(At(0), At(2));
        index.Note(At(5), At(1));
    }
    index.Note(nullptr, At(3));

    std::vector<Entity*> namers;
    index.CopyNamers(At(0), namers);
    EXPECT_EQ(Sorted(namers), Sorted({At(1), At(2)}));
    EXPECT_TRUE(index.MayName(At(1), At(5)));
    EXPECT_FALSE(index.MayName(At(2), At(5)));
    EXPECT_FALSE(index.IsNamed(nullptr));

    index.Forget(At(0));
    EXPECT_FALSE(index.IsNamed(At(0)));
    EXPECT_FALSE(index.MayName(At(1), At(0)));
    index.CopyNamers(At(0), namers);
    EXPECT_TRUE(namers.empty());
    // The other entity's namers stay, and a namer noted again after the forgetting is kept anew.
    EXPECT_TRUE(index.MayName(At(1), At(5)));
    index.Note(At(0), At(2));
    index.CopyNamers(At(0), namers);
    EXPECT_EQ(namers, std::vector<Entity*>{At(2)});
}

TEST(NamerIndexTest, NamersCopiedInOrderComeByTheirPlacesAndOnlyWhileTheyHaveOne)
{
    NamerIndex index([](Entity*, const Entity*) { return true; });
    for (const int namer : {5, 3, 9, 1, 7})
    {
        index.Note(At(0), At(namer));
    }
    // Places run against the addresses; namer 9 has left the caller's list.
    const auto placeOf = [](const Entity* pNamer) -> std::optional<uint64_t>
    {
        if (pNamer == At(9))
        {
            return std::nullopt;
        }
        return 100 - static_cast<uint64_t>(reinterpret_cast<const char*>(pNamer) - &g_Storage[0]);
    };
    std::vector<Entity*> namers;
    index.CopyNamersInOrder(At(0), placeOf, namers);
    EXPECT_EQ(namers, (std::vector<Entity*>{At(7), At(5), At(3), At(1)}));
    index.CopyNamersInOrder(At(1), placeOf, namers);
    EXPECT_TRUE(namers.empty());
}

TEST(NamerIndexTest, NamersThatMovedOnAreDroppedAsTheListGrowsButNeverOneThatStillNames)
{
    // Namers from 1 to 60 note the entity one by one; the odd ones move on as soon as they have.
    std::set<const Entity*> stillNaming;
    NamerIndex index([&stillNaming](Entity* pNamer, const Entity*) { return stillNaming.count(pNamer) != 0; });
    for (int namer = 1; namer <= 60; ++namer)
    {
        // It is noted just before it takes the entity: the prune it may bring on keeps it.
        index.Note(At(0), At(namer));
        EXPECT_TRUE(index.MayName(At(namer), At(0))) << namer;
        if (namer % 2 == 0)
        {
            stillNaming.insert(At(namer));
        }
    }

    std::vector<Entity*> namers;
    index.CopyNamers(At(0), namers);
    int dropped = 0;
    for (int namer = 1; namer <= 60; ++namer)
    {
        const bool isKept = std::count(namers.begin(), namers.end(), At(namer)) == 1;
        EXPECT_EQ(isKept, index.MayName(At(namer), At(0))) << namer;
        if (namer % 2 == 0)
        {
            EXPECT_TRUE(isKept) << namer;
        }
        dropped += isKept ? 0 : 1;
    }
    // Pruned at least once, and the list stays within twice what still names the entity.
    EXPECT_GT(dropped, 0);
    EXPECT_LE(namers.size(), 2 * stillNaming.size() + 16);
}

TEST(NamerIndexTest, ManyNotesAndForgettingsAnswerAsASetOfPairsWould)
{
    // Enough pairs to grow the table several times, and forgettings that empty runs of it.
    NamerIndex index([](Entity*, const Entity*) { return true; });
    std::set<std::pair<int, int>> noted;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step)
    {
        const int named = static_cast<int>(random() % 200);
        if (random() % 8 == 0)
        {
            index.Forget(At(named));
            noted.erase(noted.lower_bound({named, 0}), noted.lower_bound({named + 1, 0}));
            continue;
        }
        const int namer = 200 + static_cast<int>(random() % 3000);
        index.Note(At(named), At(namer));
        noted.insert({named, namer});
    }
    for (int named = 0; named < 200; ++named)
    {
        std::vector<Entity*> namers;
        index.CopyNamers(At(named), namers);
        std::vector<Entity*> expected;
        for (auto it = noted.lower_bound({named, 0}); it != noted.lower_bound({named + 1, 0}); ++it)
        {
            expected.push_back(At(it->second));
        }
        ASSERT_EQ(Sorted(namers), Sorted(expected)) << named;
        for (int namer = 200; namer < 3200; namer += 7)
        {
            ASSERT_EQ(index.MayName(At(namer), At(named)), noted.count({named, namer}) != 0) << named << " " << namer;
        }
    }
}

} // namespace
} // namespace Yarv
