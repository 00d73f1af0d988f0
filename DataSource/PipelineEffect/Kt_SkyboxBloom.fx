// The bloom source of the skybox: what lies above the intensity threshold, scaled by the glow's
// multiplier; the sky over the star field (the second texture) also by its intensity
// (EnvironmentScalar, 0 without one).
float4x4 g_World;
float4x4 g_WorldViewProjection;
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
            float3 threshold = float3(intensityThreshold, intensityThreshold, intensityThreshold);
            float3 bright = max(tex2D(g_TextureDiffuse0, v_TexCoord).rgb - threshold, float3(0.0, 0.0, 0.0));
            float3 sky = max(tex2D(g_TextureDiffuse1, v_TexCoord).rgb - threshold, float3(0.0, 0.0, 0.0));
            Color = float4((bright + sky * EnvironmentScalar) * colorMultiplier, 1.0);
        }
    }
}
