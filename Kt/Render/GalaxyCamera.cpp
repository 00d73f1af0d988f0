/*
 * Keeps a camera's matrices and culling volume in step with its basis, projection and viewport,
 * and converts between galaxy positions and screen pixels. The setters store their values and then
 * rebuild what depends on them: a new basis refreshes the view, while a new projection or viewport
 * refreshes both the frustrum and the projection matrix. Projection calls first take a position's
 * offset from the camera, then funnel into ProjectRelative, which uses the combined matrix. The
 * frustrum reads the camera through a back pointer, so that pointer must be set before the first
 * update.
 */
#include "Kt/Render/GalaxyCamera.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"

namespace Yarv
{

namespace
{

// Within this many pixels of the screen centre a projected point is put on the centre.
constexpr int CAMERA_CENTRE_SNAP_PIXELS = 2;

} // namespace

// Meant to be called once: the assert rejects attaching a second camera.
void GalaxyFrustrum::SetCamera(const GalaxyCamera* pCamera)
{
    ASSERT(m_pCamera == NULL);
    m_pCamera = pCamera;
}

void GalaxyFrustrum::Update()
{
    ASSERT(m_pCamera != NULL);
    // A viewport of zero height would divide by zero in the aspect ratio, so the previous planes
    // stay in force.
    if (m_pCamera == nullptr || m_pCamera->GetViewport().height == 0)
    {
        return;
    }
    const Platform::GfxViewport& viewport = m_pCamera->GetViewport();
    const float farPlane = m_pCamera->GetFarPlane();
    // The field of view is the vertical angle. At 90 degrees the tangent is 1, so the half height
    // at the far plane equals the far distance, and the aspect ratio widens that into the half
    // width.
    const float tangent = Math::Tan(m_pCamera->GetFieldOfView() * 0.5f);
    const float halfHeight = tangent * farPlane;
    const float halfWidth =
        (static_cast<float>(viewport.width) / static_cast<float>(viewport.height)) * tangent * farPlane;
    const Vector3 topLeft(-halfWidth, halfHeight, farPlane);
    const Vector3 topRight(halfWidth, halfHeight, farPlane);
    const Vector3 bottomLeft(-halfWidth, -halfHeight, farPlane);
    const Vector3 bottomRight(halfWidth, -halfHeight, farPlane);
    m_FarCorners[0] = topLeft;
    m_FarCorners[1] = topRight;
    m_FarCorners[2] = bottomLeft;
    m_FarCorners[3] = bottomRight;
    // One edge of the far rectangle per side, in the order of the Plane enum. Since a side plane
    // passes through the camera at the origin, the cross product of its two corners is its normal.
    const Vector3 planeCorners[PLANE_COUNT][2] = {
        {topRight, topLeft}, {bottomLeft, bottomRight}, {bottomRight, topRight}, {topLeft, bottomLeft}};
    for (int plane = 0; plane < PLANE_COUNT; ++plane)
    {
        Vector3 normal = Vector3::GetCross(planeCorners[plane][0], planeCorners[plane][1]).GetNormalized();
        // Outward: the view axis lies inside every side plane.
        if (normal.z > 0.0f)
        {
            normal = -normal;
        }
        m_PlaneNormals[plane] = normal;
    }
    // Centred halfway to the far plane and reaching its corners, the sphere holds the whole
    // pyramid from the camera outward. With far distance, half width and half height all 100, the
    // centre is at z = 50 and the radius is 150.
    m_SphereCenter = Vector3(0.0f, 0.0f, farPlane * 0.5f);
    m_SphereRadius = (topLeft - m_SphereCenter).GetLength();
}

// Works from cheap to exact: bounding sphere, near and far planes, then the side planes. Planes
// are tested one at a time, so a sphere just outside a corner can still come back as INTERSECTING;
// callers may rely on OUTSIDE but not on INTERSECTING meaning visible.
GalaxyFrustrum::TestResult GalaxyFrustrum::TestSphere(const GalaxyPosition& position, float radius) const
{
    ASSERT(m_pCamera != NULL);
    if (m_pCamera == nullptr)
    {
        return OUTSIDE;
    }
    const Vector3 relative = GalaxyPosition::DifferenceBySector(m_pCamera->GetPosition(), position);
    const Vector3 local = relative * m_pCamera->GetInverseRotation();
    const float reach = m_SphereRadius + radius;
    if ((local - m_SphereCenter).GetLengthSquared() > reach * reach)
    {
        return OUTSIDE;
    }
    const float nearPlane = m_pCamera->GetNearPlane();
    const float farPlane = m_pCamera->GetFarPlane();
    if (local.z + radius < nearPlane || local.z - radius > farPlane)
    {
        return OUTSIDE;
    }
    bool isInsideAllSides = true;
    for (const Vector3& normal : m_PlaneNormals)
    {
        // Normals point outward, so a positive distance is outside the plane. For radius 5, a
        // distance of 6 rejects the sphere, -3 means it straddles the plane and -6 puts it wholly
        // inside.
        const float distance = Vector3::GetDot(normal, local);
        if (distance > radius)
        {
            return OUTSIDE;
        }
        if (!(distance < -radius))
        {
            isInsideAllSides = false;
        }
    }
    if (isInsideAllSides && local.z + radius < farPlane && local.z - radius > nearPlane)
    {
        return INSIDE;
    }
    return INTERSECTING;
}

GalaxyCamera::GalaxyCamera()
{
    // Must come before SetViewport, whose frustrum update asserts that a camera is attached.
    m_Frustrum.SetCamera(this);
    UpdateView();
    Platform::GfxViewport viewport;
    viewport.maxZ = 0.0f;
    SetViewport(viewport);
}

void GalaxyCamera::Load(Archive& archive)
{
    GalaxyBasis basis = m_Basis;
    archive.ReadBlock(L"Basis", basis);
    // Going through SetBasis rebuilds the view matrices, which a plain assignment to m_Basis would
    // leave stale.
    SetBasis(basis);
}

void GalaxyCamera::Save(Archive& archive) const
{
    archive.WriteBlock(L"Basis", m_Basis);
}

void GalaxyCamera::SetProjection(float fieldOfView, float nearPlane, float farPlane)
{
    ASSERT(farPlane > nearPlane);
    m_FieldOfView = fieldOfView;
    m_NearPlane = nearPlane;
    m_FarPlane = farPlane;
    m_Frustrum.Update();
    UpdateProjection();
}

void GalaxyCamera::SetViewport(const Platform::GfxViewport& viewport)
{
    m_Viewport = viewport;
    m_Frustrum.Update();
    UpdateProjection();
}

void GalaxyCamera::SetBasis(const GalaxyBasis& basis)
{
    m_Basis = basis;
    UpdateView();
}

// Only the projection matrix changes. The frustrum stays that of the whole view, which contains
// each tile, so culling is looser than the tile needs.
void GalaxyCamera::SetTileMode(bool isOn, int column, int row, int count)
{
    m_IsTileMode = isOn;
    m_TileColumn = column;
    m_TileRow = row;
    m_TileCount = count;
    UpdateProjection();
}

void GalaxyCamera::UpdateProjection()
{
    // The window may give its size before the game gives the projection, or the other way round:
    // the matrix waits for both.
    if (m_Viewport.height == 0 || m_FieldOfView == 0.0f)
    {
        return;
    }
    ASSERT(m_FieldOfView > 0.f);
    ASSERT(m_NearPlane > 0.f);
    ASSERT(m_FarPlane > m_NearPlane);
    // The negated comparisons also catch NaN. On bad values the last matrix is kept.
    if (!(m_FieldOfView > 0.0f) || !(m_NearPlane > 0.0f) || !(m_FarPlane > m_NearPlane))
    {
        return;
    }
    const float aspect = static_cast<float>(m_Viewport.width) / static_cast<float>(m_Viewport.height);
    m_Projection.SetPerspectiveFov(m_FieldOfView, aspect, m_NearPlane, m_FarPlane);
    if (m_IsTileMode && m_TileCount > 0)
    {
        const float count = static_cast<float>(m_TileCount);
        m_Projection(0, 0) *= count;
        m_Projection(1, 1) *= count;
        // Row 2 is multiplied by z, and clip w is z as well, so these entries become constant
        // shifts after the divide. With count 2, column 0 gives +1: the centre of the left half,
        // at -0.5, is scaled to -1 and shifted to 0. Row 0 gives -1 and likewise centres the upper
        // half.
        m_Projection(2, 0) = static_cast<float>(m_TileCount - 1 - 2 * m_TileColumn);
        m_Projection(2, 1) = -static_cast<float>(m_TileCount - 1 - 2 * m_TileRow);
    }
    m_ViewProjection = m_View * m_Projection;
}

void GalaxyCamera::UpdateView()
{
    Matrix33 transpose;
    // The transpose of a pure rotation is its inverse, so this takes galaxy axes to camera axes
    // without a general matrix inversion.
    m_Basis.rotation.GetTranspose(transpose);
    m_View = Matrix44::FromMatrix33(transpose);
    m_ViewProjection = m_View * m_Projection;
    m_InverseRotation = transpose;
}

Matrix44 GalaxyCamera::GetRelativeWorldMatrix(const GalaxyBasis& objectBasis) const
{
    return Matrix44::FromMatrix33AndPosition(
        objectBasis.rotation, GalaxyPosition::DifferenceBySector(m_Basis.position, objectBasis.position));
}

Matrix44 GalaxyCamera::GetWorldViewProjection(const GalaxyBasis& objectBasis) const
{
    return GetRelativeWorldMatrix(objectBasis) * m_ViewProjection;
}

bool GalaxyCamera::IsInFront(const Vector3& relativeToCamera) const
{
    return Vector3::GetDot(relativeToCamera, m_Basis.rotation.GetForward()) > 0.0f;
}

bool GalaxyCamera::IsBeyondNearPlane(const GalaxyPosition& position) const
{
    const Vector3 relative = GalaxyPosition::DifferenceBySector(m_Basis.position, position);
    return Vector3::GetDot(relative, m_Basis.rotation.GetForward()) > m_NearPlane;
}

// The shared core of the projection calls. On false the outputs are left untouched, so callers
// must check the result before using them.
bool GalaxyCamera::ProjectRelative(const Vector3& relativeToCamera, float& x, float& y, float& depth) const
{
    if (!IsInFront(relativeToCamera))
    {
        return false;
    }
    const float in[4] = {relativeToCamera.x, relativeToCamera.y, relativeToCamera.z, 1.0f};
    float clip[4];
    m_ViewProjection.Transform(in, clip);
    if (!(clip[3] > 0.0f))
    {
        return false;
    }
    const float ndcX = clip[0] / clip[3];
    const float ndcY = clip[1] / clip[3];
    const float ndcZ = clip[2] / clip[3];
    // Maps -1..1 to the viewport, with y flipped because pixels count downward: at 1920 wide and x
    // origin 0, an ndcX of 0 lands on 960, and an ndcY of 1 lands on the top edge.
    x = static_cast<float>(m_Viewport.x) + (ndcX + 1.0f) * 0.5f * static_cast<float>(m_Viewport.width);
    y = static_cast<float>(m_Viewport.y) + (1.0f - ndcY) * 0.5f * static_cast<float>(m_Viewport.height);
    depth = m_Viewport.minZ + ndcZ * (m_Viewport.maxZ - m_Viewport.minZ);
    return true;
}

bool GalaxyCamera::ProjectToScreen(const Vector3& relativeToCamera, int& x, int& y, float* pDepth) const
{
    float screenX = 0.0f;
    float screenY = 0.0f;
    float depth = 0.0f;
    if (!ProjectRelative(relativeToCamera, screenX, screenY, depth))
    {
        return false;
    }
    // Floor, unlike a cast, keeps pixels left of or above the origin distinct: -0.5 becomes -1
    // rather than 0.
    x = Math::Floor(screenX);
    y = Math::Floor(screenY);
    const int centreX = static_cast<int>(m_Viewport.x + m_Viewport.width / 2);
    const int centreY = static_cast<int>(m_Viewport.y + m_Viewport.height / 2);
    // Both axes must be close. With the centre at (960, 540), (958, 541) snaps, but (960, 550)
    // stays as it is.
    if (Math::Abs(x - centreX) <= CAMERA_CENTRE_SNAP_PIXELS && Math::Abs(y - centreY) <= CAMERA_CENTRE_SNAP_PIXELS)
    {
        x = centreX;
        y = centreY;
    }
    if (pDepth != nullptr)
    {
        *pDepth = depth;
    }
    return true;
}

bool GalaxyCamera::ProjectPositionToScreen(const GalaxyPosition& position, int& x, int& y, float* pDepth) const
{
    return ProjectToScreen(GalaxyPosition::DifferenceBySector(m_Basis.position, position), x, y, pDepth);
}

bool GalaxyCamera::ProjectPositionToScreenFloat(const GalaxyPosition& position, float& x, float& y) const
{
    float depth = 0.0f;
    return ProjectRelative(GalaxyPosition::DifferenceBySector(m_Basis.position, position), x, y, depth);
}

// Reverses the mapping of ProjectRelative. With an empty viewport or a projection that cannot be
// inverted, it falls back to the camera's own position.
GalaxyPosition GalaxyCamera::UnprojectFromScreen(int x, int y) const
{
    if (m_Viewport.width == 0 || m_Viewport.height == 0)
    {
        return m_Basis.position;
    }
    const float ndcX =
        (static_cast<float>(x) - static_cast<float>(m_Viewport.x)) / static_cast<float>(m_Viewport.width) * 2.0f - 1.0f;
    const float ndcY = 1.0f - (static_cast<float>(y) - static_cast<float>(m_Viewport.y)) /
                                  static_cast<float>(m_Viewport.height) * 2.0f;
    // On the near plane clip w is the near distance and clip z is 0.
    const float clip[4] = {ndcX * m_NearPlane, ndcY * m_NearPlane, 0.0f, m_NearPlane};
    Matrix44 inverseProjection;
    if (!m_Projection.GetInverse(inverseProjection))
    {
        return m_Basis.position;
    }
    float local[4];
    // The clip point already carries its w, so the result is in camera space without a further
    // divide. Only the projection is inverted here; the rotation is applied below, and the offset
    // is added to the galaxy position last.
    inverseProjection.Transform(clip, local);
    const Vector3 cameraSpace(local[0], local[1], local[2]);
    return m_Basis.position + cameraSpace * m_Basis.rotation;
}

bool GalaxyCamera::GetScreenRadius(const GalaxyPosition& position, float radius, int& pixels) const
{
    const Vector3 relative = GalaxyPosition::DifferenceBySector(m_Basis.position, position);
    // Using the camera's up axis keeps the two end points above and below the centre on screen, so
    // their y difference measures the sphere. Both must project, or pixels is left unset; a
    // difference of 40.7 is cut to 40.
    const Vector3 offset = m_Basis.rotation.GetUp() * radius;
    float topX = 0.0f;
    float topY = 0.0f;
    float bottomX = 0.0f;
    float bottomY = 0.0f;
    float depth = 0.0f;
    if (!ProjectRelative(relative + offset, topX, topY, depth) ||
        !ProjectRelative(relative - offset, bottomX, bottomY, depth))
    {
        return false;
    }
    pixels = static_cast<int>(Math::Abs(topY - bottomY));
    return true;
}

} // namespace Yarv
