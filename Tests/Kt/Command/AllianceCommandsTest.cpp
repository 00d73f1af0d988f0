#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Command/Types/RequestAllianceChangeCommand.h"
#include "Tests/Kt/Command/PeerCommand.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

class AllianceCommandsTest : public Testing::PlayerSystemTest
{
protected:
    // Players 0, 1 and 2 regard each other well enough for a cease fire (its requirement is 2.5).
    void SetUp() override
    {
        PlayerSystemTest::SetUp();
        for (int i = 0; i < Players().GetPlayerCount(); ++i)
        {
            PlayerAt(i).GetDiplomacyAI().InitializeAtGameStart();
        }
        for (int a = 0; a < 3; ++a)
        {
            for (int b = 0; b < 3; ++b)
            {
                PlayerAt(a).GetDiplomacyAI().ChangeRelationship(b, RelationshipChangeType::DiplomaticAction, 10.0f);
            }
        }
    }

    // The request crosses the wire as a peer's bytes and executes for the stamped sender.
    void Request(int sender, int requester, int requestee, int action, AllianceType::Enum type)
    {
        RequestAllianceChangeCommand sent;
        sent.action = action;
        sent.requesterPlayerIndex = requester;
        sent.requesteePlayerIndex = requestee;
        sent.allianceType = type;
        sent.isOffering = true;
        Testing::ExecuteFromPeer(sent, sender, m_Galaxy);
    }

    bool Holds(int a, int b, AllianceType::Enum type) { return PlayerAt(a).HasAllianceTypeWith(b, type); }
};

// Player 0 offers a cease fire, a forged offer in player 1's name from player 2 changes nothing,
// player 1 accepts, and player 1 then breaks off: both are at war again. A second offer of a held
// type withdraws it.
TEST_F(AllianceCommandsTest, OffersAcceptsAndBreaksActOnlyForTheSender)
{
    constexpr int OFFER = RequestAllianceChangeCommand::ACTION_CHANGE_OFFER;
    constexpr int BREAK_OFF = RequestAllianceChangeCommand::ACTION_BREAK_OFF;
    Request(0, 0, 1, OFFER, AllianceType::CeaseFire);
    EXPECT_TRUE(Holds(0, 1, AllianceType::CeaseFire));
    EXPECT_FALSE(Holds(1, 0, AllianceType::CeaseFire));
    EXPECT_TRUE(PlayerAt(0).IsEnemyPlayerIndex(1));

    Request(2, 1, 0, OFFER, AllianceType::CeaseFire);
    EXPECT_FALSE(Holds(1, 0, AllianceType::CeaseFire));

    Request(1, 1, 0, OFFER, AllianceType::CeaseFire);
    EXPECT_TRUE(PlayerAt(0).HasMutualAllianceType(1, AllianceType::CeaseFire));
    EXPECT_TRUE(PlayerAt(0).IsAtPeaceWith(1));

    // A forged break-off changes nothing either.
    Request(2, 1, 0, BREAK_OFF, AllianceType::CeaseFire);
    EXPECT_TRUE(PlayerAt(1).IsAtPeaceWith(0));
    Request(1, 1, 0, BREAK_OFF, AllianceType::CeaseFire);
    EXPECT_FALSE(PlayerAt(1).IsAtPeaceWith(0));
    EXPECT_FALSE(PlayerAt(0).HasMutualAllianceType(1, AllianceType::CeaseFire));

    Request(0, 0, 2, OFFER, AllianceType::CeaseFire);
    EXPECT_TRUE(Holds(0, 2, AllianceType::CeaseFire));
    Request(0, 0, 2, OFFER, AllianceType::CeaseFire);
    EXPECT_FALSE(Holds(0, 2, AllianceType::CeaseFire));
}

// An offer needs the other player to regard the offerer at least as well as the type requires; the
// requirement of a cease fire is 2.5, and a withdrawal is no offer.
TEST_F(AllianceCommandsTest, AnOfferNeedsTheOtherPlayersRegard)
{
    constexpr int OFFER = RequestAllianceChangeCommand::ACTION_CHANGE_OFFER;
    PlayerDiplomacyAI& regardOfOne = PlayerAt(1).GetDiplomacyAI();
    regardOfOne.ChangeRelationship(0, RelationshipChangeType::DiplomaticAction, -8.0f);
    ASSERT_FLOAT_EQ(regardOfOne.GetRelationshipScore(0), 2.0f);
    Request(0, 0, 1, OFFER, AllianceType::CeaseFire);
    EXPECT_FALSE(Holds(0, 1, AllianceType::CeaseFire));
    EXPECT_EQ(PlayerAt(0).CanChangeAlliance(1, AllianceType::CeaseFire, UISimulationContext::Simulation, true),
              CanChangeAllianceResult::NeedsBetterRelationship);

    regardOfOne.ChangeRelationship(0, RelationshipChangeType::DiplomaticAction, 0.5f);
    Request(0, 0, 1, OFFER, AllianceType::CeaseFire);
    EXPECT_TRUE(Holds(0, 1, AllianceType::CeaseFire));
}

} // namespace
} // namespace Yarv
