/*
 * Tells which entities put up modules and which of their abilities does it, and saves the link to
 * the planet served. The ability is recognised by its definition, not by a name: it must apply a
 * buff to targets not actively being constructed, and that buff must in turn apply a targeted buff
 * to the constructor itself. Without an active entity system nothing can be looked up and the
 * answer is null.
 */
#include "Kt/Entity/Interfaces/IModuleConstructor.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

namespace Yarv
{

bool IModuleConstructor::IsEntityModuleConstructor(const Entity* pEntity)
{
    const IModuleConstructor* const pConstructor = pEntity != nullptr ? pEntity->GetIModuleConstructorPtr() : nullptr;
    return pConstructor != nullptr && pConstructor->CanConstructModules();
}

Entity* IModuleConstructor::GetConstructionAbility(const Entity* pEntity)
{
    const IAbilityContainer* const pAbilities =
        IsEntityModuleConstructor(pEntity) ? pEntity->GetIAbilityContainerPtr() : nullptr;
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    if (pAbilities == nullptr || pEntitySystem == nullptr)
    {
        return nullptr;
    }
    Entity* pFound = nullptr;
    for (int slot = 0; slot < IAbilityContainer::GetNumAbilities(); ++slot)
    {
        Entity* const pAbility = pAbilities->GetAbility(slot);
        const IAbility* const pPart = pAbility != nullptr ? pAbility->GetIAbilityPtr() : nullptr;
        if (pPart == nullptr)
        {
            continue;
        }
        const BuffInstantAction& apply = pPart->GetDefinition().m_buffApplyAction;
        if (!apply.targetFilter.constraints.Contains(TargetConstraintType::NotActivelyBeingConstructed))
        {
            continue;
        }
        // The buff type's reference entity supplies the definition, so the buff's instant actions
        // can be read without applying it to anything.
        const Entity* const pBuffRef = pEntitySystem->GetEntityRef(apply.buffType);
        const IBuff* const pBuff = pBuffRef != nullptr ? pBuffRef->GetIBuffPtr() : nullptr;
        if (pBuff == nullptr)
        {
            continue;
        }
        const auto& actions = pBuff->GetDefinition().instantActions;
        for (const BuffInstantAction* p = actions.ConstBegin(); p != actions.ConstEnd(); ++p)
        {
            // The break leaves only the action loop. The slot loop goes on, so with matches in
            // slots 1 and 3 the ability in slot 3 is returned.
            if (p->buffInstantActionType == BuffInstantActionType::ApplyTargettedBuffToSelfNoRange)
            {
                pFound = pAbility;
                break;
            }
        }
    }
    return pFound;
}

void IModuleConstructor::Read(Archive& archive)
{
    ArchivableEntityPtr planet(&m_pPlanet);
    archive.ReadSingleLine(L"planet", planet);
}

void IModuleConstructor::Write(Archive& archive) const
{
    const ArchivableEntityPtr planet(static_cast<Entity* const*>(&m_pPlanet));
    archive.WriteSingleLine(L"planet", planet);
}

} // namespace Yarv
