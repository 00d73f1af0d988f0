// A hit on a shield: the shield bubble lights up in its owner's shield colour around the impact
// point (in the mesh's own frame), full within the inner hit radius and fading out to the outer
// one, with ripples running outward over time; the whole fades with g_ShieldPercent.
float4x4 g_World;
float4x4 g_WorldViewProjection;
shared float4 g_Light_AmbientLite = {0.25, 0.25, 0.3, 1.0};
shared float4 g_Light_AmbientDark = {0.05, 0.05, 0.08, 1.0};
shared float4 g_Light0_Position = {0.0, 100000.0, 0.0, 1.0};
shared float4 g_Light0_DiffuseLite = {1.0, 1.0, 1.0, 1.0};
shared float4 g_Light0_DiffuseDark = {0.2, 0.2, 0.25, 1.0};
shared float4 g_Light0_Specular = {1.0, 1.0, 1.0, 1.0};
float4 g_GlowColor = {1.0, 1.0, 1.0, 1.0};
float3 g_ImpactPosition = {0.0, 0.0, 0.0};
float g_ExternalHitRadius = 1.0;
float g_InternalHitRadius = 0.0;
float g_ShieldPercent = 1.0;
float g_Time = 0.0;

varying float3 v_MeshPosition;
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
            v_MeshPosition = in_Position.xyz;
            v_WorldPosition = (float4(in_Position.xyz, 1.0) * g_World).xyz;
            v_Normal = (float4(in_Normal.xyz, 0.0) * g_World).xyz;
        }
        pixel
        {
            float distanceToHit = length(v_MeshPosition - g_ImpactPosition);
            float span = max(g_ExternalHitRadius - g_InternalHitRadius, 0.0001);
            float ring = 1.0 - saturate((distanceToHit - g_InternalHitRadius) / span);
            float ripple = 0.75 + 0.25 * cos((distanceToHit / span - g_Time * 2.0) * 6.2831853);
            // The camera is at the origin of these positions: the rim of the bubble glows a little.
            float rim = 1.0 - abs(dot(normalize(v_Normal), normalize(-v_WorldPosition)));
            float glow = ring * ripple + 0.15 * pow(rim, 3.0);
            Color = float4(g_GlowColor.rgb, saturate(glow) * g_GlowColor.a * g_ShieldPercent);
        }
    }
}
