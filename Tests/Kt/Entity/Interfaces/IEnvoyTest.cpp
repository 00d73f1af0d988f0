#include "Kt/Entity/Interfaces/IEnvoy.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using State = IEnvoy::State;

// Player 0's envoy at its home planet, sent to a planet of player 1 far away.
class EnvoyTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pHome = CreateWell(L"Planet_Barren", Vector3());
        m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
        m_pTarget = CreateWell(L"Planet_Barren", Vector3(400000.0f, 0.0f, 0.0f));
        m_pTarget->GetIPlayerOwnedPtr()->SetPlayerIndex(1, true);
        m_pTarget->GetIPlanetPtr()->AdjustAllegiance(1.0f);
        Connect(m_pHome, m_pTarget);
        PlayerAt(0).SetHomePlanet(m_pHome);
        m_pEnvoy = CreateShip(L"Frigate_Halden_Envoy", 0, m_pHome, Vector3(4000.0f, 0.0f, 0.0f));
        Envoy().SetTargetPlanet(m_pTarget);
    }

    IPlayer& PlayerAt(int index) { return *GetGalaxy().GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr(); }
    IEnvoy& Envoy() { return *m_pEnvoy->GetIEnvoyPtr(); }
    IMove& Move() { return *m_pEnvoy->GetIMovePtr(); }
    float Allegiance() const { return m_pTarget->GetIPlanetPtr()->GetAllegiance(); }

    // Stands for the end of a trip: the envoy has no way left to go.
    void Arrive() { Move().Stop(); }

    Entity* m_pHome = nullptr;
    Entity* m_pTarget = nullptr;
    Entity* m_pEnvoy = nullptr;
};

// The round trip: out to the target, one update to notice the arrival and one to change the
// allegiance and mark the victim, then home, then out again.
TEST_F(EnvoyTest, ShuttlesBetweenTargetAndHomeChangingAllegianceOncePerVisit)
{
    const float before = Allegiance();
    ASSERT_GT(before, 0.04f);
    Envoy().StartEspionage();
    EXPECT_EQ(Envoy().GetEnvoyState(), State::GoingToTargetPlanet);
    ASSERT_FALSE(Move().IsSegmentListEmpty());
    Envoy().UpdateEspionage();
    EXPECT_EQ(Envoy().GetEnvoyState(), State::GoingToTargetPlanet) << "still on its way";

    Arrive();
    Envoy().UpdateEspionage();
    EXPECT_EQ(Envoy().GetEnvoyState(), State::DecreasingPlanetsAllegiance);
    EXPECT_FLOAT_EQ(Allegiance(), before) << "the arrival is handled at the next update";
    EXPECT_FALSE(PlayerAt(1).HasBeenVictimOfEnvoyEspionage());

    Envoy().UpdateEspionage();
    EXPECT_FLOAT_EQ(Allegiance(), before - 0.04f);
    EXPECT_TRUE(PlayerAt(1).HasBeenVictimOfEnvoyEspionage());
    EXPECT_FALSE(Envoy().HasReturnedToHomeworld());
    EXPECT_EQ(Envoy().GetEnvoyState(), State::ReturningToHomeworld);
    EXPECT_FALSE(Move().IsSegmentListEmpty());

    Envoy().UpdateEspionage();
    EXPECT_EQ(Envoy().GetEnvoyState(), State::ReturningToHomeworld);
    Arrive();
    Envoy().UpdateEspionage();
    EXPECT_TRUE(Envoy().HasReturnedToHomeworld());
    EXPECT_EQ(Envoy().GetEnvoyState(), State::GoingToTargetPlanet);
    EXPECT_FALSE(Move().IsSegmentListEmpty());
    EXPECT_FLOAT_EQ(Allegiance(), before - 0.04f) << "one change per visit";
}

// Without a home planet the envoy stays at the target and changes its allegiance at every update,
// down to 0 and no further.
TEST_F(EnvoyTest, WithoutAHomeItStaysAndTheAllegianceStopsAtZero)
{
    PlayerAt(0).SetHomePlanet(nullptr);
    Envoy().StartEspionage();
    Arrive();
    Envoy().UpdateEspionage();
    const float before = Allegiance();
    const int visits = static_cast<int>(before / 0.04f) + 3;
    for (int i = 0; i < visits; ++i)
    {
        Envoy().UpdateEspionage();
        EXPECT_EQ(Envoy().GetEnvoyState(), State::DecreasingPlanetsAllegiance);
        EXPECT_TRUE(Move().IsSegmentListEmpty());
    }
    EXPECT_EQ(Allegiance(), 0.0f);
}

// A target that the third ability may no longer reach ends the espionage: Invalid, stopped, and
// nothing more happens to the planet.
TEST_F(EnvoyTest, ATargetThatBecameFriendlyEndsTheEspionage)
{
    Envoy().StartEspionage();
    Arrive();
    Envoy().UpdateEspionage();
    m_pTarget->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    const float before = Allegiance();
    Envoy().UpdateEspionage();
    EXPECT_EQ(Envoy().GetEnvoyState(), State::Invalid);
    EXPECT_TRUE(Move().IsSegmentListEmpty());
    EXPECT_EQ(Allegiance(), before);
    Envoy().UpdateEspionage();
    EXPECT_EQ(Envoy().GetEnvoyState(), State::Invalid);
}

// A saved envoy comes back with its state, target and flag, and sums the same; one that was on
// its way home starts again by going home.
TEST_F(EnvoyTest, SavedEnvoyResumesWhereItWas)
{
    Envoy().StartEspionage();
    Arrive();
    Envoy().UpdateEspionage();
    Envoy().UpdateEspionage();
    ASSERT_EQ(Envoy().GetEnvoyState(), State::ReturningToHomeworld);

    Testing::ArchiveFile file;
    Envoy().Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();
    EXPECT_NE(file.GetBody().find("state \"ReturningToHomeworld\""), std::string::npos) << file.GetBody();

    Entity* const pCopy = CreateShip(L"Frigate_Halden_Envoy", 0, m_pHome, Vector3(5000.0f, 0.0f, 0.0f));
    IEnvoy& copy = *pCopy->GetIEnvoyPtr();
    const CheckSum freshSum = copy.GetCheckSum();
    EntityArchive::BeginLoad();
    EntityArchive::RegisterEntity(m_pTarget, m_pTarget->GetEntityID());
    copy.Load(*file.OpenForRead());
    file.Close();
    EntityArchive::ResolveFixups(&GetGalaxy());
    EntityArchive::EndLoad();

    EXPECT_EQ(copy.GetTargetPlanet(), m_pTarget);
    EXPECT_EQ(copy.GetEnvoyState(), State::ReturningToHomeworld);
    EXPECT_FALSE(copy.HasReturnedToHomeworld());
    EXPECT_EQ(copy.GetCheckSum().GetValue(), Envoy().GetCheckSum().GetValue());
    EXPECT_NE(copy.GetCheckSum().GetValue(), freshSum.GetValue());

    copy.StartEspionage();
    EXPECT_EQ(copy.GetEnvoyState(), State::ReturningToHomeworld);
    EXPECT_FALSE(pCopy->GetIMovePtr()->IsSegmentListEmpty());
}

} // namespace
} // namespace Yarv
