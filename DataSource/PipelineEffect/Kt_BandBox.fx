// The selection band box: a translucent rectangle on screen with a brighter edge.
texture2D g_TextureDiffuse0
{
    Filter = Linear;
    MipFilter = None;
    Address = Clamp;
};
float g_Time = 0.0;

varying float4 v_Color;
varying float2 v_TexCoord;

technique RenderWithPixelShader
{
    pass
    {
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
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
            float2 edge = min(v_TexCoord, float2(1.0) - v_TexCoord);
            float outline = 1.0 - saturate(min(edge.x, edge.y) * 40.0);
            float4 texel = tex2D(g_TextureDiffuse0, v_TexCoord);
            Color = float4(v_Color.rgb * texel.rgb, v_Color.a * texel.a * (0.25 + 0.75 * outline));
        }
    }
}
