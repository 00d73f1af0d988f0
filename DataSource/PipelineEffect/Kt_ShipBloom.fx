// The bloom source of ships: only their self-illuminated parts.
float4x4 g_World;
float4x4 g_WorldViewProjection;
texture2D g_TextureDiffuse0
{
    Filter = Linear;
    Address = Wrap;
};
texture2D g_TextureSelfIllumination
{
    Filter = Linear;
    Address = Wrap;
};
bool g_UseSelfIllumInAlpha = false;
float SelfIllumScalar = 1.0;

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
            float4 texel = tex2D(g_TextureDiffuse0, v_TexCoord);
            float glow = g_UseSelfIllumInAlpha ? texel.a : tex2D(g_TextureSelfIllumination, v_TexCoord).r;
            Color = float4(texel.rgb * glow * SelfIllumScalar, 1.0);
        }
    }
}
