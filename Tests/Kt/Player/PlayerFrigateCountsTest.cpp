#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

// Players over a data set whose frigates carry a statistics class and a fleet supply cost.
class PlayerFrigateCountsTest : public Testing::PlayerSystemTest
{
protected:
    void SetUp() override
    {
        const std::string constants =
            ReadShippedFile(GameplayConstantsSystem::DATA_FOLDER, GameplayConstantsSystem::FILE_NAME);
        DataTreeTest::SetUp();
        WriteFile("dev/DataSource/entity.manifest",
                  "TXT\nentityNameCount 3\nentityName \"TestPlayer.entity\"\n"
                  "entityName \"TestHeavy.entity\"\nentityName \"TestShip.entity\"\n");
        WriteFile("dev/DataSource/GameInfo/TestPlayer.entity", "TXT\nentityType \"Player\"\n");
        WriteFile("dev/DataSource/GameInfo/TestShip.entity", "TXT\nentityType \"CapitalShip\"\n");
        WriteFile("dev/DataSource/GameInfo/TestHeavy.entity",
                  "TXT\nentityType \"Frigate\"\ntypeCount 1\nfrigateRoleType \"Heavy\"\n"
                  "statCountType \"FrigateHeavy\"\nmainViewIcon \"\"\npicture \"\"\nNameStringID \"\"\n"
                  "DescriptionStringID \"\"\ncounterDescriptionStringID \"\"\n"
                  "basePrice\n\tcredits 0\n\tmetal 0\n\tcrystal 0\nslotCount 3.5\nBuildTime 10\n");
        WriteFile("dev/DataSource/GameInfo/Gameplay.constants", constants);
        SetupSearchPath();
        g_GameplayConstantsSystem.StartUp();
        {
            Testing::ExpectedReports incompleteData;
            m_EntitySystem.Load();
            incompleteData.Get();
        }
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        StartPlayers(m_Galaxy);
    }
};

// A frigate counts under its own class as well as among all frigates, and takes its supply cost
// of the fleet supply.
TEST_F(PlayerFrigateCountsTest, FrigatesCountUnderTheirClassAndUseTheirSupply)
{
    Entity* pFirst = CreateOwned(L"TestHeavy", 1);
    Entity* pSecond = CreateOwned(L"TestHeavy", 1);
    Entity* pShip = CreateOwned(L"TestShip", 1);
    m_Galaxy.FlushCreatedEntities();
    ASSERT_EQ(pFirst->GetIFrigatePtr()->GetDefinition().slotCount, 3.5f);
    for (Entity* pEntity : {pFirst, pSecond, pShip})
    {
        PlayerStats::CountCreatedEntity(Players(), *pEntity);
    }
    PlayerStats::CountDestroyedEntity(Players(), *pSecond, pShip);
    const PlayerStats& stats = PlayerAt(1).GetPlayerStats();
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::FrigateHeavy), 2);
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Current, PlayerEntityCountType::FrigateHeavy), 1);
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Killed, PlayerEntityCountType::FrigateHeavy), 1);
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::AllFrigates), 2);

    m_Galaxy.ReleaseEntity(pSecond);
    m_Galaxy.FlushReleasedEntities();
    PlayerAt(1).RecalculateShipSlots();
    EXPECT_EQ(PlayerAt(1).GetShipSlots().supplySlotsUsedByFrigates, 3.5f);
    EXPECT_EQ(PlayerAt(1).GetUsedCapitalShipSlots(UISimulationContext::Simulation), 1);
    EXPECT_EQ(PlayerAt(0).GetShipSlots().supplySlotsUsedByFrigates, 0.0f);
}

} // namespace
} // namespace Yarv
