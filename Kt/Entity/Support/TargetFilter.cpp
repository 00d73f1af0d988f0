/*
 * Decides whether an entity may be targeted, and gathers the entities of a gravity well, a range,
 * a column or a source's linked craft that pass. IsValidTarget is the hub: it tests space,
 * ownership, object type, constraints and then range, stops at the first failure, and on request
 * turns that failure into a game event, mostly picked from the refusal tables. The collecting
 * methods run their candidates through it with reporting off. The refusal tables are indexed by
 * enum values, so table order and enum order must change together.
 */
#include "Kt/Entity/Support/TargetFilter.h"

#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Math/Primatives/Capsule.h"
#include "Engine/Math/Primatives/Sphere.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRefinery.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/ITradePort.h"
#include "Kt/Entity/Interfaces/IWeapon.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/DamageType.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Support/WeaponClassType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// These texts are what ToString hands to ArchiveEnum for both reading and writing, so changing one
// changes which archives can be read.
const wchar_t* const OWNERSHIP_NAMES[TargetOwnershipType::Count] = {L"Player", L"Allied",  L"Friendly",
                                                                    L"Enemy",  L"NoOwner", L"AlliedOrEnemy"};
const wchar_t* const OBJECT_NAMES[TargetObjectType::Count] = {L"CapitalShip",
                                                              L"Frigate",
                                                              L"EnvoyFrigate",
                                                              L"Fighter",
                                                              L"Planet",
                                                              L"PlanetModule",
                                                              L"PlaceHolderPlanetModule",
                                                              L"SpaceMine",
                                                              L"PlaceHolderSpaceMine",
                                                              L"Star",
                                                              L"StarBase"};
const wchar_t* const SPACE_NAMES[TargetSpaceType::Count] = {L"Normal", L"Phase"};
// Sized by Count: an enum value added without a text leaves a null entry at the end, while a
// surplus text fails to compile. CONSTRAINT_REFUSALS needs a matching entry at the same position.
const wchar_t* const TARGET_CONSTRAINT_NAMES[TargetConstraintType::Count] = {
    L"NotSelf",
    L"LinkedSquad",
    L"LinkedCargoShip",
    L"CanBeCaptured",
    L"CanBeJumpBlocked",
    L"CanPhaseDodge",
    L"CanHaveFighters",
    L"CanHaveShields",
    L"CanSpreadWeaponDamage",
    L"HasAbilityWithCooldown",
    L"HasAntiMatterPool",
    L"HasPhaseMissiles",
    L"HasPopulation",
    L"HasEnergyWeapons",
    L"HasHullDamage",
    L"HasShieldDamage",
    L"HasAntiMatterShortage",
    L"HasWeapons",
    L"IsCargoShip",
    L"IsColonizable",
    L"IsExplored",
    L"IsResourceExtractor",
    L"IsMovingToLocalOrbitBody",
    L"IsPsi",
    L"WithinCurrentSolarSystem",
    L"ModuleUnderConstruction",
    L"IsActivelyBeingConstructed",
    L"NotActivelyBeingConstructed",
    L"IsHomeworld",
    L"NotInvulnerable",
};

// Reads a count and then that many named values into a list of fixed capacity N. Values beyond N
// are still read, then dropped, so that whatever follows is read from the right place. With N = 4
// and a count of 6, six elements are consumed, the first four kept and the excess reported once.
template <typename E, int N>
void ReadEnumList(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, FixedVector<E, N>& list,
                  int enumCount, const wchar_t* (*getName)(E))
{
    const int count = ArchiveArray::ReadCount(archive, countKey);
    if (count > N)
    {
        ArchiveArray::ReportExceeded(countKey, count, N);
    }
    // Cleared so that loading a second time replaces the list instead of adding to it.
    list.Clear();
    // A count of zero or below leaves the list empty, and a failed archive ends the loop early,
    // however large the count was.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // Starts outside the enum; should the read leave it so, the bounds tested in IsValidTarget
        // and ReportConstraintFailure keep it from indexing a refusal table.
        E value = static_cast<E>(-1);
        ArchiveEnum::Read(archive, elementKey, value, enumCount, getName);
        if (i < N)
        {
            list.PushBack(value);
        }
    }
}

template <typename E, int N>
void WriteEnumList(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, const FixedVector<E, N>& list,
                   const wchar_t* (*getName)(E))
{
    archive.WriteInt(countKey, list.Size());
    for (int i = 0; i < list.Size(); ++i)
    {
        ArchiveEnum::Write(archive, elementKey, list[i], getName);
    }
}

bool Lists(const auto& list, auto value)
{
    return list.Contains(value);
}

// A module counts by whether its construction has begun: unbuilt ones are placeholders.
bool IsStartedModule(const Entity& module)
{
    const IBuildOverTime* const pBuild = module.GetIBuildOverTimePtr();
    // A module without a build part has no construction to wait for and counts as started; with
    // one, any progress above zero is enough, finished or not.
    return pBuild == nullptr || !pBuild->IsConstructionPercZero();
}

bool IsMineModule(const Entity& module)
{
    return IPlanetModule::IsEntityOfRoleType(&module, PlanetModuleRoleType::SPACEMINE);
}

} // namespace

const wchar_t* TargetOwnershipType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, OWNERSHIP_NAMES);
}

const wchar_t* TargetObjectType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, OBJECT_NAMES);
}

const wchar_t* TargetSpaceType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, SPACE_NAMES);
}

const wchar_t* TargetConstraintType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, TARGET_CONSTRAINT_NAMES);
}

// Reads the four lists in the order Save writes them: ownerships, objects, spaces, constraints.
// Earlier contents are replaced, since ReadEnumList clears each list.
void TargetFilter::Load(Archive& archive)
{
    // Set before anything is read, so it tells that loading was attempted, not that it succeeded.
    isLoaded = true;
    ReadEnumList(archive, L"numOwnerships", L"ownership", ownerships, TargetOwnershipType::Count,
                 &TargetOwnershipType::ToString);
    ReadEnumList(archive, L"numObjects", L"object", objects, TargetObjectType::Count, &TargetObjectType::ToString);
    ReadEnumList(archive, L"numSpaces", L"space", spaces, TargetSpaceType::Count, &TargetSpaceType::ToString);
    ReadEnumList(archive, L"numConstraints", L"constraint", constraints, TargetConstraintType::Count,
                 &TargetConstraintType::ToString);
    // Without an object type IsObjectValid refuses every target, so such a filter could never
    // match.
    ASSERT_TEXT(objects.Size() > 0, L"objects.Size() > 0");
}

void TargetFilter::Save(Archive& archive) const
{
    WriteEnumList(archive, L"numOwnerships", L"ownership", ownerships, &TargetOwnershipType::ToString);
    WriteEnumList(archive, L"numObjects", L"object", objects, &TargetObjectType::ToString);
    WriteEnumList(archive, L"numSpaces", L"space", spaces, &TargetSpaceType::ToString);
    WriteEnumList(archive, L"numConstraints", L"constraint", constraints, &TargetConstraintType::ToString);
}

bool TargetFilter::CanTargetPlanets() const
{
    return Lists(objects, TargetObjectType::Planet);
}

namespace
{

// Why a target was refused, as the player is told: the game event and its text, none for a refusal
// that says nothing.
struct TargetFilterRefusal
{
    // In the tables here Invalid and a null textID come as a pair; either one alone is enough to
    // keep the refusal silent.
    GameEventType::Enum type;
    const wchar_t* textID;
};

// By the first listed space: a filter for normal space refuses a phased target, and the reverse.
const TargetFilterRefusal SPACE_REFUSALS[TargetSpaceType::Count] = {
    {GameEventType::UseAbilityPhaseSpaceTarget, L"IDS_GAMEMESSAGE_USEABILITYPHASESPACETARGET"},
    {GameEventType::UseAbilityNormalSpaceTarget, L"IDS_GAMEMESSAGE_USEABILITYNORMALSPACETARGET"},
};
// By the first listed ownership; a friendly-only filter refuses silently.
const TargetFilterRefusal OWNERSHIP_REFUSALS[TargetOwnershipType::Count] = {
    {GameEventType::UseAbilityUnmetOwnerPlayer, L"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERPLAYER"},
    {GameEventType::UseAbilityUnmetOwnerFriendly, L"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERFRIENDLY"},
    {GameEventType::Invalid, nullptr},
    {GameEventType::UseAbilityUnmetOwnerHostile, L"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERHOSTILE"},
    {GameEventType::UseAbilityUnmetOwnerNoOwner, L"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERNOOWNER"},
    {GameEventType::UseAbilityUnmetOwnerAlliedOrEnemy, L"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERALLIEDORENEMY"},
};
// By the constraint that failed first; the colonisation test tells its own reasons.
const TargetFilterRefusal CONSTRAINT_REFUSALS[TargetConstraintType::Count] = {
    {GameEventType::UseAbilityUnmetConstraintNotSelf, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTNOTSELF"},
    {GameEventType::UseAbilityUnmetConstraintLinkedSquad, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTLINKEDSQUAD"},
    {GameEventType::UseAbilityUnmetConstraintLinkedCargoShip,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTLINKEDCARGOSHIP"},
    {GameEventType::UseAbilityUnmetConstraintCanBeCaptured, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTCANBECAPTURED"},
    {GameEventType::Invalid, nullptr}, // CanBeJumpBlocked
    {GameEventType::UseAbilityUnmetConstraintCanPhaseDodge, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTCANPHASEDODGE"},
    {GameEventType::UseAbilityUnmetConstraintCanHaveFighters,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTCANHAVEFIGHTERS"},
    {GameEventType::UseAbilityUnmetConstraintCanHaveShields,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTCANHAVESHIELDS"},
    {GameEventType::UseAbilityUnmetConstraintCanSpreadWeaponDamage,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTCANSPREADWEAPONDAMAGE"},
    {GameEventType::UseAbilityUnmetConstraintHasAbilityWithCooldown,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASABILITYWITHCOOLDOWN"},
    {GameEventType::UseAbilityUnmetConstraintHasAntimatter, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASANTIMATTER"},
    {GameEventType::UseAbilityUnmetConstraintHasPhaseMissiles,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASPHASEMISSILES"},
    {GameEventType::UseAbilityUnmetConstraintHasPopulation, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASPOPULATION"},
    {GameEventType::UseAbilityUnmetConstraintHasEnergyWeapons,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASENERGYWEAPONS"},
    {GameEventType::UseAbilityUnmetConstraintHasHullDamage, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASHULLDAMAGE"},
    {GameEventType::UseAbilityUnmetConstraintHasShieldDamage,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASSHIELDDAMAGE"},
    {GameEventType::UseAbilityUnmetConstraintHasAntiMatterShortage,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASANTIMATTERSHORTAGE"},
    {GameEventType::UseAbilityUnmetConstraintHasWeapons, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASWEAPONS"},
    {GameEventType::UseAbilityUnmetConstraintIsCargoShip, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISCARGOSHIP"},
    {GameEventType::Invalid, nullptr}, // IsColonizable
    {GameEventType::UseAbilityUnmetConstraintIsExplored, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISEXPLORED"},
    {GameEventType::UseAbilityUnmetConstraintIsResourceExtractor,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISRESOURCEEXTRACTOR"},
    {GameEventType::UseAbilityUnmetConstraintIsMovingToLocalOrbitBody,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISMOVINGTOLOCALORBITBODY"},
    {GameEventType::UseAbilityUnmetConstraintIsPsi, L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISPSI"},
    {GameEventType::UseAbilityUnmetConstraintWithinSolarSystem,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTWITHINSOLARSYSTEM"},
    {GameEventType::UseAbilityUnmetConstraintModuleUnderConstruction,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTMODULEUNDERCONSTRUCTION"},
    {GameEventType::UseAbilityUnmetConstraintModuleIsActivelyBeingConstructed,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTMODULEISACTIVELYBEINGCONSTRUCTED"},
    {GameEventType::UseAbilityUnmetConstraintModuleNotActivelyBeingConstructed,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTMODULENOTACTIVELYBEINGCONSTRUCTED"},
    {GameEventType::UseAbilityUnmetConstraintIsNotHomeworld,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISNOTHOMEWORLD"},
    {GameEventType::UseAbilityUnmetConstraintNotInvulnerable,
     L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTNOTINVULNERABLE"},
};
// By the colonisation test's reason, from 1 on.
const TargetFilterRefusal COLONIZE_REFUSALS[] = {
    {GameEventType::ColonizePlanetNotColonizable, L"IDS_GAMEMESSAGE_COLONIZEPLANETNOTCOLONIZABLE"},
    {GameEventType::ColonizePlanetAlreadyOwned, L"IDS_GAMEMESSAGE_COLONIZEPLANETALREADYOWNED"},
    {GameEventType::ColonizePlanetAlreadyBeingColonized, L"IDS_GAMEMESSAGE_COLONIZEPLANETALREADYBEINGCOLONIZED"},
    {GameEventType::ColonizeNeedPrerequisiteResearch, L"IDS_GAMEMESSAGE_COLONIZENEEDPREREQUISITERESEARCH"},
    {GameEventType::ColonizePlanetHasTakeoverCulture, L"IDS_GAMEMESSAGE_COLONIZEPLANETHASTAKEOVERCULTURE"},
    {GameEventType::ColonizePlanetHasDebuff, L"IDS_GAMEMESSAGE_COLONIZEPLANETHASDEBUFF"},
    {GameEventType::ColonizePlanetBlockedByEnemyStarBase, L"IDS_GAMEMESSAGE_COLONIZEPLANETBLOCKEDBYENEMYSTARBASE"},
};

// The notice goes through the target's galaxy to this machine's game events, which keep it only
// for the local player.
void RaiseTargetFilterRefusal(const Entity& target, GameEventType::Enum type, const wchar_t* text)
{
    const Galaxy* const pGalaxy = target.GetGalaxy();
    // The refusals raised below all end here: a target without a galaxy, an Invalid type or a null
    // text drops the notice.
    if (pGalaxy != nullptr && type != GameEventType::Invalid && text != nullptr)
    {
        pGalaxy->GetPlayerSystem().RaiseGameEvent(GameEvent(type, text));
    }
}

void RaiseTargetFilterRefusal(const Entity& target, const TargetFilterRefusal& refusal)
{
    if (refusal.textID != nullptr)
    {
        RaiseTargetFilterRefusal(target, refusal.type, GameEventText::Lookup(refusal.textID));
    }
}

} // namespace

// Runs the tests in a fixed order: space, ownership, object type, constraints as listed, range.
// The order decides which reason the player hears when several fail: a phased enemy ship refused
// by a filter for own ships in normal space is told as a phase space problem, not an ownership
// one. caster serves the constraints, targetterPlayerOwner the questions of ownership and
// knowledge, and rangeCheckEntity the range alone, so the three need not belong together.
bool TargetFilter::IsValidTarget(Entity* target, Entity* caster, Entity* targetterPlayerOwner, Entity* rangeCheckEntity,
                                 bool usePlayerKnowledge, bool reportFailure, const TargetRangeInfo& rangeInfo) const
{
    if (target == nullptr)
    {
        return false;
    }
    ASSERT_TEXT(targetterPlayerOwner == nullptr || targetterPlayerOwner->GetIPlayerPtr() != nullptr,
                L"targetterPlayerOwner->GetIPlayerPtr() != NULL");
    // The first test that fails ends it, so that at most one refusal is told.
    if (!IsSpaceValid(*target))
    {
        // An empty space list has no first entry to pick a message by, so its refusal is silent;
        // the bounds keep an invalid list value from indexing the table.
        if (reportFailure && spaces.Size() > 0 && spaces[0] >= 0 && spaces[0] < TargetSpaceType::Count)
        {
            RaiseTargetFilterRefusal(*target, SPACE_REFUSALS[spaces[0]]);
        }
        return false;
    }
    if (!IsOwnershipValid(*target, targetterPlayerOwner))
    {
        // With Enemy and then NoOwner listed, a refused own planet is told as the unmet hostile
        // owner: later entries never shape the message.
        if (reportFailure && ownerships.Size() > 0 && ownerships[0] >= 0 && ownerships[0] < TargetOwnershipType::Count)
        {
            RaiseTargetFilterRefusal(*target, OWNERSHIP_REFUSALS[ownerships[0]]);
        }
        return false;
    }
    if (!IsObjectValid(*target))
    {
        if (reportFailure)
        {
            RaiseTargetFilterRefusal(*target, GameEventType::UseAbilityNoValidObjectType,
                                     GameEventText::Lookup(L"IDS_GAMEMESSAGE_USEABILITYNOVALIDOBJECTTYPE"));
        }
        return false;
    }
    // All constraints must hold, unlike the ownership and object lists, where one match is enough;
    // an empty list passes.
    for (int i = 0; i < constraints.Size(); ++i)
    {
        if (!IsConstraintMet(constraints[i], *target, caster, targetterPlayerOwner, usePlayerKnowledge))
        {
            if (reportFailure)
            {
                ReportConstraintFailure(constraints[i], *target, targetterPlayerOwner, usePlayerKnowledge);
            }
            return false;
        }
    }
    // Receives reportFailure because a Reachable check passes it on to the move part; Distance
    // failures are told below, unless there was no entity to measure from.
    if (!IsInRange(*target, rangeCheckEntity, rangeInfo, reportFailure))
    {
        // A move target reports its own reasons.
        if (reportFailure && rangeInfo.rangeType == TargetRangeType::Distance && rangeCheckEntity != nullptr)
        {
            RaiseTargetFilterRefusal(*target, GameEventType::UseAbilityTargetNotInRange,
                                     GameEventText::Lookup(L"IDS_GAMEMESSAGE_USEABILITYTARGETNOTINRANGE"));
        }
        return false;
    }
    return true;
}

// Tells why one constraint failed. Most reasons come straight from CONSTRAINT_REFUSALS;
// IsColonizable asks the planet for its own status, and IsExplored is told only when the failure
// is about exploration rather than a missing player or body.
void TargetFilter::ReportConstraintFailure(TargetConstraintType::Enum constraint, const Entity& target,
                                           const Entity* targetterPlayerOwner, bool usePlayerKnowledge)
{
    if (constraint < 0 || constraint >= TargetConstraintType::Count)
    {
        return;
    }
    const IPlayer* const pPlayer = targetterPlayerOwner != nullptr ? targetterPlayerOwner->GetIPlayerPtr() : nullptr;
    if (constraint == TargetConstraintType::IsColonizable)
    {
        const IPlanet* const pPlanet = target.GetIPlanetPtr();
        if (pPlanet != nullptr)
        {
            // -1 stands for no player, the same index IsConstraintMet passes to CanColonize, so
            // both calls ask the same question.
            const int playerIndex = pPlayer != nullptr ? pPlayer->GetIndex() : -1;
            ReportColonizeFailure(target, playerIndex, pPlanet->GetCanColonizeStatus(playerIndex, usePlayerKnowledge));
        }
        return;
    }
    if (constraint == TargetConstraintType::IsExplored)
    {
        // Nothing to tell without a player or its view of the body.
        const IOrbitBody* const pOrbitBody = target.GetIOrbitBodyPtr();
        if (pOrbitBody == nullptr || pPlayer == nullptr ||
            pOrbitBody->GetPlayerOrbitBodyInfo(pPlayer->GetIndex()) == nullptr)
        {
            return;
        }
    }
    RaiseTargetFilterRefusal(target, CONSTRAINT_REFUSALS[constraint]);
}

// Turns a colonisation status into a message. Only statuses from 1 to the table's size have one: 1
// maps to entry 0 and 7 to entry 6, while 0 and 8 return without a word. The text is a format
// filled with the planet's name, except for missing research, where it takes the name of the
// research. planet must have a planet part, as ReportConstraintFailure has checked.
void TargetFilter::ReportColonizeFailure(const Entity& planet, int playerIndex, int reason)
{
    const int count = static_cast<int>(sizeof(COLONIZE_REFUSALS) / sizeof(COLONIZE_REFUSALS[0]));
    if (reason < 1 || reason > count)
    {
        return;
    }
    const TargetFilterRefusal& refusal = COLONIZE_REFUSALS[reason - 1];
    if (reason != PlanetColonizeStatus::NeedsResearch)
    {
        RaiseTargetFilterRefusal(planet, refusal.type,
                                 GameEventText::Format(refusal.textID, GameEventText::EntityName(&planet)).GetText());
        return;
    }
    const Entity* const pSubject = planet.GetIPlanetPtr()->GetColonizePrerequisiteResearch(playerIndex);
    ASSERT_TEXT(pSubject != nullptr, L"researchSubject != NULL");
    // Without a subject there is no name to fill in, so the message is dropped.
    if (pSubject != nullptr && pSubject->GetIResearchSubjectPtr() != nullptr)
    {
        const wchar_t* const name =
            GameEventText::Show(pSubject->GetIResearchSubjectPtr()->GetDefinition().nameStringID);
        RaiseTargetFilterRefusal(planet, refusal.type, GameEventText::Format(refusal.textID, name).GetText());
    }
}

// Matches the target's phase state against the listed spaces. The state comes from the buff
// container, so the answer holds just for the moment of the call.
bool TargetFilter::IsSpaceValid(const Entity& target) const
{
    const IBuffContainer* pContainer = target.GetIBuffContainerPtr();
    // A target without a buff container has no phase state to compare and passes whatever the list
    // holds.
    if (pContainer == nullptr)
    {
        return true;
    }
    const bool isPhased = pContainer->IsPhasedOut();
    return Lists(spaces, isPhased ? TargetSpaceType::Phase : TargetSpaceType::Normal);
}

// One matching ownership is enough. Relations are seen from the targeting player: for player 2, a
// target owned by 2 matches Player, one owned by 5 at peace with 2 matches Allied and
// AlliedOrEnemy, and an unowned one, index -1, matches NoOwner. An empty list matches nothing once
// there is a player.
bool TargetFilter::IsOwnershipValid(const Entity& target, const Entity* targetterPlayerOwner) const
{
    // Without a player there is no side to compare, so every ownership is accepted, even with an
    // empty list.
    if (targetterPlayerOwner == nullptr)
    {
        return true;
    }
    const IPlayer* pPlayer = targetterPlayerOwner->GetIPlayerPtr();
    if (pPlayer == nullptr)
    {
        return true;
    }
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&target);
    for (int i = 0; i < ownerships.Size(); ++i)
    {
        bool isMatch = false;
        // IsAtPeaceWith is asked only about another player's index: the tests before it rule out
        // the player itself and -1, so own and unowned targets never count as Allied.
        const bool isAllied =
            ownerIndex != pPlayer->GetIndex() && ownerIndex != -1 && pPlayer->IsAtPeaceWith(ownerIndex);
        const bool isEnemy = pPlayer->IsEnemy(&target);
        switch (ownerships[i])
        {
            case TargetOwnershipType::Player:
                isMatch = ownerIndex == pPlayer->GetIndex();
                break;
            case TargetOwnershipType::Allied:
                isMatch = isAllied;
                break;
            case TargetOwnershipType::Friendly:
                isMatch = pPlayer->IsAtPeaceWithEntity(&target);
                break;
            case TargetOwnershipType::Enemy:
                isMatch = isEnemy;
                break;
            case TargetOwnershipType::NoOwner:
                isMatch = ownerIndex == -1;
                break;
            case TargetOwnershipType::AlliedOrEnemy:
                isMatch = isAllied || isEnemy;
                break;
            default:
                // A value outside the enum matches nothing, so the other entries still decide.
                ASSERT(false);
                break;
        }
        if (isMatch)
        {
            return true;
        }
    }
    return false;
}

// One matching type is enough, and the cases look at separate parts of the entity. Planet modules
// are sorted by two questions, started or not and mine or not: a mine module at zero construction
// is a PlaceHolderSpaceMine, and becomes a SpaceMine once building begins.
bool TargetFilter::IsObjectValid(const Entity& target) const
{
    for (int i = 0; i < objects.Size(); ++i)
    {
        bool isMatch = false;
        switch (objects[i])
        {
            case TargetObjectType::CapitalShip:
                isMatch = target.GetICapitalShipPtr() != nullptr;
                break;
            case TargetObjectType::Frigate:
                isMatch = target.GetIFrigatePtr() != nullptr;
                break;
            case TargetObjectType::EnvoyFrigate:
                isMatch = CombatRules::IsFrigateOfRole(&target, FrigateRoleType::Envoy);
                break;
            case TargetObjectType::Fighter:
                isMatch = target.GetIFighterPtr() != nullptr;
                break;
            case TargetObjectType::Planet:
                isMatch = target.GetIPlanetPtr() != nullptr;
                break;
            case TargetObjectType::PlanetModule:
                isMatch = target.GetIPlanetModulePtr() != nullptr && IsStartedModule(target) && !IsMineModule(target);
                break;
            case TargetObjectType::PlaceHolderPlanetModule:
                isMatch = target.GetIPlanetModulePtr() != nullptr && !IsStartedModule(target) && !IsMineModule(target);
                break;
            case TargetObjectType::PlaceHolderSpaceMine:
                isMatch = target.GetIPlanetModulePtr() != nullptr && !IsStartedModule(target) && IsMineModule(target);
                break;
            case TargetObjectType::SpaceMine:
                // Mines come in two forms, entities with a space mine part and started modules of
                // the mine role, and both count. The PlanetModule case leaves the second form out,
                // so listing PlanetModule does not make mine modules targetable.
                isMatch = target.GetISpaceMinePtr() != nullptr ||
                          (target.GetIPlanetModulePtr() != nullptr && IsStartedModule(target) && IsMineModule(target));
                break;
            case TargetObjectType::Star:
                isMatch = target.GetIStarPtr() != nullptr;
                break;
            case TargetObjectType::StarBase:
                isMatch = target.GetIStarBasePtr() != nullptr;
                break;
            default:
                ASSERT(false);
                break;
        }
        if (isMatch)
        {
            return true;
        }
    }
    return false;
}

namespace
{
// Scans the weapons in order and stops at the first with the damage type. Slots without an entity,
// a weapon part or a definition are skipped, so a target with no such weapon answers false.
bool HasTargetFilterWeaponOfDamageType(const Entity& target, DamageType::Enum damageType)
{
    const IWeaponOwner* pWeapons = target.GetIWeaponOwnerPtr();
    if (pWeapons == nullptr)
    {
        return false;
    }
    for (int i = 0; i < pWeapons->GetNumWeapons(); ++i)
    {
        const Entity* pWeapon = pWeapons->GetWeapon(i);
        const IWeaponDefinition* pDef = pWeapon != nullptr && pWeapon->GetIWeaponPtr() != nullptr
                                            ? pWeapon->GetIWeaponPtr()->GetDefinition()
                                            : nullptr;
        if (pDef != nullptr && pDef->m_DamageEnums.m_DamageType == damageType)
        {
            return true;
        }
    }
    return false;
}

// Heading for the caster's own gravity well: a ship arriving from elsewhere in the well, not one
// merely passing through it.
bool IsTargetFilterMovingToLocalOrbitBody(const Entity& target, const Entity* caster)
{
    const IMove* pMove = target.GetIMovePtr();
    const Entity* pOrbitBody = IChild::GetEntityOrbitBody(&target);
    // Both must already belong to the same orbit body, so a ship still in another well is refused
    // even if it is heading here.
    if (pMove == nullptr || pOrbitBody != IChild::GetEntityOrbitBody(caster))
    {
        return false;
    }
    const IMove::MoveSegment* pSegment = pMove->GetCurrentMoveSegment();
    // Aiming at the body is not enough: m_goToPosition and m_useTolerance must both be set, which
    // is how an arrival is told from a ship passing through.
    return pSegment != nullptr && pSegment->IsStillValid() && pSegment->m_target == pOrbitBody &&
           pSegment->m_goToPosition && pSegment->m_useTolerance;
}
} // namespace

// Answers one constraint without telling the player anything. A missing part makes a positive
// constraint fail and a negative one hold: without a buff container CanBeCaptured is false, while
// NotInvulnerable and NotActivelyBeingConstructed are true. caster and player matter just to the
// constraints that use them, so either may be null for the rest.
bool TargetFilter::IsConstraintMet(TargetConstraintType::Enum constraint, const Entity& target, const Entity* caster,
                                   const Entity* targetterPlayerOwner, bool usePlayerKnowledge) const
{
    const IBuffContainer* pContainer = target.GetIBuffContainerPtr();
    switch (constraint)
    {
        case TargetConstraintType::NotSelf:
            return &target != caster;
        case TargetConstraintType::CanBeCaptured:
            return pContainer != nullptr && pContainer->GetBoolModifier(BuffEntityBoolModifierType::CanBeCaptured);
        case TargetConstraintType::CanPhaseDodge:
            return pContainer != nullptr && pContainer->GetBoolModifier(BuffEntityBoolModifierType::PhaseDodge);
        case TargetConstraintType::CanSpreadWeaponDamage:
            return pContainer != nullptr &&
                   pContainer->GetFloatModifierTotal(BuffEntityModifierType::PropagateWeaponDamagePerc) > 0.0f;
        case TargetConstraintType::HasAbilityWithCooldown:
        {
            const IAbilityContainer* pAbilities = target.GetIAbilityContainerPtr();
            if (pAbilities == nullptr)
            {
                return false;
            }
            // The slot count does not depend on the container, hence the static call; empty slots
            // are skipped.
            for (int i = 0; i < IAbilityContainer::GetNumAbilities(); ++i)
            {
                const Entity* pAbility = pAbilities->GetAbility(i);
                const IAbility* pPart = pAbility != nullptr ? pAbility->GetIAbilityPtr() : nullptr;
                // All of this must hold for one and the same ability: it has a cooldown, its level
                // is 0 or higher, so that -1 rules it out, and the cooldown is still running. An
                // ability ready for use does not count.
                if (pPart != nullptr && pPart->HasCooldown() && pPart->GetLevel(UISimulationContext::Simulation) >= 0 &&
                    pPart->GetCooldownTime() > 0.0f)
                {
                    return true;
                }
            }
            return false;
        }
        case TargetConstraintType::HasAntiMatterPool:
            return IAntiMatterPool::EntityHasAntiMatterCapacity(&target);
        case TargetConstraintType::HasPopulation:
            return target.GetIPlanetPtr() != nullptr &&
                   target.GetIPlanetPtr()->GetPlanetResources().GetPopulation() > 0.0f;
        case TargetConstraintType::HasAntiMatterShortage:
        {
            // The full pool is scaled by the construction share, so an unfinished target is not
            // short of what it could not hold yet. With a maximum of 200 at a share of 0.5 the
            // mark is 100: at 99.5 the gap of 0.5 does not count, at 60 the gap of 40 does.
            const IAntiMatterPool* pPool = target.GetIAntiMatterPoolPtr();
            return pPool != nullptr && pPool->GetMaxAntiMatter() * IBuildOverTime::GetEntityConstructionPerc(target) -
                                               pPool->GetCurrentAntiMatter() >
                                           1.0f;
        }
        case TargetConstraintType::IsColonizable:
        {
            const IPlanet* pPlanet = target.GetIPlanetPtr();
            const int playerIndex = targetterPlayerOwner != nullptr && targetterPlayerOwner->GetIPlayerPtr() != nullptr
                                        ? targetterPlayerOwner->GetIPlayerPtr()->GetIndex()
                                        : -1;
            return pPlanet != nullptr && pPlanet->CanColonize(playerIndex, usePlayerKnowledge);
        }
        case TargetConstraintType::IsExplored:
        {
            const IOrbitBody* pOrbitBody = target.GetIOrbitBodyPtr();
            if (pOrbitBody == nullptr || targetterPlayerOwner == nullptr ||
                targetterPlayerOwner->GetIPlayerPtr() == nullptr)
            {
                return false;
            }
            // Exploration is recorded per player; a body with no record for this one counts as
            // unexplored.
            const PlayerOrbitBodyInfo* pInfo =
                pOrbitBody->GetPlayerOrbitBodyInfo(targetterPlayerOwner->GetIPlayerPtr()->GetIndex());
            return pInfo != nullptr && pInfo->IsExplored();
        }
        case TargetConstraintType::IsPsi:
        {
            // Asks about the owner of the target, not the targeting player; an unowned target
            // fails.
            const Entity* pPlayer = IPlayerOwned::GetEntityPlayerOwner(&target);
            return pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr &&
                   pPlayer->GetIPlayerPtr()->GetDef().isPsi;
        }
        case TargetConstraintType::WithinCurrentSolarSystem:
            return caster != nullptr && IChild::GetEntityStar(caster) == IChild::GetEntityStar(&target);
        case TargetConstraintType::IsActivelyBeingConstructed:
            return pContainer != nullptr &&
                   pContainer->GetBoolModifier(BuffEntityBoolModifierType::ActivelyBeingConstructed);
        case TargetConstraintType::NotActivelyBeingConstructed:
            // The exact opposite of the case above, so listing both refuses every target.
            return pContainer == nullptr ||
                   !pContainer->GetBoolModifier(BuffEntityBoolModifierType::ActivelyBeingConstructed);
        case TargetConstraintType::IsHomeworld:
        {
            // The comparison is with the current owner's home planet, so holding another player's
            // home is not enough.
            const Entity* pPlayer = IPlayerOwned::GetEntityPlayerOwner(&target);
            return target.GetIPlanetPtr() != nullptr && pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr &&
                   pPlayer->GetIPlayerPtr()->GetHomePlanet() == &target;
        }
        case TargetConstraintType::NotInvulnerable:
            return pContainer == nullptr || !pContainer->CannotBeDamaged();
        case TargetConstraintType::CanBeJumpBlocked:
            // Needs a hyperspace part in the first place; after that only the JumpBlockerImmune
            // modifier refuses, so a target without buffs passes.
            return target.GetIHyperspacePtr() != nullptr &&
                   (pContainer == nullptr ||
                    !pContainer->GetBoolModifier(BuffEntityBoolModifierType::JumpBlockerImmune));
        case TargetConstraintType::CanHaveShields:
            // Asks for the maximum, so a target whose shields are shot down to zero still passes.
            return target.GetIDamagePtr() != nullptr && target.GetIDamagePtr()->GetMaxShieldPoints() > 0.0f;
        case TargetConstraintType::HasPhaseMissiles:
            return target.GetIWeaponOwnerPtr() != nullptr &&
                   target.GetIWeaponOwnerPtr()->HasWeaponClass(WeaponClassType::PHASEMISSILE);
        case TargetConstraintType::HasEnergyWeapons:
            return HasTargetFilterWeaponOfDamageType(target, DamageType::ENERGY);
        case TargetConstraintType::HasHullDamage:
        case TargetConstraintType::HasShieldDamage:
        {
            const IDamage* pDamage = target.GetIDamagePtr();
            if (pDamage == nullptr)
            {
                return false;
            }
            // Maxima are scaled by how much is built, so an unfinished target is measured against
            // what it can have so far. With 1000 hull points at a share of 0.4 the mark is 400: at
            // 350 the gap of 50 counts as damage, at 399.5 the gap of 0.5 does not, nor does a gap
            // of exactly 1.
            const float builtPerc = IBuildOverTime::GetEntityConstructionPerc(target);
            return constraint == TargetConstraintType::HasHullDamage
                       ? pDamage->GetMaxHullPoints() * builtPerc - pDamage->GetCurrentHullPoints() > 1.0f
                       : pDamage->GetMaxShieldPoints() * builtPerc - pDamage->GetCurrentShieldPoints() > 1.0f;
        }
        case TargetConstraintType::HasWeapons:
            return target.GetIWeaponOwnerPtr() != nullptr && target.GetIWeaponOwnerPtr()->GetNumWeapons() > 0;
        case TargetConstraintType::IsResourceExtractor:
            return target.GetIPlanetModulePtr() != nullptr &&
                   target.GetIPlanetModulePtr()->GetDefinition().IsExtractor();
        case TargetConstraintType::ModuleUnderConstruction:
        {
            // Finished modules fail, and so do those whose construction cannot progress. A module
            // still at zero passes if it can progress, although IsStartedModule calls it
            // unstarted.
            const IBuildOverTime* const pBuild = target.GetIBuildOverTimePtr();
            return target.GetIPlanetModulePtr() != nullptr && pBuild != nullptr && !pBuild->IsConstructionFinished() &&
                   pBuild->CanProgressConstruction();
        }
        case TargetConstraintType::IsMovingToLocalOrbitBody:
            return IsTargetFilterMovingToLocalOrbitBody(target, caster);
        case TargetConstraintType::LinkedSquad:
            // The fighter's squad owner is compared, so a carrier recognises just its own
            // fighters; the null check keeps a target without a squad owner from matching a null
            // caster.
            return caster != nullptr && IFighter::GetEntitySquadOwner(&target) == caster;
        case TargetConstraintType::LinkedCargoShip:
        {
            const ICargoShip* const pCargo = target.GetICargoShipPtr();
            // Linked by the drop-off module; a null caster fails, so a ship without such a module
            // cannot match it.
            return caster != nullptr && pCargo != nullptr && pCargo->GetDropoffModule() == caster;
        }
        case TargetConstraintType::CanHaveFighters:
            return ISquadOwner::CanEntityHaveSquads(&target);
        case TargetConstraintType::IsCargoShip:
            return ICargoShip::IsEntityCargoShip(&target);
        default:
            ASSERT(false);
            // An unknown constraint does not block the target, in contrast to an unknown ownership
            // or object type, which matches nothing.
            return true;
    }
}

// Checks range in one of three ways. None ignores the range check entity; Distance and Reachable
// refuse when it is null. reportFailure matters just to Reachable, which hands it to the move
// part.
bool TargetFilter::IsInRange(const Entity& target, const Entity* rangeCheckEntity, const TargetRangeInfo& rangeInfo,
                             bool reportFailure) const
{
    switch (rangeInfo.rangeType)
    {
        case TargetRangeType::None:
            return true;
        case TargetRangeType::Distance:
        {
            if (rangeCheckEntity == nullptr)
            {
                return false;
            }
            // A range of -1 means unlimited, recognised within 0.01 because it is a float: -1
            // gives 0 and passes at once, while a range of 500 gives 501 and goes on to the
            // distance.
            const float difference = rangeInfo.range - -1.0f;
            if (difference < 0.01f && difference > -0.01f)
            {
                return true;
            }
            // Strictly less, so a target at exactly the range is out of it.
            return ISpatial::GetDistance(rangeCheckEntity, &target, true) < rangeInfo.range;
        }
        case TargetRangeType::Reachable:
        {
            if (rangeCheckEntity == nullptr)
            {
                return false;
            }
            const IMove* pMove = rangeCheckEntity->GetIMovePtr();
            ASSERT_TEXT(pMove != nullptr, L"rangeCheckEntity->GetIMovePtr() != NULL");
            return pMove != nullptr && pMove->IsValidMoveTarget(&target, reportFailure, true);
        }
        default:
            ASSERT(false);
            return false;
    }
}

// Collects the orbit body the caster belongs to and then its children, in their stored order. A
// caster without an orbit body finds nothing. targets must arrive empty; the body comes first in
// it when valid.
void TargetFilter::GetValidTargetsInGravityWell(TargetEntityList& targets, Entity* caster,
                                                Entity* targetterPlayerOwner) const
{
    ASSERT_TEXT(targets.Size() == 0, L"targets->Size() == 0");
    Entity* const pOrbitBody = IChild::GetEntityOrbitBody(caster);
    if (pOrbitBody == nullptr)
    {
        return;
    }
    // Left at its defaults and passed with a null range check entity, so this search depends on
    // the default type being None: Distance or Reachable would refuse every candidate.
    const TargetRangeInfo noRange;
    auto offer = [&](Entity* pCandidate)
    {
        // The dead are sorted out here because IsValidTarget does not test for them itself.
        if (!IDamage::IsEntityDead(pCandidate) &&
            IsValidTarget(pCandidate, caster, targetterPlayerOwner, nullptr, false, false, noRange))
        {
            targets.PushBack(pCandidate);
        }
    };
    offer(pOrbitBody);
    const IParent* pParent = pOrbitBody->GetIParentPtr();
    if (pParent == nullptr)
    {
        return;
    }
    // The caster may be among the children, so a filter that must not pick it needs NotSelf.
    for (EntityList::ConstIterator i = pParent->GetChildren().Begin(); i != pParent->GetChildren().End(); ++i)
    {
        offer(*i);
    }
}

// Like the gravity well search, but around rangeCheckEntity: its orbit body and that body's
// children are tried, each within range of it, until maxCount is reached. Entities in a
// neighbouring well are not found, however large the range. caster is used just for the
// constraints, so it may be elsewhere.
void TargetFilter::GetValidTargetsInRange(TargetEntityList& targets, Entity* caster, Entity* targetterPlayerOwner,
                                          Entity* rangeCheckEntity, float range, int maxCount) const
{
    ASSERT_TEXT(targets.Size() == 0, L"targets->Size() == 0");
    Entity* const pOrbitBody = IChild::GetEntityOrbitBody(rangeCheckEntity);
    if (pOrbitBody == nullptr)
    {
        return;
    }
    TargetRangeInfo rangeInfo;
    // -1 means unlimited to IsInRange and turns this into a search of the whole well.
    rangeInfo.range = range;
    rangeInfo.rangeType = TargetRangeType::Distance;
    auto offer = [&](Entity* pCandidate)
    {
        // Full is judged before a candidate is tried and by the list's own size, which is why it
        // must start empty. With maxCount 2 and two targets found, the next offer returns false
        // and ends the search; -1 sets no limit and 0 yields nothing.
        if (maxCount != -1 && targets.Size() >= maxCount)
        {
            return false;
        }
        if (!IDamage::IsEntityDead(pCandidate) &&
            IsValidTarget(pCandidate, caster, targetterPlayerOwner, rangeCheckEntity, false, false, rangeInfo))
        {
            targets.PushBack(pCandidate);
        }
        return true;
    };
    if (!offer(pOrbitBody))
    {
        return;
    }
    const IParent* pParent = pOrbitBody->GetIParentPtr();
    if (pParent == nullptr)
    {
        return;
    }
    for (EntityList::ConstIterator i = pParent->GetChildren().Begin(); i != pParent->GetChildren().End(); ++i)
    {
        if (!offer(*i))
        {
            return;
        }
    }
}

// Collects what touches a capsule running from the caster to columnEnd. columnEnd is tried first,
// then the orbit body of wellSource and its children, so the well may be another than the
// caster's. Candidates are measured as spheres, so one whose centre lies outside still counts if
// its edge reaches in. The result follows this order and not the distance along the column, which
// matters when maxCount cuts it short.
void TargetFilter::GetValidTargetsInColumn(TargetEntityList& targets, Entity* caster, Entity* targetterPlayerOwner,
                                           Entity* wellSource, Entity* columnEnd, float columnRadius,
                                           int maxCount) const
{
    ASSERT_TEXT(targets.Size() == 0, L"targets->Size() == 0");
    ASSERT_TEXT(columnRadius > 0.0f, L"columnRadius > 0.f");
    if (caster == nullptr || columnEnd == nullptr || caster->GetISpatialPtr() == nullptr ||
        columnEnd->GetISpatialPtr() == nullptr)
    {
        return;
    }
    // The column is measured from the caster, so that wells far out in a sector keep their precision.
    const GalaxyPosition& origin = ISpatial::GetEntityPosition(caster);
    const Vector3 end = GalaxyPosition::Difference(origin, ISpatial::GetEntityPosition(columnEnd));
    const Capsule column(Vector3(0.0f, 0.0f, 0.0f), end, columnRadius);
    // False when columnEnd is the caster itself or stands exactly where it does.
    const bool hasLength = end.GetLengthSquared() > 0.0f;
    const TargetRangeInfo noRange;
    auto touchesColumn = [&](const Entity& candidate)
    {
        if (candidate.GetISpatialPtr() == nullptr)
        {
            return false;
        }
        // Placed relative to the caster, like the column. With no length, a column radius of 100
        // and a candidate radius of 30, centres up to 130 away touch.
        const Sphere bounds(GalaxyPosition::Difference(origin, ISpatial::GetEntityPosition(&candidate)),
                            candidate.GetISpatialPtr()->GetSpatialRadius());
        // A column of no length is the caster's own place, widened by the radius.
        return hasLength ? column.Intersects(bounds)
                         : bounds.GetCenter().GetLength() <= columnRadius + bounds.GetRadius();
    };
    auto offer = [&](Entity* pCandidate)
    {
        if (maxCount != -1 && targets.Size() >= maxCount)
        {
            return false;
        }
        if (pCandidate != nullptr && !IDamage::IsEntityDead(pCandidate) && touchesColumn(*pCandidate) &&
            IsValidTarget(pCandidate, caster, targetterPlayerOwner, wellSource, false, false, noRange))
        {
            targets.PushBack(pCandidate);
        }
        return true;
    };
    // Tried even if it belongs to another well, and it can be the single result when wellSource
    // has no orbit body.
    if (!offer(columnEnd))
    {
        return;
    }
    Entity* const pOrbitBody = IChild::GetEntityOrbitBody(wellSource);
    if (pOrbitBody == nullptr)
    {
        return;
    }
    // The column's end is offered first; met again in the well it is not taken a second time.
    if (pOrbitBody != columnEnd && !offer(pOrbitBody))
    {
        return;
    }
    const IParent* pParent = pOrbitBody->GetIParentPtr();
    if (pParent == nullptr)
    {
        return;
    }
    for (EntityList::ConstIterator i = pParent->GetChildren().Begin(); i != pParent->GetChildren().End(); ++i)
    {
        // Passing over columnEnd does not call offer, so it does not end the loop.
        if (*i != columnEnd && !offer(*i))
        {
            return;
        }
    }
}

// Collects the craft that depend on source: the fighters of all its squads, the cargo ships of its
// trade port and those of its refinery. source stands in as caster and its owner as the player, so
// LinkedSquad and LinkedCargoShip compare against it. There is no limit, and targets is neither
// cleared nor expected to be empty, so results are added behind what is there.
void TargetFilter::GetValidLinkedTargets(TargetEntityList& targets, Entity* source) const
{
    if (source == nullptr)
    {
        return;
    }
    // An unowned source gives a null player, which lets every ownership pass.
    Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(source);
    const TargetRangeInfo noRange;
    auto offerAll = [&](const EntityList& candidates)
    {
        for (EntityList::ConstIterator i = candidates.Begin(); i != candidates.End(); ++i)
        {
            if (!IDamage::IsEntityDead(*i) && IsValidTarget(*i, source, pPlayer, source, false, false, noRange))
            {
                targets.PushBack(*i);
            }
        }
    };
    if (ISquadOwner::CanEntityHaveSquads(source))
    {
        const EntityList& squads = source->GetISquadOwnerPtr()->GetAllSquads();
        for (EntityList::ConstIterator i = squads.Begin(); i != squads.End(); ++i)
        {
            if (const ISquad* pSquad = (*i)->GetISquadPtr())
            {
                offerAll(pSquad->GetFighters());
            }
        }
    }
    if (const ITradePort* pPort = source->GetITradePortPtr())
    {
        offerAll(pPort->GetCargoShipController().GetCargoShips());
    }
    // Not an alternative to the trade port: a source with both parts offers the ships of both.
    if (const IRefinery* pRefinery = source->GetIRefineryPtr())
    {
        offerAll(pRefinery->GetCargoShipController().GetCargoShips());
    }
}

} // namespace Yarv
