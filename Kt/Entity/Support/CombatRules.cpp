/*
 * Answers questions that combat asks about an entity's owner, research, culture and frigate roles,
 * and gives access to the game clock, the simulation's random stream and the galaxy's switches.
 * The research functions find the owning player through GetOwnerPlayer and fall back to a value
 * that changes nothing when there is none.
 */
#include "Kt/Entity/Support/CombatRules.h"

#include "Engine/Core/Core.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv::CombatRules
{

// A galaxy passed in takes precedence over the entity's own, which serves an entity that is not in
// one.
IPlayer* GetOwnerPlayer(const Entity* pEntity, const Galaxy* pGalaxy)
{
    const IPlayerOwned* pOwned = pEntity != nullptr ? pEntity->GetNotedIPlayerOwnedPtr() : nullptr;
    if (pOwned == nullptr || pOwned->GetPlayerIndex() == -1)
    {
        return nullptr;
    }
    const Galaxy* pIn = pGalaxy != nullptr ? pGalaxy : pEntity->GetGalaxy();
    if (pIn == nullptr)
    {
        return nullptr;
    }
    // IPlayerOwned::GetPlayerInGalaxy's lookup, written out: combat asks this for every shot, every
    // damage figure and every candidate target, and the player table is right at hand.
    const PlayerSystem& players = pIn->GetPlayerSystem();
    const int playerIndex = pOwned->GetPlayerIndex();
    // The index must lie within the player table before it is used: with 4 players, 0 to 3 pass.
    if (playerIndex < 0 || playerIndex >= players.GetPlayerCount())
    {
        return nullptr;
    }
    Entity* pPlayer = players.GetAnyPlayer(playerIndex);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

float GetResearchTotal(const Entity* pEntity, ResearchFloatModifierType::Enum type)
{
    const IPlayer* pPlayer = GetOwnerPlayer(pEntity);
    return pPlayer != nullptr ? pPlayer->GetResearchFloatModifier(type) : 0.0f;
}

// The neutral answer is 1 here, as the result is multiplied in; the totals use 0 because they are
// added.
float GetResearchMultiplier(const Entity* pEntity, ResearchFloatModifierType::Enum type)
{
    const IPlayer* pPlayer = GetOwnerPlayer(pEntity);
    return pPlayer != nullptr ? pPlayer->GetResearchFloatModifierMultiplier(type) : 1.0f;
}

float GetWeaponResearchTotal(const Entity* pEntity, WeaponClassType::Enum weaponClass,
                             ResearchFloatModifierType::Enum type)
{
    const IPlayer* pPlayer = GetOwnerPlayer(pEntity);
    return pPlayer != nullptr ? pPlayer->GetWeaponAdjustment(weaponClass, type) : 0.0f;
}

// The culture is read at the orbit body the entity belongs to, for the player given, who need not
// be its owner.
float GetCultureLevel(const Entity* pEntity, int playerIndex)
{
    Entity* pWell = IChild::GetEntityOrbitBody(pEntity);
    const IOrbitBody* pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    if (pOrbitBody == nullptr)
    {
        return 0.0f;
    }
    const float balance = pOrbitBody->GetCultureInfo().GetPlayerCultureBalance(playerIndex);
    // A negative balance counts as none: -0.4 gives 0, while 0.3 stays 0.3.
    return balance > 0.0f ? balance : 0.0f;
}

bool IsFrigateOfRole(const Entity* pEntity, FrigateRoleType::Enum role)
{
    const IFrigate* pFrigate = pEntity != nullptr ? pEntity->GetIFrigatePtr() : nullptr;
    if (pFrigate == nullptr)
    {
        return false;
    }
    const auto& roles = pFrigate->GetDefinition().roleTypes;
    for (int i = 0; i < roles.Size(); ++i)
    {
        if (roles[i] == role)
        {
            return true;
        }
    }
    return false;
}

// Packs the roles into one number, so that a caller can test several at once: roles 1 and 3 give 2
// + 8 = 10. The result is 0 both for no frigate and for a frigate without roles.
unsigned GetFrigateRoleBits(const Entity* pEntity)
{
    static_assert(FrigateRoleType::Count <= 32, "a role bit for every role");
    const IFrigate* pFrigate = pEntity != nullptr ? pEntity->GetIFrigatePtr() : nullptr;
    if (pFrigate == nullptr)
    {
        return 0;
    }
    const auto& roles = pFrigate->GetDefinition().roleTypes;
    unsigned bits = 0;
    for (int i = 0; i < roles.Size(); ++i)
    {
        // Shifting by a negative count or by the full width is undefined, so a role outside the
        // range is skipped. A role listed twice sets the same bit again.
        if (roles[i] >= 0 && roles[i] < FrigateRoleType::Count)
        {
            bits |= 1U << roles[i];
        }
    }
    return bits;
}

bool IsCargoShip(const Entity* pEntity)
{
    return ICargoShip::IsEntityCargoShip(pEntity);
}

float GetNow()
{
    return g_TimeSystem.GetGameTime();
}

// The stream is shared, so an extra draw or a changed order shifts the results of all later draws
// from it.
RandomStream& GetSimulationStream()
{
    return g_Core.GetDeterministicRandomStream();
}

bool IsSwitchOn(const Entity* pEntity, SimulationSwitches::Switch value)
{
    const Galaxy* pGalaxy = pEntity != nullptr ? pEntity->GetGalaxy() : nullptr;
    if (pGalaxy == nullptr)
    {
        // Without a galaxy there are no switches to read: AutoAttackEnabled counts as on and the
        // others as off.
        return value == SimulationSwitches::Switch::AutoAttackEnabled;
    }
    return pGalaxy->GetSimulationSwitches().IsOn(value);
}

} // namespace Yarv::CombatRules
