#pragma once

namespace Yarv
{

class Matrix33;
class Vector3;

// The four sides of a ship on which weapons sit. Written by name in definition files; there is no
// -1 entry.
namespace WeaponBank
{

enum Enum
{
    FRONT,
    BACK,
    LEFT,
    RIGHT,
    Count
};

// Half the width of every bank's arc: 67.5 degrees in radians, as a float.
constexpr float ARC_HALF_ANGLE = 3.14159265358979323846f / 180.0f * 67.5f;
// The smallest cosine whose arc cosine (Math::ACos) is at most ARC_HALF_ANGLE. Math::ACos was run
// over every float of (0, 1]: it answers within the arc for every cosine from this one up and for
// none below, so the arc test needs no arc cosine when it is not asked for the angle.
constexpr float ARC_HALF_ANGLE_SMALLEST_COSINE = 0x1.87de28p-2f;

// The name of the value; null, reported, for anything else (-1 included).
const wchar_t* ToString(Enum value);

// The bank's direction in an orientation (rows cross, up, forward): FRONT the forward row, BACK its
// negation, RIGHT the cross row, LEFT its negation; the zero vector, reported, for anything else.
Vector3 GetDirection(Enum bank, const Matrix33& orientation);

// Whether a unit direction lies in the arc around a bank direction: the angle between them (the
// arc cosine of their clamped dot product) is at most ARC_HALF_ANGLE. *pAngle receives the angle
// when the direction is in the arc; outside it, its value means nothing.
bool IsInArc(const Vector3& unitDirection, const Vector3& bankDirection, float* pAngle = nullptr);

// A key formed with a bank's name, such as "DamagePerBank:FRONT".
void MakeKey(wchar_t (&key)[64], const wchar_t* prefix, Enum bank);

} // namespace WeaponBank

} // namespace Yarv
