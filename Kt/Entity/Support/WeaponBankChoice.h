#pragma once

#include "Engine/Math/Math.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Support/WeaponBank.h"

namespace Yarv::WeaponBank
{

// The bank, of those whose bit is set in banks, whose arc holds the unit direction at the smallest
// angle, the earlier bank winning a tie; -1 when no such arc holds it. The same answer as asking
// IsInArc with the angle of each of those banks in order and keeping the first of the smallest
// angles, but the arc cosine is only worked out when two or more arcs hold the direction: the arc
// test needs none (see ARC_HALF_ANGLE_SMALLEST_COSINE), and a ship's target mostly lies in one arc.
inline int FindNearestArc(const Vector3& unitDirection, const Vector3 (&bankDirections)[Count], unsigned banks)
{
    int inArc[Count];
    float cosines[Count];
    int count = 0;
    for (int bank = 0; bank < Count; ++bank)
    {
        if ((banks >> bank & 1U) == 0)
        {
            continue;
        }
        // Vector3::GetClampedDot, written out.
        const float cosine = Math::Clamp(Vector3::GetDot(unitDirection, bankDirections[bank]), -1.0f, 1.0f);
        if (cosine >= ARC_HALF_ANGLE_SMALLEST_COSINE)
        {
            inArc[count] = bank;
            cosines[count] = cosine;
            ++count;
        }
    }
    if (count <= 1)
    {
        return count == 1 ? inArc[0] : -1;
    }
    int best = inArc[0];
    float bestAngle = Math::ACos(cosines[0]);
    for (int i = 1; i < count; ++i)
    {
        const float angle = Math::ACos(cosines[i]);
        if (angle < bestAngle)
        {
            best = inArc[i];
            bestAngle = angle;
        }
    }
    return best;
}

} // namespace Yarv::WeaponBank
