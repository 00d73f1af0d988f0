/*
 * Checks how alliances between players are offered, sealed, queried and broken. ChangeAlliance
 * gives or withdraws one player's word, and an alliance is mutual once both players hold it;
 * CanChangeAlliance answers beforehand whether such a change is open, and GoToWar ends what two
 * players share. A broken peace treaty lasts on for a cooldown, so several tests move the global
 * game clock between their questions. Most questions are put from both sides, because the two
 * players' answers can differ.
 */
#include "Kt/Player/PlayerAlliance.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

// Three players of the fixture's galaxy: 0 and 1 treat with each other, 2 stands apart.
class PlayerAllianceTest : public Testing::PlayerSystemTest
{
protected:
    CanChangeAllianceResult::Enum CanChange(int from, int to, AllianceType::Enum type)
    {
        return PlayerAt(from).CanChangeAlliance(to, type, UISimulationContext::Simulation, false);
    }

    // Gives the word of a first, then that of b. It does not ask CanChangeAlliance, so a test has
    // to keep to a sensible order itself, such as a cease fire before a peace treaty.
    void MakeMutual(int a, int b, AllianceType::Enum type)
    {
        PlayerAt(a).ChangeAlliance(b, type, true);
        PlayerAt(b).ChangeAlliance(a, type, true);
    }

    // Keeps tick and seconds in step at 100 ticks a second: 10 seconds is tick 1000.
    void AtTime(float seconds) { g_TimeSystem.SetGameTime(static_cast<int>(seconds * 100.0f), seconds); }
};

TEST_F(PlayerAllianceTest, AnOfferTakesEffectWhenBothHoldIt)
{
    PlayerAt(0).ChangeAlliance(1, AllianceType::Trade, true);
    EXPECT_TRUE(PlayerAt(0).HasAllianceTypeWith(1, AllianceType::Trade));
    // Only player 0 has given its word, so the type is held but not mutual, and no partner is
    // listed yet.
    EXPECT_FALSE(PlayerAt(0).HasMutualAllianceType(1, AllianceType::Trade));
    EXPECT_EQ(PlayerAt(0).GetTradePartnerPlayers().Size(), 0);
    // The relationship is told from the active player's side, so player 1 has to be active for
    // player 0's word to show as an offer made to it.
    Players().SetActivePlayerIndex(1);
    EXPECT_EQ(Players().GetAllianceRelationshipToActive(0, AllianceType::Trade),
              AllianceRelationshipStatus::AllianceOfferedToActiveOnly);

    PlayerAt(1).ChangeAlliance(0, AllianceType::Trade, true);
    EXPECT_TRUE(PlayerAt(1).HasMutualAllianceType(0, AllianceType::Trade));
    EXPECT_TRUE(PlayerAt(0).IsSelfOrTradePartner(1));
    EXPECT_EQ(Players().GetAllianceRelationshipToActive(0, AllianceType::Trade),
              AllianceRelationshipStatus::MutualAlliance);
    ASSERT_EQ(PlayerAt(0).GetTradePartnerPlayers().Size(), 1);
    EXPECT_EQ(*PlayerAt(0).GetTradePartnerPlayers().Begin(), Players().GetAnyPlayer(1));
    ASSERT_EQ(PlayerAt(1).GetTradePartnerPlayers().Size(), 1);

    // Trade is not peace; breaking it empties both partner lists.
    EXPECT_TRUE(PlayerAt(0).IsEnemyPlayerIndex(1));
    // One player's withdrawal is enough: player 0 took nothing back, yet it loses its partner as
    // well.
    PlayerAt(1).ChangeAlliance(0, AllianceType::Trade, false);
    EXPECT_EQ(PlayerAt(0).GetTradePartnerPlayers().Size(), 0);
    EXPECT_EQ(PlayerAt(1).GetTradePartnerPlayers().Size(), 0);
}

TEST_F(PlayerAllianceTest, PeaceComesThroughACeaseFireAndEndsOnlyInWar)
{
    const struct
    {
        AllianceType::Enum type;
        CanChangeAllianceResult::Enum before;
    } offers[] = {
        {AllianceType::PeaceTreaty, CanChangeAllianceResult::NeedCeaseFire},
        {AllianceType::CeaseFire, CanChangeAllianceResult::Allowed},
    };
    for (const auto& offer : offers)
    {
        EXPECT_EQ(CanChange(0, 1, offer.type), offer.before) << AllianceType::ToName(offer.type);
    }
    MakeMutual(0, 1, AllianceType::CeaseFire);
    EXPECT_EQ(CanChange(0, 1, AllianceType::PeaceTreaty), CanChangeAllianceResult::Allowed);
    // A cease fire already in force has no way back but war, even while the step up to peace is
    // open.
    EXPECT_EQ(CanChange(0, 1, AllianceType::CeaseFire), CanChangeAllianceResult::MustGoToWar);
    MakeMutual(0, 1, AllianceType::PeaceTreaty);
    EXPECT_EQ(CanChange(1, 0, AllianceType::PeaceTreaty), CanChangeAllianceResult::MustGoToWar);

    // Peace and enmity between three players.
    const struct
    {
        int from;
        int to;
        bool isAtPeace;
    } pairs[] = {{0, 1, true}, {1, 0, true}, {0, 2, false}, {2, 1, false}, {2, 2, true}, {0, -1, false}};
    // Index -1 is neither at peace nor an enemy, so enmity is not simply the opposite of peace. A
    // player is at peace with itself.
    for (const auto& pair : pairs)
    {
        EXPECT_EQ(PlayerAt(pair.from).IsAtPeaceWith(pair.to), pair.isAtPeace) << pair.from << "-" << pair.to;
        EXPECT_EQ(PlayerAt(pair.from).IsEnemyPlayerIndex(pair.to), !pair.isAtPeace && pair.to != -1);
    }
    // Leaves the player itself out, unlike IsAtPeaceWith, which is true for 2 and 2 above.
    EXPECT_FALSE(PlayerAt(2).IsAtPeaceWithOther(2));
    EXPECT_TRUE(PlayerAt(0).IsAtPeaceWithEntity(Players().GetAnyPlayer(1)));
    EXPECT_TRUE(PlayerAt(0).IsEnemy(Players().GetAnyPlayer(2)));
    EXPECT_FALSE(PlayerAt(0).IsEnemy(nullptr));

    // Players 2 and 0 share no alliance, so there is nothing for a war to end.
    EXPECT_TRUE(PlayerAt(2).CanGoToWar(0) == false);
    EXPECT_TRUE(PlayerAt(0).CanGoToWar(1));
    // Called on player 0 alone, yet the loop below finds both sides cleared of every type, the
    // cease fire as well as the treaty.
    PlayerAt(0).GoToWar(1);
    for (int type = 0; type < AllianceType::Count; ++type)
    {
        EXPECT_FALSE(PlayerAt(0).HasAllianceTypeWith(1, static_cast<AllianceType::Enum>(type)));
        EXPECT_FALSE(PlayerAt(1).HasAllianceTypeWith(0, static_cast<AllianceType::Enum>(type)));
    }
}

TEST_F(PlayerAllianceTest, ABrokenPeaceKeepsThePeaceForTheCooldown)
{
    const float cooldown = g_GameplayConstantsSystem.GetTimeForPeaceTreatyCooldown();
    // The second moment below lies one second before the cooldown ends; with a cooldown of a
    // second or less it would not come after the break at 10.
    ASSERT_GT(cooldown, 1.0f);
    MakeMutual(0, 1, AllianceType::CeaseFire);
    MakeMutual(0, 1, AllianceType::PeaceTreaty);
    AtTime(10.0f);
    PlayerAt(0).GoToWar(1);
    const struct
    {
        float time;
        // Each moment after the break stays a second clear of the end of the cooldown, so rounding
        // cannot tip the answer. With a cooldown of 60 they would be 10, 69 and 71.
        bool isAtPeace;
    } moments[] = {{10.0f, true}, {10.0f + cooldown - 1.0f, true}, {10.0f + cooldown + 1.0f, false}};
    for (const auto& moment : moments)
    {
        AtTime(moment.time);
        EXPECT_EQ(PlayerAt(0).IsAtPeaceWith(1), moment.isAtPeace) << moment.time;
        EXPECT_EQ(PlayerAt(1).IsAtPeaceWith(0), moment.isAtPeace) << moment.time;
        EXPECT_EQ(PlayerAt(0).IsInBrokenPeaceTreatyGracePeriod(1), moment.isAtPeace) << moment.time;
    }
    // Once the grace is over the periodic update handles the break, once.
    const PlayerAlliance::AllianceStatus* pStatus = PlayerAt(0).GetStatus(1, AllianceType::PeaceTreaty);
    // The questions asked above have not cleared the mark, although the last came after the
    // cooldown: that is left to the update.
    EXPECT_TRUE(pStatus->IsForcedWhenTimeExpired());
    // The qualified name runs the alliance part's own update and not one that the player's class
    // may put in its place.
    PlayerAt(0).PlayerAlliance::Update();
    EXPECT_FALSE(pStatus->IsForcedWhenTimeExpired());
}

TEST_F(PlayerAllianceTest, AnOwnersShipsAreEnemiesAsTheAlliancesStandEachTimeTheyAreAsked)
{
    // Each step is asked twice (the second answer may be a kept one), and the answer of one step is
    // kept when the next changes the alliance or only the time: a stale answer shows at once.
    const float cooldown = g_GameplayConstantsSystem.GetTimeForPeaceTreatyCooldown();
    ASSERT_GT(cooldown, 1.0f);
    // Asks for player 0 about ships of player 1; the second argument of IsEnemyOwner tells a cargo
    // ship from a warship. Its own ships and those of nobody (-1) are not enemies at any step.
    const auto expectEnemies = [this](bool isWarshipEnemy, bool isCargoShipEnemy, const char* step)
    {
        for (int asked = 0; asked < 2; ++asked)
        {
            EXPECT_EQ(PlayerAt(0).IsEnemyOwner(1, false), isWarshipEnemy) << step;
            EXPECT_EQ(PlayerAt(0).IsEnemyOwner(1, true), isCargoShipEnemy) << step;
            EXPECT_FALSE(PlayerAt(0).IsEnemyOwner(0, false)) << step;
            EXPECT_FALSE(PlayerAt(0).IsEnemyOwner(-1, false)) << step;
            // The third player's answers stand through every step.
            EXPECT_TRUE(PlayerAt(0).IsEnemyOwner(2, true)) << step;
        }
    };
    AtTime(5.0f);
    expectEnemies(true, true, "at war");
    // Trade lets only the cargo ships through; warships stay enemies.
    MakeMutual(0, 1, AllianceType::Trade);
    expectEnemies(true, false, "trading: cargo ships pass");
    // Player 0 still has its own word out, so its answer has to follow a change made on the other
    // player's side.
    PlayerAt(1).ChangeAlliance(0, AllianceType::Trade, false);
    expectEnemies(true, true, "trade withdrawn by the other player");
    MakeMutual(0, 1, AllianceType::CeaseFire);
    expectEnemies(false, false, "cease fire");
    MakeMutual(0, 1, AllianceType::PeaceTreaty);
    AtTime(10.0f);
    // Player 1 breaks the treaty, but player 0 is the one asked: the cooldown holds for both,
    // whoever ended the peace.
    PlayerAt(1).GoToWar(0);
    expectEnemies(false, false, "a broken peace, in its cooldown");
    AtTime(10.0f + cooldown + 1.0f);
    // No alliance call lies between this step and the last, so an answer renewed only when
    // alliances change would still say peace.
    expectEnemies(true, true, "the cooldown over, the time alone having moved");
}

TEST_F(PlayerAllianceTest, AnyTypeHeldTowardAPlayerIsFoundFromTheSideThatHoldsIt)
{
    for (int type = 0; type < AllianceType::Count; ++type)
    {
        const auto allianceType = static_cast<AllianceType::Enum>(type);
        EXPECT_FALSE(PlayerAt(0).HoldsAnyAllianceTypeWith(1)) << AllianceType::ToName(allianceType);
        PlayerAt(0).ChangeAlliance(1, allianceType, true);
        EXPECT_TRUE(PlayerAt(0).HoldsAnyAllianceTypeWith(1)) << AllianceType::ToName(allianceType);
        EXPECT_FALSE(PlayerAt(1).HoldsAnyAllianceTypeWith(0)) << AllianceType::ToName(allianceType);
        EXPECT_FALSE(PlayerAt(0).HoldsAnyAllianceTypeWith(2)) << AllianceType::ToName(allianceType);
        // Withdrawn again so that the next type starts from nothing, which the first check of the
        // loop confirms.
        PlayerAt(0).ChangeAlliance(1, allianceType, false);
    }
    // Nobody, oneself and indices beyond the players hold nothing.
    for (int other : {-1, 0, 10, 1000})
    {
        EXPECT_FALSE(PlayerAt(0).HoldsAnyAllianceTypeWith(other)) << other;
    }
}

TEST_F(PlayerAllianceTest, OnePactOfAKindAtATime)
{
    // Pacts are offered only once research allows them.
    for (int i = 0; i < 3; ++i)
    {
        GiveResearch(i);
        // The partners run in a ring: 0 asks 1, 1 asks 2, 2 asks 0. By the last turn player 0
        // already has the research and player 2 is still refused, so the asking player's own
        // research counts.
        EXPECT_EQ(CanChange(i, (i + 1) % 3, AllianceType::ResearchPact), CanChangeAllianceResult::NeedMoreResearch)
            << i;
        SubjectOf(i, L"TestPacts").SetToMaxLevel(true);
        // The level was set directly on the subject, so the values derived from research are
        // rebuilt before pacts are asked about again.
        PlayerAt(i).RebuildDerived();
    }
    EXPECT_EQ(CanChange(2, 0, AllianceType::ResearchPact), CanChangeAllianceResult::Allowed);
    PlayerAt(2).ChangeAlliance(0, AllianceType::ResearchPact, true); // an offer to 0 from 2
    MakeMutual(0, 1, AllianceType::ResearchPact);
    // 0's own word is given: the offer that 2 made to it is withdrawn.
    EXPECT_FALSE(PlayerAt(2).HasAllianceTypeWith(0, AllianceType::ResearchPact));
    // The same pact blocks both directions, and the answer tells whose it is: the asking player's
    // here, the target's in the next line.
    EXPECT_EQ(CanChange(0, 2, AllianceType::ResearchPact), CanChangeAllianceResult::AlreadyHasPact);
    EXPECT_EQ(CanChange(2, 0, AllianceType::ResearchPact), CanChangeAllianceResult::TargetPlayerAlreadyHasPact);
    // Another kind of pact is free, and locked teams keep pacts open but treaties shut.
    EXPECT_EQ(CanChange(0, 2, AllianceType::MetalPact), CanChangeAllianceResult::Allowed);
    GameOptions options;
    options.areTeamsLocked = true;
    // The options stay in force for the rest of the test, so the checks below run with locked
    // teams.
    Players().SetGameOptions(options);
    EXPECT_EQ(CanChange(0, 2, AllianceType::MetalPact), CanChangeAllianceResult::Allowed);
    EXPECT_EQ(CanChange(0, 2, AllianceType::CeaseFire), CanChangeAllianceResult::DisabledByGameSettings);
    EXPECT_EQ(PlayerAt(0).GetGoToWarStatus(1), PlayerAlliance::GO_TO_WAR_TEAMS_LOCKED);
    // The same metal pact was allowed a moment ago; the loss is all that has changed.
    PlayerAt(2).SetHasLost(true);
    EXPECT_EQ(CanChange(0, 2, AllianceType::MetalPact), CanChangeAllianceResult::OneOrMorePlayersHasLost);
}

TEST_F(PlayerAllianceTest, RequestsNamingNobodyAreRefused)
{
    // A peer's request may name any index: nobody, oneself or a faction cannot be treated with.
    for (int other : {-1, 0, 10, 11, 1000})
    {
        // An index of 1000 lies far beyond the players, so it has to be refused before a player is
        // looked up by it.
        EXPECT_EQ(CanChange(0, other, AllianceType::Trade), CanChangeAllianceResult::TargetPlayerCannotAccept) << other;
    }
}

} // namespace
} // namespace Yarv
