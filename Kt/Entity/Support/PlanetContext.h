#pragma once

#include "Kt/Core/GameEventType.h"
#include "Kt/Entity/Support/PlanetBonusType.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <string>
#include <vector>

namespace Yarv
{

class Entity;
class GalaxyBasis;
class GameEvent;
class Galaxy;
class IPlayer;

// What the planet records ask of the world around a planet: its owner, the players of its galaxy,
// the game time, and the modifiers that research, buffs and planet bonuses put on its values.
// Kept in one place so that the records stay free of the galaxy's headers.
namespace PlanetContext
{

// The planet's owner index, -1 for none (and for an entity without an owner part).
int GetOwnerIndex(const Entity& planet);
// The player entity's player part of the index in the planet's galaxy; null for -1, an index
// outside the galaxy's players, or a planet outside any galaxy.
IPlayer* GetPlayer(const Entity& planet, int playerIndex);
IPlayer* GetOwnerPlayer(const Entity& planet);
// The player whose machine this is; -1 when there is none (a dedicated host, a test).
int GetActivePlayerIndex(const Entity& planet);
float GetNow();
// A developer menu switch by its menu name ("Instant Build Times", "Max Planet Population").
bool IsDeveloperToggleOn(const wchar_t* name);
// The developer menu's switches turn themselves on and off here, by their menu names.
void SetDeveloperToggle(const wchar_t* name, bool isOn);
// The names of the switches on, in the order they were turned on.
const std::vector<std::wstring>& GetDeveloperTogglesOn();

// The owner's research float modifier, 0 for an unowned planet.
float GetOwnerResearchModifier(const Entity& planet, ResearchFloatModifierType::Enum type);

// The planet's buff float modifier total and bool modifier of the named kind.
float GetBuffFloatModifierTotal(const Entity& planet, const wchar_t* modifierName);
bool GetBuffBoolModifier(const Entity& planet, const wchar_t* modifierName);

// The planet bonuses' float sum and integer sum of the named bonus, and the multiplier of a
// percentage bonus (1 + sum).
float GetPlanetBonusFloatSum(const Entity& planet, PlanetBonusFloatType::Enum type);
int GetPlanetBonusIntSum(const Entity& planet, PlanetBonusIntType::Enum type);
float GetPlanetBonusMultiplier(const Entity& planet, PlanetBonusFloatType::Enum type);

// A notice for the local player only (playerIndex must be the local player's), its text the string
// id's formatted with the entity's shown name.
void RaiseGameEvent(const Entity& entity, int playerIndex, GameEventType::Enum type, const wchar_t* textID);
// The same, with the entity as the event's focus.
void RaiseFocusedGameEvent(Entity& entity, int playerIndex, GameEventType::Enum type, const wchar_t* textID);
// The same for an event the caller built (its own arguments, focus or throttle entity).
void RaiseGameEvent(const Entity& entity, int playerIndex, const GameEvent& event);
// A short notice for the HUD of this machine (its chat list), once the game's simulation has
// started: the galaxy's generation posts none. Nowhere outside a game.
void PostNotice(const Entity& entity, const wchar_t* text);
// Whether the local player (activeIndex) counts the player (otherIndex) as an ally for its notices:
// another player at peace with it, both holding a peace treaty towards each other, whose entity the
// local player detects.
bool IsNoticedAlly(const Entity& entity, int activeIndex, int otherIndex);
// Adds to a player's misc statistic; -1 and unknown players are ignored.
void AddToMiscStat(const Entity& planet, int playerIndex, int statIndex, float amount);

// Placement: the planet's own frame and size come from the planet entity; other entities' from
// their spatial part.
GalaxyBasis GetBasis(const Entity& entity);
void SetBasis(Entity& entity, const GalaxyBasis& basis);
float GetSpatialRadius(const Entity& entity);
float GetHyperspaceExitRadius(const Entity& well);
void GetAsteroidPlacementOffsets(const Entity& asteroid, float& nearOffset, float& farOffset);

// The player's culture value at the well, in [-1, 1].
float GetCultureValue(const Entity& well, int playerIndex);
// Whether one of the player's star bases at the well has the upgrade property.
bool HasStarBaseBoolProperty(const Entity& well, int playerIndex, const wchar_t* propertyName);
float GetStarBaseFloatPropertySum(const Entity& well, int playerIndex, const wchar_t* propertyName);

// One player's last view of a gravity well: whether it was explored and is detected now, the
// owner it last saw and the attackable enemies it last saw there.
struct PlayerWellView
{
    bool isExplored = true;
    bool isDetected = true;
    int lastDetectedOwnerIndex = -1;
    int attackableEnemyChildren = 0;
};
using PlayerWellViewSource = PlayerWellView (*)(const Entity& well, int playerIndex);
PlayerWellView GetPlayerView(const Entity& well, int playerIndex);
// The views are the wells' own player records; a test may put a source of its own in their place.
void SetPlayerViewSource(PlayerWellViewSource source);

} // namespace PlanetContext

} // namespace Yarv
