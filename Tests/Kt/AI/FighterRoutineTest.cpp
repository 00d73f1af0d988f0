#include "Engine/Archive/FileArchiveSystem.h"
#include "Kt/AI/FighterRoutineSet.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

namespace Yarv
{
namespace
{

using Testing::CombatShipValues;

// A small armed craft standing in for a fighter (a weapon reaching 1000; it brakes from 440 at 120,
// so its stopping distance from full speed is 1.5 * 440^2 / 120 = 2420), and a large target.
class FighterRoutineTest : public Testing::CombatTest
{
protected:
    std::vector<std::pair<std::string, CombatShipValues>> GetShips() const override
    {
        CombatShipValues craft;
        craft.weapons.push_back(Testing::MakeTestWeapon(10.0f, 1000.0f, 1.0f));
        CombatShipValues target;
        target.hull = 100000.0f;
        return {{"Craft", craft}, {"Target", target}};
    }

    void PlaceAt(Entity* pEntity, const Vector3& position)
    {
        GalaxyBasis basis = ISpatial::GetEntityBasis(pEntity);
        basis.position = GalaxyPosition(0, 0, 0, position);
        pEntity->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    }
};

// Without a squad, a craft with no target has no routine and one with a target attacks. Its attack
// closes on the target through the target's centre until within its stopping distance, then holds at
// weapon range on its own side of the target, and closes again once beyond that range; it ends when
// the target is gone. Its state is saved and summed.
TEST_F(FighterRoutineTest, AnAttackingCraftClosesHoldsAtRangeAndEndsWithItsTarget)
{
    Entity* const pCraft = Spawn(L"Craft", 0, Vector3());
    Entity* const pTarget = Spawn(L"Target", 1, Vector3(0.0f, 0.0f, 5000.0f));
    FighterRoutineSet set(pCraft);
    EXPECT_EQ(set.ChooseRoutine(), nullptr);
    pCraft->GetIAttackerPtr()->SetUserTarget(pTarget);
    EXPECT_EQ(set.ChooseRoutine(), &set.GetAttackRoutine());

    FighterAttackRoutine& attack = set.GetAttackRoutine();
    SetVelocity(pCraft, Vector3(0.0f, 0.0f, 440.0f));
    attack.Start();
    EXPECT_EQ(attack.GetState(), 0);
    const IMove::MoveSegment* pThrough = pCraft->GetIMovePtr()->GetCurrentMoveSegment();
    ASSERT_NE(pThrough, nullptr);
    EXPECT_TRUE(pThrough->m_goThruPosition);
    EXPECT_EQ(pThrough->m_target, pTarget);
    EXPECT_FLOAT_EQ(pThrough->m_offset.GetLength(), 0.0f);

    PlaceAt(pCraft, Vector3(0.0f, 0.0f, 4200.0f)); // 800 away: within stopping distance and range
    attack.Update(0.0f);
    EXPECT_EQ(attack.GetState(), 1);
    attack.Update(0.0f);
    const IMove::MoveSegment* pHold = pCraft->GetIMovePtr()->GetCurrentMoveSegment();
    ASSERT_NE(pHold, nullptr);
    EXPECT_TRUE(pHold->m_goThruPosition);
    EXPECT_NEAR(pHold->m_offset.z, -1000.0f, 1e-2f) << "range on the craft's side (the target has no size)";

    Testing::ArchiveFile file;
    attack.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();
    EXPECT_EQ(file.GetBody(), "isDone FALSE\r\nstate 1\r\n");
    EXPECT_EQ(attack.GetCheckSum(), 1u);

    PlaceAt(pCraft, Vector3(0.0f, 0.0f, 3000.0f)); // 2000 away: beyond range
    attack.Update(0.0f);
    EXPECT_EQ(attack.GetState(), 0);

    pCraft->GetIAttackerPtr()->ClearUserTarget();
    pCraft->GetIAttackerPtr()->ClearAITarget();
    attack.Update(0.0f);
    EXPECT_TRUE(attack.IsDone());
    EXPECT_EQ(attack.GetState(), -1);
}

// A craft with no carrier to go home to ends its docking at once, and its state is -1 again.
TEST_F(FighterRoutineTest, DockingWithoutACarrierEndsAtOnce)
{
    Entity* const pCraft = Spawn(L"Craft", 0, Vector3());
    FighterRoutineSet set(pCraft);
    set.GetDockRoutine().Start();
    EXPECT_TRUE(set.GetDockRoutine().IsDone());
    EXPECT_EQ(set.GetDockRoutine().GetState(), -1);
}

} // namespace
} // namespace Yarv
