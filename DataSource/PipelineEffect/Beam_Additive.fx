// Weapon beams: a quad along the beam whose texture slides along it by the coordinate transform,
// added to what is there; the colour multiplier brightens them for the bloom source.
float4x4 g_WorldViewProjection;
float4x4 g_TextureUVTransform = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
float colorMultiplier = 1.0;
texture2D g_TextureDiffuse0
{
    Filter = Linear;
    AddressU = Wrap;
    AddressV = Clamp;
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
            v_TexCoord = (float4(in_TexCoord0.xy, 0.0, 1.0) * g_TextureUVTransform).xy;
        }
        pixel
        {
            float4 texel = tex2D(g_TextureDiffuse0, v_TexCoord);
            Color = float4(v_Color.rgb * texel.rgb * colorMultiplier, v_Color.a * texel.a);
        }
    }
}
