#include "Kt/Entity/Support/WeaponBank.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Engine/String/String.h"

namespace Yarv::WeaponBank
{

namespace
{

const wchar_t* const NAMES[Count] = {
    L"FRONT",
    L"BACK",
    L"LEFT",
    L"RIGHT",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[value];
}

Vector3 GetDirection(Enum bank, const Matrix33& orientation)
{
    switch (bank)
    {
        case FRONT:
            return orientation.GetForward();
        case BACK:
            return -orientation.GetForward();
        case LEFT:
            return -orientation.GetCross();
        case RIGHT:
            return orientation.GetCross();
        default:
            ASSERT(false);
            return Vector3(0.0f, 0.0f, 0.0f);
    }
}

bool IsInArc(const Vector3& unitDirection, const Vector3& bankDirection, float* pAngle)
{
    const float cosine = Vector3::GetClampedDot(unitDirection, bankDirection);
    if (pAngle == nullptr)
    {
        return cosine >= ARC_HALF_ANGLE_SMALLEST_COSINE;
    }
    // The arc cosine of a cosine of 0 or less is a right angle or more, far beyond the arc: most
    // banks face away from a target, and they are turned away without it.
    if (cosine <= 0.0f)
    {
        return false;
    }
    const float angle = Math::ACos(cosine);
    *pAngle = angle;
    return angle <= ARC_HALF_ANGLE;
}

void MakeKey(wchar_t (&key)[64], const wchar_t* prefix, Enum bank)
{
    String::Format(key, L"%s%s", prefix, ToString(bank));
}

} // namespace Yarv::WeaponBank
