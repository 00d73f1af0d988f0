// The part of IDamage around a hit and at death: under-attack notices, making the entity dead once
// with its statistics, bounty and experience, and salvage for the players at the gravity well.

#include "Engine/Debug/Report.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IExperience.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Galaxy/DamageSystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/Effect/ExplosionEffect.h"

#include <cmath>

namespace Yarv
{

namespace
{

// Two kinds of entity count as mines: those with the mine interface and planet modules whose role
// is SPACEMINE. MakeDead relies on this to choose which rule decides whether a death enters the
// statistics.
bool IsMineLike(const Entity& entity)
{
    return entity.GetISpaceMinePtr() != nullptr ||
           IPlanetModule::IsEntityOfRoleType(&entity, PlanetModuleRoleType::SPACEMINE);
}

// Squads count here, so they add to the fleet size and can raise the fleet notices. GiveSalvage is
// stricter and accepts capital ships and frigates only.
bool IsShipOrSquad(const Entity& entity)
{
    return entity.GetICapitalShipPtr() != nullptr || entity.GetIFrigatePtr() != nullptr ||
           entity.GetISquadPtr() != nullptr;
}

// How large the player's fleet at the well is, for the under-attack notice: 0 nothing worth
// reporting, 1 a few ships, 2 a fleet, 3 a large fleet.
int GetFleetSizeClass(const Entity* pWell, int playerIndex)
{
    // A missing well, or one that cannot have children, reads as an empty fleet.
    const IParent* pParent = pWell != nullptr ? pWell->GetIParentPtr() : nullptr;
    if (pParent == nullptr)
    {
        return 0;
    }
    int count = 0;
    for (auto it = pParent->GetChildren().Begin(); it != pParent->GetChildren().End(); ++it)
    {
        // An entity that has died can still be among the well's children until it is detached, so
        // the dead are left out of the count.
        if (IsShipOrSquad(**it) && IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == playerIndex &&
            !IDamage::IsEntityDead(*it))
        {
            ++count;
        }
    }
    // For example 3 ships give class 1, 4 to 9 give class 2 and 10 or more give class 3. The
    // notice for the player's own fleet needs class 1 or higher, the one for an ally's fleet needs
    // class 3.
    return count == 0 ? 0 : (count < 4 ? 1 : (count < 10 ? 2 : 3));
}

} // namespace

// With no dealer there is no bounty and no experience, and a mine that dies this way is not
// counted in the statistics either.
void IDamage::Kill(bool withDeathEffects)
{
    MakeDead(withDeathEffects, nullptr);
}

// The order of steps matters: the entity is marked dead first, then the type's own hook runs, then
// the kill is counted and paid, and only at the end is it released to leave the galaxy's systems.
// An owner outside any galaxy still dies and gets its hook, but nothing is counted or paid.
void IDamage::MakeDead(bool withDeathEffects, Entity* pDealer)
{
    // Keeps the payments to one per entity. Because the flag is raised before OnDeath runs, a hook
    // that calls Kill on the same entity also ends here.
    if (m_IsDead)
    {
        return;
    }
    Entity* pOwner = GetOwner();
    Galaxy* pGalaxy = pOwner->GetGalaxy();
    // Kept as a member because the death is played out in later ticks, long after this argument is
    // gone.
    m_ShouldPlayDeathEffects = withDeathEffects;
    m_IsDead = true;
    if (pGalaxy != nullptr)
    {
        pGalaxy->GetDamageSystem().AddDeadEntity(pOwner);
    }
    // The explosion is only asked for when effects are wanted, and a type without one answers
    // null, so both cases skip the start.
    if (ExplosionEffect* const pExplosion = withDeathEffects ? GetDeathExplosion() : nullptr)
    {
        pExplosion->Start();
    }
    OnDeath(pDealer);
    if (withDeathEffects && pGalaxy != nullptr)
    {
        // An example of the two rules: a mine with an expiry time that a dealer shoots is counted,
        // while a frigate with an expiry time is not, even when a dealer destroys it.
        const bool isMineLike = IsMineLike(*pOwner);
        // Self-destructing entities that are not mines, and mines nobody destroyed, count nothing.
        const bool isCounted = isMineLike ? pDealer != nullptr : !HasExpiryTime();
        if (isCounted)
        {
            PlayerStats::CountDestroyedEntity(pGalaxy->GetPlayerSystem(), *pOwner, pDealer);
        }
    }
    const int dealerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pDealer);
    // Unlike the statistics above, bounty and experience do not depend on death effects: a kill
    // without them is still paid as long as the dealer has an owning player.
    if (pDealer != nullptr && dealerIndex != -1 && pGalaxy != nullptr)
    {
        pGalaxy->GetPlayerSystem().PayBountyForKill(dealerIndex, *pOwner);
        AwardExperience(pDealer);
    }
    // Raised last because the bounty and experience steps above still read the owner's galaxy and
    // its parent well.
    m_GalaxyDetachFromDeadEntity = true;
}

// Splits the victim's worth evenly among the living entities at its well that can gain experience
// and whose owners are at peace with the dealer's player. The dealer gets no larger part than the
// others, and none at all if it is not at that well.
void IDamage::AwardExperience(Entity* pDealer)
{
    Entity* pOwner = GetOwner();
    const int dealerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pDealer);
    const IPlayer* pDealerPlayer = CombatRules::GetOwnerPlayer(pDealer);
    if (dealerIndex == -1 || pDealerPlayer == nullptr)
    {
        return;
    }
    const float experience = GetExperiencePointsForDestroying();
    ASSERT_TEXT(experience >= 0.0f, L"experience >= 0.f");
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
    // Destroying something that belongs to a player at peace with the dealer's earns nothing. This
    // test also keeps the victim's own side out of the receivers, which the assertion in the
    // paying loop depends on.
    if (!IsPayable(experience) || pDealerPlayer->IsAtPeaceWith(ownerIndex))
    {
        return;
    }
    const IChild* pChild = pOwner->GetIChildPtr();
    const Entity* pParent = pChild != nullptr ? pChild->GetParent() : nullptr;
    const IParent* pWell = pParent != nullptr ? pParent->GetIParentPtr() : nullptr;
    if (pWell == nullptr)
    {
        return;
    }
    // The dealer's own side and its allies at the well share it.
    EntityList receivers;
    for (auto it = pWell->GetChildren().Begin(); it != pWell->GetChildren().End(); ++it)
    {
        Entity* pCandidate = *it;
        if (pCandidate->GetIExperiencePtr() != nullptr && !IsEntityDead(pCandidate) &&
            pDealerPlayer->IsAtPeaceWith(IPlayerOwned::GetEntityPlayerOwnerIndex(pCandidate)))
        {
            // Receivers are gathered before anything is paid, since the size of a share depends on
            // how many there are.
            receivers.PushBack(pCandidate);
        }
    }
    // Also protects the division below from a count of zero.
    if (receivers.Size() == 0)
    {
        return;
    }
    // For example 300 experience among 4 receivers is 75 each. A receiver whose research
    // multiplier is 1.2 then gains 90 while the others keep 75, so the total paid can exceed the
    // victim's worth.
    const float share = experience / static_cast<float>(receivers.Size());
    for (auto it = receivers.Begin(); it != receivers.End(); ++it)
    {
        Entity* pReceiver = *it;
        ASSERT_TEXT(IPlayerOwned::GetEntityPlayerOwnerIndex(pReceiver) != ownerIndex,
                    L"receiver->GetIPlayerOwnedPtr()->GetPlayerIndex() != deadOwnerIndex");
        const float amount =
            CombatRules::GetResearchMultiplier(pReceiver, ResearchFloatModifierType::ExperienceAwardedAdjustment) *
            share;
        if (IsPayable(amount))
        {
            pReceiver->GetIExperiencePtr()->AddExperience(amount);
        }
    }
}

bool IDamage::IsPayable(float amount)
{
    // The comparison already refuses zero, negative amounts and NaN; the finite test is what stops
    // positive infinity.
    return std::isfinite(amount) && amount > 0.0f;
}

// Must run while the owner is still attached to its gravity well and galaxy, since without either
// it returns and pays nothing. For each player it searches the well's children for one ship that
// qualifies.
void IDamage::GiveSalvage(const Price& price, float scale)
{
    Entity* pOwner = GetOwner();
    const IChild* pChild = pOwner->GetIChildPtr();
    Entity* pParent = pChild != nullptr ? pChild->GetParent() : nullptr;
    Galaxy* pGalaxy = pOwner->GetGalaxy();
    if (pParent == nullptr || pGalaxy == nullptr)
    {
        return;
    }
    ASSERT_TEXT(pParent->GetIOrbitBodyPtr() != nullptr, L"parent->GetIOrbitBodyPtr() != NULL");
    const IParent* pWell = pParent->GetIParentPtr();
    if (pParent->GetIOrbitBodyPtr() == nullptr || pWell == nullptr)
    {
        return;
    }
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
    PlayerSystem& players = pGalaxy->GetPlayerSystem();
    for (int playerIndex = 0; playerIndex < PlayerSystem::NORMAL_PLAYER_COUNT; ++playerIndex)
    {
        Entity* pPlayerEntity = players.GetNormalPlayer(playerIndex);
        if (playerIndex == ownerIndex || pPlayerEntity == nullptr)
        {
            continue;
        }
        IPlayer& player = *pPlayerEntity->GetIPlayerPtr();
        for (auto it = pWell->GetChildren().Begin(); it != pWell->GetChildren().End(); ++it)
        {
            const Entity* pCandidate = *it;
            const bool isShip = pCandidate->GetICapitalShipPtr() != nullptr || pCandidate->GetIFrigatePtr() != nullptr;
            if (!isShip || IsEntityDead(pCandidate) ||
                IPlayerOwned::GetEntityPlayerOwnerIndex(pCandidate) != playerIndex)
            {
                continue;
            }
            // For example a scale of 0.5 and a modifier of 0.2 give 0.1, so a price of 400 yields
            // 40. A player whose modifier is 0 ends up with amounts of 0, which IsPayable refuses.
            const float percent =
                scale * player.GetResearchFloatModifier(ResearchFloatModifierType::SalvageWreckagePercent);
            for (int type = 0; type < ResourceType::Count; ++type)
            {
                const ResourceType::Enum resource = static_cast<ResourceType::Enum>(type);
                const float amount = price.GetAmount(resource) * percent;
                // Data may give a price or percentage that no stock should take.
                if (IsPayable(amount))
                {
                    player.AddResource(resource, amount, ResourceChangeContext::GainedFromSalvage);
                }
            }
            // One qualifying ship is enough. Without this break the player would be paid again for
            // each further ship at the well.
            break;
        }
    }
}

// Handles what a kill means for diplomacy and quests. A dealer without an owning player ends it at
// once, so quests do not hear of such a kill.
void IDamage::OnKilledByDealer(Entity* pDealer)
{
    const int dealerOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(pDealer);
    if (dealerOwner == -1)
    {
        return;
    }
    Entity* const pVictim = GetOwner();
    // Stays -1 for a victim whose death is held against nobody, such as a scout frigate. Damage to
    // a scout is still recorded, because RecordDamageAgainstDealer makes no exception for that
    // role.
    int eventCode = -1;
    if (pVictim->GetICapitalShipPtr() != nullptr)
    {
        eventCode = 6;
    }
    else if (pVictim->GetIFrigatePtr() != nullptr && !IFrigate::IsFrigateWithRole(pVictim, FrigateRoleType::Scout))
    {
        eventCode = 5;
    }
    else if (pVictim->GetIPlanetModulePtr() != nullptr)
    {
        eventCode = 4;
    }
    IPlayer* const pVictimOwner = CombatRules::GetOwnerPlayer(pVictim);
    const Entity* const pWell = IChild::GetEntityOrbitBody(pVictim);
    // A kill in the killer's own well is defence and is held against nobody.
    if (eventCode != -1 && pVictimOwner != nullptr && pVictimOwner->GetIndex() != dealerOwner &&
        IPlayerOwned::GetEntityPlayerOwnerIndex(pWell) != dealerOwner)
    {
        RecordKillAgainstDealer(*pVictimOwner, dealerOwner, eventCode);
    }
    // Every player's quests hear of the kill.
    if (Galaxy* const pGalaxy = pVictim->GetGalaxy())
    {
        // Kept apart from the diplomacy test, so kills of scouts, of ownerless victims and in the
        // killer's own well are reported too.
        pGalaxy->GetPlayerSystem().OnEntityKilled(IPlayerOwned::GetEntityPlayerOwnerIndex(pDealer), *pVictim);
    }
}

void IDamage::RecordKillAgainstDealer(IPlayer& victimOwner, int dealerIndex, int eventCode)
{
    // One amount serves the victim's owner and the other players alike. With an event change of
    // -10 and a ratio of 0.5, each of them changes by -5.
    const float amount =
        PlayerDiplomacyAI::GetEventRelationshipChange(eventCode) * PlayerDiplomacyAI::GetDef().killEnemiesRatio;
    const int victimIndex = victimOwner.GetIndex();
    // A cease fire between the two forgives the kill.
    if (!victimOwner.HasMutualAllianceType(dealerIndex, AllianceType::CeaseFire))
    {
        victimOwner.GetDiplomacyAI().ChangeRelationship(dealerIndex, RelationshipChangeType::MilitaryAction, amount);
    }
    // A cease fire between victim and killer spares the killer only the victim's own reaction; the
    // other players below are still considered.
    PlayerSystem* const pPlayers = victimOwner.GetPlayerSystem();
    if (pPlayers == nullptr || !PlayerSystem::IsNormalPlayerIndex(victimIndex) ||
        !PlayerSystem::IsNormalPlayerIndex(dealerIndex))
    {
        return;
    }
    // Between players, the others who hold no cease fire towards the victim's owner think worse of
    // the killer too, as they do of damage short of a kill.
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        Entity* const pOtherEntity = pPlayers->GetAnyPlayer(i);
        IPlayer* const pOther = pOtherEntity != nullptr ? pOtherEntity->GetIPlayerPtr() : nullptr;
        if (i == victimIndex || i == dealerIndex || pOther == nullptr || !pOther->IsInPlay() ||
            pOther->HasAllianceTypeWith(victimIndex, AllianceType::CeaseFire))
        {
            continue;
        }
        pOther->GetDiplomacyAI().ChangeRelationship(dealerIndex, RelationshipChangeType::MilitaryAction, amount);
    }
}

// Raises notices for the local player, then records the damage for diplomacy. An owner outside a
// galaxy or without a player does neither.
void IDamage::RaiseUnderAttackNotifications(Entity* pDealer)
{
    Entity* pOwner = GetOwner();
    Galaxy* pGalaxy = pOwner->GetGalaxy();
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
    if (pGalaxy == nullptr || ownerIndex == -1)
    {
        return;
    }
    PlayerSystem& players = pGalaxy->GetPlayerSystem();
    const int localIndex = players.GetActivePlayerIndex();
    const Entity* pLocal = localIndex != -1 ? players.GetAnyPlayer(localIndex) : nullptr;
    const IPlayer* pLocalPlayer = pLocal != nullptr ? pLocal->GetIPlayerPtr() : nullptr;
    if (pLocalPlayer != nullptr)
    {
        const bool isOwn = ownerIndex == localIndex;
        // An ally's entity must also be detected by the local player, so an attack that player
        // cannot see raises no notice.
        const bool isAllied =
            !isOwn && pLocalPlayer->IsAtPeaceWith(ownerIndex) && pLocalPlayer->IsEntityDetected(*pOwner);
        const IPlanetModule* pModule = pOwner->GetIPlanetModulePtr();
        // A module without a planet has no name to report and falls through to the ship test.
        if (pModule != nullptr && pModule->GetPlanet() != nullptr)
        {
            const wchar_t* const planetName = GameEventText::EntityName(pModule->GetPlanet());
            if (isOwn)
            {
                players.RaiseGameEvent(GameEvent(
                    GameEventType::PlayerPlanetUnderAttack,
                    GameEventText::Format(L"IDS_GAMEMESSAGE_PLAYERPLANETUNDERATTACK", planetName).GetText(), pOwner));
            }
            else if (isAllied)
            {
                players.RaiseGameEvent(GameEvent(
                    GameEventType::AllyPlanetUnderAttack,
                    GameEventText::Format(L"IDS_GAMEMESSAGE_ALLYPLANETUNDERATTACK", planetName).GetText(), pOwner));
                PlayerDiplomacyAI::SendTaunt(ownerIndex, TauntType::AllyPlanetUnderAttack, planetName, players);
            }
        }
        else if (IsShipOrSquad(*pOwner))
        {
            const Entity* pWell = IChild::GetEntityOrbitBody(pOwner);
            // Measures the owner's whole fleet at the well, not just the unit that was hit, so one
            // damaged frigate among ten ships reports as class 3.
            const int sizeClass = pWell != nullptr ? GetFleetSizeClass(pWell, ownerIndex) : 0;
            const bool isCargoShip = CombatRules::IsCargoShip(pOwner);
            // The notice names the attacked fleet the way the event system sizes it up.
            const GameEventSystem* const pEvents = players.GetGameEventSystem();
            const wchar_t* const fleetText =
                pEvents != nullptr && pWell != nullptr
                    ? GameEventSystem::GetFleetTypeText(pEvents->ClassifyFleet(const_cast<Entity*>(pWell), ownerIndex))
                    : nullptr;
            if (pWell != nullptr && isOwn && sizeClass > 0 && !isCargoShip)
            {
                players.RaiseGameEvent(GameEvent(GameEventType::PlayerUnitUnderAttack,
                                                 GameEventText::Format(L"IDS_GAMEMESSAGE_PLAYERFLEETUNDERATTACK",
                                                                       fleetText != nullptr ? fleetText : L"")
                                                     .GetText(),
                                                 pOwner));
            }
            else if (pWell != nullptr && isAllied && sizeClass > 2 &&
                     pLocalPlayer->HasAllianceTypeWith(ownerIndex, AllianceType::PeaceTreaty))
            {
                // Being at peace is not enough here: the ally must also hold a peace treaty and
                // have at least ten living ships or squads at the well.
                players.RaiseGameEvent(GameEvent(GameEventType::AllyUnitUnderAttack,
                                                 GameEventText::Format(L"IDS_GAMEMESSAGE_ALLYUNITUNDERATTACK",
                                                                       fleetText != nullptr ? fleetText : L"")
                                                     .GetText(),
                                                 pOwner));
            }
        }
        // Tested separately from the notices above, so one hit on a capital ship can raise the
        // fleet notice and both warnings. Nothing here remembers an earlier warning; each call
        // that finds the condition true raises it again.
        if (isOwn && pOwner->GetICapitalShipPtr() != nullptr)
        {
            if (GetShieldPercentage() <= 0.0f)
            {
                players.RaiseGameEvent(GameEvent(GameEventType::PlayerCapitalShipShieldsDown,
                                                 GameEventText::Lookup(L"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPSHIELDSDOWN"),
                                                 pOwner));
            }
            // Exactly half counts: 1000 of 2000 hull points raises the warning.
            if (GetHullPercentage() <= 0.5f)
            {
                players.RaiseGameEvent(
                    GameEvent(GameEventType::PlayerCapitalShipHullSeverelyDamaged,
                              GameEventText::Lookup(L"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPHULLSEVERELYDAMAGED"), pOwner));
            }
        }
    }
    // Stands outside the local player's branch because relationships must change whether or not
    // there is a local player to notify.
    RecordDamageAgainstDealer(players, pDealer);
}

void IDamage::RecordDamageAgainstDealer(PlayerSystem& players, Entity* pDealer)
{
    Entity* const pVictim = GetOwner();
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pVictim);
    const int dealerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pDealer);
    int eventCode = -1;
    if (pVictim->GetICapitalShipPtr() != nullptr)
    {
        eventCode = 2;
    }
    else if (pVictim->GetIFrigatePtr() != nullptr)
    {
        eventCode = 1;
    }
    else if (pVictim->GetIPlanetModulePtr() != nullptr)
    {
        eventCode = 0;
    }
    IPlayer* const pVictimOwner = CombatRules::GetOwnerPlayer(pVictim);
    // Damage dealt in the dealer's own well is defence and is held against nobody.
    if (eventCode == -1 || pVictimOwner == nullptr || dealerIndex == -1 || dealerIndex == ownerIndex ||
        IPlayerOwned::GetEntityPlayerOwnerIndex(IChild::GetEntityOrbitBody(pVictim)) == dealerIndex)
    {
        return;
    }
    const float amount = PlayerDiplomacyAI::GetEventRelationshipChange(eventCode);
    // The victim's owner takes the full event value, and does so before the test for normal
    // players, which limits only the reaction of the others.
    pVictimOwner->GetDiplomacyAI().ChangeRelationship(dealerIndex, RelationshipChangeType::MilitaryAction, amount);
    if (!PlayerSystem::IsNormalPlayerIndex(ownerIndex) || !PlayerSystem::IsNormalPlayerIndex(dealerIndex))
    {
        return;
    }
    // The victim's friends take it amiss too, by their share of a kill's weight.
    const float othersAmount = amount * PlayerDiplomacyAI::GetDef().killEnemiesRatio;
    // With an event value of -4 and a ratio of 0.5, the victim's owner changes by -4 and each
    // other player that passes the tests by -2.
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        Entity* const pOtherEntity = players.GetAnyPlayer(i);
        IPlayer* const pOther = pOtherEntity != nullptr ? pOtherEntity->GetIPlayerPtr() : nullptr;
        if (i == ownerIndex || i == dealerIndex || pOther == nullptr || !pOther->IsInPlay() ||
            pOther->HasAllianceTypeWith(ownerIndex, AllianceType::CeaseFire))
        {
            continue;
        }
        pOther->GetDiplomacyAI().ChangeRelationship(dealerIndex, RelationshipChangeType::MilitaryAction, othersAmount);
    }
}

} // namespace Yarv
