// The glow's three reductions of its source, each a weighted sum of the samples around a pixel:
// pass 0 reduces the bloom source to an eighth with a 13-tap diamond, pass 1 blurs it along the
// rows and pass 2 along the columns with 15 taps each. The offsets and weights come from the
// program; entries past a kernel's taps are zero, so every pass sums all 16.
texture2D inputTexture
{
    Filter = Linear;
    MipFilter = None;
    Address = Clamp;
};
float2 sampleOffsets[16];
float4 sampleWeights[16];

varying float2 v_TexCoord;

technique RenderWithPixelShader
{
    pass DownSample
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
    pass BlurHorizontal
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
            float3 sum = float3(0.0);
            for (int i = 0; i < 16; ++i)
            {
                sum += sampleWeights[i].rgb * tex2D(inputTexture, v_TexCoord + sampleOffsets[i]).rgb;
            }
            Color = float4(sum, 1.0);
        }
    }
    pass BlurVertical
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
            float3 sum = float3(0.0);
            for (int i = 0; i < 16; ++i)
            {
                sum += sampleWeights[i].rgb * tex2D(inputTexture, v_TexCoord + sampleOffsets[i]).rgb;
            }
            Color = float4(sum, 1.0);
        }
    }
}
