// The glow around a planet: a sphere around it whose colour runs from the start to the end
// colour between the two distances from the centre, fading at the rim, added to the scene.
float4x4 g_World;
float4x4 g_WorldViewProjection;
float4 g_CoronaStartColor = {1.0, 0.9, 0.6, 1.0};
float4 g_CoronaEndColor = {1.0, 0.5, 0.2, 0.0};
float g_CoronaStartColorDistance = 0.0;
float g_CoronaEndColorDistance = 1.0;
float g_Radius = 1.0;

varying float v_Distance;
varying float3 v_Normal;

technique RenderWithPixelShader
{
    pass
    {
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = One;
        ZEnable = true;
        ZWriteEnable = false;
        CullMode = None;

        vertex
        {
            Position = float4(in_Position.xyz, 1.0) * g_WorldViewProjection;
            v_Distance = length(in_Position.xyz) * g_Radius;
            v_Normal = (float4(in_Normal.xyz, 0.0) * g_World).xyz;
        }
        pixel
        {
            float t = saturate((v_Distance - g_CoronaStartColorDistance) /
                               max(g_CoronaEndColorDistance - g_CoronaStartColorDistance, 0.0001));
            Color = mix(g_CoronaStartColor, g_CoronaEndColor, t);
        }
    }
}
