#include "Engine/Math/Matrix44.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using PipelineEffectTest = Testing::RenderTest;

// An effect file of the given techniques, each one pass that draws white.
std::string MakeEffectFile(const std::vector<std::string>& techniques)
{
    std::string text = "float4 g_MaterialAmbient;\n";
    for (const std::string& technique : techniques)
    {
        text += "technique " + technique +
                "\n{\n    pass\n    {\n        ZEnable = false;\n        vertex { Position = in_Position; }\n"
                "        pixel { Color = g_MaterialAmbient; }\n    }\n}\n";
    }
    return text;
}

} // namespace

// The shipped effects all load with their best technique.
TEST_F(PipelineEffectTest, EveryShippedEffectHasAValidTechnique)
{
    for (int i = 0; i < PipelineEffectID::COUNT; ++i)
    {
        const PipelineEffect* pEffect =
            g_PipelineEffectSystem.GetPipelineEffectPtr(static_cast<PipelineEffectID::Enum>(i));
        SCOPED_TRACE(testing::Message() << static_cast<const void*>(pEffect));
        EXPECT_TRUE(pEffect->HasValidTechnique());
        EXPECT_EQ(pEffect->GetCurrentTechnique(), PipelineEffectTechnique::RenderWithPixelShader);
        EXPECT_STREQ(pEffect->GetCurrentTechniqueName(), L"RenderWithPixelShader");
    }
    EXPECT_STREQ(g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::KT_SHIP)->GetFileName(), L"Kt_Ship.fx");
}

// A parameter the file lacks is skipped without a word and marks nothing to commit, so the pass
// ends cleanly; one it has, set inside a pass and not committed, is a broken invariant.
TEST_F(PipelineEffectTest, SettingAMissingParameterDoesNothing)
{
    PipelineEffect* pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::PRIM_2D);
    EXPECT_FALSE(pEffect->HasParameter(PipelineEffectParam::g_ShieldPercent));
    EXPECT_TRUE(pEffect->HasParameter(PipelineEffectParam::g_TextureDiffuse0));
    pEffect->Begin();
    ASSERT_EQ(pEffect->GetNumPasses(), 1);
    pEffect->BeginPass(0);
    pEffect->SetFloat(PipelineEffectParam::g_ShieldPercent, 0.5f);
    pEffect->SetMatrix(PipelineEffectParam::g_World, Matrix44());
    EXPECT_FALSE(pEffect->HasChangesToCommit());
    pEffect->EndPass();

    pEffect->End();

    PipelineEffect* pMesh = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::PRIM_3D_MESH);
    pMesh->Begin();
    pMesh->BeginPass(0);
    pMesh->SetColor(PipelineEffectParam::g_MaterialAmbient, Color(NAMED_COLOR_RED));
    EXPECT_TRUE(pMesh->HasChangesToCommit());
    {
        Testing::ExpectedReports reports;
        pMesh->EndPass();
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"! m_HasChangesToCommit"}));
    }
    pMesh->CommitChanges();
    pMesh->End();
}

// A file that does not compile is reported, and "Error.fx" stands in for it; when that fails too
// the effect stays unloaded and draws nothing.
TEST_F(PipelineEffectTest, TheErrorEffectStandsInForABrokenFile)
{
    UseScratchData();
    WriteDataFile("PipelineEffect/Prim2D.fx", "technique RenderWithPixelShader { pass { vertex { } } }");
    {
        Testing::ExpectedReports reports;
        g_PipelineEffectSystem.ReloadAll();
        const std::vector<Testing::RecordedBox>& boxes = reports.Get();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, L"Error");
        EXPECT_NE(boxes[0].text.find(L"Failed to Create D3DX Effect '"), std::wstring::npos);
        EXPECT_NE(boxes[0].text.find(L"Prim2D.fx(1): error: a pass needs a vertex and a pixel program"),
                  std::wstring::npos);
    }
    PipelineEffect* pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::PRIM_2D);
    EXPECT_TRUE(pEffect->HasValidTechnique());
    EXPECT_EQ(pEffect->ForPipelineEffectSystem_GetD3DXEffectPtr()->GetDesc().name, "Error.fx");

    WriteDataFile("PipelineEffect/Error.fx", "broken");
    {
        Testing::ExpectedReports reports;
        g_PipelineEffectSystem.ReloadAll();
        EXPECT_EQ(reports.GetCount(), 2);
    }
    EXPECT_FALSE(pEffect->HasValidTechnique());
    pEffect->Begin();
    EXPECT_EQ(pEffect->GetNumPasses(), 0);
    pEffect->SetFloat(PipelineEffectParam::g_Time, 1.0f);
    pEffect->End();
}

// "RenderWithPixelShader" when the file has it, else "RenderWithoutPixelShader"; a file with only
// "RenderWithoutVertexShader" loads without a valid technique; other names are ignored.
TEST_F(PipelineEffectTest, TheBestTechniqueIsChosen)
{
    UseScratchData();
    const struct
    {
        std::vector<std::string> techniques;
        PipelineEffectTechnique::Enum chosen;
    } cases[] = {
        {{"RenderWithoutPixelShader", "RenderWithPixelShader"}, PipelineEffectTechnique::RenderWithPixelShader},
        {{"RenderWithoutPixelShader"}, PipelineEffectTechnique::RenderWithoutPixelShader},
        {{"RenderWithoutVertexShader"}, PipelineEffectTechnique::Invalid},
        {{"Shiny", "RenderWithoutPixelShader"}, PipelineEffectTechnique::RenderWithoutPixelShader},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.techniques.front());
        WriteDataFile("PipelineEffect/Kt_Star.fx", MakeEffectFile(test.techniques));
        g_PipelineEffectSystem.ReloadAll();
        const PipelineEffect* pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::KT_STAR);
        EXPECT_EQ(pEffect->GetCurrentTechnique(), test.chosen);
        EXPECT_EQ(pEffect->HasValidTechnique(), test.chosen != PipelineEffectTechnique::Invalid);
    }
}

// The default states' one pass stays on the device: it begins without saving state.
TEST_F(PipelineEffectTest, DefaultStatesStayOnTheDevice)
{
    Platform::GfxRenderState state = GetDevice().GetRenderState();
    state.zEnable = false;
    state.cullMode = Platform::GfxCull::NONE;
    GetDevice().SetRenderState(state);
    g_PipelineEffectSystem.SetupDefaultStates(Matrix44());
    EXPECT_TRUE(GetDevice().GetRenderState().zEnable);
    EXPECT_EQ(GetDevice().GetRenderState().cullMode, Platform::GfxCull::CCW);

    // Any other effect puts the device's states back when it ends.
    PipelineEffect* pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::PRIM_2D);
    pEffect->Begin();
    pEffect->BeginPass(0);
    EXPECT_FALSE(GetDevice().GetRenderState().zEnable);
    pEffect->EndPass();
    pEffect->End();
    EXPECT_TRUE(GetDevice().GetRenderState().zEnable);
}

TEST_F(PipelineEffectTest, TheDebugListNamesEveryEffect)
{
    g_PipelineEffectSystem.RenderDebugText();
    // The frame and each line's background, then each line's text: 34 lines of one effect each.
    size_t textDraws = 0;
    for (const Platform::GfxDrawRecord& record : GetDevice().GetDrawLog())
    {
        textDraws += record.effectName == "TransformedNoLight.fx" ? 1 : 0;
    }
    EXPECT_EQ(textDraws, static_cast<size_t>(PipelineEffectID::COUNT));
}

} // namespace Yarv
