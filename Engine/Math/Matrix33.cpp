/*
 * Builds, combines and converts 3x3 float matrices whose rows are the cross, up and forward axes.
 * Vectors are rows multiplied on the left, so a product applies its left factor first. A positive
 * angle about z turns x towards y, and the conversions to a quaternion and to a rotation vector
 * read the off-diagonal differences with that same sign. Those conversions expect orthonormal rows
 * and do not check them.
 */
#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/Matrix33.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Quaternion.h"

namespace Yarv
{

Matrix33::Matrix33()
{
    m_Rows[0] = Vector3(1.0f, 0.0f, 0.0f);
    m_Rows[1] = Vector3(0.0f, 1.0f, 0.0f);
    m_Rows[2] = Vector3(0.0f, 0.0f, 1.0f);
}

Matrix33::Matrix33(const Vector3& cross, const Vector3& up, const Vector3& forward)
{
    m_Rows[0] = cross;
    m_Rows[1] = up;
    m_Rows[2] = forward;
}

float& Matrix33::operator()(int row, int column)
{
    ASSERT((0 <= row) && (row < 3));
    ASSERT((0 <= column) && (column < 3));
    // An index out of range lands on the nearest valid one if execution goes on past the
    // assertions: -1 becomes 0 and 5 becomes 2.
    row = row < 0 ? 0 : (row > 2 ? 2 : row);
    column = column < 0 ? 0 : (column > 2 ? 2 : column);
    return m_Rows[row][column];
}

Vector3& Matrix33::GetRow(int row)
{
    ASSERT((row >= 0) && (row < 3));
    return m_Rows[row < 0 ? 0 : (row > 2 ? 2 : row)];
}

const Vector3& Matrix33::GetRow(int row) const
{
    // The other overload only hands out a reference, so casting const away shares its range check
    // without writing anything.
    return const_cast<Matrix33&>(*this).GetRow(row);
}

// Forward keeps its direction; up only chooses the plane and is rebuilt perpendicular to forward.
// With up (0, 1, 0) and forward (0, 0, 1) the cross row is (1, 0, 0).
void Matrix33::SetOrientation(const Vector3& forward, const Vector3& up)
{
    m_Rows[2] = forward.GetNormalized();
    m_Rows[1] = up.GetNormalized();
    // The inner Abs makes opposite directions count as parallel too, since their cross product
    // vanishes just the same.
    if (Math::Abs(Math::Abs(Vector3::GetDot(m_Rows[1], m_Rows[2])) - 1.0f) < MathConst::ZeroWithErrorTolerance())
    {
        // Parallel: any other direction will do; this one is never parallel to the old one.
        const Vector3 old = m_Rows[1];
        m_Rows[1] = Vector3(-old.y, old.z, old.x);
    }
    m_Rows[0] = Vector3::GetCross(m_Rows[1], m_Rows[2]).Normalize();
    // The product of two perpendicular unit rows already has unit length.
    m_Rows[1] = Vector3::GetCross(m_Rows[2], m_Rows[0]);
}

// Row 0 keeps its direction, row 1 is tilted perpendicular to it, and the old row 2 is ignored, so
// a mirrored matrix comes out right-handed. Rows 0 and 1 must not be parallel.
void Matrix33::Orthonormalize()
{
    const Vector3 forward = Vector3::GetCross(m_Rows[0], m_Rows[1]).Normalize();
    const Vector3 up = Vector3::GetCross(forward, m_Rows[0]).Normalize();
    const Vector3 cross = Vector3::GetCross(up, forward).Normalize();
    m_Rows[0] = cross;
    m_Rows[1] = up;
    m_Rows[2] = forward;
}

bool Matrix33::IsOrthonormal() const
{
    if (!m_Rows[0].IsNormalized() || !m_Rows[1].IsNormalized() || !m_Rows[2].IsNormalized())
    {
        return false;
    }
    // Both values are the same triple product, the determinant, with the rows cycled. For unit
    // rows it reaches 1 only if they are mutually perpendicular and right-handed; a mirrored set
    // gives -1 and fails.
    const float determinant1 =
        Math::Clamp(Vector3::GetDot(m_Rows[1], Vector3::GetCross(m_Rows[2], m_Rows[0])), -1.0f, 1.0f);
    const float determinant2 =
        Math::Clamp(Vector3::GetDot(m_Rows[0], Vector3::GetCross(m_Rows[1], m_Rows[2])), -1.0f, 1.0f);
    return Math::IsNear(determinant1, 1.0f, MathConst::ZeroWithErrorTolerance()) &&
           Math::IsNear(determinant2, 1.0f, MathConst::ZeroWithErrorTolerance());
}

Matrix33& Matrix33::operator*=(const Matrix33& other)
{
    // Each element needs a whole row of the old left factor, which the writes below overwrite.
    const Matrix33 left(*this);
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            m_Rows[i][j] = left.m_Rows[i][0] * other.m_Rows[0][j] + left.m_Rows[i][1] * other.m_Rows[1][j] +
                           left.m_Rows[i][2] * other.m_Rows[2][j];
        }
    }
    return *this;
}

Matrix33 Matrix33::GetProduct(const Matrix33& a, const Matrix33& b)
{
    Matrix33 product(a);
    product *= b;
    return product;
}

void Matrix33::GetTranspose(Matrix33& transpose) const
{
    const Matrix33 source(*this); // the target may be this matrix
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            transpose.m_Rows[i][j] = source.m_Rows[j][i];
        }
    }
}

void Matrix33::GetInverse(Matrix33& inverse) const
{
    const Vector3& r0 = m_Rows[0];
    const Vector3& r1 = m_Rows[1];
    const Vector3& r2 = m_Rows[2];
    // The adjugate: cofactor (i, j) goes to (j, i).
    float adjugate[3][3];
    // All nine cofactors and the determinant are computed before the first write, so the target
    // may be this matrix.
    adjugate[0][0] = r1.y * r2.z - r1.z * r2.y;
    adjugate[0][1] = r0.z * r2.y - r0.y * r2.z;
    adjugate[0][2] = r0.y * r1.z - r0.z * r1.y;
    adjugate[1][0] = r1.z * r2.x - r1.x * r2.z;
    adjugate[1][1] = r0.x * r2.z - r0.z * r2.x;
    adjugate[1][2] = r0.z * r1.x - r0.x * r1.z;
    adjugate[2][0] = r1.x * r2.y - r1.y * r2.x;
    adjugate[2][1] = r0.y * r2.x - r0.x * r2.y;
    adjugate[2][2] = r0.x * r1.y - r0.y * r1.x;

    // Expansion along row 0, reusing the first adjugate column. For diagonal (2, 4, 5) the first
    // cofactor is 20 and det is 40, giving 0.5. The matrix must not be singular, because every
    // element is divided by det.
    const float det = r0.x * adjugate[0][0] + r0.y * adjugate[1][0] + r0.z * adjugate[2][0];
    ASSERT_TEXT(!Math::IsNear(det, 0.0f, 0.0000001f), L"! Math::IsNear( det, 0.0f, 0.0000001f )");
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            inverse.m_Rows[i][j] = adjugate[i][j] / det;
        }
    }
}

void Matrix33::SetRotationZ(float angle)
{
    const float c = Math::Cos(angle);
    const float s = Math::Sin(angle);
    m_Rows[0] = Vector3(c, s, 0.0f);
    m_Rows[1] = Vector3(-s, c, 0.0f);
    m_Rows[2] = Vector3(0.0f, 0.0f, 1.0f);
}

Matrix33 Matrix33::CreateRotationAboutAxis(const Vector3& axis, float angle)
{
    return CreateRotationAboutAxis(axis, Math::Cos(angle), Math::Sin(angle));
}

// Cosine and sine must belong to the same angle, or the result is not a rotation; the axis may
// have any nonzero length.
Matrix33 Matrix33::CreateRotationAboutAxis(const Vector3& axis, float cosine, float sine)
{
    const Vector3 u = axis.GetNormalized();
    const float c = cosine;
    const float s = sine;
    const float t = 1.0f - c;
    // Rows for row vectors: the transpose of the column form of Rodrigues' rotation.
    return Matrix33(Vector3(t * u.x * u.x + c, t * u.x * u.y + s * u.z, t * u.x * u.z - s * u.y),
                    Vector3(t * u.x * u.y - s * u.z, t * u.y * u.y + c, t * u.y * u.z + s * u.x),
                    Vector3(t * u.x * u.z + s * u.y, t * u.y * u.z - s * u.x, t * u.z * u.z + c));
}

Matrix33 Matrix33::CreateQuarterTurnAboutAxis(const Vector3& axis)
{
    // Evaluated on the first call and then reused, through the same functions as the angle
    // overload.
    static const float cosine = Math::Cos(MathConst::HalfPi());
    static const float sine = Math::Sin(MathConst::HalfPi());
    return CreateRotationAboutAxis(axis, cosine, sine);
}

Vector3 Matrix33::GetRotationVector() const
{
    const Matrix33& m = *this;
    // For a rotation these differences are 2 sin(angle) times the unit axis, so they vanish both
    // at no rotation and at half a turn.
    const float d1 = m.m_Rows[1].z - m.m_Rows[2].y;
    const float d2 = m.m_Rows[2].x - m.m_Rows[0].z;
    const float d3 = m.m_Rows[0].y - m.m_Rows[1].x;
    const float m00 = m.m_Rows[0].x;
    const float m11 = m.m_Rows[1].y;
    const float m22 = m.m_Rows[2].z;

    Vector3 axis;
    float angle;
    // About z this catches angles within roughly 0.005 radians of zero or of half a turn; they are
    // returned as exactly zero or exactly Pi.
    if (Math::Abs(d1) < 0.01f && Math::Abs(d2) < 0.01f && Math::Abs(d3) < 0.01f)
    {
        // No rotation, or half a turn: the axis comes from the diagonal, its signs from the
        // off-diagonal elements.
        if (Math::Abs(1.0f - m00) < 0.1f && Math::Abs(1.0f - m11) < 0.1f && Math::Abs(1.0f - m22) < 0.1f)
        {
            return Vector3(0.0f, 0.0f, 0.0f);
        }
        // At half a turn a diagonal element is 2a^2 - 1 for axis component a, so (1 + element) / 2
        // is a^2 and the root loses the sign.
        angle = MathConst::Pi();
        axis.x = Math::Abs(m00) > 1.0f ? 0.0f : Math::Sqrt((1.0f + m00) / 2.0f);
        axis.y = Math::Abs(m11) > 1.0f ? 0.0f : Math::Sqrt((1.0f + m11) / 2.0f);
        axis.z = Math::Abs(m22) > 1.0f ? 0.0f : Math::Sqrt((1.0f + m22) / 2.0f);
        const bool isXSmall = axis.x < 0.01f;
        const bool isYSmall = axis.y < 0.01f;
        const bool isZSmall = axis.z < 0.01f;
        if (isZSmall)
        {
            // This element is 2xy at half a turn, so a negative one means opposite signs. Flipping
            // either component will do, as an axis and its negative give the same half turn.
            if (!(m.m_Rows[1].x > 0.0f))
            {
                axis.x = -axis.x;
            }
        }
        else if (isYSmall)
        {
            if (!(m.m_Rows[2].x > 0.0f))
            {
                axis.z = -axis.z;
            }
        }
        else if (isXSmall)
        {
            if (!(m.m_Rows[2].y > 0.0f))
            {
                axis.y = -axis.y;
            }
        }
        axis.Normalize();
    }
    else
    {
        axis = Vector3(d1, d2, d3).Normalize();
        // The trace is 1 + 2 cos(angle): a quarter turn about z has trace 1, hence acos(0). The
        // clamp keeps rounding from leaving the domain of acos.
        angle = Math::ACos(Math::Clamp((m11 + m00 + m22 - 1.0f) * 0.5f, -1.0f, 1.0f));
    }
    return axis * angle;
}

bool Matrix33::RotateTowards(const Matrix33& target, Matrix33& current, float maximumStep)
{
    const Quaternion targetRotation = target.ToQuaternion();
    const Quaternion currentRotation = current.ToQuaternion();
    // Current is left as it is here, so true can also mean near the target rather than equal to
    // it.
    if (Quaternion::IsNear(targetRotation, currentRotation))
    {
        return true;
    }
    const float c = Math::Clamp(Quaternion::GetDot(targetRotation, currentRotation), -1.0f, 1.0f);
    // The arccosine is half the angle between the two rotations: a quarter turn apart gives about
    // 0.785. Abs treats q and -q as the same rotation. With a positive step, a zero arccosine
    // makes t infinite and takes the branch below.
    const float t = maximumStep / Math::ACos(Math::Abs(c));
    if (t >= 1.0f)
    {
        current = target;
        return true;
    }
    current = Quaternion::Slerp(targetRotation, currentRotation, t).ToMatrix33();
    return false;
}

Quaternion Matrix33::ToQuaternion() const
{
    const Matrix33& m = *this;
    const float trace = m.m_Rows[0].x + m.m_Rows[1].y + m.m_Rows[2].z;
    Quaternion q;
    if (trace > 0.0f)
    {
        // The trace is 4w^2 - 1, so s is 2w and f is 1 / (4w). A quarter turn about z has s =
        // 1.414 and gives w = z = 0.707.
        const float s = Math::Sqrt(trace + 1.0f);
        q.w = s / 2.0f;
        const float f = 0.5f / s;
        q.x = (m.m_Rows[1].z - m.m_Rows[2].y) * f;
        q.y = (m.m_Rows[2].x - m.m_Rows[0].z) * f;
        q.z = (m.m_Rows[0].y - m.m_Rows[1].x) * f;
        return q;
    }
    // With w small, solve for the largest vector component instead: for a rotation with trace at
    // most 0, s is then at least 1 and the division stays accurate. Half a turn about z picks i =
    // 2, s = 2 and z = 1.
    int i = 0;
    if (m.m_Rows[1].y > m.m_Rows[0].x)
    {
        i = 1;
    }
    if (m.m_Rows[2].z > m.m_Rows[i][i])
    {
        i = 2;
    }
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float s = Math::Sqrt(m.m_Rows[i][i] - (m.m_Rows[j][j] + m.m_Rows[k][k]) + 1.0f);
    // Indexing from x requires y and z to follow it directly in Quaternion.
    float* const vector = &q.x;
    vector[i] = s / 2.0f;
    const float f = s != 0.0f ? 0.5f / s : 0.0f;
    q.w = (m.m_Rows[j][k] - m.m_Rows[k][j]) * f;
    vector[j] = (m.m_Rows[i][j] + m.m_Rows[j][i]) * f;
    vector[k] = (m.m_Rows[i][k] + m.m_Rows[k][i]) * f;
    return q;
}

bool Matrix33::operator==(const Matrix33& other) const
{
    return m_Rows[0] == other.m_Rows[0] && m_Rows[1] == other.m_Rows[1] && m_Rows[2] == other.m_Rows[2];
}

} // namespace Yarv
