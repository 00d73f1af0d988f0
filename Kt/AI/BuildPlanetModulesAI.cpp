#include "Kt/AI/BuildPlanetModulesAI.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"

namespace Yarv
{

namespace
{

const PlanetModules* GetModules(const Entity* pPlanet)
{
    const IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    ASSERT_TEXT(pIPlanet != nullptr, L"orbitBody->GetIPlanetPtr() != NULL");
    return pIPlanet != nullptr ? &pIPlanet->modules : nullptr;
}

// A direction in the planet's plane at the angle.
Vector3 GetPlaneDirection(const Matrix33& rotation, float angle)
{
    return rotation.GetCross() * Math::Cos(angle) + rotation.GetForward() * Math::Sin(angle);
}

} // namespace

bool BuildPlanetModulesAI::FindModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                              const GalaxyPosition& preferred, GalaxyPosition& position)
{
    const PlanetModules* const pModules = GetModules(pPlanet);
    if (pModules == nullptr)
    {
        return false;
    }
    const bool needsPosition = pModules->DoesModuleNeedPos(moduleType);
    ASSERT_TEXT(needsPosition, L"orbitBody->GetIPlanetPtr()->modules.DoesModuleNeedPos(moduleType)");
    const IPlanetModuleDefinition* const pDefinition = pModules->GetModuleDefinition(moduleType);
    if (!needsPosition || pDefinition == nullptr)
    {
        return false;
    }
    const PlanetModuleSite& site = pModules->GetSite();
    const GalaxyPosition planetPosition = site.GetPosition(*pPlanet);
    const Matrix33 rotation = site.GetRotation(*pPlanet);
    const float nearDistance = pModules->GetNearPlacementDistance(moduleType);
    const float farDistance = pModules->GetFarPlacementDistance(moduleType);
    const float minStep = 2.0f * pDefinition->placementRadius;
    const float maxStep = 4.0f * minStep;

    for (int attempt = 0; attempt < MAX_POSITION_TRIES; ++attempt)
    {
        const float angle = stream.GetFloat(0.0f, MathConst::TwoPi());
        const float widening = 1.0f + static_cast<float>(attempt) / 4.0f;
        const float step = stream.GetFloat(minStep, maxStep) * widening;
        const GalaxyPosition stepped = preferred + GetPlaneDirection(rotation, angle) * step;
        // Into the ring: the same direction from the planet, at a distance inside it.
        Vector3 fromPlanet = GalaxyPosition::Difference(planetPosition, stepped);
        const float distance = fromPlanet.GetLength();
        if (distance <= 0.0f)
        {
            continue;
        }
        const float clamped =
            distance < nearDistance ? nearDistance : (distance > farDistance ? farDistance : distance);
        fromPlanet *= clamped / distance;
        const GalaxyPosition candidate = planetPosition + fromPlanet;
        if (pModules->IsSpaceAvailable(moduleType, candidate))
        {
            position = candidate;
            return true;
        }
    }
    return false;
}

bool BuildPlanetModulesAI::FindModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                              GalaxyPosition& position)
{
    const PlanetModules* const pModules = GetModules(pPlanet);
    if (pModules == nullptr)
    {
        return false;
    }
    const PlanetModuleSite& site = pModules->GetSite();
    const float angle = stream.GetFloat(0.0f, MathConst::TwoPi());
    const float distance =
        stream.GetFloat(pModules->GetNearPlacementDistance(moduleType), pModules->GetFarPlacementDistance(moduleType));
    const GalaxyPosition preferred =
        site.GetPosition(*pPlanet) + GetPlaneDirection(site.GetRotation(*pPlanet), angle) * distance;
    return FindModulePosition(pPlanet, moduleType, stream, preferred, position);
}

} // namespace Yarv
