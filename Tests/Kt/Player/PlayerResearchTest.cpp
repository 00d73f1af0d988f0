#include "Kt/Player/PlayerResearch.h"
#include "Kt/Command/Types/AddResearchUpgradeCommand.h"
#include "Kt/Command/Types/RemoveResearchUpgradeCommand.h"
#include "Kt/Entity/EntityDef.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;
using Status = IResearchSubject::UpgradeStatus;
constexpr UISimulationContext SIMULATION = UISimulationContext::Simulation;

// Player 0 with the fixture's research: armor (combat, tier 0, three levels of 10 s, 100 credits
// and 10 metal plus 50 credits a level), weapons (combat, tier 1, after two levels of armor),
// pacts, colonizing ice and a relic. Research times are at most 10 s, shortened by the game's pace.
class PlayerResearchTest : public Testing::PlayerSystemTest
{
protected:
    void SetUp() override
    {
        PlayerSystemTest::SetUp();
        GiveResearch(0);
        Give(0, 1000, 100, 0);
    }

    IResearchSubject& Armor() { return SubjectOf(0, L"TestArmor"); }
    IResearchSubject& Weapons() { return SubjectOf(0, L"TestWeapons"); }
    PlayerResearch& Research() { return PlayerAt(0); }

    // Combat labs: the given number finished and the number under construction.
    void SetCombatLabs(int finished, int building)
    {
        PlayerResearch::ModuleCounts built{};
        PlayerResearch::ModuleCounts all{};
        built[PlanetModuleRoleType::RESEARCHCOMBAT] = finished;
        all[PlanetModuleRoleType::RESEARCHCOMBAT] = finished + building;
        Research().UpdateFieldTiers(built, all);
    }

    static int QueueLength(const PlayerResearch& research, ResearchField::Enum field)
    {
        return research.GetQueue(field).Size();
    }
};

TEST_F(PlayerResearchTest, SubjectsAreCreatedOwnedAndInRaceOrder)
{
    const EntityList& subjects = Research().GetResearchSubjects();
    ASSERT_EQ(subjects.Size(), 5);
    EXPECT_EQ((*subjects.Begin())->GetEntityDef()->GetName(), EntityDefName(L"TestRelic"));
    EXPECT_EQ((*++subjects.Begin())->GetEntityDef()->GetName(), EntityDefName(L"TestArmor"));
    for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End(); ++i)
    {
        EXPECT_EQ((*i)->GetIPlayerOwnedPtr()->GetPlayerIndex(), 0);
    }
    EXPECT_EQ(Research().FindSubjectByName(EntityDefName(L"TestNothing")), nullptr);
    // Every player holds the galaxy's artifacts from the start.
    EXPECT_EQ(PlayerAt(1).GetResearchSubjects().Size(), 1);
}

TEST_F(PlayerResearchTest, TheViewsCountFinishedAndQueuedLevels)
{
    // Level 0 still gives the base value; a queued level shows only in the future view.
    EXPECT_FLOAT_EQ(Research().GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots), 10.0f);
    ASSERT_TRUE(Armor().BuyUpgrade(true));
    EXPECT_FLOAT_EQ(Research().GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots), 10.0f);
    EXPECT_FLOAT_EQ(Research().GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots, true), 15.0f);
    // A weapon entry without a class adds to every class.
    EXPECT_FLOAT_EQ(Research().GetWeaponAdjustment(WeaponClassType::Invalid,
                                                   ResearchFloatModifierType::WeaponDamageAdjustment, true),
                    0.1f);
    Armor().CompleteLevel();
    EXPECT_FLOAT_EQ(Research().GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots), 15.0f);
    EXPECT_FLOAT_EQ(Research().GetWeaponAdjustment(static_cast<WeaponClassType::Enum>(0),
                                                   ResearchFloatModifierType::WeaponDamageAdjustment),
                    0.1f);

    // Switches: a planet type is colonizable unless a subject that links it is not yet researched,
    // and pacts open only with their research.
    EXPECT_FALSE(Research().IsPlanetTypeColonizable(ResearchPlanetType::Ice));
    EXPECT_TRUE(Research().IsPlanetTypeColonizable(ResearchPlanetType::Terran));
    EXPECT_FALSE(Research().IsPactUnlocked(AllianceType::MetalPact));
    EXPECT_FALSE(Research().GetResearchBoolModifier(ResearchBoolModifierType::AllowTradeAlliances));
    SubjectOf(0, L"TestColonizeIce").SetToMaxLevel(true);
    SubjectOf(0, L"TestPacts").SetToMaxLevel(true);
    Research().RebuildDerived();
    EXPECT_TRUE(Research().IsPlanetTypeColonizable(ResearchPlanetType::Ice));
    EXPECT_TRUE(Research().IsPactUnlocked(AllianceType::MetalPact));
    EXPECT_TRUE(Research().IsPactUnlocked(AllianceType::ResearchPact));
    EXPECT_FALSE(Research().IsPactUnlocked(AllianceType::ArmorPact));
    EXPECT_TRUE(Research().GetResearchBoolModifier(ResearchBoolModifierType::AllowTradeAlliances));

    // A relic works only while it is held, and stays held while one copy is left.
    IResearchSubject& relic = SubjectOf(0, L"TestRelic");
    EXPECT_EQ(relic.GetUpgradeStatus(false, false, SIMULATION), Status::ARTIFACT_NOT_OWNED);
    relic.OnArtifactOwnershipChanged(true);
    relic.OnArtifactOwnershipChanged(true);
    relic.OnArtifactOwnershipChanged(false);
    Research().RebuildDerived();
    EXPECT_EQ(relic.GetWorkingLevel(), 1);
    EXPECT_FLOAT_EQ(Research().GetResearchFloatModifier(ResearchFloatModifierType::TradeGoodsValueAdjustment), 0.5f);
}

TEST_F(PlayerResearchTest, PrerequisitesMetAndUnmet)
{
    const ResearchPrerequisites& needs = Weapons().GetDefinition().prerequisites;
    ASSERT_EQ(needs.Size(), 1);
    SetCombatLabs(5, 0);
    struct Case
    {
        int finished;
        int queued;
        bool isMet;
        bool isMetWithQueued;
    };
    const Case cases[] = {{0, 0, false, false}, {0, 2, false, true}, {1, 1, false, true}, {2, 0, true, true}};
    for (const Case& c : cases)
    {
        // A fresh player for each case: its armor finished and queued as the case says.
        PlayerAt(3).DestroyResearchSubjects();
        GiveResearch(3);
        Give(3, 1000, 100, 0);
        PlayerAt(3).UpdateFieldTiers(PlayerResearch::ModuleCounts{}, PlayerResearch::ModuleCounts{});
        IResearchSubject& armor = SubjectOf(3, L"TestArmor");
        for (int i = 0; i < c.finished; ++i)
        {
            ASSERT_TRUE(armor.BuyUpgrade(false));
        }
        for (int i = 0; i < c.queued; ++i)
        {
            ASSERT_TRUE(armor.BuyUpgrade(true));
        }
        EXPECT_EQ(PlayerAt(3).ArePrerequisitesMet(needs, false, false), c.isMet) << c.finished << "+" << c.queued;
        EXPECT_EQ(PlayerAt(3).ArePrerequisitesMet(needs, false, true), c.isMetWithQueued)
            << c.finished << "+" << c.queued;
        EXPECT_EQ(PlayerAt(3).FindFirstUnmetPrerequisite(needs) == nullptr, c.isMetWithQueued);
    }
    // A subject the player does not have is never met; no prerequisites always are.
    ResearchPrerequisites unknown;
    ResearchPrerequisite missing;
    missing.subject = EntityDefName(L"TestNothing");
    missing.level = 1;
    unknown.Add(missing);
    EXPECT_FALSE(Research().ArePrerequisitesMet(unknown, false, true));
    EXPECT_TRUE(Research().ArePrerequisitesMet(ResearchPrerequisites(), false, false));
    // The purchase itself asks the same question.
    EXPECT_EQ(Weapons().GetUpgradeStatus(false, false, SIMULATION), Status::PREREQUISITES_NOT_MET);
}

TEST_F(PlayerResearchTest, LabTiersFollowTheLabsAndGateTheResearch)
{
    const auto& labs = g_GameplayConstantsSystem.GetResearchData().tierLabCount;
    ASSERT_EQ(labs[0], 0);
    ASSERT_EQ(labs[1], 1);
    ASSERT_EQ(labs[4], 4);
    ASSERT_EQ(labs[5], 5);
    SetCombatLabs(4, 1);
    EXPECT_EQ(Research().GetCurrentTier(ResearchField::Combat), 4);
    EXPECT_EQ(Research().GetFutureTier(ResearchField::Combat), 5);
    EXPECT_EQ(Research().GetBuiltModuleCount(ResearchField::Defense), 4);
    EXPECT_EQ(Research().GetBuiltAndQueuedModuleCount(ResearchField::Fleet), 5);
    EXPECT_EQ(Research().GetCurrentTier(ResearchField::NonCombat), 0);
    EXPECT_EQ(Research().GetCurrentTier(ResearchField::Artifact), -1);

    // Weapons stand at tier 1: without a lab the purchase is refused even with armor done, with
    // one under construction it may be bought but is not researched until the lab is finished.
    ASSERT_TRUE(Armor().BuyUpgrade(false));
    ASSERT_TRUE(Armor().BuyUpgrade(false));
    SetCombatLabs(0, 0);
    EXPECT_EQ(Weapons().GetUpgradeStatus(false, false, SIMULATION), Status::NEED_MORE_LAB_MODULES);
    SetCombatLabs(0, 1);
    ASSERT_EQ(Weapons().GetUpgradeStatus(false, false, SIMULATION), Status::CAN_BE_UPGRADED);
    ASSERT_TRUE(Weapons().BuyUpgrade(true));
    Research().Update(60.0f);
    EXPECT_EQ(Weapons().GetCurrentLevel(false), 0);
    EXPECT_EQ(QueueLength(Research(), ResearchField::Combat), 1);
    SetCombatLabs(1, 0);
    Research().Update(60.0f);
    EXPECT_EQ(Weapons().GetCurrentLevel(false), 1);
    EXPECT_EQ(QueueLength(Research(), ResearchField::Combat), 0);
}

TEST_F(PlayerResearchTest, QueuedLevelsAreResearchedInTurnAndCancelledWithTheirRefund)
{
    SetCombatLabs(0, 0);
    ASSERT_TRUE(Armor().BuyUpgrade(true)); // level 0: 100 credits, 10 metal
    ASSERT_TRUE(Armor().BuyUpgrade(true)); // level 1: 150 credits, 10 metal
    EXPECT_EQ(Stocks(0).credits, 750.0f);
    EXPECT_EQ(Stocks(0).metal, 80.0f);
    EXPECT_EQ(QueueLength(Research(), ResearchField::Combat), 2);
    EXPECT_EQ(Armor().GetQueuedLevels(SIMULATION), 2);

    // Cancelling one of two refunds the last level's price whole.
    ASSERT_TRUE(Armor().CancelUpgrade());
    EXPECT_EQ(Stocks(0).credits, 900.0f);
    EXPECT_EQ(Stocks(0).metal, 90.0f);
    EXPECT_EQ(QueueLength(Research(), ResearchField::Combat), 1);

    // Cancelling the level in work refunds the part not yet researched, and the salvage of the rest.
    const float levelTime = Armor().GetLevelUpgradeTime(0);
    ASSERT_GT(levelTime, 1.0f);
    g_TimeSystem.SetGameTime(500, 5.0);
    Research().Update(levelTime * 0.5f);
    // Progress is shown one update behind, blending towards the last update's value.
    EXPECT_FLOAT_EQ(Armor().GetUpgradeProgress(), 0.0f);
    g_TimeSystem.SetGameTime(1000, 10.0);
    ASSERT_FLOAT_EQ(Armor().GetUpgradeProgress(), 0.5f);
    const float salvage = g_GameplayConstantsSystem.GetEconomyData().defaultSalvageRefundPercent;
    ASSERT_TRUE(Armor().CancelUpgrade());
    EXPECT_FLOAT_EQ(Stocks(0).credits, 900.0f + 50.0f + 50.0f * salvage);
    EXPECT_FLOAT_EQ(Stocks(0).metal, 90.0f + 5.0f + 5.0f * salvage);
    EXPECT_EQ(QueueLength(Research(), ResearchField::Combat), 0);
    EXPECT_EQ(Armor().GetCurrentLevel(false), 0);

    // Nothing queued: nothing to cancel, nothing moves.
    const Price before = Stocks(0);
    EXPECT_FALSE(Armor().CancelUpgrade());
    EXPECT_EQ(Stocks(0).credits, before.credits);

    // Two levels in a row: each takes its research time, the queue empties level by level.
    ASSERT_TRUE(Armor().BuyUpgrade(true));
    ASSERT_TRUE(Armor().BuyUpgrade(true));
    Research().Update(10.0f);
    EXPECT_EQ(Armor().GetCurrentLevel(false), 1);
    EXPECT_EQ(QueueLength(Research(), ResearchField::Combat), 1);
    Research().Update(10.0f);
    EXPECT_EQ(Armor().GetCurrentLevel(false), 2);
    EXPECT_EQ(QueueLength(Research(), ResearchField::Combat), 0);
    EXPECT_FLOAT_EQ(Research().GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots), 20.0f);
    // The statistics count the two combat levels done.
    EXPECT_EQ(
        PlayerAt(0).GetPlayerStats().GetMiscStat(PlayerStats::RESEARCH_UPGRADES_DONE_STAT + ResearchField::Combat),
        2.0f);
}

TEST_F(PlayerResearchTest, APurchaseThatCannotBePaidChangesNothing)
{
    SetCombatLabs(0, 0);
    PlayerAt(0).AddResource(ResourceType::Credits, -950.0f, ResourceChangeContext::GainedFromDebug);
    EXPECT_EQ(Armor().GetUpgradeStatus(false, false, SIMULATION), Status::CANNOT_AFFORD);
    {
        ExpectedReports refused;
        EXPECT_FALSE(Armor().BuyUpgrade(true));
        EXPECT_EQ(refused.GetCount(), 1);
    }
    EXPECT_EQ(Stocks(0).credits, 50.0f);
    EXPECT_EQ(Armor().GetQueuedLevels(SIMULATION), 0);
    EXPECT_EQ(QueueLength(Research(), ResearchField::Combat), 0);

    // The last level, once queued, is reported as queued until done, then as the maximum.
    Give(0, 5000, 0, 0);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(Armor().BuyUpgrade(true));
    }
    EXPECT_EQ(Armor().GetUpgradeStatus(false, false, SIMULATION), Status::MAX_LEVEL_QUEUED);
    for (int i = 0; i < 3; ++i)
    {
        Research().Update(10.0f);
    }
    EXPECT_EQ(Armor().GetUpgradeStatus(false, false, SIMULATION), Status::ALREADY_MAX_LEVEL);
}

// The research commands buy and cancel levels for their stamped sender only: a payload naming
// another player, or a subject the player does not research, changes nothing.
TEST_F(PlayerResearchTest, ResearchCommandsActOnlyForTheirSender)
{
    SetCombatLabs(0, 0);
    const auto send = [this](bool isAdd, int sender, int named, const wchar_t* subject)
    {
        AddResearchUpgradeCommand add;
        RemoveResearchUpgradeCommand remove;
        ResearchUpgradeCommandBase& command = isAdd ? static_cast<ResearchUpgradeCommandBase&>(add) : remove;
        command.playerIndex = named;
        command.researchSubjectType = subject;
        command.SetSenderPlayerIndex(sender);
        command.Execute(&m_Galaxy);
    };
    const struct
    {
        const char* name;
        bool isAdd;
        int sender;
        int named;
        const wchar_t* subject;
        int queuedAfter;
        float creditsAfter;
    } cases[] = {
        {"a forged buyer", true, 1, 0, L"TestArmor", 0, 1000.0f},
        {"an unknown subject", true, 0, 0, L"NoSuchSubject", 0, 1000.0f},
        {"the sender's own level", true, 0, 0, L"TestArmor", 1, 900.0f},
        {"a forged cancel", false, 1, 0, L"TestArmor", 1, 900.0f},
        {"the sender's own cancel", false, 0, 0, L"TestArmor", 0, 1000.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        send(c.isAdd, c.sender, c.named, c.subject);
        EXPECT_EQ(Armor().GetQueuedLevels(SIMULATION), c.queuedAfter);
        EXPECT_EQ(Stocks(0).credits, c.creditsAfter);
    }
}

// The local player's research commands show at once in its view: the queued level and the price
// taken when a level is bought, the level gone and the price back when it is cancelled; the revert
// before each execution leaves the view as the simulation then makes it.
TEST_F(PlayerResearchTest, AResearchCommandSentShowsAtOnceInTheLocalPlayersView)
{
    constexpr UISimulationContext VIEW = UISimulationContext::UI;
    SetCombatLabs(0, 0);
    m_Galaxy.GetPlayerSystem().SetActivePlayerIndex(0);
    AddResearchUpgradeCommand add;
    RemoveResearchUpgradeCommand remove;
    for (ResearchUpgradeCommandBase* pCommand :
         {static_cast<ResearchUpgradeCommandBase*>(&add), static_cast<ResearchUpgradeCommandBase*>(&remove)})
    {
        pCommand->playerIndex = 0;
        pCommand->researchSubjectType = L"TestArmor";
        pCommand->SetSenderPlayerIndex(0);
    }
    const int32_t checkSumBefore = m_Galaxy.GetCheckSum(true);

    add.Predict(&m_Galaxy);
    EXPECT_EQ(Armor().GetQueuedLevels(VIEW), 1);
    EXPECT_EQ(Armor().GetQueuedLevels(SIMULATION), 0);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).credits, 900.0f);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).metal, 90.0f);
    EXPECT_FLOAT_EQ(Stocks(0).credits, 1000.0f);
    EXPECT_EQ(m_Galaxy.GetCheckSum(true), checkSumBefore) << "a prediction never reaches the simulation";
    add.RevertPrediction(&m_Galaxy);
    add.Execute(&m_Galaxy);
    EXPECT_EQ(Armor().GetQueuedLevels(VIEW), 1);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).credits, 900.0f);

    remove.Predict(&m_Galaxy);
    EXPECT_EQ(Armor().GetQueuedLevels(VIEW), 0);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).credits, 1000.0f);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).metal, 100.0f);
    remove.RevertPrediction(&m_Galaxy);
    remove.Execute(&m_Galaxy);
    EXPECT_EQ(Armor().GetQueuedLevels(VIEW), 0);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).credits, 1000.0f);
    EXPECT_EQ(Armor().GetPendingQueuedLevels().GetPendingCount(), 0);

    // A cancel with nothing queued predicts nothing, but keeps its entries balanced.
    remove.Predict(&m_Galaxy);
    EXPECT_EQ(Armor().GetQueuedLevels(VIEW), 0);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).credits, 1000.0f);
    remove.RevertPrediction(&m_Galaxy);
    EXPECT_EQ(Armor().GetPendingQueuedLevels().GetPendingCount(), 0);
    EXPECT_EQ(PlayerAt(0).GetPendingResourceEntries(ResourceType::Credits)->GetPendingCount(), 0);
}

} // namespace
} // namespace Yarv

namespace Yarv
{
namespace
{

// Player 0 with the fixture's research and one more combat subject of tier 1 that works only
// while the tier's labs stand: a level of it gives 100 ship slots.
class LabBoundResearchTest : public Testing::PlayerSystemTest
{
protected:
    void SetUp() override
    {
        std::string text = ResearchSubjectText("Combat", 1, 1, "", "\tNumResearchPrerequisites 0\n",
                                               "researchFloatModifiers 1\n"
                                               "researchModifier\n\tmodifierType \"ShipMaxSlots\"\n"
                                               "\tbaseValue 0.0\n\tperLevelValue 100.0\n");
        const std::string off = "onlyWorksIfTierLabsExist FALSE";
        text.replace(text.find(off), off.size(), "onlyWorksIfTierLabsExist TRUE");
        extraDefinitions.push_back({"TestLabSlots", text});
        PlayerSystemTest::SetUp();
        const EntityDefName names[] = {EntityDefName(L"TestArmor"), EntityDefName(L"TestLabSlots")};
        Research().CreateResearchSubjects(names, 2);
        Give(0, 1000, 100, 0);
    }

    PlayerResearch& Research() { return PlayerAt(0); }

    void SetCombatLabs(int finished)
    {
        PlayerResearch::ModuleCounts built{};
        built[PlanetModuleRoleType::RESEARCHCOMBAT] = finished;
        Research().UpdateFieldTiers(built, built);
    }

    float Slots(bool isQueuedIncluded)
    {
        return Research().GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots, isQueuedIncluded);
    }
};

// The level stops working when the lab goes and works again when it is back, in both views at
// once; and the sums the game plays by are those a loaded game rebuilds from its subjects, so that a
// game saved without the lab goes on alike after the load.
TEST_F(LabBoundResearchTest, ALevelThatNeedsItsLabsWorksOnlyWhileTheyStandAndLoadsAlike)
{
    SetCombatLabs(1);
    IResearchSubject& slots = SubjectOf(0, L"TestLabSlots");
    ASSERT_TRUE(slots.BuyUpgrade(false));
    ASSERT_EQ(slots.GetCurrentLevel(false), 1);
    // The armor's base value is 10.
    EXPECT_FLOAT_EQ(Slots(false), 110.0f);
    EXPECT_FLOAT_EQ(Slots(true), 110.0f);

    SetCombatLabs(0);
    EXPECT_EQ(slots.GetWorkingLevel(), 0);
    EXPECT_FLOAT_EQ(Slots(false), 10.0f);
    EXPECT_FLOAT_EQ(Slots(true), 10.0f);
    const uint32_t played = Research().PlayerResearch::GetCheckSum();

    CopyGalaxy();
    m_OtherGalaxy.RebuildDerivedState();
    const IPlayer& loaded = *m_OtherGalaxy.GetPlayerSystem().GetAnyPlayer(0)->GetIPlayerPtr();
    EXPECT_EQ(loaded.PlayerResearch::GetCheckSum(), played);
    EXPECT_FLOAT_EQ(loaded.GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots), 10.0f);

    // Back without research.
    SetCombatLabs(1);
    EXPECT_FLOAT_EQ(Slots(false), 110.0f);
    EXPECT_FLOAT_EQ(Slots(true), 110.0f);
}

} // namespace
} // namespace Yarv
