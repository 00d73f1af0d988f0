#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

// The fixture's galaxy with every player's memory set up: seat 0 a human, seat 1 a computer player
// on Hard, seat 2 a human; the shipped constants (maxRelationship 50, the cease fire offered from
// 5 and broken below -15, trade offered from 10, and so on).
class PlayerDiplomacyAITest : public Testing::PlayerSystemTest
{
protected:
    void SetUp() override
    {
        PlayerSystemTest::SetUp();
        for (int i = 0; i < Players().GetPlayerCount(); ++i)
        {
            PlayerAt(i).GetDiplomacyAI().InitializeAtGameStart();
        }
    }

    PlayerDiplomacyAI& Diplomacy(int index) { return PlayerAt(index).GetDiplomacyAI(); }
    float Factor(int from, int to, RelationshipModType::Enum factor)
    {
        return Diplomacy(from).GetRelationshipFactor(to, factor);
    }
    void Change(int from, int to, RelationshipChangeType::Enum type, float amount)
    {
        Diplomacy(from).ChangeRelationship(to, type, amount);
    }
    void AtTime(float seconds) { g_TimeSystem.SetGameTime(static_cast<int>(seconds * 100.0f), seconds); }
};

// Each change moves its own factor by its rule, worked out by hand from the shipped constants.
TEST_F(PlayerDiplomacyAITest, EachChangeMovesItsFactorByItsRule)
{
    using C = RelationshipChangeType::Enum;
    using F = RelationshipModType::Enum;
    const struct
    {
        const char* name;
        std::vector<std::pair<C, float>> changes;
        F factor;
        float expected;
    } cases[] = {
        {"quest results keep the most extreme",
         {{C::MissionResult, 3.0f}, {C::MissionResult, 1.0f}},
         F::Missions,
         3.0f},
        {"bad quest results too", {{C::MissionResult, -2.0f}, {C::MissionResult, -1.0f}}, F::Missions, -2.0f},
        {"hostile acts stop at the floor",
         {{C::MilitaryAction, -20.0f}, {C::MilitaryAction, -20.0f}},
         F::MilitaryActions,
         -25.0f},
        {"diplomatic acts add up",
         {{C::DiplomaticAction, 4.0f}, {C::DiplomaticAction, -1.5f}},
         F::DiplomaticActions,
         2.5f},
        {"a border counts as a flag",
         {{C::AdjacentTerritoryGained, 0.0f}, {C::AdjacentTerritoryGained, 0.0f}, {C::AdjacentTerritoryLost, 0.0f}},
         F::AdjacentTerritory,
         -2.0f},
        {"a border lost again is no border",
         {{C::AdjacentTerritoryGained, 0.0f}, {C::AdjacentTerritoryLost, 0.0f}},
         F::AdjacentTerritory,
         0.0f},
        {"gifts stop at their cap", {{C::ResourcesGiven, 10.0f}, {C::ResourcesGiven, 10.0f}}, F::ResourceGiven, 15.0f},
        {"envoys add up", {{C::EnvoyBonus, 3.0f}, {C::EnvoyBonus, 1.0f}}, F::EnvoyBonus, 4.0f},
        {"rejections never take more than the quests earned",
         {{C::MissionResult, 2.0f},
          {C::MissionRejected, -1.0f},
          {C::MissionRejected, -1.0f},
          {C::MissionRejected, -1.0f}},
         F::MissionRejections,
         -2.0f},
        {"rejections after bad quests count nothing",
         {{C::MissionResult, -1.0f}, {C::MissionRejected, -1.0f}},
         F::MissionRejections,
         0.0f},
        {"a new quest result clears the rejections",
         {{C::MissionResult, 2.0f}, {C::MissionRejected, -1.0f}, {C::MissionResult, 1.0f}},
         F::MissionRejections,
         0.0f},
        {"the computer bonus stops at its cap", {{C::AIBonus, 6.0f}, {C::AIBonus, 6.0f}}, F::IsHuman, 10.0f},
        {"a broken peace treaty", {{C::BrokePeaceTreaty, 0.0f}}, F::DiplomaticActions, -20.0f},
        {"a broken cease fire", {{C::BrokeCeaseFire, 0.0f}}, F::DiplomaticActions, -10.0f},
        {"an unknown change changes nothing", {{C::Invalid, 7.0f}}, F::DiplomaticActions, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const auto& [type, amount] : c.changes)
        {
            Change(1, 0, type, amount);
        }
        EXPECT_FLOAT_EQ(Factor(1, 0, c.factor), c.expected);
        // The other direction and the other players keep their zeros.
        EXPECT_FLOAT_EQ(Factor(0, 1, c.factor), 0.0f);
        EXPECT_FLOAT_EQ(Factor(1, 2, c.factor), 0.0f);
    }
}

// Team mates start at the top: the diplomatic actions fill the rest of the cap over every factor
// but the envoys and the computer bonus, which come on top.
TEST_F(PlayerDiplomacyAITest, TeamMatesStartAtTheTopOfTheScale)
{
    Diplomacy(1).SetAggressivenessRating(0, 3.0f);
    Change(1, 0, RelationshipChangeType::EnvoyBonus, 4.0f);
    Change(1, 0, RelationshipChangeType::AIBonus, 2.0f);
    Change(1, 0, RelationshipChangeType::MaximizeDiplomaticActions, 0.0f);
    EXPECT_FLOAT_EQ(Factor(1, 0, RelationshipModType::DiplomaticActions), 47.0f);
    EXPECT_FLOAT_EQ(Diplomacy(1).GetRelationshipTotal(0), 56.0f);
    // Value within 0..50; score: 3 + 47 + 2 = 52 capped at 50, plus the envoys' 4.
    EXPECT_FLOAT_EQ(Diplomacy(1).GetRelationshipFactor(0, -1), 50.0f);
    EXPECT_FLOAT_EQ(Diplomacy(1).GetRelationshipScore(0), 54.0f);
}

// The relationship value stays within 0..maxRelationship; the score has no floor and reaches at
// most twice the cap; a player index outside the memory changes nothing and reads 0.
TEST_F(PlayerDiplomacyAITest, ValueAndScoreKeepTheirBounds)
{
    const struct
    {
        float diplomatic;
        float envoys;
        float value;
        float score;
    } cases[] = {
        {-30.0f, 0.0f, 0.0f, -30.0f},
        {20.0f, 5.0f, 25.0f, 25.0f},
        {60.0f, 45.0f, 50.0f, 95.0f},
        {60.0f, 70.0f, 50.0f, 100.0f},
    };
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        Change(1, 0, RelationshipChangeType::DiplomaticAction, c.diplomatic);
        Change(1, 0, RelationshipChangeType::EnvoyBonus, c.envoys);
        EXPECT_FLOAT_EQ(Diplomacy(1).GetRelationshipFactor(0, -1), c.value) << c.diplomatic << " " << c.envoys;
        EXPECT_FLOAT_EQ(Diplomacy(1).GetRelationshipScore(0), c.score) << c.diplomatic << " " << c.envoys;
    }
    const int outside = Diplomacy(1).GetPlayerInfoCount();
    const uint32_t before = Diplomacy(1).GetCheckSum();
    Change(1, outside, RelationshipChangeType::DiplomaticAction, 5.0f);
    Change(1, -1, RelationshipChangeType::DiplomaticAction, 5.0f);
    EXPECT_EQ(Diplomacy(1).GetCheckSum(), before);
    EXPECT_FLOAT_EQ(Diplomacy(1).GetRelationshipScore(outside), 0.0f);
    EXPECT_FLOAT_EQ(Diplomacy(1).GetRelationshipFactor(-1, -1), 0.0f);
}

// Gifts are worth their resource's ratio: a credit 0.01, a metal 0.02, a crystal 0.025.
TEST_F(PlayerDiplomacyAITest, GiftsAreWorthTheirResourcesRatio)
{
    Diplomacy(1).ResourcesGiven(ResourceType::Credits, 0, 500.0f);
    EXPECT_FLOAT_EQ(Factor(1, 0, RelationshipModType::ResourceGiven), 5.0f);
    Diplomacy(1).ResourcesGiven(ResourceType::Metal, 0, 100.0f);
    EXPECT_FLOAT_EQ(Factor(1, 0, RelationshipModType::ResourceGiven), 7.0f);
    Diplomacy(1).ResourcesGiven(ResourceType::Crystal, 0, 100.0f);
    EXPECT_FLOAT_EQ(Factor(1, 0, RelationshipModType::ResourceGiven), 9.5f);

    // A real gift reaches the receiver's regard of the giver.
    Give(0, 1000.0f, 0.0f, 0.0f);
    ASSERT_TRUE(PlayerAt(0).TransferResource(2, ResourceType::Credits, 300.0f));
    EXPECT_FLOAT_EQ(Factor(2, 0, RelationshipModType::ResourceGiven), 3.0f);
}

// The military presence factor: nothing while the owner's fleet is no larger, the floor against a
// player without ships, else one less the ratio, down to the floor of -10.
TEST_F(PlayerDiplomacyAITest, MilitaryPresenceComparesTheFleets)
{
    const struct
    {
        float own;
        float theirs;
        float expected;
    } cases[] = {{5.0f, 10.0f, 0.0f},
                 {10.0f, 10.0f, 0.0f},
                 {10.0f, 0.0f, -10.0f},
                 {30.0f, 10.0f, -2.0f},
                 {200.0f, 10.0f, -10.0f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(PlayerDiplomacyAI::GetMilitaryPresenceFactor(c.own, c.theirs, -10.0f), c.expected)
            << c.own << " against " << c.theirs;
    }
}

TEST_F(PlayerDiplomacyAITest, EventsAndLevelsReadTheirTables)
{
    const float changes[PlayerDiplomacyAI::EVENT_CODE_COUNT] = {0.0f,   0.0f,   0.0f,  0.0f, -0.1f,
                                                                -0.05f, -0.75f, -1.0f, 0.0f, 0.0f};
    for (int code = 0; code < PlayerDiplomacyAI::EVENT_CODE_COUNT; ++code)
    {
        EXPECT_FLOAT_EQ(PlayerDiplomacyAI::GetEventRelationshipChange(code), changes[code]) << code;
    }
    {
        ExpectedReports reports;
        EXPECT_FLOAT_EQ(PlayerDiplomacyAI::GetEventRelationshipChange(10), 0.0f);
        EXPECT_EQ(reports.Get().size(), 1u);
    }
    // Thresholds from -50 (Hateful) to 40 (Devoted) in steps of 10; a value below 0 counts as 0.
    const struct
    {
        float value;
        RelationshipLevel::Enum level;
    } levels[] = {{-30.0f, RelationshipLevel::Peaceful}, {0.0f, RelationshipLevel::Peaceful},
                  {9.99f, RelationshipLevel::Peaceful},  {10.0f, RelationshipLevel::Cooperative},
                  {39.0f, RelationshipLevel::Symbiotic}, {40.0f, RelationshipLevel::Devoted},
                  {100.0f, RelationshipLevel::Devoted}};
    for (const auto& l : levels)
    {
        EXPECT_EQ(PlayerDiplomacyAI::GetRelationshipLevel(l.value, PlayerDiplomacyAI::GetDef()), l.level) << l.value;
    }
    EXPECT_STREQ(RelationshipLevel::ToName(RelationshipLevel::Symbiotic), L"Symbiotic");
    EXPECT_STREQ(PlayerDiplomacyAI::GetRelationshipFactorLabel(RelationshipModType::IsHuman),
                 L"IDS_RELATIONSHIPINFOCARD_ISHUMAN");
    // The colour runs red, yellow, green, aquamarine over quarters of twice the cap.
    EXPECT_EQ(PlayerDiplomacyAI::GetRelationshipColor(0.0f, 50.0f), Color(NAMED_COLOR_RED));
    EXPECT_EQ(PlayerDiplomacyAI::GetRelationshipColor(25.0f, 50.0f), Color(NAMED_COLOR_YELLOW));
    EXPECT_EQ(PlayerDiplomacyAI::GetRelationshipColor(50.0f, 50.0f), Color(NAMED_COLOR_GREEN));
    EXPECT_EQ(PlayerDiplomacyAI::GetRelationshipChangeColor(-0.5f), Color(NAMED_COLOR_RED));
    EXPECT_EQ(PlayerDiplomacyAI::GetRelationshipChangeColor(0.0f), Color(NAMED_COLOR_YELLOW));
}

// A computer player treats with a human by its regard: at the threshold exactly it offers and
// accepts while three players remain, and breaks below the break threshold; with two players left
// it breaks every pact with the human and offers none.
TEST_F(PlayerDiplomacyAITest, AComputerPlayerTreatsWithAHumanByItsRegard)
{
    PlayerDiplomacyAI& computer = Diplomacy(1);
    ASSERT_EQ(computer.GetPlayersRemaining(), 3);
    const struct
    {
        AllianceType::Enum type;
        float regard;
        bool accepts;
        bool breaks;
    } cases[] = {
        {AllianceType::CeaseFire, 5.0f, true, false},     {AllianceType::CeaseFire, 4.5f, false, false},
        {AllianceType::Trade, 10.0f, true, false},        {AllianceType::InternalVision, 4.0f, false, true},
        {AllianceType::ResearchPact, 30.0f, true, false}, {AllianceType::ResearchPact, 9.0f, false, true},
    };
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        Change(1, 0, RelationshipChangeType::DiplomaticAction, c.regard);
        EXPECT_EQ(Diplomacy(1).EvaluateAllianceChange(0, c.type, TreatyDecision::Accept), c.accepts)
            << AllianceType::ToName(c.type) << " " << c.regard;
        EXPECT_EQ(Diplomacy(1).EvaluateAllianceChange(0, c.type, TreatyDecision::Offer), c.accepts)
            << AllianceType::ToName(c.type) << " " << c.regard;
        EXPECT_EQ(Diplomacy(1).EvaluateAllianceChange(0, c.type, TreatyDecision::Break), c.breaks)
            << AllianceType::ToName(c.type) << " " << c.regard;
    }
    Change(1, 0, RelationshipChangeType::DiplomaticAction, 40.0f);
    Players().GetPlayerSetup().GetSlot(2).status = PlayerSetupSlotStatus::Closed;
    ASSERT_EQ(Diplomacy(1).GetPlayersRemaining(), 2);
    EXPECT_FALSE(Diplomacy(1).EvaluateAllianceChange(0, AllianceType::CeaseFire, TreatyDecision::Offer));
    EXPECT_TRUE(Diplomacy(1).EvaluateAllianceChange(0, AllianceType::CeaseFire, TreatyDecision::Break));
}

// With the developer switch on, a computer player that hates the asker accepts its offer and
// breaks no pact; off again, it answers by its regard.
TEST_F(PlayerDiplomacyAITest, TheAlwaysAcceptSwitchOverridesTheRegard)
{
    Change(1, 0, RelationshipChangeType::DiplomaticAction, -20.0f);
    ASSERT_FALSE(Diplomacy(1).ShouldAcceptAlliance(0, AllianceType::CeaseFire));
    PlayerDiplomacyAI::SetAlwaysAcceptAlliancesOn(true);
    const bool accepts = Diplomacy(1).ShouldAcceptAlliance(0, AllianceType::CeaseFire);
    const bool breaks = Diplomacy(1).ShouldBreakAlliance(0, AllianceType::CeaseFire);
    PlayerDiplomacyAI::SetAlwaysAcceptAlliancesOn(false);
    EXPECT_TRUE(accepts);
    EXPECT_FALSE(breaks);
    EXPECT_FALSE(Diplomacy(1).ShouldAcceptAlliance(0, AllianceType::CeaseFire));
}

// Between two computer players a peace treaty is never made, and every other pact lasts only as
// long as their cease fire.
TEST_F(PlayerDiplomacyAITest, ComputerPlayersHoldPactsOnlyUnderACeaseFire)
{
    Players().GetPlayerSetup().GetSlot(2).status = PlayerSetupSlotStatus::AI;
    PlayerAt(2).SetPlayerAIControlled(true);
    Change(1, 2, RelationshipChangeType::DiplomaticAction, 50.0f);
    for (const TreatyDecision::Enum decision : {TreatyDecision::Accept, TreatyDecision::Offer})
    {
        EXPECT_FALSE(Diplomacy(1).EvaluateAllianceChange(2, AllianceType::PeaceTreaty, decision));
        EXPECT_FALSE(Diplomacy(1).EvaluateAllianceChange(2, AllianceType::Trade, decision));
    }
    EXPECT_TRUE(Diplomacy(1).EvaluateAllianceChange(2, AllianceType::PeaceTreaty, TreatyDecision::Break));
    EXPECT_TRUE(Diplomacy(1).EvaluateAllianceChange(2, AllianceType::Trade, TreatyDecision::Break));
    PlayerAt(1).ChangeAlliance(2, AllianceType::CeaseFire, true);
    PlayerAt(2).ChangeAlliance(1, AllianceType::CeaseFire, true);
    EXPECT_TRUE(Diplomacy(1).EvaluateAllianceChange(2, AllianceType::Trade, TreatyDecision::Accept));
    EXPECT_FALSE(Diplomacy(1).EvaluateAllianceChange(2, AllianceType::Trade, TreatyDecision::Break));
    EXPECT_FALSE(Diplomacy(1).EvaluateAllianceChange(2, AllianceType::PeaceTreaty, TreatyDecision::Break));
    EXPECT_FALSE(Diplomacy(1).EvaluateAllianceChange(2, AllianceType::PeaceTreaty, TreatyDecision::Accept));
}

// The treaty pass answers a human's offer: accepted when the computer regards the human enough,
// else refused, which withdraws the offer so that it has to be made again.
TEST_F(PlayerDiplomacyAITest, TheTreatyPassAnswersAnOffer)
{
    PlayerAt(0).ChangeAlliance(1, AllianceType::CeaseFire, true);
    Change(1, 0, RelationshipChangeType::DiplomaticAction, 4.0f);
    Diplomacy(1).UpdateTreaties();
    EXPECT_FALSE(PlayerAt(0).HasAllianceTypeWith(1, AllianceType::CeaseFire));
    EXPECT_FALSE(PlayerAt(1).HasAllianceTypeWith(0, AllianceType::CeaseFire));

    PlayerAt(0).ChangeAlliance(1, AllianceType::CeaseFire, true);
    Change(1, 0, RelationshipChangeType::DiplomaticAction, 1.0f);
    Diplomacy(1).UpdateTreaties();
    EXPECT_TRUE(PlayerAt(0).HasMutualAllianceType(1, AllianceType::CeaseFire));
    EXPECT_EQ(Diplomacy(1).GetAllianceCount(AllianceType::CeaseFire), 1);

    // With two players left the computer goes to war, and the human holds that against it as a
    // broken cease fire.
    Players().GetPlayerSetup().GetSlot(2).status = PlayerSetupSlotStatus::Closed;
    Diplomacy(1).UpdateTreaties();
    EXPECT_FALSE(PlayerAt(0).HasAllianceTypeWith(1, AllianceType::CeaseFire));
    EXPECT_FALSE(PlayerAt(1).HasAllianceTypeWith(0, AllianceType::CeaseFire));
    EXPECT_FLOAT_EQ(Factor(0, 1, RelationshipModType::DiplomaticActions), -10.0f);
    EXPECT_EQ(Diplomacy(1).GetAllianceCount(AllianceType::CeaseFire), 0);
}

// An offer to the same player waits out timeBetweenTreatyOffers (300 s) from the last offer that
// passed the evaluation.
TEST_F(PlayerDiplomacyAITest, OffersWaitTheirTime)
{
    Change(1, 0, RelationshipChangeType::DiplomaticAction, 20.0f);
    AtTime(300.0f);
    EXPECT_FALSE(Diplomacy(1).ShouldOfferAlliance(0, AllianceType::CeaseFire));
    AtTime(300.5f);
    EXPECT_TRUE(Diplomacy(1).ShouldOfferAlliance(0, AllianceType::CeaseFire));
    AtTime(500.0f);
    EXPECT_FALSE(Diplomacy(1).ShouldOfferAlliance(0, AllianceType::ExternalVision));
    AtTime(601.0f);
    EXPECT_TRUE(Diplomacy(1).ShouldOfferAlliance(0, AllianceType::ExternalVision));
    // No trade pact is offered without a finished trade port of the offerer's own.
    AtTime(1000.0f);
    EXPECT_FALSE(Diplomacy(1).ShouldOfferAlliance(0, AllianceType::Trade));
}

// A pact whose partners no longer regard each other well enough is dropped from both sides.
TEST_F(PlayerDiplomacyAITest, APactNeedsTheRegardOfOneSide)
{
    PlayerAt(0).ChangeAlliance(1, AllianceType::Trade, true);
    PlayerAt(1).ChangeAlliance(0, AllianceType::Trade, true);
    Change(0, 1, RelationshipChangeType::DiplomaticAction, 5.0f);
    Diplomacy(1).EnforceRelationshipRequirements(0);
    EXPECT_TRUE(PlayerAt(0).HasMutualAllianceType(1, AllianceType::Trade)) << "player 0 regards 1 at 5";
    Change(0, 1, RelationshipChangeType::DiplomaticAction, -0.5f);
    Diplomacy(1).EnforceRelationshipRequirements(0);
    EXPECT_FALSE(PlayerAt(0).HasAllianceTypeWith(1, AllianceType::Trade));
    EXPECT_FALSE(PlayerAt(1).HasAllianceTypeWith(0, AllianceType::Trade));
}

// An offer that only one side holds, whichever, is dropped too when neither regards the other well
// enough: enforcing asks after both sides' words, not only after mutual pacts.
TEST_F(PlayerDiplomacyAITest, AnOfferOfEitherSideAloneIsDroppedWithoutTheRegard)
{
    for (const int holder : {0, 1})
    {
        const int other = 1 - holder;
        PlayerAt(holder).ChangeAlliance(other, AllianceType::Trade, true);
        ASSERT_TRUE(PlayerAt(holder).HasAllianceTypeWith(other, AllianceType::Trade)) << holder;
        ASSERT_FALSE(PlayerAt(other).HasAllianceTypeWith(holder, AllianceType::Trade)) << holder;
        Diplomacy(1).EnforceRelationshipRequirements(0);
        EXPECT_FALSE(PlayerAt(holder).HasAllianceTypeWith(other, AllianceType::Trade)) << holder;
    }
}

// Cooldowns by kind, the one-timed-taunt-a-minute rule of a sender, and the same answer never twice
// at one moment.
TEST_F(PlayerDiplomacyAITest, TauntsKeepTheirCooldowns)
{
    const struct
    {
        TauntType::Enum type;
        float cooldown;
    } cooldowns[] = {{TauntType::AllianceAcceptCeaseFire, 0.0f},
                     {TauntType::AllyBackUpEnRoute, 60.0f},
                     {TauntType::AllyResourcesReceived, 20.0f},
                     {TauntType::RandomThreat, 300.0f},
                     {TauntType::AllyAttackRequest, 180.0f},
                     {TauntType::PirateRaidStart, 60.0f},
                     {TauntType::RejectQuest, 0.0f}};
    for (const auto& c : cooldowns)
    {
        EXPECT_FLOAT_EQ(PlayerDiplomacyAI::GetTauntCooldown(c.type), c.cooldown) << TauntType::ToName(c.type);
    }
    float received[TauntType::Count] = {};
    float lastSent = 0.0f;
    const auto send = [&](TauntType::Enum type, float now)
    { return PlayerDiplomacyAI::CanSendTaunt(type, now, received[type], lastSent); };
    EXPECT_TRUE(send(TauntType::HostileFleetArrived, 100.0f));
    // An answer between timed taunts is not limited, but the same answer at the same moment is.
    EXPECT_TRUE(send(TauntType::AllianceBreakTrade, 110.0f));
    EXPECT_FALSE(send(TauntType::AllianceBreakTrade, 110.0f));
    // A timed taunt 30 s after the last is held back though its own cooldown has run out.
    EXPECT_FALSE(send(TauntType::AllyResourcesReceived, 140.0f));
    EXPECT_TRUE(send(TauntType::AllyResourcesReceived, 171.0f));
    EXPECT_FALSE(send(TauntType::HostileFleetArrived, 200.0f));
    EXPECT_TRUE(send(TauntType::HostileFleetArrived, 232.0f));
}

// A taunt reaches only a human local player, from a computer player that has met it.
TEST_F(PlayerDiplomacyAITest, TauntsGoOnlyFromAComputerToTheLocalHuman)
{
    Players().SetActivePlayerIndex(0);
    // The test race has no lines, and the computer has not met the human: nothing is shown.
    EXPECT_FALSE(Diplomacy(1).SendTaunt(TauntType::AllianceAcceptTrade, L""));
    EXPECT_FALSE(Diplomacy(2).SendTaunt(TauntType::AllianceAcceptTrade, L"")) << "a human sends no taunts";
    EXPECT_FALSE(PlayerDiplomacyAI::SendTaunt(-1, TauntType::AllianceAcceptTrade, L"", Players()));
    PlayerAt(0).SetPlayerAIControlled(true);
    EXPECT_FALSE(Diplomacy(1).SendTaunt(TauntType::AllianceAcceptTrade, L"")) << "a watching computer hears none";
}

// The points per second: the per-point rate by the support's sign, the pace, the seats over the
// players left as whole numbers and a computer player's difficulty; points fall while the support
// is negative.
TEST_F(PlayerDiplomacyAITest, DiplomaticPointsFollowTheSupport)
{
    const struct
    {
        float support;
        int slots;
        int remaining;
        bool isComputer;
        int difficulty;
        float rate;
    } cases[] = {
        // 0.00005 a point while the support is positive, 0.000025 while it is not.
        {10.0f, 6, 4, false, PlayerAIDifficulty::Easy, 0.0005f},
        {10.0f, 6, 3, false, PlayerAIDifficulty::Easy, 0.001f},
        {10.0f, 6, 3, true, PlayerAIDifficulty::Easy, 0.0005f},
        {10.0f, 6, 3, true, PlayerAIDifficulty::Hard, 0.0007f},
        {10.0f, 6, 3, true, PlayerAIDifficulty::Impossible, 0.001f},
        {-10.0f, 6, 6, false, PlayerAIDifficulty::Easy, -0.00025f},
        {-10.0f, 6, 2, true, PlayerAIDifficulty::Medium, -0.00045f},
        {0.0f, 6, 6, false, PlayerAIDifficulty::Easy, 0.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(PlayerDiplomacyAI::GetDiplomaticPointsRate(c.support, 1.0f, c.slots, c.remaining, c.isComputer,
                                                                   c.difficulty),
                        c.rate)
            << c.support << " " << c.slots << "/" << c.remaining;
    }
    // Three seats in use at 2 points each; support is what the others in play think of the player.
    EXPECT_FLOAT_EQ(Diplomacy(0).GetDiplomaticVictoryPoints(), 6.0f);
    Change(1, 0, RelationshipChangeType::DiplomaticAction, 7.0f);
    Change(2, 0, RelationshipChangeType::DiplomaticAction, -2.0f);
    Change(3, 0, RelationshipChangeType::DiplomaticAction, 9.0f);
    EXPECT_FLOAT_EQ(Diplomacy(0).GetDiplomaticSupport(), 5.0f);
}

// A player's points move on their own 30-second timer by the time since the last move, at the rate
// of the support at that moment; they never fall below 0, and a player who has lost keeps them.
// Worked out by hand: three seats in play, the human seat 0 supported by 7 - 2 = 5 at 0.00005 a
// point (0.00025 a second), then by -13 - 2 = -15 at 0.000025 a point (-0.000375 a second).
TEST_F(PlayerDiplomacyAITest, DiplomaticPointsMoveEveryThirtySecondsByTheTimeSinceTheLastMove)
{
    Change(1, 0, RelationshipChangeType::DiplomaticAction, 7.0f);
    Change(2, 0, RelationshipChangeType::DiplomaticAction, -2.0f);
    const struct
    {
        float time;
        float points;
    } steps[] = {
        {0.01f, 0.0000025f}, // the first move, 0.01 s after the start
        {30.0f, 0.0000025f}, // the next is due after 30 s, not at it
        {45.0f, 0.01125f},   // 44.99 s at 0.00025
        {61.0f, 0.01525f},   // due after 60 (30 + 30), not after 75: 16 s at 0.00025
        {89.0f, 0.01525f},
    };
    for (const auto& step : steps)
    {
        AtTime(step.time);
        Diplomacy(0).UpdateDiplomaticPoints();
        EXPECT_NEAR(Diplomacy(0).GetDiplomaticPoints(), step.points, 1e-7f) << step.time;
    }
    EXPECT_FLOAT_EQ(Diplomacy(0).GetDiplomaticRate(), 0.00025f);

    Change(1, 0, RelationshipChangeType::DiplomaticAction, -20.0f);
    AtTime(91.0f);
    Diplomacy(0).UpdateDiplomaticPoints();
    EXPECT_FLOAT_EQ(Diplomacy(0).GetDiplomaticRate(), -0.000375f);
    EXPECT_NEAR(Diplomacy(0).GetDiplomaticPoints(), 0.004f, 1e-7f) << "30 s at -0.000375";
    AtTime(121.0f);
    Diplomacy(0).UpdateDiplomaticPoints();
    EXPECT_EQ(Diplomacy(0).GetDiplomaticPoints(), 0.0f) << "no lower than 0";

    Change(1, 0, RelationshipChangeType::DiplomaticAction, 40.0f);
    PlayerAt(0).SetHasLost(true, 1);
    AtTime(200.0f);
    Diplomacy(0).UpdateDiplomaticPoints();
    EXPECT_EQ(Diplomacy(0).GetDiplomaticPoints(), 0.0f) << "a player who has lost earns nothing";
}

// The memory goes through a save: the factors, the timers and the pact counts come back with the
// same checksum.
TEST_F(PlayerDiplomacyAITest, TheMemoryGoesThroughASave)
{
    Change(1, 0, RelationshipChangeType::DiplomaticAction, 7.5f);
    Change(1, 2, RelationshipChangeType::MilitaryAction, -3.0f);
    PlayerAt(1).ChangeAlliance(0, AllianceType::CeaseFire, true);
    CopyGalaxy();
    const IPlayer& copy = *m_OtherGalaxy.GetPlayerSystem().GetAnyPlayer(1)->GetIPlayerPtr();
    EXPECT_EQ(copy.GetDiplomacyAI().GetCheckSum(), Diplomacy(1).GetCheckSum());
    EXPECT_EQ(copy.GetDiplomacyAI().GetAllianceCount(AllianceType::CeaseFire), 1);
    EXPECT_EQ(copy.GetDiplomacyAI().GetPlayerInfoCount(), Players().GetPlayerCount());
}

// A loaded game goes on by the options it was set up with, not by those its player system held
// before the load: without them a diplomatic victory game stops counting diplomatic points once
// it is loaded, and plays every pace at the default.
TEST_F(PlayerDiplomacyAITest, ALoadedGameGoesOnByItsOwnOptions)
{
    GameOptions options;
    options.diplomaticVictoryEnabled = true;
    options.diplomaticPointsSpeed = GamePace::Fast;
    options.researchSpeed = GamePace::Slow;
    m_Galaxy.GetGalaxySetup().gameOptions = options;
    Players().SetGameOptions(options);
    CopyGalaxy();
    EXPECT_TRUE(m_OtherGalaxy.GetPlayerSystem().GetGameOptions() == options);
}

// A save from before the diplomatic points' pace was kept plays at the default pace.
TEST_F(PlayerDiplomacyAITest, AnOlderSaveWithoutAPacePlaysAtTheDefault)
{
    GameOptions options;
    options.diplomaticVictoryEnabled = true;
    options.diplomaticPointsSpeed = GamePace::Fast;
    m_Galaxy.GetGalaxySetup().gameOptions = options;
    Players().SetGameOptions(options);
    // The missing line is reported as the archive's error; the load goes on.
    ExpectedReports reports;
    CopyGalaxy(
        [](std::string& text)
        {
            const size_t at = text.find("diplomaticPointsSpeed");
            ASSERT_NE(at, std::string::npos);
            const size_t start = text.rfind('\n', at) + 1;
            text.erase(start, text.find('\n', at) + 1 - start);
        });
    const GameOptions& read = m_OtherGalaxy.GetPlayerSystem().GetGameOptions();
    EXPECT_TRUE(read.diplomaticVictoryEnabled);
    EXPECT_EQ(read.diplomaticPointsSpeed, GameOptions().diplomaticPointsSpeed);
}

} // namespace
} // namespace Yarv
