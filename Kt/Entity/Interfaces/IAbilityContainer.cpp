/*
 * Gives an entity a fixed row of ability slots, each holding one ability entity or null. The
 * definition names an ability per slot; creation turns the names into entities through the owner's
 * galaxy and puts each at the same index, and release empties the row again. The slots are
 * archived as entity pointers, and a separate repair step drops links that do not fit. Lookups
 * tolerate empty slots.
 */
#include "Kt/Entity/Interfaces/IAbilityContainer.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

namespace
{

// One label per slot, shared by Load and Save so that both use the same names. If MaxNumAbilities
// grows, add labels too, since the missing entries would be null.
const wchar_t* const SLOT_LABELS[IAbilityContainerDef::MaxNumAbilities] = {L"ability:0", L"ability:1", L"ability:2",
                                                                           L"ability:3", L"ability:4"};

} // namespace

void IAbilityContainerDef::Load(Archive& archive)
{
    for (int i = 0; i < MaxNumAbilities; ++i)
    {
        archive.ReadSingleLine(SLOT_LABELS[i], abilities[i]);
    }
}

void IAbilityContainerDef::Save(Archive& archive) const
{
    for (int i = 0; i < MaxNumAbilities; ++i)
    {
        archive.WriteSingleLine(SLOT_LABELS[i], abilities[i]);
    }
}

Entity* IAbilityContainer::GetAbility(int slot) const
{
    return slot >= 0 && slot < IAbilityContainerDef::MaxNumAbilities ? m_Abilities[slot] : nullptr;
}

int IAbilityContainer::FindAbilityIndex(const EntityDefName& name) const
{
    for (int i = 0; i < IAbilityContainerDef::MaxNumAbilities; ++i)
    {
        if (m_Abilities[i] != nullptr && m_Abilities[i]->GetEntityDef()->GetName() == name)
        {
            return i;
        }
    }
    return -1;
}

Entity* IAbilityContainer::FindAbility(const EntityDefName& name) const
{
    // An unknown name gives index -1, which GetAbility turns into null.
    return GetAbility(FindAbilityIndex(name));
}

void IAbilityContainer::CreateAbilities(bool isLearnedAtOnce)
{
    Galaxy* pGalaxy = GetOwner()->GetGalaxy();
    if (m_pDef == nullptr || pGalaxy == nullptr)
    {
        return;
    }
    for (int i = 0; i < IAbilityContainerDef::MaxNumAbilities; ++i)
    {
        // An unnamed slot stays null and later ones do not move up: names at 0 and 2 leave slot 1
        // empty.
        if (!m_pDef->abilities[i].IsValid())
        {
            continue;
        }
        Entity* pAbility = pGalaxy->CreateEntity(m_pDef->abilities[i]);
        IAbility* pPart = pAbility != nullptr ? pAbility->GetIAbilityPtr() : nullptr;
        if (pPart == nullptr)
        {
            continue;
        }
        pPart->SetOwner(GetOwner());
        if (isLearnedAtOnce && pPart->GetDefinition().m_levelSourceType == IAbilityDef::LevelSourceType::Intrinsic)
        {
            pPart->IncreaseLevel();
        }
        // The slot must be empty here, so call ReleaseAbilities before creating a second time.
        ASSERT_TEXT(m_Abilities[i] == nullptr, L"m_abilities.At(i) == NULL");
        m_Abilities[i] = pAbility;
    }
}

void IAbilityContainer::ReleaseAbilities()
{
    for (int i = 0; i < IAbilityContainerDef::MaxNumAbilities; ++i)
    {
        if (m_Abilities[i] != nullptr && m_Abilities[i]->GetGalaxy() != nullptr)
        {
            m_Abilities[i]->GetGalaxy()->ReleaseEntity(m_Abilities[i]);
        }
        // Cleared even when there was no galaxy to release through, so no slot keeps a stale
        // pointer.
        m_Abilities[i] = nullptr;
    }
}

// Keeps an entry only if it is an ability, belongs to this owner and is not in an earlier slot.
// With A, A, a non-ability and B of another owner, only the first A stays and the result is 1,
// since just the non-ability is counted. Dropped entities are unlinked, not released.
int IAbilityContainer::RepairAbilityLinks()
{
    int notAbilityCount = 0;
    for (int i = 0; i < IAbilityContainerDef::MaxNumAbilities; ++i)
    {
        Entity* const pEntry = m_Abilities[i];
        if (pEntry == nullptr)
        {
            continue;
        }
        const IAbility* const pPart = pEntry->GetIAbilityPtr();
        notAbilityCount += pPart == nullptr ? 1 : 0;
        bool isHeldBefore = false;
        for (int j = 0; j < i; ++j)
        {
            isHeldBefore = isHeldBefore || m_Abilities[j] == pEntry;
        }
        if (pPart == nullptr || pPart->GetOwner() != GetOwner() || isHeldBefore)
        {
            m_Abilities[i] = nullptr;
        }
    }
    return notAbilityCount;
}

bool IAbilityContainer::IsAbilityHeldBy(const Entity* pAbility, const Entity* pContainer)
{
    const IAbilityContainer* const pAbilities = pContainer != nullptr ? pContainer->GetIAbilityContainerPtr() : nullptr;
    if (pAbilities == nullptr)
    {
        return false;
    }
    // Looks at the slots themselves, not at the ability's owner link.
    for (int i = 0; i < IAbilityContainerDef::MaxNumAbilities; ++i)
    {
        if (pAbilities->m_Abilities[i] == pAbility)
        {
            return true;
        }
    }
    return false;
}

void IAbilityContainer::Load(Archive& archive)
{
    ArchivableEntityPtrArray<FixedArray<Entity*, IAbilityContainerDef::MaxNumAbilities>> slots(&m_Abilities);
    archive.ReadBlock(L"abilities", slots);
}

void IAbilityContainer::Save(Archive& archive) const
{
    archive.WriteBlock(
        L"abilities",
        ArchivableEntityPtrArray<FixedArray<Entity*, IAbilityContainerDef::MaxNumAbilities>>(&m_Abilities));
}

CheckSum IAbilityContainer::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < IAbilityContainerDef::MaxNumAbilities; ++i)
    {
        // Empty slots are passed on as null, not skipped.
        sum += CheckSum::FromEntity(m_Abilities[i]);
    }
    return sum;
}

} // namespace Yarv
