/*
 * Answers questions about a planet or other entity by fetching the part that knows and falling
 * back to a neutral value when that part is absent, so callers need no null tests of their own.
 * Player lookups lead from the entity to its galaxy and that galaxy's player system, and the owner
 * queries, statistics and ally test build on them. Notices are dropped unless they concern the
 * local player. Two pieces of state are shared by the whole process: the list of developer
 * switches and the replaceable source of player views.
 */
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"

#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Yarv::PlanetContext
{

namespace
{

// The modifier kind of a name, as StringToEnum finds it (the first kind of that name), through a
// table of the names built once: ship physics asks by name for every ship on every step. A name of
// no kind goes to StringToEnum, which reports it.
template <typename E>
E FindPlanetContextModifierType(const wchar_t* name, int count, const wchar_t* (*getName)(E))
{
    // Built on the first call for each enum type, from that call's count and getName; later calls
    // for the type reuse it whatever they pass. The keys are views, so the strings getName returns
    // must live as long as the program.
    static const std::unordered_map<std::wstring_view, E> kinds = [count, getName]
    {
        std::unordered_map<std::wstring_view, E> table;
        for (int i = 0; i < count; ++i)
        {
            if (const wchar_t* kindName = getName(static_cast<E>(i)))
            {
                // emplace leaves an existing key alone, which is what keeps the first kind when
                // two share a name.
                table.emplace(kindName, static_cast<E>(i));
            }
        }
        return table;
    }();
    const auto found = kinds.find(name);
    // A miss is not remembered, so an unknown name takes the slower StringToEnum path on every
    // call.
    return found != kinds.end() ? found->second : StringToEnum(name, count, getName);
}

} // namespace

int GetOwnerIndex(const Entity& planet)
{
    const IPlayerOwned* pOwned = planet.GetIPlayerOwnedPtr();
    return pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
}

// The range is checked before the player system is asked: with 10 players, 0 to 9 are looked up,
// and -1 or 10 give null. Passing an owner index straight in is therefore fine for an unowned
// planet.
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

namespace
{

// The names of the developer switches now on; almost always none, which is all most reads ask.
std::vector<std::wstring>& DeveloperTogglesOn()
{
    static std::vector<std::wstring> names;
    return names;
}

} // namespace

// The comparison is by text and case-sensitive, so a name must be spelled exactly as it was when
// switched on.
bool IsDeveloperToggleOn(const wchar_t* name)
{
    const std::vector<std::wstring>& names = DeveloperTogglesOn();
    return !names.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

// This is the live list, not a copy: calling SetDeveloperToggle while iterating over it can
// invalidate the iterators.
const std::vector<std::wstring>& GetDeveloperTogglesOn()
{
    return DeveloperTogglesOn();
}

// A name is added only if absent, so turning a switch on twice still takes one call to turn it
// off. Erasing keeps the order of the rest.
void SetDeveloperToggle(const wchar_t* name, bool isOn)
{
    std::vector<std::wstring>& names = DeveloperTogglesOn();
    const auto it = std::find(names.begin(), names.end(), name);
    if (isOn && it == names.end())
    {
        names.emplace_back(name);
    }
    else if (!isOn && it != names.end())
    {
        names.erase(it);
    }
}

float GetOwnerResearchModifier(const Entity& planet, ResearchFloatModifierType::Enum type)
{
    const IPlayer* pOwner = GetOwnerPlayer(planet);
    return pOwner != nullptr ? pOwner->GetResearchFloatModifier(type) : 0.0f;
}

// The name is looked up even when the entity has no buff part, so an unknown name is reported
// either way. 0 is the fallback because the total is a sum.
float GetBuffFloatModifierTotal(const Entity& planet, const wchar_t* modifierName)
{
    const IBuffContainer* pBuffs = planet.GetIBuffContainerPtr();
    const BuffEntityModifierType::Enum type =
        FindPlanetContextModifierType(modifierName, BuffEntityModifierType::Count, &BuffEntityModifierType::ToString);
    return pBuffs != nullptr && type != BuffEntityModifierType::Invalid ? pBuffs->GetFloatModifierTotal(type) : 0.0f;
}

bool GetBuffBoolModifier(const Entity& planet, const wchar_t* modifierName)
{
    const IBuffContainer* pBuffs = planet.GetIBuffContainerPtr();
    const BuffEntityBoolModifierType::Enum type = FindPlanetContextModifierType(
        modifierName, BuffEntityBoolModifierType::Count, &BuffEntityBoolModifierType::ToString);
    return pBuffs != nullptr && type != BuffEntityBoolModifierType::Invalid && pBuffs->GetBoolModifier(type);
}

float GetPlanetBonusFloatSum(const Entity& planet, PlanetBonusFloatType::Enum type)
{
    const IPlanet* pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? pPlanet->bonuses.GetFloatBonusSum(type) : 0.0f;
}

int GetPlanetBonusIntSum(const Entity& planet, PlanetBonusIntType::Enum type)
{
    const IPlanet* pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? pPlanet->bonuses.GetIntBonusSum(type) : 0;
}

// Without a planet part the answer is 1, not the 0 of the sums above, because callers multiply by
// it and 0 would wipe out their value.
float GetPlanetBonusMultiplier(const Entity& planet, PlanetBonusFloatType::Enum type)
{
    const IPlanet* pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? pPlanet->bonuses.GetMultiplier(type) : 1.0f;
}

// The text is formatted before the overload below decides whether the event is for the local
// player, so the formatting is spent even on events that are dropped.
void RaiseGameEvent(const Entity& entity, int playerIndex, GameEventType::Enum type, const wchar_t* textID)
{
    RaiseGameEvent(entity, playerIndex,
                   GameEvent(type, GameEventText::Format(textID, GameEventText::EntityName(&entity)).GetText()));
}

void RaiseFocusedGameEvent(Entity& entity, int playerIndex, GameEventType::Enum type, const wchar_t* textID)
{
    RaiseGameEvent(
        entity, playerIndex,
        GameEvent(type, GameEventText::Format(textID, GameEventText::EntityName(&entity)).GetText(), &entity));
}

void RaiseGameEvent(const Entity& entity, int playerIndex, const GameEvent& event)
{
    const Galaxy* pGalaxy = entity.GetGalaxy();
    // -1 needs its own test: on a machine with no local player the active index is -1 too, and an
    // event for nobody would otherwise pass the comparison.
    if (pGalaxy == nullptr || playerIndex == -1 || pGalaxy->GetPlayerSystem().GetActivePlayerIndex() != playerIndex)
    {
        return;
    }
    pGalaxy->GetPlayerSystem().RaiseGameEvent(event);
}

void PostNotice(const Entity& entity, const wchar_t* text)
{
    const Galaxy* const pGalaxy = entity.GetGalaxy();
    Game* const pGame = pGalaxy != nullptr ? pGalaxy->GetGame() : nullptr;
    if (pGame != nullptr && pGame->IsSimulationStarted())
    {
        pGame->PostNotice(text);
    }
}

bool IsNoticedAlly(const Entity& entity, int activeIndex, int otherIndex)
{
    const IPlayer* const pActive = GetPlayer(entity, activeIndex);
    // The null test has to come first, as the later ones call through pActive. The index tests
    // then keep -1 and the player itself away from the diplomacy queries.
    if (pActive == nullptr || otherIndex == -1 || otherIndex == activeIndex || !pActive->IsAtPeaceWith(otherIndex) ||
        !pActive->HasMutualAllianceType(otherIndex, AllianceType::PeaceTreaty))
    {
        return false;
    }
    return pActive->IsEntityDetected(entity);
}

// Only the player index is checked here; statIndex is handed on as it comes, so it must be one of
// the PlayerStats indices.
void AddToMiscStat(const Entity& planet, int playerIndex, int statIndex, float amount)
{
    if (IPlayer* pPlayer = GetPlayer(planet, playerIndex))
    {
        pPlayer->GetPlayerStats().AddToMiscStat(statIndex, amount);
    }
}

// The planet part is asked first, so an entity that has both parts answers with its planet basis.
// One with neither gets a default-constructed basis, which a caller cannot tell from a real one.
GalaxyBasis GetBasis(const Entity& entity)
{
    if (const IPlanet* pPlanet = entity.GetIPlanetPtr())
    {
        return pPlanet->GetPlanetBasis();
    }
    const ISpatial* pSpatial = entity.GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialBasis() : GalaxyBasis();
}

// An entity without a modification part is left as it is, and the caller is not told.
void SetBasis(Entity& entity, const GalaxyBasis& basis)
{
    if (ISpatialModification* const pModification = entity.GetISpatialModificationPtr())
    {
        pModification->SetSpatialBasis(basis);
    }
}

float GetSpatialRadius(const Entity& entity)
{
    if (const IPlanet* pPlanet = entity.GetIPlanetPtr())
    {
        return pPlanet->GetPlanetRadius();
    }
    const ISpatial* pSpatial = entity.GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f;
}

float GetHyperspaceExitRadius(const Entity& well)
{
    const IOrbitBody* pWell = well.GetIOrbitBodyPtr();
    return pWell != nullptr ? pWell->GetHyperspaceExitRadius() : 0.0f;
}

// Both outputs are written in every case, so callers need not initialise them; an entity that is
// no resource asteroid gives 0 for both.
void GetAsteroidPlacementOffsets(const Entity& asteroid, float& nearOffset, float& farOffset)
{
    const IResourceAsteroid* pAsteroid = asteroid.GetIResourceAsteroidPtr();
    nearOffset = pAsteroid != nullptr ? pAsteroid->GetDefinition().nearPlacementDistOffset : 0.0f;
    farOffset = pAsteroid != nullptr ? pAsteroid->GetDefinition().farPlacementDistOffset : 0.0f;
}

float GetCultureValue(const Entity& well, int playerIndex)
{
    const IOrbitBody* pWell = well.GetIOrbitBodyPtr();
    return pWell != nullptr ? pWell->GetCultureInfo().GetPlayerCultureBalance(playerIndex) : 0.0f;
}

namespace
{

// The player's star bases at the well, in the well's list order.
template <typename Visit>
void ForEachPlayerStarBaseAtWell(const Entity& well, int playerIndex, Visit visit)
{
    const IParent* const pWell = well.GetIParentPtr();
    // Refusing -1 here keeps a query for no player from matching a star base whose owner index is
    // also -1.
    if (pWell == nullptr || playerIndex == -1)
    {
        return;
    }
    const EntityList& starBases = pWell->GetStarBases();
    for (EntityList::ConstIterator i = starBases.Begin(); i != starBases.End(); ++i)
    {
        const IStarBase* const pStarBase = (*i)->GetIStarBasePtr();
        if (pStarBase != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex)
        {
            // The visitor runs while the well's list is being walked, so it must not add or remove
            // star bases.
            visit(*pStarBase);
        }
    }
}

} // namespace

bool HasStarBaseBoolProperty(const Entity& well, int playerIndex, const wchar_t* propertyName)
{
    const StarBaseUpgradeBoolPropertyType::Enum type =
        StringToEnum(propertyName, StarBaseUpgradeBoolPropertyType::Count, &StarBaseUpgradeBoolPropertyType::ToString);
    bool hasProperty = false;
    // Every star base of the player is still visited after a hit, but the short circuit stops
    // further ones from being asked.
    ForEachPlayerStarBaseAtWell(well, playerIndex,
                                [&](const IStarBase& starBase)
                                { hasProperty = hasProperty || starBase.HasUpgradeBoolProperty(type); });
    return hasProperty;
}

float GetStarBaseFloatPropertySum(const Entity& well, int playerIndex, const wchar_t* propertyName)
{
    const StarBaseUpgradePropertyType::Enum type =
        StringToEnum(propertyName, StarBaseUpgradePropertyType::Count, &StarBaseUpgradePropertyType::ToString);
    float sum = 0.0f;
    // Values add up across star bases: two that give 10 and 15 yield 25, and a player with none
    // there gets 0.
    ForEachPlayerStarBaseAtWell(
        well, playerIndex, [&](const IStarBase& starBase) { sum += starBase.GetUpgradePropertyValue(type, false); });
    return sum;
}

namespace
{
PlayerWellViewSource s_PlayerViewSource = nullptr;
}

PlayerWellView GetPlayerView(const Entity& well, int playerIndex)
{
    // A source that is set replaces the lookup entirely; the well's own records are not consulted,
    // even as a fallback.
    if (s_PlayerViewSource != nullptr)
    {
        return s_PlayerViewSource(well, playerIndex);
    }
    PlayerWellView view;
    const IOrbitBody* pWell = well.GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* pInfo = pWell != nullptr ? pWell->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    if (pInfo == nullptr)
    {
        // A player without a record of the well (a faction, a well outside the galaxy) knows nothing.
        view.isExplored = false;
        // The view's defaults are explored and detected, so both flags have to be cleared by hand
        // here. The owner and enemy count already start at -1 and 0, which suit a player who knows
        // nothing.
        view.isDetected = false;
        return view;
    }
    view.isExplored = pInfo->IsExplored();
    view.isDetected = pInfo->IsDetected();
    view.lastDetectedOwnerIndex = pInfo->GetLastDetectedPlayerOwnerIndex();
    view.attackableEnemyChildren = pInfo->GetAttackableEnemyChildren().Size();
    return view;
}

// The source applies to every well until it is replaced; passing null brings back the wells' own
// records.
void SetPlayerViewSource(PlayerWellViewSource source)
{
    s_PlayerViewSource = source;
}

} // namespace Yarv::PlanetContext
