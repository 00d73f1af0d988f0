/*
 * Sorts the entities of one holder into up to four pip clouds and looks after the cloud entities
 * themselves. Everything turns on GetCloudType: AddEntity asks it for the kind, and the kind is
 * also the index of the cloud's slot in m_pClouds. CreateClouds or Load must fill the slots before
 * AddEntity can place anything; until then it turns entities down. A slot may stay null, so the
 * methods that walk the slots allow for that. Holder and cloud point at each other, and
 * ReleaseClouds, ForgetCloud and ForgetStrayClouds keep the two sides in step.
 */
#include "Kt/Entity/Support/PipCloudContainer.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IPipCloud.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

bool IsPipCloudShip(EntityType::Enum type)
{
    return type == EntityType::CapitalShip || type == EntityType::Frigate || type == EntityType::Squad;
}

// A squad of a module or a star base guards a structure: it counts among the structures.
bool IsStructureSquad(const Entity& squad)
{
    const ISquad* const pSquad = squad.GetISquadPtr();
    const Entity* const pCarrier = pSquad != nullptr ? pSquad->GetOwner() : nullptr;
    // A squad without an owner is no structure's squad and goes on to be sorted as a ship.
    return pCarrier != nullptr &&
           (pCarrier->GetIPlanetModulePtr() != nullptr || pCarrier->GetIStarBasePtr() != nullptr);
}

} // namespace

PipCloudContainer::~PipCloudContainer()
{
    ReleaseClouds();
}

void PipCloudContainer::CreateClouds(Galaxy& galaxy, Entity* pHolder)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    if (pEntitySystem == nullptr)
    {
        return;
    }
    for (int type = 0; type < PipCloudType::Count; ++type)
    {
        const EntityDefName& defName = pEntitySystem->GetPipCloudEntityDefName(type);
        if (!defName.IsValid())
        {
            continue;
        }
        ASSERT_TEXT(m_pClouds[type] == nullptr, L"pipClouds.At(pipCloudType) == NULL");
        if (m_pClouds[type] != nullptr)
        {
            // A filled slot keeps its cloud: overwriting it would lose the pointer through which
            // ReleaseClouds lets it go.
            continue;
        }
        Entity* const pCloud = galaxy.CreateEntity(defName);
        if (pCloud != nullptr && pCloud->GetIPipCloudPtr() != nullptr)
        {
            pCloud->GetIPipCloudPtr()->SetHolder(pHolder);
            m_pClouds[type] = pCloud;
        }
    }
}

void PipCloudContainer::ReleaseClouds()
{
    for (Entity*& pCloud : m_pClouds)
    {
        if (pCloud != nullptr && pCloud->GetIPipCloudPtr() != nullptr)
        {
            pCloud->GetIPipCloudPtr()->Clear();
            // With no holder left, PipCloudContainerSystem::RemoveEntity finds no container for
            // this cloud and does not reach back into the slots this loop is walking.
            pCloud->GetIPipCloudPtr()->SetHolder(nullptr);
        }
        if (pCloud != nullptr && pCloud->GetGalaxy() != nullptr)
        {
            pCloud->GetGalaxy()->ReleaseEntity(pCloud);
        }
        // Null slots make a second call harmless, such as the destructor's after an explicit
        // release.
        pCloud = nullptr;
    }
}

void PipCloudContainer::ForgetCloud(const Entity* pCloud)
{
    for (Entity*& pSlot : m_pClouds)
    {
        if (pSlot == pCloud)
        {
            pSlot = nullptr;
        }
    }
}

void PipCloudContainer::ForgetStrayClouds(const Entity* pHolder)
{
    for (int type = 0; type < PipCloudType::Count; ++type)
    {
        const Entity* const pCloud = m_pClouds[type];
        const IPipCloud* const pIPipCloud = pCloud != nullptr ? pCloud->GetIPipCloudPtr() : nullptr;
        // Slot index and kind must agree because GetCloud looks up by kind alone. A cloud of kind
        // 3 read into slot 2 is dropped, and a cloud named by two slots stays at most in the one
        // that matches its kind.
        if (pCloud != nullptr &&
            (pIPipCloud == nullptr || pIPipCloud->GetPipCloudType() != type || pIPipCloud->GetHolder() != pHolder))
        {
            LOG(L"A saved holder names entity %d as its pip cloud of kind %d: left out.\n", pCloud->GetEntityID(),
                type);
            m_pClouds[type] = nullptr;
        }
    }
}

bool PipCloudContainer::IsHeldCloud(const Entity* pEntity)
{
    const IPipCloud* const pIPipCloud = pEntity != nullptr ? pEntity->GetIPipCloudPtr() : nullptr;
    if (pIPipCloud == nullptr || pIPipCloud->GetHolder() == nullptr)
    {
        return false;
    }
    const IPipCloudContainer* const pHolder = pIPipCloud->GetHolder()->GetIPipCloudContainerPtr();
    const PipCloudContainer* const pClouds = pHolder != nullptr ? pHolder->GetPipCloudContainer() : nullptr;
    // The link is checked from both ends, since a cloud can name a holder whose slot is empty or
    // names another cloud.
    return pClouds != nullptr && pClouds->GetCloud(pIPipCloud->GetPipCloudType()) == pEntity;
}

bool PipCloudContainer::IsSetUp() const
{
    for (const Entity* pCloud : m_pClouds)
    {
        if (pCloud != nullptr)
        {
            return true;
        }
    }
    return false;
}

Entity* PipCloudContainer::GetCloud(PipCloudType::Enum type) const
{
    // Invalid is -1 and gives null here, which is how AddEntity turns down an entity without a
    // kind.
    return type >= 0 && type < PipCloudType::Count ? m_pClouds[type] : nullptr;
}

IPipCloud* PipCloudContainer::GetIPipCloud(PipCloudType::Enum type) const
{
    Entity* const pCloud = GetCloud(type);
    return pCloud != nullptr ? pCloud->GetIPipCloudPtr() : nullptr;
}

// The tests run in order and the first that fits decides: dead or unowned entities, then ships,
// then structures, then orbit bodies. The answer rests on the visible owner, peace and the local
// player, so it can change while an entity sits in a cloud.
PipCloudType::Enum PipCloudContainer::GetCloudType(const Entity* pEntity, bool isNormalSpaceOnly)
{
    if (pEntity == nullptr)
    {
        return PipCloudType::Invalid;
    }
    const IDamage* const pDamage = pEntity->GetIDamagePtr();
    if ((pDamage != nullptr && pDamage->IsDead()) || IPlayerOwned::GetEntityVisiblePlayerOwnerIndex(pEntity) == -1)
    {
        return PipCloudType::Invalid;
    }
    const EntityType::Enum type = pEntity->GetEntityDef()->GetEntityType();
    if (IsPipCloudShip(type))
    {
        // This stands before the test for structure squads, so with isNormalSpaceOnly those too
        // show nowhere while outside normal space.
        if (ICargoShip::IsEntityCargoShip(pEntity) || (isNormalSpaceOnly && !IHyperspace::IsInNormalSpace(pEntity)))
        {
            return PipCloudType::Invalid;
        }
        if ((type == EntityType::Squad && IsStructureSquad(*pEntity)) ||
            IModuleConstructor::IsEntityModuleConstructor(pEntity))
        {
            return PipCloudType::Modules;
        }
        // Friend or foe as this machine's player sees it.
        const Galaxy* const pGalaxy = pEntity->GetGalaxy();
        const Entity* const pLocal = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayer() : nullptr;
        // Without a local player nobody counts as a friend, and the ship falls among the enemies.
        const bool isFriendly = pLocal != nullptr && (IPlayerOwned::GetEntityVisiblePlayerOwnerIndex(pEntity) ==
                                                          pLocal->GetIPlayerPtr()->GetIndex() ||
                                                      pLocal->GetIPlayerPtr()->IsAtPeaceWithEntity(pEntity));
        return isFriendly ? PipCloudType::FriendlyShips : PipCloudType::EnemyShips;
    }
    if (pEntity->GetIPlanetModulePtr() != nullptr || type == EntityType::StarBase || type == EntityType::SpaceMine)
    {
        return PipCloudType::Modules;
    }
    if (pEntity->GetIOrbitBodyPtr() != nullptr)
    {
        return PipCloudType::Planets;
    }
    return PipCloudType::Invalid;
}

bool PipCloudContainer::AddEntity(Entity* pEntity, bool isNormalSpaceOnly)
{
    const PipCloudType::Enum type = GetCloudType(pEntity, isNormalSpaceOnly);
    IPipCloud* const pCloud = GetIPipCloud(type);
    if (pCloud == nullptr)
    {
        return false;
    }
    pCloud->AddEntity(pEntity);
    return true;
}

void PipCloudContainer::RemoveEntity(const Entity* pEntity)
{
    // Every cloud is asked, not just the one GetCloudType would name: the entity may have died or
    // changed sides since it was added, and a dead one would give Invalid.
    for (int type = 0; type < PipCloudType::Count; ++type)
    {
        if (IPipCloud* const pCloud = GetIPipCloud(static_cast<PipCloudType::Enum>(type)))
        {
            pCloud->RemoveEntity(pEntity);
        }
    }
}

void PipCloudContainer::ClearAll()
{
    for (int type = 0; type < PipCloudType::Count; ++type)
    {
        if (IPipCloud* const pCloud = GetIPipCloud(static_cast<PipCloudType::Enum>(type)))
        {
            pCloud->Clear();
        }
    }
}

bool PipCloudContainer::IsEmpty() const
{
    // Missing clouds count as empty, so a container that was never set up is empty too.
    for (int type = 0; type < PipCloudType::Count; ++type)
    {
        const IPipCloud* const pCloud = GetIPipCloud(static_cast<PipCloudType::Enum>(type));
        if (pCloud != nullptr && pCloud->GetEntities().Size() > 0)
        {
            return false;
        }
    }
    return true;
}

int PipCloudContainer::LayoutEmpireWindow(const Point& origin, const PipCloudEmpireWindowRenderDef& renderDef)
{
    Point corner = origin;
    for (int type = 0; type < PipCloudType::Count; ++type)
    {
        if (IPipCloud* const pCloud = GetIPipCloud(static_cast<PipCloudType::Enum>(type)))
        {
            // Each cloud starts where the last one ended. From x = 10 with widths 30 and 20, the
            // second starts at 40, the corner ends at 60 and the method returns 50.
            corner.x += pCloud->LayoutEmpireWindow(corner, renderDef);
        }
    }
    return corner.x - origin.x;
}

void PipCloudContainer::Load(Archive& archive)
{
    for (Entity*& pCloud : m_pClouds)
    {
        ArchivableEntityPtr cloud(&pCloud);
        archive.ReadSingleLine(L"pipCloud", cloud);
    }
}

void PipCloudContainer::Save(Archive& archive) const
{
    // Null slots are written too: no kind goes with the entries, so leaving one out would shift
    // the later clouds into the wrong slots on loading.
    for (Entity* const& pCloud : m_pClouds)
    {
        archive.WriteSingleLine(L"pipCloud", ArchivableEntityPtr(&pCloud));
    }
}

} // namespace Yarv
