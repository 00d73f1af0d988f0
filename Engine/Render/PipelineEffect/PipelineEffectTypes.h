#pragma once

#include <cstdint>

namespace Yarv
{

// The effects every draw goes through, one file each; an archive stores an id by its file name.
namespace PipelineEffectID
{

enum Enum : int32_t
{
    INVALID = -1,
    SETUP_DEFAULT_STATES,
    PRIM_2D,
    PRIM_2D_SHOW_CHANNEL,
    PRIM_2D_ADDITIVE,
    PRIM_3D_MESH,
    PRIM_3D_PRIMATIVE,
    PARTICLE_ADDITIVE,
    PARTICLE_MESH,
    PARTICLE_MESH_OLD,
    PARTICLE_ALPHA_MESH,
    PARTICLE_NOT_ADDITIVE,
    BEAM_ADDITIVE,
    BEAM_NOT_ADDITIVE,
    TRANSFORMED_NO_LIGHT,
    KT_ASTEROID,
    KT_EXHAUST,
    KT_SHIP,
    KT_SHIP_BUILDING,
    KT_SHIP_PHASED_OUT,
    KT_PLANET,
    KT_STAR,
    KT_SKYBOX,
    KT_SHIELD,
    KT_SHIELD_IMPACT,
    KT_STAR_CORONA,
    KT_PLANET_CORONA,
    KT_BAND_BOX,
    KT_ASTEROID_BLOOM,
    KT_SHIP_BLOOM,
    KT_PLANET_BLOOM,
    KT_STAR_BLOOM,
    KT_SKYBOX_BLOOM,
    POST_PROCESS_BLOOM,
    POST_PROCESS_FINAL,
    COUNT
};

// The file name ("Prim2D.fx"), "Invalid" for INVALID; any other value asserts and gives null.
const wchar_t* ToString(Enum value);

} // namespace PipelineEffectID

// The techniques an effect file may define, best last.
namespace PipelineEffectTechnique
{

enum Enum : int32_t
{
    Invalid = -1,
    RenderWithoutVertexShader,
    RenderWithoutPixelShader,
    RenderWithPixelShader,
    Count
};

const char* ToString(Enum value);

} // namespace PipelineEffectTechnique

// The parameters by which renderers set an effect's values; each is looked up in the effect by its
// name once per load.
namespace PipelineEffectParam
{

enum Enum : int32_t
{
    Invalid = -1,
    g_World,
    g_WorldViewProjection,
    g_ViewProjection,
    g_TextureUVTransform,
    g_TextureDiffuse0,
    g_TextureDiffuse1,
    g_TextureDiffuse2,
    g_TextureNormal,
    g_TextureTeamColor,
    g_TextureNoise3D,
    g_TextureSelfIllumination,
    g_TextureEnvironmentCube,
    g_TextureSceneSource,
    g_TextureSceneDestination,
    g_TextureSceneHighlights,
    g_TextureSceneHBlur,
    g_TextureSceneFinalBlur,
    g_TextureSceneColor,
    g_TextureSceneNormal,
    g_TextureScenePosition,
    g_TextureSourceColor,
    g_TextureSourceNormal,
    g_TextureSourcePosition,
    g_Light_AmbientLite,
    g_Light_AmbientDark,
    g_Light0_Position,
    g_Light0_DiffuseLite,
    g_Light0_DiffuseDark,
    g_Light0_Specular,
    g_MaterialAmbient,
    g_MaterialDiffuse,
    g_MaterialSpecular,
    g_MaterialEmmisive,
    g_MaterialSpecularPower,
    g_MaterialGlossiness,
    g_ViewportSize,
    g_ViewportArea,
    g_Time,
    g_GlowColor,
    g_CloudColor,
    g_UseSelfIllumInAlpha,
    g_constructionPerc,
    g_TeamColor,
    g_ImpactPosition,
    g_Radius,
    g_ShieldPercent,
    g_ExternalHitRadius,
    g_InternalHitRadius,
    g_CoronaStartColor,
    g_CoronaEndColor,
    g_CoronaStartColorDistance,
    g_CoronaEndColorDistance,
    g_MeshColor,
    g_sceneTexture,
    sampleOffsets,
    sampleWeights,
    bloomTexture,
    inputTexture,
    intensityThreshold,
    g_channelMultipliers,
    colorMultiplier,
    ShowNormalMap,
    DiffuseScalar,
    AmbientScalar,
    SelfIllumScalar,
    SpecularScalar,
    EnvironmentScalar,
    TeamColorScalar,
    g_buildPercentage,
    g_maxExtents,
    g_minExtents,
    g_MinShadow,
    Count
};

const char* ToString(Enum value);

} // namespace PipelineEffectParam

} // namespace Yarv
