/*
 * Works out how strongly an entity pushes back culture in its gravity well. The base rate is
 * scaled by the owner's research and then by who owns the well, and GetCultureRepelRateAgainst
 * turns the result off for friendly culture.
 */
#include "Kt/Entity/Interfaces/ICultureRepel.h"

#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"

namespace Yarv
{

namespace
{

const IPlayer* GetRepellerPlayer(const Entity* pEntity)
{
    const Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(pEntity);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

} // namespace

float ICultureRepel::GetCultureRepelRate() const
{
    float rate = GetBaseCultureRepelRate();
    const IPlayer* const pPlayer = GetRepellerPlayer(GetOwner());
    // Without a player the base rate goes on unscaled.
    if (pPlayer != nullptr)
    {
        rate *= pPlayer->GetResearchFloatModifierMultiplier(
            ResearchFloatModifierType::CapitalShipCultureProtectRateAdjustment);
    }
    const Entity* const pWell = IChild::GetEntityOrbitBody(GetOwner());
    const int wellOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pWell);
    const GameplayConstantsSystem::CultureData& culture = g_GameplayConstantsSystem.GetCultureData();
    // An index of -1 means that nobody owns the well. A base of 2, research of 1.5 and a neutral
    // multiplier of 0.5 give 1.5.
    if (wellOwnerIndex == -1)
    {
        return rate * culture.neutralOrbitBodyCultureRepelRateMultiplier;
    }
    // A repeller without a player counts nobody as an enemy.
    if (pPlayer != nullptr && pPlayer->IsEnemyPlayerIndex(wellOwnerIndex))
    {
        return rate * culture.enemyOrbitBodyCultureRepelRateMultiplier;
    }
    return rate;
}

float ICultureRepel::GetCultureRepelRateAgainst(int playerIndex) const
{
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner());
    const IPlayer* const pPlayer = GetRepellerPlayer(GetOwner());
    // The owner's own culture is recognised by index, which works even when no player is found.
    if (ownerIndex == playerIndex || (pPlayer != nullptr && pPlayer->IsAtPeaceWith(playerIndex)))
    {
        return 0.0f;
    }
    return GetCultureRepelRate();
}

} // namespace Yarv
