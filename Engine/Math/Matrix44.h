#pragma once

namespace Yarv
{

class Matrix33;
class Vector3;

// A 4x4 transform: sixteen floats, row-major, row vectors; rows 0 to 2 hold the rotation, row 3
// the translation. The identity by default.
class Matrix44
{
public:
    Matrix44();

    // Element access; an index out of range is reported and clamped.
    float& operator()(int row, int column);
    float operator()(int row, int column) const;

    // The rotation in rows 0 to 2 (fourth column 0) and row 3 = (0, 0, 0, 1).
    static Matrix44 FromMatrix33(const Matrix33& rotation);
    // The same with row 3 = (position, 1).
    static Matrix44 FromMatrix33AndPosition(const Matrix33& rotation, const Vector3& position);

    // A rotation by angle radians about the axis (normalised first).
    void SetRotationAxis(const Vector3& axis, float angle);

    // A left-handed perspective projection: x and y scaled by the field of view (vertical) and
    // the aspect ratio (width / height), view depth near..far mapped to 0..1, w = view z.
    void SetPerspectiveFov(float fieldOfViewY, float aspectRatio, float nearPlane, float farPlane);

    // a then b, as row vectors are carried: v * (a * b) = (v * a) * b.
    static Matrix44 GetProduct(const Matrix44& a, const Matrix44& b);
    Matrix44 operator*(const Matrix44& other) const { return GetProduct(*this, other); }
    // False (the matrix left as the identity) when it has no inverse.
    bool GetInverse(Matrix44& inverse) const;
    static Matrix44 GetScale(float x, float y, float z);
    static Matrix44 GetTranslation(float x, float y, float z);
    // The row vector (x, y, z, w) times the matrix.
    void Transform(const float (&in)[4], float (&out)[4]) const;

private:
    float m_Elements[4][4];
};

} // namespace Yarv
