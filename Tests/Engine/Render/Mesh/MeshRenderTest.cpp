#include "Engine/Core/Settings.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/Render/Texture/TextureBackgroundLoader.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Tests/Engine/Render/Mesh/MeshTestSupport.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using MeshRenderTest = Testing::RenderTest;

// A box whose first and last faces (triangles 0, 1, 10 and 11, vertices 0..3 and 20..23) are of
// material 1, the rest of material 0.
void BuildTwoMaterialBox(Mesh::Data& data)
{
    Testing::BuildBoxMesh(data, Vector3(1.0f, 2.0f, 3.0f));
    Mesh::Material* pSecond = data.m_Materials.PushBackDefault();
    pSecond->diffuseTextureFileName = L"Checker";
    pSecond->teamColorTextureFileName = L"Textures/TeamLogo.tga";
    pSecond->usesTeamLogo = true;
    pSecond->Glossiness = 0.5f;
    for (const int triangle : {0, 1, 10, 11})
    {
        data.m_Triangles[triangle].iMaterial = 1;
    }
}

// The render info holds one subset per material, in material order, each reaching only the
// vertices of its triangles; each material's textures come from the texture system and go back
// with the render info.
TEST_F(MeshRenderTest, RenderInfoSortsTrianglesIntoOneSubsetPerMaterial)
{
    Mesh mesh(Mesh::TextureLoadInfo{});
    BuildTwoMaterialBox(mesh.GetData());
    const int texturesBefore = g_TextureSystem.GetFileTextureCount();
    const int buffersBefore = GetDevice().GetLiveBufferCount();
    {
        Testing::ExpectedReports reports; // the team logo is no file: it is logged, not reported
        mesh.CreateRenderInfo();
        EXPECT_EQ(reports.GetCount(), 0);
    }
    ASSERT_TRUE(mesh.HasInfoForRendering());
    const std::vector<Mesh::Subset>& subsets = mesh.GetSubsets();
    ASSERT_EQ(subsets.size(), 2u);
    EXPECT_EQ(subsets[0].attributeId, 0);
    EXPECT_EQ(subsets[0].faceStart, 0);
    EXPECT_EQ(subsets[0].faceCount, 8);
    EXPECT_EQ(subsets[0].vertexStart, 4);
    EXPECT_EQ(subsets[0].vertexCount, 16);
    EXPECT_EQ(subsets[1].attributeId, 1);
    EXPECT_EQ(subsets[1].faceStart, 8);
    EXPECT_EQ(subsets[1].faceCount, 4);
    EXPECT_EQ(subsets[1].vertexStart, 0);
    EXPECT_EQ(subsets[1].vertexCount, 24);
    EXPECT_EQ(mesh.GetDiffuseTexture(0), nullptr);
    ASSERT_NE(mesh.GetDiffuseTexture(1), nullptr);
    EXPECT_TRUE(mesh.GetDiffuseTexture(1)->HasD3DTexture());
    EXPECT_EQ(g_TextureSystem.GetFileTextureCount(), texturesBefore + 2);
    EXPECT_EQ(GetDevice().GetLiveBufferCount(), buffersBefore + 2);

    mesh.ReleaseRenderInfo();
    EXPECT_FALSE(mesh.HasInfoForRendering());
    EXPECT_EQ(g_TextureSystem.GetFileTextureCount(), texturesBefore);
    EXPECT_EQ(GetDevice().GetLiveBufferCount(), buffersBefore);

    // No vertices: no render info, and nothing drawn.
    Mesh empty(Mesh::TextureLoadInfo{});
    empty.Render(nullptr);
    EXPECT_FALSE(empty.HasInfoForRendering());
    EXPECT_TRUE(GetDevice().GetDrawLog().empty());
}

// Drawing makes the render info when it is missing and draws each subset with its material on the
// effect: the second material's diffuse texture, and no team colour texture where the material
// takes the player's logo. Tangents the file did not give are computed along u.
TEST_F(MeshRenderTest, EachSubsetDrawsWithItsMaterial)
{
    Mesh mesh(Mesh::TextureLoadInfo{});
    BuildTwoMaterialBox(mesh.GetData());
    PipelineEffect* pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::KT_PLANET);
    pEffect->Begin();
    ASSERT_GT(pEffect->GetNumPasses(), 0);
    pEffect->BeginPass(0);
    mesh.Render(pEffect);
    pEffect->EndPass();
    pEffect->End();

    const std::vector<Platform::GfxDrawRecord>& log = GetDevice().GetDrawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].isIndexed);
    EXPECT_EQ(log[0].primitiveCount, 8);
    EXPECT_EQ(log[1].primitiveCount, 4);
    EXPECT_EQ(log[0].effectName, "Kt_Planet.fx");
    // Kt_Planet.fx samples g_TextureDiffuse0 and g_TextureDiffuse2.
    EXPECT_EQ(log[0].textureNames[0], "");
    EXPECT_EQ(log[1].textureNames[0], "Checker");

    // u grows along y on the x faces (vertices 0..7) and along z on the y faces (8..15).
    ASSERT_NE(mesh.GetVertexBuffer(), nullptr);
    const Mesh::Vertex* pVertices = reinterpret_cast<const Mesh::Vertex*>(mesh.GetVertexBuffer()->GetData());
    for (const int i : {0, 3, 4})
    {
        EXPECT_EQ(pVertices[i].tangent, Vector3(0.0f, 1.0f, 0.0f)) << i;
    }
    EXPECT_EQ(pVertices[8].tangent, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(pVertices[8].normal, Vector3(0.0f, 1.0f, 0.0f));
    mesh.ReleaseRenderInfo();
}

// The meshes of a new game take the textures that have a quality setting from the background
// loader; the first draw of a mesh makes its waiting textures final at once, so a drawn mesh never
// shows a placeholder, and what is not drawn yet keeps loading in the background.
TEST_F(MeshRenderTest, TexturesTakenWhileTheLoaderAcceptsAreFinalBeforeTheMeshIsFirstDrawn)
{
    TextureBackgroundLoader& loader = g_TextureSystem.GetBackgroundLoader();
    loader.Shutdown();
    loader.SetThreadlessForTesting(true);
    loader.StartUp(nullptr);
    Mesh::TextureLoadInfo info;
    info.diffuseQualitySettingIndex = SettingIndex::TextureQualityForShipColor;
    Mesh drawn(info);
    Mesh waiting(info);
    for (Mesh* pMesh : {&drawn, &waiting})
    {
        BuildTwoMaterialBox(pMesh->GetData());
        Testing::ExpectedReports reports; // the team logo is no file: it is logged, not reported
        loader.SetIsAccepting(true);
        pMesh->CreateRenderInfo();
        loader.SetIsAccepting(false);
    }
    FileTexture* const pDiffuse = drawn.GetDiffuseTexture(1);
    ASSERT_NE(pDiffuse, nullptr);
    EXPECT_EQ(waiting.GetDiffuseTexture(1), pDiffuse);
    EXPECT_TRUE(pDiffuse->UsesBackgroundLoading());
    EXPECT_FALSE(pDiffuse->HasCopiedTexture());
    int queued = 0;
    int finished = 0;
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued, 1);

    drawn.Render(nullptr);
    EXPECT_TRUE(pDiffuse->HasCopiedTexture());
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued + finished, 0);

    drawn.ReleaseRenderInfo();
    waiting.ReleaseRenderInfo();
    loader.Shutdown();
    loader.SetThreadlessForTesting(false);
}

// A run whose device reaches no screen makes no render info up front, not even for the loading
// screen.
TEST_F(MeshRenderTest, AHeadlessRunMakesNoRenderInfoUpFront)
{
    struct Counter : MeshSystem::RenderInfoCreatedFunctor
    {
        void OnRenderInfoCreated() override { ++count; }
        int count = 0;
    } counter;
    g_MeshSystem.CreateAllRenderInfo(&counter);
    EXPECT_EQ(counter.count, 0);
    EXPECT_FALSE(GetDevice().IsShown());
}

} // namespace

} // namespace Yarv
