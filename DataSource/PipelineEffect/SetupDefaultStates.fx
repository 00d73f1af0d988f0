// The render states every frame starts from, left on the device by one pass run without saving
// state; the view-projection is shared by every effect.
shared float4x4 g_ViewProjection;

technique RenderWithPixelShader
{
    pass Defaults
    {
        ZEnable = true;
        ZWriteEnable = true;
        ZFunc = LessEqual;
        CullMode = CCW;
        FillMode = Solid;
        AlphaBlendEnable = false;
        SrcBlend = One;
        DestBlend = Zero;
        AlphaTestEnable = false;
        ColorWriteEnable = 15;

        vertex
        {
            Position = float4(in_Position.xyz, 1.0) * g_ViewProjection;
        }
        pixel
        {
            Color = float4(1.0);
        }
    }
}
