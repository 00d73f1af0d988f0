#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"

namespace Yarv
{

class Entity;

namespace TargetOwnershipType
{
enum Enum
{
    Invalid = -1,
    Player,
    Allied,
    Friendly,
    Enemy,
    NoOwner,
    AlliedOrEnemy,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace TargetOwnershipType

namespace TargetObjectType
{
enum Enum
{
    Invalid = -1,
    CapitalShip,
    Frigate,
    EnvoyFrigate,
    Fighter,
    Planet,
    PlanetModule,
    PlaceHolderPlanetModule,
    SpaceMine,
    PlaceHolderSpaceMine,
    Star,
    StarBase,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace TargetObjectType

namespace TargetSpaceType
{
enum Enum
{
    Invalid = -1,
    Normal,
    Phase,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace TargetSpaceType

namespace TargetConstraintType
{
enum Enum
{
    Invalid = -1,
    NotSelf,
    LinkedSquad,
    LinkedCargoShip,
    CanBeCaptured,
    CanBeJumpBlocked,
    CanPhaseDodge,
    CanHaveFighters,
    CanHaveShields,
    CanSpreadWeaponDamage,
    HasAbilityWithCooldown,
    HasAntiMatterPool,
    HasPhaseMissiles,
    HasPopulation,
    HasEnergyWeapons,
    HasHullDamage,
    HasShieldDamage,
    HasAntiMatterShortage,
    HasWeapons,
    IsCargoShip,
    IsColonizable,
    IsExplored,
    IsResourceExtractor,
    IsMovingToLocalOrbitBody,
    IsPsi,
    WithinCurrentSolarSystem,
    ModuleUnderConstruction,
    IsActivelyBeingConstructed,
    NotActivelyBeingConstructed,
    IsHomeworld,
    NotInvulnerable,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace TargetConstraintType

enum class TargetRangeType
{
    None = 0,
    Distance = 1,
    Reachable = 2,
};

// The range part of a target query; a range of -1 is unlimited.
struct TargetRangeInfo
{
    float range = -1.0f;
    TargetRangeType rangeType = TargetRangeType::None;
};

using TargetEntityList = DynamicVector<Entity*, 1>;

// Which entities an ability or buff action may target: every listed space, ownership and object
// kind is an alternative, every constraint must hold, and the range is tested last.
class TargetFilter : public Archivable
{
public:
    virtual ~TargetFilter() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool IsValidTarget(Entity* target, Entity* caster, Entity* targetterPlayerOwner, Entity* rangeCheckEntity,
                       bool usePlayerKnowledge, bool reportFailure, const TargetRangeInfo& rangeInfo) const;
    bool CanTargetPlanets() const;
    // Tells the player why the planet cannot be colonised, by the colonisation test's reason; nothing
    // for a reason it has no words for.
    static void ReportColonizeFailure(const Entity& planet, int playerIndex, int reason);

    // Collectors: the caster's gravity well first, then its children in the well's order; dead
    // entities are skipped and nothing is reported.
    void GetValidTargetsInGravityWell(TargetEntityList& targets, Entity* caster, Entity* targetterPlayerOwner) const;
    // maxCount -1: no limit.
    void GetValidTargetsInRange(TargetEntityList& targets, Entity* caster, Entity* targetterPlayerOwner,
                                Entity* rangeCheckEntity, float range, int maxCount) const;
    // The column's end first, then the well of wellSource and its children, each whose sphere
    // touches the column of the radius from the caster to the end; the filter's test is made from
    // wellSource, without range. maxCount -1: no limit.
    void GetValidTargetsInColumn(TargetEntityList& targets, Entity* caster, Entity* targetterPlayerOwner,
                                 Entity* wellSource, Entity* columnEnd, float columnRadius, int maxCount) const;
    // The fighters of the source's squads, then the cargo ships of its trade port and of its
    // refinery, tested for the source and its player. Appends to what targets holds.
    void GetValidLinkedTargets(TargetEntityList& targets, Entity* source) const;

    bool isLoaded = false;
    FixedVector<TargetOwnershipType::Enum, TargetOwnershipType::Count> ownerships;
    FixedVector<TargetObjectType::Enum, TargetObjectType::Count> objects;
    FixedVector<TargetSpaceType::Enum, TargetSpaceType::Count> spaces;
    FixedVector<TargetConstraintType::Enum, TargetConstraintType::Count> constraints;

private:
    bool IsSpaceValid(const Entity& target) const;
    bool IsOwnershipValid(const Entity& target, const Entity* targetterPlayerOwner) const;
    bool IsObjectValid(const Entity& target) const;
    bool IsConstraintMet(TargetConstraintType::Enum constraint, const Entity& target, const Entity* caster,
                         const Entity* targetterPlayerOwner, bool usePlayerKnowledge) const;
    // The refusal of the first constraint that failed, told to the player.
    static void ReportConstraintFailure(TargetConstraintType::Enum constraint, const Entity& target,
                                        const Entity* targetterPlayerOwner, bool usePlayerKnowledge);
    bool IsInRange(const Entity& target, const Entity* rangeCheckEntity, const TargetRangeInfo& rangeInfo,
                   bool reportFailure) const;
};

} // namespace Yarv
