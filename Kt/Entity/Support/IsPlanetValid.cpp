#include "Kt/Entity/Support/IsPlanetValid.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Types/Mission_CaptureResources.h"

namespace Yarv
{

bool IsPlanetValid::IsExplored(const Entity& entity) const
{
    return PlanetContext::GetPlayerView(entity, m_PlayerIndex).isExplored;
}

int IsPlanetValid::GetLastDetectedOwner(const Entity& entity) const
{
    return PlanetContext::GetPlayerView(entity, m_PlayerIndex).lastDetectedOwnerIndex;
}

bool IsPlanetValid::IsPlanet(const Entity& entity)
{
    return entity.GetIPlanetPtr() != nullptr;
}

bool IsPlanetAny::operator()(const Entity&) const
{
    return true;
}

bool IsPlanetUnexplored::operator()(const Entity& entity) const
{
    return !IsExplored(entity);
}

bool IsPlanetColonizeable::operator()(const Entity& entity) const
{
    return IsExplored(entity) && IsPlanet(entity) && entity.GetIPlanetPtr()->CanColonize(GetPlayerIndex(), true);
}

bool IsPlanetResourceCaptureable::operator()(const Entity& entity) const
{
    return IsExplored(entity) && IsPlanet(entity) && Mission_CaptureResources::IsValidTarget(GetPlayerIndex(), &entity);
}

bool IsPlanetAttackable::operator()(const Entity& entity) const
{
    if (!IsExplored(entity) || !IsPlanet(entity))
    {
        return false;
    }
    // The current owner, as the player's alliance record judges the entity.
    const int owner = PlanetContext::GetOwnerIndex(entity);
    const IPlayer* pPlayer = PlanetContext::GetPlayer(entity, GetPlayerIndex());
    return owner != -1 && pPlayer != nullptr && pPlayer->IsEnemyPlayerIndex(owner);
}

bool IsPlanetAttackableExcludePirates::operator()(const Entity& entity) const
{
    if (!IsPlanetAttackable(GetPlayerIndex())(entity))
    {
        return false;
    }
    const IPlayer* pOwner = PlanetContext::GetOwnerPlayer(entity);
    return pOwner == nullptr || !pOwner->IsPirateRaider();
}

bool IsPlanetAttackableOnlyPirates::operator()(const Entity& entity) const
{
    if (!IsPlanetAttackable(GetPlayerIndex())(entity))
    {
        return false;
    }
    const IPlayer* pOwner = PlanetContext::GetOwnerPlayer(entity);
    return pOwner != nullptr && pOwner->IsPirateRaider();
}

bool IsPlanetClearable::operator()(const Entity& entity) const
{
    return IsExplored(entity) && entity.GetIStarPtr() == nullptr &&
           PlanetContext::GetPlayerView(entity, GetPlayerIndex()).attackableEnemyChildren > 0;
}

bool IsPlanetNeutral::operator()(const Entity& entity) const
{
    return IsExplored(entity) && entity.GetIPlayerOwnedPtr() != nullptr && GetLastDetectedOwner(entity) == -1;
}

bool IsPlanetEverColonizable::operator()(const Entity& entity) const
{
    return IsExplored(entity) && IsPlanet(entity) && entity.GetIPlanetPtr()->GetDefinition().isColonizable;
}

bool IsPlanetNeutralAndEverColonizeable::operator()(const Entity& entity) const
{
    return IsPlanetNeutral(GetPlayerIndex())(entity) && IsPlanetEverColonizable(GetPlayerIndex())(entity);
}

bool IsPlanetFriendly::operator()(const Entity& entity) const
{
    if (!IsExplored(entity) || entity.GetIPlayerOwnedPtr() == nullptr)
    {
        return false;
    }
    const int owner = GetLastDetectedOwner(entity);
    const IPlayer* pPlayer = PlanetContext::GetPlayer(entity, GetPlayerIndex());
    return owner != -1 && pPlayer != nullptr && (owner == GetPlayerIndex() || pPlayer->IsAtPeaceWith(owner));
}

} // namespace Yarv
