// Planets: the surface texture lit by the star, a cloud layer over it, and the atmosphere's glow at
// the rim.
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
texture2D g_TextureDiffuse2
{
    Filter = Linear;
    Address = Wrap;
};
float4 g_GlowColor = {0.0, 0.0, 0.0, 0.0};
float4 g_CloudColor = {0.0, 0.0, 0.0, 0.0};
float g_MinShadow = 0.05;
float DiffuseScalar = 1.0;
float AmbientScalar = 1.0;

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
            float4 surface = tex2D(g_TextureDiffuse0, v_TexCoord);
            float4 clouds = tex2D(g_TextureDiffuse2, v_TexCoord) * g_CloudColor;
            float3 light = LightSurface(v_WorldPosition, v_Normal, g_Light0_DiffuseLite, g_Light0_DiffuseDark, g_MinShadow);
            float3 ground = mix(surface.rgb, clouds.rgb, clouds.a);
            // The atmosphere glows at the rim, as seen from the camera (at the origin of these
            // positions), brighter on the lit side.
            float rim = 1.0 - saturate(dot(normalize(v_Normal), normalize(-v_WorldPosition)));
            float3 glow = g_GlowColor.rgb * g_GlowColor.a * pow(rim, 3.0) * (0.35 + 0.65 * light);
            Color = float4(ground * (light * DiffuseScalar + g_Light_AmbientDark.rgb * AmbientScalar) + glow, 1.0);
        }
    }
}
