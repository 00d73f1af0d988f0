#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/PipCloudContainer.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

class Archive;
class Entity;
struct GalaxyEntityListTag;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// How far the members of a fleet may stray from their places when they act on their own.
namespace CohesionRange
{
enum Enum
{
    Invalid = -1,
    None = 0,
    Near = 1,
    Far = 2,
    EnumSize = 3,
};
} // namespace CohesionRange

// The fleet part of a fleet entity: a lasting group of a player's ships under one leader, flown in
// a formation the leader leads. Made and unmade by the player's commands.
class IFleet : public EntityInterface
{
public:
    explicit IFleet(Entity* pOwner) : EntityInterface(pOwner) {}

    const EntityList& GetShips() const { return m_Ships; }
    Entity* GetLeader() const { return m_pLeader; }
    int GetIconIndex() const { return m_IconIndex; }
    void SetIconIndex(int iconIndex) { m_IconIndex = iconIndex; }

    void AddShip(Entity* pShip);
    // Joins the ship and gives it its place in the fleet's formation.
    void AddShipAndUpdate(Entity* pShip);
    // The place the ship leaves becomes where it returns to; a leaving leader hands the lead to
    // the best of the others; the last ship leaving releases the fleet when asked to.
    void RemoveShip(Entity* pShip, bool releaseWhenEmpty);
    void RemoveAllShips(bool releaseWhenEmpty);

    // One pip per member; a loaded fleet fills its clouds again (they are never saved).
    PipCloudContainer& GetPipCloudContainer() { return m_PipCloudContainer; }
    void RebuildPipClouds();
    void SetLeader(Entity* pLeader);
    // Moves the listed ships (out of their fleets) into this one under the leader.
    void SetShips(Entity* pLeader, const std::vector<Entity*>& ships);
    // The leader leads the fleet's formation; every other member returns to its slot beside it.
    void UpdateFormationAndOrders();

    // The UI context shows the newest range the local player's unexecuted commands predict.
    CohesionRange::Enum GetCohesionRange(UISimulationContext context = UISimulationContext::Simulation) const
    {
        return static_cast<CohesionRange::Enum>(m_PendingCohesionRange.GetLatest(m_CohesionRange, context));
    }
    void SetCohesionRange(CohesionRange::Enum range);
    UISimulationValue<int>& GetPendingCohesionRange() { return m_PendingCohesionRange; }
    static float GetCohesionDistance(CohesionRange::Enum range);

    // The ships at the gravity well most of them are at, best by the formation's leader order.
    static Entity* GetBestLeader(const std::vector<Entity*>& ships);
    static Entity* CreateFleet(const std::vector<Entity*>& ships);
    static Entity* CreateFleet(Entity* pLeader, const std::vector<Entity*>& ships);

    void Read(Archive& archive);
    void Write(Archive& archive) const;
    CheckSum GetCheckSum() const;

private:
    EntityList m_Ships;
    PipCloudContainer m_PipCloudContainer;
    Entity* m_pLeader = nullptr;
    // Saved and summed: a loaded game and a host that takes over keep the fleet's range.
    CohesionRange::Enum m_CohesionRange = CohesionRange::Near;
    UISimulationValue<int> m_PendingCohesionRange;
    int32_t m_IconIndex = 0;
};

} // namespace Yarv
