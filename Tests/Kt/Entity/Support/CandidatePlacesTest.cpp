#include "Kt/Entity/Support/CandidatePlaces.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/IndexedEntityList.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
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

// A search hands on every member that is not a ship and every ship whose edge lies within its
// reach, each once and in the members' order, wherever the ships stand: spread over a well and
// into the next sectors, crowded at one spot, or at a place that is not a number; and it leaves out
// the ships far beyond the reach. Reaches too wide for a square to hold pass every ship.
TEST_F(CandidatePlacesTest, ASearchFindsEveryShipWithinItsReachInTheMembersOrder)
{
    std::mt19937 random(11);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    // A place within 15,000 of the corner where four sectors meet, on either side.
    const auto pickPlace = [&](float height)
    {
        const int sectorX = pick(2) - 1;
        const int sectorZ = pick(2) - 1;
        const auto pickCoordinate = [&](int sector)
        { return static_cast<float>(sector < 0 ? 100000 - pick(15000) : pick(15000)); };
        return GalaxyPosition(sectorX, 0, sectorZ, Vector3(pickCoordinate(sectorX), height, pickCoordinate(sectorZ)));
    };
    IndexedEntityList list;
    std::vector<Entity*> ships;
    for (int i = 0; i < 300; ++i)
    {
        if (i % 50 == 7)
        {
            // A member that is not a ship.
            list.PushBack(nullptr);
        }
        Entity* const pShip = Spawn(L"Target", 1, Vector3(0.0f, 0.0f, 0.0f));
        GalaxyBasis basis = ISpatial::GetEntityBasis(pShip);
        if (i < 20)
        {
            // Crowded about one spot near a sector's corner.
            basis.position =
                GalaxyPosition(0, 0, 0, Vector3(static_cast<float>(pick(400)), 0.0f, static_cast<float>(pick(400))));
        }
        else
        {
            basis.position = pickPlace(static_cast<float>(pick(2000)) - 1000.0f);
        }
        if (i == 150)
        {
            basis.position = GalaxyPosition(0, 0, 0, Vector3(std::nanf(""), 0.0f, 5.0f));
        }
        pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        list.PushBack(pShip);
        ships.push_back(pShip);
    }
    CandidatePlaces places;
    places.Refresh(list);
    ASSERT_EQ(places.GetShipCount(), 300);
    for (int search = 0; search < 200; ++search)
    {
        SCOPED_TRACE(search);
        const GalaxyPosition from = search % 10 == 0
                                        ? GalaxyPosition(0, 0, 0, Vector3(static_cast<float>(pick(400)), 0.0f, 0.0f))
                                        : pickPlace(0.0f);
        const float reach = search == 199 ? 1e20f : static_cast<float>(200 + pick(6000));
        std::vector<int> near;
        places.FindNear(from, reach, true, near);
        ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
        ASSERT_TRUE(std::adjacent_find(near.begin(), near.end()) == near.end());
        int index = 0;
        for (auto it = list.Begin(); it != list.End(); ++it, ++index)
        {
            const bool isHandedOn = std::binary_search(near.begin(), near.end(), index);
            if (*it == nullptr)
            {
                EXPECT_TRUE(isHandedOn) << index;
                continue;
            }
            const GalaxyPosition& position = ISpatial::GetEntityPosition(*it);
            const float edge = GalaxyPosition::Difference(from, position).GetLength() - ISpatial::GetEntityRadius(*it);
            if (std::isnan(edge) || edge <= reach || reach == 1e20f)
            {
                EXPECT_TRUE(isHandedOn) << index << " at " << edge;
            }
            else if (edge > reach * 1.01f + 100.0f)
            {
                EXPECT_FALSE(isHandedOn) << index << " at " << edge;
            }
        }
        if (HasFailure())
        {
            return;
        }
    }
    // Asking for no ships hands on the other members alone.
    std::vector<int> others;
    places.FindNear(GalaxyPosition(), 1000.0f, false, others);
    EXPECT_EQ(others, (std::vector<int>{7, 58, 109, 160, 211, 262}));
}

// The grid a large list searches through finds exactly what measuring every member finds, in the
// same order: ships on the cells' borders, a search whose reach ends on one, ships that move
// between cells from one look to the next, ships that leave the list and are let go of, a ship at a
// place that is not a number, members that are not ships, the same well far from the origin,
// across a sector's corner, and the smallest list that takes a grid, its ships in rings about the
// well as a battle's stand, so that the ring's cells are crowded and the others empty.
TEST_F(CandidatePlacesTest, TheGridFindsWhatMeasuringEveryMemberFinds)
{
    // Relative to the well's centre; each case at once by the origin and 37 sectors out.
    struct Case
    {
        const char* name;
        int sectorX;
        int sectorZ;
        Vector3 centre;
        int shipCount;
        bool isInRings;
    };
    const float sector = static_cast<float>(GalaxyPosition::SECTOR_SIZE);
    const float leastCell = CandidatePlaces::GRID_LEAST_CELL_SIZE;
    // Ships enough that the list takes its grid at every look, after the ships that leave.
    const int leastShips = static_cast<int>(CandidatePlaces::GRID_LEAST_MEMBERS);
    const Case cases[] = {
        {"by the origin", 0, 0, Vector3(20000.0f, 0.0f, 20000.0f), 1100, false},
        {"far out, across a sector's corner", 37, -12, Vector3(sector - 3000.0f, 0.0f, sector - 5000.0f), 1100, false},
        {"the least list, in rings", 0, 0, Vector3(20000.0f, 0.0f, 20000.0f), leastShips + 30, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::mt19937 random(23);
        const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        const auto place = [&](const Vector3& offset)
        { return GalaxyPosition(c.sectorX, 0, c.sectorZ, c.centre) + offset; };
        IndexedEntityList list;
        std::vector<Entity*> ships;
        for (int i = 0; i < c.shipCount; ++i)
        {
            if (i % 60 == 3)
            {
                list.PushBack(nullptr);
            }
            Vector3 offset(static_cast<float>(pick(16000)) - 8000.0f, static_cast<float>(pick(600)) - 300.0f,
                           static_cast<float>(pick(16000)) - 8000.0f);
            if (c.isInRings)
            {
                // Three rings 400 apart from 7,000 out, a ship every 400 along them.
                const float radius = 7000.0f + 400.0f * static_cast<float>(i % 3);
                const float angle = static_cast<float>(i / 3) * 400.0f / 7000.0f;
                offset = Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
            }
            else if (i < 40)
            {
                // The ships span less than sixteen of the least cells, so the cells are of the least
                // size from the lowest corner (the first ship's): these stand on the cells' borders.
                const auto pickBorder = [&] { return static_cast<float>(pick(16)) * leastCell - 8000.0f; };
                offset = i == 0 ? Vector3(-8000.0f, 0.0f, -8000.0f) : Vector3(pickBorder(), 0.0f, pickBorder());
            }
            Entity* const pShip = Spawn(L"Target", 1, Vector3(0.0f, 0.0f, 0.0f));
            GalaxyBasis basis = ISpatial::GetEntityBasis(pShip);
            basis.position = place(offset);
            if (i == 100)
            {
                basis.position.SectorPosition.z = std::nanf("");
            }
            pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
            list.PushBack(pShip);
            ships.push_back(pShip);
        }
        CandidatePlaces places;
        for (int look = 0; look < 6; ++look)
        {
            SCOPED_TRACE(look);
            places.Refresh(list);
            ASSERT_GE(static_cast<size_t>(places.GetCount()), CandidatePlaces::GRID_LEAST_MEMBERS);
            for (int search = 0; search < 60; ++search)
            {
                SCOPED_TRACE(search);
                Vector3 offset(static_cast<float>(pick(18000)) - 9000.0f, 0.0f,
                               static_cast<float>(pick(18000)) - 9000.0f);
                float reach = 300.0f + static_cast<float>(pick(2000));
                if (search % 6 == 0)
                {
                    // A search from a ship on a border, its reach ending on another border.
                    const Entity* const pFrom = ships[static_cast<size_t>(pick(40))];
                    offset = GalaxyPosition::Difference(ISpatial::GetEntityPosition(pFrom), place(Vector3()));
                    reach = leastCell * static_cast<float>(1 + pick(2)) - ISpatial::GetEntityRadius(pFrom);
                }
                std::vector<int> byGrid;
                std::vector<int> byScan;
                const GalaxyPosition from = place(offset);
                places.FindNear(from, reach, true, byGrid);
                places.FindNearByScan(from, reach, true, byScan);
                ASSERT_EQ(byGrid, byScan);
            }
            // Between two looks ships move, some across many cells, and some leave and are let go of.
            for (int move = 0; move < 30; ++move)
            {
                Entity* const pShip = ships[static_cast<size_t>(pick(static_cast<int>(ships.size())))];
                GalaxyBasis basis = ISpatial::GetEntityBasis(pShip);
                if (std::isnan(basis.position.SectorPosition.z))
                {
                    continue;
                }
                basis.position = basis.position + Vector3(static_cast<float>(pick(8000)) - 4000.0f, 0.0f,
                                                          static_cast<float>(pick(8000)) - 4000.0f);
                pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
            }
            for (int leave = 0; leave < 5; ++leave)
            {
                const size_t index = static_cast<size_t>(pick(static_cast<int>(ships.size())));
                list.TryRemove(ships[index]);
                m_Galaxy.ReleaseEntity(ships[index]);
                ships.erase(ships.begin() + static_cast<std::ptrdiff_t>(index));
            }
            m_Galaxy.FlushReleasedEntities();
        }
    }
}

} // namespace
} // namespace Yarv
