#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class Galaxy;

// The player an entity belongs to: a player index, -1 for none. Every change of owner goes
// through SetPlayerIndex, which keeps the players' entity lists current and lets the entity react.
class IPlayerOwned : public EntityInterface
{
public:
    explicit IPlayerOwned(Entity* pOwner) : EntityInterface(pOwner) {}

    // The owner as the viewer sees it; the base ignores the viewer. Planets answer the owner the
    // viewer last detected.
    virtual int GetPlayerIndex(int viewerPlayerIndex) const { return m_PlayerIndex; }
    int GetPlayerIndex() const { return m_PlayerIndex; }

    // The owning player entity, from the entity's galaxy (the game's when it is in none).
    Entity* GetPlayer() const;
    Entity* GetPlayerInGalaxy(const Galaxy& galaxy) const;

    void SetPlayerIndex(int newPlayerIndex, bool isInitialOwner);

    // The owner as the local player may see it.
    int GetVisiblePlayerIndex() const;

    // Any entity, null included; -1 for null or an entity nobody can own.
    static int GetEntityPlayerOwnerIndex(const Entity* pEntity);
    static int GetEntityPlayerOwnerIndex(const Entity* pEntity, int viewerPlayerIndex);
    static int GetEntityVisiblePlayerOwnerIndex(const Entity* pEntity);
    static Entity* GetEntityPlayerOwner(const Entity* pEntity);
    // The player of the index from the entity's galaxy, or the game's when the entity is null or in
    // none; null for -1 and for an index without a player.
    static Entity* GetPlayerFromIndex(int playerIndex, const Entity* pEntity);
    static bool IsEntityOwnedByActivePlayer(const Entity* pEntity);

    void Read(Archive& archive);
    void Write(Archive& archive) const;
    uint32_t GetCheckSum() const { return static_cast<uint32_t>(m_PlayerIndex); }

    // Entities drawn in their owner's colour take it again: after a load, and from the debug menu.
    virtual void RefreshPlayerColor() {}

protected:
    virtual ~IPlayerOwned() = default;

    virtual void OnPlayerIndexChanged(int oldPlayerIndex, bool isInitialOwner) {}

private:
    int m_PlayerIndex = -1;
};

} // namespace Yarv
