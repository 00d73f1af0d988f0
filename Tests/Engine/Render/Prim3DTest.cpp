#include "Engine/Render/Prim3D.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Quaternion.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using Prim3DTest = Testing::RenderTest;

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace

TEST_F(Prim3DTest, BatchesGoOutInOneDrawPerPass)
{
    const Matrix44 viewProjection;
    g_Prim3D.Start(Primative::LINE, viewProjection, PipelineEffectID::PRIM_3D_PRIMATIVE, nullptr);
    g_Prim3D.RenderLine(Vector3(0, 0, 0), Vector3(1, 0, 0), Color(NAMED_COLOR_RED));
    g_Prim3D.RenderAxes(Vector3(0, 0, 0), Matrix33::GetIdentity(), 2.0f, Color(NAMED_COLOR_RED),
                        Color(NAMED_COLOR_GREEN), Color(NAMED_COLOR_BLUE));
    g_Prim3D.Stop();
    ASSERT_EQ(GetDevice().GetDrawLog().size(), 1u);
    EXPECT_EQ(GetDevice().GetDrawLog()[0].type, Platform::GfxPrimitiveType::LINE_LIST);
    EXPECT_EQ(GetDevice().GetDrawLog()[0].primitiveCount, 4);
    EXPECT_EQ(GetDevice().GetDrawLog()[0].effectName, "Prim3D_Primative.fx");

    // Triangles and quads of one batch share the indexed draw.
    GetDevice().ClearDrawLog();
    g_Prim3D.Start(Primative::TRIANGLE, viewProjection, PipelineEffectID::PRIM_3D_PRIMATIVE, nullptr);
    g_Prim3D.RenderTriangle(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Color(NAMED_COLOR_WHITE));
    const Vector3 corners[4] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};
    g_Prim3D.RenderQuad(corners, Color(NAMED_COLOR_WHITE));
    g_Prim3D.Stop();
    ASSERT_EQ(GetDevice().GetDrawLog().size(), 1u);
    EXPECT_EQ(GetDevice().GetDrawLog()[0].primitiveCount, 3);
    EXPECT_EQ(GetDevice().GetDrawLog()[0].vertexCount, 7);
}

// 1000 quads overflow the cache once: one log line and two quad flushes, which still fit the
// buffers and go out in one draw.
TEST_F(Prim3DTest, ThousandQuadsFlushTheCacheOnce)
{
    const Matrix44 viewProjection;
    g_Prim3D.Start(Primative::TRIANGLE, viewProjection, PipelineEffectID::PARTICLE_ADDITIVE, nullptr);
    const Vector3 corners[4] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};
    for (int i = 0; i < 999; ++i)
    {
        g_Prim3D.RenderQuad(corners, Color(NAMED_COLOR_WHITE));
    }
    EXPECT_EQ(g_Prim3D.GetCachedQuadCount(), 999);
    g_Prim3D.RenderQuad(corners, Color(NAMED_COLOR_WHITE));
    EXPECT_EQ(g_Prim3D.GetCachedQuadCount(), 1);
    g_Prim3D.Stop();
    ASSERT_EQ(GetDevice().GetDrawLog().size(), 1u);
    EXPECT_EQ(GetDevice().GetDrawLog()[0].primitiveCount, 2000);
    EXPECT_EQ(GetDevice().GetDrawLog()[0].effectName, "Particle_Additive.fx");
}

TEST_F(Prim3DTest, ALineInATriangleBatchIsABrokenInvariant)
{
    g_Prim3D.Start(Primative::TRIANGLE, Matrix44(), PipelineEffectID::PRIM_3D_PRIMATIVE, nullptr);
    {
        Testing::ExpectedReports reports;
        g_Prim3D.RenderLine(Vector3(0, 0, 0), Vector3(1, 0, 0), Color(NAMED_COLOR_RED));
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_CurrentPrimativeType == Primative::LINE"}));
    }
    g_Prim3D.Stop();
}

// The solid shapes are drawn at once, each through the mesh effect.
TEST_F(Prim3DTest, ShapesAreDrawnAtOnce)
{
    const Matrix44 viewProjection;
    g_Prim3D.RenderSphere(Vector3(0, 0, 0), 2.0f, Color(NAMED_COLOR_RED), viewProjection);
    g_Prim3D.RenderCylinder(Vector3(0, 0, 0), Matrix33::GetIdentity(), 1.0f, 3.0f, Color(NAMED_COLOR_RED),
                            viewProjection);
    g_Prim3D.RenderBox(Vector3(0, 0, 0), Matrix33::GetIdentity(), 1, 2, 3, Color(NAMED_COLOR_RED), viewProjection);
    const std::vector<Platform::GfxDrawRecord>& log = GetDevice().GetDrawLog();
    ASSERT_EQ(log.size(), 3u);
    // 10 slices by 10 stacks; 100 slices by 2 stacks and two ends of 100; six faces of two.
    EXPECT_EQ(log[0].primitiveCount, 200);
    EXPECT_EQ(log[1].primitiveCount, 600);
    EXPECT_EQ(log[2].primitiveCount, 12);
    for (const Platform::GfxDrawRecord& record : log)
    {
        EXPECT_EQ(record.effectName, "Prim3D_Mesh.fx");
    }
}

// A cylinder of length L drawn at p with an orientation spans L along the orientation's third row,
// centred on p: the unit cylinder's ends (z = -0.5 and 0.5) go to p -/+ L / 2 along that row.
TEST(Prim3DShapeTest, ACylinderSpansItsLengthAlongTheThirdRow)
{
    const Matrix33 orientation = Matrix33::CreateRotationAboutAxis(Vector3(1, 0, 0), 3.14159265f / 2.0f);
    const Vector3 position(10, 20, 30);
    const Matrix44 world = Matrix44::GetScale(2.0f, 2.0f, 6.0f) * Matrix44::FromMatrix33(orientation) *
                           Matrix44::GetTranslation(position.x, position.y, position.z);
    const float top[4] = {0, 0, 0.5f, 1};
    const float bottom[4] = {0, 0, -0.5f, 1};
    float out[4];
    world.Transform(top, out);
    ExpectNear(Vector3(out[0], out[1], out[2]), position + orientation.GetRow(2) * 3.0f);
    world.Transform(bottom, out);
    ExpectNear(Vector3(out[0], out[1], out[2]), position - orientation.GetRow(2) * 3.0f);
    // The third row of a quarter turn about x points down y.
    ExpectNear(orientation.GetRow(2), Vector3(0, -1, 0));
}

TEST(BillboardTest, AnchorsAndAxes)
{
    const struct
    {
        int anchor;
        float left, top, right, bottom;
    } cases[] = {
        {0, -0.5f, 0.5f, 0.5f, -0.5f},
        {1, 0, 0.5f, 1, -0.5f},
        {2, -1, 0.5f, 0, -0.5f},
        {3, 0, 0, 1, -1},
        {4, -0.5f, 0, 0.5f, -1},
        {5, -1, 0, 0, -1},
        {6, -1, 1, 0, 0},
        {7, -0.5f, 1, 0.5f, 0},
        {8, 0, 1, 1, 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.anchor);
        const Billboard::AnchorOffsets offsets = Billboard::GetAnchorOffsets(test.anchor);
        EXPECT_EQ(offsets.left, test.left);
        EXPECT_EQ(offsets.top, test.top);
        EXPECT_EQ(offsets.right, test.right);
        EXPECT_EQ(offsets.bottom, test.bottom);
    }
    {
        Testing::ExpectedReports reports;
        const Billboard::AnchorOffsets offsets = Billboard::GetAnchorOffsets(9);
        EXPECT_EQ(offsets.left, 0.0f);
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
    }

    // Angle 0 keeps the axes exactly; with anchor 3 the position is the quad's top-left corner.
    const Matrix33 basis(Vector3(0.6f, 0.0f, 0.8f), Vector3(0, 1, 0), Vector3(-0.8f, 0.0f, 0.6f));
    const Billboard::Axes axes = Billboard::GetCameraPlaneAxes(basis, 0.0f);
    EXPECT_EQ(axes.right, basis.GetRow(0));
    EXPECT_EQ(axes.up, basis.GetRow(2));
    Vector3 corners[4];
    Billboard::GetCorners(axes, Billboard::GetAnchorOffsets(Billboard::ANCHOR_TOP_LEFT), 4.0f, 2.0f, corners);
    EXPECT_EQ(corners[0], Vector3(0, 0, 0));
    ExpectNear(corners[2], basis.GetRow(0) * 4.0f - basis.GetRow(2) * 2.0f);

    // Mirrored: right is the basis's negated first row; a quarter turn about the third row carries
    // (-1, 0, 0) to (0, -1, 0) and (0, 1, 0) to (-1, 0, 0).
    const Billboard::Axes turned = Billboard::GetMirroredCameraAxes(Matrix33::GetIdentity(), 3.14159265f / 2.0f);
    ExpectNear(turned.right, Vector3(0, -1, 0));
    ExpectNear(turned.up, Vector3(-1, 0, 0));
    const Billboard::Axes facing = Billboard::GetCameraFacingAxes(Quaternion(0, 0, 0, 1), 0.0f);
    EXPECT_EQ(facing.right, Vector3(1, 0, 0));
    EXPECT_EQ(facing.up, Vector3(0, 1, 0));
    const Billboard::Axes axial = Billboard::GetAxialAxes(Vector3(1, 0, 0), Vector3(0, 0, 1), 0.0f);
    EXPECT_EQ(axial.right, Vector3(0, 1, 0));
    EXPECT_EQ(axial.up, Vector3(1, 0, 0));
}

} // namespace Yarv
