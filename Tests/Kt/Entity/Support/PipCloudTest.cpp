#include "Kt/Entity/Support/PipCloudContainer.h"

#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPipCloud.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Support/PipCloudContainerSystem.h"
#include "Kt/Entity/Types/PipCloud.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerConst.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Yarv
{
namespace
{

// A well held by player 0 (the local player) with ships of players 0 and 1 at it.
class PipCloudTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        Testing::MovementTest::SetUp();
        m_pWell = CreateWell(L"Planet_Terran", Vector3(0.0f, 0.0f, 0.0f));
        m_pWell->GetIPlanetPtr()->ChangeOwner(0, IPlanet::OWNER_CHANGE_OTHER);
        m_pOwn = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(3000.0f, 0.0f, 0.0f));
        m_pEnemy = CreateShip(L"Frigate_Sorr_Light", 1, m_pWell, Vector3(4000.0f, 0.0f, 0.0f));
    }

    PipCloudContainerSystem& Clouds() { return GetGalaxy().GetPipCloudContainerSystem(); }
    // The sensors look again, and the clouds are filled from what they saw.
    void Look() { GetGalaxy().GetSensorSystem().UpdateDetection(); }
    IPlayer& Player(int index) { return *GetGalaxy().GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr(); }

    static std::vector<const Entity*> CloudOf(const Entity* pHolder, PipCloudType::Enum type)
    {
        std::vector<const Entity*> entities;
        const PipCloudContainer* const pClouds = pHolder->GetIPipCloudContainerPtr()->GetPipCloudContainer();
        const IPipCloud* const pCloud = pClouds != nullptr ? pClouds->GetIPipCloud(type) : nullptr;
        if (pCloud != nullptr)
        {
            for (EntityList::ConstIterator i = pCloud->GetEntities().Begin(); i != pCloud->GetEntities().End(); ++i)
            {
                entities.push_back(*i);
            }
        }
        return entities;
    }

    Entity* m_pWell = nullptr;
    Entity* m_pOwn = nullptr;
    Entity* m_pEnemy = nullptr;
};

// A well, a fleet and the hyperspace node each hold one cloud per kind that they alone hold.
TEST_F(PipCloudTest, EveryHolderHasOneCloudOfEachKind)
{
    Entity* const pNode = Clouds().GetHyperspaceNode();
    ASSERT_NE(pNode, nullptr);
    for (const Entity* pHolder : {m_pWell, pNode})
    {
        const PipCloudContainer& clouds = *pHolder->GetIPipCloudContainerPtr()->GetPipCloudContainer();
        for (int type = 0; type < PipCloudType::Count; ++type)
        {
            const IPipCloud* const pCloud = clouds.GetIPipCloud(static_cast<PipCloudType::Enum>(type));
            ASSERT_NE(pCloud, nullptr) << type;
            EXPECT_EQ(pCloud->GetPipCloudType(), type);
            EXPECT_EQ(pCloud->GetHolder(), pHolder);
        }
    }
}

// Friend or foe is the local player's view: an enemy frigate at the local player's well is an
// enemy pip until peace is made, then a friendly one; the well itself is a planet pip.
TEST_F(PipCloudTest, AnEnemyShipTurnsFriendlyAfterPeace)
{
    const struct
    {
        const Entity* pEntity;
        PipCloudType::Enum type;
    } before[] = {
        {m_pOwn, PipCloudType::FriendlyShips},
        {m_pEnemy, PipCloudType::EnemyShips},
        {m_pWell, PipCloudType::Planets},
        {nullptr, PipCloudType::Invalid},
    };
    for (const auto& c : before)
    {
        EXPECT_EQ(PipCloudContainer::GetCloudType(c.pEntity, true), c.type);
    }
    Look();
    EXPECT_EQ(CloudOf(m_pWell, PipCloudType::FriendlyShips), std::vector<const Entity*>{m_pOwn});
    EXPECT_EQ(CloudOf(m_pWell, PipCloudType::EnemyShips), std::vector<const Entity*>{m_pEnemy});

    for (AllianceType::Enum type : {AllianceType::CeaseFire, AllianceType::PeaceTreaty})
    {
        Player(0).ChangeAlliance(1, type, true);
        Player(1).ChangeAlliance(0, type, true);
    }
    Look();
    EXPECT_EQ(CloudOf(m_pWell, PipCloudType::FriendlyShips), (std::vector<const Entity*>{m_pOwn, m_pEnemy}));
    EXPECT_TRUE(CloudOf(m_pWell, PipCloudType::EnemyShips).empty());
}

// A released ship leaves its well's cloud at once, before the clouds are filled again; with no
// local player (a record played back) every cloud stays empty.
TEST_F(PipCloudTest, AReleasedShipLeavesAtOnceAndNoLocalPlayerSeesNothing)
{
    Look();
    GetGalaxy().ReleaseEntity(m_pEnemy);
    GetGalaxy().FlushReleasedEntities();
    EXPECT_TRUE(CloudOf(m_pWell, PipCloudType::EnemyShips).empty());
    EXPECT_EQ(CloudOf(m_pWell, PipCloudType::FriendlyShips), std::vector<const Entity*>{m_pOwn});

    GetGalaxy().GetPlayerSystem().SetActivePlayerIndex(-1);
    Look();
    for (int type = 0; type < PipCloudType::Count; ++type)
    {
        EXPECT_TRUE(CloudOf(m_pWell, static_cast<PipCloudType::Enum>(type)).empty()) << type;
    }
}

// What the clouds hold is the local player's own view: two machines that differ only in their
// local player keep the same galaxy checksum, though their clouds differ.
TEST_F(PipCloudTest, TheLocalPlayerChangesTheCloudsButNotTheCheckSum)
{
    Look();
    const int32_t seenByPlayer0 = GetGalaxy().GetCheckSum(true);
    const std::vector<const Entity*> enemiesOf0 = CloudOf(m_pWell, PipCloudType::EnemyShips);

    GetGalaxy().GetPlayerSystem().SetActivePlayerIndex(1);
    Look();
    EXPECT_NE(CloudOf(m_pWell, PipCloudType::EnemyShips), enemiesOf0);
    EXPECT_EQ(GetGalaxy().GetCheckSum(true), seenByPlayer0);
}

// A click on a cloud acts on its entities: they are its click targets, the first stands for it, and
// the cloud can be picked though it has no user-interface part of its own.
TEST_F(PipCloudTest, AClickOnACloudActsOnItsEntities)
{
    Look();
    Entity* const pCloud =
        m_pWell->GetIPipCloudContainerPtr()->GetPipCloudContainer()->GetCloud(PipCloudType::EnemyShips);
    ASSERT_NE(pCloud, nullptr);
    EXPECT_TRUE(UserInterface::IsPickable(pCloud));
    EntityList targets;
    UserInterface::GetClickTargets(pCloud, targets);
    ASSERT_EQ(targets.Size(), 1);
    EXPECT_EQ(*targets.Begin(), m_pEnemy);
    EXPECT_EQ(UserInterface::GetRepresentativeEntity(pCloud), m_pEnemy);
    Entity* const pEmpty = m_pWell->GetIPipCloudContainerPtr()->GetPipCloudContainer()->GetCloud(PipCloudType::Modules);
    EXPECT_EQ(UserInterface::GetRepresentativeEntity(pEmpty), nullptr);
}

// A fleet shows one pip per member; a ship that leaves takes its pip along, and a loaded fleet
// fills its clouds again from its members while the wells keep their clouds.
TEST_F(PipCloudTest, AFleetKeepsOnePipPerMemberAcrossASave)
{
    Entity* const pSecond = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(3500.0f, 0.0f, 0.0f));
    Entity* const pThird = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(3700.0f, 0.0f, 0.0f));
    Entity* const pFleet = IFleet::CreateFleet(m_pOwn, {m_pOwn, pSecond, pThird});
    ASSERT_NE(pFleet, nullptr);
    GetGalaxy().FlushCreatedEntities();
    EXPECT_EQ(CloudOf(pFleet, PipCloudType::FriendlyShips), (std::vector<const Entity*>{m_pOwn, pSecond, pThird}));
    pFleet->GetIFleetPtr()->RemoveShip(pThird, true);
    EXPECT_EQ(CloudOf(pFleet, PipCloudType::FriendlyShips), (std::vector<const Entity*>{m_pOwn, pSecond}));

    const int fleetID = pFleet->GetEntityID();
    const int wellID = m_pWell->GetEntityID();
    const int32_t checkSum = GetGalaxy().GetCheckSum(true);
    ASSERT_TRUE(m_Game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, L"PipClouds", GetGalaxy(), false));
    m_Game.ReleaseGame(false);
    m_Game.CreateGame();
    ASSERT_TRUE(m_Game.StartSimulationFromSave(GameSaveType::SavedSinglePlayer, L"PipClouds"));
    EXPECT_EQ(GetGalaxy().GetCheckSum(true), checkSum);
    const Entity* const pLoadedFleet = GetGalaxy().GetEntityByID(fleetID);
    ASSERT_NE(pLoadedFleet, nullptr);
    // The loading machine's player sees its own fleet again.
    GetGalaxy().GetPlayerSystem().SetActivePlayerIndex(0);
    EXPECT_EQ(CloudOf(pLoadedFleet, PipCloudType::FriendlyShips).size(), 2u);
    const Entity* const pLoadedWell = GetGalaxy().GetEntityByID(wellID);
    const IPipCloud* const pWellCloud =
        pLoadedWell->GetIPipCloudContainerPtr()->GetPipCloudContainer()->GetIPipCloud(PipCloudType::EnemyShips);
    ASSERT_NE(pWellCloud, nullptr);
    EXPECT_EQ(pWellCloud->GetHolder(), pLoadedWell);
    ASSERT_NE(GetGalaxy().GetPipCloudContainerSystem().GetHyperspaceNode(), nullptr);
}

// The overlay ring of a cloud full at 20 entities: 4 entities light 4 of 20 segments, 24 light all
// of them; four lit segments shared 0.5 (selected), 0.25 and 0.25 give the selected two, the next
// group two and the last none.
TEST_F(PipCloudTest, TheOverlayRingLightsSegmentsByShare)
{
    IPipCloud& cloud =
        *m_pWell->GetIPipCloudContainerPtr()->GetPipCloudContainer()->GetIPipCloud(PipCloudType::FriendlyShips);
    ASSERT_EQ(cloud.GetPipCloudDef().mainViewIconMaxEntityCount, 20);
    std::vector<Entity*> ships;
    for (int i = 0; i < 4; ++i)
    {
        ships.push_back(
            CreateShip(L"Frigate_Halden_Light", i < 3 ? 0 : 1, m_pWell, Vector3(5000.0f + i * 300.0f, 0.0f, 0.0f)));
    }
    cloud.Clear();
    for (Entity* pShip : ships)
    {
        cloud.AddEntity(pShip);
    }
    PipCloudSegments segments;
    cloud.ComputeOverlaySegments(20, segments);
    ASSERT_EQ(segments.litCount, 4);
    ships[0]->GetIUserInterfacePtr()->SetSelectedMark(true, 0.0f);
    ships[1]->GetIUserInterfacePtr()->SetSelectedMark(true, 0.0f);
    cloud.ComputeOverlaySegments(20, segments);
    const int expected[] = {PipCloudSegments::GROUP_SELECTED, PipCloudSegments::GROUP_SELECTED, 0, 0};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(segments.groups[i], expected[i]) << i;
    }
    for (int i = 0; i < 20; ++i)
    {
        cloud.AddEntity(CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(0.0f, 5000.0f + i * 300.0f, 0.0f)));
    }
    cloud.ComputeOverlaySegments(20, segments);
    EXPECT_EQ(segments.litCount, 20);
    cloud.Clear();
    cloud.ComputeOverlaySegments(20, segments);
    EXPECT_EQ(segments.litCount, 0);
}

} // namespace
} // namespace Yarv

namespace Yarv
{
namespace
{

// The program's list of planet type names: a name joins once, an unknown name has no index, and a
// game's planets take the index of their type's name.
TEST_F(PipCloudTest, PlanetTypeNamesJoinTheListOnceAndPlanetsTakeTheirIndex)
{
    const int count = PipCloud::GetPlanetTypeCount();
    EXPECT_EQ(PipCloud::GetPlanetTypeIndex(L"IDS_PLANETTYPE_NEVERREGISTERED"), -1);
    PipCloud::RegisterPlanetTypeName(L"IDS_PLANETTYPE_PIPCLOUDTEST");
    PipCloud::RegisterPlanetTypeName(L"IDS_PLANETTYPE_PIPCLOUDTEST");
    EXPECT_EQ(PipCloud::GetPlanetTypeCount(), count + 1);
    EXPECT_EQ(PipCloud::GetPlanetTypeIndex(L"IDS_PLANETTYPE_PIPCLOUDTEST"), count);

    Entity* const pBarren = CreateWell(L"Planet_Barren", Vector3(90000.0f, 0.0f, 0.0f));
    PipCloud::AssignPlanetTypeIndices(GetGalaxy().GetEntityListOfType(EntityType::Planet));
    for (const Entity* pPlanet : {m_pWell, pBarren})
    {
        const IPlanet& planet = *pPlanet->GetIPlanetPtr();
        EXPECT_GE(planet.GetPlanetTypeIndex(), 0);
        EXPECT_EQ(planet.GetPlanetTypeIndex(), PipCloud::GetPlanetTypeIndex(planet.GetTypeNameStringID()));
    }
    EXPECT_NE(m_pWell->GetIPlanetPtr()->GetPlanetTypeIndex(), pBarren->GetIPlanetPtr()->GetPlanetTypeIndex())
        << "two kinds of planet, two indices";
}

} // namespace
} // namespace Yarv
