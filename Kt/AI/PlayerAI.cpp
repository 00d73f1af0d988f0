#include "Kt/AI/PlayerAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Player/PlayerDefEntities.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

bool IsWellExploredByPlayer(const Entity* pWell, int playerIndex)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    const PlayerOrbitBodyInfo* const pInfo = pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    return pInfo != nullptr && pInfo->IsExplored();
}

bool IsAnyShipHeadingFor(const EntityList& ships, const Entity* pTarget, const Entity* pExcluded)
{
    for (EntityList::ConstIterator it = ships.Begin(); it != ships.End(); ++it)
    {
        if (*it != pExcluded && PlayerAI::IsShipHeadingFor(*it, pTarget))
        {
            return true;
        }
    }
    return false;
}

} // namespace

bool PlayerAI::IsUnitAIControlActiveFor(const Entity* pUnit)
{
    const IPlayer* const pPlayer = CombatRules::GetOwnerPlayer(pUnit);
    return pPlayer != nullptr && pPlayer->IsUnitAIControlActive();
}

bool PlayerAI::IsWellKnownToPlayer(const Entity* pWell, int playerIndex)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    if (pBody == nullptr)
    {
        return false;
    }
    if (pWell->GetIStarPtr() != nullptr || IsWellExploredByPlayer(pWell, playerIndex))
    {
        return true;
    }
    const EntityList& lanes = pBody->GetPhaseLaneConnections();
    for (EntityList::ConstIterator it = lanes.Begin(); it != lanes.End(); ++it)
    {
        const IPlanetConnection* const pLane = (*it)->GetIPlanetConnectionPtr();
        if (pLane != nullptr && pLane->GetType() == PlanetConnectionType::PhaseLane &&
            IsWellExploredByPlayer(pLane->GetOtherEndPoint(pWell), playerIndex))
        {
            return true;
        }
    }
    return false;
}

bool PlayerAI::IsShipHeadingFor(const Entity* pShip, const Entity* pTarget)
{
    if (pShip == nullptr || pTarget == nullptr)
    {
        return false;
    }
    if (const IMove* const pMove = pShip->GetIMovePtr())
    {
        for (IMove::MoveSegmentList::ConstIterator it = pMove->GetSegments().Begin(); it != pMove->GetSegments().End();
             ++it)
        {
            const IMove::MoveSegment& segment = *it;
            if (!segment.m_faceDirection && !segment.m_rotateToCharge && !segment.m_avoidCollision)
            {
                if (segment.m_target == pTarget || segment.m_hyperspaceTarget == pTarget)
                {
                    return true;
                }
                break;
            }
        }
    }
    const IOrder* const pOrder = pShip->GetIOrderPtr();
    return pOrder != nullptr && pOrder->GetLastOrderTarget() == pTarget;
}

bool PlayerAI::IsTargetKnownToPlayer(int playerIndex, const Entity* pTarget, const Entity* pExcluded)
{
    const Galaxy* const pGalaxy = pTarget != nullptr ? pTarget->GetGalaxy() : nullptr;
    const Entity* const pPlayerEntity =
        pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetNormalPlayer(playerIndex) : nullptr;
    const IPlayer* const pPlayer = pPlayerEntity != nullptr ? pPlayerEntity->GetIPlayerPtr() : nullptr;
    if (pPlayer == nullptr)
    {
        return false;
    }
    if (pPlayer->IsEntityDetected(*pTarget))
    {
        return true;
    }
    return IsAnyShipHeadingFor(pPlayer->GetOwnedFrigates(), pTarget, pExcluded) ||
           IsAnyShipHeadingFor(pPlayer->GetOwnedCapitalShips(), pTarget, pExcluded);
}

void PlayerAI::GatherScoutTargets(const Entity* pShip, std::vector<Entity*>& result, bool checkMovable,
                                  bool ignoreVisits)
{
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pShip);
    const Galaxy* const pGalaxy = pShip != nullptr ? pShip->GetGalaxy() : nullptr;
    if (playerIndex < 0 || pGalaxy == nullptr)
    {
        return;
    }
    const EntityList& wells = pGalaxy->GetOrbitSystem().GetOrbitBodies();
    for (EntityList::ConstIterator it = wells.Begin(); it != wells.End(); ++it)
    {
        Entity* const pWell = *it;
        if (!IsWellKnownToPlayer(pWell, playerIndex))
        {
            continue;
        }
        if (!ignoreVisits && IsTargetKnownToPlayer(playerIndex, pWell, pShip))
        {
            continue;
        }
        const IMove* const pMove = pShip->GetIMovePtr();
        if (checkMovable && (pMove == nullptr || !pMove->IsValidMoveTarget(pWell)))
        {
            continue;
        }
        result.push_back(pWell);
    }
}

void PlayerAI::GatherTargetsWithFallback(const Entity* pShip, std::vector<Entity*>& result, bool checkMovable)
{
    GatherScoutTargets(pShip, result, checkMovable, false);
    if (result.empty())
    {
        GatherScoutTargets(pShip, result, checkMovable, true);
    }
}

void PlayerAI::InitializeAtStart(const IPlayer& player)
{
    // Placeholder: the diplomacy AI and the build planner set themselves up first, and the AI style's
    // random offset is drawn after, with the computer players.
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const PlayerDefEntities& entities = player.GetDef().entities;
    float total = 0.0f;
    int count = 0;
    const auto add = [&](const GroupedEntityDefNames& names)
    {
        for (int i = 0; i < names.Size(); ++i)
        {
            const Entity* const pRef =
                pEntitySystem != nullptr ? pEntitySystem->GetEntityRef(names[i], player.GetIndex()) : nullptr;
            const IShipPhysics* const pPhysics = pRef != nullptr ? pRef->GetIShipPhysicsPtr() : nullptr;
            if (pPhysics != nullptr)
            {
                total += pPhysics->GetShipPhysicsDefinition().maxSpeedLinear;
                ++count;
            }
        }
    };
    add(entities.GetCapitalShipInfo());
    add(entities.GetFrigatePage(0));
    add(entities.GetFrigatePage(1));
    m_AverageShipSpeed = count > 0 ? total / static_cast<float>(count) : 0.0f;
}

void PlayerAI::Load(Archive& archive)
{
    archive.ReadBool(L"isUnitAIControlActive", m_IsUnitAIControlActive);
    archive.ReadFloat(L"averageShipSpeed", m_AverageShipSpeed);
    archive.ReadBlock(L"sensorInfo", m_SensorInfo);
}

void PlayerAI::Save(Archive& archive) const
{
    archive.WriteBool(L"isUnitAIControlActive", m_IsUnitAIControlActive);
    archive.WriteFloat(L"averageShipSpeed", m_AverageShipSpeed);
    archive.WriteBlock(L"sensorInfo", m_SensorInfo);
}

uint32_t PlayerAI::GetCheckSum() const
{
    return (CheckSum::FromBool(m_IsUnitAIControlActive) + m_SensorInfo.GetCheckSum() +
            CheckSum::FromFloat(m_AverageShipSpeed))
        .GetBits();
}

} // namespace Yarv
