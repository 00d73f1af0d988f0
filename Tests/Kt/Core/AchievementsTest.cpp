/*
 * Checks how achievements are earned, announced and saved, by driving a real Achievements object
 * against a small started galaxy. The fixture writes a definition with low thresholds next to
 * copies of the shipped event data and strings, and itself serves as the environment that
 * Achievements asks about the game. Most tests walk a table of cases: start with clear flags,
 * change the local player, the setup or the clock, call Update or declare a win, then compare the
 * flags. Cases in a table share one galaxy, so whatever a case changes has to be undone or
 * overwritten before the next. The later tests turn to the settings file: what it holds, how two
 * running copies merge into it, and how a damaged one is recovered.
 */
#include "Kt/Core/Achievements.h"

#include "Engine/File/Directories.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/AchievementsDef.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Tests/Kt/Entity/Types/PlanetTestData.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// Thresholds small enough to reach by hand; the fixture's race is the "tech" race.
const char* const ACHIEVEMENTS_TEST_DEF =
    "TXT\n"
    "techName \"TestPlayer\"\npsiName \"TestOtherPlayer\"\nphaseName \"\"\npirateBaseName \"TestPirateBase\"\n"
    "squadsBuilt 20\nquestsCompleted 5\n"
    "giveAmountCredits 5000.0\ngiveAmountMetal 2000.0\ngiveAmountCrystal 2000.0\npopulation 500.0\n"
    "taxIncome 100.0\ntradeIncome 100.0\nmetalIncome 100.0\ncrystalIncome 100.0\nrefineryIncome 1000.0\n"
    "galaxyCulturePerc 0.5\nplanetBombingDamage 100.0\n"
    "frigatesKilled 10\ncapitalShipsKilled 3\nmodulesKilled 10\nfightersKilled 10\npiratesKilled 10\n"
    "tradeShipsKilled 2\nrefineryShipsKilled 2\nmoduleConstructorShipsKilled 2\n"
    "metalBought 100.0\nmetalSoldToMarket 100.0\ncrystalBought 100.0\ncrystalSoldToMarket 100.0\n"
    "creditsFromSellingToPlayers 100.0\nbountyIncreased 100.0\nplanetsColonized 15\n"
    "uiInfo\n";

// The test definition: the thresholds above, and every achievement's texts and icon as the shipped
// string table names them, but for the pirates' icon.
std::string AchievementsTestDefinition()
{
    // The thresholds end with an open uiInfo key, and the loop appends one block per achievement
    // beneath it in enum order. HasKilledPirates, for instance, gets the name
    // IDS_ACHIEVEMENT_NAME_HASKILLEDPIRATES and the icon Pirates, while the other achievements use
    // their own name as the icon.
    std::string text = ACHIEVEMENTS_TEST_DEF;
    for (int type = 0; type < AchievementType::Count; ++type)
    {
        std::string name = Testing::ToNarrow(AchievementType::ToString(static_cast<AchievementType::Enum>(type)));
        std::string upper = name;
        for (char& c : upper)
        {
            // toupper is undefined for negative values other than EOF, and plain char may be
            // signed, hence the detour through unsigned char.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        text += "\t" + name + "\n\t\tname \"IDS_ACHIEVEMENT_NAME_" + upper + "\"\n\t\tdesc \"IDS_ACHIEVEMENT_DESC_" +
                upper + "\"\n\t\ticon \"" + (type == AchievementType::HasKilledPirates ? "Pirates" : name) + "\"\n";
    }
    return text;
}

// The notices of a game whose local player is player 0.
class AchievementsEventEnvironment : public GameEventGameEnvironment
{
public:
    int32_t GetLocalPlayerIndex() const override { return 0; }
    bool IsSimulationStarted() const override { return true; }
};

// A started galaxy of ten players (PlayerSystemTest) in which player 0, the local one, plays with
// armor, weapons, pacts and ice research against a Hard computer player in seat 1 and a human in
// seat 2, each seat on a team of its own; the clock stands on a checking tick.
class AchievementsTest : public Testing::PlayerSystemTest, public Achievements::Environment
{
public:
    // The tables' cases set the fixture up through a reference to it.
    using PlayerSystemTest::CreateOwned;
    using PlayerSystemTest::m_Galaxy;
    using PlayerSystemTest::PlayerAt;
    using PlayerSystemTest::Players;
    using PlayerSystemTest::SubjectOf;

protected:
    void SetUp() override
    {
        // The event data and the strings are written back unchanged into the test's data tree
        // further down. The shipped achievement definition is only kept as text, because the test
        // definition takes its place there.
        const std::string eventData =
            Testing::ReadShippedDataFile(GameEventSystem::DATA_FOLDER, GameEventSystem::DATA_FILE_NAME);
        const std::string strings =
            Testing::ReadShippedDataFile(Directories::GetDirectoryPath(Directories::STRING), L"English.str");
        m_ShippedDefinition = Testing::ReadShippedDataFile(AchievementsDef::DATA_FOLDER, AchievementsDef::FILE_NAME);
        // The pirates' base: a planet like the others but for its definition's name.
        extraDefinitions.push_back(
            {"TestPirateBase", "TXT\nentityType \"Planet\"\n" + MakePlanetDefinitionKeys(planetDefinition)});
        PlayerSystemTest::SetUp();
        // The data files have to be in place before the search path is set up, and the strings,
        // the event data and the achievements are loaded only after that. The expected notice
        // texts depend on all of these files.
        WriteFile("dev/DataSource/GameInfo/AchievementsDef.AchievementsDef", AchievementsTestDefinition());
        WriteFile("dev/DataSource/GameInfo/GameEventData.gameeventdata", eventData);
        WriteFile("dev/DataSource/" + Testing::ToNarrow(Directories::GetDirectoryPath(Directories::STRING).GetText()) +
                      "/English.str",
                  strings);
        SetupSearchPath();
        g_StringSystem.Setup();
        m_Events.LoadData();
        // Teams 0, 1, 2 and so on, one per seat, so that the game has opponents and qualifies for
        // judging. The case that puts every seat on team 3 shows that nothing is earned otherwise.
        for (int slot = 0; slot < PlayerSystem::NORMAL_PLAYER_COUNT; ++slot)
        {
            Players().GetPlayerSetup().GetSlot(slot).teamIndex = slot;
        }
        Players().SetActivePlayerIndex(0);
        GiveResearch(0);
        // The tick equals one whole check period, so each Update in these tests performs the
        // periodic check. The clock does not advance by itself here; a test that moves it must put
        // it back.
        g_TimeSystem.SetGameTime(Achievements::CHECK_TICK_PERIOD, 5.0);
        StartAchievementsAfresh();
    }

    void TearDown() override
    {
        // The player system holds a plain pointer to an object this fixture owns. It is detached
        // first so that the base class tears the players down without reaching the achievements.
        Players().SetAchievements(nullptr);
        g_StringSystem.ShutDown();
        PlayerSystemTest::TearDown();
    }

    bool IsSimulationStarted() const override { return m_IsSimulationStarted; }
    bool IsPlayingBackRecord() const override { return m_IsPlayingBackRecord; }
    // The environment's getter is const but hands out a galaxy that can be changed, so constness
    // is cast away here. For the same reason m_Events is declared mutable.
    Galaxy& GetGalaxy() const override { return const_cast<Galaxy&>(m_Galaxy); }
    GameEventSystem* GetGameEventSystem() const override { return &m_Events; }

    // The person at this machine has earned nothing yet: no file, every flag clear.
    void StartAchievementsAfresh()
    {
        // StartUp reads back whatever flags the file holds, so the file must go first or the
        // previous case's achievements would return.
        std::filesystem::remove(GetFilePath());
        m_pAchievements = std::make_unique<Achievements>();
        m_pAchievements->SetEnvironment(this);
        m_pAchievements->StartUp();
        // The assignment above destroyed the object the player system pointed to, so the new one
        // must be handed over before anything happens to a player. A win reaches the achievements
        // through this pointer.
        Players().SetAchievements(m_pAchievements.get());
    }

    std::string GetFilePath() const
    {
        return Testing::ToNarrow(Directories::GetDirectoryPath(Directories::SETTING).GetText()) + "/" +
               Testing::ToNarrow(Achievements::FILE_NAME);
    }

    std::vector<AchievementType::Enum> GetAchieved() const
    {
        // The result is in enum order, and tests compare it as a whole vector, so expected lists
        // must be written in enum order too.
        std::vector<AchievementType::Enum> achieved;
        for (int type = 0; type < AchievementType::Count; ++type)
        {
            if (m_pAchievements->IsAchieved(static_cast<AchievementType::Enum>(type)))
            {
                achieved.push_back(static_cast<AchievementType::Enum>(type));
            }
        }
        return achieved;
    }

    // The player's research subjects anew, none researched: by default the relic, then those of
    // GiveResearch.
    void RecreateResearch(const std::vector<const wchar_t*>& subjects = {L"TestRelic", L"TestArmor", L"TestWeapons",
                                                                         L"TestPacts", L"TestColonizeIce"})
    {
        // The released subjects are flushed out of the galaxy before the new ones are created, so
        // old and new do not stand side by side. An empty list is allowed and leaves the player
        // with no research at all.
        Local().DestroyResearchSubjects();
        m_Galaxy.FlushReleasedEntities();
        std::vector<EntityDefName> names;
        for (const wchar_t* subject : subjects)
        {
            names.emplace_back(subject);
        }
        Local().CreateResearchSubjects(names.data(), static_cast<int>(names.size()));
    }

public:
    IPlayer& Local() { return PlayerAt(0); }
    PlayerStats& LocalStats() { return Local().GetPlayerStats(); }

    // These two answer the environment's questions above. Tests flip them to imitate a game that
    // has not started or a recording, and set them back afterwards.
    bool m_IsSimulationStarted = true;
    bool m_IsPlayingBackRecord = false;
    // Must be declared before m_Events, which is constructed with a reference to it; members are
    // built in declaration order and destroyed in reverse.
    AchievementsEventEnvironment m_EventEnvironment;
    mutable GameEventSystem m_Events{m_EventEnvironment};
    std::unique_ptr<Achievements> m_pAchievements;
    // The achievement definition as shipped, saved by SetUp for the test that loads it in place of
    // the small one.
    std::string m_ShippedDefinition;
};

std::string AchievementsNameOf(AchievementType::Enum type)
{
    return Testing::ToNarrow(AchievementType::ToString(type));
}

// Each case starts from a fresh player and fresh flags, sets the local player's state, runs one
// periodic check and asks whether the achievement was earned: on each side of its threshold.
TEST_F(AchievementsTest, APeriodicCheckEarnsWhatTheLocalPlayersStateReaches)
{
    using Type = AchievementType::Enum;
    // The helpers below each return a closure that the loop runs later, once the case has been
    // reset. They capture by value because the helper's own parameters are gone by then.
    const auto kill = [](PlayerEntityCountType::Enum type, int count) {
        return [=](AchievementsTest& t)
        { t.LocalStats().AddToEntityCount(PlayerEntityCountKind::Killed, type, count); };
    };
    // This sets an absolute value, while the count and resource helpers add to what is there. Both
    // give exact numbers only because each case starts from a copy of the fresh statistics.
    const auto misc = [](int index, float value)
    { return [=](AchievementsTest& t) { t.LocalStats().SetMiscStat(index, value); }; };
    const auto total = [](ResourceType::Enum resource, ResourceChangeContext::Enum context, float amount) {
        return [=](AchievementsTest& t)
        { t.LocalStats().GetResourceChangeTotals().AddChange(resource, context, amount); };
    };
    const auto squads = [](int count)
    {
        // Uses the count of squads currently alive rather than of those built, although the
        // achievement is named HasBuiltSquads.
        return [=](AchievementsTest& t)
        { t.LocalStats().AddToEntityCount(PlayerEntityCountKind::Current, PlayerEntityCountType::AllSquads, count); };
    };
    const auto ceaseFire = [](bool isMutual, bool areTeamsLocked)
    {
        return [=](AchievementsTest& t)
        {
            // Player 0 always offers the cease fire; player 1 returns it only when isMutual is
            // set. The cases expect the achievement only for a mutual one in a game whose teams
            // are not locked.
            t.PlayerAt(0).ChangeAlliance(1, AllianceType::CeaseFire, true);
            t.PlayerAt(1).ChangeAlliance(0, AllianceType::CeaseFire, isMutual);
            GameOptions options;
            options.areTeamsLocked = areTeamsLocked;
            t.Players().SetGameOptions(options);
        };
    };
    const auto own = [](const wchar_t* defName, int ownerIndex)
    {
        return [=](AchievementsTest& t)
        {
            t.CreateOwned(defName, ownerIndex);
            t.m_Galaxy.FlushCreatedEntities();
        };
    };
    struct Case
    {
        const char* name;
        std::function<void(AchievementsTest&)> set;
        Type achievement;
        bool isEarned;
    };
    // Thresholds are compared in two ways. Most are met on reaching the number: 10 frigates of 10
    // earn, 9 do not. Pirates and squads must go past it: 10 pirates fail and 11 succeed, 20
    // squads fail and 21 succeed. The culture statistic is a percentage while its threshold is a
    // fraction, so 50.0 meets 0.5 and 49.9 does not.
    const Case cases[] = {
        {"frigates killed at the threshold", kill(PlayerEntityCountType::AllFrigates, 10), Type::HasKilledFrigates,
         true},
        {"frigates killed below it", kill(PlayerEntityCountType::AllFrigates, 9), Type::HasKilledFrigates, false},
        {"pirates killed at the threshold", misc(PlayerStats::PIRATES_KILLED_STAT, 10.0f), Type::HasKilledPirates,
         false},
        {"pirates killed past it", misc(PlayerStats::PIRATES_KILLED_STAT, 11.0f), Type::HasKilledPirates, true},
        {"a trade ship killed short", kill(PlayerEntityCountType::FrigateTradeShip, 1), Type::HasKilledTradeShips,
         false},
        {"constructors killed", kill(PlayerEntityCountType::FrigateConstructor, 2), Type::HasKilledModuleConstructors,
         true},
        {"squads alive at the threshold", squads(20), Type::HasBuiltSquads, false},
        {"squads alive past it", squads(21), Type::HasBuiltSquads, true},
        {"quests short by a fraction", misc(Achievements::QUESTS_COMPLETED_STAT, 4.9f), Type::HasDoneQuests, false},
        {"quests done", misc(Achievements::QUESTS_COMPLETED_STAT, 5.0f), Type::HasDoneQuests, true},
        {"culture share below half", misc(PlayerStats::OVERALL_CULTURE_STAT, 49.9f), Type::HasUsedCulture, false},
        {"culture share of half", misc(PlayerStats::OVERALL_CULTURE_STAT, 50.0f), Type::HasUsedCulture, true},
        {"population", misc(Achievements::POPULATION_STAT, 500.0f), Type::HasPopulation, true},
        {"credits given short", total(ResourceType::Credits, ResourceChangeContext::LostToPlayerTransfer, 4999.0f),
         Type::HasGivenCredits, false},
        {"credits given", total(ResourceType::Credits, ResourceChangeContext::LostToPlayerTransfer, 5000.0f),
         Type::HasGivenCredits, true},
        {"metal given counts for metal only",
         total(ResourceType::Metal, ResourceChangeContext::LostToPlayerTransfer, 2000.0f), Type::HasGivenCrystal,
         false},
        {"refined metal alone short", total(ResourceType::Metal, ResourceChangeContext::GainedFromCargoShip, 600.0f),
         Type::HasMadeRefineryIncome, false},
        {"refined metal and crystal together",
         [](AchievementsTest& t)
         {
             // Metal and crystal brought by cargo ships count together: 600 + 400 reaches the
             // refinery threshold of 1000, while the case before, with the same 600 metal alone,
             // falls short.
             PlayerStats& stats = t.LocalStats();
             stats.GetResourceChangeTotals().AddChange(ResourceType::Metal, ResourceChangeContext::GainedFromCargoShip,
                                                       600.0f);
             stats.GetResourceChangeTotals().AddChange(ResourceType::Crystal,
                                                       ResourceChangeContext::GainedFromCargoShip, 400.0f);
         },
         Type::HasMadeRefineryIncome, true},
        {"cargo credits are trade, not tax",
         total(ResourceType::Credits, ResourceChangeContext::GainedFromCargoShip, 100.0f), Type::HasMadeTaxIncome,
         false},
        {"market metal sold", total(ResourceType::Metal, ResourceChangeContext::LostToStockMarketPurchase, 100.0f),
         Type::HasSoldMetalToMarket, true},
        {"bounty placed", total(ResourceType::Credits, ResourceChangeContext::LostToBountyIncrease, 100.0f),
         Type::HasIncreasedBounty, true},
        {"a star lane travelled", [](AchievementsTest& t) { t.Local().SetHasTravelledStarLane(); },
         Type::HasTravelledStarLane, true},
        {"a mutual cease fire", ceaseFire(true, false), Type::HasFormedAllianceCeaseFire, true},
        {"a cease fire offered only", ceaseFire(false, false), Type::HasFormedAllianceCeaseFire, false},
        {"a cease fire among locked teams", ceaseFire(true, true), Type::HasFormedAllianceCeaseFire, false},
        // The race lists no capital ship: there is nothing left to build.
        {"every capital ship type of an empty list", [](AchievementsTest&) {}, Type::HasBuiltEveryCapitalShipTypeTech,
         true},
        {"nothing done", [](AchievementsTest&) {}, Type::HasKilledCapitalShips, false},
        // The planets stay from case to case: the local player's pirate base comes last.
        {"another kind of planet owned", own(L"TestPlanet", 0), Type::HasColonizedPiratePlanet, false},
        {"the pirates' base owned by another player", own(L"TestPirateBase", 1), Type::HasColonizedPiratePlanet, false},
        {"the pirates' base owned", own(L"TestPirateBase", 0), Type::HasColonizedPiratePlanet, true},
    };
    // Copied before the first case and assigned back before each one, so kills, resource totals
    // and other statistics cannot add up across cases.
    const PlayerStats freshStats = LocalStats();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LocalStats() = freshStats;
        // Cease fires are kept per direction, so both the local player's offers and those made to
        // him are withdrawn. Without this the mutual case would also satisfy the one where a cease
        // fire is merely offered.
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            PlayerAt(0).ChangeAlliance(i, AllianceType::CeaseFire, false);
            PlayerAt(i).ChangeAlliance(0, AllianceType::CeaseFire, false);
        }
        // Default options also lift the team lock that a cease fire case may have set.
        Players().SetGameOptions(GameOptions());
        StartAchievementsAfresh();
        c.set(*this);
        m_pAchievements->Update();
        // Only the case's own achievement is examined. Others may be earned in the same check,
        // such as the one for an empty list of capital ships, which this race satisfies in any
        // judged game.
        EXPECT_EQ(m_pAchievements->IsAchieved(c.achievement), c.isEarned) << AchievementsNameOf(c.achievement);
    }
}

// A field counts as researched alone: all of it at its highest level and nothing of the other two
// main fields finished. Every artifact counts when none is short of its level. A field of which
// the player has no subject at all is not researched: a race without combat research has not
// finished it at the game's first tick.
TEST_F(AchievementsTest, ResearchEarnsAFieldFinishedAloneAndEveryArtifact)
{
    using A = AchievementType::Enum;
    const std::vector<const wchar_t*> every = {L"TestRelic", L"TestArmor", L"TestWeapons", L"TestPacts",
                                               L"TestColonizeIce"};
    struct Case
    {
        const char* name;
        std::vector<const wchar_t*> subjects;
        std::vector<const wchar_t*> finished;
        std::vector<A> achieved;
    };
    // The expectations sort the subjects: armor and weapons make up combat, ice colonizing is
    // civic, pacts are diplomacy and the relic is an artifact. Finishing both combat and civic
    // earns neither field's achievement, since each must be finished alone. Cases without the
    // relic also show that having no artifact subject does not count as having found them all.
    const Case cases[] = {
        {"nothing finished", every, {}, {}},
        {"combat finished", every, {L"TestArmor", L"TestWeapons"}, {A::HasResearchedAllCombatTech}},
        {"combat short of a subject", every, {L"TestArmor"}, {}},
        {"civic finished", every, {L"TestColonizeIce"}, {A::HasResearchedAllNonCombatTech}},
        {"combat and civic finished", every, {L"TestArmor", L"TestWeapons", L"TestColonizeIce"}, {}},
        {"diplomacy does not stand in the way",
         every,
         {L"TestColonizeIce", L"TestPacts"},
         {A::HasResearchedAllNonCombatTech}},
        {"the relic", every, {L"TestRelic"}, {A::HasFoundEveryArtifact}},
        {"no research at all", {}, {}, {}},
        {"no combat research, nothing finished", {L"TestRelic", L"TestPacts", L"TestColonizeIce"}, {}, {}},
        {"no combat research, civic finished",
         {L"TestRelic", L"TestColonizeIce"},
         {L"TestColonizeIce"},
         {A::HasResearchedAllNonCombatTech}},
        {"no civic research, combat finished",
         {L"TestArmor", L"TestWeapons"},
         {L"TestArmor", L"TestWeapons"},
         {A::HasResearchedAllCombatTech}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // New subjects for each case, because levels reached in the previous one would otherwise
        // still count as finished.
        RecreateResearch(c.subjects);
        for (const wchar_t* subject : c.finished)
        {
            SubjectOf(0, subject).SetToMaxLevel(true);
        }
        StartAchievementsAfresh();
        m_pAchievements->Update();
        std::vector<A> achieved = GetAchieved();
        // Keeps only the achievements from HasResearchedAllCombatTech through
        // HasFoundEveryArtifact, so unrelated ones earned in the same check do not matter. This
        // relies on the research achievements standing together in the enum.
        std::erase_if(achieved,
                      [](A type) { return type < A::HasResearchedAllCombatTech || type > A::HasFoundEveryArtifact; });
        EXPECT_EQ(achieved, c.achieved);
    }
}

// The bombing achievement (a threshold of 100) follows the damage the local player's bombs do to
// planets: another player's bombs do not count for it, and it is earned at the bomb that brings the
// damage done to the threshold, not before.
TEST_F(AchievementsTest, BombingPlanetsEarnsItsAchievementWhenTheDamageDoneReachesTheThreshold)
{
    // Planets serve as bombers here: what matters to the test is who owns the bombing entity, not
    // what kind it is.
    Entity* const pTarget = CreateOwned(L"TestPlanet", 1);
    Entity* const pLocalBomber = CreateOwned(L"TestPlanet", 0);
    Entity* const pOtherBomber = CreateOwned(L"TestPlanet", 2);
    m_Galaxy.FlushCreatedEntities();
    IPlanet& target = *pTarget->GetIPlanetPtr();
    struct Case
    {
        const char* name;
        Entity* pBomber;
        float damage;
        bool isEarned;
    };
    // The cases build on one another and must stay in this order. Player 2's 500 adds nothing,
    // then the local bombs bring the total to 60, to 99.5 and finally to exactly 100. These values
    // are exact in a float, so the last step meets the threshold without rounding.
    const Case cases[] = {
        {"another player's bombs", pOtherBomber, 500.0f, false},
        {"a first bomb", pLocalBomber, 60.0f, false},
        {"just short of the threshold", pLocalBomber, 39.5f, false},
        {"the bomb that reaches it", pLocalBomber, 0.5f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All bombs fall on the same planet, so its health is given back before each one;
        // otherwise damage from earlier cases would carry into the next.
        target.AdjustHealth(target.GetMaxHealth());
        target.OnBombed(c.pBomber, c.damage, 0.0f);
        m_pAchievements->Update();
        EXPECT_EQ(m_pAchievements->IsAchieved(AchievementType::HasBombedPlanet), c.isEarned);
    }
    // 60 + 39.5 + 0.5, which also confirms that the other player's 500 was left out of the local
    // player's statistic.
    EXPECT_FLOAT_EQ(LocalStats().GetMiscStat(Achievements::PLANET_BOMBING_DAMAGE_STAT), 100.0f);
}

// Only the local player of a game that proves something is judged, only on checking ticks, and a
// preview earns its own achievement whoever plays.
TEST_F(AchievementsTest, OnlyAQualifyingGameOfTheLocalPlayerIsJudged)
{
    struct Case
    {
        const char* name;
        std::function<void(AchievementsTest&)> set;
        std::vector<AchievementType::Enum> achieved;
    };
    const std::vector<AchievementType::Enum> earned = {AchievementType::HasKilledPirates};
    // Each case starts with enough pirate kills to earn the achievement and spoils one condition,
    // so an empty result means that condition stopped the judging. A preview is the exception: it
    // earns its own achievement and not the one for pirates. Setting tutorialType to 0 already
    // makes the game a tutorial.
    const Case cases[] = {
        {"a qualifying game", [](AchievementsTest&) {}, earned},
        {"every seat on one team",
         [](AchievementsTest& t)
         {
             for (int slot = 0; slot < PlayerSystem::NORMAL_PLAYER_COUNT; ++slot)
             {
                 t.Players().GetPlayerSetup().GetSlot(slot).teamIndex = 3;
             }
         },
         {}},
        {"a lone seat",
         [](AchievementsTest& t)
         {
             // Seats 1 and 2 hold the only opponents, so closing both leaves the local player
             // alone.
             t.Players().GetPlayerSetup().GetSlot(1).status = PlayerSetupSlotStatus::Closed;
             t.Players().GetPlayerSetup().GetSlot(2).status = PlayerSetupSlotStatus::Closed;
         },
         {}},
        {"a tutorial", [](AchievementsTest& t) { t.m_Galaxy.GetGalaxySetup().tutorialType = 0; }, {}},
        {"a preview",
         [](AchievementsTest& t) { t.m_Galaxy.GetGalaxySetup().isPreview = true; },
         {AchievementType::HasPreviewedRandomGalaxy}},
        {"a record played back", [](AchievementsTest& t) { t.m_IsPlayingBackRecord = true; }, {}},
        {"a spectator", [](AchievementsTest& t) { t.Players().SetActivePlayerIndex(-1); }, {}},
        {"no simulation", [](AchievementsTest& t) { t.m_IsSimulationStarted = false; }, {}},
        {"a tick between checks", [](AchievementsTest&) { g_TimeSystem.SetGameTime(501, 5.01); }, {}},
        {"a game already lost", [](AchievementsTest& t) { t.Local().SetHasLost(true); }, {}},
        // Another machine's player killed the pirates: this machine's person earns nothing.
        {"another player's kills",
         [](AchievementsTest& t)
         {
             t.LocalStats().SetMiscStat(PlayerStats::PIRATES_KILLED_STAT, 0.0f);
             t.PlayerAt(2).GetPlayerStats().SetMiscStat(PlayerStats::PIRATES_KILLED_STAT, 50.0f);
         },
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PlayerSetup setup = Players().GetPlayerSetup();
        StartAchievementsAfresh();
        // Set before the case runs, because the last case clears this statistic for the local
        // player and gives the kills to player 2 instead.
        LocalStats().SetMiscStat(PlayerStats::PIRATES_KILLED_STAT, 50.0f);
        c.set(*this);
        m_pAchievements->Update();
        // The research and fleet checks of a fresh player earn these in any judged game.
        std::vector<AchievementType::Enum> achieved = GetAchieved();
        std::erase_if(achieved, [](AchievementType::Enum type)
                      { return type == AchievementType::HasBuiltEveryCapitalShipTypeTech; });
        EXPECT_EQ(achieved, c.achieved);

        // Everything a case may have touched is put back here: seats, active player, defeat,
        // galaxy setup, flags and clock. The comparison above is an EXPECT, not an ASSERT, so this
        // still runs after a failed case and the failure does not spill into the next.
        Players().GetPlayerSetup() = setup;
        Players().SetActivePlayerIndex(0);
        Local().SetHasLost(false);
        PlayerAt(2).GetPlayerStats().SetMiscStat(PlayerStats::PIRATES_KILLED_STAT, 0.0f);
        m_Galaxy.GetGalaxySetup() = GalaxySetup();
        m_IsPlayingBackRecord = false;
        m_IsSimulationStarted = true;
        g_TimeSystem.SetGameTime(Achievements::CHECK_TICK_PERIOD, 5.0);
    }
}

// A win is judged once the local player has won, through the player's own win; it counts against
// Hard and Unfair computer players only when the winner is at peace with nobody.
TEST_F(AchievementsTest, AWinEarnsByRaceByWhatWasNeverBuiltAndByTheComputerPlayersBeaten)
{
    struct Case
    {
        const char* name;
        std::function<void(AchievementsTest&)> set;
        int winner;
        std::vector<AchievementType::Enum> achieved;
    };
    using A = AchievementType::Enum;
    // What a win brings with no computer player counted: the fixture's race is tech, seat 0's race
    // was picked at random, and nothing of the four kinds was ever built.
    const std::vector<A> byRaceAndNothingBuilt = {A::HasWonAsTech,
                                                  A::HasWonAsRandom,
                                                  A::HasWonWithNoCapitalShips,
                                                  A::HasWonWithNoSquads,
                                                  A::HasWonWithNoTacticalModules,
                                                  A::HasWonWithNoFrigates};
    // The insert positions keep the lists in the enum order that GetAchieved produces: tech,
    // random, one computer player, two computer players, then the four for things never built.
    // Beating two earns the achievement for one as well.
    std::vector<A> againstOne = byRaceAndNothingBuilt;
    againstOne.insert(againstOne.begin() + 2, A::HasWonAgainst1AI);
    std::vector<A> againstTwo = againstOne;
    againstTwo.insert(againstTwo.begin() + 3, A::HasWonAgainst2AI);
    const auto setSeat = [](int slot, PlayerSetupSlotStatus::Enum status, PlayerAIDifficulty::Enum difficulty)
    {
        return [=](AchievementsTest& t)
        {
            // Changes a seat of the setup only. Making seat 2 an Unfair computer player gives two
            // that count, together with the Hard one in seat 1; making seat 1 Nightmare leaves
            // none, as that difficulty is not among those counted.
            PlayerSetupSlot& seat = t.Players().GetPlayerSetup().GetSlot(slot);
            seat.status = status;
            seat.aiDifficulty = difficulty;
        };
    };
    const Case cases[] = {
        {"against one Hard computer player", [](AchievementsTest&) {}, 0, againstOne},
        {"against two, one Unfair", setSeat(2, PlayerSetupSlotStatus::AI, PlayerAIDifficulty::Unfair), 0, againstTwo},
        {"against a Nightmare computer player", setSeat(1, PlayerSetupSlotStatus::AI, PlayerAIDifficulty::Nightmare), 0,
         byRaceAndNothingBuilt},
        {"at peace with the human",
         [](AchievementsTest& t)
         {
             // The peace is with the human in seat 2, yet it costs the achievement for beating the
             // computer player in seat 1: any peace the winner keeps is enough.
             t.PlayerAt(0).ChangeAlliance(2, AllianceType::CeaseFire, true);
             t.PlayerAt(2).ChangeAlliance(0, AllianceType::CeaseFire, true);
         },
         0, byRaceAndNothingBuilt},
        {"with a frigate built",
         [](AchievementsTest& t)
         { t.LocalStats().AddToEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::AllFrigates, 1); },
         0,
         {A::HasWonAsTech, A::HasWonAsRandom, A::HasWonAgainst1AI, A::HasWonWithNoCapitalShips, A::HasWonWithNoSquads,
          A::HasWonWithNoTacticalModules}},
        {"by a race chosen",
         [](AchievementsTest& t) { t.Players().GetPlayerSetup().GetSlot(0).isRaceRandom = false; },
         0,
         {A::HasWonAsTech, A::HasWonAgainst1AI, A::HasWonWithNoCapitalShips, A::HasWonWithNoSquads,
          A::HasWonWithNoTacticalModules, A::HasWonWithNoFrigates}},
        {"another player's win", [](AchievementsTest&) {}, 2, {}},
        {"a record's win", [](AchievementsTest& t) { t.m_IsPlayingBackRecord = true; }, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PlayerSetup setup = Players().GetPlayerSetup();
        const PlayerStats stats = LocalStats();
        StartAchievementsAfresh();
        c.set(*this);
        // Declaring the win does the judging by itself, without a call to Update. No periodic
        // check runs, so the whole list can be compared without filtering.
        PlayerAt(c.winner).SetHasWon(1);
        EXPECT_EQ(GetAchieved(), c.achieved);

        Players().GetPlayerSetup() = setup;
        LocalStats() = stats;
        PlayerAt(0).ChangeAlliance(2, AllianceType::CeaseFire, false);
        PlayerAt(2).ChangeAlliance(0, AllianceType::CeaseFire, false);
        // The loop relies on this call to take the win back, so that the same player can win again
        // in the next case.
        PlayerAt(c.winner).SetHasLost(false);
        m_IsPlayingBackRecord = false;
    }
}

// An achievement is told once: checks that find it again, on every step of a game held on a
// checking tick, raise no second notice and leave the file alone.
TEST_F(AchievementsTest, AnAchievementIsToldOnceAndWrittenOnce)
{
    LocalStats().SetMiscStat(PlayerStats::PIRATES_KILLED_STAT, 11.0f);
    m_pAchievements->Update();
    ASSERT_TRUE(m_pAchievements->IsAchieved(AchievementType::HasKilledPirates));
    const GameEvent* pEvent = nullptr;
    // Walks all notices rather than stopping at the first match, so that a second one for the same
    // achievement is caught.
    for (int i = 0; i < m_Events.GetEventCount(GameEventCategory::Default); ++i)
    {
        const GameEvent& event = m_Events.GetEvent(GameEventCategory::Default, i);
        if (event.achievementId == AchievementType::HasKilledPirates)
        {
            EXPECT_EQ(pEvent, nullptr) << "told twice";
            pEvent = &event;
        }
    }
    // An ASSERT, because the lines below read through the pointer.
    ASSERT_NE(pEvent, nullptr);
    EXPECT_EQ(pEvent->type, GameEventType::AchievementCompleted);
    // The wording comes from the shipped strings, but the 10 is the test definition's threshold;
    // the shipped definition asks for 25.
    EXPECT_STREQ(pEvent->contextString, L"Achievement earned: Pirate Bane");
    EXPECT_STREQ(pEvent->detailString, L"Destroy more than 10 pirate ships in one game.");
    EXPECT_STREQ(m_pAchievements->GetIcon(AchievementType::HasKilledPirates), L"Pirates");

    const int eventCount = m_Events.GetEventCount(GameEventCategory::Default);
    // With the file deleted, any further write would bring it back, so its absence at the end
    // proves that neither the repeated checks nor the direct Complete saved again.
    std::filesystem::remove(GetFilePath());
    m_pAchievements->Update();
    m_pAchievements->Update();
    m_pAchievements->Complete(AchievementType::HasKilledPirates);
    EXPECT_EQ(m_Events.GetEventCount(GameEventCategory::Default), eventCount);
    EXPECT_FALSE(std::filesystem::exists(GetFilePath()));
}

std::string AchievementsReadFile(const std::string& path)
{
    // Binary mode keeps the line ends as written, which the tests look for as \r\n. A file that
    // cannot be opened yields an empty string.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The flags outlive the game: what one start earned, the next start reads back, and the file holds
// one flag per achievement under its name.
TEST_F(AchievementsTest, TheFileKeepsEveryFlagAcrossStarts)
{
    // Complete grants an achievement directly, without thresholds or a check tick, and writes the
    // file at once.
    m_pAchievements->Complete(AchievementType::HasWonAsTech);
    m_pAchievements->Complete(AchievementType::HasPreviewedRandomGalaxy);
    const std::string text = AchievementsReadFile(GetFilePath());
    EXPECT_NE(text.find("Version 8\r\n"), std::string::npos);
    EXPECT_NE(text.find("HasWonAsTech TRUE\r\n"), std::string::npos);
    EXPECT_NE(text.find("HasWonAsPsi FALSE\r\n"), std::string::npos);
    EXPECT_NE(text.find("HasPreviewedRandomGalaxy TRUE\r\n"), std::string::npos);

    // No environment is set: reading the file and asking about flags work without a game.
    Achievements next;
    next.StartUp();
    EXPECT_TRUE(next.IsAchieved(AchievementType::HasWonAsTech));
    EXPECT_TRUE(next.IsAchieved(AchievementType::HasPreviewedRandomGalaxy));
    EXPECT_FALSE(next.IsAchieved(AchievementType::HasWonAsPsi));
    // Two flags earned out of 63 achievements; adding an achievement changes the divisor here and
    // in the test of two copies.
    EXPECT_FLOAT_EQ(next.GetCompletedFraction(), 2.0f / 63.0f);
}

// Two copies of the game on one machine each read the file when they started: what each earns
// afterwards joins what the file holds when it is written, so neither erases the other's.
TEST_F(AchievementsTest, TwoCopiesOfTheGameKeepEachOthersAchievements)
{
    // Earned before either copy starts, so both begin by knowing this one.
    m_pAchievements->Complete(AchievementType::HasWonAsTech);
    Achievements first;
    first.StartUp();
    Achievements second;
    second.StartUp();

    // Each Complete merges with the file before writing. The second copy has not seen HasWonAsPsi
    // when it saves HasKilledPirates, yet must keep it; the first then picks up HasKilledPirates
    // as it saves HasBombedPlanet. Together with HasWonAsTech that makes four.
    first.Complete(AchievementType::HasWonAsPsi);
    second.Complete(AchievementType::HasKilledPirates);
    first.Complete(AchievementType::HasBombedPlanet);

    const std::string text = AchievementsReadFile(GetFilePath());
    for (const char* line : {"HasWonAsTech TRUE\r\n", "HasWonAsPsi TRUE\r\n", "HasKilledPirates TRUE\r\n",
                             "HasBombedPlanet TRUE\r\n", "HasWonAsPhase FALSE\r\n"})
    {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    Achievements next;
    next.StartUp();
    EXPECT_FLOAT_EQ(next.GetCompletedFraction(), 4.0f / 63.0f);
    // The copy that wrote last knows what the other earned.
    EXPECT_TRUE(first.IsAchieved(AchievementType::HasKilledPirates));
}

// The file is the person's own and may be damaged: what can be read is kept, the rest stays clear,
// the person hears of it once and the file is written anew whole. Nothing crashes.
TEST_F(AchievementsTest, ADamagedFileKeepsWhatItCanGiveAndIsWrittenAnew)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<AchievementType::Enum> achieved;
        int reportCount;
    };
    // A bad value loses only its own flag: the one after MAYBE is still read. Another version
    // number drops all flags but is not treated as damage, so nothing is reported. The garbage
    // text gives its length explicitly: 10 characters plus the terminating zero make 11 bytes.
    const Case cases[] = {
        {"a value that is no flag",
         "TXT\nVersion 8\nHasWonAsTech TRUE\nHasWonAsPsi MAYBE\nHasWonAsPhase TRUE\n",
         {AchievementType::HasWonAsTech, AchievementType::HasWonAsPhase},
         1},
        {"cut short", "TXT\nVersion 8\nHasWonAsTech TRUE\nHasWonAs", {AchievementType::HasWonAsTech}, 1},
        {"another version", "TXT\nVersion 7\nHasWonAsTech TRUE\n", {}, 0},
        {"no archive at all", std::string("\x01\x02garbage\xff", 11), {}, 1},
        {"empty", "", {}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            // The inner scope closes the file, and so flushes it, before it is read back and
            // before StartUp opens it.
            std::ofstream file(GetFilePath(), std::ios::binary | std::ios::trunc);
            file << c.text;
        }
        ASSERT_EQ(AchievementsReadFile(GetFilePath()), c.text) << "the file under test is the one read";
        Achievements achievements;
        // Created before StartUp so that it counts the reports made while the file is read.
        Testing::ExpectedReports reports;
        achievements.StartUp();
        EXPECT_EQ(reports.GetCount(), c.reportCount);
        std::vector<AchievementType::Enum> achieved;
        // GetAchieved looks at the fixture's own object, so the flags of this local one are
        // gathered here.
        for (int type = 0; type < AchievementType::Count; ++type)
        {
            if (achievements.IsAchieved(static_cast<AchievementType::Enum>(type)))
            {
                achieved.push_back(static_cast<AchievementType::Enum>(type));
            }
        }
        EXPECT_EQ(achieved, c.achieved);
        // Nothing but StartUp has run, so the rewriting is its doing. None of the input texts
        // contains this line, which shows that the file was really written again, including for
        // the other version, where nothing was reported.
        const std::string text = AchievementsReadFile(GetFilePath());
        EXPECT_NE(text.find("HasPreviewedRandomGalaxy FALSE\r\n"), std::string::npos) << "written anew whole";
    }
}

// Our shipped definition reads without a report and names our races.
TEST_F(AchievementsTest, TheShippedDefinitionReadsWhole)
{
    // An empty text would mean the shipped file was not read in SetUp, and the checks below would
    // say nothing about it.
    ASSERT_FALSE(m_ShippedDefinition.empty());
    // Replaces the small definition written by SetUp, and the search path is set up again before
    // loading.
    WriteFile("dev/DataSource/GameInfo/AchievementsDef.AchievementsDef", m_ShippedDefinition);
    SetupSearchPath();
    AchievementsDef def;
    Testing::ExpectedReports reports;
    ASSERT_TRUE(def.LoadFile());
    EXPECT_EQ(reports.GetCount(), 0);
    EXPECT_STREQ(def.techName, L"Player_Halden");
    EXPECT_STREQ(def.psiName, L"Player_Sorr");
    EXPECT_STREQ(def.pirateBaseName, L"Planet_PirateBase");
    // The shipped threshold, unlike the 10 of the test definition, so this also shows that the
    // replaced file is the one loaded.
    EXPECT_EQ(def.piratesKilled, 25);
    EXPECT_STREQ(def.uiInfo[AchievementType::HasPreviewedRandomGalaxy].name,
                 L"IDS_ACHIEVEMENT_NAME_HASPREVIEWEDRANDOMGALAXY");
}

} // namespace
} // namespace Yarv
