/*
 * Compiles effect texts held in the source and checks the result: a description of parameters,
 * techniques and passes for a good text, one line of error for a bad one. Compile returns whether
 * it succeeded and hands back the description and the errors through its last two arguments. No
 * device takes part, so render states are judged by applying a pass's assignments to a default
 * state, and the shader programs by searching the generated source for pieces of text.
 */
#include "Engine/Render/PipelineEffect/EffectFileCompiler.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

const char* const VALID_EFFECT = R"(// A test effect.
shared float4x4 g_ViewProjection;
float4 g_MaterialAmbient = {0.5, 0.25, 1.0, 1.0};
float sampleWeights[3];
texture2D g_TextureDiffuse0
{
    Filter = Point;
    AddressU = Clamp;
};
varying float2 v_TexCoord;

code
{
    float Half(float value) { return value * 0.5; }
}

technique RenderWithPixelShader
{
    pass First
    {
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        CullMode = None;
        PointSize = 2.5;

        vertex
        {
            Position = float4(in_Position.xyz, 1.0) * g_ViewProjection;
            v_TexCoord = in_TexCoord0.xy;
        }
        pixel
        {
            Color = tex2D(g_TextureDiffuse0, v_TexCoord) * Half(1.0);
        }
    }
    pass { vertex { Position = in_Position; } pixel { Color = g_MaterialAmbient; } }
}
)";

} // namespace

TEST(EffectFileCompilerTest, ParametersTechniquesAndPasses)
{
    Platform::GfxEffectDesc desc;
    std::string errors;
    ASSERT_TRUE(EffectFileCompiler::Compile("Test.fx", VALID_EFFECT, desc, errors)) << errors;
    EXPECT_EQ(desc.name, "Test.fx");
    // The varying is not counted as a parameter, which leaves the matrix, the colour, the array
    // and the texture, in the order of the file.
    ASSERT_EQ(desc.parameters.size(), 4u);
    EXPECT_EQ(desc.parameters[0].name, "g_ViewProjection");
    EXPECT_TRUE(desc.parameters[0].isShared);
    EXPECT_EQ(desc.parameters[0].type, Platform::GfxParameterType::MAT4);
    EXPECT_EQ(desc.parameters[1].initialValue, (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(desc.parameters[2].arraySize, 3);
    EXPECT_EQ(desc.parameters[2].GetFloatCount(), 3);
    EXPECT_EQ(desc.parameters[3].type, Platform::GfxParameterType::SAMPLER_2D);
    EXPECT_EQ(desc.parameters[3].sampler.minFilter, Platform::GfxFilter::POINT);
    // The single Filter entry sets the mip filter as well as the min filter. AddressV is not named
    // in the text and so keeps WRAP, while AddressU becomes CLAMP.
    EXPECT_EQ(desc.parameters[3].sampler.mipFilter, Platform::GfxFilter::POINT);
    EXPECT_EQ(desc.parameters[3].sampler.addressU, Platform::GfxAddress::CLAMP);
    EXPECT_EQ(desc.parameters[3].sampler.addressV, Platform::GfxAddress::WRAP);

    ASSERT_EQ(desc.techniques.size(), 1u);
    EXPECT_EQ(desc.techniques[0].name, "RenderWithPixelShader");
    // The second pass has no name in the text, so a pass name is optional.
    ASSERT_EQ(desc.techniques[0].passes.size(), 2u);
    const Platform::GfxPassDesc& pass = desc.techniques[0].passes[0];
    Platform::GfxRenderState state;
    for (const Platform::GfxStateAssignment& assignment : pass.states)
    {
        // A pass holds only the states it names, as a list of changes. Applying them to a default
        // state gives the values checked below.
        Platform::ApplyStateAssignment(state, assignment);
    }
    EXPECT_TRUE(state.alphaBlendEnable);
    EXPECT_EQ(state.srcBlend, Platform::GfxBlend::SRC_ALPHA);
    EXPECT_EQ(state.destBlend, Platform::GfxBlend::INV_SRC_ALPHA);
    EXPECT_EQ(state.cullMode, Platform::GfxCull::NONE);
    EXPECT_EQ(state.pointSize, 2.5f);
    // A state the pass does not name stays as the device had it.
    EXPECT_TRUE(state.zEnable);

    // The programs: declarations, the shared code, the body marked with the file's line, the clip
    // depth brought to OpenGL's range, the alpha test.
    EXPECT_NE(pass.vertexSource.find("#version 330 core"), std::string::npos);
    EXPECT_NE(pass.vertexSource.find("uniform mat4 g_ViewProjection;"), std::string::npos);
    EXPECT_NE(pass.vertexSource.find("uniform float sampleWeights[3];"), std::string::npos);
    EXPECT_NE(pass.vertexSource.find("out vec2 v_TexCoord;"), std::string::npos);
    EXPECT_NE(pass.vertexSource.find("float Half(float value)"), std::string::npos);
    EXPECT_NE(pass.vertexSource.find("#line 28\n"), std::string::npos);
    // This maps a depth from 0 to w onto -w to w: z = 0 gives -w and z = w gives w.
    EXPECT_NE(pass.vertexSource.find("2.0 * Position.z - Position.w"), std::string::npos);
    EXPECT_NE(pass.fragmentSource.find("in vec2 v_TexCoord;"), std::string::npos);
    EXPECT_NE(pass.fragmentSource.find("uniform sampler2D g_TextureDiffuse0;"), std::string::npos);
    // Core profile OpenGL has no fixed alpha test, so the pixel program has to do it on the colour
    // it puts out.
    EXPECT_NE(pass.fragmentSource.find("yarv_PassesAlphaTest(Color.a)"), std::string::npos);
}

// A fault names the file and line and gives no effect.
TEST(EffectFileCompilerTest, FaultsAreReportedWithTheirLine)
{
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Bad.fx(1): error: the effect has no technique"},
        {"float4 x;\nfloat2 x;\ntechnique T { pass { vertex { } pixel { } } }",
         "Bad.fx(2): error: 'x' is declared twice"},
        {"matrix m;", "Bad.fx(1): error: unknown type or keyword 'matrix'"},
        {"float yarv_Viewport;", "Bad.fx(1): error: the name 'yarv_Viewport' is reserved"},
        {"float a[0];", "Bad.fx(1): error: an array holds 1 to 256 values of a non-texture type"},
        {"float2 a = {1, 2, 3};", "Bad.fx(1): error: more values than 'a' holds"},
        {"texture2D t { Filter = Fuzzy; };", "Bad.fx(1): error: unknown sampler state 'Filter = Fuzzy'"},
        {"technique T\n{\n}", "Bad.fx(1): error: technique 'T' has no pass"},
        {"technique T { pass { vertex { } } }", "Bad.fx(1): error: a pass needs a vertex and a pixel program"},
        {"technique T { pass { ZEnable = maybe; vertex { } pixel { } } }",
         "Bad.fx(1): error: 'maybe' is no value of ZEnable"},
        {"technique T { pass { Sparkle = true; } }", "Bad.fx(1): error: unknown render state 'Sparkle'"},
        {"technique T { pass { vertex { if (x) {", "Bad.fx(1): error: a code block is not closed"},
        {"varying float4x4 v;", "Bad.fx(1): error: a varying is float, float2, float3 or float4, not 'float4x4'"},
        // Numbers no int holds, and a float that is infinite.
        {"technique T { pass { AlphaRef = 1e30; vertex { } pixel { } } }",
         "Bad.fx(1): error: '1e30' is no value of AlphaRef"},
        {"technique T { pass { AlphaRef = -3000000000; vertex { } pixel { } } }",
         "Bad.fx(1): error: '-3000000000' is no value of AlphaRef"},
        {"technique T { pass { PointSize = 1e99; vertex { } pixel { } } }",
         "Bad.fx(1): error: '1e99' is no value of PointSize"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.text);
        // Made anew for each case, so nothing from an earlier fault can reach the comparison.
        Platform::GfxEffectDesc desc;
        std::string errors;
        EXPECT_FALSE(EffectFileCompiler::Compile("Bad.fx", test.text, desc, errors));
        // Compares the whole text, so exactly one error may be reported. The Sparkle case also
        // lacks both programs, yet only the unknown state is named, since it comes first.
        EXPECT_EQ(errors, std::string(test.message) + "\n");
    }
}

} // namespace Yarv
