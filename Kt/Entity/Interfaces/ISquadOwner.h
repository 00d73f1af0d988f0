#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

class Archive;
class Entity;
class PointInfo;
struct GalaxyEntityListTag;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// Why a carrier may or may not take one more squad request.
namespace CanAddSquadRequest
{
enum Enum
{
    CanAdd = 0,
    SquadTypeUnavailable = 1,
    NotEnoughCommandPoints = 2,
    ResearchPrerequisitesNotMet = 3,
    Count = 4,
};
// The status's display string id; null for a value out of range.
const wchar_t* GetStringID(int value);
} // namespace CanAddSquadRequest

// The carrier's four squad types: the squad definition each builds (empty: unavailable) and the
// antimatter a whole squad costs.
class ISquadOwnerDefinition : public Archivable
{
public:
    static constexpr int SQUAD_TYPE_COUNT = 4;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    EntityDefName squadTypeEntityDef[SQUAD_TYPE_COUNT];
    float squadAntiMatterCost[SQUAD_TYPE_COUNT] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// One squad type of a carrier: its squads and how many of them the player asked for.
class SquadTypeInfo : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    CheckSum GetCheckSum() const;

    int GetNumRequested(UISimulationContext context) const { return m_PendingRequests.Get(m_NumRequested, context); }
    bool HasTooFewSquads() const { return squads.Size() < m_NumRequested; }
    bool HasTooManySquads() const { return squads.Size() > m_NumRequested; }
    Entity* GetFirstNonFullSquad() const;

    EntityList squads;
    // The simulation's request count; the local player's unexecuted changes are pending beside it.
    int m_NumRequested = 0;
    UISimulationValue<int> m_PendingRequests;
};

// The carrier part of an entity: it requests, builds, launches and recalls squads of fighters.
// Each carrier kind answers the hooks and hands its definition block over at construction.
class ISquadOwner : public EntityInterface
{
public:
    static constexpr int SQUAD_TYPE_COUNT = ISquadOwnerDefinition::SQUAD_TYPE_COUNT;

    ISquadOwner(Entity* pOwner, const ISquadOwnerDefinition* pDefinition);

    // The entity has hangars.
    static bool CanEntityHaveSquads(const Entity* pEntity);

    // Hooks of the carrier kind.
    virtual bool AreSquadsAvailable() const = 0;
    virtual bool CanBuildSquads() const = 0;
    virtual int GetCommandPoints() const = 0;
    virtual float GetFighterBuildRateMultiplier() const { return 1.0f; }
    virtual float GetExtraFightersPerSquad() const = 0;

    const ISquadOwnerDefinition* GetSquadOwnerDefinition() const { return m_pDefinition; }
    const EntityList& GetAllSquads() const { return m_Squads; }
    // The owner's squads of the squad type (all of them for -1), in list order.
    void GetSquads(int squadTypeIndex, std::vector<Entity*>& squads) const;

    // Squad types.
    bool IsSquadTypeValid(int squadTypeIndex) const;
    const EntityDefName& GetSquadTypeDefName(int squadTypeIndex) const;
    // The reference squad of the type for the carrier's player; null for an invalid type.
    Entity* GetSquadTypeReference(int squadTypeIndex) const;
    SquadTypeInfo& GetSquadTypeInfo(int squadTypeIndex);
    const SquadTypeInfo& GetSquadTypeInfo(int squadTypeIndex) const;
    SquadTypeInfo* GetSquadTypeInfoOfSquad(const Entity* pSquad);
    int GetSquadTypeIndex(const EntityDefName& squadDefName) const;
    int GetTotalNumRequested(UISimulationContext context) const;

    // Requests.
    CanAddSquadRequest::Enum GetCanAddSquadRequest(int squadTypeIndex, bool isMessageShown,
                                                   UISimulationContext context) const;
    void AddSquadRequest(int squadTypeIndex);
    bool CanRemoveSquadRequest(int squadTypeIndex, UISimulationContext context) const;
    void RemoveSquadRequest(int squadTypeIndex);
    UISimulationValue<int>& GetPendingSquadRequests(int squadTypeIndex)
    {
        return GetSquadTypeInfo(squadTypeIndex).m_PendingRequests;
    }

    // Squads.
    void AddSquad(Entity* pSquad);
    void RemoveSquad(Entity* pSquad);
    Entity* CreateSquad(int squadTypeIndex);
    Entity* CreateFighter(Entity* pSquad);
    // A new fighter takes the squad's owner, full hull and shields, its weapons, and joins the squad.
    static void SetUpFighter(Entity& squad, Entity& fighter);
    void OnOwnerIndexChanged();
    // The carrier leaves the galaxy: its squads lose it and start to decay.
    void ReleaseSquads();

    // Launching and docking.
    bool CanLaunchSquads(bool isMessageShown) const;
    void DockAllSquads();
    void RelaunchAutoDockedSquads();
    // Sends squads home before a jump; true while the carrier is on its way into one.
    bool RecallSquadsBeforeJump();

    // Buff actions.
    void CreateIllusionFighters(int count, float expiryTime);
    Entity* CreateTemporarySquad(const EntityDefName& squadDefName, float expiryTime);

    // Hangar points of the carrier's mesh, named "Hangar", in point order.
    int GetNumHangarPoints() const;
    bool GetHangarPoint(int index, PointInfo& point) const;

    // Every half second: requests of computer players, squads created and scuttled, fighters built.
    void Update(float elapsed);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    // Every squad loses the carrier (the squads outlive it and decay).
    virtual ~ISquadOwner();

private:
    void UpdateComputerPlayerRequests();
    void ScuttleSurplus(int squadTypeIndex);
    void BuildFighters(int squadTypeIndex, float elapsed);

    const ISquadOwnerDefinition* m_pDefinition;
    EntityList m_Squads;
    FixedArray<SquadTypeInfo, SQUAD_TYPE_COUNT> m_SquadTypes;
};

} // namespace Yarv
