// The bloom source of the skybox: its brightest parts, dimmed.
float4x4 g_World;
float4x4 g_WorldViewProjection;
texture2D g_TextureDiffuse0
{
    Filter = Linear;
    Address = Wrap;
};

varying float3 v_WorldPosition;
varying float3 v_Normal;
varying float2 v_TexCoord;

technique RenderWithPixelShader
{
    pass
    {
        AlphaBlendEnable = false;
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
            Color = float4(texel.rgb * texel.rgb * 0.5, 1.0);
        }
    }
}
