// Screen-space rectangles that show the channels of a texture picked by the multipliers (a render
// target's red, its alpha, ...) as grey, for the developer views.
texture2D g_TextureDiffuse0
{
    Filter = Point;
    MipFilter = None;
    Address = Clamp;
};
float4 g_channelMultipliers = {1.0, 1.0, 1.0, 0.0};

varying float4 v_Color;
varying float2 v_TexCoord;

technique RenderWithPixelShader
{
    pass
    {
        AlphaBlendEnable = false;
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
            float4 texel = tex2D(g_TextureDiffuse0, v_TexCoord);
            float value = dot(texel, g_channelMultipliers);
            Color = float4(value, value, value, 1.0) * float4(v_Color.rgb, 1.0);
        }
    }
}
