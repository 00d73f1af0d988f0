// Ships and orbital structures: the diffuse texture tinted by the team colour where the team
// mask says so, lit by the star with a shadow floor, with self-illuminated parts. A fresh selection
// or order flashes the ship: the glow colour, as strong as its alpha, brightens the hull and most
// of all its rim.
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
texture2D g_TextureSelfIllumination
{
    Filter = Linear;
    Address = Wrap;
};
texture2D g_TextureTeamColor
{
    Filter = Linear;
    Address = Wrap;
};
float4 g_TeamColor = {1.0, 1.0, 1.0, 1.0};
float4 g_GlowColor = {0.0, 0.0, 0.0, 0.0};
float4 g_MaterialDiffuse = {1.0, 1.0, 1.0, 1.0};
float4 g_MaterialSpecular = {1.0, 1.0, 1.0, 1.0};
float4 g_MaterialEmmisive = {0.0, 0.0, 0.0, 0.0};
float g_MaterialSpecularPower = 16.0;
float g_MaterialGlossiness = 0.5;
float g_MinShadow = 0.1;
float DiffuseScalar = 1.0;
float AmbientScalar = 1.0;
float SelfIllumScalar = 1.0;
float SpecularScalar = 1.0;
float TeamColorScalar = 1.0;
bool g_UseSelfIllumInAlpha = false;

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
            float4 texel = tex2D(g_TextureDiffuse0, v_TexCoord);
            float4 team = tex2D(g_TextureTeamColor, v_TexCoord);
            float3 surface = mix(texel.rgb, texel.rgb * g_TeamColor.rgb, team.a * TeamColorScalar);
            float3 light = LightSurface(v_WorldPosition, v_Normal, g_Light0_DiffuseLite, g_Light0_DiffuseDark, g_MinShadow);
            float selfIllumination = g_UseSelfIllumInAlpha ? texel.a : tex2D(g_TextureSelfIllumination, v_TexCoord).r;
            float3 lit = surface * g_MaterialDiffuse.rgb * light * DiffuseScalar + surface * g_Light_AmbientLite.rgb * AmbientScalar;
            // The camera stands at the origin: positions are relative to it.
            float facingEye = abs(dot(normalize(v_Normal), normalize(-v_WorldPosition)));
            float rim = 1.0 - facingEye;
            float3 flash = g_GlowColor.rgb * g_GlowColor.a * (0.3 + 0.7 * rim * rim);
            Color = float4(lit + surface * selfIllumination * SelfIllumScalar + g_MaterialEmmisive.rgb + flash, 1.0);
        }
    }
}
