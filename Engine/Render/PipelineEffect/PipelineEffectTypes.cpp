/*
 * Turns the effect, technique and parameter enums into the strings they are known by outside the
 * code. Two of the three functions use tables indexed by the enum value, so the order of a table
 * must follow its enum in the header. None of them allocates: the results point to string literals
 * and stay valid for the whole run.
 */
#include "Engine/Render/PipelineEffect/PipelineEffectTypes.h"

#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

namespace PipelineEffectID
{

const wchar_t* ToString(Enum value)
{
    // Position decides the match: PRIM_2D is 1 and finds "Prim2D.fx", KT_ASTEROID is 14 and finds
    // "Kt_Asteroid.fx". The strings are file names and archive values, so even a spelling such as
    // "Primative" cannot be changed here alone.
    static const wchar_t* const NAMES[] = {
        L"SetupDefaultStates.fx",
        L"Prim2D.fx",
        L"Prim2DShowChannel.fx",
        L"Prim2DAdditive.fx",
        L"Prim3D_Mesh.fx",
        L"Prim3D_Primative.fx",
        L"Particle_Additive.fx",
        L"Particle_Mesh.fx",
        L"Particle_MeshOld.fx",
        L"Particle_AlphaMesh.fx",
        L"Particle_NotAdditive.fx",
        L"Beam_Additive.fx",
        L"Beam_NotAdditive.fx",
        L"TransformedNoLight.fx",
        L"Kt_Asteroid.fx",
        L"Kt_Exhaust.fx",
        L"Kt_Ship.fx",
        L"Kt_ShipBuilding.fx",
        L"Kt_ShipPhasedOut.fx",
        L"Kt_Planet.fx",
        L"Kt_Star.fx",
        L"Kt_Skybox.fx",
        L"Kt_Shield.fx",
        L"Kt_ShieldImpact.fx",
        L"Kt_StarCorona.fx",
        L"Kt_PlanetCorona.fx",
        L"Kt_BandBox.fx",
        L"Kt_AsteroidBloom.fx",
        L"Kt_ShipBloom.fx",
        L"Kt_PlanetBloom.fx",
        L"Kt_StarBloom.fx",
        L"Kt_SkyboxBloom.fx",
        L"PostProcessBloom.fx",
        L"PostProcessFinal.fx",
    };
    // Catches a missing or extra entry but not two swapped ones, which would compile and load the
    // wrong files.
    static_assert(sizeof(NAMES) / sizeof(NAMES[0]) == COUNT, "one file per effect");
    return ArchiveEnum::NameOf(value, NAMES);
}

} // namespace PipelineEffectID

namespace PipelineEffectTechnique
{

const char* ToString(Enum value)
{
    // There is no default case, so a compiler that checks switches over enums can point out a
    // technique added without a name.
    switch (value)
    {
        case RenderWithoutVertexShader:
            return "RenderWithoutVertexShader";
        case RenderWithoutPixelShader:
            return "RenderWithoutPixelShader";
        case RenderWithPixelShader:
            return "RenderWithPixelShader";
        case Invalid:
            return "Invalid";
        // Count is not a technique; it leaves the switch and ends at the assert, like a number
        // outside the enum.
        case Count:
            break;
    }
    ASSERT(false);
    return nullptr;
}

} // namespace PipelineEffectTechnique

namespace PipelineEffectParam
{

const char* ToString(Enum value)
{
    // Same rule as the file table: g_ViewProjection is 2 and takes the third string. An effect is
    // searched by these names, so a parameter renamed in the effect files has to be renamed here
    // too.
    static const char* const NAMES[] = {
        "g_World",
        "g_WorldViewProjection",
        "g_ViewProjection",
        "g_TextureUVTransform",
        "g_TextureDiffuse0",
        "g_TextureDiffuse1",
        "g_TextureDiffuse2",
        "g_TextureNormal",
        "g_TextureTeamColor",
        "g_TextureNoise3D",
        "g_TextureSelfIllumination",
        "g_TextureEnvironmentCube",
        "g_TextureSceneSource",
        "g_TextureSceneDestination",
        "g_TextureSceneHighlights",
        "g_TextureSceneHBlur",
        "g_TextureSceneFinalBlur",
        "g_TextureSceneColor",
        "g_TextureSceneNormal",
        "g_TextureScenePosition",
        "g_TextureSourceColor",
        "g_TextureSourceNormal",
        "g_TextureSourcePosition",
        "g_Light_AmbientLite",
        "g_Light_AmbientDark",
        "g_Light0_Position",
        "g_Light0_DiffuseLite",
        "g_Light0_DiffuseDark",
        "g_Light0_Specular",
        "g_MaterialAmbient",
        "g_MaterialDiffuse",
        "g_MaterialSpecular",
        "g_MaterialEmmisive",
        "g_MaterialSpecularPower",
        "g_MaterialGlossiness",
        "g_ViewportSize",
        "g_ViewportArea",
        "g_Time",
        "g_GlowColor",
        "g_CloudColor",
        "g_UseSelfIllumInAlpha",
        "g_constructionPerc",
        "g_TeamColor",
        "g_ImpactPosition",
        "g_Radius",
        "g_ShieldPercent",
        "g_ExternalHitRadius",
        "g_InternalHitRadius",
        "g_CoronaStartColor",
        "g_CoronaEndColor",
        "g_CoronaStartColorDistance",
        "g_CoronaEndColorDistance",
        "g_MeshColor",
        "g_sceneTexture",
        "sampleOffsets",
        "sampleWeights",
        "bloomTexture",
        "inputTexture",
        "intensityThreshold",
        "g_channelMultipliers",
        "colorMultiplier",
        "ShowNormalMap",
        "DiffuseScalar",
        "AmbientScalar",
        "SelfIllumScalar",
        "SpecularScalar",
        "EnvironmentScalar",
        "TeamColorScalar",
        "g_buildPercentage",
        "g_maxExtents",
        "g_minExtents",
        "g_MinShadow",
    };
    static_assert(sizeof(NAMES) / sizeof(NAMES[0]) == Count, "one name per parameter");
    // Invalid (-1) is refused here, whereas the technique function above has a name for it. The
    // test must precede the lookup, which would otherwise read outside the table.
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[value];
}

} // namespace PipelineEffectParam

} // namespace Yarv
