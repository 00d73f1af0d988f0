// A ship's shield bubble: a faint veil in its owner's shield colour, brightest at the rim where the
// eye looks through the most of it, added to the scene in proportion to g_ShieldPercent.
float4x4 g_World;
float4x4 g_WorldViewProjection;
shared float4 g_Light_AmbientLite = {0.25, 0.25, 0.3, 1.0};
shared float4 g_Light_AmbientDark = {0.05, 0.05, 0.08, 1.0};
shared float4 g_Light0_Position = {0.0, 100000.0, 0.0, 1.0};
shared float4 g_Light0_DiffuseLite = {1.0, 1.0, 1.0, 1.0};
shared float4 g_Light0_DiffuseDark = {0.2, 0.2, 0.25, 1.0};
shared float4 g_Light0_Specular = {1.0, 1.0, 1.0, 1.0};
float4 g_GlowColor = {1.0, 1.0, 1.0, 1.0};
float g_ShieldPercent = 1.0;

varying float3 v_WorldPosition;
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
            v_WorldPosition = (float4(in_Position.xyz, 1.0) * g_World).xyz;
            v_Normal = (float4(in_Normal.xyz, 0.0) * g_World).xyz;
        }
        pixel
        {
            // The camera is at the origin of these positions.
            float rim = 1.0 - abs(dot(normalize(v_Normal), normalize(-v_WorldPosition)));
            float veil = 0.25 + 0.75 * pow(rim, 2.0);
            Color = float4(g_GlowColor.rgb, veil * g_GlowColor.a * g_ShieldPercent);
        }
    }
}
