#pragma once

namespace Yarv
{

class Matrix33;
class RandomStream;
class Vector3;

// The geometry that combat draws from the simulation stream or turns vectors with.
namespace CombatGeometry
{

// The rotation by the angle (radians) about the axis (normalised first), for row vectors: a
// quarter turn about (0, 0, 1) carries (1, 0, 0) to (0, 1, 0).
Matrix33 MakeRotationAboutAxis(const Vector3& axis, float angle);

// x, y and z drawn in that order in [-1, 1], normalised.
Vector3 GetRandomDirection(RandomStream& stream);

// The unit axis turned about a first axis perpendicular to it by a draw in [-maxAngle, maxAngle],
// then about a second axis perpendicular to both by another, normalised.
Vector3 GetRandomDirectionNearAxis(RandomStream& stream, const Vector3& axis, float maxAngle);

} // namespace CombatGeometry

} // namespace Yarv
