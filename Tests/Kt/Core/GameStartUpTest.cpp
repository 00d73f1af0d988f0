#include "Engine/Core/Settings.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Entity/Support/HyperspacePresentation.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Kt/Render/Effect/GameExplosionPresenter.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

class GameStartUpTest : public Testing::DataTreeTest
{
};

// Under "MeshMock" every mesh is a stand-in whose points the hangar and weapon code can find
// ("Weapon-" and a weapon index); shutting the game down gives real meshes back.
TEST_F(GameStartUpTest, MeshMockSettingStandsInForEveryMeshUntilShutDown)
{
    for (const bool isMeshMock : {true, false})
    {
        SCOPED_TRACE(isMeshMock);
        Settings::SetBool(SettingIndex::MeshMock, isMeshMock);
        SetupSearchPath();
        {
            // This tree holds no entity data, which the entity system reports as it loads.
            Testing::ExpectedReports entityDataReports;
            ASSERT_TRUE(g_Game.Setup());
        }
        EXPECT_EQ(g_MeshSystem.IsMock(), isMeshMock);
        if (isMeshMock)
        {
            Mesh* const pMesh = g_MeshSystem.GetMesh(L"AnyShip", Mesh::TextureLoadInfo());
            ASSERT_NE(pMesh, nullptr);
            EXPECT_EQ(pMesh->GetData().BoundingRadius, 100.0f);
            std::vector<std::wstring> names;
            for (int i = 0; i < pMesh->GetNumMeshPoints(); ++i)
            {
                names.emplace_back(pMesh->GetMeshPoint(i).m_DataString.GetText());
            }
            EXPECT_EQ(names, (std::vector<std::wstring>{L"Hangar", L"Weapon-0", L"Weapon-1", L"Weapon-2"}));
            g_MeshSystem.ReleaseMesh(pMesh);
        }
        g_Game.Shutdown();
        EXPECT_FALSE(g_MeshSystem.IsMock());
    }
}

// Particles are only drawn: a game that draws nothing makes no particle pools, keeps no particle
// time and leaves explosions to play their sounds alone.
TEST_F(GameStartUpTest, AGameThatDrawsNothingMakesNoParticles)
{
    SetupSearchPath();
    {
        Testing::ExpectedReports entityDataReports;
        ASSERT_TRUE(g_Game.Setup());
    }
    EXPECT_TRUE(g_ParticleSimulationDefinitionSystem.IsSetUp());
    EXPECT_EQ(g_ParticleSimulationDefinitionSystem.GetNumDefinitions(), 0);
    EXPECT_FALSE(g_ParticleSimulationSystem.IsSetUp());
    EXPECT_NE(ExplosionPresentation::GetPresenter(), &g_GameExplosionPresenter);
    EXPECT_EQ(BuffPresentation::GetPresenter(), nullptr);
    EXPECT_EQ(HyperspacePresentation::GetPresenter(), nullptr);
    g_ParticleSimulationSystem.AccumulateTime(ParticleSimulationSystem::TIME_QUANTUM, 0);
    EXPECT_EQ(g_ParticleSimulationSystem.GetAccumulatedTime(), 0.0f);
    g_Game.Shutdown();
    EXPECT_FALSE(g_ParticleSimulationDefinitionSystem.IsSetUp());
}

} // namespace Yarv
