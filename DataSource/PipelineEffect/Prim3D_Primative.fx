// World-space lines, points, triangles and quads: the vertex colour times the textures (white
// without them), alpha blended, depth tested but not written.
float4x4 g_WorldViewProjection;
texture2D g_TextureDiffuse0
{
    Filter = Linear;
    Address = Wrap;
};
texture2D g_TextureDiffuse1
{
    Filter = Linear;
    Address = Wrap;
};

varying float4 v_Color;
varying float2 v_TexCoord;

technique RenderWithPixelShader
{
    pass
    {
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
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
            Color = v_Color * tex2D(g_TextureDiffuse0, v_TexCoord) * tex2D(g_TextureDiffuse1, v_TexCoord);
        }
    }
}
