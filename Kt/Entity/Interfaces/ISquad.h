#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class Entity;
class Galaxy;
struct GalaxyEntityListTag;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// What a squad is for; computer players sort their squads by it.
namespace SquadRoleType
{
enum Enum
{
    Invalid = -1,
    Combat = 0,
    Bomber = 1,
    MineLayer = 2,
    Count = 3,
};
const wchar_t* ToString(Enum value);
} // namespace SquadRoleType

// The squad block of a squad definition, in file order.
class ISquadDefinition : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    static constexpr int TEXT_SIZE = 256;

    EntityDefName fighterEntityDef;
    EntityDefName fighterIllusionEntityDef;
    float scuttleTime = 0.0f;
    float fighterConstructionTime = 0.0f;
    float decayWithoutOwnerRate = 0.0f;
    int32_t baseMaxNumFighters = 0;
    SquadRoleType::Enum role = SquadRoleType::Invalid;
    PlayerEntityCountType::Enum statCountType = static_cast<PlayerEntityCountType::Enum>(-1);
    FixedString<TEXT_SIZE> mainViewIcon;
    FixedString<TEXT_SIZE> picture;
    FixedString<TEXT_SIZE> launchIcon;
    FixedString<TEXT_SIZE> dockIcon;
    FixedString<TEXT_SIZE> nameStringID;
    FixedString<TEXT_SIZE> descriptionStringID;
    ResearchPrerequisites researchPrerequisites;
};

// The squad part of a squad entity: its fighters, its carrier (or the entity an illusion squad
// follows), where it is shown, and the progress towards its next fighter.
class ISquad : public EntityInterface
{
public:
    static constexpr float BASE_SQUAD_RADIUS = 200.0f;

    ISquad(Entity* pOwner, const ISquadDefinition* pDefinition);

    const ISquadDefinition& GetSquadDefinition() const { return *m_pDefinition; }

    int GetMaxNumFighters() const;
    int GetNumRealFighters() const;
    bool IsFull() const { return GetNumRealFighters() >= GetMaxNumFighters(); }
    Entity* GetLeadFighter() const;
    Entity* GetFirstUndockedFighter() const;
    const EntityList& GetFighters() const { return m_Fighters; }
    float GetCurrentHullPoints() const;
    float GetTotalMaxHullPoints(const Galaxy* pGalaxy) const;
    float GetHullFraction(const Galaxy* pGalaxy) const;
    float GetHullFraction() const;
    float GetSquadRadius() const;
    float GetMinZoomDistance() const;
    const GalaxyBasis& GetLastKnownBasis() const { return m_LastKnownBasis; }
    float GetFighterConstructionProgress() const { return m_FighterConstructionProgress; }
    void SetFighterConstructionProgress(float progress) { m_FighterConstructionProgress = progress; }
    Entity* GetOwner() const { return m_pCarrier; }
    Entity* GetIllusionOwner() const { return m_pIllusionOwner; }
    // The reference fighter of the squad's fighter definition for its player; null for none.
    const Entity* GetFighterReference() const;

    void SetOwner(Entity* pCarrier);
    void AttachToOwner(Entity* pCarrier);
    void SetIllusionOwner(Entity* pEntity);
    void AddFighter(Entity* pFighter);
    void RemoveFighter(Entity* pFighter, Entity* pKiller);
    void DestroyAllFighters();
    void DockAllFighters();
    void OnOwnerIndexChanged();
    // A fighter left or entered the hangar: the squad hangs under its anchor's well again, or under
    // nothing once all are in.
    void UpdateParentNow() { UpdateParent(); }
    // The squad leaves the galaxy: its fighters go with it and its carrier forgets it.
    void ReleaseSquad();

    // Every half second and every tenth of a second, from the galaxy's squad system.
    void Update(float elapsed);
    void UpdateLastKnownBasis();

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

private:
    // The squad entity itself (GetOwner above is the carrier).
    Entity* GetSquadEntity() const { return EntityInterface::GetOwner(); }
    void UpdateParent();
    void CheckRelease(Entity* pKiller);
    void CountStat(int statType);

    const ISquadDefinition* m_pDefinition;
    Entity* m_pCarrier = nullptr;
    Entity* m_pIllusionOwner = nullptr;
    EntityList m_Fighters;
    GalaxyBasis m_LastKnownBasis;
    float m_FighterConstructionProgress = 0.0f;
};

} // namespace Yarv
