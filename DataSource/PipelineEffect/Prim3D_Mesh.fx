// The solid unit shapes of the 3D primitives (spheres, cylinders, boxes): the material's colour,
// shaded a little by the surface's facing so that the shape reads as solid.
float4x4 g_WorldViewProjection;
float4 g_MaterialAmbient = {1.0, 1.0, 1.0, 1.0};

varying float3 v_Normal;

technique RenderWithPixelShader
{
    pass
    {
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = None;

        vertex
        {
            Position = float4(in_Position.xyz, 1.0) * g_WorldViewProjection;
            v_Normal = in_Normal.xyz;
        }
        pixel
        {
            float3 normal = normalize(v_Normal);
            float shade = 0.6 + 0.4 * abs(dot(normal, normalize(float3(0.4, 0.7, -0.6))));
            Color = float4(g_MaterialAmbient.rgb * shade, g_MaterialAmbient.a);
        }
    }
}
