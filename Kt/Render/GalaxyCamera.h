#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/GfxTypes.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

class GalaxyCamera;

// The view volume of a camera, in camera space (x right, y up, z forward), for culling spheres.
// The side planes pass through the camera, so only their normals are kept.
class GalaxyFrustrum
{
public:
    enum TestResult
    {
        OUTSIDE = 0,
        INTERSECTING = 1,
        INSIDE = 2,
    };

    GalaxyFrustrum() = default;
    virtual ~GalaxyFrustrum() = default;
    GalaxyFrustrum(const GalaxyFrustrum&) = delete;
    GalaxyFrustrum& operator=(const GalaxyFrustrum&) = delete;

    void SetCamera(const GalaxyCamera* pCamera);
    void Update();
    TestResult TestSphere(const GalaxyPosition& position, float radius) const;

private:
    enum Plane
    {
        TOP,
        BOTTOM,
        RIGHT,
        LEFT,
        PLANE_COUNT
    };

    const GalaxyCamera* m_pCamera = nullptr;
    Vector3 m_PlaneNormals[PLANE_COUNT];
    // Top-left, top-right, bottom-left, bottom-right of the far rectangle.
    Vector3 m_FarCorners[4];
    Vector3 m_SphereCenter;
    float m_SphereRadius = 0.0f;
};

// Where one camera stands, how it is turned and how it projects. All drawing is camera-relative:
// the view holds only the rotation, and each object's world matrix carries its offset from the
// camera, so that a galaxy of many sectors keeps float precision next to the camera.
class GalaxyCamera : public Archivable
{
public:
    GalaxyCamera();
    virtual ~GalaxyCamera() = default;
    GalaxyCamera(const GalaxyCamera&) = delete;
    GalaxyCamera& operator=(const GalaxyCamera&) = delete;

    // Only the basis: the projection and viewport belong to this machine's window.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void SetProjection(float fieldOfView, float nearPlane, float farPlane);
    void SetViewport(const Platform::GfxViewport& viewport);
    void SetBasis(const GalaxyBasis& basis);
    // For a tiled screenshot: the frame shows tile (column, row) of a count × count enlargement.
    void SetTileMode(bool isOn, int column, int row, int count);

    const GalaxyBasis& GetBasis() const { return m_Basis; }
    const GalaxyPosition& GetPosition() const { return m_Basis.position; }
    const Platform::GfxViewport& GetViewport() const { return m_Viewport; }
    const Matrix44& GetView() const { return m_View; }
    const Matrix44& GetProjection() const { return m_Projection; }
    const Matrix44& GetViewProjection() const { return m_ViewProjection; }
    const Matrix33& GetInverseRotation() const { return m_InverseRotation; }
    const GalaxyFrustrum& GetFrustrum() const { return m_Frustrum; }
    float GetFieldOfView() const { return m_FieldOfView; }
    float GetNearPlane() const { return m_NearPlane; }
    float GetFarPlane() const { return m_FarPlane; }

    // The object's rotation, and as translation its offset from the camera.
    Matrix44 GetRelativeWorldMatrix(const GalaxyBasis& objectBasis) const;
    Matrix44 GetWorldViewProjection(const GalaxyBasis& objectBasis) const;

    bool IsInFront(const Vector3& relativeToCamera) const;
    bool IsBeyondNearPlane(const GalaxyPosition& position) const;

    // Whole pixels; a point within 2 pixels of the screen centre lands on it, so that what the
    // camera looks at does not jitter by a pixel. False for a point not in front of the camera.
    bool ProjectToScreen(const Vector3& relativeToCamera, int& x, int& y, float* pDepth = nullptr) const;
    bool ProjectPositionToScreen(const GalaxyPosition& position, int& x, int& y, float* pDepth = nullptr) const;
    bool ProjectPositionToScreenFloat(const GalaxyPosition& position, float& x, float& y) const;
    // The point of the pixel on the near plane.
    GalaxyPosition UnprojectFromScreen(int x, int y) const;
    // The height in pixels of a sphere's vertical diameter on screen.
    bool GetScreenRadius(const GalaxyPosition& position, float radius, int& pixels) const;

private:
    bool ProjectRelative(const Vector3& relativeToCamera, float& x, float& y, float& depth) const;
    void UpdateProjection();
    void UpdateView();

    bool m_IsTileMode = false;
    int m_TileColumn = 0;
    int m_TileRow = 0;
    int m_TileCount = 0;
    GalaxyBasis m_Basis;
    GalaxyFrustrum m_Frustrum;
    float m_FieldOfView = 0.0f;
    float m_NearPlane = 0.0f;
    float m_FarPlane = 0.0f;
    Platform::GfxViewport m_Viewport;
    Matrix44 m_View;
    Matrix44 m_Projection;
    Matrix44 m_ViewProjection;
    Matrix33 m_InverseRotation;
};

} // namespace Yarv
