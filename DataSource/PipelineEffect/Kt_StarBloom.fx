// The bloom source of stars: their surface at full brightness.
float4x4 g_World;
float4x4 g_WorldViewProjection;
texture2D g_TextureDiffuse0
{
    Filter = Linear;
    Address = Wrap;
};
float4 g_GlowColor = {1.0, 0.9, 0.6, 1.0};

varying float3 v_WorldPosition;
varying float3 v_Normal;
varying float2 v_TexCoord;

technique RenderWithPixelShader
{
    pass
    {
        AlphaBlendEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = CCW;

        vertex
        {
            Position = float4(in_Position.xyz, 1.0) * g_WorldViewProjection;
            v_WorldPosition = (float4(in_Position.xyz, 1.0) * g_World).xyz;
            v_Normal = (float4(in_Normal.xyz, 0.0) * g_World).xyz;
            v_TexCoord = in_TexCoord0.xy;
        }
        pixel
        {
            Color = float4(tex2D(g_TextureDiffuse0, v_TexCoord).rgb * g_GlowColor.rgb, 1.0);
        }
    }
}
