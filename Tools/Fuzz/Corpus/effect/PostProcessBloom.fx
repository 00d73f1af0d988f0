// The bloom post-process: the bright parts of the scene (above the threshold) gathered from 16
// weighted samples around each pixel, for a blur in one direction per pass run.
texture2D inputTexture
{
    Filter = Linear;
    MipFilter = None;
    Address = Clamp;
};
float2 sampleOffsets[16];
float4 sampleWeights[16];
float intensityThreshold = 0.8;

varying float2 v_TexCoord;

technique RenderWithPixelShader
{
    pass BrightPass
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
            float4 texel = tex2D(inputTexture, v_TexCoord);
            Color = float4(max(texel.rgb - float3(intensityThreshold), float3(0.0)), 1.0);
        }
    }
    pass Blur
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
            float4 sum = float4(0.0);
            for (int i = 0; i < 16; ++i)
            {
                sum += sampleWeights[i] * tex2D(inputTexture, v_TexCoord + sampleOffsets[i]);
            }
            Color = float4(sum.rgb, 1.0);
        }
    }
}
