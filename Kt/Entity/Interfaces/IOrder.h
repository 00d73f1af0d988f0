#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/Math/Vector3.h"
#include "Kt/AI/OrderAI.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Support/OrderType.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"

#include <cstdint>

namespace Yarv
{

class File;

// The queue of orders of a commandable unit (capital ship, frigate, squad, star base, planet
// module, space mine): what it has been told to do, in the order it will do it. Every source of
// orders goes through PushNewOrder: player commands, the unit's own order AI and the computer
// players, abilities, fleets, squads and carriers, the galaxy and the tutorial. The front order is
// the current one; starting it stops what the unit was doing on its own account and sets up what
// the order kind needs (a move, a target), and the order AI carries it out tick by tick and
// completes it.
//
// A unit locked in hyperspace keeps its jump order at the front whatever clears the queue; orders
// pushed then queue behind it. A dead or released unit takes no orders.
class IOrder : public EntityInterface
{
public:
    // How a push prepares the queue.
    enum PushMode
    {
        ClearAndLeaveFormation = 0,
        Clear = 1,
        Keep = 2,
    };

    // One order.
    class OrderSegment : public Archivable
    {
    public:
        OrderSegment() = default;
        OrderSegment(const OrderSegment& other) = default;
        OrderSegment& operator=(const OrderSegment& other) = default;
        virtual ~OrderSegment() = default;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        CheckSum GetCheckSum() const;

        Entity* m_owner = nullptr;
        OrderType::Enum m_order = OrderType::NONE;
        // MOVETOLERANCE and FORCEHYPERSPACE: the distance at which the target counts as reached;
        // MOVEARBITRARY: the move's tolerance.
        float m_reachTolerance = 0.0f;
        bool m_willAcceptCloser = true;
        // Moves to an offset and ability orders: the position relative to the target.
        Vector3 m_offset;
        // Ability orders: the slot of the ability in the owner's ability container.
        int32_t m_abilityIndex = -1;
        // Kept, saved and summed; no order sets it.
        GalaxyPosition destinationPos;
        // EXITGRAVITYWELL: the gravity well the owner will jump to.
        Entity* m_exitGravityWellTarget = nullptr;
        // The way a formation faces while it carries out the order.
        Vector3 formationDirection;
        Entity* m_target = nullptr;
    };

    struct OrderSegmentPoolTag;
    using OrderSegmentList = List<OrderSegment, ListNodeFactory_Pool<OrderSegment, 10000, OrderSegmentPoolTag, 1>>;

    // The kinds of order line the renderer draws between two legs.
    static constexpr int ORDER_LINE_NONE = 0;
    static constexpr int ORDER_LINE_MOVE = 1;
    static constexpr int ORDER_LINE_HYPERSPACE = 2;
    static constexpr int ORDER_LINE_ATTACK = 3;

    explicit IOrder(Entity* pOwner);
    // The queue is empty by then: the owner's leave step emptied it.
    ~IOrder();

    // Queries.
    OrderType::Enum GetCurrentOrderType() const;
    // -1 for an entity without an order queue.
    static int GetCurrentOrderType(const Entity* pEntity);
    bool HasOrder() const { return GetCurrentOrderType() != OrderType::NONE; }
    bool IsCurrentOrderAuto() const { return OrderType::IsAutomatic(GetCurrentOrderType()); }
    static bool IsCurrentOrderExplore(const Entity* pEntity);
    int GetOrderCount() const { return m_orderSegmentList.Size(); }
    const OrderSegmentList& GetOrders() const { return m_orderSegmentList; }
    const OrderSegment* GetCurrentOrderSegment() const;
    const OrderSegment* GetNextOrderSegment() const;
    const OrderSegment* GetFirstOrderSegmentWithTarget() const;
    const OrderSegment* GetLastOrderSegmentWithTarget() const;
    Entity* GetLastOrderTarget() const;
    // The definition name of the ability the current order uses; empty when it uses none.
    EntityDefName GetCurrentOrderAbilityDefName() const;
    bool NeedsToFaceTarget() const;
    // The order lines of the entity are shown to the active player: its own, or those of a player
    // who shares its vision with it.
    static bool ShouldShowOrders(const Entity* pEntity);
    Vector3 GetLastKnownFormationDirection() const;

    // The single entry for new orders. Not queued: the order goes in front and starts (the current
    // one waits behind it unless the mode cleared the queue). Queued: it goes at the back and starts
    // when it is the only one.
    void PushNewOrder(const OrderSegment& segment, bool isQueued, int mode);
    void PushAttackOrder(Entity* pTarget, int mode);
    void PushAttackAutoOrder(Entity* pTarget);
    void PushAttackAutoOrder(Entity* pTarget, int mode, bool isQueued);
    void PushBombOrder(Entity* pPlanet, int mode);
    void PushBombAutoOrder(Entity* pPlanet);
    void PushBombAutoOrder(Entity* pPlanet, int mode, bool isQueued);
    void PushExploreOrder();
    void PushMoveToleranceOrder(Entity* pTarget, float reachTolerance, int mode);
    void PushMoveArbitraryOrder(const Vector3& offset, Entity* pTarget, int mode);
    void PushMoveArbitraryAutoOrder(const Vector3& offset, Entity* pTarget, int mode);
    void PushUseTargetAbilityOrder(const Vector3& offset, const EntityDefName& abilityDefName, Entity* pTarget,
                                   bool isQueued, int mode);
    void PushUseTargetAbilityAutoOrder(const Vector3& offset, const EntityDefName& abilityDefName, Entity* pTarget,
                                       int mode);
    void PushDockOrder(int mode);
    void PushAutoDockOrder();
    void PushLaunchOrder(int mode);
    void PushForceHyperspaceOrder(Entity* pDestination);
    void PushExitGravityWellOrder(Entity* pTarget, Entity* pHyperspaceDestination);
    void PushRetreatOrder(Entity* pPlanet);
    // An envoy's espionage of the planet: the envoy is told its target, then the order starts.
    void PushEnvoyEspionageOrder(Entity* pPlanet, int mode);

    // Unless already retreating, retreats to the best planet one phase lane away, if any.
    void StartRetreat();
    // The stop order: the queue is cleared as for a user order and left empty.
    void ClearOrders();
    // The order AI's report that the current order is done: the next one starts.
    void CompleteCurrentOrder();
    // Removes the orders that target the entity (of the type, or of any type for -1).
    void RemoveOrdersWithTarget(const Entity* pTarget, int orderType = -1);
    // The owner is leaving: the queue empties without side effects and takes no more orders.
    void OnDetachedFromEntity(Entity* pEntity);

    // The order system's calls: the owner leaves it, or another entity leaves the galaxy.
    void Leave(Entity* pEntity) { OnDetachedFromEntity(pEntity); }
    void ForgetEntity(const Entity* pEntity) { RemoveOrdersWithTarget(pEntity); }
    // Whether an order or the place to go back to names an entity: what ForgetEntity looks at.
    bool NamesAnyEntity() const;
    bool NamesEntity(const Entity* pEntity) const;
    // Calls the function with each entity an order or the place to go back to names.
    template <typename Visit>
    void ForEachNamedEntity(const Visit& visit) const
    {
        if (preAutoActionTarget != nullptr)
        {
            visit(preAutoActionTarget);
        }
        for (OrderSegmentList::ConstIterator i = m_orderSegmentList.Begin(); i != m_orderSegmentList.End(); ++i)
        {
            if ((*i).m_target != nullptr)
            {
                visit((*i).m_target);
            }
        }
    }

    // Where the unit stood before its last automatic action, for the order AI to walk it back.
    void RecordPreAutoActionPosition();
    void SetPreAutoActionPosition(Entity* pTarget, const GalaxyPositionOffset& offset);
    GalaxyPosition GetPreAutoActionPosition() const;
    GalaxyPosition GetPreAutoActionReturnPosition() const;
    Entity* GetPreAutoActionTarget() const { return preAutoActionTarget; }
    const GalaxyPositionOffset& GetPreAutoActionOffset() const { return preAutoActionOffset; }

    // The AI update system's calls.
    void FastAIUpdate(float dt);
    void SlowAIUpdate();

    // What starting each order kind does.
    void StartOrder(const OrderSegment& segment);
    static void StopEntityActions(Entity* pEntity);
    void StopCurrentActions();
    IMove::MoveSegment MakeMoveSegment(Entity* pTarget, const OrderSegment& orderSegment) const;
    static IMove::MoveSegment MakeExitGravityWellSegment(Entity* pSource, Entity* pHyperspaceTarget, Entity* pOwner,
                                                         const GalaxyPosition& startPosition);
    static IMove::MoveSegment MakeHyperspaceSegment(Entity* pSource, Entity* pHyperspaceTarget, Entity* pOwner,
                                                    const GalaxyPosition& position);
    // The legs the order would produce from where the previous order leaves the unit, appended;
    // the running position moves to the end of each leg. For the order lines and debug views.
    void BuildMoveSegmentsForOrder(Entity* pFrom, const OrderSegment& orderSegment, IMove::MoveSegmentList& out,
                                   GalaxyPosition& runningPosition) const;
    int GetOrderLineKind(const OrderSegment& orderSegment, const IMove::MoveSegment* pFrom,
                         const IMove::MoveSegment* pTo) const;
    Entity* FindRetreatPlanet() const;
    bool CanChainMoveArbitrary(const OrderSegment& front) const;
    void GetDebugText(DebugTextLines& lines) const;

    OrderAI& GetOrderAI() { return m_OrderAI; }
    const OrderAI& GetOrderAI() const { return m_OrderAI; }

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

private:
    bool MayPushOrder() const;
    // Clears the queue for an order of the user-ness given; a locked jump stays at the front.
    void PrepareQueue(bool isUserOrder);
    // Steps 1 to 4 of clearing: record the position, keep a locked jump, stop. Returns whether a
    // locked jump was kept into jump.
    bool PrepareForClearing(bool isUserOrder, OrderSegment& jump);
    // Tells the galaxy's order system that this unit may now name an entity.
    void NoteNamedEntity() const;
    OrderSegment FixFormationDirection(const OrderSegment& segment, const OrderSegment* pPreviousLeg) const;
    void StartFrontOrder();
    void PopFrontOrder();
    void StartMoveToleranceOrder(const OrderSegment& segment);
    void StartUseTargetAbilityOrder(const OrderSegment& segment);
    Vector3 GetFormationOffset(const OrderSegment& segment) const;
    OrderSegment MakeSegment(OrderType::Enum orderType, Entity* pTarget) const;
    void WriteToSyncLog(const OrderSegment& segment) const;

    OrderAI m_OrderAI;
    OrderSegmentList m_orderSegmentList;
    Entity* preAutoActionTarget;
    GalaxyPositionOffset preAutoActionOffset;
    bool hasBeenDetachedFromEntity;
    Vector3 lastKnownFormationDirection;
};

} // namespace Yarv
