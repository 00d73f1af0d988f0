// Screen-space rectangles added to what is there (glows, flares).
texture2D g_TextureDiffuse0
{
    Filter = Linear;
    MipFilter = None;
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
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;

        vertex
        {
            Position = ScreenToClip(in_Position);
            v_Color = in_Diffuse;
            v_TexCoord = in_TexCoord0.xy;
        }
        pixel
        {
            Color = v_Color * tex2D(g_TextureDiffuse0, v_TexCoord);
        }
    }
}
