/*
 * Turns string ids, names and entities into text that a notice can print. The player and entity
 * lookups all end in Show, and a null pointer, a bad index or an entity without the needed
 * interface gives an empty string.
 */
#include "Kt/Core/GameEventText.h"

#include "Engine/String/StringSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

const wchar_t* GameEventText::Lookup(const wchar_t* stringID)
{
    if (stringID == nullptr)
    {
        return L"";
    }
    return g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(stringID) : stringID;
}

const wchar_t* GameEventText::Show(const wchar_t* name)
{
    if (name == nullptr)
    {
        return L"";
    }
    // Without a started string table the caller's own pointer comes back, so the result lasts only
    // as long as that string.
    return g_StringSystem.IsStartedUp() ? g_StringSystem.Localize(name) : name;
}

const wchar_t* GameEventText::PlayerName(const Entity* pPlayer)
{
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    return pIPlayer != nullptr ? Show(pIPlayer->GetName().c_str()) : L"";
}

const wchar_t* GameEventText::PlayerName(const PlayerSystem& players, int playerIndex)
{
    // The count itself is out of range: with 4 players, 0 to 3 pass.
    if (playerIndex < 0 || playerIndex >= players.GetPlayerCount())
    {
        return L"";
    }
    return PlayerName(players.GetAnyPlayer(playerIndex));
}

const wchar_t* GameEventText::EntityName(const Entity* pEntity)
{
    const IName* const pName = pEntity != nullptr ? pEntity->GetINamePtr() : nullptr;
    return pName != nullptr ? Show(pName->GetName()) : L"";
}

} // namespace Yarv
