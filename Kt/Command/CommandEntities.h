#pragma once

namespace Yarv
{

class Command;
class Entity;
class EntityDefName;
class Galaxy;
class IPlayer;
class PlayerDefEntities;

// The entities a command names, as the command may act on them. A command acts only for its
// stamped sender: an entity of another owner is skipped with one log line, whatever the payload
// claims, so that no peer can order another player's units.
namespace CommandEntities
{

// The live entity of the id when the command's sender owns it; null for an id that names nothing
// (a released entity included, silently), for a dying one (its explosion still playing, silently)
// and for another owner's entity (logged).
Entity* GetSenderOwnedEntity(Galaxy& galaxy, const Command& command, int entityID);
// Whether the sender owns the entity; logs the skip when it does not.
bool IsOwnedBySender(const Entity& entity, const Command& command);
// The player the payload names as the one who acts or pays, when it is the sender's own; null
// (logged) for another player, a player that does not exist, and a command with no sender.
IPlayer* GetSenderPlayer(Galaxy& galaxy, const Command& command, int claimedPlayerIndex);
// This machine's player, whose view a prediction changes; null without one. A prediction runs for
// this machine's own command, so what its payload names needs no check against a sender.
IPlayer* GetLocalPlayer(Galaxy& galaxy);
// Whether an amount a player sends to be paid or given is a finite number of zero or more and no
// more than a stock holds (PlayerEconomy::MAX_RESOURCE_AMOUNT); logs the drop when it is not.
bool IsPayableAmount(const Command& command, float amount);
// Whether a signed change a player sends is a finite number no larger either way than a stock
// holds; logs the drop when it is not.
bool IsBoundedAmount(const Command& command, float amount);
// Whether the sender's race lists the type it names among what it may build (the test is one of
// PlayerDefEntities' buildable checks); logs the drop when it does not. A type of another race would
// be priced and built from its own definition, for the sender, at the sender's planet.
using RaceBuildableTest = bool (PlayerDefEntities::*)(const EntityDefName& type) const;
bool IsBuildableBySenderRace(const IPlayer& sender, const Command& command, RaceBuildableTest isBuildable,
                             const EntityDefName& type);

} // namespace CommandEntities

} // namespace Yarv
