#include "Kt/Entity/Support/PlanetContext.h"

#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"
#include "Kt/Entity/Types/ResourceAsteroid.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv::PlanetContext
{

int GetOwnerIndex(const Entity& planet)
{
    const IPlayerOwned* pOwned = planet.GetIPlayerOwnedPtr();
    return pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
}

IPlayer* GetPlayer(const Entity& planet, int playerIndex)
{
    Galaxy* pGalaxy = planet.GetGalaxy();
    if (pGalaxy == nullptr || playerIndex < 0 || playerIndex >= pGalaxy->GetPlayerSystem().GetPlayerCount())
    {
        return nullptr;
    }
    Entity* pPlayer = pGalaxy->GetPlayerSystem().GetAnyPlayer(playerIndex);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

IPlayer* GetOwnerPlayer(const Entity& planet)
{
    return GetPlayer(planet, GetOwnerIndex(planet));
}

int GetActivePlayerIndex(const Entity& planet)
{
    const Galaxy* pGalaxy = planet.GetGalaxy();
    return pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayerIndex() : -1;
}

float GetNow()
{
    return g_TimeSystem.GetGameTime();
}

bool IsDeveloperToggleOn(const wchar_t*)
{
    return false; // Placeholder: the developer menu's switches, with the developer tools.
}

float GetOwnerResearchModifier(const Entity& planet, ResearchFloatModifierType::Enum type)
{
    const IPlayer* pOwner = GetOwnerPlayer(planet);
    return pOwner != nullptr ? pOwner->GetResearchFloatModifier(type) : 0.0f;
}

float GetBuffFloatModifierTotal(const Entity&, const wchar_t*)
{
    return 0.0f; // Placeholder: IBuffContainer::GetFloatModifierTotal, with the buff container.
}

bool GetBuffBoolModifier(const Entity&, const wchar_t*)
{
    return false; // Placeholder: IBuffContainer's bool modifiers, with the buff container.
}

float GetPlanetBonusFloatSum(const Entity& planet, const wchar_t* bonusName)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    const PlanetBonusFloatType::Enum type =
        StringToEnum(bonusName, PlanetBonusFloatType::Count, &PlanetBonusFloatType::ToString);
    return pPlanet != nullptr && type != PlanetBonusFloatType::Invalid ? pPlanet->bonuses.GetFloatBonusSum(type) : 0.0f;
}

int GetPlanetBonusIntSum(const Entity& planet, const wchar_t* bonusName)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    const PlanetBonusIntType::Enum type =
        StringToEnum(bonusName, PlanetBonusIntType::Count, &PlanetBonusIntType::ToString);
    return pPlanet != nullptr && type != PlanetBonusIntType::Invalid ? pPlanet->bonuses.GetIntBonusSum(type) : 0;
}

float GetPlanetBonusMultiplier(const Entity& planet, const wchar_t* bonusName)
{
    return ModifierToMultiplier(GetPlanetBonusFloatSum(planet, bonusName));
}

void RaiseGameEvent(const Entity& planet, int playerIndex, GameEventType::Enum type, const wchar_t* textID)
{
    const Galaxy* pGalaxy = planet.GetGalaxy();
    if (pGalaxy == nullptr || playerIndex == -1 || pGalaxy->GetPlayerSystem().GetActivePlayerIndex() != playerIndex)
    {
        return;
    }
    pGalaxy->GetPlayerSystem().RaiseGameEvent(type, textID);
}

void AddToMiscStat(const Entity& planet, int playerIndex, int statIndex, float amount)
{
    if (IPlayer* pPlayer = GetPlayer(planet, playerIndex))
    {
        pPlayer->GetPlayerStats().AddToMiscStat(statIndex, amount);
    }
}

GalaxyBasis GetBasis(const Entity& entity)
{
    if (const IPlanet* pPlanet = entity.GetIPlanetPtr())
    {
        return pPlanet->GetPlanetBasis();
    }
    const ISpatial* const pSpatial = entity.GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialBasis() : GalaxyBasis();
}

void SetBasis(Entity& entity, const GalaxyBasis& basis)
{
    if (entity.GetIResourceAsteroidPtr() != nullptr)
    {
        static_cast<ResourceAsteroid&>(entity).SetBasis(basis);
    }
    else if (PlanetModuleOrbit* const pModule = PlanetModuleOrbit::FromEntity(&entity))
    {
        pModule->SetBasis(basis);
    }
    // Placeholder: ISpatial::SetBasis for the other kinds, with the movement interfaces.
}

float GetSpatialRadius(const Entity& entity)
{
    if (const IPlanet* pPlanet = entity.GetIPlanetPtr())
    {
        return pPlanet->GetPlanetRadius();
    }
    return 0.0f; // Placeholder: ISpatial's radius from the entity's mesh, with the movement interfaces.
}

float GetHyperspaceExitRadius(const Entity& well)
{
    // Placeholder: IOrbitBodyDefinition's hyperspace exit radius, with the gravity wells; until
    // then asteroids keep to the near edge of their ring.
    return GetSpatialRadius(well);
}

void GetAsteroidPlacementOffsets(const Entity& asteroid, float& nearOffset, float& farOffset)
{
    const IResourceAsteroid* const pAsteroid = asteroid.GetIResourceAsteroidPtr();
    nearOffset = pAsteroid != nullptr ? pAsteroid->GetDefinition().nearPlacementDistOffset : 0.0f;
    farOffset = pAsteroid != nullptr ? pAsteroid->GetDefinition().farPlacementDistOffset : 0.0f;
}

float GetCultureValue(const Entity&, int)
{
    return 0.0f; // Placeholder: OrbitBodyCultureInfo's value for the player, with the gravity wells.
}

bool HasStarBaseBoolProperty(const Entity&, int, const wchar_t*)
{
    return false; // Placeholder: the player's star bases at the well, with the star bases.
}

float GetStarBaseFloatPropertySum(const Entity&, int, const wchar_t*)
{
    return 0.0f; // Placeholder: the player's star bases at the well, with the star bases.
}

namespace
{
PlayerWellViewSource s_PlayerViewSource = nullptr;
}

PlayerWellView GetPlayerView(const Entity& well, int playerIndex)
{
    if (s_PlayerViewSource != nullptr)
    {
        return s_PlayerViewSource(well, playerIndex);
    }
    PlayerWellView view;
    view.lastDetectedOwnerIndex = GetOwnerIndex(well);
    return view;
}

void SetPlayerViewSource(PlayerWellViewSource source)
{
    s_PlayerViewSource = source;
}

} // namespace Yarv::PlanetContext
