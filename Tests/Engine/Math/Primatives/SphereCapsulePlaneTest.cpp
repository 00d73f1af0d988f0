/*
 * Checks sphere overlap, capsule distance and intersection, and the two ways to build a plane,
 * with coordinates chosen so that the expected numbers are exact or clearly on one side of a
 * limit. Where a call gets degenerate input, the test expects both a report and a usable answer.
 */
#include "Engine/Math/Primatives/Capsule.h"
#include "Engine/Math/Primatives/Plane.h"
#include "Engine/Math/Primatives/Sphere.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

TEST(SphereTest, DefaultIsTheUnsetSphere)
{
    const Sphere sphere;
    EXPECT_EQ(sphere.GetCenter(), Vector3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(sphere.GetRadius(), -1.0f);
}

TEST(SphereTest, TouchingSpheresOverlap)
{
    // Both radii are 1, so the limit is a distance of 2, which itself still counts as overlap.
    const struct
    {
        float distance;
        bool overlaps;
    } cases[] = {{2.0f, true}, {2.001f, false}, {0.0f, true}, {1.5f, true}};
    for (const auto& test : cases)
    {
        const Sphere a(Vector3(0, 0, 0), 1.0f);
        const Sphere b(Vector3(0, test.distance, 0), 1.0f);
        // No squared distance can be -1, so the check below proves that the value is written, also
        // when the spheres are apart.
        float distanceSquared = -1.0f;
        EXPECT_EQ(Sphere::Overlaps(a, b, &distanceSquared), test.overlaps) << test.distance;
        EXPECT_EQ(distanceSquared, test.distance * test.distance);
        EXPECT_EQ(Sphere::Overlaps(b, a), test.overlaps);
    }

    Testing::ExpectedReports reports;
    // A null output pointer is reported, but the overlap is still decided.
    EXPECT_TRUE(Sphere::Overlaps(Sphere(Vector3(), 1.0f), Sphere(Vector3(), 1.0f), nullptr));
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"pDistSqr != NULL"}));
}

TEST(CapsuleTest, DistanceBoundingSphereAndIntersection)
{
    const Capsule capsule(Vector3(0, 0, 0), Vector3(2, 0, 0), 10.0f);
    // Distances run to the segment and ignore the radius of 10. This point lies beside the
    // segment; the next two lie past its ends, where the nearest end counts: (-3, 4) from the
    // origin gives 5.
    EXPECT_EQ(capsule.GetDistance(Vector3(1, 3, 0)), 3.0f);
    EXPECT_EQ(capsule.GetDistance(Vector3(-3, 4, 0)), 5.0f);
    EXPECT_EQ(capsule.GetDistance(Vector3(5, 0, 4)), 5.0f);

    const Sphere bounds = capsule.GetBoundingSphere();
    EXPECT_EQ(bounds.GetCenter(), Vector3(1, 0, 0));
    EXPECT_EQ(bounds.GetRadius(), 1.0f); // the capsule's radius is not added

    // The bounding sphere decides first: 5 from the segment, well within reach of the radius 10,
    // but the sphere does not touch the segment's bounding sphere.
    EXPECT_FALSE(capsule.Intersects(Sphere(Vector3(0, 5, 0), 1.0f)));
    EXPECT_TRUE(capsule.Intersects(Sphere(Vector3(1, 1.5f, 0), 1.0f)));
    const Capsule thin(Vector3(0, 0, 0), Vector3(10, 0, 0), 0.5f);
    // The bounding sphere of radius 5 lets both spheres through, so the segment distance decides:
    // 1.4 is within 0.5 + 1.0 = 1.5, and 1.6 is not.
    EXPECT_TRUE(thin.Intersects(Sphere(Vector3(5, 1.4f, 0), 1.0f)));
    EXPECT_FALSE(thin.Intersects(Sphere(Vector3(5, 1.6f, 0), 1.0f)));

    Testing::ExpectedReports reports;
    // Both ends coincide, so there is no direction to project on. The distance becomes the one to
    // that single point.
    const Capsule point(Vector3(1, 1, 1), Vector3(1, 1, 1), 1.0f);
    EXPECT_EQ(point.GetDistance(Vector3(1, 1, 3)), 2.0f);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"lineSegmentLengthSquared > 0.0f"}));
}

TEST(PlaneTest, FromNormalAndPointAndFromPoints)
{
    const Plane plane = Plane::FromNormalAndPoint(Vector3(0, 0, 3), Vector3(5, 5, 2));
    EXPECT_EQ(plane.GetNormal(), Vector3(0, 0, 1));
    // D is minus the dot product of the unit normal and the point: -(1 * 2) = -2. The normal's
    // length of 3 must be divided out first, or this would be -6.
    EXPECT_EQ(plane.GetD(), -2.0f);

    // (p2 - p0) x (p1 - p0): counter-clockwise when seen from below.
    const Plane fromPoints = Plane::FromPoints(Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(0, 1, 1));
    EXPECT_EQ(fromPoints.GetNormal(), Vector3(0, 0, -1));
    EXPECT_EQ(fromPoints.GetD(), 1.0f);
}

} // namespace Yarv
