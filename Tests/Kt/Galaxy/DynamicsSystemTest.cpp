#include "Kt/Galaxy/DynamicsSystem.h"

#include "Kt/Entity/Interfaces/IMove.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <set>
#include <utility>

namespace Yarv
{
namespace
{

// The collision pass with the collidables' answers replaced: the test says who moves, and counts
// the pairs the pass resolves.
class PairCountingDynamics : public DynamicsSystem
{
public:
    std::set<const Entity*> moving;
    std::vector<std::pair<Entity*, Entity*>> pairs;

protected:
    bool IsMoving(const Entity& entity) const override { return moving.count(&entity) != 0; }
    void ResolvePair(Entity& a, Entity& b) override { pairs.push_back({&a, &b}); }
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

} // namespace
} // namespace Yarv
