#pragma once

namespace Yarv
{

class Command;
class Entity;
class Galaxy;

// The entities a command names, as the command may act on them. A command acts only for its
// stamped sender: an entity of another owner is skipped with one log line, whatever the payload
// claims, so that no peer can order another player's units.
namespace CommandEntities
{

// The live entity of the id when the command's sender owns it; null for an id that names nothing
// (a released entity included, silently) and for another owner's entity (logged).
Entity* GetSenderOwnedEntity(Galaxy& galaxy, const Command& command, int entityID);
// Whether the sender owns the entity; logs the skip when it does not.
bool IsOwnedBySender(const Entity& entity, const Command& command);

} // namespace CommandEntities

} // namespace Yarv
