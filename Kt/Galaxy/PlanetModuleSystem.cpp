/*
 * Lists the galaxy's planet modules and steps them at a fixed interval of game ticks. Update
 * passes each living, finished module to UpdateModule, which refreshes its mesh and, if the module
 * is active, turns it and lets its trade port, refinery and mine parts act. Scuttling is handled
 * in Update itself, after that step. Releases matter beyond the list, because a refinery can hold
 * links to other entities that must be dropped in the same call.
 */
#include "Kt/Galaxy/PlanetModuleSystem.h"

#include "Engine/Math/Matrix33.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IAutoRotate.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChangeMesh.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IRefinery.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/ITradePort.h"
#include "Kt/Galaxy/GalaxyBasis.h"

#include <vector>

namespace Yarv
{

namespace
{

// What the module turns to for its fight: its attack target, else the target of the ability its
// first order uses when that ability must face it.
const Entity* GetModuleFacingTarget(const Entity& module)
{
    // An attack target wins over an ability target. An attacker that has no target at the moment
    // falls through to the ability check below.
    if (IAttacker::CanEntityAttack(&module))
    {
        if (const Entity* pTarget = module.GetIAttackerPtr()->GetCurrentTarget())
        {
            return pTarget;
        }
    }
    const IOrder* const pOrder = module.GetIOrderPtr();
    const IAbilityContainer* const pAbilities = module.GetIAbilityContainerPtr();
    if (pOrder == nullptr || pAbilities == nullptr)
    {
        return nullptr;
    }
    const EntityDefName abilityName = pOrder->GetCurrentOrderAbilityDefName();
    if (!abilityName.IsValid())
    {
        return nullptr;
    }
    const Entity* const pAbilityEntity = pAbilities->FindAbility(abilityName);
    const IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
    // Null here means there is nothing to face, so UpdateModule skips the turn towards a target
    // but still runs the planet facing and the constant spin.
    return pAbility != nullptr && pAbility->NeedsToFaceTarget() ? pAbility->GetTarget() : nullptr;
}

} // namespace

void PlanetModuleSystem::AddEntity(Entity& entity)
{
    if (entity.GetIPlanetModulePtr() != nullptr)
    {
        Admit(entity);
    }
}

void PlanetModuleSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    // Only modules are listed, and only a module (an extractor) is linked to a refinery: the many
    // releases of anything else walk no list.
    if (isReleased && entity.GetIPlanetModulePtr() != nullptr)
    {
        // Leaving comes before the walk, so a released refinery is not asked to forget itself.
        Leave(entity);
        // A refinery keeps no link to an extractor that has gone.
        for (EntityList::ConstIterator i = m_Entities.Begin(); i != m_Entities.End(); ++i)
        {
            if (IRefinery* const pRefinery = (*i)->GetIRefineryPtr())
            {
                pRefinery->ForgetEntity(&entity);
            }
        }
    }
}

void PlanetModuleSystem::Update(int32_t tick)
{
    // With an interval of 50, ticks 0, 50 and 100 get past this test and tick 75 returns.
    if (tick % INTERVAL_TICKS != 0)
    {
        return;
    }
    // Ticks are hundredths of a second, so 50 ticks give 0.5. The step comes from the interval and
    // not from frame time, so changing INTERVAL_TICKS changes both together.
    const float dt = static_cast<float>(INTERVAL_TICKS) / 100.0f;
    // A scuttle that ends releases nothing at once, but a copy keeps the walk safe from any change.
    std::vector<Entity*> modules;
    modules.reserve(static_cast<size_t>(m_Entities.Size()));
    for (EntityList::ConstIterator i = m_Entities.Begin(); i != m_Entities.End(); ++i)
    {
        modules.push_back(*i);
    }
    for (Entity* pModule : modules)
    {
        const IBuildOverTime* const pBuild = pModule->GetIBuildOverTimePtr();
        if (!IDamage::IsEntityDead(pModule) && pBuild != nullptr && pBuild->IsConstructionFinished())
        {
            UpdateModule(*pModule, dt);
        }
        // Stands outside the test above on purpose: a dead or unfinished module skips its step but
        // still has its scuttle updated.
        if (IScuttle* const pScuttle = pModule->GetIScuttlePtr())
        {
            pScuttle->UpdateScuttle();
        }
    }
}

void PlanetModuleSystem::UpdateModule(Entity& module, float dt)
{
    // Research finished since the last update may call for another mesh.
    if (IChangeMesh<10>* const pChangeMesh = module.GetIChangeMeshPlanetModulePtr())
    {
        pChangeMesh->UpdateMesh(module);
    }
    // The active check follows the mesh update, so an inactive module still changes its mesh but
    // does nothing further.
    const IBuildOverTime* const pBuild = module.GetIBuildOverTimePtr();
    if (pBuild == nullptr || !pBuild->IsActive())
    {
        return;
    }
    IPlanetModule* const pModule = module.GetIPlanetModulePtr();
    // May be null. The facing code checks for that, while the cargo ship updates further down
    // receive the pointer as it is.
    Entity* const pPlanet = pModule != nullptr ? pModule->GetPlanet() : nullptr;
    if (IAutoRotate* const pRotate = module.GetIAutoRotatePtr())
    {
        const IAutoRotateDef& def = pRotate->GetAutoRotateDef();
        const Entity* const pTarget = GetModuleFacingTarget(module);
        if (pTarget != nullptr && pTarget->GetISpatialPtr() != nullptr)
        {
            pRotate->TurnTowardsPosition(dt, pTarget->GetISpatialPtr()->GetSpatialPosition(), def.angularSpeed);
        }
        if (pPlanet != nullptr && pPlanet->GetISpatialPtr() != nullptr)
        {
            pRotate->UpdateFacing(&module, pPlanet, dt);
        }
        ISpatialModification* const pModification = module.GetISpatialModificationPtr();
        if (def.rotateConstantly && pModification != nullptr)
        {
            // Spins about the module's own up axis, read after the turns above, at the same
            // angular speed that turning towards a target uses.
            pRotate->SpinConstantly(dt, pModification->GetBasis().rotation.GetUp(), def.angularSpeed);
        }
    }
    if (ITradePort* const pTradePort = module.GetITradePortPtr())
    {
        pTradePort->UpdateCargoShips(pPlanet);
    }
    if (IRefinery* const pRefinery = module.GetIRefineryPtr())
    {
        pRefinery->UpdateCargoShips(pPlanet);
    }
    if (ISpaceMine* const pMine = module.GetISpaceMinePtr())
    {
        pMine->UpdateActivation(dt);
    }
}

} // namespace Yarv
