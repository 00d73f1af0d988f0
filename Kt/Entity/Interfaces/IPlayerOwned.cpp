/*
 * Keeps an entity's owner as a player index and turns that index into a player entity when asked.
 * An owner change through SetPlayerIndex stores the index, then passes the old one to the galaxy
 * and to the entity's own hook before colour, selection and HUD are refreshed. The static queries
 * take an entity that may be null and answer -1, null or false for it, save that
 * GetPlayerFromIndex falls back to the running game's galaxy.
 */
#include "Kt/Entity/Interfaces/IPlayerOwned.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUD.h"

namespace Yarv
{

namespace
{

// The galaxy that answers for an entity: its own, else the game's while a game runs.
const Galaxy* GetAnsweringGalaxy(const Entity* pEntity)
{
    if (pEntity != nullptr && pEntity->GetGalaxy() != nullptr)
    {
        return pEntity->GetGalaxy();
    }
    const Galaxy& galaxy = g_Game.GetGalaxy();
    return galaxy.IsStartedUp() ? &galaxy : nullptr;
}

// The range check also covers -1, so a negative or too large index gives null and never reaches
// GetAnyPlayer.
Entity* FindPlayer(const Galaxy& galaxy, int playerIndex)
{
    const PlayerSystem& players = galaxy.GetPlayerSystem();
    if (playerIndex < 0 || playerIndex >= players.GetPlayerCount())
    {
        return nullptr;
    }
    return players.GetAnyPlayer(playerIndex);
}

} // namespace

Entity* IPlayerOwned::GetPlayer() const
{
    return GetPlayerFromIndex(m_PlayerIndex, GetOwner());
}

Entity* IPlayerOwned::GetPlayerInGalaxy(const Galaxy& galaxy) const
{
    return FindPlayer(galaxy, m_PlayerIndex);
}

void IPlayerOwned::SetPlayerIndex(int newPlayerIndex, bool isInitialOwner)
{
    // Kept before the overwrite, because the galaxy and the hook below both need to know who is
    // losing the entity.
    const int oldPlayerIndex = m_PlayerIndex;
    m_PlayerIndex = newPlayerIndex;
    // A reference entity, or one outside any galaxy, has no owner lists to keep current and no
    // reactions to run.
    Entity* const pEntity = GetOwner();
    Galaxy* const pGalaxy = pEntity != nullptr ? pEntity->GetGalaxy() : nullptr;
    if (pGalaxy == nullptr)
    {
        return;
    }
    // There is no early return for an unchanged index, so setting the same owner again runs all
    // these steps too. The hook runs after the new index is stored and the galaxy has been told.
    pGalaxy->OnEntityOwnerChanged(*pEntity, oldPlayerIndex);
    OnPlayerIndexChanged(oldPlayerIndex, isInitialOwner);
    RefreshPlayerColor();
    // What the action grid offers follows the owner.
    g_Selection.RefreshIfSelected(pEntity);
    g_HUD.OnEntityOwnerChanged(*pEntity);
}

int IPlayerOwned::GetVisiblePlayerIndex() const
{
    const Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    // The sensor system's show-everything switch answers the true owner too, once it exists.
    if (pGalaxy == nullptr)
    {
        return m_PlayerIndex;
    }
    const int activePlayerIndex = pGalaxy->GetPlayerSystem().GetActivePlayerIndex();
    if (activePlayerIndex == -1)
    {
        return -1;
    }
    // Goes through the virtual overload, so a class that hides its true owner from some viewers
    // decides the answer.
    return GetPlayerIndex(activePlayerIndex);
}

int IPlayerOwned::GetEntityPlayerOwnerIndex(const Entity* pEntity)
{
    const IPlayerOwned* const pOwned = pEntity != nullptr ? pEntity->GetNotedIPlayerOwnedPtr() : nullptr;
    return pOwned != nullptr ? pOwned->m_PlayerIndex : -1;
}

int IPlayerOwned::GetEntityPlayerOwnerIndex(const Entity* pEntity, int viewerPlayerIndex)
{
    const IPlayerOwned* const pOwned = pEntity != nullptr ? pEntity->GetNotedIPlayerOwnedPtr() : nullptr;
    return pOwned != nullptr ? pOwned->GetPlayerIndex(viewerPlayerIndex) : -1;
}

int IPlayerOwned::GetEntityVisiblePlayerOwnerIndex(const Entity* pEntity)
{
    const IPlayerOwned* const pOwned = pEntity != nullptr ? pEntity->GetNotedIPlayerOwnedPtr() : nullptr;
    return pOwned != nullptr ? pOwned->GetVisiblePlayerIndex() : -1;
}

Entity* IPlayerOwned::GetEntityPlayerOwner(const Entity* pEntity)
{
    const int ownerIndex = GetEntityPlayerOwnerIndex(pEntity);
    return ownerIndex == -1 ? nullptr : GetPlayerFromIndex(ownerIndex, pEntity);
}

Entity* IPlayerOwned::GetPlayerFromIndex(int playerIndex, const Entity* pEntity)
{
    if (playerIndex == -1)
    {
        return nullptr;
    }
    const Galaxy* const pGalaxy = GetAnsweringGalaxy(pEntity);
    return pGalaxy != nullptr ? FindPlayer(*pGalaxy, playerIndex) : nullptr;
}

bool IPlayerOwned::IsEntityOwnedByActivePlayer(const Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return false;
    }
    const Galaxy* const pGalaxy = GetAnsweringGalaxy(pEntity);
    const int activePlayerIndex = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayerIndex() : -1;
    // Without the test for -1, an unowned entity would match a game that has no active player, as
    // both are -1.
    return activePlayerIndex != -1 && GetEntityPlayerOwnerIndex(pEntity) == activePlayerIndex;
}

void IPlayerOwned::Read(Archive& archive)
{
    // Fills the field directly, so a load runs none of the steps of SetPlayerIndex.
    archive.ReadInt(L"playerIndex", m_PlayerIndex);
}

void IPlayerOwned::Write(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", m_PlayerIndex);
}

} // namespace Yarv
