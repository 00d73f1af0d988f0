// The bloom source of the skybox: what lies above the intensity threshold, scaled by the glow's
// multiplier and the sky's intensity. With no threshold and no glow multiplier it is also the
// scene's skybox where one texture is drawn alone (the star field outside a star's system).
float4x4 g_World;
float4x4 g_WorldViewProjection;
texture2D g_TextureDiffuse0
{
    Filter = Linear;
    Address = Wrap;
};

float colorMultiplier = 1.0;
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
            float4 texel = tex2D(g_TextureDiffuse0, v_TexCoord);
            float3 bright = max(texel.rgb - float3(intensityThreshold, intensityThreshold, intensityThreshold),
                                float3(0.0, 0.0, 0.0));
            Color = float4(bright * colorMultiplier, 1.0);
        }
    }
}
