// The glow around a planet: a camera-facing quad of the planet corona texture in the planet's glow
// colour (the quad's vertex colour), added to the scene; the colour multiplier brightens it for the
// bloom source.
float4x4 g_WorldViewProjection;
float colorMultiplier = 1.0;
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
            float4 texel = tex2D(g_TextureDiffuse0, v_TexCoord);
            Color = float4(texel.rgb * v_Color.rgb * colorMultiplier, texel.a * v_Color.a);
        }
    }
}
