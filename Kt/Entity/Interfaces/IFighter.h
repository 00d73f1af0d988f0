#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/Vector3.h"
#include "Engine/String/FixedString.h"
#include "Kt/AI/FighterRoutineSet.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerStats.h"

namespace Yarv
{

class Archive;
class Entity;

// The fighter block of a fighter definition, in file order.
class IFighterDefinition : public Archivable
{
public:
    static constexpr int TEXT_SIZE = 256;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<TEXT_SIZE> nameStringID;
    FixedString<TEXT_SIZE> counterDescriptionStringID;
    PlayerEntityCountType::Enum statCountType = static_cast<PlayerEntityCountType::Enum>(-1);
    float formationOffsetDistance = 0.0f;
};

// The fighter part of a fighter entity: its squad, whether it sits in its carrier's hangar, its
// place in the squad's formation, its illusion expiry and the routines that fly it.
class IFighter : public EntityInterface
{
public:
    IFighter(Entity* pOwner, const IFighterDefinition* pDefinition);

    const IFighterDefinition& GetFighterDefinition() const { return *m_pDefinition; }

    // Only the squad's adding and removing of fighters call it.
    void SetSquad(Entity* pSquad);
    Entity* GetSquad() const { return m_pSquad; }
    // The squad's carrier, or the entity an illusion squad follows; null without a squad.
    Entity* GetSquadOwner() const;
    static Entity* GetEntitySquadOwner(const Entity* pEntity);
    Entity* GetLeadFighter() const;

    bool IsDocked() const { return m_IsDocked; }
    void SetDocked(bool isDocked);
    Vector3 GetFormationOffset() const;
    // The carrier's hangar point this fighter uses, in galaxy space; false without one.
    bool GetDockBasis(GalaxyBasis& basis) const;
    Vector3 GetDockApproachOffset() const;

    bool IsIllusion() const { return m_IsIllusion; }
    void MakeIllusion(float duration);
    bool IsIllusionExpired() const;

    void FastAIUpdate() { m_RoutineSet.FastUpdate(); }
    void SlowAIUpdate() { m_RoutineSet.SlowUpdate(); }
    FighterRoutineSet& GetRoutineSet() { return m_RoutineSet; }
    const FighterRoutineSet& GetRoutineSet() const { return m_RoutineSet; }

    // The fighter leaves the galaxy: it leaves its squad first.
    void ReleaseFighter();

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    virtual ~IFighter() = default;

private:
    const IFighterDefinition* m_pDefinition;
    Entity* m_pSquad = nullptr;
    bool m_IsDocked = true;
    FighterRoutineSet m_RoutineSet;
    Vector3 m_FormationOffset;
    bool m_IsIllusion = false;
    float m_IllusionExpiryTime = 0.0f;
};

} // namespace Yarv
