/*
 * Casts rays at a sphere, a plane and a triangle and compares what comes back with answers worked
 * out by hand. A hit is stored as the factor t in origin + t * direction, so its value depends on
 * the length of the direction. The template argument of the result is its capacity: two for a
 * sphere, one for a plane or a triangle. The last test passes a null result and one that is
 * already in use, and checks the reports this raises.
 */
#include "Engine/Math/Primatives/PrimitiveIntersector.h"
#include "Engine/Math/Primatives/Plane.h"
#include "Engine/Math/Primatives/Ray.h"
#include "Engine/Math/Primatives/Sphere.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace Yarv
{

namespace
{

// Copying the hits into a standard vector lets one EXPECT_EQ compare their count, order and
// values.
template <int N>
std::vector<float> GetHits(const IntersectionResult<N>& result)
{
    return std::vector<float>(result.m_IntersectionPoints.Begin(), result.m_IntersectionPoints.End());
}

} // namespace

TEST(PrimitiveIntersectorTest, RaySphere)
{
    const Sphere unit(Vector3(0, 0, 0), 1.0f);
    const struct
    {
        Vector3 origin;
        Vector3 direction;
        // Expected t values in ascending order, empty for a miss. With direction (0, 0, 2) the
        // surface at z = -1 is 4 units away but only 2 steps, so the hits are 2 and 3 instead of 4
        // and 6.
        std::vector<float> hits;
    } cases[] = {
        {Vector3(0, 0, -5), Vector3(0, 0, 1), {4.0f, 6.0f}},
        {Vector3(0, 0, 0), Vector3(0, 0, 1), {1.0f}}, // from inside: the exit only
        {Vector3(0, 0, 5), Vector3(0, 0, 1), {}},     // pointing away
        {Vector3(0, 0, -5), Vector3(0, 0, 2), {2.0f, 3.0f}},
        {Vector3(0, 1, -5), Vector3(0, 0, 1), {5.0f}}, // grazing: one touching point
        {Vector3(0, 2, -5), Vector3(0, 0, 1), {}},
    };
    for (const auto& test : cases)
    {
        IntersectionResult<2> result;
        const bool isHit = PrimitiveIntersector::IntersectRaySphere(&result, unit, Ray(test.origin, test.direction));
        EXPECT_EQ(GetHits(result), test.hits) << test.origin.x << " " << test.origin.y << " " << test.origin.z;
        EXPECT_EQ(isHit, !test.hits.empty());
    }
}

TEST(PrimitiveIntersectorTest, RayPlane)
{
    const Plane floor = Plane::FromNormalAndPoint(Vector3(0, 1, 0), Vector3(0, 2, 0));
    IntersectionResult<1> result;
    EXPECT_TRUE(PrimitiveIntersector::IntersectRayPlane(&result, Ray(Vector3(0, 10, 0), Vector3(0, -2, 0)), floor));
    // The ray's height is 10 - 2t, which reaches the plane at y = 2 when t = 4.
    EXPECT_EQ(GetHits(result), std::vector<float>{4.0f});

    IntersectionResult<1> behind; // a hit behind the origin counts
    EXPECT_TRUE(PrimitiveIntersector::IntersectRayPlane(&behind, Ray(Vector3(0, 10, 0), Vector3(0, 1, 0)), floor));
    EXPECT_EQ(GetHits(behind), std::vector<float>{-8.0f});

    IntersectionResult<1> parallel;
    // The slope of 0.00005 is not zero, so the lines do meet far away, at t = -160000. Such a
    // shallow ray is still treated as parallel and stores nothing.
    EXPECT_FALSE(
        PrimitiveIntersector::IntersectRayPlane(&parallel, Ray(Vector3(0, 10, 0), Vector3(1, 0.00005f, 0)), floor));
    EXPECT_EQ(parallel.m_IntersectionPoints.Size(), 0);
}

TEST(PrimitiveIntersectorTest, RayTriangle)
{
    // With legs of length 1 along x and y, the weights u and v are the x and y of the point hit.
    // It is inside while neither is negative and u + v is at most 1; (0.75, 0.75) fails with 1.5.
    const Vector3 v0(0, 0, 0), v1(1, 0, 0), v2(0, 1, 0);
    const struct
    {
        Ray ray;
        bool isHit;
        float t;
    } cases[] = {
        {Ray(Vector3(0.25f, 0.25f, -2), Vector3(0, 0, 1)), true, 2.0f},
        {Ray(Vector3(0, 0, -2), Vector3(0, 0, 1)), true, 2.0f}, // through the corner: u = v = 0
        {Ray(Vector3(0.75f, 0.75f, -2), Vector3(0, 0, 1)), false, 0.0f},
        {Ray(Vector3(-0.1f, 0.5f, -2), Vector3(0, 0, 1)), false, 0.0f},
        {Ray(Vector3(0.25f, 0.25f, 2), Vector3(0, 0, 1)), false, 0.0f},  // behind the origin
        {Ray(Vector3(0.25f, 0.25f, -2), Vector3(1, 0, 0)), false, 0.0f}, // in the triangle's plane
    };
    for (const auto& test : cases)
    {
        IntersectionResult<1> result;
        EXPECT_EQ(PrimitiveIntersector::IntersectRayTriangle(&result, test.ray, v0, v1, v2), test.isHit);
        // On a miss the t in the table is a filler and is not compared.
        if (test.isHit)
        {
            EXPECT_EQ(GetHits(result), std::vector<float>{test.t});
        }
    }

    // A tiny triangle (|det| <= 0.01) is never hit, even dead centre.
    IntersectionResult<1> tiny;
    // The legs of 0.05 give |det| = 0.05 * 0.05 = 0.0025, which is below the limit.
    EXPECT_FALSE(PrimitiveIntersector::IntersectRayTriangle(&tiny, Ray(Vector3(0.01f, 0.01f, -1), Vector3(0, 0, 1)),
                                                            Vector3(0, 0, 0), Vector3(0.05f, 0, 0),
                                                            Vector3(0, 0.05f, 0)));
}

TEST(PrimitiveIntersectorTest, ResultMustBeGivenAndEmpty)
{
    Testing::ExpectedReports reports;
    EXPECT_FALSE(
        PrimitiveIntersector::IntersectRaySphere(nullptr, Sphere(Vector3(), 1.0f), Ray(Vector3(), Vector3(0, 0, 1))));

    // A used result gets the new hits behind the old ones; a full one reports the overflow.
    IntersectionResult<2> used;
    // One of the two places is now taken, so the hit at 4 still fits and the one at 6 does not.
    used.m_IntersectionPoints.PushBack(9.0f);
    PrimitiveIntersector::IntersectRaySphere(&used, Sphere(Vector3(), 1.0f), Ray(Vector3(0, 0, -5), Vector3(0, 0, 1)));
    EXPECT_EQ(GetHits(used), (std::vector<float>{9.0f, 4.0f}));
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"pResult != NULL", L"pResult->m_IntersectionPoints.Size() == 0",
                                         L"m_CurrentSize < MAX_SIZE"}));
}

} // namespace Yarv
