#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Player/PerNormalPlayerArray.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Render/Effect/EffectWithReference.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

class Archive;
class Galaxy;
struct GalaxyEntityListTag;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// The answer of the can-request check; each has its text.
namespace CanRequestShipStatus
{
enum Enum
{
    Ok = 0,
    NoFrigateFactories = 1,
    NoCapitalShipFactories = 2,
    ResearchNeeded = 3,
    NotEnoughCredits = 4,
    NotEnoughMetal = 5,
    NotEnoughCrystal = 6,
    NotEnoughShipSlots = 7,
    NotEnoughCapitalShipSlots = 8,
    NoPlayerOwner = 9,
    Count
};
const wchar_t* ToStringID(Enum status);
} // namespace CanRequestShipStatus

// The two kinds of ship a builder queues.
namespace ShipKind
{
enum Enum
{
    CapitalShips = 0,
    Frigates = 1,
};
} // namespace ShipKind

// The production queue of a gravity well (a planet or a star). Players queue capital ships and
// frigates here and pay when they queue; each player's requests are built only by that player's
// factories at this well, one request per factory at a time, and the finished ship is launched
// next to its factory towards the player's rally point.
class IShipBuilder : public EntityInterface
{
public:
    struct ShipRequest : public Archivable
    {
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        bool IsCapitalShip() const { return capitalShipType.IsValid(); }
        const EntityDefName& GetType() const { return IsCapitalShip() ? capitalShipType : frigateType; }

        EntityDefName capitalShipType;
        EntityDefName frigateType;
        int32_t requestingPlayerIndex = -1;
        float constructionPercentage = 0.0f;
        // Tells this request from its equals at the same builder to the factories that show it
        // (IBuildEffectHolder). Drawing state: given out afresh on queuing and on loading, never saved
        // nor summed.
        uint32_t serial = 0;
    };

    struct RallyPointInfo : public Archivable
    {
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        bool useRallyOffset = false;
        Entity* rallyTarget = nullptr;
        Vector3 rallyOffset;
    };

    // The builder's hold on the effect that draws the local player's rally marker: none while no
    // marker is shown. The effect plays out and goes by itself (or is evicted, or leaves with its
    // target); it then lets go of the handle, and the next request shows a new marker.
    class ReferenceToRallyEffect : public ReferenceToEffect
    {
    public:
        ReferenceToRallyEffect() = default;
        ~ReferenceToRallyEffect() override { Release(); }

        // Holds the effect, letting go of any held before; null holds none.
        void Hold(EffectWithReference* pEffect);
        // Lets go of the effect, which plays on without a holder.
        void Release();
        EffectWithReference* GetEffect() const { return m_pEffect; }
        void OnEffectReleased(EffectWithReference* pEffect) override;

    private:
        EffectWithReference* m_pEffect = nullptr;
    };

    static constexpr int PLAYER_COUNT = 10;

    explicit IShipBuilder(Entity* pOwner);
    virtual ~IShipBuilder() = default;

    // A multiplier of every build time here; a planet may supply its own.
    virtual float GetBuildTimeFactor() const { return 1.0f; }
    // Whether this builder takes ships of the kind at all; the selection offers it as a builder of
    // that kind only then. Planets and stars take both.
    virtual bool CanBuildShipsOfKind(ShipKind::Enum /*kind*/) const { return true; }
    virtual void OnShipLaunched(Entity& ship) {}

    CanRequestShipStatus::Enum GetCanRequestShipStatusForCapitalShip(const EntityDefName& type, int playerIndex,
                                                                     bool isRecheck, bool isMessageShown,
                                                                     bool isSupplyIgnored,
                                                                     UISimulationContext context) const;
    CanRequestShipStatus::Enum GetCanRequestShipStatusForFrigate(const EntityDefName& type, int playerIndex,
                                                                 bool isRecheck, bool isMessageShown,
                                                                 bool isSupplyIgnored,
                                                                 UISimulationContext context) const;
    void AddCapitalShipRequest(const EntityDefName& type, int playerIndex);
    void AddFrigateRequest(const EntityDefName& type, int playerIndex);
    void RemoveCapitalShipRequest(const EntityDefName& type, int playerIndex);
    void RemoveFrigateRequest(const EntityDefName& type, int playerIndex);
    void RemoveAllCapitalShipRequests(int playerIndex);
    void RemoveAllFrigateRequests(int playerIndex);

    // The player's queued requests of the type; in the UI context the local player's requests sent
    // but not yet executed count too (one more for each add, one fewer for each cancel).
    int GetNumCapitalShipRequests(const EntityDefName& type, int playerIndex, UISimulationContext context) const;
    int GetNumFrigateRequests(const EntityDefName& type, int playerIndex, UISimulationContext context) const;
    // What a request command predicts on the machine that sent it, until it executes: this machine's
    // own, never saved or summed. Removing takes out the first equal record.
    void AddFakeRequest(const EntityDefName& type, int playerIndex, bool isAdd, bool isCapitalShip);
    void RemoveFakeRequest(const EntityDefName& type, int playerIndex, bool isAdd, bool isCapitalShip);
    // The supply slots a ship of the type takes for the player; 0 for a type that is no ship of the
    // kind.
    static float GetShipSupplyCost(const EntityDefName& type, int playerIndex, bool isCapitalShip);
    int GetNumCapitalShipRequestsOfPlayer(int playerIndex) const;
    int GetNumFrigateRequestsOfPlayer(int playerIndex) const;
    // The same of every type; in the UI context with the local player's unexecuted changes.
    int GetNumCapitalShipRequestsOfPlayer(int playerIndex, UISimulationContext context) const;
    int GetNumFrigateRequestsOfPlayer(int playerIndex, UISimulationContext context) const;
    int GetNumRequests() const { return static_cast<int>(m_Requests.size()); }
    const ShipRequest& GetRequest(int index) const { return m_Requests[static_cast<size_t>(index)]; }

    Price GetShipPrice(const EntityDefName& capitalShipType, const EntityDefName& frigateType, int playerIndex,
                       bool isForRefund) const;
    float GetBuildTime(const EntityDefName& capitalShipType, const EntityDefName& frigateType, int playerIndex) const;
    float GetSlotsUsedByCapitalShips(int playerIndex) const;
    float GetSlotsUsedByFrigates(int playerIndex) const;

    // The production step, with the time since the last one.
    void UpdateShipBuilder(float elapsed);
    // After the owner of the builder's entity changed: requests no factory can build any more are
    // cancelled with their refund.
    void RecheckFactories();

    // Creates the ship for the player at this builder, places it at the factory (or near the
    // builder) and gives it its first orders.
    Entity* LaunchShip(const EntityDefName& type, int playerIndex, Entity* pFactory, bool isPlacedInFormation);
    // A new ship of the type for the player: a capital ship takes its race's next name, and the
    // ship joins its player. Null when the galaxy cannot create the type.
    static Entity* CreateShip(const EntityDefName& type, int playerIndex, Galaxy& galaxy);

    // Where the player's ships launched here go; a none target clears it.
    void SetRallyTarget(int playerIndex, Entity* pTarget);
    void SetRallyTargetWithOffset(int playerIndex, Entity* pTarget, const Vector3& offset);
    Entity* GetRallyTarget(int playerIndex) const;
    // The local player's rally marker on its target, with its sound; nothing while it shows.
    void ShowRallyEffect(int playerIndex);
    // While the marker's effect lives.
    bool IsRallyMarkerShown() const { return m_RallyEffect.GetEffect() != nullptr; }
    // Every rally point aimed at the entity is cleared (the entity leaves the galaxy).
    void ClearRallyTarget(const Entity* pEntity);

    void LoadShipBuilder(Archive& archive);
    void SaveShipBuilder(Archive& archive) const;
    uint32_t GetShipBuilderCheckSum() const;

    // The player's factories of the kind at this builder, appended to the list.
    void GetFactories(EntityList& factories, int playerIndex, bool isFrigate, bool isUnfinishedIncluded) const;

private:
    const void* GetShipDefinition(const EntityDefName& type, int playerIndex, bool isCapitalShip) const;
    int GetFakeRequestChange(const EntityDefName& type, int playerIndex, bool isCapitalShip) const;
    CanRequestShipStatus::Enum GetCanRequestShipStatus(const EntityDefName& type, int playerIndex, bool isCapitalShip,
                                                       bool isRecheck, bool isMessageShown, bool isSupplyIgnored,
                                                       UISimulationContext context) const;
    void AddRequest(const EntityDefName& type, int playerIndex, bool isCapitalShip);
    void CancelRequest(size_t index);
    bool RemoveAllRequests(int playerIndex, bool isCapitalShip);
    void UpdateSlotsUsed(int playerIndex);
    bool CanRequestContinue(const ShipRequest& request, bool isCapitalShip) const;
    void UpdateKind(float elapsed, bool isCapitalShip);
    void CompleteRequest(const ShipRequest& request, Entity* pFactory);
    // Every factory of the player and kind at this builder that shows the request stops its build
    // effects.
    void StopBuildEffectsShowing(const ShipRequest& request);
    void GiveLaunchOrders(Entity& ship, Entity* pSpawnSource, bool isPlacedInFormation);
    // Stops the marker shown and lets go of it.
    void RemoveRallyMarker();

    std::vector<ShipRequest> m_Requests;
    struct FakeRequest
    {
        EntityDefName type;
        int playerIndex = -1;
        bool isAdd = false;
        bool isCapitalShip = false;
    };
    std::vector<FakeRequest> m_FakeRequests;
    FloatPerNormalPlayerArray m_SlotsUsedByCapitalShips;
    FloatPerNormalPlayerArray m_SlotsUsedByFrigates;
    FixedArray<RallyPointInfo, PLAYER_COUNT> m_RallyPoints;
    uint32_t m_NextRequestSerial = 1;
    // The local player's marker: on this machine only, never saved nor summed.
    ReferenceToRallyEffect m_RallyEffect;
};

} // namespace Yarv
