/*
 * Exercises how players count, find and price their frigates, over a small data set written afresh
 * for each test. SetUp writes a race, a capital ship and two frigates as definition text, loads
 * them through the entity system and starts the players last, so the players are built from a race
 * that can make one heavy and one light frigate. The tests create entities for player 0 or 1,
 * flush the galaxy's created entities, and read the outcome from the player's statistics, ship
 * slots, highest prices and role lists.
 */
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Tests/Kt/Entity/Types/CapitalShipTestData.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
            Testing::ReadShippedDataFile(GameplayConstantsSystem::DATA_FOLDER, GameplayConstantsSystem::FILE_NAME);
        // Calls the data tree's SetUp directly and not the one of PlayerSystemTest, so the steps
        // below do the writing, loading and starting themselves with this test's own definitions.
        DataTreeTest::SetUp();
        // The manifest names the four definitions written below; its count has to be kept equal to
        // the entityName lines that follow it.
        WriteFile("dev/DataSource/entity.manifest",
                  "TXT\nentityNameCount 4\nentityName \"TestPlayer.entity\"\nentityName \"TestHeavy.entity\"\n"
                  "entityName \"TestLight.entity\"\nentityName \"TestShip.entity\"\n");
        // The race builds the heavy frigate from its first page and the light one from its second.
        std::string race = RaceText(L"", L"", "");
        // Must match the output of RaceText byte for byte, tabs and CRLF included, or the search
        // below finds nothing.
        const std::string pages = "\tfrigateInfo\r\n\t\tPage:0\r\n\t\t\tcount 0\r\n\t\tPage:1\r\n\t\t\tcount 0\r\n";
        const size_t at = race.find(pages);
        // The expectation prints the whole race text on a mismatch but lets SetUp go on, so the
        // check after it keeps replace from being called with npos, which would throw.
        EXPECT_NE(at, std::string::npos) << race;
        if (at != std::string::npos)
        {
            race.replace(at, pages.size(),
                         "\tfrigateInfo\r\n\t\tPage:0\r\n\t\t\tcount 1\r\n\t\t\tentityDefName \"TestHeavy\"\r\n"
                         "\t\tPage:1\r\n\t\t\tcount 1\r\n\t\t\tentityDefName \"TestLight\"\r\n");
        }
        WriteFile("dev/DataSource/GameInfo/TestPlayer.entity", race);
        WriteFile("dev/DataSource/GameInfo/TestShip.entity", Testing::CapitalShipDefinitionText());
        // Neither frigate is dearest in everything: the heavy one leads in metal, crystal and
        // slots, the light one in credits. A highest price taken from a single frigate would
        // therefore fail the price test.
        WriteFile("dev/DataSource/GameInfo/TestHeavy.entity", FrigateText("FrigateHeavy", Price(50, 80, 5), 3.5f,
                                                                          "typeCount 2\nfrigateRoleType \"Heavy\"\n"
                                                                          "frigateRoleType \"AntiModule\"\n"));
        WriteFile("dev/DataSource/GameInfo/TestLight.entity",
                  FrigateText("FrigateLight", Price(100, 40, 0), 1.0f, "typeCount 1\nfrigateRoleType \"Light\"\n"));
        WriteFile("dev/DataSource/GameInfo/Gameplay.constants", constants);
        // The files must be in place before the search path is set up and the systems read them.
        SetupSearchPath();
        g_GameplayConstantsSystem.StartUp();
        {
            // The sparse definitions raise reports while loading; this scope gathers them, and Get
            // takes them without checking what they say.
            Testing::ExpectedReports incompleteData;
            m_EntitySystem.Load();
            incompleteData.Get();
        }
        m_Pool.StartUp();
        // The time system is global, so its clock is set here and does not depend on an earlier
        // test.
        g_TimeSystem.SetGameTime(0, 0.0);
        StartPlayers(m_Galaxy);
    }

    // The roles block is pasted in as it stands, so it must carry its own typeCount line, as many
    // role lines as that count, and a line break at its end.
    static std::string FrigateText(const char* statCountType, const Price& price, float slotCount, const char* roles)
    {
        char text[1024];
        // snprintf cuts the text at the buffer's size without failing, so much longer role lists
        // need a larger buffer.
        std::snprintf(text, sizeof(text),
                      "TXT\nentityType \"Frigate\"\n%sstatCountType \"%s\"\nmainViewIcon \"\"\n"
                      "picture \"\"\nNameStringID \"\"\nDescriptionStringID \"\"\ncounterDescriptionStringID \"\"\n"
                      "basePrice\n\tcredits %g\n\tmetal %g\n\tcrystal %g\nslotCount %g\nBuildTime 10\n",
                      roles, statCountType, price.credits, price.metal, price.crystal, slotCount);
        return text;
    }

    // Copies the list into a vector so that a single EXPECT_EQ compares both the members and their
    // order.
    static std::vector<Entity*> FrigatesWithRole(const PlayerEntities& owned, FrigateRoleType::Enum role)
    {
        EntityList found;
        owned.GetOwnedFrigatesWithRole(role, found);
        std::vector<Entity*> frigates;
        for (EntityList::ConstIterator i = found.Begin(); i != found.End(); ++i)
        {
            frigates.push_back(*i);
        }
        return frigates;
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
        // Creating and flushing do not count by themselves: the two built frigates expected below
        // come from these calls.
        PlayerStats::CountCreatedEntity(Players(), *pEntity);
    }
    // The killer belongs to the same player as the victim, so the loss and the kill land in the
    // same statistics: current falls from 2 to 1, killed rises to 1, and built stays 2.
    PlayerStats::CountDestroyedEntity(Players(), *pSecond, pShip);
    const PlayerStats& stats = PlayerAt(1).GetPlayerStats();
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::FrigateHeavy), 2);
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Current, PlayerEntityCountType::FrigateHeavy), 1);
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Killed, PlayerEntityCountType::FrigateHeavy), 1);
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::AllFrigates), 2);

    // Counting a frigate as destroyed does not remove it. Once it is released and flushed, the
    // recalculation sums one heavy frigate, 3.5, where two would give 7.
    m_Galaxy.ReleaseEntity(pSecond);
    m_Galaxy.FlushReleasedEntities();
    PlayerAt(1).RecalculateShipSlots();
    EXPECT_EQ(PlayerAt(1).GetShipSlots().supplySlotsUsedByFrigates, 3.5f);
    EXPECT_EQ(PlayerAt(1).GetUsedCapitalShipSlots(UISimulationContext::Simulation), 1);
    EXPECT_EQ(PlayerAt(0).GetShipSlots().supplySlotsUsedByFrigates, 0.0f);
}

// The highest prices and supply cost are the component-wise largest of everything the race builds.
TEST_F(PlayerFrigateCountsTest, TheHighestPricesComeFromEveryBuildPage)
{
    IPlayer& player = PlayerAt(0);
    player.UpdateHighestPrices();
    // Credits are the larger of 50 and 100, metal of 80 and 40, crystal of 5 and 0, so the
    // expected price belongs to no single frigate.
    const Price expected(100, 80, 5);
    for (const Price* pPrice : {&player.GetHighestPurchasePrice(), &player.GetHighestFrigatePrice()})
    {
        EXPECT_EQ(pPrice->credits, expected.credits);
        EXPECT_EQ(pPrice->metal, expected.metal);
        EXPECT_EQ(pPrice->crystal, expected.crystal);
    }
    EXPECT_EQ(player.GetHighestFrigateSlotCost(), 3.5f);
    EXPECT_EQ(player.GetHighestModuleSlotCost(0), 0.0f);
}

// The race's role groups hold each frigate under every role it lists, and a player's frigates of a
// role are those it owns now, in the order it came to own them.
TEST_F(PlayerFrigateCountsTest, OwnedFrigatesAreFoundByRole)
{
    const PlayerDefEntities& race = PlayerAt(1).GetDef().entities;
    ASSERT_EQ(race.GetFrigatesOfRole(FrigateRoleType::AntiModule).Size(), 1);
    EXPECT_STREQ(race.GetFrigatesOfRole(FrigateRoleType::AntiModule)[0].GetText(), L"TestHeavy");
    EXPECT_EQ(race.GetFrigatesOfRole(FrigateRoleType::Heavy).Size(), 1);
    // A role that no frigate lists gives an empty group.
    EXPECT_EQ(race.GetFrigatesOfRole(FrigateRoleType::Scout).Size(), 0);

    Entity* pFirstHeavy = CreateOwned(L"TestHeavy", 1);
    Entity* pLight = CreateOwned(L"TestLight", 1);
    // Created between player 1's two heavy frigates, so it would show up in the middle of the
    // lists if ownership were ignored, and its later place at the end can't come from creation
    // order.
    Entity* pOtherPlayers = CreateOwned(L"TestHeavy", 0);
    Entity* pSecondHeavy = CreateOwned(L"TestHeavy", 1);
    m_Galaxy.FlushCreatedEntities();
    const PlayerEntities& owned = PlayerAt(1);
    const struct
    {
        FrigateRoleType::Enum role;
        std::vector<Entity*> frigates;
    } cases[] = {
        {FrigateRoleType::Heavy, {pFirstHeavy, pSecondHeavy}},
        {FrigateRoleType::AntiModule, {pFirstHeavy, pSecondHeavy}},
        {FrigateRoleType::Light, {pLight}},
        {FrigateRoleType::Scout, {}},
        {FrigateRoleType::Invalid, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(FrigatesWithRole(owned, c.role), c.frigates);
    }
    // A captured frigate joins its new owner's role list at the end.
    SetOwner(*pOtherPlayers, 1);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(FrigatesWithRole(owned, FrigateRoleType::Heavy),
              (std::vector<Entity*>{pFirstHeavy, pSecondHeavy, pOtherPlayers}));
    EXPECT_EQ(owned.GetNumFrigateRequestsOfRole(FrigateRoleType::Heavy), 0);
}

} // namespace
} // namespace Yarv
