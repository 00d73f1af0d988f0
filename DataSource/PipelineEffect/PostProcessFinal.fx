// The last step of the post-process: the scene with its blurred bloom added.
texture2D g_sceneTexture
{
    Filter = Point;
    MipFilter = None;
    Address = Clamp;
};
texture2D bloomTexture
{
    Filter = Linear;
    MipFilter = None;
    Address = Clamp;
};
float colorMultiplier = 1.0;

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
            v_TexCoord = in_TexCoord0.xy;
        }
        pixel
        {
            float3 scene = tex2D(g_sceneTexture, v_TexCoord).rgb;
            float3 bloom = tex2D(bloomTexture, v_TexCoord).rgb;
            Color = float4(scene + bloom * colorMultiplier, 1.0);
        }
    }
}
