#include "Kt/AI/BuildShipsAI.h"

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/CombatRules.h"

namespace Yarv
{

namespace
{

// Two build pages and the frigates on neither.
constexpr int MAX_FRIGATE_TYPES = 3 * GroupedEntityDefNames::MAX_NAMES;

void AddBuildShipsFrigatesOfRole(const GroupedEntityDefNames& names, FrigateRoleType::Enum role,
                                 FixedVector<const Entity*, MAX_FRIGATE_TYPES>& result)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    for (int i = 0; i < names.Size() && pEntitySystem != nullptr; ++i)
    {
        const Entity* const pRef = pEntitySystem->GetEntityRef(names[i]);
        if (CombatRules::IsFrigateOfRole(pRef, role))
        {
            result.TryPushBack(pRef);
        }
    }
}

} // namespace

const Entity* BuildShipsAI::GetRandomFrigateRefOfRole(const Entity* pPlayer, FrigateRoleType::Enum role,
                                                      RandomStream& stream)
{
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    if (pIPlayer == nullptr)
    {
        return nullptr;
    }
    const PlayerDefEntities& buildable = pIPlayer->GetDef().entities;
    FixedVector<const Entity*, MAX_FRIGATE_TYPES> candidates;
    AddBuildShipsFrigatesOfRole(buildable.GetFrigatePage(0), role, candidates);
    AddBuildShipsFrigatesOfRole(buildable.GetFrigatePage(1), role, candidates);
    AddBuildShipsFrigatesOfRole(buildable.GetFrigatesNotOnPage(), role, candidates);
    if (candidates.Size() == 0)
    {
        return nullptr;
    }
    // A single type needs no draw, which keeps the stream untouched for the races that have one.
    return candidates.Size() == 1 ? candidates[0] : candidates[stream.GetIndex(candidates.Size())];
}

} // namespace Yarv
