// The bloom source of planets: black, so that they hide the glow behind them.
float4x4 g_World;
float4x4 g_WorldViewProjection;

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
            Color = float4(0.0, 0.0, 0.0, 1.0);
        }
    }
}
