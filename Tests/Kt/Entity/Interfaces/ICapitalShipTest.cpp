/*
 * Tests a capital ship's levels: how experience, bought training and research raise them, what
 * each level changes, and how points, prices and refunds follow. The fixture writes small
 * definition texts, hands them to the base fixture, and each test then creates a ship from them
 * and drives it through the ship interface. Expected numbers come from the tables in those texts
 * and from the gameplay constants, so changing either moves the results. The game clock is a
 * global that outlives a single test, so the tests that buy levels set it before the purchase they
 * time.
 */
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Types/CapitalShip.h"
#include "Kt/Player/PlayerRanking.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// A capital ship without abilities: 200 antimatter at level 0 and 20 more per level, and a research
// subject that lets its owner train ships up to level 3. The shipped gameplay constants give the
// experience curve (100, 240, 420 … to leave levels 0, 1, 2), the level prices (300, 425, 550 …)
// and 20 s of training per bought level.
class CapitalShipTest : public Testing::PlayerSystemTest
{
protected:
    // Fills the list of extra definitions first and calls the base SetUp last, because the tests
    // look the definitions up by name as soon as SetUp has returned.
    void SetUp() override
    {
        // A ship with five empty ability slots, so the level, price and experience tests are not
        // touched by abilities.
        extraDefinitions.push_back({"TestBattleship", ShipText()});
        // Slot order matters here: strike is 0, shield 1 and storm 2, and a tie between abilities
        // is settled by the lower slot.
        extraDefinitions.push_back({"TestHero", ShipText({"TestStrike", "TestShield", "TestStorm"})});
        // Levels bought with points: the strike and shield from ship levels 0, 2 and 4, the ultimate
        // storm from 2, 4 and 6.
        extraDefinitions.push_back({"TestStrike", AbilityText(false, 0)});
        extraDefinitions.push_back({"TestShield", AbilityText(false, 0)});
        extraDefinitions.push_back({"TestStorm", AbilityText(true, 2)});
        // A one-level subject whose modifier has no growth per level, so completing it gives
        // exactly 3 as the highest trainable level.
        extraDefinitions.push_back(
            {"TestTraining", ResearchSubjectText("Fleet", 0, 1, "", "\tNumResearchPrerequisites 0\n",
                                                 "researchFloatModifiers 1\n"
                                                 "researchModifier\n\tmodifierType \"CapitalShipMaxTrainableLevel\"\n"
                                                 "\tbaseValue 3.0\n\tperLevelValue 0.0\n")});
        // Carries two modifiers that work as a pair: the experience gained per second, and the cap
        // on the level up to which it is gained. The cap is deliberately fractional, 2.5, so that
        // the rounding down to 2 is tested too.
        extraDefinitions.push_back(
            {"TestVeterans", ResearchSubjectText("Fleet", 0, 1, "", "\tNumResearchPrerequisites 0\n",
                                                 "researchFloatModifiers 2\n"
                                                 "researchModifier\n\tmodifierType \"ExperienceConstantGainRate\"\n"
                                                 "\tbaseValue 10.0\n\tperLevelValue 0.0\n"
                                                 "researchModifier\n\tmodifierType \"ExperienceConstantGainLevelCap\"\n"
                                                 "\tbaseValue 2.5\n\tperLevelValue 0.0\n")});
        PlayerSystemTest::SetUp();
    }

    // Writes an ability of three levels whose required ship level rises by 2 each time. With
    // firstLevelNeeds 2 the lines read 2, 4 and 6. These are level indices, so a requirement of 0
    // is met by a new ship.
    static std::string AbilityText(bool isUltimate, int firstLevelNeeds)
    {
        return std::string("TXT\nentityType \"Ability\"\nisUltimateAbility ") + (isUltimate ? "TRUE" : "FALSE") +
               "\nmaxNumLevels 3\nlevelSourceType \"Intrinsic\"\nminExperienceLevelRequired\n\tLevel:0 " +
               std::to_string(firstLevelNeeds) + "\n\tLevel:1 " + std::to_string(firstLevelNeeds + 2) + "\n\tLevel:2 " +
               std::to_string(firstLevelNeeds + 4) + "\nisAutoCastAvailable TRUE\n";
    }

    // Writes one per-level value as a start and a step. The value at level n is start + n × step,
    // with n counted from 0: hull points 4000 and 300 give 6700 at level 9.
    static std::string Table(const char* label, float start, float step)
    {
        return std::string(label) + "\n\tStartValue " + std::to_string(start) + "\n\tValueIncreasePerLevel " +
               std::to_string(step) + "\n";
    }

    // Builds a complete capital ship definition; only the ability names vary. Several tests depend
    // on the exact numbers, so a changed table value here must be followed into their
    // expectations.
    static std::string ShipText(const std::vector<std::string>& abilities = {})
    {
        std::string text = "TXT\nentityType \"CapitalShip\"\n";
        // Five ability lines are written whatever the number of names given; slots past the end of
        // the list get an empty name, and names past the fifth are ignored.
        for (int slot = 0; slot < 5; ++slot)
        {
            const std::string name = slot < static_cast<int>(abilities.size()) ? abilities[slot] : "";
            text += "ability:" + std::to_string(slot) + " \"" + name + "\"\n";
        }
        text += "mainViewIcon \"\"\nbasePrice\n\tcredits 1800.0\n\tmetal 500.0\n\tcrystal 150.0\n"
                "slotCount 50.0\nBuildTime 90.0\n";
        text += Table("MaxHullPoints", 4000.0f, 300.0f) + Table("MaxShieldPoints", 1500.0f, 120.0f) +
                Table("HullPointRestoreRate", 10.0f, 1.0f) + Table("ShieldPointRestoreRate", 15.0f, 1.0f) +
                Table("ArmorPointsFromExperience", 6.0f, 0.5f) + Table("maxMitigation", 0.4f, 0.02f) +
                Table("MaxAntiMatter", 200.0f, 20.0f) + Table("AntiMatterRestoreRate", 2.0f, 0.2f) +
                Table("CultureProtectRate", 0.5f, 0.05f);
        text += "NameStringID \"IDS_TEST_BATTLESHIP\"\nDescriptionStringID \"\"\npicture \"\"\n"
                "Prerequisites\n\tNumResearchPrerequisites 0\nroleType \"COLONY\"\n"
                "statCountType \"CapitalShipBattleship\"\nExhaustParticleSystemName \"\"\nExplosionName \"\"\n";
        // The command points decide the number of squads, rounded down: 2 + 0.34 per level stays
        // at 2 up to level 2 (2.68) and reaches 3 at level 3 (3.02).
        text += Table("CommandPoints", 2.0f, 0.34f) + Table("weaponCooldownDecreasePerc", 0.0f, 0.02f) +
                Table("weaponDamageIncreasePerc", 0.0f, 0.03f);
        text += "HyperspaceChargingSoundID \"\"\nHyperspaceTravelSoundID \"\"\nEngineSoundID \"\"\n";
        return text;
    }

    // A ship of player 0 as it leaves its factory.
    ICapitalShip& BuildShip()
    {
        Entity* pShip = m_Galaxy.CreateEntity(EntityDefName(L"TestBattleship"));
        EXPECT_NE(pShip, nullptr);
        m_Galaxy.FlushCreatedEntities();
        // Gives the ship to player 0 with its first ability point and full antimatter. The created
        // entities are flushed before this step.
        pShip->GetICapitalShipPtr()->InitializeBuiltShip(0);
        return *pShip->GetICapitalShipPtr();
    }

    // Gives player 0 the training subject at its highest level, then checks that the modifier
    // really arrived. Tests that buy levels call it before the first purchase, since the modifier
    // sets how far ships may be trained.
    void AllowTraining()
    {
        const EntityDefName names[] = {EntityDefName(L"TestTraining")};
        PlayerAt(0).CreateResearchSubjects(names, 1);
        SubjectOf(0, L"TestTraining").SetToMaxLevel(true);
        ASSERT_EQ(PlayerAt(0).GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipMaxTrainableLevel), 3.0f);
    }

    // Sets the clock's two forms together, the whole count at 100 a second and the seconds
    // themselves, so they agree: 110 s gives 11000 and 110.0. Training progress follows this time,
    // and nothing advances it between calls.
    static void SetSeconds(double seconds) { g_TimeSystem.SetGameTime(static_cast<int>(seconds * 100.0), seconds); }

    // Tests compare this with a value taken after Give, so they do not depend on what the player
    // held before.
    float Credits() { return Stocks(0).credits; }
};

TEST_F(CapitalShipTest, TheDefinitionIsReadWholeAndGivesValuesByLevel)
{
    const EntityDef* pDef = m_EntitySystem.GetEntityDef(EntityDefName(L"TestBattleship"));
    ASSERT_NE(pDef, nullptr);
    const CapitalShipDef& def = static_cast<const CapitalShipDef&>(*pDef);
    EXPECT_EQ(def.capitalShipDef.basePrice.credits, 1800.0f);
    EXPECT_EQ(def.capitalShipDef.slotCount, 50.0f);
    EXPECT_EQ(def.capitalShipDef.roleType, CapitalShipRoleType::COLONY);
    EXPECT_EQ(def.capitalShipDef.statCountType, PlayerEntityCountType::CapitalShipBattleship);
    EXPECT_EQ(def.capitalShipDef.maxHullPoints.GetValue(0), 4000.0f);
    EXPECT_EQ(def.capitalShipDef.maxHullPoints.GetValue(9), 6700.0f);
    // 0.5 + 2 × 0.05.
    EXPECT_EQ(def.capitalShipDef.cultureProtectRate.GetValue(2), 0.6f);
    EXPECT_EQ(def.weaponDamageIncreasePerc.GetValue(0), 0.0f);

    ICapitalShip& ship = BuildShip();
    CapitalShip& entity = static_cast<CapitalShip&>(*ship.GetOwner());
    EXPECT_EQ(entity.GetBaseMaxSquads(), 2);
    EXPECT_EQ(entity.GetBaseMaxAntiMatter(), 200.0f);
    ship.SetExperienceLevel(3, false);
    EXPECT_EQ(entity.GetBaseMaxSquads(), 3); // floor(2 + 3 × 0.34)
    // 200 + 3 × 20; the entity's maximum follows the ship's level at once.
    EXPECT_EQ(entity.GetBaseMaxAntiMatter(), 260.0f);
}

TEST_F(CapitalShipTest, ANewShipStartsAtLevelZeroWithOnePointAndFullAntiMatter)
{
    ICapitalShip& ship = BuildShip();
    EXPECT_EQ(ship.GetExperienceLevel(), 0);
    EXPECT_EQ(ship.GetDisplayedExperienceLevel(), 1);
    EXPECT_EQ(ship.GetUnspentAbilityPoints(UISimulationContext::Simulation), 1);
    EXPECT_EQ(ship.GetOwner()->GetIAntiMatterPoolPtr()->GetCurrentAntiMatter(), 200.0f);
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(ship.GetOwner()), 0);
}

// The capital ship ranking sums the level indices (not the displayed levels) of the owned ships.
TEST_F(CapitalShipTest, TheCapitalShipRankingSumsTheOwnedShipsLevelIndices)
{
    const Entity& player = *PlayerAt(0).GetOwner();
    EXPECT_EQ(PlayerRankingUpdate::ComputeValue(PlayerRankingType::CapitalShip, player, 0, 0), 0.0f);
    BuildShip().SetExperienceLevel(3, false);
    BuildShip();
    BuildShip().SetExperienceLevel(2, false);
    // The indices 3, 0 and 2 add up to 5; displayed levels would have given 8. The ship left at
    // level 0 therefore adds nothing.
    EXPECT_EQ(PlayerRankingUpdate::ComputeValue(PlayerRankingType::CapitalShip, player, 0, 0), 5.0f);
}

TEST_F(CapitalShipTest, ExperienceRaisesLevelsAndPointsUpToTheLast)
{
    ICapitalShip& ship = BuildShip();
    ship.GetOwner()->GetIAntiMatterPoolPtr()->RemoveAntiMatter(100.0f); // half full
    IDamage& damage = *ship.GetOwner()->GetIDamagePtr();
    ASSERT_EQ(damage.GetCurrentHullPoints(), 4000.0f);
    damage.SetCurrentHullPoints(1000.0f);
    damage.SetCurrentShieldPoints(750.0f);
    // The price of the next level falls as experience gathers towards it.
    ship.AddExperience(50.0f);
    // Half of the 100 points to level 1 are gathered, so half of the price of 300 remains. The
    // level after it has no progress yet and keeps its full 425.
    EXPECT_EQ(ship.GetLevelPurchasePrice(0), 150.0f);
    EXPECT_EQ(ship.GetLevelPurchasePrice(1), 425.0f);

    // 250 crosses 100 and 240: two levels and two points at once.
    ship.AddExperience(200.0f);
    EXPECT_EQ(ship.GetExperienceLevel(), 2);
    EXPECT_EQ(ship.GetUnspentAbilityPoints(UISimulationContext::Simulation), 3);
    // This statistic holds the experience gained, here 50 + 200.
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(20), 250.0f);
    // The antimatter stays half of the larger maximum, the hull a quarter and the shields half of theirs.
    EXPECT_EQ(ship.GetOwner()->GetIAntiMatterPoolPtr()->GetCurrentAntiMatter(), 120.0f);
    EXPECT_EQ(damage.GetCurrentHullPoints(), 1150.0f);
    EXPECT_EQ(damage.GetCurrentShieldPoints(), 870.0f);

    // At the last level experience is neither added nor counted.
    ship.SetExperienceLevel(9, false);
    const float points = ship.GetExperiencePoints();
    ship.AddExperience(1000.0f);
    EXPECT_EQ(ship.GetExperienceLevel(), 9);
    EXPECT_EQ(ship.GetExperiencePoints(), points);
    // The first point and one for each of nine levels. Setting the level directly grants points as
    // well, but the experience statistic below stays at 250.
    EXPECT_EQ(ship.GetUnspentAbilityPoints(UISimulationContext::Simulation), 10);
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(20), 250.0f);
}

TEST_F(CapitalShipTest, OwnedShipsTakeTheirSupplyAndGainConstantExperienceBelowTheCappedLevel)
{
    ICapitalShip& ship = BuildShip();
    // The slot counts are recalculated before they are read; the supply used is the definition's
    // slotCount of 50.
    PlayerAt(0).RecalculateShipSlots();
    EXPECT_EQ(PlayerAt(0).GetShipSlots().usedCapitalShipSlots, 1);
    EXPECT_EQ(PlayerAt(0).GetShipSlots().supplySlotsUsedByCapitalShips, 50.0f);

    const EntityDefName names[] = {EntityDefName(L"TestVeterans")};
    PlayerAt(0).CreateResearchSubjects(names, 1);
    SubjectOf(0, L"TestVeterans").SetToMaxLevel(true);
    // 10 a second while the ship shows a level below floor(2.5) = 2.
    PlayerAt(0).PlayerResearch::Update(5.0f);
    EXPECT_EQ(ship.GetExperiencePoints(), 50.0f);
    PlayerAt(0).PlayerResearch::Update(6.0f);
    // 50 + 60 = 110 passes the 100 needed for level index 1, which is displayed as 2. That is no
    // longer below the cap of 2, so the next 10 s add nothing.
    EXPECT_EQ(ship.GetExperienceLevel(), 1);
    EXPECT_EQ(ship.GetExperiencePoints(), 110.0f);
    PlayerAt(0).PlayerResearch::Update(10.0f);
    EXPECT_EQ(ship.GetExperiencePoints(), 110.0f);
}

TEST_F(CapitalShipTest, PointsSpentWithoutThePlayerGoToAnUltimateFirstThenToTheHighestLevel)
{
    Entity* pEntity = m_Galaxy.CreateEntity(EntityDefName(L"TestHero"));
    ASSERT_NE(pEntity, nullptr);
    m_Galaxy.FlushCreatedEntities();
    ICapitalShip& ship = *pEntity->GetICapitalShipPtr();
    ship.InitializeBuiltShip(0);
    const IAbilityContainer& abilities = *pEntity->GetIAbilityContainerPtr();
    auto ability = [&abilities](int slot) -> IAbility& { return *abilities.GetAbility(slot)->GetIAbilityPtr(); };
    // An unlearned ability has level -1 and the first learned level is 0, so a result of 0 means
    // that a point was spent.
    auto level = [&ability](int slot) { return ability(slot).GetLevel(UISimulationContext::Simulation); };
    ASSERT_EQ(level(0), -1);

    // At level 0 the storm cannot rise; strike and shield tie unlearned: the lower slot, learned and
    // cast by itself on a player's ship.
    ship.SpendAbilityPointAutomatically(true);
    EXPECT_EQ(level(0), 0);
    EXPECT_EQ(level(1), -1);
    EXPECT_TRUE(ability(0).IsAutoCastEnabled(UISimulationContext::Simulation));
    // No point left: nothing changes.
    ship.SpendAbilityPointAutomatically(true);
    EXPECT_EQ(level(1), -1);

    // Level 2 brings two points: the storm first, then (its next level needs 4) the strike, higher
    // than the unlearned shield. A computer player's ship leaves the casting switch alone.
    ship.SetExperienceLevel(2, false);
    ship.SpendAbilityPointAutomatically(false);
    EXPECT_EQ(level(2), 0);
    EXPECT_FALSE(ability(2).IsAutoCastEnabled(UISimulationContext::Simulation));
    ship.SpendAbilityPointAutomatically(false);
    EXPECT_EQ(level(0), 1);
    EXPECT_EQ(level(1), -1);
    EXPECT_EQ(level(2), 0);
    // Three points were granted in total, one at the start and two by level 2, and three were
    // spent: two on the strike and one on the storm.
    EXPECT_EQ(ship.GetUnspentAbilityPoints(UISimulationContext::Simulation), 0);
}

TEST_F(CapitalShipTest, BoughtLevelsTrainCancelAndRefund)
{
    AllowTraining();
    Give(0, 1000.0f, 0.0f, 0.0f);
    const float start = Credits();
    SetSeconds(100.0);
    ICapitalShip& ship = BuildShip();
    ASSERT_TRUE(ship.CanPurchaseNextLevel(false, UISimulationContext::Simulation));
    ship.ChangeQueuedPurchasedLevel(true);
    EXPECT_EQ(Credits(), start - 300.0f);

    // Cancelling the only level halfway through its 20 s gives back the unused half and the
    // salvage share (40 %) of the used half: 150 + 60.
    SetSeconds(110.0);
    // 10 s of the 20 s have passed since the purchase at 100.
    EXPECT_EQ(ship.GetPurchaseProgress(), 0.5f);
    ship.ChangeQueuedPurchasedLevel(false);
    // 300 paid less 210 returned leaves a net cost of 90, which the later sums carry along.
    EXPECT_EQ(Credits(), start - 90.0f);
    EXPECT_EQ(ship.GetQueuedPurchasedLevels(UISimulationContext::Simulation), 0);

    // Of two bought levels, cancelling the second gives its whole price back.
    ship.ChangeQueuedPurchasedLevel(true);
    ship.ChangeQueuedPurchasedLevel(true);
    EXPECT_EQ(Credits(), start - 90.0f - 300.0f - 425.0f);
    // Cancelling takes the level bought last. The first stays in training, so its start at 110 is
    // undisturbed and it is due at 130.
    ship.ChangeQueuedPurchasedLevel(false);
    EXPECT_EQ(Credits(), start - 90.0f - 300.0f);

    // The first finishes after its training time, counted as a bought level.
    SetSeconds(125.0);
    // Only 15 s have passed. Training is completed by PeriodicUpdate, not by the clock alone, so
    // each time change is followed by a call.
    ship.PeriodicUpdate();
    EXPECT_EQ(ship.GetExperienceLevel(), 0);
    SetSeconds(130.0);
    ship.PeriodicUpdate();
    EXPECT_EQ(ship.GetExperienceLevel(), 1);
    // A bought level lifts the experience to the threshold of that level, 100, so points and level
    // stay consistent.
    EXPECT_EQ(ship.GetExperiencePoints(), 100.0f);
    EXPECT_EQ(ship.GetQueuedPurchasedLevels(UISimulationContext::Simulation), 0);
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(21), 1.0f);
    EXPECT_EQ(ship.GetUnspentAbilityPoints(UISimulationContext::Simulation), 2);

    // Up to the trainable level 3 only, counting the queue.
    Give(0, 1000.0f, 0.0f, 0.0f);
    ship.ChangeQueuedPurchasedLevel(true);
    // Level 1 and one queued make 2, still below 3; the second purchase makes 3 and reaches the
    // limit.
    EXPECT_TRUE(ship.CanPurchaseNextLevel(false, UISimulationContext::Simulation));
    ship.ChangeQueuedPurchasedLevel(true);
    EXPECT_FALSE(ship.CanPurchaseNextLevel(false, UISimulationContext::Simulation));
}

TEST_F(CapitalShipTest, ALevelFromExperienceConsumesTheQueuedPurchaseAndRefundsItsRest)
{
    AllowTraining();
    Give(0, 1000.0f, 0.0f, 0.0f);
    const float start = Credits();
    SetSeconds(0.0);
    ICapitalShip& ship = BuildShip();
    ship.ChangeQueuedPurchasedLevel(true);
    SetSeconds(5.0);
    // Exactly the threshold is enough to gain the level. The level in training is the one just
    // reached by experience, so its purchase is taken out of the queue.
    ship.AddExperience(100.0f);
    EXPECT_EQ(ship.GetExperienceLevel(), 1);
    EXPECT_EQ(ship.GetQueuedPurchasedLevels(UISimulationContext::Simulation), 0);
    // A quarter was used: the level's price before the experience (300) comes back at that rate,
    // 0.75 × 300 + 0.25 × 0.4 × 300.
    EXPECT_FLOAT_EQ(Credits(), start - 300.0f + 255.0f);
}

TEST_F(CapitalShipTest, LevelsAndPointsAreSavedLoadedAndSummed)
{
    AllowTraining();
    Give(0, 1000.0f, 0.0f, 0.0f);
    SetSeconds(50.0);
    ICapitalShip& ship = BuildShip();
    // 130 points give level 1 with 30 towards the next and a second ability point, so the saved
    // values differ from those of a new ship.
    ship.AddExperience(130.0f);
    ship.ChangeQueuedPurchasedLevel(true);
    ship.ToggleAutoSpendAbilityPoints();
    ship.SetIsKing(true);
    // Moves the clock 7 s past the purchase, so that the training is saved while under way.
    SetSeconds(57.0);

    Testing::ArchiveFile file;
    ship.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    // The archive is closed before its text is read back.
    file.Close();
    const std::string body = file.GetBody();
    for (const char* key :
         {"ExperiencePoints", "ExperienceLevel 1", "UnspentAbilityPoints 2", "QueuedPurchasedLevels 1",
          "PurchaseNextLevelTimer", "m_isKing TRUE", "m_IsAutoSpendAbilityPointsEnabled TRUE"})
    {
        EXPECT_NE(body.find(key), std::string::npos) << key;
    }

    Entity* pCopy = m_Galaxy.CreateEntity(EntityDefName(L"TestBattleship"));
    ASSERT_NE(pCopy, nullptr);
    // The checksums must differ before the load; otherwise their equality afterwards would not
    // show that Load brought the state over.
    EXPECT_NE(pCopy->GetICapitalShipPtr()->GetCheckSum(), ship.GetCheckSum());
    FileArchive* pIn = file.OpenForRead();
    ASSERT_NE(pIn, nullptr);
    pCopy->GetICapitalShipPtr()->Load(*pIn);
    EXPECT_FALSE(pIn->HasFailed());
    EXPECT_EQ(pCopy->GetICapitalShipPtr()->GetCheckSum(), ship.GetCheckSum());
    EXPECT_EQ(pCopy->GetICapitalShipPtr()->GetExperienceLevel(), 1);
    // 7 s of 20 s. The clock still stands at 57, so the copy gets the same progress only if the
    // start time of 50 was restored.
    EXPECT_EQ(pCopy->GetICapitalShipPtr()->GetPurchaseProgress(), 0.35f);
}

// The last level index is 9, so a saved 12 must be refused. Load reports this through the
// archive's failure flag, which the caller has to ask for.
TEST_F(CapitalShipTest, ASavedLevelOutsideTheTableFailsTheLoad)
{
    ICapitalShip& ship = BuildShip();
    Testing::ArchiveFile file;
    // Written by hand with the same keys that a saved ship has, so that the load gets as far as
    // the level.
    file.SetBody("ExperiencePoints 0.0\nExperienceLevel 12\nUnspentAbilityPoints 0\nQueuedPurchasedLevels 0\n"
                 "PurchaseNextLevelTimer\n\tIsValid TRUE\n\tStartTime 0.0\nm_isKing FALSE\n"
                 "m_IsAutoSpendAbilityPointsEnabled FALSE\n");
    FileArchive* pIn = file.OpenForRead();
    ASSERT_NE(pIn, nullptr);
    ship.Load(*pIn);
    EXPECT_TRUE(pIn->HasFailed());
}

} // namespace
} // namespace Yarv
