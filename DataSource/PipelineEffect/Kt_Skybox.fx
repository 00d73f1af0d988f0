// The skybox: its texture unlit, added onto what the sky already holds, behind everything (no depth
// written). The star field and the sky over it (a star's coloured sky scaled by its intensity, or a
// backdrop) are one pass: the second texture, laid on the same sphere, is added scaled by
// EnvironmentScalar (0 without one).
float4x4 g_World;
float4x4 g_WorldViewProjection;
shared float4 g_Light_AmbientLite = {0.25, 0.25, 0.3, 1.0};
shared float4 g_Light_AmbientDark = {0.05, 0.05, 0.08, 1.0};
shared float4 g_Light0_Position = {0.0, 100000.0, 0.0, 1.0};
shared float4 g_Light0_DiffuseLite = {1.0, 1.0, 1.0, 1.0};
shared float4 g_Light0_DiffuseDark = {0.2, 0.2, 0.25, 1.0};
shared float4 g_Light0_Specular = {1.0, 1.0, 1.0, 1.0};
texture2D g_TextureDiffuse0
{
    Filter = Linear;
    Address = Wrap;
};
texture2D g_TextureDiffuse1
{
    Filter = Linear;
    Address = Wrap;
};
float colorMultiplier = 1.0;
float EnvironmentScalar = 0.0;
float intensityThreshold = 0.0;

varying float3 v_WorldPosition;
varying float3 v_Normal;
varying float2 v_TexCoord;

code
{
    // Lit from the star: the side facing it takes the bright diffuse light, the far side the dark
    // one, never below the shadow floor.
    float3 LightSurface(float3 worldPosition, float3 normal, float4 lite, float4 dark, float minShadow)
    {
        float3 toLight = normalize(g_Light0_Position.xyz - worldPosition);
        float facing = clamp(dot(normalize(normal), toLight) * 0.5 + 0.5, minShadow, 1.0);
        return mix(dark.rgb, lite.rgb, facing);
    }
}

technique RenderWithPixelShader
{
    pass
    {
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;

        vertex
        {
            Position = float4(in_Position.xyz, 1.0) * g_WorldViewProjection;
            v_WorldPosition = (float4(in_Position.xyz, 1.0) * g_World).xyz;
            v_Normal = (float4(in_Normal.xyz, 0.0) * g_World).xyz;
            v_TexCoord = in_TexCoord0.xy;
        }
        pixel
        {
            float4 texel = tex2D(g_TextureDiffuse0, v_TexCoord);
            float4 sky = tex2D(g_TextureDiffuse1, v_TexCoord);
            Color = float4((texel.rgb + sky.rgb * EnvironmentScalar) * colorMultiplier, 1.0);
        }
    }
}
