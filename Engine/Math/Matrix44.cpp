/*
 * Builds, combines and inverts 4x4 transforms for row vectors. The factories start from the
 * identity written by the constructor and change just the elements that differ, while the two Set
 * methods overwrite all sixteen in place. Translation lives in row 3, so in a product the left
 * operand acts first. The elements are the only state, so calls may come in any order.
 */
#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/Matrix44.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"

namespace Yarv
{

Matrix44::Matrix44()
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            m_Elements[i][j] = i == j ? 1.0f : 0.0f;
        }
    }
}

float& Matrix44::operator()(int row, int column)
{
    ASSERT((0 <= row) && (row < 4));
    ASSERT((0 <= column) && (column < 4));
    // The clamp keeps the access inside the array when execution goes on past the assertions: row
    // -1 becomes row 0 and row 7 becomes row 3.
    row = row < 0 ? 0 : (row > 3 ? 3 : row);
    column = column < 0 ? 0 : (column > 3 ? 3 : column);
    return m_Elements[row][column];
}

float Matrix44::operator()(int row, int column) const
{
    // The cast shares the writing form's checks and clamping; nothing is written through the
    // reference, so the const matrix stays unchanged.
    return const_cast<Matrix44&>(*this)(row, column);
}

Matrix44 Matrix44::FromMatrix33(const Matrix33& rotation)
{
    Matrix44 result;
    for (int i = 0; i < 3; ++i)
    {
        const Vector3& row = rotation.GetRow(i);
        result.m_Elements[i][0] = row.x;
        result.m_Elements[i][1] = row.y;
        result.m_Elements[i][2] = row.z;
        result.m_Elements[i][3] = 0.0f;
    }
    return result; // row 3 stays (0, 0, 0, 1)
}

Matrix44 Matrix44::FromMatrix33AndPosition(const Matrix33& rotation, const Vector3& position)
{
    Matrix44 result = FromMatrix33(rotation);
    result.m_Elements[3][0] = position.x;
    result.m_Elements[3][1] = position.y;
    result.m_Elements[3][2] = position.z;
    return result;
}

void Matrix44::SetRotationAxis(const Vector3& axis, float angle)
{
    const Vector3 a = axis.GetNormalized();
    const float c = Math::Cos(angle);
    const float s = Math::Sin(angle);
    // For the axis (0, 0, 1) and a quarter turn, c = 0, s = 1 and t = 1, so row 0 becomes (0, 1,
    // 0): the row vector (1, 0, 0) turns into (0, 1, 0).
    const float t = 1.0f - c;
    float(&m)[4][4] = m_Elements;
    m[0][0] = c + a.x * a.x * t;
    m[0][1] = a.x * a.y * t + a.z * s;
    m[0][2] = a.x * a.z * t - a.y * s;
    m[0][3] = 0.0f;
    m[1][0] = a.x * a.y * t - a.z * s;
    m[1][1] = c + a.y * a.y * t;
    m[1][2] = a.y * a.z * t + a.x * s;
    m[1][3] = 0.0f;
    m[2][0] = a.x * a.z * t + a.y * s;
    m[2][1] = a.y * a.z * t - a.x * s;
    m[2][2] = c + a.z * a.z * t;
    m[2][3] = 0.0f;
    m[3][0] = 0.0f;
    m[3][1] = 0.0f;
    m[3][2] = 0.0f;
    m[3][3] = 1.0f;
}

void Matrix44::SetPerspectiveFov(float fieldOfViewY, float aspectRatio, float nearPlane, float farPlane)
{
    // For a row vector (x, y, z, 1): clip w = z, clip z = (z - near) * far / (far - near), so that
    // after the divide by w the depth is 0 on the near plane and 1 on the far plane.
    const float yScale = 1.0f / Math::Tan(fieldOfViewY * 0.5f);
    const float xScale = yScale / aspectRatio;
    // With near 1 and far 101 the scale is 1.01 and the offset in row 3 is -1.01. View z = 1 gives
    // clip z 0, and z = 101 gives 101, which the divide by w = 101 turns into 1. The planes must
    // differ, or this divides by zero.
    const float depthScale = farPlane / (farPlane - nearPlane);
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            m_Elements[i][j] = 0.0f;
        }
    }
    m_Elements[0][0] = xScale;
    m_Elements[1][1] = yScale;
    m_Elements[2][2] = depthScale;
    m_Elements[2][3] = 1.0f;
    m_Elements[3][2] = -nearPlane * depthScale;
}

Matrix44 Matrix44::GetProduct(const Matrix44& a, const Matrix44& b)
{
    // Summed into a separate local, so assigning the product back to one of its operands cannot
    // disturb elements still to be read.
    Matrix44 result;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += a.m_Elements[i][k] * b.m_Elements[k][j];
            }
            result.m_Elements[i][j] = sum;
        }
    }
    return result;
}

bool Matrix44::GetInverse(Matrix44& inverse) const
{
    // Gauss-Jordan elimination with partial pivoting on a copy.
    float a[4][8];
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            a[i][j] = m_Elements[i][j];
            a[i][j + 4] = i == j ? 1.0f : 0.0f;
        }
    }
    // Each pass turns one column of the left half into the identity's column and applies the same
    // row operations to the right half, which after four passes holds the inverse.
    for (int column = 0; column < 4; ++column)
    {
        int pivot = column;
        // The largest magnitude on or below the diagonal becomes the pivot, which limits rounding
        // error and copes with a zero on the diagonal: 0, -4, 2, 1 in column 0 picks row 1.
        for (int row = column + 1; row < 4; ++row)
        {
            const float candidate = a[row][column] < 0.0f ? -a[row][column] : a[row][column];
            const float best = a[pivot][column] < 0.0f ? -a[pivot][column] : a[pivot][column];
            if (candidate > best)
            {
                pivot = row;
            }
        }
        if (a[pivot][column] == 0.0f)
        {
            inverse = Matrix44();
            return false;
        }
        if (pivot != column)
        {
            for (int j = 0; j < 8; ++j)
            {
                const float swap = a[column][j];
                a[column][j] = a[pivot][j];
                a[pivot][j] = swap;
            }
        }
        const float scale = 1.0f / a[column][column];
        for (int j = 0; j < 8; ++j)
        {
            a[column][j] *= scale;
        }
        for (int row = 0; row < 4; ++row)
        {
            if (row == column)
            {
                continue;
            }
            // Kept in a local because the loop overwrites a[row][column] when j reaches column,
            // and the later elements still need the old value.
            const float factor = a[row][column];
            for (int j = 0; j < 8; ++j)
            {
                a[row][j] -= factor * a[column][j];
            }
        }
    }
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            inverse.m_Elements[i][j] = a[i][j + 4];
        }
    }
    return true;
}

Matrix44 Matrix44::GetScale(float x, float y, float z)
{
    Matrix44 result;
    result.m_Elements[0][0] = x;
    result.m_Elements[1][1] = y;
    result.m_Elements[2][2] = z;
    return result;
}

Matrix44 Matrix44::GetTranslation(float x, float y, float z)
{
    Matrix44 result;
    result.m_Elements[3][0] = x;
    result.m_Elements[3][1] = y;
    result.m_Elements[3][2] = z;
    return result;
}

// The two arrays must be distinct: out[0] is written before the later columns read in[0].
void Matrix44::Transform(const float (&in)[4], float (&out)[4]) const
{
    for (int j = 0; j < 4; ++j)
    {
        out[j] =
            in[0] * m_Elements[0][j] + in[1] * m_Elements[1][j] + in[2] * m_Elements[2][j] + in[3] * m_Elements[3][j];
    }
}

} // namespace Yarv
