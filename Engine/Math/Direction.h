#pragma once

namespace Yarv
{

class Matrix33;
class Vector3;

// The six axis directions of an orientation, each standing for a row of the orientation matrix
// or its negation.
namespace Direction
{

enum Type
{
    Invalid = -1,
    Up = 0,    // the up row
    Down = 1,  // the up row negated
    Left = 2,  // the cross row negated
    Right = 3, // the cross row
    Front = 4, // the forward row
    Back = 5,  // the forward row negated
    Count = 6,
};

// "UP", "DOWN", "LEFT", "RIGHT", "FRONT", "BACK"; anything else is reported and gives NULL.
const wchar_t* GetName(Type direction);

// The angle in radians between the unit vector and the direction of the orientation.
float GetAngle(const Matrix33& orientation, const Vector3& unitVector, Type direction);
// The direction with the smallest angle to the unit vector (the first of equal ones).
Type GetClosest(const Matrix33& orientation, const Vector3& unitVector);
// Within 67.5 degrees of the direction.
bool IsInCone(const Matrix33& orientation, const Vector3& unitVector, Type direction);

// The distance from the point to the plane at the offset along a world axis: z for up, down,
// left and right, x for front and back.
float GetAxisDistance(Type direction, const Vector3& point, float offset);

} // namespace Direction

} // namespace Yarv
