#pragma once

#include "Engine/DataStructures/FixedVector.h"

namespace Yarv
{

class Plane;
class Ray;
class Sphere;
class Vector3;

// The ray parameters of the hits of one test, nearest first.
template <int N>
struct IntersectionResult
{
    FixedVector<float, N> m_IntersectionPoints;
};

// Ray tests against a sphere, a plane and a triangle, for picking and the mesh code. Each test
// expects an empty result, appends its hits and answers whether it stored any.
namespace PrimitiveIntersector
{

// Both crossings when the ray starts outside, the exit alone when it starts inside.
bool IntersectRaySphere(IntersectionResult<2>* pResult, const Sphere& sphere, const Ray& ray);
// Hits behind the origin count; a ray parallel to the plane has none.
bool IntersectRayPlane(IntersectionResult<1>* pResult, const Ray& ray, const Plane& plane);
// Hits in front of the origin only; a triangle whose edges give |det| <= 0.01 is never hit.
bool IntersectRayTriangle(IntersectionResult<1>* pResult, const Ray& ray, const Vector3& v0, const Vector3& v1,
                          const Vector3& v2);

} // namespace PrimitiveIntersector

} // namespace Yarv
