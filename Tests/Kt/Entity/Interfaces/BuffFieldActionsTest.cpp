#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IDebris.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Entity/Types/Fighter.h"
#include "Kt/Galaxy/DebrisSystem.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::CombatShipValues;

// Remembers the sounds played, in order; shows nothing.
class SoundLog : public BuffPresenter
{
public:
    void PlayAttachedEffect(const BuffEffectInfo&, Entity&, bool, Entity*) override {}
    void PlayWeaponEffect(const BuffInstantAction&, int, Entity&, Entity&, float, bool, Entity*) override {}
    void PlaySound(const wchar_t* soundID, Entity& entity) override { sounds.push_back({soundID, &entity}); }
    void KeepEffectsAlive(Entity&) override {}
    void StopEffects(Entity&) override {}

    std::vector<std::pair<std::wstring, Entity*>> sounds;
};

// The actions that reach out from their owner into its gravity well: debris pulled in or eaten,
// recorded damage passed on, targets magnetised, the owner tilted towards a target. Every mesh has
// a radius of 50; the ships stand far from the star, facing +z with +y up.
class BuffFieldActionTest : public Testing::CombatTest
{
protected:
    BuffFieldActionTest() { m_MeshRadius = 50.0f; }

    std::vector<std::pair<std::string, CombatShipValues>> GetShips() const override
    {
        return {{"Plain", CombatShipValues()}};
    }

    std::vector<std::pair<std::string, std::string>> GetExtraFiles() const override
    {
        FighterDef fighter;
        fighter.rigidBodyDef.m_mass = 10.0f;
        fighter.meshName = L"TestFighterMesh";
        // Passes on half of what it records: every hit its owner takes.
        const std::string propagate =
            "TXT\nentityType \"Buff\"\nonReapplyDuplicateType \"PrioritizeNewBuffs\"\n"
            "buffStackingLimitType \"ForAllPlayers\"\nstackingLimit 0\nbuffExclusivityForAIType \"NotExclusive\"\n"
            "isInterruptable FALSE\nisChannelling FALSE\nnumInstantActions 1\ninstantAction\n"
            "\tbuffInstantActionType \"RecordDamage\"\n\tinstantActionTriggerType \"OnDamageTaken\"\n"
            "numPeriodicActions 0\nnumOverTimeActions 0\nnumEntityModifiers 1\nentityModifier\n"
            "\tbuffEntityModifierType \"PropagateWeaponDamagePerc\"\n\tvalue\n\t\tLevel:0 0.5\n\t\tLevel:1 0.5\n"
            "\t\tLevel:2 0.5\nnumEntityBoolModifiers 0\nnumFinishConditions 0\n";
        return {{"TestFighter", ToText(fighter, "Fighter")},
                {"TestPropagate", propagate},
                {"TestMark", MarkText("")},
                {"TestPhaseOut", MarkText("PhaseOut")},
                {"TestCancelPhaseOut", MarkText("CancelPhaseOut")}};
    }

    // A buff that does nothing but stay, with the one bool modifier when one is named.
    static std::string MarkText(const std::string& boolModifier)
    {
        return "TXT\nentityType \"Buff\"\nonReapplyDuplicateType \"PrioritizeNewBuffs\"\n"
               "buffStackingLimitType \"ForAllPlayers\"\nstackingLimit 0\nbuffExclusivityForAIType \"NotExclusive\"\n"
               "isInterruptable FALSE\nisChannelling FALSE\nnumInstantActions 0\nnumPeriodicActions 0\n"
               "numOverTimeActions 0\nnumEntityModifiers 0\n" +
               (boolModifier.empty() ? std::string("numEntityBoolModifiers 0\n")
                                     : "numEntityBoolModifiers 1\nentityBoolModifier \"" + boolModifier + "\"\n") +
               "numFinishConditions 0\n";
    }

    void SetUp() override
    {
        Testing::CombatTest::SetUp();
        BuffPresentation::SetPresenter(&m_Sounds);
    }

    void TearDown() override
    {
        BuffPresentation::SetPresenter(nullptr);
        Testing::CombatTest::TearDown();
    }

    // Where the owner stands; the others are placed by their offset from it.
    static Vector3 At(float x, float y, float z) { return Vector3(0.0f, 0.0f, 20000.0f) + Vector3(x, y, z); }

    // A fragment in the star's well at the place, with the lifetime left.
    Entity* MakeDebris(const Vector3& position, float lifetime = 30.0f)
    {
        Entity* pFragment = m_Galaxy.CreateEntity(EntityDefName(L"Debris"));
        IDebris& debris = *pFragment->GetIDebrisPtr();
        debris.SetUp(L"TestDebrisLarge", *m_pStar);
        debris.GetDebrisBasis().position = GalaxyPosition(0, 0, 0, position);
        debris.SetLinearVelocity(Vector3(0.0f, 0.0f, 0.0f));
        debris.SetLifetime(lifetime);
        pFragment->GetIChildPtr()->SetParent(m_pStar);
        m_Galaxy.FlushCreatedEntities();
        return pFragment;
    }

    Entity* ApplyBuff(Entity& owner, const wchar_t* type)
    {
        owner.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(type), &owner, nullptr, &owner, nullptr, 0, 0.0f, 0.0f);
        m_Galaxy.FlushCreatedEntities();
        owner.GetIBuffContainerPtr()->Update(0.5f);
        return *owner.GetIBuffContainerPtr()->GetBuffs().Begin();
    }

    static TargetFilter EnemyShips()
    {
        TargetFilter filter;
        filter.ownerships.PushBack(TargetOwnershipType::Enemy);
        filter.objects.PushBack(TargetObjectType::Frigate);
        filter.objects.PushBack(TargetObjectType::Fighter);
        filter.spaces.PushBack(TargetSpaceType::Normal);
        return filter;
    }

    static float Hull(const Entity* pEntity) { return pEntity->GetIDamagePtr()->GetCurrentHullPoints(); }

    static bool IsMarked(const Entity* pEntity)
    {
        return pEntity->GetIBuffContainerPtr()->DoesBuffExist(EntityDefName(L"TestMark"));
    }

    // An action of the kind that puts the mark on enemy ships, for player 1's ship.
    BuffInstantAction MarkAction(BuffInstantActionType::Enum kind) const
    {
        BuffInstantAction action;
        action.buffInstantActionType = kind;
        action.buffType = EntityDefName(L"TestMark");
        action.targetFilter = EnemyShips();
        return action;
    }

    BuffInstantActionParams ParamsFor(Entity* pOwner, Entity* pTarget)
    {
        BuffInstantActionParams params;
        params.owner = pOwner;
        params.firstSpawner = pOwner;
        params.lastSpawner = pOwner;
        params.target = pTarget;
        params.firstSpawnerPlayerOwner = IPlayerOwned::GetEntityPlayerOwner(pOwner);
        params.level = 0;
        return params;
    }

    SoundLog m_Sounds;
};

// Fragments 150, 250 and 350 from the owner's centre (edges 50, 150 and 250 from its edge), and a
// used-up one at 100. A pull of reach 200 takes the two whose edges are within it; eating at 300
// takes the two whose centres are nearer, each once, the cleanup sounds taking turns across uses.
TEST_F(BuffFieldActionTest, DebrisIsPulledInByItsEdgeAndEatenByItsCentreOnlyOnce)
{
    Entity* pOwner = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
    pOwner->GetIDamagePtr()->SetCurrentHullPoints(500.0f);
    Entity* pNear = MakeDebris(At(150.0f, 0.0f, 0.0f));
    Entity* pMiddle = MakeDebris(At(0.0f, 250.0f, 0.0f));
    Entity* pFar = MakeDebris(At(0.0f, 0.0f, -350.0f));
    Entity* pSpent = MakeDebris(At(100.0f, 0.0f, 0.0f), 0.0f);
    BuffInstantActionParams params;
    params.owner = pOwner;
    params.firstSpawner = pOwner;
    params.level = 0;

    BuffInstantAction pull;
    pull.buffInstantActionType = BuffInstantActionType::AttractDebris;
    pull.range.SetAllLevels(200.0f);
    pull.travelSpeed = 30.0f;
    pull.Execute(params);
    EXPECT_EQ(pNear->GetIDebrisPtr()->GetLinearVelocity(), Vector3(-30.0f, 0.0f, 0.0f));
    EXPECT_EQ(pMiddle->GetIDebrisPtr()->GetLinearVelocity(), Vector3(0.0f, -30.0f, 0.0f));
    EXPECT_EQ(pFar->GetIDebrisPtr()->GetLinearVelocity(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pSpent->GetIDebrisPtr()->GetLinearVelocity(), Vector3(0.0f, 0.0f, 0.0f));

    BuffInstantAction eat;
    eat.buffInstantActionType = BuffInstantActionType::ConvertNearbyDebrisToHull;
    eat.range.SetAllLevels(300.0f);
    eat.hull.SetAllLevels(25.0f);
    for (const wchar_t* sound : {L"Crunch0", L"Crunch1", L"Crunch2"})
    {
        eat.debrisCleanupSounds.PushBack(BuffAssetName(sound));
    }
    eat.Execute(params);
    EXPECT_FLOAT_EQ(Hull(pOwner), 550.0f);
    EXPECT_EQ(pNear->GetIDebrisPtr()->GetLifetime(), 0.0f);
    EXPECT_EQ(pMiddle->GetIDebrisPtr()->GetLifetime(), 0.0f);
    EXPECT_EQ(pFar->GetIDebrisPtr()->GetLifetime(), 30.0f);
    eat.Execute(params);
    EXPECT_FLOAT_EQ(Hull(pOwner), 550.0f) << "used-up fragments wait for release and are not eaten again";

    Entity* pLate = MakeDebris(At(0.0f, 0.0f, 200.0f));
    eat.Execute(params);
    EXPECT_FLOAT_EQ(Hull(pOwner), 575.0f);
    const std::vector<std::pair<std::wstring, Entity*>> expected = {
        {L"Crunch0", pNear}, {L"Crunch1", pMiddle}, {L"Crunch2", pLate}};
    EXPECT_EQ(m_Sounds.sounds, expected);

    // The debris system releases the eaten fragments at their next update.
    SetTime(1.0);
    for (int tick = 0; tick < DebrisSystem::UPDATE_PERIOD; ++tick)
    {
        m_Galaxy.GetDebrisSystem().Update();
    }
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(m_Galaxy.GetEntityListOfType(EntityType::Debris).Size(), 1);
}

// Half of a 100 hit the owner took goes to at most two enemies within 1000, in the well's order;
// what they take may not propagate, so their own recording buffs record nothing.
TEST_F(BuffFieldActionTest, RecordedDamageIsPassedOnOnceToTheTargetsInRadius)
{
    Entity* pOwner = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
    Entity* pFirst = Spawn(L"Plain", 2, At(300.0f, 0.0f, 0.0f));
    Entity* pOutOfRange = Spawn(L"Plain", 2, At(2000.0f, 0.0f, 0.0f));
    Entity* pSecond = Spawn(L"Plain", 2, At(0.0f, 600.0f, 0.0f));
    Entity* pThird = Spawn(L"Plain", 2, At(0.0f, 0.0f, 700.0f));
    Entity* pBuff = ApplyBuff(*pOwner, L"TestPropagate");
    Entity* pFirstBuff = ApplyBuff(*pFirst, L"TestPropagate");
    SetTime(0.01);
    Hit(pOwner, pOutOfRange, 100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL);
    SetTime(0.02);
    pOwner->GetIDamagePtr()->FastUpdate();
    ASSERT_FLOAT_EQ(Hull(pOwner), 900.0f);
    ASSERT_FLOAT_EQ(pBuff->GetIBuffPtr()->GetDamageRecorded(), 100.0f);

    BuffInstantAction pass;
    pass.buffInstantActionType = BuffInstantActionType::PropagateWeaponDamageReceivedToTargetsInRadius;
    pass.targetFilter = EnemyShips();
    pass.range.SetAllLevels(1000.0f);
    pass.maxTargetCount.SetAllLevels(2.9f);
    BuffInstantActionParams params;
    params.buff = pBuff;
    params.owner = pOwner;
    params.firstSpawner = pOwner;
    params.firstSpawnerPlayerOwner = Player(1).GetOwner();
    params.level = 0;
    pass.Execute(params);
    SetTime(0.03);
    for (Entity* pShip : {pOwner, pFirst, pOutOfRange, pSecond, pThird})
    {
        pShip->GetIDamagePtr()->FastUpdate();
    }
    EXPECT_FLOAT_EQ(Hull(pOwner), 900.0f);
    EXPECT_FLOAT_EQ(Hull(pFirst), 950.0f);
    EXPECT_FLOAT_EQ(Hull(pSecond), 950.0f);
    EXPECT_FLOAT_EQ(Hull(pThird), 1000.0f) << "beyond the count";
    EXPECT_FLOAT_EQ(Hull(pOutOfRange), 1000.0f);
    EXPECT_FLOAT_EQ(pFirstBuff->GetIBuffPtr()->GetDamageRecorded(), 0.0f);

    // An owner whose buffs give no share passes nothing on, whatever the buff recorded.
    params.owner = pSecond;
    pass.Execute(params);
    SetTime(0.04);
    pFirst->GetIDamagePtr()->FastUpdate();
    EXPECT_FLOAT_EQ(Hull(pFirst), 950.0f);
}

// Targets within reach are pulled towards the owner by a force of 100 whatever their distance. A
// fighter touching the owner is crushed and counts against the number still to pull; every target
// touching the owner deals it 10.
TEST_F(BuffFieldActionTest, MagnetizePullsTargetsAndCrushesTouchingFightersUntilItsCountIsSpent)
{
    Entity* pOwner = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
    Entity* pTouching = Spawn(L"TestFighter", 2, At(0.0f, 0.0f, 30.0f));
    Entity* pDistant = Spawn(L"TestFighter", 2, At(0.0f, 500.0f, 0.0f));
    Entity* pRamming = Spawn(L"Plain", 2, At(60.0f, 0.0f, 0.0f));
    Entity* pBuff = ApplyBuff(*pOwner, L"TestPropagate");

    BuffOverTimeAction magnet;
    magnet.buffOverTimeActionType = BuffOverTimeActionType::Magnetize;
    magnet.targetFilter = EnemyShips();
    magnet.range.SetAllLevels(1000.0f);
    magnet.maxNumTargets.SetAllLevels(3.0f);
    magnet.damagePerImpact.SetAllLevels(10.0f);
    magnet.pullForceMagnitude = 100.0f;
    BuffOverTimeActionParams params;
    params.owner = pOwner;
    params.firstSpawner = pOwner;
    params.firstSpawnerPlayerOwner = Player(1).GetOwner();
    params.buff = pBuff;
    params.level = 0;
    params.timeStep = 0.5f;
    magnet.Execute(params);
    EXPECT_EQ(pTouching->GetIRigidBodyPtr()->GetForce(), Vector3(0.0f, 0.0f, -100.0f));
    EXPECT_EQ(pDistant->GetIRigidBodyPtr()->GetForce(), Vector3(0.0f, -100.0f, 0.0f));
    EXPECT_EQ(pRamming->GetIRigidBodyPtr()->GetForce(), Vector3(-100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(IDamage::IsEntityDead(pTouching));
    EXPECT_EQ(pTouching->GetIRigidBodyPtr()->GetLinearVelocity(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(IDamage::IsEntityDead(pDistant));
    EXPECT_FALSE(IDamage::IsEntityDead(pRamming)) << "only fighters are crushed";
    EXPECT_EQ(pBuff->GetIBuffPtr()->GetFightersKilled(), 1);
    SetTime(0.01);
    pOwner->GetIDamagePtr()->FastUpdate();
    EXPECT_FLOAT_EQ(Hull(pOwner), 980.0f);

    // One fighter crushed of a count of one: nothing is pulled any more.
    magnet.maxNumTargets.SetAllLevels(1.0f);
    magnet.Execute(params);
    EXPECT_EQ(pDistant->GetIRigidBodyPtr()->GetForce(), Vector3(0.0f, -100.0f, 0.0f));
    EXPECT_EQ(pRamming->GetIRigidBodyPtr()->GetForce(), Vector3(-100.0f, 0.0f, 0.0f));
}

// The facing goal is the way to a target 45 degrees above the bow, turned about the axis across
// the bow and that way: 0 faces it, +45 swings the nose past it to straight up, -90 pitches the
// nose down so the up side faces it. A target dead ahead tilts the same way as one just above it.
TEST_F(BuffFieldActionTest, TiltingTurnsTheWayToTheTargetAboutTheAxisAcrossTheBow)
{
    const float root = 0.70710678f;
    struct Case
    {
        Vector3 target;
        float degrees;
        Vector3 facing;
    };
    const Case cases[] = {
        {At(0.0f, 1000.0f, 1000.0f), 0.0f, Vector3(0.0f, root, root)},
        {At(0.0f, 1000.0f, 1000.0f), 45.0f, Vector3(0.0f, 1.0f, 0.0f)},
        {At(0.0f, 1000.0f, 1000.0f), -90.0f, Vector3(0.0f, -root, root)},
        {At(1000.0f, 0.0f, 0.0f), -90.0f, Vector3(0.0f, 0.0f, 1.0f)},
        {At(0.0f, 0.0f, 1000.0f), -90.0f, Vector3(0.0f, -1.0f, 0.0f)},
    };
    Entity* pOwner = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
    Entity* pTarget = Spawn(L"Plain", 2, At(0.0f, 0.0f, 0.0f));
    const IShipPhysics& physics = *pOwner->GetIShipPhysicsPtr();
    BuffInstantAction tilt;
    tilt.buffInstantActionType = BuffInstantActionType::TiltUpVectorInTargetDirection;
    BuffInstantActionParams params;
    params.owner = pOwner;
    params.level = 0;
    tilt.Execute(params);
    EXPECT_EQ(physics.GetDestinationGoal(), DestinationGoal::None) << "no target, no turn";
    params.target = pTarget;
    for (const Case& test : cases)
    {
        pTarget->GetISpatialModificationPtr()->GetBasis().position = GalaxyPosition(0, 0, 0, test.target);
        tilt.angle = test.degrees * MathConst::Pi() / 180.0f;
        tilt.Execute(params);
        const Vector3& facing = physics.GetShipPhysicsState().destination.forward;
        EXPECT_EQ(physics.GetDestinationGoal(), DestinationGoal::Face);
        EXPECT_NEAR(facing.x, test.facing.x, 1.0e-5f) << test.degrees;
        EXPECT_NEAR(facing.y, test.facing.y, 1.0e-5f) << test.degrees;
        EXPECT_NEAR(facing.z, test.facing.z, 1.0e-5f) << test.degrees;
    }
}

// A column 50 wide from the owner to an enemy 1000 ahead, against ships of radius 50: the end comes
// first, then the well's ships in their order whose spheres touch it. A sphere whose centre is 90
// off the line touches; 120 off, behind the owner or beyond the end it does not; a dead one on the
// line is passed over. The count stops the gathering, and the action marks exactly what it gathers.
TEST_F(BuffFieldActionTest, ColumnGathersTheEndFirstThenWhatTouchesTheLineUpToTheCount)
{
    Entity* pOwner = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
    Entity* pGrazing = Spawn(L"Plain", 2, At(90.0f, 0.0f, 500.0f));
    Entity* pWide = Spawn(L"Plain", 2, At(120.0f, 0.0f, 500.0f));
    Entity* pBehind = Spawn(L"Plain", 2, At(0.0f, 0.0f, -300.0f));
    Entity* pDead = Spawn(L"Plain", 2, At(0.0f, 30.0f, 300.0f));
    Entity* pOnLine = Spawn(L"Plain", 2, At(0.0f, 0.0f, 600.0f));
    Entity* pBeyond = Spawn(L"Plain", 2, At(0.0f, 0.0f, 1400.0f));
    Entity* pEnd = Spawn(L"Plain", 2, At(0.0f, 0.0f, 1000.0f));
    Entity* pFriend = Spawn(L"Plain", 1, At(0.0f, 0.0f, 400.0f));
    pDead->GetIDamagePtr()->Kill();
    ASSERT_TRUE(IDamage::IsEntityDead(pDead));

    struct Case
    {
        int maxCount;
        std::vector<Entity*> expected;
    };
    const Case cases[] = {
        {-1, {pEnd, pGrazing, pOnLine}},
        {2, {pEnd, pGrazing}},
        {0, {}},
    };
    const TargetFilter filter = EnemyShips();
    for (const Case& test : cases)
    {
        TargetEntityList targets;
        filter.GetValidTargetsInColumn(targets, pOwner, Player(1).GetOwner(), pOwner, pEnd, 50.0f, test.maxCount);
        std::vector<Entity*> gathered;
        for (int i = 0; i < targets.Size(); ++i)
        {
            gathered.push_back(targets[i]);
        }
        EXPECT_EQ(gathered, test.expected) << "count " << test.maxCount;
    }

    BuffInstantAction column = MarkAction(BuffInstantActionType::ApplyBuffToTargetsInColumn);
    column.range.SetAllLevels(50.0f);
    column.maxTargetCount.SetAllLevels(-1.0f);
    column.Execute(ParamsFor(pOwner, pEnd));
    m_Galaxy.FlushCreatedEntities();
    for (Entity* pShip : {pEnd, pGrazing, pOnLine})
    {
        EXPECT_TRUE(IsMarked(pShip));
    }
    for (Entity* pShip : {pOwner, pWide, pBehind, pDead, pBeyond, pFriend})
    {
        EXPECT_FALSE(IsMarked(pShip));
    }
}

// A dead enemy lying in the well is gathered by none of the collectors; the living one beside it is.
TEST_F(BuffFieldActionTest, CollectorsPassOverTheDead)
{
    Entity* pOwner = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
    Entity* pDead = Spawn(L"Plain", 2, At(0.0f, 0.0f, 300.0f));
    Entity* pLiving = Spawn(L"Plain", 2, At(0.0f, 0.0f, 600.0f));
    pDead->GetIDamagePtr()->Kill();
    ASSERT_TRUE(IDamage::IsEntityDead(pDead));
    const TargetFilter filter = EnemyShips();
    Entity* const pPlayer = Player(1).GetOwner();
    const std::vector<std::pair<const char*, std::function<void(TargetEntityList&)>>> collectors = {
        {"gravity well",
         [&](TargetEntityList& targets) { filter.GetValidTargetsInGravityWell(targets, pOwner, pPlayer); }},
        {"range", [&](TargetEntityList& targets)
         { filter.GetValidTargetsInRange(targets, pOwner, pPlayer, pOwner, 1000.0f, -1); }},
        {"column", [&](TargetEntityList& targets)
         { filter.GetValidTargetsInColumn(targets, pOwner, pPlayer, pOwner, pLiving, 50.0f, -1); }},
    };
    for (const auto& collector : collectors)
    {
        TargetEntityList targets;
        collector.second(targets);
        ASSERT_EQ(targets.Size(), 1) << collector.first;
        EXPECT_EQ(targets[0], pLiving) << collector.first;
    }
}

// Of the ships on their way in to the owner's well, the enemy is marked; a friend on its way and an
// enemy already there are not.
TEST_F(BuffFieldActionTest, IncomingHyperspacersAreMarkedWhenTheyPassTheFilter)
{
    Entity* pOwner = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
    Entity* pIncomingEnemy = Spawn(L"Plain", 2, At(5000.0f, 0.0f, 0.0f));
    Entity* pIncomingFriend = Spawn(L"Plain", 1, At(-5000.0f, 0.0f, 0.0f));
    Entity* pPresentEnemy = Spawn(L"Plain", 2, At(300.0f, 0.0f, 0.0f));
    IOrbitBody& well = *m_pStar->GetIOrbitBodyPtr();
    well.AddIncomingHyperspacer(pIncomingEnemy);
    well.AddIncomingHyperspacer(pIncomingFriend);

    MarkAction(BuffInstantActionType::ApplyBuffToIncomingHyperspacers).Execute(ParamsFor(pOwner, nullptr));
    m_Galaxy.FlushCreatedEntities();
    EXPECT_TRUE(IsMarked(pIncomingEnemy));
    EXPECT_FALSE(IsMarked(pIncomingFriend));
    EXPECT_FALSE(IsMarked(pPresentEnemy));
    EXPECT_FALSE(IsMarked(pOwner));
    well.RemoveIncomingHyperspacer(pIncomingEnemy);
    well.RemoveIncomingHyperspacer(pIncomingFriend);
}

// The owner's enemies in the well let go of it: the one aiming at it drops it and loses its orders
// on it, the one aiming at the owner's wingman keeps aim and orders.
TEST_F(BuffFieldActionTest, AttackersOfTheOwnerDropItAndTheirOrdersOnIt)
{
    Entity* pOwner = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
    Entity* pWingman = Spawn(L"Plain", 1, At(0.0f, 300.0f, 0.0f));
    Entity* pHunter = Spawn(L"Plain", 2, At(500.0f, 0.0f, 0.0f));
    Entity* pOtherHunter = Spawn(L"Plain", 2, At(-500.0f, 0.0f, 0.0f));
    pHunter->GetIOrderPtr()->PushAttackOrder(pOwner, IOrder::Keep);
    pHunter->GetIAttackerPtr()->SetUserTarget(pOwner);
    pOtherHunter->GetIOrderPtr()->PushAttackOrder(pWingman, IOrder::Keep);
    pOtherHunter->GetIAttackerPtr()->SetUserTarget(pWingman);
    ASSERT_EQ(pHunter->GetIAttackerPtr()->GetCurrentTarget(), pOwner);
    ASSERT_NE(pHunter->GetIOrderPtr()->GetFirstOrderSegmentWithTarget(), nullptr);

    BuffInstantAction repick;
    repick.buffInstantActionType = BuffInstantActionType::ForceAttackersToRepickAttackTarget;
    repick.Execute(ParamsFor(pOwner, nullptr));
    EXPECT_EQ(pHunter->GetIAttackerPtr()->GetCurrentTarget(), nullptr);
    const IOrder::OrderSegment* pLeft = pHunter->GetIOrderPtr()->GetFirstOrderSegmentWithTarget();
    EXPECT_TRUE(pLeft == nullptr || pLeft->m_target != pOwner);
    EXPECT_EQ(pOtherHunter->GetIAttackerPtr()->GetCurrentTarget(), pWingman);
    const IOrder::OrderSegment* pKept = pOtherHunter->GetIOrderPtr()->GetFirstOrderSegmentWithTarget();
    ASSERT_NE(pKept, nullptr);
    EXPECT_EQ(pKept->m_target, pWingman);
}

// A ship that phases out is dropped by its attacker the moment the buff is applied; one whose
// phasing is cancelled stays a target.
TEST_F(BuffFieldActionTest, PhasingOutMakesEveryAttackerDropTheShipAtOnce)
{
    struct Case
    {
        const wchar_t* heldBefore;
        bool isDropped;
    };
    const Case cases[] = {{nullptr, true}, {L"TestCancelPhaseOut", false}};
    for (const Case& test : cases)
    {
        Entity* pShip = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
        Entity* pHunter = Spawn(L"Plain", 2, At(500.0f, 0.0f, 0.0f));
        if (test.heldBefore != nullptr)
        {
            ApplyBuff(*pShip, test.heldBefore);
        }
        pHunter->GetIAttackerPtr()->SetUserTarget(pShip);
        ASSERT_EQ(pHunter->GetIAttackerPtr()->GetCurrentTarget(), pShip);
        pShip->GetIBuffContainerPtr()->ApplyBuff(EntityDefName(L"TestPhaseOut"), pShip, nullptr, pShip, nullptr, 0,
                                                 0.0f, 0.0f);
        EXPECT_EQ(pHunter->GetIAttackerPtr()->GetCurrentTarget() == nullptr, test.isDropped)
            << (test.heldBefore != nullptr ? "cancelled" : "plain");
        m_Galaxy.FlushCreatedEntities();
    }
}

// A buff sent along a weapon effect lands when the effect would: after the way from where the
// effect leaves (here 300 from the target's centre, 250 from its edge) at 100 a second, not after
// the way from its caster 1000 away. Without an effect the way is the caster's.
TEST_F(BuffFieldActionTest, ATravellingBuffLandsAfterTheWayFromItsEffectsOrigin)
{
    Entity* pOwner = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
    Entity* pWithEffect = Spawn(L"Plain", 2, At(1000.0f, 0.0f, 0.0f));
    Entity* pWithout = Spawn(L"Plain", 2, At(-1000.0f, 0.0f, 0.0f));
    ASSERT_FLOAT_EQ(ISpatial::GetEntityRadius(pWithEffect), 50.0f);

    BuffInstantAction send = MarkAction(BuffInstantActionType::ApplyBuffToTargetWithTravel);
    send.travelSpeed = 100.0f;
    send.hasWeaponEffects = true;
    send.weaponEffectOriginType = WeaponEffectOriginType::Target;
    send.weaponEffectImpactOffsetType = ImpactOffsetType::Center;
    send.targetCentricEffectPointSpawnInfo.spawnType = TargetCentricEffectPointSpawnType::CompletelyRandom;
    send.targetCentricEffectPointSpawnInfo.minRadius = 300.0f;
    send.targetCentricEffectPointSpawnInfo.maxRadius = 300.0f;
    send.Execute(ParamsFor(pOwner, pWithEffect));
    send.hasWeaponEffects = false;
    send.Execute(ParamsFor(pOwner, pWithout));
    m_Galaxy.FlushCreatedEntities();

    ASSERT_EQ(pWithEffect->GetIBuffContainerPtr()->GetBuffs().Size(), 1);
    ASSERT_EQ(pWithout->GetIBuffContainerPtr()->GetBuffs().Size(), 1);
    const IBuff* pSent = (*pWithEffect->GetIBuffContainerPtr()->GetBuffs().Begin())->GetIBuffPtr();
    const IBuff* pPlain = (*pWithout->GetIBuffContainerPtr()->GetBuffs().Begin())->GetIBuffPtr();
    EXPECT_NEAR(pSent->GetTimeSinceStart(), -2.5f, 1e-3f);
    EXPECT_NEAR(pPlain->GetTimeSinceStart(), -9.5f, 1e-3f);
}

// Where a travelling buff's effect leaves, and so when the buff lands, is drawn from the game's own
// stream, which every save carries: the program's global stream, which a loaded game starts afresh,
// has no say. Two casts from the same state of the game's stream land alike however far the global
// stream has run in between.
TEST_F(BuffFieldActionTest, WhereATravellingBuffsEffectLeavesFollowsTheGamesOwnStream)
{
    Entity* pOwner = Spawn(L"Plain", 1, At(0.0f, 0.0f, 0.0f));
    Entity* pFirst = Spawn(L"Plain", 2, At(1000.0f, 0.0f, 0.0f));
    Entity* pSecond = Spawn(L"Plain", 2, At(1000.0f, 0.0f, 1000.0f));

    BuffInstantAction send = MarkAction(BuffInstantActionType::ApplyBuffToTargetWithTravel);
    send.travelSpeed = 100.0f;
    send.hasWeaponEffects = true;
    send.weaponEffectOriginType = WeaponEffectOriginType::Target;
    send.weaponEffectImpactOffsetType = ImpactOffsetType::Center;
    send.targetCentricEffectPointSpawnInfo.spawnType = TargetCentricEffectPointSpawnType::CompletelyRandom;
    send.targetCentricEffectPointSpawnInfo.minRadius = 100.0f;
    send.targetCentricEffectPointSpawnInfo.maxRadius = 900.0f;

    g_Core.GetDeterministicRandomStream().Seed(1234);
    send.Execute(ParamsFor(pOwner, pFirst));
    g_Core.GetDeterministicRandomStream().Seed(1234);
    for (int i = 0; i < 7; ++i)
    {
        g_RandomStream.GetUnitFloat();
    }
    send.Execute(ParamsFor(pOwner, pSecond));
    m_Galaxy.FlushCreatedEntities();

    ASSERT_EQ(pFirst->GetIBuffContainerPtr()->GetBuffs().Size(), 1);
    ASSERT_EQ(pSecond->GetIBuffContainerPtr()->GetBuffs().Size(), 1);
    const IBuff* pOnFirst = (*pFirst->GetIBuffContainerPtr()->GetBuffs().Begin())->GetIBuffPtr();
    const IBuff* pOnSecond = (*pSecond->GetIBuffContainerPtr()->GetBuffs().Begin())->GetIBuffPtr();
    EXPECT_LT(pOnFirst->GetTimeSinceStart(), -0.5f);
    EXPECT_EQ(pOnFirst->GetTimeSinceStart(), pOnSecond->GetTimeSinceStart());
}

} // namespace
} // namespace Yarv
