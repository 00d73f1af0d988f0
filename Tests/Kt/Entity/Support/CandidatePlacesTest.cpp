#include "Kt/Entity/Support/CandidatePlaces.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/IndexedEntityList.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

#include <random>
#include <vector>

namespace Yarv
{
namespace
{

class CandidatePlacesTest : public Testing::CombatTest
{
protected:
    std::vector<std::pair<std::string, Testing::CombatShipValues>> GetShips() const override
    {
        return {{"Target", Testing::CombatShipValues()}};
    }

    // The two copies hold the list's members in its order, with the same kinds and counts, and
    // find the same members near a few places.
    static void ExpectSame(const CandidatePlaces& followed, const CandidatePlaces& fresh, const IndexedEntityList& list)
    {
        ASSERT_EQ(followed.GetCount(), list.Size());
        ASSERT_EQ(fresh.GetCount(), list.Size());
        int index = 0;
        for (auto it = list.Begin(); it != list.End(); ++it, ++index)
        {
            EXPECT_EQ(followed.GetEntity(index), *it);
            EXPECT_EQ(followed.IsShip(index), fresh.IsShip(index));
            EXPECT_EQ(followed.GetKindBits(index), fresh.GetKindBits(index));
        }
        EXPECT_EQ(followed.GetShipCount(), fresh.GetShipCount());
        EXPECT_EQ(followed.GetCombatShipCount(), fresh.GetCombatShipCount());
        for (const float x : {0.0f, 4000.0f, 9000.0f})
        {
            const GalaxyPosition from(0, 0, 0, Vector3(x, 0.0f, 0.0f));
            std::vector<int> followedNear;
            std::vector<int> freshNear;
            followed.FindNear(from, 1500.0f, true, followedNear);
            fresh.FindNear(from, 1500.0f, true, freshNear);
            EXPECT_EQ(followedNear, freshNear);
        }
    }
};

// Whatever the list goes through (additions, duplicates, removals of a first appearance, clears,
// more changes between two looks than the list keeps, ships that move, ships that come and go and
// are let go of between two looks), a copy that follows it holds what a copy taken afresh holds.
TEST_F(CandidatePlacesTest, ACopyThatFollowsTheListHoldsWhatAFreshCopyHolds)
{
    std::vector<Entity*> members = {nullptr};
    for (int i = 0; i < 10; ++i)
    {
        members.push_back(Spawn(L"Target", 1, Vector3(1000.0f * static_cast<float>(i), 0.0f, 0.0f)));
    }
    std::mt19937 random(7);
    const auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
    IndexedEntityList list;
    CandidatePlaces followed;
    for (int step = 0; step < 600; ++step)
    {
        // Now and then more changes at once than the list keeps.
        const int changes = step % 50 == 49 ? 30 : 1 + static_cast<int>(pick(3));
        for (int change = 0; change < changes; ++change)
        {
            const size_t what = pick(20);
            Entity* const pMember = members[pick(members.size())];
            if (what < 10)
            {
                list.PushBack(pMember);
            }
            else if (what < 18)
            {
                list.TryRemove(pMember);
            }
            else if (what == 18 && step % 7 == 0)
            {
                list.Clear();
            }
            else if (pMember != nullptr)
            {
                GalaxyBasis basis = ISpatial::GetEntityBasis(pMember);
                basis.position = GalaxyPosition(0, 0, 0, Vector3(static_cast<float>(pick(10000)), 0.0f, 0.0f));
                pMember->GetISpatialModificationPtr()->SetSpatialBasis(basis);
            }
        }
        if (step % 10 == 5)
        {
            // A ship that joins and leaves between two looks, and is let go of at once: the copy
            // reads nothing of it.
            Entity* pPassing = Spawn(L"Target", 1, Vector3(500.0f, 0.0f, 0.0f));
            list.PushBack(pPassing);
            list.TryRemove(pPassing);
            m_Galaxy.ReleaseEntity(pPassing);
            m_Galaxy.FlushReleasedEntities();
        }
        SCOPED_TRACE(step);
        followed.Refresh(list);
        CandidatePlaces fresh;
        fresh.Refresh(list);
        ExpectSame(followed, fresh, list);
        if (HasFailure())
        {
            return;
        }
    }
}

} // namespace
} // namespace Yarv
