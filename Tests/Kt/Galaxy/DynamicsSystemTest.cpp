#include "Kt/Galaxy/DynamicsSystem.h"

#include "Kt/Entity/Interfaces/ICollidable.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

// The collision pass with the collidables' answers replaced: the test says who moves, and counts
// the pairs the pass resolves. The measure the pass hands on must be the collidables' own, to the bit.
class PairCountingDynamics : public DynamicsSystem
{
public:
    std::set<const Entity*> moving;
    std::vector<std::pair<Entity*, Entity*>> pairs;

protected:
    bool IsMoving(const Entity& entity) const override { return moving.count(&entity) != 0; }
    bool ResolvePair(Entity& a, Entity& b, const ICollidable::PairMeasure& measure) override
    {
        pairs.push_back({&a, &b});
        const ICollidable::PairMeasure own = ICollidable::MeasurePair(a, b);
        EXPECT_EQ(measure.between, own.between);
        EXPECT_EQ(measure.distance, own.distance);
        EXPECT_EQ(measure.radii, own.radii);
        return false;
    }
};

using DynamicsSystemTest = Testing::MovementTest;

// Five ships in one bubble, two of them moving: the two are tested against each other once and each
// against the three resting ones once, 1 + 2 × 3 = 7 tests; the resting ones never against each
// other, and a bubble at rest makes none.
TEST_F(DynamicsSystemTest, EveryMovingShipOfABubbleIsTestedOnceAgainstEachOtherMember)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    std::vector<Entity*> ships;
    for (int i = 0; i < 5; ++i)
    {
        ships.push_back(CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(8000.0f, 0.0f, 0.0f)));
    }
    PairCountingDynamics dynamics;
    dynamics.UpdateOrbitBodyCollisions(*pWell, false);
    EXPECT_EQ(dynamics.pairs.size(), 0u);

    // Movers (ships with a move under way) start the bubbles the others join.
    dynamics.moving = {ships[1], ships[3]};
    for (const Entity* pMover : dynamics.moving)
    {
        const_cast<Entity*>(pMover)->GetIMovePtr()->FaceDirection(Vector3(1.0f, 0.0f, 0.0f));
    }
    dynamics.UpdateOrbitBodyCollisions(*pWell, false);
    ASSERT_EQ(dynamics.pairs.size(), 7u);
    for (const auto& pair : dynamics.pairs)
    {
        EXPECT_TRUE(dynamics.moving.count(pair.first) != 0);
        EXPECT_NE(pair.first, pair.second);
    }
    int betweenMovers = 0;
    for (const auto& pair : dynamics.pairs)
    {
        betweenMovers += dynamics.moving.count(pair.second) != 0 ? 1 : 0;
    }
    EXPECT_EQ(betweenMovers, 1);
}

// The pass asks only for the pairs whose spheres meet, and those in the order a test of every pair
// would: each mover in the bubble's order against each member not yet taken as a mover. Ships lie
// on a line 8,000 from the well, at offsets in frigate radii plus units, created in the order given
// (a bubble lists its first mover, then the others in that order); a ship 2 radii + 10 away stands
// apart, one 2 radii - 1 away just overlaps. Testing every pair would also name the ones apart.
// Each layout is laid out near the galaxy's origin, across a sector boundary and far out, where
// coordinates counted from the origin lose the units the pair tests turn on.
TEST_F(DynamicsSystemTest, OnlyPairsWhoseSpheresMeetAreResolvedInTheBubblesOrder)
{
    struct Ship
    {
        float radii;
        float units;
        bool isMoving;
    };
    struct Layout
    {
        const char* name;
        std::vector<Ship> ships;
        std::vector<std::pair<int, int>> pairs;
    };
    const std::vector<Layout> layouts = {
        {"one mover, one overlapping, one just overlapping, one apart",
         {{0.0f, 0.0f, true}, {1.5f, 0.0f, false}, {2.0f, 10.0f, false}, {2.0f, -1.0f, false}},
         {{0, 1}, {0, 3}}},
        {"two movers apart, a resting ship between touching both",
         {{0.0f, 0.0f, true}, {2.0f, 10.0f, true}, {1.0f, 5.0f, false}},
         {{0, 2}, {1, 2}}},
        {"the second mover meets the first: tested once, from the first",
         {{0.0f, 0.0f, true}, {1.0f, 0.0f, true}, {2.5f, 0.0f, false}},
         {{0, 1}, {1, 2}}},
        {"a resting ship made before the mover is tested against it; one beyond reach is not",
         {{-1.0f, 0.0f, false}, {0.0f, 0.0f, true}, {-2.0f, -10.0f, false}},
         {{1, 0}}},
        // Far out, coordinates from the origin come in steps of 2: these two would round apart.
        {"a ship a hundredth of a unit within reach", {{0.0f, 0.9f, true}, {2.0f, 0.89f, false}}, {{0, 1}}},
    };
    // The ships of the second place straddle a sector boundary (every 100,000).
    for (const float base : {0.0f, 91955.0f, 3.0e7f})
    {
        for (const Layout& layout : layouts)
        {
            SCOPED_TRACE(layout.name);
            SCOPED_TRACE(base);
            // A well of its own for each layout, far from the others.
            const float wellX = base + 200000.0f * static_cast<float>(&layout - layouts.data());
            Entity* const pWell = CreateWell(L"Planet_Barren", Vector3(wellX, 0.0f, 0.0f));
            Entity* const pProbe = CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(-8000.0f, 0.0f, 0.0f));
            const float radius = ISpatial::GetEntityRadius(pProbe);
            // Every ship of a layout lies in the first mover's bubble, at least 200 wide.
            ASSERT_LT(radius, 60.0f);

            PairCountingDynamics dynamics;
            std::vector<Entity*> ships;
            for (const Ship& ship : layout.ships)
            {
                const float x = 8000.0f + ship.radii * radius + ship.units;
                ships.push_back(CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(x, 0.0f, 0.0f)));
                if (ship.isMoving)
                {
                    dynamics.moving.insert(ships.back());
                    ships.back()->GetIMovePtr()->FaceDirection(Vector3(1.0f, 0.0f, 0.0f));
                }
            }
            dynamics.UpdateOrbitBodyCollisions(*pWell, false);
            std::vector<std::pair<int, int>> pairs;
            for (const auto& pair : dynamics.pairs)
            {
                const auto a = std::find(ships.begin(), ships.end(), pair.first);
                const auto b = std::find(ships.begin(), ships.end(), pair.second);
                pairs.push_back({static_cast<int>(a - ships.begin()), static_cast<int>(b - ships.begin())});
            }
            EXPECT_EQ(pairs, layout.pairs);
        }
    }
}

// What a scan of every bubble gives for the well, the bubbles' spheres taken from the built list: in
// the well's order, a mover that meets no bubble yet starts one; everything else joins every bubble
// it meets, ships first, then the well itself. Empty when the built list starts other bubbles.
std::vector<std::vector<Entity*>> ScanCollisionBubbles(Entity* pWell, const IOrbitBody::CollisionBubbleList& bubbles)
{
    const auto meet = [](const Entity& a, const GalaxyPosition& center, float radius)
    {
        const float reach = ISpatial::GetEntityRadius(&a) + radius;
        return GalaxyPosition::Difference(ISpatial::GetEntityPosition(&a), center).GetLengthSquared() <= reach * reach;
    };
    std::vector<std::vector<Entity*>> expected;
    std::vector<std::pair<GalaxyPosition, float>> spheres;
    auto it = bubbles.Begin();
    std::vector<Entity*> setAside;
    const EntityList& wellShips = pWell->GetIParentPtr()->GetCapitalShipsAndFrigatesAndStarBases();
    for (auto s = wellShips.Begin(); s != wellShips.End(); ++s)
    {
        Entity* const pShip = *s;
        const bool meetsAny =
            std::any_of(spheres.begin(), spheres.end(),
                        [&](const auto& sphere) { return meet(*pShip, sphere.first, sphere.second); });
        if (!pShip->GetICollidablePtr()->NeedsCollisionCheck() || meetsAny)
        {
            setAside.push_back(pShip);
            continue;
        }
        if (it == bubbles.End() || it->members.empty() || it->members.front() != pShip)
        {
            return {};
        }
        spheres.push_back({it->center, it->radius});
        expected.push_back({pShip});
        ++it;
    }
    setAside.push_back(pWell);
    for (Entity* const pEntity : setAside)
    {
        for (size_t b = 0; b < spheres.size(); ++b)
        {
            if (meet(*pEntity, spheres[b].first, spheres[b].second))
            {
                expected[b].push_back(pEntity);
            }
        }
    }
    return expected;
}

// Bubbles are found through a grid of columns; what they hold must be what testing every bubble
// gives. Clusters of ships, some moving, 4,096 apart about wells near the galaxy's origin, on a
// sector boundary and far out; each bubble's members are checked against a scan of every bubble, in a
// new list and in one kept from the other wells, as the dynamics system keeps its own.
TEST_F(DynamicsSystemTest, CollisionBubblesHoldEveryEntityTheirSpheresMeetWhereverTheWellLies)
{
    const Vector3 wellPlaces[] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(99990.0f, 0.0f, -50.0f),
                                  Vector3(3.0e7f, 1.0e5f, -2.0e7f)};
    uint32_t seed = 12345u;
    const auto next = [&seed](float low, float high)
    {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    IOrbitBody::CollisionBubbleList kept;
    Entity* pLastWell = nullptr;
    const auto getMembers = [](const IOrbitBody::CollisionBubbleList& bubbles)
    {
        std::vector<std::vector<Entity*>> members;
        for (auto b = bubbles.Begin(); b != bubbles.End(); ++b)
        {
            members.push_back(b->members);
        }
        return members;
    };
    for (const Vector3& place : wellPlaces)
    {
        SCOPED_TRACE(place.x);
        Entity* const pWell = CreateWell(L"Planet_Barren", place);
        // Sixteen clusters, each laid along one axis: two movers whose bubbles (200 at rest) miss each
        // other's ship, a resting ship between them that both bubbles reach, and three resting ships
        // strewn about.
        std::vector<Entity*> ships;
        const float radius =
            ISpatial::GetEntityRadius(CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(-20000.0f, 0.0f, 0.0f)));
        for (int i = 0; i < 16; ++i)
        {
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            const Vector3 centre(side * (8192.0f + 4096.0f * static_cast<float>((i / 2) % 2)) + 1024.0f,
                                 1024.0f - 4096.0f * static_cast<float>((i / 4) % 2),
                                 1024.0f + 4096.0f * static_cast<float>((i / 8) % 2));
            Vector3 axis(0.0f, 0.0f, 0.0f);
            axis[i % 3] = 200.0f + 0.5f * radius;
            for (const Vector3& offset : {centre - axis, centre + axis, centre})
            {
                ships.push_back(CreateShip(L"Frigate_Halden_Light", 0, pWell, offset));
            }
            ships[ships.size() - 3]->GetIMovePtr()->FaceDirection(Vector3(1.0f, 0.0f, 0.0f));
            ships[ships.size() - 2]->GetIMovePtr()->FaceDirection(Vector3(1.0f, 0.0f, 0.0f));
            for (int j = 0; j < 3; ++j)
            {
                const Vector3 jitter(next(-200.0f, 200.0f), next(-200.0f, 200.0f), next(-200.0f, 200.0f));
                ships.push_back(CreateShip(L"Frigate_Halden_Light", 0, pWell, centre + jitter));
            }
        }
        IOrbitBody::CollisionBubbleList bubbles;
        IOrbitBody::BuildCollisionBubbles(bubbles, pWell);
        const std::vector<std::vector<Entity*>> expected = ScanCollisionBubbles(pWell, bubbles);
        std::vector<std::vector<Entity*>> built;
        std::map<const Entity*, int> bubblesOf;
        for (auto b = bubbles.Begin(); b != bubbles.End(); ++b)
        {
            built.push_back({});
            for (Entity* const pMember : b->members)
            {
                built.back().push_back(pMember);
                ++bubblesOf[pMember];
            }
        }
        EXPECT_EQ(built, expected);
        // The kept list has just held the last well's bubbles: nothing of them may reach this well's.
        if (pLastWell != nullptr)
        {
            IOrbitBody::BuildCollisionBubbles(kept, pLastWell);
        }
        IOrbitBody::BuildCollisionBubbles(kept, pWell);
        EXPECT_EQ(getMembers(kept), expected);
        pLastWell = pWell;
        // The layout is crowded enough to matter: many bubbles, ships in more than one.
        EXPECT_EQ(built.size(), 32u);
        EXPECT_GE(std::count_if(bubblesOf.begin(), bubblesOf.end(), [](const auto& entry) { return entry.second > 1; }),
                  16);
    }
}

// A resting ship joins a bubble as soon as its sphere touches the bubble's and not a unit farther out,
// whatever the pruning before the sphere test: along each axis and on a diagonal, in a well at the
// galaxy's origin, on a sector boundary and far out, where the floats round the most.
TEST_F(DynamicsSystemTest, ARestingShipThatTouchesABubbleJoinsItWhereverTheWellLies)
{
    const Vector3 wellPlaces[] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(99990.0f, 0.0f, -50.0f),
                                  Vector3(3.0e7f, 1.0e5f, -2.0e7f)};
    const Vector3 directions[] = {Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 1.0f, 0.0f),
                                  Vector3(0.6f, 0.0f, 0.8f)};
    for (const Vector3& place : wellPlaces)
    {
        SCOPED_TRACE(place.x);
        Entity* const pWell = CreateWell(L"Planet_Barren", place);
        Entity* const pMover = CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(5000.0f, 0.0f, 0.0f));
        pMover->GetIMovePtr()->FaceDirection(Vector3(1.0f, 0.0f, 0.0f));
        IOrbitBody::CollisionBubbleList bubbles;
        IOrbitBody::BuildCollisionBubbles(bubbles, pWell);
        ASSERT_EQ(bubbles.Size(), 1);
        const GalaxyPosition center = bubbles.Begin()->center;
        const float radius = bubbles.Begin()->radius;
        const float shipRadius = ISpatial::GetEntityRadius(pMover);
        std::vector<Entity*> touching;
        std::vector<Entity*> beyond;
        for (const Vector3& direction : directions)
        {
            // Placed from the well, as the ships are: the touching one is moved in by units until
            // the sphere test, done as the bubbles do it, finds it touching.
            const Vector3 fromWell = GalaxyPosition::Difference(ISpatial::GetEntityPosition(pWell), center);
            float distance = radius + shipRadius;
            Entity* const pTouching = CreateShip(L"Frigate_Halden_Light", 0, pWell, fromWell + direction * distance);
            const auto isTouching = [&](const Entity* pShip)
            {
                const float reach = ISpatial::GetEntityRadius(pShip) + radius;
                return GalaxyPosition::Difference(ISpatial::GetEntityPosition(pShip), center).GetLengthSquared() <=
                       reach * reach;
            };
            while (!isTouching(pTouching))
            {
                distance -= 0.25f;
                pTouching->GetISpatialModificationPtr()->GetBasis().position =
                    ISpatial::GetEntityPosition(pWell) + (fromWell + direction * distance);
            }
            touching.push_back(pTouching);
            Entity* const pBeyond =
                CreateShip(L"Frigate_Halden_Light", 0, pWell, fromWell + direction * (distance + 64.0f));
            ASSERT_FALSE(isTouching(pBeyond));
            beyond.push_back(pBeyond);
        }
        IOrbitBody::BuildCollisionBubbles(bubbles, pWell);
        ASSERT_EQ(bubbles.Size(), 1);
        const std::vector<Entity*>& members = bubbles.Begin()->members;
        for (Entity* const pShip : touching)
        {
            EXPECT_NE(std::find(members.begin(), members.end(), pShip), members.end());
        }
        for (Entity* const pShip : beyond)
        {
            EXPECT_EQ(std::find(members.begin(), members.end(), pShip), members.end());
        }
    }
}

// The bubble grid's columns stand across the well's plane and span its ships, so where their lines
// fall moves with the ships. Rows of ships close enough to share bubbles, movers and resting ones in
// turn, each row in three stretches at heights far apart, cross many column lines along x and along z
// wherever those lie; one far ship stretches the span (at 400,000, wider than the table's columns at
// their narrowest). The bubbles must hold what a scan of every bubble gives, and again once every
// ship has moved on into the next columns, built in the list kept from before.
TEST_F(DynamicsSystemTest, CollisionBubblesHoldWhatAScanFindsAcrossColumnLinesAndAfterShipsMove)
{
    const struct
    {
        Vector3 well;
        float farShip;
    } CASES[] = {
        {Vector3(0.0f, 0.0f, 0.0f), -20000.0f},
        {Vector3(0.0f, 0.0f, 0.0f), 400000.0f},
        {Vector3(3.0e7f, 1.0e5f, -2.0e7f), -20000.0f},
    };
    IOrbitBody::CollisionBubbleList kept;
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.farShip);
        Entity* const pWell = CreateWell(L"Planet_Barren", testCase.well);
        CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(testCase.farShip, 0.0f, 0.0f));
        std::vector<Entity*> ships;
        for (int i = 0; i < 80; ++i)
        {
            const float along = -6000.0f + 150.0f * static_cast<float>(i);
            const float height = i < 27 ? 1500.0f : (i < 54 ? -700.0f : 0.0f);
            ships.push_back(CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(along, height, 3000.0f)));
            ships.push_back(CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(-3000.0f, -height, along)));
            if (i % 2 == 0)
            {
                ships[ships.size() - 2]->GetIMovePtr()->FaceDirection(Vector3(1.0f, 0.0f, 0.0f));
                ships[ships.size() - 1]->GetIMovePtr()->FaceDirection(Vector3(0.0f, 0.0f, 1.0f));
            }
        }
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            IOrbitBody::CollisionBubbleList bubbles;
            IOrbitBody::BuildCollisionBubbles(bubbles, pWell);
            const std::vector<std::vector<Entity*>> expected = ScanCollisionBubbles(pWell, bubbles);
            std::vector<std::vector<Entity*>> built;
            size_t joined = 0;
            for (auto b = bubbles.Begin(); b != bubbles.End(); ++b)
            {
                built.push_back(b->members);
                joined += b->members.size() - 1;
            }
            EXPECT_EQ(built, expected);
            IOrbitBody::BuildCollisionBubbles(kept, pWell);
            EXPECT_EQ(ScanCollisionBubbles(pWell, kept), expected);
            // Crowded enough to matter: one bubble for every two movers at most, and many joins.
            EXPECT_GE(built.size(), 20u);
            EXPECT_LE(built.size(), 80u);
            EXPECT_GE(joined, 100u);
            for (Entity* const pShip : ships)
            {
                GalaxyBasis& basis = pShip->GetISpatialModificationPtr()->GetBasis();
                basis.position = basis.position + Vector3(1100.0f, 0.0f, 700.0f);
            }
        }
    }
}

} // namespace
} // namespace Yarv
