/*
 * Scatters debris fragments around an entity and advances the living ones through a staggered
 * updater. SpawnDebris picks the meshes and hands each to SpawnDebrisFragment, which creates the
 * entity and sets it up. Entities with a debris part are held by the updater, whose callback
 * releases a fragment through the galaxy once its update reports the end. After a load, OnLoaded
 * must fix the updater up.
 */
#include "Kt/Galaxy/DebrisSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IDebris.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

void DebrisSystem::UpdateCallback::OnUpdateEntity(Entity* pEntity)
{
    // AddEntity lets in only entities with a debris part, so the pointer is used unchecked.
    if (pEntity->GetIDebrisPtr()->Update())
    {
        m_Galaxy.ReleaseEntity(pEntity);
    }
}

DebrisSystem::DebrisSystem(Galaxy& galaxy) : m_Galaxy(galaxy), m_Callback(galaxy)
{
    m_DebrisUpdater.SetFastUpdate(UPDATE_PERIOD, &m_Callback);
}

DebrisSystem::~DebrisSystem() = default;

void DebrisSystem::AddEntity(Entity& entity)
{
    if (entity.GetIDebrisPtr() != nullptr)
    {
        m_DebrisUpdater.AddEntity(&entity);
    }
}

void DebrisSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    // An entity leaving for another reason than release stays in the updater and keeps ageing.
    if (isReleased && entity.GetIDebrisPtr() != nullptr)
    {
        m_DebrisUpdater.RemoveEntity(&entity);
    }
}

void DebrisSystem::Update()
{
    m_DebrisUpdater.Update(false);
}

int DebrisSystem::DrawIndex(int size) const
{
    // Size must be at least 1, which SpawnRandomDebris ensures. The draw advances the simulation's
    // stream even when the fragment then fails to spawn.
    return CombatRules::GetSimulationStream().GetInt(0, size - 1);
}

void DebrisSystem::SpawnDebris(Entity& entity)
{
    const IDamage* pDamage = entity.GetIDamagePtr();
    ASSERT_TEXT(pDamage != nullptr, L"entity->GetIDamagePtr() != NULL");
    if (pDamage == nullptr)
    {
        return;
    }
    const IDamageDefinition& def = pDamage->GetDamageDefinition();
    // An entity without an owner player has no race meshes to draw from, but still sheds its
    // specific ones below.
    if (const IPlayer* pPlayer = CombatRules::GetOwnerPlayer(&entity, &m_Galaxy))
    {
        const PlayerDataDef::DebrisData& debris = pPlayer->GetDef().data.debrisData;
        SpawnRandomDebris(entity, def.numRandomDebrisLarge, debris.largeMeshNames);
        SpawnRandomDebris(entity, def.numRandomDebrisSmall, debris.smallMeshNames);
    }
    for (int i = 0; i < def.specificDebrisMeshNames.Size(); ++i)
    {
        SpawnDebrisFragment(entity, def.specificDebrisMeshNames[i].GetText());
    }
}

Entity* DebrisSystem::SpawnDebrisFragment(Entity& entity, const wchar_t* meshName)
{
    Entity* pWell = IChild::GetEntityOrbitBody(&entity);
    const ISpatial* pSpatial = entity.GetISpatialPtr();
    // Checked before anything is created, so a failure here leaves no half-made fragment behind.
    if (pWell == nullptr || pSpatial == nullptr)
    {
        return nullptr;
    }
    Entity* pFragment = m_Galaxy.CreateEntity(EntityDefName(DEBRIS_DEFINITION_NAME));
    if (pFragment == nullptr || pFragment->GetIDebrisPtr() == nullptr)
    {
        // The caller gets null, or an entity left without mesh, owner and parent.
        return pFragment;
    }
    GalaxyBasis basis;
    basis.SetOrthonormalized(pSpatial->GetSpatialBasis());
    pFragment->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    pFragment->GetIDebrisPtr()->SetUp(meshName, entity);
    pFragment->GetIPlayerOwnedPtr()->SetPlayerIndex(IPlayerOwned::GetEntityPlayerOwnerIndex(&entity), true);
    // The parent is the gravity well and not the wrecked entity, so the fragment does not hang on
    // the wreck.
    pFragment->GetIChildPtr()->SetParent(pWell);
    return pFragment;
}

void DebrisSystem::Load(Archive& archive)
{
    archive.ReadBlock(L"debrisUpdater", m_DebrisUpdater);
}

void DebrisSystem::Save(Archive& archive) const
{
    archive.WriteBlock(L"debrisUpdater", m_DebrisUpdater);
}

void DebrisSystem::OnLoaded()
{
    m_DebrisUpdater.FixUpAfterLoad();
}

} // namespace Yarv
