#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Core/SelectionFilter.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

class Entity;

// The local player's selection: the selected entities in display order, the sub-selected entity
// (whose details, abilities and build lists the HUD shows) and the one sub-selected before it. It
// holds plain pointers, is local to this machine and never enters the simulation: orders reach the
// simulation only as commands. Every change ends in one notification.
class Selection
{
public:
    // What a save holds of the selection: "SelectedEntities", then "SubSelectedEntity". A save reads
    // it aside, and the selection takes it (Restore) only once the saved entities are found, so a
    // save refused half read never leaves the selection pointing at nothing.
    class Saved final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        EntityList entities;
        Entity* pSubSelectedEntity = nullptr;
    };

    // Hears every change: the user action system drops modes and pages that no longer fit.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnSelectionChanged() = 0;
    };

    Selection() = default;
    ~Selection();
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    void Add(Entity* pEntity);
    void Remove(Entity* pEntity);
    void SelectOnly(Entity* pEntity);
    // False whenever nothing is sub-selected.
    bool IsSelected(const Entity* pEntity) const;
    const EntityList& GetSelectedEntities() const { return m_SelectedEntities; }
    Entity* GetSubSelectedEntity() const { return m_pSubSelectedEntity; }
    Entity* GetLastSubSelectedEntity() const { return m_pLastSubSelectedEntity; }
    void SetSubSelectedEntity(Entity* pEntity);
    void CycleSubSelectedEntity(bool isForward);
    void OnChanged();
    void RefreshIfSelected(const Entity* pEntity);
    // The entity leaves the galaxy.
    void OnEntityReleased(Entity* pEntity);

    // The lookups of the user actions (see SelectionFilter).
    Entity* GetSubSelectedEntityForFilter(SelectionFilter::Enum filter) const;
    Entity* GetSubSelectedEntityOfFilter(SelectionFilter::Enum filter) const;
    Entity* GetFirstEntityForFilter(SelectionFilter::Enum filter) const;
    void GetSelectedEntitiesForFilter(SelectionFilter::Enum filter, EntityList& entities) const;

    // The selection as a save holds it: empty when the save leaves machine-local state out (a
    // snapshot that machines compare).
    void GetSaved(bool isLocalStateArchived, Saved& saved) const;
    // A loaded game's selection: what of it can still be selected, in display order.
    void Restore(const Saved& saved);

    // Not owned.
    void SetListener(Listener* pListener) { m_pListener = pListener; }

private:
    void SortByDisplayOrder();

    EntityList m_SelectedEntities;
    Entity* m_pSubSelectedEntity = nullptr;
    Entity* m_pLastSubSelectedEntity = nullptr;
    Listener* m_pListener = nullptr;
};

extern Selection g_Selection;

} // namespace Yarv
