// Where things meet a planet's surface: the ray from outside the planet's mesh back to its centre.

#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Primatives/Ray.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IShield.h"
#include "Kt/Entity/Support/CombatGeometry.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

// How far from the centre the mesh lies along the unit direction (in mesh space): a ray cast from
// twice the bounding radius back towards the centre; 0 without a hit.
float GetMeshSurfaceDistance(const Mesh& mesh, const Vector3& direction)
{
    const float outside = 2.0f * mesh.GetData().BoundingRadius;
    const Ray ray(direction * outside, -direction);
    float hitDistance = 0.0f;
    if (!mesh.Intersect(ray, &hitDistance, nullptr))
    {
        return 0.0f;
    }
    return outside - hitDistance;
}

} // namespace

GalaxyPositionOffset IPlanet::GetSurfaceImpactOffset(const Vector3& direction, float angleVarianceInRadians,
                                                     bool onShield) const
{
    ASSERT_TEXT(angleVarianceInRadians < MathConst::HalfPi(), L"angleVarianceInRadians < MathConst::HalfPi()");
    const Vector3 unit = direction.GetNormalized();
    const Vector3 drawn = unit.GetLengthSquared() > 0.0f
                              ? CombatGeometry::GetRandomDirectionNearAxis(CombatRules::GetSimulationStream(), unit,
                                                                           angleVarianceInRadians)
                              : unit;
    float distance = 0.0f;
    if (onShield)
    {
        const IShield* pShield = GetOwner()->GetIShieldPtr();
        distance = pShield != nullptr ? pShield->GetShieldRadius() : 0.0f;
    }
    else if (Mesh* pMesh = g_MeshSystem.GetMesh(GetSurfaceMeshName(), Mesh::TextureLoadInfo()))
    {
        // The ray is cast in the planet's own frame: the drawn direction turned by its inverse.
        Matrix33 inverse;
        GetPlanetBasis().rotation.GetTranspose(inverse);
        distance = GetMeshSurfaceDistance(*pMesh, drawn * inverse);
        g_MeshSystem.ReleaseMesh(pMesh);
    }
    return GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, drawn * distance);
}

} // namespace Yarv
