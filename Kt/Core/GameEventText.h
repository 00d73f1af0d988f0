#pragma once

#include "Engine/String/String.h"
#include "Kt/Core/GameEvent.h"

namespace Yarv
{
class Entity;
class PlayerSystem;

// The texts of notices: a string id's text from the string table, formatted with the names and
// numbers of what the notice is about. Names from the simulation are string ids or literal names;
// they are shown in the language of this machine, which never feeds back into the simulation.
namespace GameEventText
{
// The table's text of the id; the id itself when no string table is loaded (a tool or a test
// without one), so that the notice still says which it is.
const wchar_t* Lookup(const wchar_t* stringID);
// A name from the simulation as shown: a string id's text, any other name as it stands; "" for null.
const wchar_t* Show(const wchar_t* name);
// The shown name of a player entity, and of any entity with a name (its IName); "" without one.
const wchar_t* PlayerName(const Entity* pPlayer);
const wchar_t* PlayerName(const PlayerSystem& players, int playerIndex);
const wchar_t* EntityName(const Entity* pEntity);

// The looked-up text of the id, formatted with the arguments in the order the text takes them. A
// text from data that asks for more arguments than it is given prints nothing for the missing ones.
template <typename... Arguments>
GameEvent::Text Format(const wchar_t* stringID, const Arguments&... arguments)
{
    GameEvent::Text text;
    String::Format(text.GetStringBuffer(), Lookup(stringID), arguments...);
    return text;
}
} // namespace GameEventText
} // namespace Yarv
