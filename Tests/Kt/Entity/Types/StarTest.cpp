/*
 * Checks how a star chooses its sky and what a newly created star reports about itself. The first
 * test compares the shared deterministic stream with a copy advanced by hand, so it proves how
 * many draws were made without knowing the numbers drawn. The second reads the star through its
 * interfaces and then moves it to see its checksum change.
 */
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using StarTest = Testing::GravityWellTest;

TEST_F(StarTest, ChoosingASkyboxForTheSimulationDrawsExactlyOnceWhateverIsLeft)
{
    Entity* pStar = CreateStar();
    IStar& star = *pStar->GetIStarPtr();
    // The copy, moved on by one draw, is the end state to expect; a missing draw and an extra one
    // would both leave the real stream in a different state.
    RandomStream expected = g_Core.GetDeterministicRandomStream();
    expected.GetUnitFloat();
    RandomStream local;
    const int32_t localState = local.GetState();
    star.ChooseSkybox(true, local);
    EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetState(), expected.GetState());
    EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetLast(), expected.GetLast());
    // The simulation's choice must not draw from the local stream it is handed as well.
    EXPECT_EQ(local.GetState(), localState);
    // The shipped star lists its coloured sky: it takes it, and the light of the same name.
    EXPECT_STREQ(star.GetSkyboxMeshName().GetText(), L"SkyboxColored_Yellow");
    EXPECT_STREQ(star.GetSkyboxMeshNameForProperties().GetText(), L"SkyboxColored_Yellow");

    // A local choice leaves the simulation stream alone.
    const int32_t simulationState = g_Core.GetDeterministicRandomStream().GetState();
    star.ChooseSkybox(false, local);
    EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetState(), simulationState);

    // With coloured skies switched off nothing is left to choose: still one draw, and no sky.
    ASSERT_TRUE(Settings::IsSetup());
    Settings::SetBool(SettingIndex::UseColoredSkybox, false);
    // The copy is taken afresh because the first choice has already moved the stream on.
    expected = g_Core.GetDeterministicRandomStream();
    expected.GetUnitFloat();
    star.ChooseSkybox(true, local);
    // The setting is global, so it goes back on before the checks, where a failure cannot leave it
    // off.
    Settings::SetBool(SettingIndex::UseColoredSkybox, true);
    EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetState(), expected.GetState());
    EXPECT_STREQ(star.GetSkyboxMeshName().GetText(), L"");
    EXPECT_STREQ(star.GetSkyboxMeshNameForProperties().GetText(), L"");
}

TEST_F(StarTest, AStarIsAnUnownedWellReadFromItsDataThatSumsItsPlace)
{
    Entity* pStar = CreateStar(Vector3(1234.0f, 0.0f, 0.0f));
    EXPECT_EQ(pStar->GetIPlayerOwnedPtr(), nullptr);
    EXPECT_TRUE(IStar::IsStar(pStar));
    // A null entity is a valid question, answered with false.
    EXPECT_FALSE(IStar::IsStar(nullptr));
    EXPECT_FLOAT_EQ(pStar->GetIOrbitBodyPtr()->GetHyperspaceExitRadius(), 15000.0f);
    EXPECT_EQ(pStar->GetIRenderPtr()->GetTicksPerBasisSample(), 50);
    const uint32_t before = pStar->GetICheckSumPtr()->GetCheckSum();
    GalaxyBasis moved;
    // One unit along x, from 1234 to 1235, is enough to change the sum.
    moved.position = GalaxyPosition(0, 0, 0, Vector3(1235.0f, 0.0f, 0.0f));
    pStar->GetISpatialModificationPtr()->SetSpatialBasis(moved);
    EXPECT_NE(pStar->GetICheckSumPtr()->GetCheckSum(), before);
}

} // namespace
} // namespace Yarv
