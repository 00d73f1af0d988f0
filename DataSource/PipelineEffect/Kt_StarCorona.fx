// The glow around a star: a camera-facing quad of the star corona texture whose colour runs from the
// start to the end colour between the two distances from the star's centre, added to the scene; the
// colour multiplier brightens it for the bloom source.
float4x4 g_WorldViewProjection;
float colorMultiplier = 1.0;
float4 g_CoronaStartColor = {1.0, 0.9, 0.6, 1.0};
float4 g_CoronaEndColor = {1.0, 0.5, 0.2, 0.0};
float g_CoronaStartColorDistance = 0.0;
float g_CoronaEndColorDistance = 1.0;
// Half the quad's width, in galaxy units: texture coordinates become distances from the centre.
float g_Radius = 1.0;
texture2D g_TextureDiffuse0
{
    Filter = Linear;
    Address = Clamp;
};

varying float4 v_Color;
varying float2 v_TexCoord;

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
            v_Color = in_Diffuse;
            v_TexCoord = in_TexCoord0.xy;
        }
        pixel
        {
            float fromCentre = length(v_TexCoord * 2.0 - float2(1.0, 1.0)) * g_Radius;
            float span = max(g_CoronaEndColorDistance - g_CoronaStartColorDistance, 0.0001);
            float4 tint = mix(g_CoronaStartColor, g_CoronaEndColor,
                              saturate((fromCentre - g_CoronaStartColorDistance) / span));
            float4 texel = tex2D(g_TextureDiffuse0, v_TexCoord);
            Color = float4(tint.rgb * texel.rgb * v_Color.rgb * colorMultiplier, tint.a * texel.a * v_Color.a);
        }
    }
}
