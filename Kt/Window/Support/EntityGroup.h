#pragma once

#include "Engine/Render/Color.h"
#include "Kt/Entity/EntityDefName.h"

#include <vector>

namespace Yarv
{

class Entity;
class PlayerSystem;
struct InfoCardRenderState;

// The statistic columns of a group's item lines.
namespace EntityGroupStatKind
{
enum Enum : int
{
    None = 0,
    ShipSlots = 1,
    Count = 2,
    CivilianModuleSlots = 3,
    TacticalModuleSlots = 4,
    HullAndShield = 5,
};
} // namespace EntityGroupStatKind

// The entities of one definition and owner summed up.
struct EntityGroupItem
{
    // The entity the item was made from, when it was not formed by merging; used only while the
    // card that built the group is being built.
    const Entity* pEntity = nullptr;
    EntityDefName defType;
    int playerIndex = -1;
    int count = 0;
    float hull = 0.0f;
    float maxHull = 0.0f;
    float shield = 0.0f;
    float maxShield = 0.0f;
    float shipSlots = 0.0f;
    float civilianModuleSlots = 0.0f;
    float tacticalModuleSlots = 0.0f;
    // At least one summed entity was selected.
    bool isSelected = false;

    float GetHullFraction() const { return maxHull > 0.0f ? hull / maxHull : 0.0f; }
    float GetShieldFraction() const { return maxShield > 0.0f ? shield / maxShield : 0.0f; }
    // The owner's colour, or the normal colour for a selected item and without colouring by owner.
    Color GetNameColor(bool colourByOwner, float alpha) const;
};

// A list of entities summed into at most 25 items, one per definition and owner (planets always
// stand alone), for a card that lists several entities: a header naming whose they are and what,
// then one line per item.
class EntityGroup
{
public:
    static constexpr int MAX_ITEM_COUNT = 25;

    void Clear();
    // Adds the entities that are neither debris nor dead, then orders the items by owner (unowned
    // first), keeping the order in which each owner's items were made.
    void AddEntities(const std::vector<Entity*>& entities, bool mergeByType);
    void AddEntity(const Entity* pEntity, bool mergeByType);

    // The header: whose the items are and what they are; nothing for an empty group.
    void AddHeaderLines(InfoCardRenderState& state, float alpha) const;
    // One line per shown item: its icon, name, count and statistics.
    void AddItemLines(InfoCardRenderState& state, float alpha, EntityGroupStatKind::Enum statKind, bool colourByOwner,
                      bool includeOwn) const;

    const std::vector<EntityGroupItem>& GetItems() const { return m_Items; }
    bool HasExceededMaxItemCount() const { return m_IsMaxItemCountExceeded; }

private:
    std::vector<EntityGroupItem> m_Items;
    bool m_IsMaxItemCountExceeded = false;
    // The players of the galaxy the entities are in: the active player's view of their owners.
    const PlayerSystem* m_pPlayers = nullptr;
};

} // namespace Yarv
