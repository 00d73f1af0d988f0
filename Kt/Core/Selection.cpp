/*
 * Keeps the local player's list of selected entities and the one sub-selected among them, and
 * tells a listener and the HUD about changes. Add and Remove do the work: they pull in a squad
 * with its fighter, drop fighters with their squad, and choose a sub-selected entity when there
 * was none or the old one went. SelectOnly and Restore are built on Add, OnEntityReleased on
 * Remove. The pointers are plain, so an entity has to be reported through OnEntityReleased before
 * it is destroyed. The filter lookups pass the selected entities to the tests of SelectionFilter.
 */
#include "Kt/Core/Selection.h"
#include "Engine/Sound/SoundSystem.h"
#include "Kt/Entity/Interfaces/IUnitSound.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/EntityQueries.h"
#include "Kt/Window/Support/HUD.h"

#include <vector>

namespace Yarv
{

Selection g_Selection;

// Emptying the list is not enough to pass these checks. SelectOnly(nullptr) moves the sub-selected
// entity into m_pLastSubSelectedEntity, and OnEntityReleased is the one method that clears that
// pointer, so the entities have to be released first.
Selection::~Selection()
{
    ASSERT_TEXT(m_SelectedEntities.Size() == 0, L"m_SelectedEntities.Size() == 0");
    ASSERT_TEXT(m_pSubSelectedEntity == nullptr, L"m_pSubSelectedEntity == NULL");
    ASSERT_TEXT(m_pLastSubSelectedEntity == nullptr, L"m_pLastSubSelectedEntity == NULL");
}

// The list can still hold entities while nothing is sub-selected, and the answer for them is then
// false. Code concerned with the stored pointers themselves asks the list instead.
bool Selection::IsSelected(const Entity* pEntity) const
{
    return m_pSubSelectedEntity != nullptr && m_SelectedEntities.Contains(const_cast<Entity*>(pEntity));
}

void Selection::SortByDisplayOrder()
{
    m_SelectedEntities.Sort(EntityQueries::CompareEntitiesForDisplay(false));
}

void Selection::Add(Entity* pEntity)
{
    ASSERT_TEXT(pEntity != nullptr, L"pEntity != NULL");
    if (pEntity == nullptr || IsSelected(pEntity))
    {
        return;
    }
    // Only entities the interface shows can be selected, and never a dead one.
    if (pEntity->GetIUserInterfacePtr() == nullptr || IDamage::IsEntityDead(pEntity))
    {
        return;
    }
    // A list kept while nothing was sub-selected (a cycle over folded entities) takes no duplicate.
    if (!m_SelectedEntities.Contains(pEntity))
    {
        m_SelectedEntities.PushBack(pEntity);
    }
    // The first entity in becomes the sub-selected one, and later ones leave it alone. A list that
    // was kept without a sub-selection gets one again here.
    if (m_pSubSelectedEntity == nullptr)
    {
        SetSubSelectedEntity(pEntity);
    }
    if (m_SelectedEntities.Size() > 1)
    {
        SortByDisplayOrder();
    }
    // One sound for a group: adding three entities in turn plays it at size 1 and stays silent at
    // sizes 2 and 3.
    if (m_SelectedEntities.Size() == 1)
    {
        IUnitSound::PlayForLocalPlayer(pEntity, UnitSoundType::ONSELECTED);
    }
    OnChanged();
    // Clicking a fighter selects its squad.
    const IFighter* const pFighter = pEntity->GetIFighterPtr();
    Entity* const pSquad = pFighter != nullptr ? pFighter->GetSquad() : nullptr;
    // A second fighter of a squad already selected stops here. When fighter F of squad S enters an
    // empty selection, F is sub-selected first, then S is added and takes its place, which leaves
    // F as the last sub-selected entity.
    if (pSquad != nullptr && !IsSelected(pSquad))
    {
        Add(pSquad);
        SetSubSelectedEntity(pSquad);
    }
    // Placeholder: the tutorial hears of the selection here (event 9), with the tutorial.
}

void Selection::Remove(Entity* pEntity)
{
    const EntityList::Iterator found = m_SelectedEntities.Find(pEntity);
    if (found == m_SelectedEntities.End())
    {
        return;
    }
    // Erased before the fighters are handled, so a nested Remove works on a list without pEntity.
    // A fighter that is not selected returns at the search above without a notification.
    m_SelectedEntities.Erase(found);
    if (const ISquad* const pSquad = pEntity->GetISquadPtr())
    {
        // A copy: each removal notifies, and a listener may change what the squad holds.
        std::vector<Entity*> fighters;
        for (EntityList::ConstIterator i = pSquad->GetFighters().Begin(); i != pSquad->GetFighters().End(); ++i)
        {
            fighters.push_back(*i);
        }
        for (Entity* pFighter : fighters)
        {
            Remove(pFighter);
        }
    }
    // Runs after the fighters are gone, so the replacement, the first entity left in display
    // order, is not one that was about to be removed. With an empty list the sub-selection stays
    // null.
    if (pEntity == m_pSubSelectedEntity)
    {
        SetSubSelectedEntity(nullptr);
        if (m_SelectedEntities.Size() > 0)
        {
            SetSubSelectedEntity(*m_SelectedEntities.Begin());
        }
    }
    OnChanged();
}

void Selection::SelectOnly(Entity* pEntity)
{
    m_SelectedEntities.Clear();
    // Add sets the sub-selected entity only when there is none, so the old one has to go first;
    // otherwise it would stay sub-selected without being in the list.
    if (m_pSubSelectedEntity != nullptr)
    {
        SetSubSelectedEntity(nullptr);
    }
    if (pEntity != nullptr)
    {
        Add(pEntity);
    }
    // Add is silent when it refuses an entity and is not called for null, so the emptied list is
    // announced here.
    if (m_pListener != nullptr)
    {
        m_pListener->OnSelectionChanged();
    }
    g_HUD.OnSelectionChanged();
}

// Neither checks that pEntity is in the list nor notifies; both are left to the caller. A null
// current entity is not recorded, so going from A to null to B keeps A as the last one.
void Selection::SetSubSelectedEntity(Entity* pEntity)
{
    if (m_pSubSelectedEntity != nullptr)
    {
        m_pLastSubSelectedEntity = m_pSubSelectedEntity;
    }
    m_pSubSelectedEntity = pEntity;
}

// Steps through the list in display order and wraps at the ends. With A, B, C and B sub-selected,
// forward finds C as pAfter and backward finds A as pBefore; forward from C there is no pAfter, so
// pFirst gives A. The first pass considers the active player's entities, and the second, over the
// whole list, runs only when the first found nothing.
void Selection::CycleSubSelectedEntity(bool isForward)
{
    // Placeholder: entities folded into another's entry of the empire window are no candidates,
    // with the empire window.
    Entity* pResult = nullptr;
    for (int pass = 0; pass < 2 && pResult == nullptr; ++pass)
    {
        const bool isOwnedOnly = pass == 0;
        Entity* pFirst = nullptr;
        Entity* pLast = nullptr;
        Entity* pBefore = nullptr;
        Entity* pAfter = nullptr;
        bool isReferenceSeen = false;
        for (EntityList::ConstIterator iCandidate = m_SelectedEntities.Begin(); iCandidate != m_SelectedEntities.End();
             ++iCandidate)
        {
            Entity* const pCandidate = *iCandidate;
            if (isOwnedOnly && !IPlayerOwned::IsEntityOwnedByActivePlayer(pCandidate))
            {
                continue;
            }
            if (pCandidate == m_pSubSelectedEntity)
            {
                isReferenceSeen = true;
                continue;
            }
            pFirst = pFirst != nullptr ? pFirst : pCandidate;
            pLast = pCandidate;
            if (!isReferenceSeen)
            {
                pBefore = pCandidate;
            }
            else if (pAfter == nullptr)
            {
                pAfter = pCandidate;
            }
        }
        // The sub-selected entity was no candidate in this pass, for instance because another
        // player owns it. With no place to step from, forward takes the first candidate and
        // backward the last.
        if (!isReferenceSeen)
        {
            pBefore = nullptr;
            pAfter = nullptr;
        }
        // The reference alone among the candidates keeps the sub-selection.
        if (pFirst == nullptr && isReferenceSeen)
        {
            pResult = m_pSubSelectedEntity;
        }
        else if (isForward)
        {
            pResult = pAfter != nullptr ? pAfter : pFirst;
        }
        else
        {
            pResult = pBefore != nullptr ? pBefore : pLast;
        }
    }
    // Null here means an empty list, since the second pass skips no entity for its owner.
    SetSubSelectedEntity(pResult);
    // Placeholder: the tutorial hears of the cycle here (event 24).
    OnChanged();
}

void Selection::OnChanged()
{
    if (m_pListener != nullptr)
    {
        m_pListener->OnSelectionChanged();
    }
    g_HUD.OnSelectionChanged();
}

void Selection::RefreshIfSelected(const Entity* pEntity)
{
    if (IsSelected(pEntity))
    {
        OnChanged();
    }
}

// Order matters: Remove passes the sub-selected entity on to m_pLastSubSelectedEntity, so that
// pointer is cleared last. Remove also calls into pEntity, which must therefore still be alive.
void Selection::OnEntityReleased(Entity* pEntity)
{
    // Asking IsSelected instead would give false without a sub-selection and leave the pointer in
    // the list.
    if (m_SelectedEntities.Contains(pEntity))
    {
        Remove(pEntity);
    }
    if (m_pSubSelectedEntity == pEntity)
    {
        m_pSubSelectedEntity = nullptr;
    }
    if (m_pLastSubSelectedEntity == pEntity)
    {
        m_pLastSubSelectedEntity = nullptr;
    }
}

Entity* Selection::GetSubSelectedEntityForFilter(SelectionFilter::Enum filter) const
{
    return GetEntityForSelectionFilter(m_pSubSelectedEntity, filter);
}

// No related entity stands in and the control rule is off, so another player's entity can be
// returned.
Entity* Selection::GetSubSelectedEntityOfFilter(SelectionFilter::Enum filter) const
{
    return IsEntityInSelectionFilter(m_pSubSelectedEntity, nullptr, filter, false) ? m_pSubSelectedEntity : nullptr;
}

Entity* Selection::GetFirstEntityForFilter(SelectionFilter::Enum filter) const
{
    if (Entity* const pSubSelected = GetSubSelectedEntityForFilter(filter))
    {
        return pSubSelected;
    }
    EntityList entities;
    GetSelectedEntitiesForFilter(filter, entities);
    return entities.Size() > 0 ? *entities.Begin() : nullptr;
}

void Selection::GetSelectedEntitiesForFilter(SelectionFilter::Enum filter, EntityList& entities) const
{
    entities.Clear();
    for (EntityList::ConstIterator iEntity = m_SelectedEntities.Begin(); iEntity != m_SelectedEntities.End(); ++iEntity)
    {
        Entity* const pEntity = *iEntity;
        if (IsEntityInSelectionFilter(pEntity, nullptr, filter, true))
        {
            entities.PushBack(pEntity);
        }
        if (filter == SelectionFilter::SquadOwners && pEntity->GetIPlanetPtr() != nullptr)
        {
            // The planet's hangar modules follow it, whether or not it passed itself.
            const EntityList& modules = pEntity->GetIPlanetPtr()->modules.GetAllModules();
            for (EntityList::ConstIterator iModule = modules.Begin(); iModule != modules.End(); ++iModule)
            {
                if (IsEntityInSelectionFilter(*iModule, nullptr, filter, true))
                {
                    entities.PushBack(*iModule);
                }
            }
        }
    }
}

void Selection::Saved::Load(Archive& archive)
{
    entities.Clear();
    pSubSelectedEntity = nullptr;
    ArchivableEntityPtrList<EntityList> list(&entities, L"SelectedEntities");
    list.Load(archive);
    ArchivableEntityPtr subSelected(&pSubSelectedEntity);
    archive.ReadSingleLine(L"SubSelectedEntity", subSelected);
}

void Selection::Saved::Save(Archive& archive) const
{
    ArchivableEntityPtrList<EntityList>(&entities, L"SelectedEntities").Save(archive);
    archive.WriteSingleLine(L"SubSelectedEntity", ArchivableEntityPtr(&pSubSelectedEntity));
}

void Selection::GetSaved(bool isLocalStateArchived, Saved& saved) const
{
    // Cleared before the early return, so a reused object also comes out empty.
    saved.entities.Clear();
    saved.pSubSelectedEntity = nullptr;
    if (!isLocalStateArchived)
    {
        return;
    }
    for (EntityList::ConstIterator i = m_SelectedEntities.Begin(); i != m_SelectedEntities.End(); ++i)
    {
        saved.entities.PushBack(*i);
    }
    saved.pSubSelectedEntity = m_pSubSelectedEntity;
}

// Add applies its usual rules, so dead entities drop out and the first one accepted becomes
// sub-selected. For saved A, B with B sub-selected, A holds the place until the last step moves it
// to B.
void Selection::Restore(const Saved& saved)
{
    SelectOnly(nullptr);
    for (EntityList::ConstIterator i = saved.entities.Begin(); i != saved.entities.End(); ++i)
    {
        // Add asserts on null, so null entries are skipped before it.
        if (*i != nullptr)
        {
            Add(*i);
        }
    }
    // The saved sub-selection only where it is still among the selected.
    if (saved.pSubSelectedEntity != nullptr && m_SelectedEntities.Contains(saved.pSubSelectedEntity))
    {
        SetSubSelectedEntity(saved.pSubSelectedEntity);
        // The notifications from Add went out with the earlier sub-selection.
        OnChanged();
    }
}

} // namespace Yarv
