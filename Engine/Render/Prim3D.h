#pragma once

#include "Engine/Core/StartableSystem.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/DynamicIndexBuffer.h"
#include "Engine/DirectX/DynamicVertexBuffer.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/PipelineEffect/PipelineEffectTypes.h"

namespace Yarv
{

class Matrix33;
class PipelineEffect;
class Texture;

namespace Prim3DConst
{
constexpr int N_MAX_VERTICES = 4000;
constexpr int N_MAX_INDICES = 6000;
constexpr int N_MAX_CACHED_QUADS = 999;
constexpr int N_SPHERE_SLICES = 10;
constexpr int N_SPHERE_STACKS = 10;
constexpr int N_CYLINDER_SLICES = 100;
constexpr int N_CYLINDER_STACKS = 2;
} // namespace Prim3DConst

namespace Primative
{
enum Type
{
    NONE = 0,
    LINE = 1,
    TRIANGLE = 2,
    POINT = 3,
};
} // namespace Primative

// World-space markers, debug shapes and effect geometry: batches of lines, points, triangles and
// textured quads written into the dynamic buffers between Start and Stop (all of one batch go out
// in one draw per effect pass; quads up to 999 at a time as one indexed draw), and solid unit shapes
// (sphere, cylinder, box) made once per device and drawn scaled, turned and placed at once.
// Before StartUp and after ShutDown every drawing call does nothing.
class Prim3D : public StartableSystem, public D3D9DeviceChangeCallback
{
public:
    struct Vertex
    {
        float x;
        float y;
        float z;
        uint32_t diffuse;
        float u0;
        float v0;
        float u1;
        float v1;
    };

    static constexpr uint32_t VERTEX_FORMAT =
        Platform::GfxVertexFormat::XYZ | Platform::GfxVertexFormat::DIFFUSE | Platform::GfxVertexFormat::TEX2;

    struct TextureCoord
    {
        float u = 0.0f;
        float v = 0.0f;
    };

    Prim3D();
    ~Prim3D() override;

    bool Setup();
    void ShutDown();

    void Start(Primative::Type type, const Matrix44& viewProjection, PipelineEffectID::Enum effect,
               const Texture* pTexture);
    void StartTextured(PipelineEffectID::Enum effect, const Matrix44& viewProjection);
    void StartBeam(const Matrix44& viewProjection, const Texture* pTexture, const Matrix44& textureUVTransform);
    void Stop();
    void SetTextures(const Texture* pTexture0, const Texture* pTexture1);
    Primative::Type GetCurrentPrimativeType() const { return m_CurrentPrimativeType; }

    void RenderLine(const Vector3& from, const Vector3& to, const Color& color);
    void RenderGradientLine(const Vector3& from, const Vector3& to, const Color& fromColor, const Color& toColor);
    void RenderAxes(const Vector3& position, const Matrix33& orientation, float length, const Color& color0,
                    const Color& color1, const Color& color2);
    void RenderPoint(const Vector3& position, const Color& color);
    void RenderTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color);
    void RenderQuad(const Vector3 (&corners)[4], const Color& color);
    void RenderQuad(const Vector3 (&corners)[4], const Color& topColor, const Color& bottomColor,
                    const TextureCoord (&textureCoords)[4]);

    void RenderSphere(const Vector3& position, float radius, const Color& color, const Matrix44& viewProjection);
    void RenderCylinder(const Vector3& position, const Matrix33& orientation, float radius, float length,
                        const Color& color, const Matrix44& viewProjection);
    void RenderBox(const Vector3& position, const Matrix33& orientation, float sizeX, float sizeY, float sizeZ,
                   const Color& color, const Matrix44& viewProjection);

    void OnCreateDevice() override;
    void OnDestroyDevice() override;
    void OnResetDevice() override;
    void OnLostDevice() override;

    int GetCachedQuadCount() const { return m_Quads.Size(); }

    // A solid shape made once per device: positions and normals, indexed triangles.
    class ShapeMesh;

private:
    struct CachedQuad
    {
        Vector3 corners[4];
        Color topColor;
        Color bottomColor;
        TextureCoord textureCoords[4];
    };

    void AddVertices(const Vertex* pVertices, int count, bool isIndexed);
    void FlushQuads();
    void FlushVertices();
    void RenderShape(const ShapeMesh* pShape, const Matrix44& world, const Color& color,
                     const Matrix44& viewProjection);
    Platform::GfxDevice* GetDevice() const;
    static Vertex MakeVertex(const Vector3& position, const Color& color, float u, float v);

    Primative::Type m_CurrentPrimativeType = Primative::NONE;
    PipelineEffect* m_pCurrentPrimativePipelineEffect = nullptr;
    ShapeMesh* m_pSphereMesh = nullptr;
    ShapeMesh* m_pCylinderMesh = nullptr;
    ShapeMesh* m_pBoxMesh = nullptr;
    DynamicVertexBuffer<Vertex> m_VertexBuffer;
    DynamicIndexBuffer<uint16_t> m_IndexBuffer;
    FixedVector<CachedQuad, Prim3DConst::N_MAX_CACHED_QUADS> m_Quads;
    bool m_HasReportedCacheFull = false;
    bool m_HasCheckedBufferSizes = false;
    D3D9* m_pDeviceOwner = nullptr;
};

extern Prim3D g_Prim3D;

// The axes and corners of quads that face the camera, turn about a fixed axis or lie in a camera
// plane, placed around a point by one of nine anchors.
namespace Billboard
{

// The point of the quad that sits at the given position.
enum Anchor
{
    ANCHOR_CENTER = 0,
    ANCHOR_LEFT_MIDDLE = 1,
    ANCHOR_RIGHT_MIDDLE = 2,
    ANCHOR_TOP_LEFT = 3,
    ANCHOR_TOP_MIDDLE = 4,
    ANCHOR_TOP_RIGHT = 5,
    ANCHOR_BOTTOM_RIGHT = 6,
    ANCHOR_BOTTOM_MIDDLE = 7,
    ANCHOR_BOTTOM_LEFT = 8,
};

// In units of the quad's width (left, right) and height (top, bottom), up positive.
struct AnchorOffsets
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct Axes
{
    Vector3 right;
    Vector3 up;
};

// An anchor outside 0..8 asserts and gives four zeros.
AnchorOffsets GetAnchorOffsets(int anchor);
Axes GetCameraFacingAxes(const class Quaternion& cameraRotation, float angle);
Axes GetAxialAxes(const Vector3& axis, const Vector3& viewDirection, float angle);
Axes GetCameraPlaneAxes(const Matrix33& cameraBasis, float angle);
Axes GetMirroredCameraAxes(const Matrix33& cameraBasis, float angle);
// Corner offsets top-left, top-right, bottom-right, bottom-left.
void GetCorners(const Axes& axes, const AnchorOffsets& offsets, float width, float height, Vector3 (&corners)[4]);
// Queues the quad at the position with Prim3D (texture coordinates 0..1, or the caller's).
void Render(const Vector3& position, const Axes& axes, const AnchorOffsets& offsets, float width, float height,
            const Color& color);
void Render(const Vector3& position, const Axes& axes, const AnchorOffsets& offsets, float width, float height,
            const Color& topColor, const Color& bottomColor, const Prim3D::TextureCoord (&textureCoords)[4]);

} // namespace Billboard

} // namespace Yarv
