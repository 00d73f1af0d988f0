// Stands in for an effect file that does not compile: whatever is drawn with it shows in loud
// magenta and green stripes, so that the broken effect is seen at once.
float4x4 g_WorldViewProjection;

varying float3 v_Position;

technique RenderWithPixelShader
{
    pass
    {
        AlphaBlendEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = None;

        vertex
        {
            Position = float4(in_Position.xyz, 1.0) * g_WorldViewProjection;
            v_Position = in_Position.xyz;
        }
        pixel
        {
            float stripe = step(0.5, frac((gl_FragCoord.x + gl_FragCoord.y) / 16.0));
            Color = mix(float4(1.0, 0.0, 1.0, 1.0), float4(0.0, 1.0, 0.0, 1.0), stripe);
        }
    }
}
