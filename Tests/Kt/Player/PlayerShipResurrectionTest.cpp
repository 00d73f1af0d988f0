#include "Kt/Player/PlayerShipResurrection.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

using Testing::PlayerSystemTest;

TEST_F(PlayerSystemTest, TheHighestLevelOfEachDeadShipTypeIsRemembered)
{
    const EntityDefName battleship(L"Battleship");
    const EntityDefName carrier(L"Carrier");
    const struct
    {
        const EntityDefName* type;
        int diedAt;
        bool isUsedAfter;
        int remembered;
    } deaths[] = {
        {&battleship, 6, false, 6},
        {&battleship, 4, false, 6}, // a lower level keeps the higher
        {&carrier, 2, true, 0},     // used by a resurrection
        {&carrier, 3, false, 3},    // the same record again
    };
    for (const auto& death : deaths)
    {
        PlayerAt(0).RecordDeath(*death.type, death.diedAt);
        if (death.isUsedAfter)
        {
            PlayerAt(0).ClearDeadShipLevel(*death.type);
        }
        EXPECT_EQ(PlayerAt(0).GetDeadShipLevel(*death.type), death.remembered);
    }
    EXPECT_EQ(PlayerAt(0).GetDeadShipLevel(EntityDefName(L"NeverDied")), 0);
    EXPECT_EQ(PlayerAt(1).GetDeadShipLevel(battleship), 0);

    // Nine types at most; a tenth is not remembered.
    for (int i = 0; i < 8; ++i)
    {
        PlayerAt(2).RecordDeath(EntityDefName((L"Type" + std::to_wstring(i)).c_str()), 1);
    }
    PlayerAt(2).RecordDeath(EntityDefName(L"Ninth"), 5);
    PlayerAt(2).RecordDeath(EntityDefName(L"Tenth"), 5);
    EXPECT_EQ(PlayerAt(2).GetDeadShipLevel(EntityDefName(L"Ninth")), 5);
    EXPECT_EQ(PlayerAt(2).GetDeadShipLevel(EntityDefName(L"Tenth")), 0);
}

TEST_F(PlayerSystemTest, OnlyTheOwnersShipsThatDiedAreRecorded)
{
    const uint32_t before = PlayerAt(0).PlayerShipResurrection::GetCheckSum();
    Entity* pShip = CreateOwned(L"TestCapitalShip", 0);
    m_Galaxy.FlushCreatedEntities();
    // Detached for another reason than death: nothing is remembered.
    Players().OnEntityRemoved(*pShip, true);
    EXPECT_EQ(PlayerAt(0).PlayerShipResurrection::GetCheckSum(), before);
    Players().OnEntityRemoved(*pShip, false);
    EXPECT_NE(PlayerAt(0).PlayerShipResurrection::GetCheckSum(), before);
    EXPECT_EQ(PlayerAt(1).PlayerShipResurrection::GetCheckSum(), before);
}

// A record read from a save names a level a ship can hold (0 to 9) or the save is refused: the
// resurrection would hand any other level on to a new ship.
TEST_F(PlayerSystemTest, ARecordedLevelNoShipCanHoldRefusesTheSave)
{
    const struct
    {
        int level;
        bool isRefused;
    } cases[] = {{0, false}, {9, false}, {10, true}, {-1, true}, {1000000, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        Testing::ArchiveFile file;
        file.SetBody("deadShipLevelInfoCount 1\ndeadShipLevelInfo\n\tshipType \"Battleship\"\n\tlevel " +
                     std::to_string(c.level) + "\n");
        FileArchive* const pArchive = file.OpenForRead();
        ASSERT_NE(pArchive, nullptr);
        PlayerAt(0).PlayerShipResurrection::Load(*pArchive);
        EXPECT_EQ(pArchive->HasFailed(), c.isRefused);
    }
}

} // namespace
} // namespace Yarv
