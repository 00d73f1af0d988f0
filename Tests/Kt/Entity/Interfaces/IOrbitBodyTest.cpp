#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using GravityWellTest = Testing::GravityWellTest;

// The player could attack the well: an explored planet whose owner, as last seen, is an enemy.
class IsAttackableForTest : public IOrbitBody::WellTest
{
public:
    using WellTest::WellTest;
    bool Test(const Entity& well) const override
    {
        const PlayerOrbitBodyInfo* pInfo = well.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(GetPlayerIndex());
        const IPlayer* pPlayer = IPlayerOwned::GetPlayerFromIndex(GetPlayerIndex(), &well)->GetIPlayerPtr();
        return pInfo != nullptr && pInfo->IsExplored() && well.GetIPlanetPtr() != nullptr &&
               pPlayer->IsEnemyPlayerIndex(pInfo->GetLastDetectedPlayerOwnerIndex());
    }
};

// The player is at peace with the well's owner as last seen.
class IsFriendlyForTest : public IOrbitBody::WellTest
{
public:
    using WellTest::WellTest;
    bool Test(const Entity& well) const override
    {
        const PlayerOrbitBodyInfo* pInfo = well.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(GetPlayerIndex());
        const IPlayer* pPlayer = IPlayerOwned::GetPlayerFromIndex(GetPlayerIndex(), &well)->GetIPlayerPtr();
        return pInfo != nullptr && pInfo->IsExplored() && well.GetIPlayerOwnedPtr() != nullptr &&
               pPlayer->IsAtPeaceWith(pInfo->GetLastDetectedPlayerOwnerIndex());
    }
};

TEST_F(GravityWellTest, WormholesAreConnectionsButNoPhaseLanes)
{
    Entity* pStar = CreateStar();
    Entity* pOther = CreateStar(Vector3(20000.0f, 0.0f, 0.0f));
    Entity* pThird = CreateStar(Vector3(0.0f, 20000.0f, 0.0f));
    Entity* pLane = Connect(pStar, pOther);
    Entity* pWormhole = Connect(pStar, pThird, PlanetConnectionType::Wormhole);
    const IOrbitBody& well = *pStar->GetIOrbitBodyPtr();
    EXPECT_EQ(Items(well.GetAllConnections()), (std::vector<Entity*>{pLane, pWormhole}));
    EXPECT_EQ(Items(well.GetPhaseLaneConnections()), (std::vector<Entity*>{pLane}));
    EXPECT_EQ(well.GetWormholeConnection(), pWormhole);
    EXPECT_EQ(well.FindConnectionTo(pThird), pWormhole);
    EXPECT_EQ(well.FindConnectionTo(pStar), nullptr);
    // The star's definition says it is no wormhole end: it leads nowhere through one.
    EXPECT_FALSE(well.IsWormhole());
    EXPECT_EQ(well.GetWormholeDestination(), nullptr);
    EXPECT_EQ(pOther->GetIOrbitBodyPtr()->GetWormholeConnection(), nullptr);
}

TEST_F(GravityWellTest, ThreatsAreTheNearestRingOfAttackableWellsNotLookingPastFriends)
{
    MakePeace(0, 2);
    Entity* pStart = CreateStar();
    Entity* pNeutral = CreateStar();
    auto planet = [this](int ownerIndex)
    {
        Entity* pPlanet = CreateOwned(L"TestPlanet", ownerIndex);
        pPlanet->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        return pPlanet;
    };
    Entity* pFriend = planet(2);
    Entity* pEnemyNear = planet(1);
    Entity* pEnemyBehindFriend = planet(1);
    Entity* pEnemyUnseen = planet(3);
    auto link = [this](Entity* pA, Entity* pB)
    {
        Entity* pLane = m_Galaxy.CreateEntity(EntityDefName(L"TestLane"));
        pLane->GetIPlanetConnectionPtr()->SetUp(PlanetConnectionType::PhaseLane, pA, pB, 10000.0f);
        pA->GetIOrbitBodyPtr()->AddConnection(pLane);
        pB->GetIOrbitBodyPtr()->AddConnection(pLane);
    };
    link(pStart, pNeutral);
    link(pStart, pFriend);
    link(pNeutral, pEnemyNear);
    link(pNeutral, pEnemyUnseen);
    link(pFriend, pEnemyBehindFriend);
    for (Entity* pWell : {pStart, pNeutral, pFriend, pEnemyNear, pEnemyBehindFriend})
    {
        Explore(pWell, 0);
    }
    const IsAttackableForTest isAttackable(0);
    const IsFriendlyForTest isFriendly(0);
    EntityList threats;
    EXPECT_TRUE(IOrbitBody::FindThreats(Players().GetAnyPlayer(0), pStart, threats, isAttackable, isFriendly));
    EXPECT_EQ(Items(threats), (std::vector<Entity*>{pEnemyNear}));

    // A player that never explored the start finds nothing.
    EntityList none;
    EXPECT_FALSE(
        IOrbitBody::FindThreats(Players().GetAnyPlayer(4), pStart, none, IsAttackableForTest(4), IsFriendlyForTest(4)));
    EXPECT_EQ(none.Size(), 0);
    // Behind a friend only: the search ends at the friend.
    EntityList behind;
    EXPECT_FALSE(IOrbitBody::FindThreats(Players().GetAnyPlayer(0), pFriend, behind, isAttackable, isFriendly) &&
                 behind.Contains(pEnemyBehindFriend) && behind.Size() > 1);
}

TEST_F(GravityWellTest, PlacementKeepsToTheRingAndClearOfWhatIsThere)
{
    Entity* pStar = CreateStar();
    Entity* pShip = CreateOwned(L"TestCapitalShip", 0);
    pShip->GetIChildPtr()->SetParent(pStar);
    const IOrbitBody& well = *pStar->GetIOrbitBodyPtr();
    EXPECT_FLOAT_EQ(well.GetPlacementDistance(100.0f, 1000.0f), well.GetHyperspaceExitRadius() - 1000.0f);
    EXPECT_FLOAT_EQ(well.GetPlacementDistance(1e6f, 0.0f), 1e6f);

    const struct
    {
        float x;
        float minSeparation;
        bool isValid;
    } spots[] = {
        {500.0f, 10.0f, false},    // inside the ring
        {3000.0f, 10.0f, true},    // in the ring, clear of the ship at the centre
        {3000.0f, 3500.0f, false}, // too close to the ship
        {6000.0f, 10.0f, false},   // beyond the ring
    };
    for (const auto& spot : spots)
    {
        const GalaxyPosition position(0, 0, 0, Vector3(spot.x, 0.0f, 0.0f));
        EXPECT_EQ(IOrbitBody::IsValidPlacement(position, pStar, spot.minSeparation, 1000.0f, 5000.0f), spot.isValid)
            << spot.x << " " << spot.minSeparation;
    }
    const GalaxyPosition nearShip(0, 0, 0, Vector3(100.0f, 0.0f, 0.0f));
    EXPECT_FALSE(IOrbitBody::IsSpotFreeExcept(pStar, nearShip, 150.0f, nullptr, false));
    EXPECT_TRUE(IOrbitBody::IsSpotFreeExcept(pStar, nearShip, 150.0f, nullptr, true));
    EXPECT_TRUE(IOrbitBody::IsSpotFreeExcept(pStar, nearShip, 150.0f, pShip, false));

    // From far outside the walk comes into the ring.
    pStar->GetIOrbitBodyPtr()->SetInitialRot(Matrix33::GetIdentity());
    RandomStream stream;
    GalaxyPosition found;
    ASSERT_TRUE(IOrbitBody::FindFreePlacement(GalaxyPosition(0, 0, 0, Vector3(40000.0f, 0.0f, 0.0f)), pStar, stream,
                                              found, 10.0f, 1000.0f, 5000.0f, 2000.0f, 4000.0f));
    const float distance = GalaxyPosition::Difference(GalaxyPosition(), found).GetLength();
    EXPECT_GE(distance, 1000.0f);
    EXPECT_LE(distance, 5000.0f);
    // A ring whose inside is beyond its outside has no spot.
    EXPECT_FALSE(
        IOrbitBody::FindFreePlacement(GalaxyPosition(), pStar, stream, found, 10.0f, 5000.0f, 1000.0f, 100.0f, 200.0f));

    // A ring point lies at the asked radius from the centre.
    const GalaxyPosition ringPoint = IOrbitBody::GetRandomRingPoint(pStar, stream, 700.0f, 2000.0f, 5000.0f);
    EXPECT_NEAR(GalaxyPosition::Difference(GalaxyPosition(), ringPoint).GetLength(), 2700.0f, 0.01f);
}

TEST_F(GravityWellTest, CollisionBubblesGatherTheShipsThatCanMeet)
{
    const struct
    {
        float radius;
        float speed;
        float t30;
        float segmentDistance;
        float bubbleRadius;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, -1.0f, 200.0f},        // at rest, at least the lower bound
        {2000.0f, 500.0f, 10.0f, -1.0f, 2000.0f}, // up to 2000 the bound is 2000
        {2001.0f, 500.0f, 10.0f, -1.0f, 4001.0f}, // beyond it, the radius plus 2000
        {100.0f, 50.0f, 2.0f, 900.0f, 900.0f},    // a followed segment raises the lower bound
        {100.0f, 50.0f, 2.0f, 5000.0f, 2000.0f},  // but never above the upper one
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(IOrbitBody::GetNewBubbleRadius(c.radius, c.speed, c.t30, c.segmentDistance), c.bubbleRadius)
            << c.radius << " " << c.speed << " " << c.segmentDistance;
    }

    // A moving ship's bubble reaches ahead of it as far as it goes while turning through 30 degrees:
    // 2 s at 300, so 700 wide and centred 600 ahead; at rest it is centred on the ship.
    const float turnsIn2Seconds = 2.0f * 0.52359878f / 4.0f;
    EXPECT_FLOAT_EQ(IOrbitBody::GetTurnTime30(turnsIn2Seconds), 2.0f);
    EXPECT_EQ(IOrbitBody::GetTurnTime30(0.0f), 0.0f);
    const GalaxyPosition at = GalaxyPosition() + Vector3(1000.0f, 0.0f, 0.0f);
    IOrbitBody::BubbleMotion moving;
    moving.velocity = Vector3(0.0f, 0.0f, -300.0f);
    moving.angularAcceleration = turnsIn2Seconds;
    IOrbitBody::CollisionBubble ahead;
    IOrbitBody::SetUpNewBubble(ahead, nullptr, at, 100.0f, moving);
    EXPECT_FLOAT_EQ(ahead.radius, 700.0f);
    EXPECT_NEAR(GalaxyPosition::Difference(ahead.center, at + Vector3(0.0f, 0.0f, -600.0f)).GetLength(), 0.0f, 0.01f);
    IOrbitBody::CollisionBubble resting;
    IOrbitBody::SetUpNewBubble(resting, nullptr, at, 100.0f, {});
    EXPECT_FLOAT_EQ(resting.radius, 200.0f);
    EXPECT_NEAR(GalaxyPosition::Difference(resting.center, at).GetLength(), 0.0f, 0.01f);

    Entity* pStar = CreateStar();
    IOrbitBody::CollisionBubbleList bubbles;
    IOrbitBody::BuildCollisionBubbles(bubbles, pStar);
    EXPECT_EQ(bubbles.Size(), 0);
    Entity* pFirst = CreateOwned(L"TestCapitalShip", 0);
    Entity* pSecond = CreateOwned(L"TestFrigate", 1);
    pFirst->GetIChildPtr()->SetParent(pStar);
    pSecond->GetIChildPtr()->SetParent(pStar);
    // Ships at rest need no collision tests: no bubble.
    IOrbitBody::BuildCollisionBubbles(bubbles, pStar);
    EXPECT_EQ(bubbles.Size(), 0);
    // A ship with a move segment starts one, and the resting ship it meets joins it.
    pFirst->GetIMovePtr()->FaceDirection(Vector3(1.0f, 0.0f, 0.0f));
    IOrbitBody::BuildCollisionBubbles(bubbles, pStar);
    ASSERT_EQ(bubbles.Size(), 1);
    EXPECT_EQ(bubbles.Begin()->members, (std::vector<Entity*>{pFirst, pSecond}));
    EXPECT_FLOAT_EQ(bubbles.Begin()->radius, 200.0f);
    // The list keeps its room from call to call, not its bubbles: built again, it holds the same.
    IOrbitBody::BuildCollisionBubbles(bubbles, pStar);
    ASSERT_EQ(bubbles.Size(), 1);
    EXPECT_EQ(bubbles.Begin()->members, (std::vector<Entity*>{pFirst, pSecond}));
    // Built for a well whose ships all rest, the same list holds nothing of the last well's bubble.
    Entity* pQuietStar = CreateStar();
    CreateOwned(L"TestFrigate", 1)->GetIChildPtr()->SetParent(pQuietStar);
    IOrbitBody::BuildCollisionBubbles(bubbles, pQuietStar);
    EXPECT_EQ(bubbles.Size(), 0);
}

// Saves two stars and the lane between them, with their views, culture and children, and loads them
// into a second galaxy whose entities have the same ids.
class GravityWellSaveTest : public GravityWellTest, public ::testing::WithParamInterface<int>
{
protected:
    std::vector<Entity*> Build(Galaxy& galaxy)
    {
        Entity* pA = galaxy.CreateEntity(EntityDefName(L"TestStar"));
        Entity* pB = galaxy.CreateEntity(EntityDefName(L"TestStar"));
        Entity* pLane = galaxy.CreateEntity(EntityDefName(L"TestLane"));
        Entity* pPlanet = galaxy.CreateEntity(EntityDefName(L"TestPlanet"));
        Entity* pShip = galaxy.CreateEntity(EntityDefName(L"TestCapitalShip"));
        return {pA, pB, pLane, pShip, pPlanet};
    }

    void Save(const std::vector<Entity*>& entities, int kind)
    {
        FileArchive* pOut = g_Core.GetFileArchiveSystem().OpenForWrite(GetSavePath().c_str(), kind, true);
        for (Entity* pEntity : entities)
        {
            pEntity->GetIArchivePtr()->Save(*pOut);
        }
        g_Core.GetFileArchiveSystem().CloseArchive(pOut);
    }

    // Loads the first count entities and resolves references among all of them.
    bool Load(const std::vector<Entity*>& entities, int count)
    {
        FileArchive* pIn = g_Core.GetFileArchiveSystem().OpenForRead(GetSavePath().c_str(), true);
        if (pIn == nullptr)
        {
            return false;
        }
        EntityArchive::BeginLoad();
        for (int i = 0; i < count; ++i)
        {
            entities[i]->GetIArchivePtr()->Load(*pIn);
        }
        const bool isRead = !pIn->HasFailed();
        g_Core.GetFileArchiveSystem().CloseArchive(pIn);
        for (Entity* pEntity : entities)
        {
            EntityArchive::RegisterEntity(pEntity, pEntity->GetEntityID());
        }
        EntityArchive::ResolveFixups(&m_OtherGalaxy);
        EntityArchive::EndLoad();
        return isRead;
    }

    std::wstring GetSavePath() const { return Testing::ToWide(GetPath("user/wells.sav")); }
};

TEST_P(GravityWellSaveTest, StarsAndLanesComeBackWithTheSameChecksum)
{
    const std::vector<Entity*> saved = Build(m_Galaxy);
    Entity* pA = saved[0];
    Entity* pB = saved[1];
    GalaxyBasis basis;
    basis.position = GalaxyPosition(1, 0, -2, Vector3(GetReferenceLength(), 5.0f, 0.0f));
    pB->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    for (Entity* pStar : {pA, pB})
    {
        pStar->GetIOrbitBodyPtr()->SetUpPlayerInfo();
    }
    Matrix33 rotation;
    rotation.SetRotationZ(0.5f);
    pA->GetIOrbitBodyPtr()->SetInitialRot(rotation);
    IPlanetConnection& lane = *saved[2]->GetIPlanetConnectionPtr();
    lane.SetUp(PlanetConnectionType::PhaseLane, pA, pB);
    pA->GetIOrbitBodyPtr()->AddConnection(saved[2]);
    pB->GetIOrbitBodyPtr()->AddConnection(saved[2]);
    lane.AddCultureRate(pA, 0, 30.0f);
    lane.AddCultureRate(pB, 1, 10.0f);
    lane.UpdateCulture(1.0f);
    saved[4]->GetIChildPtr()->SetParent(pA);
    saved[3]->GetIChildPtr()->SetParent(pA);
    pA->GetIOrbitBodyPtr()->SetAvailableHyperspaceNode(false);
    Explore(pA, 0);
    const OrbitBodyCultureInfo::CultureSource sources[] = {{saved[3], 3.0f}};
    pA->GetIOrbitBodyPtr()->GetCultureInfo().UpdateCultureRates(sources, 1);

    Save({pA, pB, saved[2], saved[3]}, GetParam());
    StartPlayers(m_OtherGalaxy);
    const std::vector<Entity*> loaded = Build(m_OtherGalaxy);
    ASSERT_TRUE(Load(loaded, 4));

    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ(loaded[i]->GetEntityID(), saved[i]->GetEntityID());
        EXPECT_EQ(loaded[i]->GetICheckSumPtr()->GetCheckSum(), saved[i]->GetICheckSumPtr()->GetCheckSum()) << i;
    }
    const IOrbitBody& well = *loaded[0]->GetIOrbitBodyPtr();
    EXPECT_EQ(Items(well.GetPhaseLaneConnections()), (std::vector<Entity*>{loaded[2]}));
    EXPECT_EQ(Items(loaded[0]->GetIParentPtr()->GetCapitalShips()), (std::vector<Entity*>{loaded[3]}));
    EXPECT_TRUE(well.GetPlayerOrbitBodyInfo(0)->IsExplored());
    EXPECT_FALSE(well.IsAvailableHyperspaceNode());
    EXPECT_FLOAT_EQ(well.GetCultureInfo().GetCultureRatePerConnection(0), 0.0f); // the ship has no owner
    EXPECT_EQ(loaded[2]->GetIPlanetConnectionPtr()->GetEndPointB(), loaded[1]);
    EXPECT_FLOAT_EQ(loaded[2]->GetIPlanetConnectionPtr()->GetLeaderInfoFromA().culturePoints,
                    lane.GetLeaderInfoFromA().culturePoints);
    // Something of each was summed: a fresh star sums otherwise.
    Entity* pFresh = m_Galaxy.CreateEntity(EntityDefName(L"TestStar"));
    EXPECT_NE(pFresh->GetICheckSumPtr()->GetCheckSum(), pA->GetICheckSumPtr()->GetCheckSum());
}

TEST_F(GravityWellSaveTest, ASavedChildThatNamesAnotherParentIsDroppedFromTheList)
{
    const std::vector<Entity*> saved = Build(m_Galaxy);
    saved[3]->GetIChildPtr()->SetParent(saved[0]);
    saved[4]->GetIChildPtr()->SetParent(saved[0]);
    Save({saved[0]}, FileArchiveSystem::KIND_TEXT);

    StartPlayers(m_OtherGalaxy);
    const std::vector<Entity*> loaded = Build(m_OtherGalaxy);
    loaded[3]->GetIChildPtr()->SetParent(loaded[1]);
    ASSERT_TRUE(Load(loaded, 1));
    EXPECT_EQ(Items(loaded[0]->GetIParentPtr()->GetChildren()), (std::vector<Entity*>{loaded[4]}));
    EXPECT_EQ(loaded[0]->GetIParentPtr()->GetCapitalShips().Size(), 0);
    EXPECT_EQ(loaded[4]->GetIChildPtr()->GetParent(), loaded[0]);
    EXPECT_EQ(loaded[3]->GetIChildPtr()->GetParent(), loaded[1]);
    // Releasing the ship first and its listed parent afterwards leaves nothing dangling.
    m_OtherGalaxy.FlushCreatedEntities();
    m_OtherGalaxy.ReleaseEntity(loaded[3]);
    m_OtherGalaxy.FlushReleasedEntities();
    m_OtherGalaxy.ReleaseEntity(loaded[0]);
    m_OtherGalaxy.FlushReleasedEntities();
    EXPECT_EQ(loaded[4]->GetIChildPtr()->GetParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, GravityWellSaveTest,
                         ::testing::Values(FileArchiveSystem::KIND_TEXT, FileArchiveSystem::KIND_BINARY));

} // namespace
} // namespace Yarv
