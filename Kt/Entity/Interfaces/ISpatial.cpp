#include "Kt/Entity/Interfaces/ISpatial.h"

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

const GalaxyBasis& ISpatial::GetSpatialBasis() const
{
    static const GalaxyBasis origin;
    return origin;
}

const GalaxyPosition& ISpatial::GetSpatialPosition() const
{
    return GetSpatialBasis().position;
}

float ISpatial::GetDistance(const Entity* pA, const Entity* pB, bool isEdgeToEdge)
{
    const ISpatial* const pSpatialA = pA != nullptr ? pA->GetISpatialPtr() : nullptr;
    const ISpatial* const pSpatialB = pB != nullptr ? pB->GetISpatialPtr() : nullptr;
    if (pSpatialA == nullptr || pSpatialB == nullptr || pA == pB)
    {
        return 0.0f;
    }
    float distance =
        GalaxyPosition::Difference(pSpatialA->GetSpatialPosition(), pSpatialB->GetSpatialPosition()).GetLength();
    if (isEdgeToEdge)
    {
        distance -= pSpatialA->GetSpatialRadius() + pSpatialB->GetSpatialRadius();
    }
    return distance;
}

} // namespace Yarv
