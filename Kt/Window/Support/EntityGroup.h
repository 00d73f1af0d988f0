#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/EntityDefName.h"

#include <vector>

namespace Yarv
{

class Entity;
class PlayerSystem;
struct GalaxyEntityListTag;
struct InfoCardRenderState;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// The statistic columns of an entity group's item lines.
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

// The entities of one definition and owner summed up: how many, their hull and shields, and the
// ship and module slots they hold.
class EntityGroupItem : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float GetHullFraction() const { return maxHull > 0.0f ? hull / maxHull : 0.0f; }
    float GetShieldFraction() const { return maxShield > 0.0f ? shield / maxShield : 0.0f; }
    // The normal colour when not coloured by owner or when the item holds a selected entity, else
    // the owner's display colour.
    Color GetNameColor(bool isColourByOwner, float alpha) const;

    // The entity the item was made from when it was not formed by merging; only valid during the
    // build that filled the group, never saved.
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
    bool isSelected = false;
};

// A list of entities summed into at most 25 items, one per definition and owner (planets are never
// merged), painted on an info card as a header line and one line per item.
class EntityGroup : public Archivable
{
public:
    static constexpr int MAX_ITEMS = 25;

    void Clear();
    // Every entity of the list that is neither debris nor dead, then the items sorted by owner
    // (unowned first), items of one owner in the order they were made.
    void AddEntities(const EntityList& entities, bool isMergedByType);
    void AddEntities(const std::vector<Entity*>& entities, bool isMergedByType);
    void AddEntity(const Entity& entity, bool isMergedByType);
    // The items keep their sums but name no entity any more, as a loaded group: for a group kept
    // beyond the build that filled it, whose entities may go in the meantime.
    void ForgetEntities();

    int GetItemCount() const { return m_Items.Size(); }
    const EntityGroupItem& GetItem(int index) const { return m_Items[index]; }
    bool HasExceededMaxItemCount() const { return m_HasExceededMaxItemCount; }

    // Who owns the group and what it holds, between two pairs of gaps; nothing for an empty group.
    void AddHeaderLines(InfoCardRenderState& state, float alpha) const;
    // One line per item: its icon, name, count when merged, and the statistic columns.
    void AddItemLines(InfoCardRenderState& state, float alpha, EntityGroupStatKind::Enum statKind, bool isColourByOwner,
                      bool isOwnIncluded) const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The name a definition shows under on cards: its name string's text.
    static FixedString<256> GetEntityDefDisplayName(const EntityDefName& defType);

private:
    void AddLiving(const Entity* pEntity, bool isMergedByType);
    // The players of the galaxy the entities are in, else those of the game's galaxy.
    const PlayerSystem* GetPlayers() const;
    void SortByOwner();

    FixedVector<EntityGroupItem, MAX_ITEMS> m_Items;
    bool m_HasExceededMaxItemCount = false;
    const PlayerSystem* m_pPlayers = nullptr;
};

} // namespace Yarv
