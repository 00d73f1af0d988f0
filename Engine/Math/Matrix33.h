#pragma once

#include "Engine/Math/Vector3.h"

namespace Yarv
{

class Quaternion;

// A 3x3 orientation: nine floats, row-major, rows cross (right), up and forward. Vectors are
// row vectors, v' = v * M = x * cross + y * up + z * forward. The identity by default.
class Matrix33
{
public:
    Matrix33();
    Matrix33(const Vector3& cross, const Vector3& up, const Vector3& forward);

    static Matrix33 GetIdentity() { return Matrix33(); }

    // Element and row access; an index out of range is reported and clamped.
    float& operator()(int row, int column);
    // Inline: physics reads the elements one by one every tick. Out of range it goes through the
    // writing form, which reports and clamps.
    float operator()(int row, int column) const
    {
        if (row >= 0 && row < 3 && column >= 0 && column < 3)
        {
            return m_Rows[row][column];
        }
        return const_cast<Matrix33&>(*this)(row, column);
    }
    Vector3& GetRow(int row);
    const Vector3& GetRow(int row) const;
    void SetRow(int row, const Vector3& value) { GetRow(row) = value; }

    const Vector3& GetCross() const { return m_Rows[0]; }
    const Vector3& GetUp() const { return m_Rows[1]; }
    const Vector3& GetForward() const { return m_Rows[2]; }

    // Builds an orthonormal basis looking along forward with up as near to the given one as it
    // can be; an up parallel to forward is replaced by a perpendicular one.
    void SetOrientation(const Vector3& forward, const Vector3& up);
    // Rebuilds the rows into an orthonormal basis from the cross and up rows.
    void Orthonormalize();
    bool IsOrthonormal() const;

    // this = this * other.
    Matrix33& operator*=(const Matrix33& other);
    static Matrix33 GetProduct(const Matrix33& a, const Matrix33& b);

    void GetTranspose(Matrix33& transpose) const;
    // The adjugate divided by the determinant; a singular matrix is reported and inverted anyway.
    void GetInverse(Matrix33& inverse) const;

    void SetRotationZ(float angle);
    // The right-handed rotation by the angle in radians about the axis (made unit length first).
    static Matrix33 CreateRotationAboutAxis(const Vector3& axis, float angle);
    // The same rotation given the angle's cosine and sine, for a caller that turns by one angle many
    // times and works them out once.
    static Matrix33 CreateRotationAboutAxis(const Vector3& axis, float cosine, float sine);
    // The quarter turn about the axis: the same matrix as for the angle pi / 2, its sine and cosine
    // worked out once rather than on every call.
    static Matrix33 CreateQuarterTurnAboutAxis(const Vector3& axis);

    // The rotation axis times the rotation angle in radians; (0, 0, 0) for no rotation.
    Vector3 GetRotationVector() const;

    // Turns current towards target by at most maximumStep (measured in the quaternion's
    // half-angle); true when current has reached the target.
    static bool RotateTowards(const Matrix33& target, Matrix33& current, float maximumStep);

    Quaternion ToQuaternion() const;

    bool operator==(const Matrix33& other) const;
    bool operator!=(const Matrix33& other) const { return !(*this == other); }

private:
    Vector3 m_Rows[3];
};

} // namespace Yarv
