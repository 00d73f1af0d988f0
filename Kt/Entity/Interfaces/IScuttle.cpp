/*
 * Runs the countdown by which an owner gives up an entity, and settles what happens at its end.
 * ToggleScuttle sets or clears a flag and starts a timer; UpdateScuttle has to be called
 * repeatedly, as it alone notices that the time is up and then refunds and kills, frees a planet
 * from its owner, or releases the entity. The time left is not stored but worked out on each call
 * from the entity's kind, the owner's research and the timer, so research gained midway moves the
 * end. The price and the construction fraction feed both the refund paid and the value that
 * GetRefundValue foretells.
 */
#include "Kt/Entity/Interfaces/IScuttle.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cmath>

namespace Yarv
{

namespace
{

// Null for an unowned entity, so callers must test the result. The player is returned non-const
// because UpdateScuttle pays the refund into it.
IPlayer* GetScuttleOwnerPlayer(const Entity& entity)
{
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
    return ownerIndex != -1 ? PlanetContext::GetPlayer(entity, ownerIndex) : nullptr;
}

// The constant is a fraction of the build time: at 0.25, something built in 40 seconds takes 10 to
// scuttle.
float GetScuttleBuildTimeShare(float buildTime)
{
    return buildTime * g_GameplayConstantsSystem.GetEconomyData().percOfBuildTimeForScuttleTime;
}

// A price with every amount divided by the player's cost research, as the player pays it.
Price ApplyCostResearch(const Price& price, const IPlayer& player)
{
    const float creditFactor =
        player.GetResearchFloatModifierMultiplier(ResearchFloatModifierType::CreditCostAdjustment);
    // Metal and crystal share this factor; credits have their own.
    const float resourceFactor =
        player.GetResearchFloatModifierMultiplier(ResearchFloatModifierType::ResourceCostAdjustment);
    // Dividing means that a factor above 1 lowers the price: 500 credits at 1.25 become 400.
    return Price(price.credits / creditFactor, price.metal / resourceFactor, price.crystal / resourceFactor);
}

} // namespace

// The base time in seconds, before the owner's research. The first kind that matches decides, and
// a result of 0 lets the scuttle finish at the next UpdateScuttle.
float IScuttle::GetScuttleTime() const
{
    const Entity& entity = *GetOwner();
    if (entity.GetIPlanetModulePtr() != nullptr)
    {
        const IBuildOverTime* const pBuild = entity.GetIBuildOverTimePtr();
        // A module still being built goes at once, with no countdown.
        if (pBuild != nullptr && !pBuild->IsConstructionFinished())
        {
            return 0.0f;
        }
        return pBuild != nullptr ? GetScuttleBuildTimeShare(pBuild->GetBuildOverTimeDefinition().baseBuildTime) : 0.0f;
    }
    if (const ICapitalShip* pShip = entity.GetICapitalShipPtr())
    {
        return GetScuttleBuildTimeShare(pShip->GetDefinition().buildTime);
    }
    if (const IFrigate* pFrigate = entity.GetIFrigatePtr())
    {
        return GetScuttleBuildTimeShare(pFrigate->GetDefinition().buildTime);
    }
    if (entity.GetIPlanetPtr() != nullptr)
    {
        // A planet has no build time to take a share of, so its time is a constant of its own.
        return g_GameplayConstantsSystem.GetPlanetData().scuttleTime;
    }
    if (const ISpaceMine* pMine = entity.GetISpaceMinePtr())
    {
        return pMine->GetSpaceMineDefinition() != nullptr ? pMine->GetSpaceMineDefinition()->baseScuttleTime : 0.0f;
    }
    // Squads and star bases answer their own.
    return 0.0f;
}

float IScuttle::GetScuttleDuration() const
{
    const float baseTime = GetScuttleTime();
    float rateFactor = 1.0f;
    if (const IPlayer* pPlayer = GetScuttleOwnerPlayer(*GetOwner()))
    {
        const float multiplier =
            pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::ScuttleRateAdjustment);
        // The research is a rate, so it divides the time: a multiplier of 1.25 gives a factor of
        // 0.8 and turns 10 seconds into 8. A multiplier of 0 or less has no usable inverse and
        // leaves the base time.
        if (multiplier > 0.0f)
        {
            rateFactor = 1.0f / multiplier;
        }
    }
    return baseTime * rateFactor;
}

float IScuttle::GetTimeRemaining() const
{
    // The timer has a meaning only while a scuttle runs, so callers check the flag first.
    ASSERT_TEXT(m_IsScuttled, L"IsScuttled()");
    const float duration = PlanetContext::IsDeveloperToggleOn(L"Instant Build Times") ? 0.0f : GetScuttleDuration();
    const float remaining = duration - m_ScuttleTimer.GetElapsedTime();
    // Updates come in steps, so the timer may have run past the duration; the result stops at 0.
    return remaining > 0.0f ? remaining : 0.0f;
}

float IScuttle::GetProgress() const
{
    // A duration of 0 has nothing to count: the scuttle is as good as done.
    const float duration = GetScuttleDuration();
    if (duration <= 0.0f)
    {
        return 1.0f;
    }
    // With 6 of 8 seconds left this is 0.25. It goes through GetTimeRemaining, so it too is meant
    // for a running scuttle.
    return 1.0f - GetTimeRemaining() / duration;
}

void IScuttle::ToggleScuttle()
{
    Entity& entity = *GetOwner();
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
    // The messages are for the active player's own entities, and a scuttle that takes no time is
    // not announced.
    const bool isMessageShown =
        ownerIndex != -1 && ownerIndex == PlanetContext::GetActivePlayerIndex(entity) && GetScuttleDuration() > 0.0f;
    const IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr();
    // This refuses a stop as well as a start. UpdateScuttle does not ask for the buff, so a
    // countdown already running when the buff arrives goes on to its end.
    if ((pBuffs != nullptr && pBuffs->GetBoolModifier(BuffEntityBoolModifierType::CannotBeScuttled)) ||
        IDamage::IsEntityDead(&entity))
    {
        return;
    }
    const bool isPlanet = entity.GetIPlanetPtr() != nullptr;
    if (m_IsScuttled)
    {
        m_IsScuttled = false;
        if (isMessageShown)
        {
            // Whatever is not a planet, modules and mines included, uses the ship's event and
            // text.
            PlanetContext::RaiseGameEvent(
                entity, ownerIndex, isPlanet ? GameEventType::ScuttlePlanetStopped : GameEventType::ScuttleShipStopped,
                isPlanet ? L"IDS_GAMEMESSAGE_SCUTTLEPLANETSTOPPED" : L"IDS_GAMEMESSAGE_SCUTTLESHIPSTOPPED");
        }
    }
    else
    {
        m_IsScuttled = true;
        // Started together with the flag, since GetTimeRemaining subtracts this timer's elapsed
        // time from the duration.
        m_ScuttleTimer.Start();
        if (isMessageShown)
        {
            // Rounds to the nearest second, halves upward: 7.5 is shown as 8 and 0.4 as 0.
            const int seconds = static_cast<int>(std::lround(GetScuttleDuration()));
            PlanetContext::RaiseGameEvent(
                entity, ownerIndex,
                GameEvent(isPlanet ? GameEventType::ScuttlePlanetStarted : GameEventType::ScuttleShipStarted,
                          GameEventText::Format(isPlanet ? L"IDS_GAMEMESSAGE_SCUTTLEPLANETSTARTED"
                                                         : L"IDS_GAMEMESSAGE_SCUTTLESHIPSTARTED",
                                                GameEventText::EntityName(&entity), seconds)
                              .GetText()));
        }
    }
    // Comes after both branches so that a selected entity is refreshed with the new flag already
    // set.
    g_Selection.RefreshIfSelected(&entity);
}

void IScuttle::UpdateScuttle()
{
    // The flag is tested first because GetTimeRemaining asserts that a scuttle is running.
    if (!m_IsScuttled || GetTimeRemaining() > 0.0f)
    {
        return;
    }
    // Cleared before anything else so that the ending runs once. A killed entity stays in the
    // galaxy for a while and a planet stays for good, and either may be updated again.
    m_IsScuttled = false;
    Entity& entity = *GetOwner();
    Galaxy* const pGalaxy = entity.GetGalaxy();
    // This branch comes first, so whatever has an IDamage ends by being killed, whatever its kind.
    // It is also the only branch that refunds.
    if (IDamage* const pDamage = entity.GetIDamagePtr())
    {
        const Price price = GetScuttlePrice();
        // Also settles the argument to Kill, which is false only when the fraction is exactly 0,
        // that is, when nothing has been built yet.
        const float fraction = GetConstructionFraction();
        if (IPlayer* pPlayer = GetScuttleOwnerPlayer(entity))
        {
            pPlayer->RefundPrice(&entity, price, fraction);
        }
        // The damage system takes the dead entity out of the galaxy at its own step.
        pDamage->Kill(fraction != 0.0f);
        return;
    }
    if (entity.GetIPlanetPtr() != nullptr)
    {
        if (IPlayerOwned* pOwned = entity.GetIPlayerOwnedPtr())
        {
            // An index of -1 means no owner: the planet itself remains and is merely given up.
            pOwned->SetPlayerIndex(-1, false);
        }
        return;
    }
    if (pGalaxy != nullptr)
    {
        // This must stay the last step, as the entity, and this interface with it, may not outlive
        // the call.
        pGalaxy->ReleaseEntity(&entity);
    }
}

Price IScuttle::GetScuttlePrice() const
{
    const Entity& entity = *GetOwner();
    if (const ICapitalShip* pShip = entity.GetICapitalShipPtr())
    {
        // Ships count at their plain base price; the cost research below is applied to modules
        // alone.
        return pShip->GetDefinition().basePrice;
    }
    if (const IFrigate* pFrigate = entity.GetIFrigatePtr())
    {
        return pFrigate->GetDefinition().basePrice;
    }
    if (const IPlanetModule* pModule = entity.GetIPlanetModulePtr())
    {
        Entity* const pPlanet = pModule->GetPlanet();
        const IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
        // One purchase may spawn several modules, so each is worth its part: a price of 500 with a
        // count of 5 gives 100. Taking at least 1 keeps the division below from zero.
        const int spawnCount = pModule->GetDefinition().spawnCount > 0 ? pModule->GetDefinition().spawnCount : 1;
        // The planet is asked for its price of this type when there is one; a module without a
        // planet prices itself.
        Price price = pIPlanet != nullptr ? pIPlanet->modules.GetModulePrice(entity.GetEntityDef()->GetName())
                                          : pModule->GetPrice(entity.GetGalaxy());
        price = Price(price, 1.0f / static_cast<float>(spawnCount));
        const int planetOwnerIndex = pPlanet != nullptr ? IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet) : -1;
        // The research discount applies when the module and its planet have the same owner. The
        // test for -1 keeps two unowned entities from passing as a match.
        if (planetOwnerIndex != -1 && planetOwnerIndex == IPlayerOwned::GetEntityPlayerOwnerIndex(&entity))
        {
            if (const IPlayer* pPlayer = PlanetContext::GetPlayer(entity, planetOwnerIndex))
            {
                price = ApplyCostResearch(price, *pPlayer);
            }
        }
        return price;
    }
    if (const IStarBase* pStarBase = entity.GetIStarBasePtr())
    {
        return pStarBase->GetTotalPrice();
    }
    if (const ISpaceMine* pMine = entity.GetISpaceMinePtr())
    {
        return pMine->GetSpaceMineDefinition() != nullptr ? pMine->GetSpaceMineDefinition()->scuttleValue : Price();
    }
    // Squads and planets give nothing back.
    return Price();
}

float IScuttle::GetConstructionFraction() const
{
    const IBuildOverTime* const pBuild = GetOwner()->GetIBuildOverTimePtr();
    // An entity that is not built over time counts as complete.
    return pBuild != nullptr ? pBuild->GetConstructionPerc() : 1.0f;
}

Price IScuttle::GetRefundValue() const
{
    const Entity& entity = *GetOwner();
    // What was summoned for a while was never bought, so it gives nothing back.
    const IPlayer* const pPlayer = GetScuttleOwnerPlayer(entity);
    const IDamage* const pDamage = entity.GetIDamagePtr();
    // Matches UpdateScuttle, which refunds only an owned entity with an IDamage.
    if (pDamage == nullptr || pDamage->HasExpiryTime() || pPlayer == nullptr)
    {
        return Price();
    }
    // Takes the same price and fraction as the refund in UpdateScuttle, but pays nothing out. A
    // change to either input there belongs here too.
    return pPlayer->GetRefund(&entity, GetScuttlePrice(), GetConstructionFraction());
}

// The duration is not in the archive: a loaded countdown takes up its timer again and ends by the
// definitions and research then in force.
void IScuttle::LoadScuttle(Archive& archive)
{
    archive.ReadBool(L"IsScuttled", m_IsScuttled);
    archive.ReadBlock(L"ScuttleTimer", m_ScuttleTimer);
}

void IScuttle::SaveScuttle(Archive& archive) const
{
    archive.WriteBool(L"IsScuttled", m_IsScuttled);
    archive.WriteBlock(L"ScuttleTimer", m_ScuttleTimer);
}

uint32_t IScuttle::GetScuttleCheckSum() const
{
    // The timer is summed even when no scuttle runs, so what an earlier, stopped one left in it
    // counts as well.
    return (CheckSum::FromBool(m_IsScuttled) + CheckSum::FromTimer(m_ScuttleTimer)).GetBits();
}

} // namespace Yarv
