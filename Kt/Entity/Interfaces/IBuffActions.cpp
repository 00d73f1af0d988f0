// What instant and over-time actions of buffs and abilities do when they run.
#include "Engine/Core/Core.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICannonShell.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IDebris.h"
#include "Kt/Entity/Interfaces/IEntryVehicle.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Entity/Support/CombatGeometry.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/DamageInfo.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/DebrisSystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerStats.h"

namespace Yarv
{

namespace
{

using IAT = BuffInstantActionType::Enum;

// One degree: a tilted owner counts as turned when its nose is this near the goal.
constexpr float TILT_FACING_TOLERANCE = 0.017453292f;

// How far from the owner's heading an entry vehicle may leave (45 degrees), and how far from the
// side facing the owner it may land (55 degrees).
constexpr float ENTRY_VEHICLE_LAUNCH_SPREAD = 0.785398163f;
constexpr float ENTRY_VEHICLE_IMPACT_SPREAD = 0.959931f;

// A null player gives null, so callers can pass a spawner's player straight from the params and
// check the result once.
IPlayer* GetActionPlayerPart(Entity* pPlayer)
{
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// Damage of a buff action: sure to hit, at once, of the ability attack type and weapon class.
void DealBuffActionDamage(Entity* pVictim, Entity* pDealer, DamageType::Enum damageType,
                          DamageAffectType::Enum affectType, float amount, bool allowDamageSharing)
{
    // A victim that is null or has no damage part takes nothing. Callers rely on this: the
    // over-time DoDamageToTarget hands over its target unchecked.
    IDamage* pDamage = pVictim != nullptr ? pVictim->GetIDamagePtr() : nullptr;
    if (pDamage == nullptr)
    {
        return;
    }
    const DamageInfo damageInfo(DamageInfoEnums(damageType, affectType, WeaponClassType::CAPITALABILITY), amount);
    pDamage->TakeDamageFromEffect(pDealer, damageInfo, 0.0f, 0.0f, allowDamageSharing, false);
}

// Goes from the entity to the player owning it and on to that player's part; null when one of the
// steps finds nothing.
IPlayer* GetActionOwnerPlayerPart(const Entity* pEntity)
{
    return GetActionPlayerPart(IPlayerOwned::GetEntityPlayerOwner(pEntity));
}

// The upgrade part fills four values and the second one is used as the ceiling by
// AddPopulationToPlanet and the percentage damage to planets.
float GetMaxPopulation(const IPlanet& planet)
{
    float values[4] = {};
    planet.GetPlanetUpgrade().GetPopulationValues(values);
    return values[1];
}

// Three draws in x, y, z order, normalised.
Vector3 GetRandomDirection(RandomStream& stream)
{
    // Three separate statements, because C++ leaves the order in which constructor arguments are
    // evaluated open: drawn inside the call, x, y and z could swap between builds and the
    // simulations would part.
    const float x = stream.GetFloat(-1.0f, 1.0f);
    const float y = stream.GetFloat(-1.0f, 1.0f);
    const float z = stream.GetFloat(-1.0f, 1.0f);
    Vector3 direction(x, y, z);
    direction.Normalize();
    return direction;
}

// The table holds floats and the fraction is cut off: 3.9 gives 3, and 0.9 gives none.
int GetMaxCount(const BuffLevelFloatTable& table, int level)
{
    return static_cast<int>(table.GetValueAtLevel(level));
}

// The reference entity of a definition name, null when the name is no definition: the parts it
// has tell what the galaxy would make of the name.
const Entity* GetReferenceEntity(const EntityDefName& type)
{
    // Asking the reference entity lets callers check a type before they create something of it, so
    // nothing has to be undone for a wrong name.
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    return pEntitySystem != nullptr && type.GetIndex() >= 0 ? pEntitySystem->GetEntityRef(type) : nullptr;
}

// A new body moves on as the one it leaves moves (when there is one), with the impulse on top. Set
// as one velocity: a momentum set here is read back as a velocity only at the next integration, so
// an impulse given after a velocity was set would start from the stale one.
void SetOffVelocity(IRigidBody& body, const IRigidBody* pCarrier, const Vector3& impulse)
{
    Vector3 velocity = pCarrier != nullptr ? pCarrier->GetLinearVelocity() : Vector3(0.0f, 0.0f, 0.0f);
    const float mass = body.GetMass();
    // An impulse of 200 on a mass of 100 adds 2 to the speed. Without a mass the impulse is
    // dropped rather than divided by zero, and the body just takes on the carrier's motion.
    if (mass > 0.0f)
    {
        velocity = velocity + impulse / mass;
    }
    body.SetLinearVelocity(velocity);
    if (pCarrier != nullptr)
    {
        body.SetAngularVelocity(pCarrier->GetAngularVelocity());
    }
}

// The new entity's hull and shields stand at the same shares of its maxima as the source's.
void MatchDamageState(const IDamage& source, IDamage& copy)
{
    // Shares are carried over, not points: a source at 300 of 1200 hull gives a copy with a
    // maximum of 1000 a hull of 250. A source maximum of 0 has no share to give, so the copy keeps
    // its own value.
    const float maxHull = source.GetMaxHullPoints();
    const float maxShields = source.GetMaxShieldPoints();
    if (maxHull > 0.0f)
    {
        copy.SetCurrentHullPoints(source.GetCurrentHullPoints() / maxHull * copy.GetMaxHullPoints());
    }
    if (maxShields > 0.0f)
    {
        copy.SetCurrentShieldPoints(source.GetCurrentShieldPoints() / maxShields * copy.GetMaxShieldPoints());
    }
}

// The facing goal that tilts the owner towards the target: the way to the target turned by the
// offset (radians, right-handed) about the axis perpendicular to both the owner's forward and that
// way. The nose swings in the plane holding its heading and the target, as a pilot pitches towards
// a contact: 0 faces the target nose on, a positive offset swings the nose past it, and -pi/2
// pitches the nose away so that the side the target is on faces it (the up side for a target
// above). A target dead ahead or astern leaves that plane undefined; the axis it tends to as the
// target nears the bow from above stands in (forward across up), so the owner pitches. Zero when
// owner and target share a place.
Vector3 GetTiltedFacing(const Entity& owner, const Entity& target, float angleOffset)
{
    const Vector3 toTarget = ISpatial::GetVectorBetween(&owner, &target);
    // Written as a negated comparison so that a length that is not a number also leaves here. The
    // caller takes the zero vector as "no direction to face".
    if (!(toTarget.GetLength() > 0.0f))
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const Vector3 way = toTarget.GetNormalized();
    const Matrix33& rotation = ISpatial::GetEntityBasis(&owner).rotation;
    Vector3 axis = Vector3::GetCross(rotation.GetForward(), way);
    // For unit vectors the length of the cross product is the sine of the angle between them, so
    // this catches a target within a tiny fraction of a degree of dead ahead or astern, where the
    // axis would be mostly rounding error.
    if (!(axis.GetLength() > 1.0e-4f))
    {
        axis = Vector3::GetCross(rotation.GetForward(), rotation.GetUp());
    }
    return way * Matrix33::CreateRotationAboutAxis(axis, angleOffset);
}

void PlayAttachedEffect(const BuffEffectInfo& effectInfo, Entity* pEntity, bool isPersistent, Entity* pBuff)
{
    // Fighters are too small to carry an effect.
    if (pEntity == nullptr || pEntity->GetIFighterPtr() != nullptr)
    {
        return;
    }
    // Without a presenter there is nothing to draw on. Nothing in the simulation depends on
    // whether this ran.
    if (BuffPresenter* pPresenter = BuffPresentation::GetPresenter())
    {
        pPresenter->PlayAttachedEffect(effectInfo, *pEntity, isPersistent, pBuff);
    }
}

// Silent when there is no presenter, no entity or no sound named, so callers need no checks of
// their own.
void PlaySound(const BuffAssetName& soundID, Entity* pEntity)
{
    BuffPresenter* pPresenter = BuffPresentation::GetPresenter();
    if (pPresenter != nullptr && pEntity != nullptr && !soundID.IsEmpty())
    {
        pPresenter->PlaySound(soundID.GetText(), *pEntity);
    }
}

// The kinds that play their effect on the owner after acting, whether or not they applied anything.
bool PlaysEffectAfterwards(IAT type)
{
    // Run asks this once its switch is through. A new kind that should show its effect on the
    // owner has to be listed here; kinds with their own way of showing effects, such as the beam,
    // stay out so that they do not play twice.
    switch (type)
    {
        case IAT::ApplyBuffToSelf:
        case IAT::ApplyOrRemoveBuffToSelf:
        case IAT::ApplyTargettedBuffToSelf:
        case IAT::ApplyTargettedBuffToSelfNoRange:
        case IAT::ApplyTargettedBuffToSelfNoFilterNoRange:
        case IAT::ApplyBuffToTarget:
        case IAT::ApplyBuffToTargetNoRange:
        case IAT::ApplyBuffToTargetNoFilterNoRange:
        case IAT::ApplyBuffToTargetsAtOrbitBody:
        case IAT::ApplyBuffToTargetsInColumn:
        case IAT::ApplyBuffToTargetsInRadius:
        case IAT::ApplyBuffToTargetsInRadiusWithTravel:
        case IAT::ApplyBuffToTargetsLinked:
        case IAT::ApplyBuffToLocalOrbitBody:
        case IAT::ApplyBuffToIncomingHyperspacers:
        case IAT::CreateIllusionFighters:
        case IAT::CreateCannonShell:
        case IAT::RestoreAntiMatter:
        case IAT::PlayAttachedEffect:
        case IAT::PlayPersistantAttachedEffect:
        case IAT::GiveCreditsToPlayer:
            return true;
        default:
            return false;
    }
}

// Pulls the filter's targets around the owner in with a force of one size whatever their
// distance. A fighter that reaches the owner is crushed and counts against the number the buff may
// still pull; every target touching the owner hurts it.
void RunMagnetize(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
{
    // Called once per update. Neither the pull nor the impact damage is scaled by the time step:
    // the pull is handed over as a force, and the damage is an amount per contact.
    Entity* const pOwner = params.owner;
    IBuff* const pBuff = params.buff != nullptr ? params.buff->GetIBuffPtr() : nullptr;
    // The limit covers the buff's whole life: with 10 allowed and 7 fighters crushed, 3 may still
    // be pulled. Without a buff part there is no tally and the full number applies. The result is
    // kept from going below 0 in the call below.
    const int left =
        GetMaxCount(action.maxNumTargets, params.level) - (pBuff != nullptr ? pBuff->GetFightersKilled() : 0);
    TargetEntityList targets;
    action.targetFilter.GetValidTargetsInRange(targets, params.firstSpawner, params.firstSpawnerPlayerOwner, pOwner,
                                               action.range.GetValueAtLevel(params.level), left > 0 ? left : 0);
    for (int i = 0; i < targets.Size(); ++i)
    {
        Entity* const pTarget = targets[i];
        IRigidBody* const pBody = pTarget->GetIRigidBodyPtr();
        const Vector3 toTarget = ISpatial::GetVectorBetween(pOwner, pTarget);
        const float length = toTarget.GetLength();
        // Below this distance the direction is unreliable and the division would blow up, so the
        // target gets no push.
        if (length > 0.01f && pBody != nullptr)
        {
            // The vector runs from the owner to the target; the minus turns the force back to the
            // owner, and dividing by the length leaves its size at pullForceMagnitude.
            pBody->AddForce(toTarget * (-action.pullForceMagnitude / length));
        }
        // The distance drops below 0 when the two bodies overlap. Targets that merely come near
        // are pulled but do no harm.
        if (!(ISpatial::GetDistance(pTarget, pOwner, true) < 0.0f))
        {
            continue;
        }
        if (pTarget->GetIFighterPtr() != nullptr)
        {
            if (IDamage* pDamage = pTarget->GetIDamagePtr())
            {
                pDamage->Kill();
            }
            // The dead fighter is stopped, so that it does not carry on with the speed the pull
            // gave it.
            if (pBody != nullptr)
            {
                pBody->SetLinearVelocity(Vector3());
                pBody->SetAngularVelocity(Vector3());
            }
            if (pBuff != nullptr)
            {
                // Raises the tally that shortens the target list at the next update; the list of
                // the present update is not cut down.
                pBuff->AddFighterKilled();
            }
        }
        // The damage goes to the owner, for fighters and larger targets alike, with the first
        // spawner named as dealer. A target that survives the contact causes it again at the next
        // update while it still touches.
        DealBuffActionDamage(pOwner, params.firstSpawner, DamageType::PHYSICAL,
                             DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                             action.damagePerImpact.GetValueAtLevel(params.level), false);
    }
}

// Carries out one action for one set of params. Run picks the work by the action's kind: buff
// handing, colonizing and effects there, the rest in RunOtherKind, with pushes and jumps in
// RunMotionKind. Action and params are held by reference, so an Executor must not outlive the
// Execute call that makes it. Apart from the colonizing kinds' shared helper, methods take owner
// and spawners from m_Params, and the owner is used without a null check because Execute has made
// it.
class Executor
{
public:
    Executor(const BuffInstantAction& action, const BuffInstantActionParams& params)
        : m_Action(action), m_Params(params)
    {
    }

    void Run();

private:
    void ApplyBuffTo(Entity* pEntity, Entity* pLastSpawner, float delay) const;
    void ApplyToSelf(Entity* pTarget) const;
    bool PassesFilter(Entity* pTarget) const;
    void SendBuffWithTravel(Entity* pTarget, bool isStaggered) const;
    // Where the travelling effect leaves from; false for the owner's centre.
    bool ChooseEffectOrigin(const Entity& target, RandomStream& stream, GalaxyPosition& origin) const;
    void GatherAround(Entity* pCentre, float radius, TargetEntityList& targets) const;
    void ApplyToGathered(const TargetEntityList& targets, bool isTravelling) const;
    void ApplyToIncomingHyperspacers() const;
    void ForceAttackersToRepick() const;
    void LaunchEntryVehicles() const;
    void Colonize() const;
    void RunOtherKind();
    void RunMotionKind(IBuff* pBuff);
    void PropagateRecordedDamage(const IBuff* pBuff) const;
    void ConvertDebrisToHull() const;
    void AttractDebris() const;
    bool IsMineTypeToCreate() const;
    Entity* CreateMine(Galaxy& galaxy, Entity& well, int playerIndex, const GalaxyBasis& basis) const;
    void CreateSpaceMines() const;
    void ConvertSquadToMines() const;
    void CreateFrigates() const;
    void FireCannonShell() const;
    void SpawnResourceExtractors() const;
    void ResurrectCapitalShip() const;

    const BuffInstantAction& m_Action;
    const BuffInstantActionParams& m_Params;
};

// Hands the action's buff to the entity with no target of its own and with the action's range at
// this level. The last spawner is the caller's choice, which the chain kind uses to name the
// previous link. Entities that hold no buffs are passed over.
void Executor::ApplyBuffTo(Entity* pEntity, Entity* pLastSpawner, float delay) const
{
    IBuffContainer* pContainer = pEntity != nullptr ? pEntity->GetIBuffContainerPtr() : nullptr;
    if (pContainer == nullptr)
    {
        return;
    }
    pContainer->ApplyBuff(m_Action.buffType, m_Params.firstSpawner, m_Params.firstSpawnerPlayerOwner, pLastSpawner,
                          nullptr, m_Params.level, m_Action.range.GetValueAtLevel(m_Params.level), delay);
}

// The owner is both holder and last spawner here, and the action's target becomes the buff's
// target. Range and delay are 0.
void Executor::ApplyToSelf(Entity* pTarget) const
{
    IBuffContainer* pContainer = m_Params.owner->GetIBuffContainerPtr();
    if (pContainer != nullptr)
    {
        pContainer->ApplyBuff(m_Action.buffType, m_Params.firstSpawner, m_Params.firstSpawnerPlayerOwner,
                              m_Params.owner, pTarget, m_Params.level, 0.0f, 0.0f);
    }
}

// Asks the filter about the entity alone: no centre is given and the range info is a default one,
// so distance has to be dealt with elsewhere.
bool Executor::PassesFilter(Entity* pTarget) const
{
    return m_Action.targetFilter.IsValidTarget(pTarget, m_Params.firstSpawner, m_Params.firstSpawnerPlayerOwner,
                                               nullptr, false, false, TargetRangeInfo());
}

// Applies the buff at once but with the effect's travel time as its delay, so that buff and
// picture arrive together. The action's range is not passed on; the buff gets 0.
void Executor::SendBuffWithTravel(Entity* pTarget, bool isStaggered) const
{
    ASSERT_TEXT(m_Action.travelSpeed > 0.0f, L"def.travelSpeed > 0.f");
    // The travel time divides by the speed, so a speed of 0 or less must not get past this point.
    if (pTarget == nullptr || m_Action.travelSpeed <= 0.0f)
    {
        return;
    }
    // The buff lands when its effect would: the way is measured from where the effect leaves.
    GalaxyPosition origin;
    // The origin is drawn from the simulation's stream because the travel time, and with it the
    // game's state, depends on it. When no origin can be chosen, the way is measured from the
    // owner.
    const float fromOrigin = ChooseEffectOrigin(*pTarget, g_Core.GetDeterministicRandomStream(), origin)
                                 ? GalaxyPosition::Difference(origin, ISpatial::GetEntityPosition(pTarget)).GetLength()
                                 : ISpatial::GetDistance(m_Params.owner, pTarget, false);
    // The effect ends at the target's surface: 1000 from the origin with a radius of 200 and a
    // speed of 400 takes 2 seconds. An origin inside the radius gives 0 rather than a negative
    // time.
    const float distance =
        fromOrigin - (pTarget->GetISpatialPtr() != nullptr ? pTarget->GetISpatialPtr()->GetSpatialRadius() : 0.0f);
    const float travelTime = (distance > 0.0f ? distance : 0.0f) / m_Action.travelSpeed;
    IBuffContainer* pContainer = pTarget->GetIBuffContainerPtr();
    if (pContainer != nullptr)
    {
        pContainer->ApplyBuff(m_Action.buffType, m_Params.firstSpawner, m_Params.firstSpawnerPlayerOwner,
                              m_Params.owner, nullptr, m_Params.level, 0.0f, travelTime);
    }
    BuffPresenter* pPresenter = BuffPresentation::GetPresenter();
    // The buff above is applied whether or not something is shown for it.
    if (m_Action.hasWeaponEffects && pPresenter != nullptr)
    {
        // Shown only: drawn from the presentation's stream, so that a game that shows the effect and
        // one that does not draw alike from the others.
        const float startDelay =
            isStaggered ? g_Core.GetNonDeterministicRandomStream().GetFloat(0.0f, m_Action.staggerDelay) : 0.0f;
        pPresenter->PlayWeaponEffect(m_Action, m_Params.level, *m_Params.owner, *pTarget, startDelay, false,
                                     m_Params.buff);
    }
}

// Tells where the effect starts, for the travel time. The result false is no failure: the caller
// then measures from the owner's centre.
bool Executor::ChooseEffectOrigin(const Entity& target, RandomStream& stream, GalaxyPosition& origin) const
{
    const Entity& owner = *m_Params.owner;
    // Without weapon effects nothing is drawn from the stream either.
    if (!m_Action.hasWeaponEffects)
    {
        return false;
    }
    if (m_Action.weaponEffectOriginType == WeaponEffectOriginType::Target)
    {
        // A point around the target, looking back at it.
        origin = ISpatial::GetEntityPosition(&target) + m_Action.DrawTargetCentricEffectOffset(stream, target);
        return true;
    }
    // One of the owner's mesh points that the attach info names; its centre when it has none.
    const Mesh* const pMesh = IMesh::GetEntityMesh(&owner);
    const wchar_t* const pointName = m_Action.weaponEffectAttachInfo.attachType != BuffEffectAttachType::Invalid
                                         ? m_Action.weaponEffectAttachInfo.GetName()
                                         : nullptr;
    if (pMesh == nullptr || pointName == nullptr)
    {
        return false;
    }
    // Room for 16 points; further matches on the mesh are left out of the draw.
    FixedVector<int, 16> points;
    for (int i = 0; i < pMesh->GetNumMeshPoints() && points.Size() < points.MaxSize(); ++i)
    {
        // Find returns where the name begins inside the point's text; being equal to the text's
        // start makes this a prefix match, so a point name with a suffix counts and one with the
        // name further in does not.
        if (String::Find(pMesh->GetMeshPoint(i).m_DataString.GetText(), pointName) ==
            pMesh->GetMeshPoint(i).m_DataString.GetText())
        {
            points.PushBack(i);
        }
    }
    if (points.Size() == 0)
    {
        return false;
    }
    const GalaxyBasis& basis = ISpatial::GetEntityBasis(&owner);
    // One matching point is drawn. Its position is in the owner's local space, so it is turned by
    // the owner's rotation before being added to the owner's place.
    origin = basis.position + pMesh->GetMeshPoint(points[stream.GetIndex(points.Size())]).m_Position * basis.rotation;
    return true;
}

// Collects what the action's filter accepts around the centre, up to the level's target count. A
// null centre leaves the list empty, and the caller's loop then does nothing.
void Executor::GatherAround(Entity* pCentre, float radius, TargetEntityList& targets) const
{
    if (pCentre == nullptr)
    {
        return;
    }
    m_Action.targetFilter.GetValidTargetsInRange(targets, m_Params.firstSpawner, m_Params.firstSpawnerPlayerOwner,
                                                 pCentre, radius, GetMaxCount(m_Action.maxTargetCount, m_Params.level));
}

// The list has been gathered in full before the first buff is applied, so a buff that changes who
// would pass the filter does not alter this round.
void Executor::ApplyToGathered(const TargetEntityList& targets, bool isTravelling) const
{
    for (int i = 0; i < targets.Size(); ++i)
    {
        if (isTravelling)
        {
            // Staggered, so that the effects of several targets do not leave in the same instant.
            // The stagger delays the picture only, not the buff.
            SendBuffWithTravel(targets[i], true);
        }
        else
        {
            ApplyBuffTo(targets[i], m_Params.owner, 0.0f);
        }
    }
}

// The owner's enemies in its well, as its player's view of the well files them, let go of it:
// an attacker aiming at it drops it and picks anew at its next look round, and the orders to
// attack it or to use an ability on it are struck from every queue. The list is read first, as
// a struck order may start another that moves its ship on.
void Executor::ForceAttackersToRepick() const
{
    Entity* const pOwner = m_Params.owner;
    Entity* const pWell = IChild::GetEntityOrbitBody(pOwner);
    IOrbitBody* const pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
    // The view belongs to the owner's player, so an owner without a player (index -1) has none and
    // nobody is made to let go of it.
    const PlayerOrbitBodyInfo* const pView =
        pOrbitBody != nullptr && playerIndex != -1 ? pOrbitBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    if (pView == nullptr)
    {
        return;
    }
    TargetEntityList attackers;
    const EntityList& enemies = pView->GetAttackableEnemyChildren();
    for (EntityList::ConstIterator i = enemies.Begin(); i != enemies.End(); ++i)
    {
        attackers.PushBack(*i);
    }
    for (int i = 0; i < attackers.Size(); ++i)
    {
        Entity* const pAttackerEntity = attackers[i];
        IAttacker* const pAttacker = pAttackerEntity->GetIAttackerPtr();
        // Just the attackers aiming at the owner now have to drop it, whereas the orders below are
        // removed for the others too: an order waiting in a queue may name the owner while the
        // guns point elsewhere.
        if (pAttacker != nullptr && pAttacker->GetCurrentTarget() == pOwner)
        {
            pAttacker->RemoveTarget(pOwner);
        }
        if (IOrder* const pOrder = pAttackerEntity->GetIOrderPtr())
        {
            // Both attack orders and both ability orders, each given by hand and automatically;
            // leaving one out would bring the ship back to the owner.
            for (const OrderType::Enum kind : {OrderType::ATTACKAUTO, OrderType::ATTACK,
                                               OrderType::USETARGETABILITYAUTO, OrderType::USETARGETABILITY})
            {
                pOrder->RemoveOrdersWithTarget(pOwner, kind);
            }
        }
    }
}

// Every ship on its way in through hyperspace to the owner's well that passes the filter; the
// list is read first, as a buff taken on the way may change it.
void Executor::ApplyToIncomingHyperspacers() const
{
    // The owner's well may be missing, for instance while it has no parent; nothing is done then.
    const Entity* const pWell = IChild::GetEntityOrbitBody(m_Params.owner);
    const IOrbitBody* const pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    if (pOrbitBody == nullptr)
    {
        return;
    }
    TargetEntityList incoming;
    const EntityList& list = pOrbitBody->GetIncomingHyperspacers();
    for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
    {
        incoming.PushBack(*i);
    }
    for (int i = 0; i < incoming.Size(); ++i)
    {
        // The filter is asked just before each ship's buff, so a ship changed by one handed out
        // earlier in this loop is judged as it is by then. No target count limits this kind.
        if (PassesFilter(incoming[i]))
        {
            ApplyBuffTo(incoming[i], m_Params.owner, 0.0f);
        }
    }
}

// The vehicles leave the owner's centre one after another, each nosing out within 45 degrees of
// the owner's heading, and make for a point on the planet's face within 55 degrees of the side
// looking at the owner. Both draws come from the simulation's stream, in that order per vehicle.
void Executor::LaunchEntryVehicles() const
{
    // Used by Colonize and by the entry vehicle kind of Run, which both make sure that the target
    // is a planet. The checks here come before the first draw, so a launch that cannot happen
    // leaves the stream untouched.
    Entity* const pOwner = m_Params.owner;
    Entity* const pPlanetEntity = m_Params.target;
    ASSERT_TEXT(pPlanetEntity != nullptr, L"params.target != NULL");
    const IPlanet* const pPlanet = pPlanetEntity != nullptr ? pPlanetEntity->GetIPlanetPtr() : nullptr;
    ASSERT_TEXT(pPlanetEntity == nullptr || pPlanet != nullptr, L"params.target->GetIPlanetPtr() != NULL");
    const int count = GetMaxCount(m_Action.count, m_Params.level);
    if (pPlanet == nullptr || pOwner->GetISpatialPtr() == nullptr || count <= 0)
    {
        return;
    }
    const Entity* const pReference = GetReferenceEntity(m_Action.entityTypeToCreate);
    // Checked on the reference entity, so a wrong type name is found out before a vehicle exists.
    if (pReference == nullptr || pReference->GetIEntryVehiclePtr() == nullptr)
    {
        ASSERT_TEXT(false, L"entryVehicleType names an entry vehicle definition");
        return;
    }
    const GalaxyBasis& ownerBasis = ISpatial::GetEntityBasis(pOwner);
    const Vector3 towardsOwner =
        GalaxyPosition::Difference(pPlanet->GetPlanetBasis().position, ownerBasis.position).GetNormalized();
    RandomStream& stream = CombatRules::GetSimulationStream();
    for (int i = count; i > 0; --i)
    {
        // Drawn before the impact point. Swapping the two would give the same kind of result but a
        // different sequence, and simulations have to draw alike.
        const Vector3 leaving = CombatGeometry::GetRandomDirectionNearAxis(stream, ownerBasis.rotation.GetForward(),
                                                                           ENTRY_VEHICLE_LAUNCH_SPREAD);
        EntryVehicleImpactInfo impact;
        impact.pTargetPlanet = pPlanetEntity;
        impact.impactPointOffset = pPlanet->GetSurfaceImpactOffset(towardsOwner, ENTRY_VEHICLE_IMPACT_SPREAD, false);
        Entity* const pVehicle =
            IEntryVehicle::Launch(m_Action.entityTypeToCreate, *pOwner, GalaxyPositionOffset(), impact);
        // If one launch fails, the remaining ones are given up as well.
        if (pVehicle == nullptr)
        {
            return;
        }
        // The launch decides the place, and the heading is put in afterwards: the basis is copied,
        // turned to the drawn direction with the owner's up as reference, made orthonormal again
        // and written back.
        GalaxyBasis basis = ISpatial::GetEntityBasis(pVehicle);
        basis.rotation.SetOrientation(leaving, ownerBasis.rotation.GetUp());
        basis.rotation.Orthonormalize();
        pVehicle->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        // The basis was replaced after the launch, so the render part is reset to follow it.
        if (IRender* const pRender = pVehicle->GetIRenderPtr())
        {
            pRender->ResetBasis();
        }
    }
}

// Whether the action's type makes mines; a data set that names anything else is reported here.
bool Executor::IsMineTypeToCreate() const
{
    // The mine-laying methods ask this before creating the first mine.
    const Entity* const pReference = GetReferenceEntity(m_Action.entityTypeToCreate);
    const bool isMine = pReference != nullptr && pReference->GetISpaceMinePtr() != nullptr;
    ASSERT_TEXT(isMine, L"spaceMineType names a space mine definition");
    return isMine;
}

// A new mine of the action's type for the player, in the well at the place, its flight stopped,
// counted for its player. Null when the galaxy made no mine of the type.
Entity* Executor::CreateMine(Galaxy& galaxy, Entity& well, int playerIndex, const GalaxyBasis& basis) const
{
    Entity* const pMine = galaxy.CreateEntity(m_Action.entityTypeToCreate);
    ISpaceMine* const pPart = pMine != nullptr ? pMine->GetISpaceMinePtr() : nullptr;
    // An entity without the mine part is given back to the galaxy; otherwise it would stay behind
    // with no place and no owner.
    if (pPart == nullptr)
    {
        ASSERT_TEXT(false, L"mine->GetISpaceMinePtr() != NULL");
        if (pMine != nullptr)
        {
            galaxy.ReleaseEntity(pMine);
        }
        return nullptr;
    }
    // The player is set before the mine is counted below, as the count is handed just the mine and
    // has to find its player from it.
    pPart->OnCreated(playerIndex);
    if (IDamage* const pDamage = pMine->GetIDamagePtr())
    {
        // The lifetime comes from the action's table at the params' level.
        pDamage->SetExpiryTime(m_Action.expiryTime.GetValueAtLevel(m_Params.level));
    }
    if (IChild* const pChild = pMine->GetIChildPtr())
    {
        pChild->SetParent(&well);
    }
    if (ISpatialModification* const pPlace = pMine->GetISpatialModificationPtr())
    {
        pPlace->SetSpatialBasis(basis);
    }
    // The mine is stopped here, and the callers give it a velocity after this returns; the other
    // way round the new motion would be lost.
    if (IShipPhysics* const pPhysics = pMine->GetIShipPhysicsPtr())
    {
        pPhysics->SetAtRest();
    }
    PlayerStats::CountCreatedEntity(galaxy.GetPlayerSystem(), *pMine);
    return pMine;
}

// A minefield is strewn ahead of the layer: each mine leaves within the angle variance of its
// heading, kept level with the well, and drifts off at a random share of the impulse.
void Executor::CreateSpaceMines() const
{
    // Each mine starts at the owner's own basis and takes the owner's velocity with it, so the
    // spread comes from the impulses alone.
    Entity* const pOwner = m_Params.owner;
    Galaxy* const pGalaxy = pOwner->GetGalaxy();
    Entity* const pWell = IChild::GetEntityOrbitBody(pOwner);
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
    if (pGalaxy == nullptr || pWell == nullptr || pWell->GetIOrbitBodyPtr() == nullptr || playerIndex == -1 ||
        !IsMineTypeToCreate())
    {
        return;
    }
    RandomStream& stream = g_Core.GetDeterministicRandomStream();
    const GalaxyBasis& ownerBasis = ISpatial::GetEntityBasis(pOwner);
    const Vector3 forward = ownerBasis.rotation.GetForward();
    const Vector3 wellUp = ISpatial::GetEntityBasis(pWell).rotation.GetUp();
    // The angle field holds degrees for this kind: 30 becomes about 0.52 radians. The tilting kind
    // keeps radians in the same field.
    const float maxAngle = m_Action.angle * (MathConst::Pi() / 180.0f);
    const IRigidBody* const pOwnerBody = pOwner->GetIRigidBodyPtr();
    const int count = GetMaxCount(m_Action.count, m_Params.level);
    // Room is asked for again before each mine, as the ones just laid count too. A well that fills
    // up ends the loop early.
    for (int i = 0; i < count && pWell->GetIOrbitBodyPtr()->HasSpaceMineRoom(playerIndex); ++i)
    {
        Entity* const pMine = CreateMine(*pGalaxy, *pWell, playerIndex, ownerBasis);
        if (pMine == nullptr)
        {
            return;
        }
        // The cross product with a random direction gives a random axis at right angles to the
        // heading, so turning about it can lead to any side.
        Vector3 axis = Vector3::GetCross(forward, GetRandomDirection(stream));
        // A random direction along the heading has no usable cross product; the owner's up stands
        // in.
        if (!(axis.GetLength() > 1.0e-4f))
        {
            axis = ownerBasis.rotation.GetUp();
        }
        // Two draws from the stream go into a direction: the axis above, then the angle between 0
        // and the variance.
        Vector3 direction = forward * Matrix33::CreateRotationAboutAxis(axis, stream.GetFloat(0.0f, maxAngle));
        // Takes out the part of the direction along the well's up, so the mines spread in the
        // plane of the well. Normalizing afterwards restores the length, so the loss does not
        // weaken the impulse.
        direction = direction - wellUp * Vector3::GetDot(direction, wellUp);
        direction.Normalize();
        // Between a fifth of the impulse and all of it: 500 gives 100 to 500. The different speeds
        // draw the field out in depth.
        const Vector3 impulse = direction * stream.GetFloat(0.2f * m_Action.impulse, m_Action.impulse);
        if (IRigidBody* const pBody = pMine->GetIRigidBodyPtr())
        {
            SetOffVelocity(*pBody, pOwnerBody, impulse);
        }
        PlaySound(m_Action.spawnSound, pMine);
    }
}

// The squad's fighters out in space turn into mines where they fly, as long as the well takes
// more of the player's mines; the fighters that became mines are gone without a blast.
void Executor::ConvertSquadToMines() const
{
    // Works in two passes: first a mine is made for each fighter that qualifies, then the fighters
    // concerned are killed.
    Entity* const pOwner = m_Params.owner;
    ISquad* const pSquad = pOwner->GetISquadPtr();
    Galaxy* const pGalaxy = pOwner->GetGalaxy();
    Entity* const pWell = IChild::GetEntityOrbitBody(pOwner);
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
    if (pSquad == nullptr || pGalaxy == nullptr || pWell == nullptr || pWell->GetIOrbitBodyPtr() == nullptr ||
        playerIndex == -1 || !IsMineTypeToCreate())
    {
        return;
    }
    // Killing a fighter takes it out of the squad's list, so it must not happen while that list is
    // being walked. The fighters are remembered here instead.
    EntityList converted;
    const EntityList& fighters = pSquad->GetFighters();
    for (EntityList::ConstIterator i = fighters.Begin();
         i != fighters.End() && pWell->GetIOrbitBodyPtr()->HasSpaceMineRoom(playerIndex); ++i)
    {
        Entity* const pFighter = *i;
        const IFighter* const pPart = pFighter->GetIFighterPtr();
        // Docked fighters are not out in space and dead ones have nothing left to turn into a
        // mine.
        if (pPart == nullptr || pPart->IsDocked() || IDamage::IsEntityDead(pFighter))
        {
            continue;
        }
        Entity* const pMine = CreateMine(*pGalaxy, *pWell, playerIndex, ISpatial::GetEntityBasis(pFighter));
        if (pMine == nullptr)
        {
            // Leaves the loop but not the method: fighters that already have their mine must still
            // be removed below, or both would exist.
            break;
        }
        if (IRigidBody* const pBody = pMine->GetIRigidBodyPtr())
        {
            // The fighter's motion is carried over with no push on top, so the mine drifts on
            // where the fighter was heading.
            SetOffVelocity(*pBody, pFighter->GetIRigidBodyPtr(), Vector3(0.0f, 0.0f, 0.0f));
        }
        converted.PushBack(pFighter);
    }
    for (EntityList::ConstIterator i = converted.Begin(); i != converted.End(); ++i)
    {
        if (IDamage* const pDamage = (*i)->GetIDamagePtr())
        {
            pDamage->Kill(false);
        }
        // A fighter leaves its squad as it dies; one that could not die leaves it all the same.
        if ((*i)->GetIFighterPtr()->GetSquad() == pOwner)
        {
            pSquad->RemoveFighter(*i, nullptr);
        }
    }
    // Detection is brought up to date once, after the mines are placed and the fighters are gone,
    // rather than for each mine.
    pGalaxy->GetSensorSystem().UpdateDetection();
}

// Copies of a frigate type for the owner's player, where the owner stands and facing its way: they
// leave at rest but moving on as the owner moves, pushed off along their noses.
void Executor::CreateFrigates() const
{
    Entity* const pOwner = m_Params.owner;
    Galaxy* const pGalaxy = pOwner->GetGalaxy();
    Entity* const pWell = IChild::GetEntityOrbitBody(pOwner);
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
    if (pGalaxy == nullptr || pWell == nullptr || playerIndex == -1)
    {
        return;
    }
    // A clone takes the type of the owner's own definition; the other kinds take the one named by
    // the action. The check on the reference entity covers both, so an owner that is no frigate
    // cannot be cloned.
    const bool isClone = m_Action.buffInstantActionType == IAT::CreateClonedFrigate;
    const EntityDef* const pOwnerDef = pOwner->GetEntityDef();
    const EntityDefName type =
        isClone ? (pOwnerDef != nullptr ? pOwnerDef->GetName() : EntityDefName()) : m_Action.entityTypeToCreate;
    const Entity* const pReference = GetReferenceEntity(type);
    if (pReference == nullptr || pReference->GetIFrigatePtr() == nullptr)
    {
        ASSERT_TEXT(false, isClone ? L"the owner of a cloning action is a frigate"
                                   : L"frigateType names a frigate definition");
        return;
    }
    const int level = m_Params.level;
    const GalaxyBasis& basis = ISpatial::GetEntityBasis(pOwner);
    const IDamage* const pOwnerDamage = pOwner->GetIDamagePtr();
    const IRigidBody* const pOwnerBody = pOwner->GetIRigidBodyPtr();
    IPlanet* const pPlanet = pWell->GetIPlanetPtr();
    // Whether the well belongs to a planet of the same player, which decides below whether the new
    // ship may help to build there.
    const bool isAtOwnPlanet = pPlanet != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(pWell) == playerIndex;
    const int count = GetMaxCount(m_Action.count, level);
    for (int i = 0; i < count; ++i)
    {
        Entity* const pFrigate = IShipBuilder::CreateShip(type, playerIndex, *pGalaxy);
        if (pFrigate == nullptr)
        {
            // A ship that cannot be made ends the whole batch; the ones made before it stay.
            return;
        }
        if (IDamage* const pDamage = pFrigate->GetIDamagePtr())
        {
            pDamage->SetExpiryTime(m_Action.expiryTime.GetValueAtLevel(level));
            // Without this flag the copies keep the hull and shields they were created with.
            if (m_Action.matchOwnerDamageState && pOwnerDamage != nullptr)
            {
                MatchDamageState(*pOwnerDamage, *pDamage);
            }
        }
        if (IChild* const pChild = pFrigate->GetIChildPtr())
        {
            pChild->SetParent(pWell);
        }
        if (ISpatialModification* const pPlace = pFrigate->GetISpatialModificationPtr())
        {
            pPlace->SetSpatialBasis(basis);
        }
        if (IShipPhysics* const pPhysics = pFrigate->GetIShipPhysicsPtr())
        {
            // Stopping comes before SetOffVelocity, which then gives the ship the owner's velocity
            // plus the push. In the opposite order the ship would stand still.
            pPhysics->SetAtRest();
        }
        if (IRigidBody* const pBody = pFrigate->GetIRigidBodyPtr())
        {
            // The push runs along the owner's forward, which is also the new ship's nose, as it
            // was placed with the owner's basis. An impulse of 0 leaves it flying beside the
            // owner.
            SetOffVelocity(*pBody, pOwnerBody, basis.rotation.GetForward() * m_Action.impulse);
        }
        if (isAtOwnPlanet)
        {
            // Under a planet of its own player the ship is entered as a builder for the planet's
            // modules.
            pPlanet->modules.AddModuleConstructor(pFrigate);
        }
        PlaySound(m_Action.spawnSound, pFrigate);
        IBuffContainer* const pContainer = pFrigate->GetIBuffContainerPtr();
        // The buff is optional for this kind. The params' last spawner is passed on, not the
        // owner.
        if (m_Action.buffType.IsValid() && pContainer != nullptr)
        {
            pContainer->ApplyBuff(m_Action.buffType, m_Params.firstSpawner, m_Params.firstSpawnerPlayerOwner,
                                  m_Params.lastSpawner, nullptr, level, 0.0f, 0.0f);
        }
    }
}

// A planet fires a shell of the action's type from its centre at the target planet, for the
// player of the ability that fired it.
void Executor::FireCannonShell() const
{
    // Shells are fired by planets; for another owner the action does nothing and raises no
    // assertion, while a target that is no planet does.
    Entity* const pOwner = m_Params.owner;
    Entity* const pTarget = m_Params.target;
    Galaxy* const pGalaxy = pOwner->GetGalaxy();
    if (pOwner->GetIPlanetPtr() == nullptr || pGalaxy == nullptr)
    {
        return;
    }
    ASSERT_TEXT(pTarget != nullptr && pTarget->GetIPlanetPtr() != nullptr, L"_target->GetIPlanetPtr() != NULL");
    const IPlayer* const pPlayer = GetActionPlayerPart(m_Params.firstSpawnerPlayerOwner);
    // The shell belongs to the player of the first spawner, not to the owner of the planet it
    // leaves, so without that player there is no one to fire it for.
    if (pTarget == nullptr || pTarget->GetIPlanetPtr() == nullptr || pPlayer == nullptr)
    {
        return;
    }
    const Entity* const pReference = GetReferenceEntity(m_Action.entityTypeToCreate);
    if (pReference == nullptr || pReference->GetICannonShellPtr() == nullptr)
    {
        ASSERT_TEXT(false, L"cannonShellType names a cannon shell definition");
        return;
    }
    // The launch hangs the shell under the planet it flies at, whichever well it leaves.
    Entity* const pShell = pGalaxy->CreateEntity(m_Action.entityTypeToCreate);
    pShell->GetICannonShellPtr()->Launch(pTarget, pPlayer->GetIndex(), ISpatial::GetEntityBasis(pOwner));
}

// Extractors of the ability's player take the planet's free asteroids, metal or crystal as a draw
// falls, the other kind when the drawn one has none left; they stand finished at once and cost
// nothing. A race with no extractor of the kind gets none of it.
void Executor::SpawnResourceExtractors() const
{
    // Acts on the owner's planet for the player of the first spawner. That player need not own the
    // planet, which the end of the loop takes care of.
    IPlanet* const pPlanet = m_Params.owner->GetIPlanetPtr();
    const IPlayer* const pPlayer = GetActionPlayerPart(m_Params.firstSpawnerPlayerOwner);
    if (pPlanet == nullptr || pPlayer == nullptr)
    {
        return;
    }
    RandomStream& stream = g_Core.GetDeterministicRandomStream();
    const PlanetResources& resources = pPlanet->GetPlanetResources();
    for (int i = GetMaxCount(m_Action.count, m_Params.level); i > 0; --i)
    {
        // One draw per extractor, taken even when just one kind of asteroid is left: above 0.5
        // metal is tried first, otherwise crystal.
        ResourceType::Enum resource = stream.GetUnitFloat() > 0.5f ? ResourceType::Metal : ResourceType::Crystal;
        Entity* pAsteroid = resources.FindFreeAsteroid(resource);
        if (pAsteroid == nullptr)
        {
            resource = resource == ResourceType::Metal ? ResourceType::Crystal : ResourceType::Metal;
            pAsteroid = resources.FindFreeAsteroid(resource);
        }
        // Neither kind has a free asteroid, so further rounds could not find one and the loop ends
        // for good.
        if (pAsteroid == nullptr)
        {
            return;
        }
        // The type follows from the asteroid's definition and the player, so the same asteroid can
        // bring different extractors to different races.
        const EntityDefName type = IResourceAsteroid::GetExtractorType(
            pAsteroid->GetIResourceAsteroidPtr()->GetDefinition(), m_Params.firstSpawnerPlayerOwner);
        // No type or a refused site uses up this round without a module. The next round draws
        // again and may fall on the other kind.
        if (!type.IsValid() || pPlanet->modules.CheckCanBuildModule(type, true, true, false, false, pAsteroid) !=
                                   CanBuildPlanetModuleStatus::CAN_BUILD)
        {
            continue;
        }
        // An extractor stands on its asteroid: the place given is the asteroid's own.
        Entity* const pModule =
            pPlanet->modules.AddModule(ISpatial::GetEntityPosition(pAsteroid), pAsteroid, type, true, true);
        IPlayerOwned* const pOwned = pModule != nullptr ? pModule->GetIPlayerOwnedPtr() : nullptr;
        // AddModule is told no player, so the module is handed to the ability's player when it
        // comes out belonging to someone else.
        if (pOwned != nullptr && pOwned->GetPlayerIndex() != pPlayer->GetIndex())
        {
            pOwned->SetPlayerIndex(pPlayer->GetIndex(), false);
        }
    }
}

// A capital ship built again after one of its type died is lifted to the level the dead one had
// reached, once: the record empties as it is used.
void Executor::ResurrectCapitalShip() const
{
    Entity* const pOwner = m_Params.owner;
    ICapitalShip* const pShip = pOwner->GetICapitalShipPtr();
    ASSERT_TEXT(pShip != nullptr, L"params.owner->GetICapitalShipPtr() != NULL");
    IPlayer* const pPlayer = GetActionOwnerPlayerPart(pOwner);
    if (pShip == nullptr || pPlayer == nullptr || pOwner->GetEntityDef() == nullptr)
    {
        return;
    }
    const EntityDefName& type = pOwner->GetEntityDef()->GetName();
    const int recordedLevel = pPlayer->GetDeadShipLevel(type);
    // The level is raised, never lowered, and a record at or above the maximum is not used. A new
    // ship of level 0 with a record of 4 goes to 4 and the record is cleared; when the test fails
    // the record stays.
    if (pShip->GetExperienceLevel() < recordedLevel && recordedLevel < ICapitalShip::MAX_NUM_EXPERIENCE_LEVELS)
    {
        pShip->SetExperienceLevel(recordedLevel, false);
        pPlayer->ClearDeadShipLevel(type);
    }
}

// The order is permission, colonizing, buff, vehicles. If the planet refuses the owner's player,
// none of the later steps takes place.
void Executor::Colonize() const
{
    ASSERT_TEXT(m_Params.target != nullptr, L"params.target != NULL");
    IPlanet* pPlanet = m_Params.target != nullptr ? m_Params.target->GetIPlanetPtr() : nullptr;
    ASSERT_TEXT(pPlanet != nullptr, L"params.target->GetIPlanetPtr() != NULL");
    if (pPlanet == nullptr)
    {
        return;
    }
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_Params.owner);
    if (!pPlanet->CanColonize(playerIndex, false))
    {
        return;
    }
    // The action's delayTime is passed as the time the colonizing takes, and the buff below gets
    // the same time as its delay, so the buff begins as the colonizing ends.
    pPlanet->StartColonizing(playerIndex, m_Action.delayTime, false, true);
    if (m_Action.buffType.IsValid())
    {
        IBuffContainer* pContainer = m_Params.target->GetIBuffContainerPtr();
        if (pContainer != nullptr)
        {
            pContainer->ApplyBuff(m_Action.buffType, m_Params.firstSpawner, m_Params.firstSpawnerPlayerOwner,
                                  m_Params.owner, nullptr, m_Params.level, 0.0f, m_Action.delayTime);
        }
    }
    // The vehicles fly whether or not the action names a buff. Their number comes from the count
    // table, so a count of 0 colonizes without showing a landing.
    LaunchEntryVehicles();
}

// Acts by kind and then, for the kinds PlaysEffectAfterwards lists, plays the effect on the owner.
// Kinds without a case here go to RunOtherKind, which asserts on those it does not know either.
void Executor::Run()
{
    Entity* const pOwner = m_Params.owner;
    Entity* const pTarget = m_Params.target;
    switch (m_Action.buffInstantActionType)
    {
        // The four kinds differ by name but do the same here: no filter and no range is tested at
        // this point.
        case IAT::ApplyBuffToSelf:
        case IAT::ApplyTargettedBuffToSelf:
        case IAT::ApplyTargettedBuffToSelfNoRange:
        case IAT::ApplyTargettedBuffToSelfNoFilterNoRange:
            ApplyToSelf(pTarget);
            break;
        case IAT::ApplyBuffToSelfWithFilter:
            // The filter is put to the owner itself, and the buff gets no target.
            if (PassesFilter(pOwner))
            {
                ApplyToSelf(nullptr);
            }
            break;
        case IAT::ApplyOrRemoveBuffToSelf:
            if (IBuffContainer* pContainer = pOwner->GetIBuffContainerPtr())
            {
                // Works as a switch: a buff of the type that is present is taken off, otherwise it
                // is put on. Run twice, the action leaves the owner as it was.
                if (pContainer->DoesBuffExist(m_Action.buffType))
                {
                    pContainer->RemoveAllBuffsOfType(m_Action.buffType);
                }
                else
                {
                    ApplyToSelf(pTarget);
                }
            }
            break;
        case IAT::ApplyBuffToTarget:
        case IAT::ApplyBuffToTargetNoRange:
        case IAT::ApplyBuffToTargetWithEntryVehicles:
            ASSERT_TEXT(pTarget != nullptr, L"params.target != NULL");
            if (PassesFilter(pTarget))
            {
                ApplyBuffTo(pTarget, pOwner, 0.0f);
                // Vehicles are sent after the buff has been applied and only to planets, as
                // LaunchEntryVehicles asserts on another target.
                if (m_Action.buffInstantActionType == IAT::ApplyBuffToTargetWithEntryVehicles &&
                    pTarget->GetIPlanetPtr())
                {
                    LaunchEntryVehicles();
                }
            }
            break;
        case IAT::ApplyBuffToTargetWithTravel:
        case IAT::ApplyBuffToTargetWithTravelNoFilterNoRange:
            ASSERT_TEXT(pTarget != nullptr, L"params.target != NULL");
            SendBuffWithTravel(pTarget, false);
            break;
        case IAT::ApplyBuffToTargetNoFilterNoRange:
            ASSERT_TEXT(pTarget != nullptr, L"params.target != NULL");
            ApplyBuffTo(pTarget, pOwner, 0.0f);
            break;
        case IAT::ApplyBuffToTargetOnWeaponFired:
            ASSERT_TEXT(pTarget != nullptr, L"params.target != NULL");
            if (PassesFilter(pTarget))
            {
                // The delay comes from IBuff::OnWeaponFired, so the buff starts when the shot
                // lands rather than when it leaves.
                ApplyBuffTo(pTarget, pOwner, m_Params.weaponImpactDelay);
            }
            break;
        case IAT::ApplyBuffToTargetsAtOrbitBody:
        case IAT::ApplyBuffToTargetsInRadius:
        case IAT::ApplyBuffToTargetsInRadiusWithTravel:
        {
            TargetEntityList targets;
            // The orbit body kind passes -1 in place of a range; the radius kinds take theirs from
            // the table.
            const float radius = m_Action.buffInstantActionType == IAT::ApplyBuffToTargetsAtOrbitBody
                                     ? -1.0f
                                     : m_Action.range.GetValueAtLevel(m_Params.level);
            GatherAround(pOwner, radius, targets);
            ApplyToGathered(targets, m_Action.buffInstantActionType == IAT::ApplyBuffToTargetsInRadiusWithTravel);
            break;
        }
        case IAT::ApplyBuffToTargetsInRadiusOfTargetWithTravel:
        {
            TargetEntityList targets;
            // The circle lies around the target, yet the effects still leave from the owner, as
            // SendBuffWithTravel starts there.
            GatherAround(pTarget, m_Action.range.GetValueAtLevel(m_Params.level), targets);
            ApplyToGathered(targets, true);
            break;
        }
        case IAT::ApplyBuffToTargetsInRadiusWithChainTravel:
        {
            TargetEntityList targets;
            GatherAround(pOwner, m_Action.range.GetValueAtLevel(m_Params.level), targets);
            // The chain runs through the gathered list in its order: each link gets the buff from
            // the one before it, the first from the owner.
            Entity* pPrevious = pOwner;
            for (int hop = 0; hop < targets.Size(); ++hop)
            {
                Entity* const pNext = targets[hop];
                // The filter may accept the owner itself; if it heads the list, it would otherwise
                // be linked to itself.
                if (pNext != pPrevious)
                {
                    // With a stagger of 0.2 the links start at 0, 0.2 and 0.4 seconds. The number
                    // counts places in the list, so a skipped first place still uses up one
                    // stagger. The effect below gets the same delay to stay in step.
                    ApplyBuffTo(pNext, pPrevious, static_cast<float>(hop) * m_Action.staggerDelay);
                    if (BuffPresenter* pPresenter = BuffPresentation::GetPresenter())
                    {
                        pPresenter->PlayWeaponEffect(m_Action, m_Params.level, *pPrevious, *pNext,
                                                     static_cast<float>(hop) * m_Action.staggerDelay, false,
                                                     m_Params.buff);
                    }
                }
                // Moved on outside the test, so that the next link starts from this entity.
                pPrevious = pNext;
            }
            break;
        }
        case IAT::ApplyBuffToTargetsInColumn:
        {
            // The range is the column's width here.
            TargetEntityList targets;
            // The column runs from the owner to the target. The target count limits it as it does
            // for the radius kinds.
            m_Action.targetFilter.GetValidTargetsInColumn(
                targets, m_Params.firstSpawner, m_Params.firstSpawnerPlayerOwner, pOwner, pTarget,
                m_Action.range.GetValueAtLevel(m_Params.level), GetMaxCount(m_Action.maxTargetCount, m_Params.level));
            ApplyToGathered(targets, false);
            break;
        }
        case IAT::ApplyBuffToTargetsLinked:
        {
            TargetEntityList targets;
            // Links are found by the filter alone; neither the action's range nor its target count
            // plays a part.
            m_Action.targetFilter.GetValidLinkedTargets(targets, pOwner);
            ApplyToGathered(targets, false);
            break;
        }
        case IAT::ApplyBuffToIncomingHyperspacers:
            ApplyToIncomingHyperspacers();
            break;
        case IAT::ApplyBuffToLastSpawnerNoFilterNoRange:
            ASSERT_TEXT(m_Params.lastSpawner != nullptr, L"params.lastSpawner != NULL");
            // Sends the buff back to whoever passed on the present one, with the owner as the new
            // last spawner.
            ApplyBuffTo(m_Params.lastSpawner, pOwner, 0.0f);
            break;
        case IAT::ApplyBuffToLastSpawnerWithTravelNoFilterNoRange:
            ASSERT_TEXT(m_Params.lastSpawner != nullptr, L"params.lastSpawner != NULL");
            SendBuffWithTravel(m_Params.lastSpawner, false);
            break;
        case IAT::ApplyBuffToLocalOrbitBody:
        {
            Entity* pWell = IChild::GetEntityOrbitBody(pOwner);
            // The well has to pass the filter here, while the travelling kind below sends its buff
            // without asking.
            if (PassesFilter(pWell))
            {
                ApplyBuffTo(pWell, pOwner, 0.0f);
            }
            break;
        }
        case IAT::ApplyBuffToLocalOrbitBodyWithTravel:
            SendBuffWithTravel(IChild::GetEntityOrbitBody(pOwner), false);
            break;
        case IAT::ColonizePlanet:
            Colonize();
            break;
        // Nothing to do in the switch: the effect itself is played below, together with that of
        // the other listed kinds.
        case IAT::PlayAttachedEffect:
        case IAT::PlayPersistantAttachedEffect:
            break;
        case IAT::PlayPersistantBeamEffect:
            ASSERT_TEXT(m_Action.hasWeaponEffects, L"hasWeaponEffects");
            // A beam needs two ends, so without a target nothing is shown. It is passed as
            // persistent and with the buff's entity, which lets the presenter tie the beam to that
            // buff.
            if (BuffPresenter* pPresenter = BuffPresentation::GetPresenter();
                pPresenter != nullptr && pTarget != nullptr)
            {
                pPresenter->PlayWeaponEffect(m_Action, m_Params.level, *pOwner, *pTarget, 0.0f, true, m_Params.buff);
            }
            break;
        case IAT::PlayDetachedEffectsInRadius:
            if (BuffPresenter* pPresenter = BuffPresentation::GetPresenter())
            {
                // Played straight through the presenter, not as persistent and with no buff
                // attached, so these effects run out by themselves.
                for (int i = 0; i < m_Action.numEffects; ++i)
                {
                    pPresenter->PlayAttachedEffect(m_Action.effectInfo, *pOwner, false, nullptr);
                }
            }
            break;
        default:
            RunOtherKind();
            break;
    }
    if (PlaysEffectAfterwards(m_Action.buffInstantActionType))
    {
        PlayAttachedEffect(m_Action.effectInfo, pOwner,
                           m_Action.buffInstantActionType == IAT::PlayPersistantAttachedEffect, m_Params.buff);
        // The persistent kind starts its effect without the one-off sound.
        if (m_Action.buffInstantActionType != IAT::PlayPersistantAttachedEffect)
        {
            PlaySound(m_Action.effectInfo.soundID, pOwner);
        }
    }
}

// Pushes, velocity changes and short jumps within a well, carried by the owner's rigid body, move
// and spatial parts.
void Executor::RunMotionKind(IBuff* pBuff)
{
    // The cases need different parts of the owner, so each checks those it uses; where one is
    // missing the action does nothing.
    Entity* const pOwner = m_Params.owner;
    Entity* const pTarget = m_Params.target;
    Entity* const pSpawner = m_Params.lastSpawner;
    IRigidBody* const pBody = pOwner->GetIRigidBodyPtr();
    ISpatialModification* const pPlace = pOwner->GetISpatialModificationPtr();
    switch (m_Action.buffInstantActionType)
    {
        case IAT::ApplyImpulseFromSpawner:
            // The push runs from the last spawner to the owner and so drives the owner away; a
            // negative impulse pulls it in.
            if (m_Action.impulse != 0.0f && pBody != nullptr && pSpawner != nullptr)
            {
                pBody->AddLinearImpulse(ISpatial::GetVectorBetween(pSpawner, pOwner).GetNormalized() *
                                        m_Action.impulse);
            }
            break;
        case IAT::ApplyForceFromSpawner:
            if (m_Action.force != 0.0f && pBody != nullptr && pSpawner != nullptr)
            {
                // Capital ships are heavy: the same push moves them as it moves a frigate.
                const float scale = pOwner->GetICapitalShipPtr() != nullptr ? 5.0f : 1.0f;
                pBody->AddForce(ISpatial::GetVectorBetween(pSpawner, pOwner).GetNormalized() *
                                (scale * m_Action.force));
            }
            break;
        case IAT::InitializeMovementTowardLastSpawner:
            if (pBuff != nullptr && pSpawner != nullptr && pOwner->GetISpatialPtr() != nullptr &&
                pSpawner->GetISpatialPtr() != nullptr)
            {
                // The speed is drawn after the checks, so an action that cannot act takes no
                // number from the stream.
                const float speed =
                    g_Core.GetDeterministicRandomStream().GetFloat(m_Action.minLinearSpeed, m_Action.maxLinearSpeed);
                // Leaves a velocity in the buff instead of moving the owner; it is there for those
                // who read GetPhysicsVelocity. The direction is the one at this moment and does
                // not follow the spawner.
                pBuff->SetPhysicsVelocity(ISpatial::GetVectorBetween(pOwner, pSpawner).GetNormalized() * speed);
            }
            break;
        case IAT::MatchTargetVelocity:
            if (pBody != nullptr && pTarget != nullptr && pTarget->GetIRigidBodyPtr() != nullptr)
            {
                // Linear and angular velocity are both copied once; the two bodies are not held
                // together afterwards.
                const IRigidBody& target = *pTarget->GetIRigidBodyPtr();
                pBody->SetLinearVelocity(target.GetLinearVelocity());
                pBody->SetAngularVelocity(target.GetAngularVelocity());
            }
            break;
        case IAT::ResetPhysicsState:
            if (pBody != nullptr)
            {
                pBody->SetLinearVelocity(Vector3());
                pBody->SetAngularVelocity(Vector3());
            }
            break;
        case IAT::TeleportTowardsMoveTarget:
        {
            const IMove* const pMove = pOwner->GetIMovePtr();
            const IMove::MoveSegment* const pSegment = pMove != nullptr ? pMove->GetCurrentMoveSegment() : nullptr;
            if (pSegment != nullptr && pPlace != nullptr)
            {
                Vector3 step =
                    ISpatial::GetVectorToPosition(pOwner, IMove::MoveSegment::GetDestinationPosition(*pSegment, false));
                // The jump ends at the destination when that is nearer: with a teleportDistance of
                // 500 a destination 300 away gives 300, one 800 away gives 500.
                if (m_Action.teleportDistance < step.GetLength())
                {
                    step = step.GetNormalized() * m_Action.teleportDistance;
                }
                // GetBasis returns a reference to the owner's own basis, so changing the position
                // here moves the owner at once while its rotation stays.
                GalaxyBasis& basis = pPlace->GetBasis();
                basis.position = basis.position + step;
            }
            break;
        }
        case IAT::TeleportTowardsTarget:
        {
            const Entity* const pWell = IChild::GetEntityOrbitBody(pOwner);
            // Both have to be in the same well and the target out of hyperspace, as the jump is a
            // plain shift of position within the well.
            if (pTarget != nullptr && pPlace != nullptr && pWell != nullptr &&
                pWell == IChild::GetEntityOrbitBody(pTarget) && IHyperspace::IsInNormalSpace(pTarget))
            {
                // teleportDistance holds the action's "teleportStopOffset": where to stop short of the target.
                const float distance = ISpatial::GetDistance(pOwner, pTarget, true) - m_Action.teleportDistance;
                GalaxyBasis& basis = pPlace->GetBasis();
                // With a gap of 1000 and a stop offset of 200 the owner moves 800 towards the
                // target. Already nearer than the offset, the distance is negative and the owner
                // is set back to it.
                basis.position =
                    basis.position + ISpatial::GetVectorBetween(pOwner, pTarget).GetNormalized() * distance;
            }
            break;
        }
        default:
            break;
    }
}

// Hits the owner received, recorded by the buff, passed on to the targets around it at the share
// its buffs give; the passed-on damage may not propagate again, so it is never recorded twice.
void Executor::PropagateRecordedDamage(const IBuff* pBuff) const
{
    // The amount comes from this buff's record, but the share is the total over the buffs the
    // owner holds, so another buff can raise what is passed on.
    const IBuffContainer* pContainer = m_Params.owner->GetIBuffContainerPtr();
    if (pBuff == nullptr || pContainer == nullptr)
    {
        return;
    }
    const float share = pContainer->GetFloatModifierTotal(BuffEntityModifierType::PropagateWeaponDamagePerc);
    // With 400 recorded and a share of 0.25 each target takes 100; the amount is not divided among
    // them.
    const float amount = pBuff->GetDamageRecorded() * share;
    // A share or record of 0 ends here, before the neighbourhood is searched for nothing.
    if (!(share > 0.0f) || !(amount > 0.0f))
    {
        return;
    }
    TargetEntityList targets;
    GatherAround(m_Params.owner, m_Action.range.GetValueAtLevel(m_Params.level), targets);
    for (int i = 0; i < targets.Size(); ++i)
    {
        DealBuffActionDamage(targets[i], m_Params.firstSpawner, DamageType::ENERGY,
                             DamageAffectType::AFFECTS_SHIELDS_AND_HULL, amount, true);
    }
}

// Each fragment within reach is used up and repairs the owner by the same amount: six fragments at
// 50 add 300. They are consumed even if the hull is already full.
void Executor::ConvertDebrisToHull() const
{
    IDamage* pDamage = m_Params.owner->GetIDamagePtr();
    if (pDamage == nullptr)
    {
        return;
    }
    EntityList debris;
    // A fragment counts when its centre is nearer than the range; AttractDebris goes by the edge
    // instead.
    DebrisSystem::GatherDebrisNear(*m_Params.owner, m_Action.range.GetValueAtLevel(m_Params.level),
                                   DebrisSystem::DebrisReach::CentreNearerThan, debris);
    const float hullPerDebris = m_Action.hull.GetValueAtLevel(m_Params.level);
    for (EntityList::Iterator i = debris.Begin(); i != debris.End(); ++i)
    {
        // A lifetime of 0 releases the fragment at its next update.
        (*i)->GetIDebrisPtr()->SetLifetime(0.0f);
        pDamage->AddHullPoints(hullPerDebris);
        // TakeDebrisCleanupSound asserts on an empty list and divides by its size, so it may be
        // called only when there are sounds.
        if (m_Action.debrisCleanupSounds.Size() > 0)
        {
            PlaySound(m_Action.TakeDebrisCleanupSound(), *i);
        }
    }
}

// Replaces the fragments' velocities with one of the action's travelSpeed aimed at the owner's
// present place. The aim is set once, so a moving owner needs the action repeated.
void Executor::AttractDebris() const
{
    if (m_Params.owner->GetISpatialPtr() == nullptr)
    {
        return;
    }
    EntityList debris;
    DebrisSystem::GatherDebrisNear(*m_Params.owner, m_Action.range.GetValueAtLevel(m_Params.level),
                                   DebrisSystem::DebrisReach::EdgeWithin, debris);
    for (EntityList::Iterator i = debris.Begin(); i != debris.End(); ++i)
    {
        (*i)->GetIDebrisPtr()->SetLinearVelocity(ISpatial::GetVectorBetween(*i, m_Params.owner).GetNormalized() *
                                                 m_Action.travelSpeed);
    }
}

// Looks up the antimatter pool and the buff part ahead of the switch, as several kinds need them.
// Both can be null, the buff part when the action runs without a buff, so each case tests what it
// uses.
void Executor::RunOtherKind()
{
    Entity* const pOwner = m_Params.owner;
    Entity* const pTarget = m_Params.target;
    const int level = m_Params.level;
    IAntiMatterPool* const pPool = pOwner->GetIAntiMatterPoolPtr();
    IBuff* const pBuff = m_Params.buff != nullptr ? m_Params.buff->GetIBuffPtr() : nullptr;
    switch (m_Action.buffInstantActionType)
    {
        case IAT::AddPopulationToPlanet:
            if (IPlanet* pPlanet = pOwner->GetIPlanetPtr())
            {
                PlanetResources& resources = pPlanet->GetPlanetResources();
                // The growth stops at the planet's maximum: 95 plus 10 with a maximum of 100 gives
                // 100.
                const float grown = resources.GetPopulation() + m_Action.population.GetValueAtLevel(level);
                const float maximum = GetMaxPopulation(*pPlanet);
                resources.SetPopulation(grown < maximum ? grown : maximum);
            }
            break;
        case IAT::ChangePlayerIndexToFirstSpawner:
        {
            IPlayerOwned* pOwned = pOwner->GetIPlayerOwnedPtr();
            const IPlayer* pNewPlayer = GetActionPlayerPart(m_Params.firstSpawnerPlayerOwner);
            Galaxy* const pGalaxy = pOwner->GetGalaxy();
            // The loss is counted while the ship still belongs to the old player and the gain once
            // it belongs to the new one, so the calls have to stay around SetPlayerIndex in this
            // order. Old orders are then dropped, as they were given by the former side.
            if (pOwned != nullptr && pNewPlayer != nullptr && pGalaxy != nullptr)
            {
                // The old side lost the ship and the new side gained one: it serves its new master
                // afresh, beside the converter's fleet when it has one.
                PlayerStats::CountDestroyedEntity(pGalaxy->GetPlayerSystem(), *pOwner, nullptr);
                pOwned->SetPlayerIndex(pNewPlayer->GetIndex(), false);
                PlayerStats::CountCreatedEntity(pGalaxy->GetPlayerSystem(), *pOwner);
                if (IOrder* const pOrder = pOwner->GetIOrderPtr())
                {
                    pOrder->ClearOrders();
                }
                if (IFleetMember* const pMember = pOwner->GetIFleetMemberPtr();
                    pMember != nullptr && pMember->GetFleet() != nullptr)
                {
                    // Only a ship that was in a fleet gets here: it leaves that fleet and is set
                    // to the first spawner's.
                    pMember->LeaveFleet();
                    pMember->SetFleet(IFleetMember::GetEntityFleet(m_Params.firstSpawner));
                }
            }
            break;
        }
        case IAT::ConvertDamageToAntiMatter:
            if (pPool != nullptr)
            {
                ASSERT_TEXT(m_Params.hitDamageType != DamageType::Invalid, L"m_DamageType != DamageType::Invalid");
                // Only hits of the action's damage type feed the pool. A hit of 60 on the hull and
                // 40 on the shields at a share of 0.1 adds 10. The values come from OnDamageTaken,
                // which is why the type is asserted above.
                if (m_Params.hitDamageType == m_Action.damageType)
                {
                    pPool->AddAntiMatter((m_Params.hullDamage + m_Params.shieldDamage) *
                                         m_Action.antiMatterFromDamagePerc.GetValueAtLevel(level));
                }
            }
            break;
        case IAT::DoInterrupt:
        case IAT::DoInterruptUltimate:
            if (IBuffContainer* pContainer = pOwner->GetIBuffContainerPtr())
            {
                // One call for both kinds; the flag tells the container whether this is the
                // ultimate interrupt.
                pContainer->Interrupt(m_Action.buffInstantActionType == IAT::DoInterruptUltimate);
            }
            break;
        case IAT::InitializeRandomMotion:
            if (pBuff != nullptr)
            {
                RandomStream& stream = g_Core.GetDeterministicRandomStream();
                // The draws come in a fixed order: axis, direction, linear speed, angular speed,
                // sense of rotation. Reordering them would change the motion and everything drawn
                // afterwards.
                const Vector3 axis = GetRandomDirection(stream);
                const Vector3 direction = GetRandomDirection(stream);
                const float linearSpeed = stream.GetFloat(m_Action.minLinearSpeed, m_Action.maxLinearSpeed);
                float angularSpeed = stream.GetFloat(m_Action.minRandomAngularSpeed, m_Action.maxRandomAngularSpeed);
                // Turns the spin round for about half of the draws, so the speed range can be
                // given as positive numbers.
                if (!(stream.GetUnitFloat() > 0.5f))
                {
                    angularSpeed = -angularSpeed;
                }
                pBuff->SetRandomMotion(axis, direction * linearSpeed, angularSpeed);
            }
            break;
        case IAT::RecordDamage:
            // Hits not allowed to propagate are left out of the record. This keeps damage passed
            // on by PropagateRecordedDamage from being passed on again between neighbours that
            // hold such buffs.
            if (m_Params.canDamagePropagate && pBuff != nullptr)
            {
                pBuff->RecordDamage(m_Params.hullDamage + m_Params.shieldDamage);
            }
            break;
        case IAT::RemoveBuffOfType:
            if (IBuffContainer* pContainer = pOwner->GetIBuffContainerPtr();
                pContainer != nullptr && pContainer->DoesBuffExist(m_Action.buffType))
            {
                pContainer->RemoveAllBuffsOfType(m_Action.buffType);
            }
            break;
        case IAT::RemoveAntiMatter:
            if (pPool != nullptr)
            {
                // The table holds an amount here; the percentage kind below reads the same table
                // as a share.
                pPool->RemoveAntiMatter(m_Action.antiMatter.GetValueAtLevel(level));
            }
            break;
        case IAT::RemoveAntiMatterPerc:
            if (pPool != nullptr)
            {
                // Goes by what the pool holds now, not by its maximum: 200 left and a share of
                // 0.25 removes 50.
                pPool->RemoveAntiMatter(pPool->GetCurrentAntiMatter() * m_Action.antiMatter.GetValueAtLevel(level));
            }
            break;
        case IAT::RestoreAntiMatter:
            if (pPool != nullptr)
            {
                pPool->AddAntiMatter(m_Action.antiMatter.GetValueAtLevel(level));
            }
            break;
        case IAT::RetaliateBounty:
        {
            IPlayer* pOwnerPlayer = GetActionOwnerPlayerPart(pOwner);
            const IPlayer* pTargetPlayer = GetActionOwnerPlayerPart(pTarget);
            // The owner's player sets a bounty on the target's player. Two entities of one player,
            // or one without a player, lead to nothing.
            if (pOwnerPlayer != nullptr && pTargetPlayer != nullptr && pOwnerPlayer != pTargetPlayer &&
                pOwnerPlayer->CanPlaceBountyOn(pTargetPlayer->GetIndex()))
            {
                pOwnerPlayer->IncreaseBounty(pTargetPlayer->GetIndex(), m_Action.amount.GetValueAtLevel(level), false);
            }
            break;
        }
        case IAT::StealAntiMatterForFirstSpawner:
            if (m_Params.firstSpawner != nullptr)
            {
                IAntiMatterPool* pThiefPool = m_Params.firstSpawner->GetIAntiMatterPoolPtr();
                ASSERT_TEXT(pPool != nullptr, L"params.owner->GetIAntiMatterPoolPtr() != NULL");
                ASSERT_TEXT(pThiefPool != nullptr, L"params.firstSpawner->GetIAntiMatterPoolPtr() != NULL");
                if (pPool != nullptr && pThiefPool != nullptr)
                {
                    const float wanted = m_Action.antiMatter.GetValueAtLevel(level);
                    // Takes no more than is there: 50 wanted from a pool of 30 moves 30, so the
                    // thief's pool is credited with exactly what the owner's pool is charged.
                    const float stolen =
                        pPool->GetCurrentAntiMatter() < wanted ? pPool->GetCurrentAntiMatter() : wanted;
                    pPool->RemoveAntiMatter(stolen);
                    pThiefPool->AddAntiMatter(stolen);
                }
            }
            break;
        case IAT::StealResources:
        {
            IPlayer* pThief = GetActionPlayerPart(m_Params.firstSpawnerPlayerOwner);
            IPlayer* pVictim = GetActionOwnerPlayerPart(pOwner);
            // The resource goes from the owner's player to the first spawner's player. An action
            // without a resource set does nothing.
            if (pThief != nullptr && pVictim != nullptr && m_Action.resourceToSteal != ResourceType::Invalid)
            {
                const float wanted = m_Action.amount.GetValueAtLevel(level);
                const float stock = pVictim->GetResourceAmount(m_Action.resourceToSteal);
                // Limited to the victim's stock, so stealing cannot push it below 0; the same
                // figure is used for both sides.
                const float stolen = wanted < stock ? wanted : stock;
                pThief->AddResource(m_Action.resourceToSteal, stolen, ResourceChangeContext::GainedFromStealing);
                pVictim->AddResource(m_Action.resourceToSteal, -stolen, ResourceChangeContext::LostToStealing);
            }
            break;
        }
        case IAT::SpawnShipsAtPlanet:
        {
            Entity* pWell = IChild::GetEntityOrbitBody(pOwner);
            if (pWell == nullptr)
            {
                break;
            }
            // A level the definition has no composition for spawns nothing rather than reading past
            // the list.
            ASSERT_TEXT(level < m_Action.spawnShips.Size(), L"params.level < def.spawnShips.Size()");
            const IPlayer* pPlayer = GetActionPlayerPart(m_Params.firstSpawnerPlayerOwner);
            if (level < 0 || level >= m_Action.spawnShips.Size() || pPlayer == nullptr)
            {
                break;
            }
            // The level picks the composition, and the ships arrive at the owner's well for the
            // first spawner's player after the action's arrival delay.
            m_Action.spawnShips[level].Spawn(pWell, pPlayer->GetIndex(), 1.0f, m_Action.spawnShipsArrivalDelayTime,
                                             m_Action.spawnShipsHyperspaceSpawnType);
            break;
        }
        case IAT::GiveCreditsToPlayer:
        {
            IPlayer* pPlayer = GetActionOwnerPlayerPart(pOwner);
            ASSERT_TEXT(pPlayer != nullptr, L"params.owner->GetIPlayerOwnedPtr()->GetPlayer() != NULL");
            if (pPlayer != nullptr)
            {
                const float credits = m_Action.credits.GetValueAtLevel(level);
                // The amount is reported as buff credits as well as added to the player's stock;
                // the two calls have to use the same figure.
                pPlayer->AddBuffCredits(credits);
                pPlayer->AddResource(ResourceType::Credits, credits, ResourceChangeContext::GainedFromBuff);
            }
            break;
        }
        case IAT::DoDamageToPlanet:
            if (IPlanet* pPlanet = pOwner->GetIPlanetPtr())
            {
                // The owner is the planet that suffers here, and the first spawner is named as the
                // one bombing it.
                pPlanet->OnBombed(m_Params.firstSpawner, m_Action.damage.GetValueAtLevel(level),
                                  m_Action.population.GetValueAtLevel(level));
            }
            break;
        case IAT::ApplyImpulseFromSpawner:
        case IAT::ApplyForceFromSpawner:
        case IAT::MatchTargetVelocity:
        case IAT::ResetPhysicsState:
        case IAT::TeleportTowardsMoveTarget:
        case IAT::TeleportTowardsTarget:
        case IAT::InitializeMovementTowardLastSpawner:
            RunMotionKind(pBuff);
            break;
        case IAT::TiltUpVectorInTargetDirection:
            if (IShipPhysics* pPhysics = pOwner->GetIShipPhysicsPtr();
                pPhysics != nullptr && pOwner->GetISpatialPtr() != nullptr && pTarget != nullptr)
            {
                // "angleOffset" is held in radians in the angle field.
                const Vector3 facing = GetTiltedFacing(*pOwner, *pTarget, m_Action.angle);
                // GetTiltedFacing returns the zero vector when owner and target share a place;
                // there is no direction to turn to then.
                if (facing != Vector3(0.0f, 0.0f, 0.0f))
                {
                    pPhysics->Face(facing, TILT_FACING_TOLERANCE);
                }
            }
            break;
        case IAT::DoDamage:
        case IAT::DoDamagePercOfCurrentHull:
            if (const IDamage* pDamage = pOwner->GetIDamagePtr())
            {
                float amount = m_Action.damage.GetValueAtLevel(level);
                if (m_Action.buffInstantActionType == IAT::DoDamagePercOfCurrentHull)
                {
                    // The damage table is a share for this kind: 0.1 of a current hull of 800 is
                    // 80. As the hull shrinks, so does the next hit.
                    amount *= pDamage->GetCurrentHullPoints();
                }
                DealBuffActionDamage(pOwner, m_Params.firstSpawner, m_Action.damageType, m_Action.damageAffectType,
                                     amount, m_Action.isDamageShared);
            }
            break;
        case IAT::MakeDead:
            if (IDamage* pDamage = pOwner->GetIDamagePtr())
            {
                pDamage->Kill(true);
            }
            break;
        case IAT::RetaliateDamage:
        {
            const float share = m_Action.damageRetaliationPerc.GetValueAtLevel(level);
            Entity* pDealer = m_Params.damageDealer;
            // The share goes back to whoever dealt the hit: 500 taken at 0.2 returns 100. A
            // trigger other than a hit may bring no dealer, and then nothing is returned.
            if (pDealer != nullptr && pDealer->GetIDamagePtr() != nullptr && share > 0.0f)
            {
                // The roles change places: the dealer of the hit is the victim here and the owner
                // the dealer.
                DealBuffActionDamage(pDealer, pOwner, DamageType::ENERGY, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                                     m_Params.totalDamage * share, true);
            }
            break;
        }
        case IAT::RestoreHullPoints:
        case IAT::RestoreShieldPoints:
        {
            IDamage* pDamage = pOwner->GetIDamagePtr();
            ASSERT_TEXT(pDamage != nullptr, L"params.owner->GetIDamagePtr() != NULL");
            if (pDamage == nullptr)
            {
                break;
            }
            if (m_Action.buffInstantActionType == IAT::RestoreHullPoints)
            {
                pDamage->AddHullPoints(m_Action.hull.GetValueAtLevel(level));
            }
            else if (pDamage->GetMaxShieldPoints() > 0.0f)
            {
                pDamage->AddShieldPoints(m_Action.shields.GetValueAtLevel(level));
            }
            break;
        }
        case IAT::PropagateWeaponDamageReceivedToTargetsInRadius:
            PropagateRecordedDamage(pBuff);
            break;
        case IAT::ConvertNearbyDebrisToHull:
            ConvertDebrisToHull();
            break;
        case IAT::AttractDebris:
            AttractDebris();
            break;
        case IAT::Explore:
            if (IOrder* pOrder = pOwner->GetIOrderPtr())
            {
                pOrder->PushExploreOrder();
            }
            break;
        case IAT::ForceAttackFirstSpawner:
        {
            const IAttacker* pAttacker = pOwner->GetIAttackerPtr();
            const IBuffContainer* pContainer = pOwner->GetIBuffContainerPtr();
            Entity* pSpawner = m_Params.firstSpawner;
            // CanEntityAttack has to stay first: pAttacker is used after it without a null check.
            // An owner with an interruptable buff is left to finish what it is doing.
            if (IAttacker::CanEntityAttack(pOwner) && pAttacker->CanAttackTarget(pSpawner) &&
                (pContainer == nullptr || !pContainer->HasInterruptableBuff()))
            {
                IOrder* pOrder = pOwner->GetIOrderPtr();
                // A dead owner takes no new orders.
                if (pOrder != nullptr && !IDamage::IsEntityDead(pOwner))
                {
                    pOrder->PushAttackAutoOrder(pSpawner);
                }
            }
            break;
        }
        case IAT::SetTauntTargetToLastSpawner:
            if (IAttacker::CanEntityAttack(pOwner))
            {
                // The taunt goes to the last spawner, unlike ForceAttackFirstSpawner, which gives
                // an order against the first.
                pOwner->GetIAttackerPtr()->SetTauntTarget(m_Params.lastSpawner);
            }
            break;
        case IAT::ForceAttackersToRepickAttackTarget:
            ForceAttackersToRepick();
            break;
        case IAT::CreateSquad:
            if (ISquadOwner::CanEntityHaveSquads(pOwner))
            {
                const float expiryTime = m_Action.expiryTime.GetValueAtLevel(level);
                // One temporary squad per count, each with the same lifetime, and a single sound
                // for the whole group.
                for (int i = GetMaxCount(m_Action.count, level); i > 0; --i)
                {
                    pOwner->GetISquadOwnerPtr()->CreateTemporarySquad(m_Action.entityTypeToCreate, expiryTime);
                }
                PlaySound(m_Action.spawnSound, pOwner);
            }
            break;
        case IAT::CreateIllusionFighters:
            if (ISquadOwner::CanEntityHaveSquads(pOwner))
            {
                // The number is passed in one call; the effect for this kind follows at the end of
                // Run.
                pOwner->GetISquadOwnerPtr()->CreateIllusionFighters(GetMaxCount(m_Action.numFighters, level),
                                                                    m_Action.expiryTime.GetValueAtLevel(level));
            }
            break;
        case IAT::CreateSpaceMine:
            CreateSpaceMines();
            break;
        case IAT::ConvertSquadMembersToMines:
            ConvertSquadToMines();
            break;
        // CreateFrigates itself tells cloning from the other two kinds by the action's type.
        case IAT::CreateClonedFrigate:
        case IAT::CreateFrigate:
        case IAT::CreateFrigateAtTarget:
            CreateFrigates();
            break;
        case IAT::CreateCannonShell:
            FireCannonShell();
            break;
        case IAT::SpawnResourceExtractors:
            SpawnResourceExtractors();
            break;
        case IAT::ResurrectCapitalShip:
            ResurrectCapitalShip();
            break;
        case IAT::CreateStarBase:
            // The owner is the constructor that becomes or builds the base, and the action names
            // the type.
            IStarBase::CreateFromConstructor(*pOwner, m_Action.entityTypeToCreate);
            break;
        case IAT::ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell:
        {
            // The planet's owner comes to regard the owner's player better (an envoy's visit).
            Entity* const pWell = IChild::GetEntityOrbitBody(pOwner);
            // Wells that are no planets, such as one around a star, have no owner to win over and
            // are passed over.
            if (IPlanet* const pPlanet = pWell != nullptr ? pWell->GetIPlanetPtr() : nullptr)
            {
                pPlanet->AddEnvoyBonus(IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner),
                                       m_Action.relationshipIncrease.GetValueAtLevel(level));
            }
            break;
        }
        default:
            // Reached by a kind that has a case neither in Run nor here; a new kind needs one in
            // either switch.
            ASSERT(false);
            break;
    }
}

} // namespace

// Gives a point around the target as an offset from its centre, where SendBuffWithTravel lets the
// effect begin. The distance is drawn first and the direction second; the caller chooses the
// stream, which must be the simulation's when the result affects the game.
Vector3 BuffInstantAction::DrawTargetCentricEffectOffset(RandomStream& stream, const Entity& target) const
{
    const TargetCentricEffectPointSpawnInfo& spawn = targetCentricEffectPointSpawnInfo;
    float distance = stream.GetFloat(spawn.minRadius, spawn.maxRadius);
    // Unless the effect aims at the centre, the radii count from the target's surface: 50 to 100
    // around a target of radius 200 gives 250 to 300 from its centre.
    if (weaponEffectImpactOffsetType != ImpactOffsetType::Center)
    {
        distance += ISpatial::GetEntityRadius(&target);
    }
    Vector3 direction;
    // This type keeps the point near the well's up direction, within the angle variance; without a
    // well the y axis stands in. The other type may choose any direction.
    if (spawn.spawnType == TargetCentricEffectPointSpawnType::RandomFromUp)
    {
        const Entity* const pWell = IChild::GetEntityOrbitBody(&target);
        const Vector3 up =
            pWell != nullptr ? ISpatial::GetEntityBasis(pWell).rotation.GetUp() : Vector3(0.0f, 1.0f, 0.0f);
        direction = CombatGeometry::GetRandomDirectionNearAxis(stream, up, spawn.angleVariance);
    }
    else
    {
        direction = CombatGeometry::GetRandomDirection(stream);
    }
    return direction * distance;
}

// Goes through the sounds in turn: with three of them 0, 1, 2, then 0 again. The position is kept
// in the action itself and so is shared by all who run it. The list must not be empty.
const BuffAssetName& BuffInstantAction::TakeDebrisCleanupSound() const
{
    ASSERT(debrisCleanupSounds.Size() > 0);
    // A stored position beyond the end of the list starts over at 0, so the access stays in bounds
    // even if the list is shorter than before.
    const int index = m_NextDebrisCleanupSound < debrisCleanupSounds.Size() ? m_NextDebrisCleanupSound : 0;
    m_NextDebrisCleanupSound = (index + 1) % debrisCleanupSounds.Size();
    return debrisCleanupSounds[index];
}

// The entry point for buffs and their periodic firings. The owner is checked here once because the
// Executor's methods use it unchecked; the Executor lives for this call alone and only refers to
// the params.
void BuffInstantAction::Execute(const BuffInstantActionParams& params) const
{
    ASSERT_TEXT(params.owner != nullptr, L"params.owner != NULL");
    if (params.owner == nullptr)
    {
        return;
    }
    Executor(*this, params).Run();
}

// Pays for a slice of the work and then does it, in that order, so work that cannot be paid for
// makes no progress.
void BuffOverTimeAction::DoModuleConstruction(const BuffOverTimeActionParams& params, int level, float step) const
{
    // A module destroyed or taken down between two updates of its builder's work is forgotten by
    // the work (its target reads as null from then on), and one that is dying can no longer be
    // built: nothing is done, and the work ends by its "NoTarget" condition once the module is gone.
    if (params.target == nullptr || IDamage::IsEntityDead(params.target))
    {
        return;
    }
    ASSERT_TEXT(params.target->GetIPlanetModulePtr() != nullptr, L"params.target->GetIPlanetModulePtr() != NULL");
    IBuildOverTime* const pBuild = params.target->GetIBuildOverTimePtr();
    const IPlanetModule* const pModule = params.target->GetIPlanetModulePtr();
    if (pBuild == nullptr || pModule == nullptr || !pBuild->CanProgress())
    {
        return;
    }
    // A cost fraction of 0 makes the work free, and no planet or payer is needed then.
    const float costFraction = moduleCostFraction.GetValueAtLevel(level);
    if (costFraction > 0.0f)
    {
        // The owner of the planet pays for the work as it is done.
        Entity* const pPlanet = pModule->GetPlanet();
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet);
        ASSERT_TEXT(pPlanet != nullptr && ownerIndex != -1,
                    L"(parentPlanet != NULL) && (IPlayerOwned::GetEntityPlayerOwnerIndex(parentPlanet) != -1)");
        IPlayer* const pPayer = pPlanet != nullptr ? PlanetContext::GetPlayer(*pPlanet, ownerIndex) : nullptr;
        const IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
        // Without a payer or planet part the work rests, as progress would otherwise cost nobody
        // anything.
        if (pPayer == nullptr || pIPlanet == nullptr)
        {
            return;
        }
        const EntityDefName& moduleType = params.target->GetEntityDef()->GetName();
        const float buildTime = pIPlanet->modules.GetModuleBuildTime(moduleType);
        const IBuffContainer* const pBuffs = params.target->GetIBuffContainerPtr();
        const float rate =
            pBuffs != nullptr ? pBuffs->GetFloatModifierTotal(BuffEntityModifierType::UnderConstructionRate) : 0.0f;
        // The slice of the price follows the time: at rate 1, a step of 0.1, a build time of 20
        // and a cost fraction of 1 it is 0.005 of the module's price. A build time of 0 gives no
        // share instead of a division by zero, and so does a module without buffs through its rate
        // of 0.
        const float share = buildTime > 0.0f ? rate * (step / buildTime) * costFraction : 0.0f;
        const Price price(pIPlanet->modules.GetModulePrice(moduleType), share);
        // If the player cannot pay, this update is skipped and the next one tries again, so
        // building goes on once there is money.
        if (!price.IsSpendable() || !pPayer->CanMakePurchase(price, false, UISimulationContext::Simulation))
        {
            return;
        }
        pPayer->MakePurchase(price, ResourceChangeContext::LostToModulePurchase);
    }
    // The progress is scaled by this action's own buildRate, separately from the price worked out
    // above.
    pBuild->UpdateConstruction(step * buildRate.GetValueAtLevel(level));
}

// Run at each update of the buff. The tables hold rates per second, which the step turns into
// amounts, so the result does not depend on how long a tick is. A step of 0, as on the first
// update, has to be harmless in every case.
void BuffOverTimeAction::Execute(const BuffOverTimeActionParams& params) const
{
    ASSERT_TEXT(params.owner != nullptr, L"params.owner != NULL");
    if (params.owner == nullptr)
    {
        return;
    }
    const int level = params.level;
    const float step = params.timeStep;
    IAntiMatterPool* const pPool = params.owner->GetIAntiMatterPoolPtr();
    IPlanet* const pPlanet = params.owner->GetIPlanetPtr();
    switch (buffOverTimeActionType)
    {
        case BuffOverTimeActionType::DrainAntiMatter:
        case BuffOverTimeActionType::DrainAntiMatterAndDoDamage:
        {
            ASSERT_TEXT(pPool != nullptr, L"params.owner->GetIAntiMatterPoolPtr() != NULL");
            if (pPool == nullptr)
            {
                break;
            }
            // Drains what is there at most: a rate of 10 and a step of 0.1 want 1, and a pool
            // holding 0.4 gives 0.4.
            const float wanted = drainAntiMatterRate.GetValueAtLevel(level) * step;
            const float drained = pPool->GetCurrentAntiMatter() < wanted ? pPool->GetCurrentAntiMatter() : wanted;
            pPool->RemoveAntiMatter(drained);
            if (buffOverTimeActionType == BuffOverTimeActionType::DrainAntiMatterAndDoDamage)
            {
                // The damage shrinks with what could be drained: 0.4 of 1 gives 0.4 of the damage,
                // and an empty pool none. The test keeps a step of 0 from dividing by zero.
                const float share = wanted > 0.0f ? drained / wanted : 0.0f;
                DealBuffActionDamage(params.owner, params.firstSpawner, DamageType::ENERGY,
                                     DamageAffectType::AFFECTS_ONLY_HULL,
                                     damageRate.GetValueAtLevel(level) * step * share, isDamageShared);
            }
            break;
        }
        case BuffOverTimeActionType::EarnCredits:
        case BuffOverTimeActionType::EarnResources:
        {
            ASSERT_TEXT(params.owner->GetIPlayerOwnedPtr() != nullptr, L"params.owner->GetIPlayerOwnedPtr() != NULL");
            IPlayer* pPlayer = GetActionOwnerPlayerPart(params.owner);
            if (pPlayer == nullptr)
            {
                break;
            }
            // For EarnResources the full amount goes to metal and again to crystal; it is not
            // split between the two.
            const float earned = earnRate.GetValueAtLevel(level) * step;
            if (buffOverTimeActionType == BuffOverTimeActionType::EarnCredits)
            {
                pPlayer->AddResource(ResourceType::Credits, earned, ResourceChangeContext::GainedFromBuff);
            }
            else
            {
                pPlayer->AddResource(ResourceType::Metal, earned, ResourceChangeContext::GainedFromBuff);
                pPlayer->AddResource(ResourceType::Crystal, earned, ResourceChangeContext::GainedFromBuff);
            }
            break;
        }
        case BuffOverTimeActionType::RestoreAntiMatter:
            ASSERT_TEXT(pPool != nullptr, L"params.owner->GetIAntiMatterPoolPtr() != NULL");
            if (pPool != nullptr)
            {
                pPool->AddAntiMatter(antiMatterRestoreRate.GetValueAtLevel(level) * step);
            }
            break;
        case BuffOverTimeActionType::RestoreAllegiance:
            if (pPlanet != nullptr)
            {
                // The planet is the buff's holder here, and an owner that is no planet is passed
                // over.
                pPlanet->AdjustAllegiance(allegianceRestoreRate.GetValueAtLevel(level) * step);
            }
            break;
        case BuffOverTimeActionType::RestorePlanetHealth:
            if (pPlanet != nullptr)
            {
                pPlanet->AdjustHealth(planetHealthRestoreRate.GetValueAtLevel(level) * step);
            }
            break;
        case BuffOverTimeActionType::DoDamageToPlanet:
        case BuffOverTimeActionType::DoPercOfMaxDamageToPlanet:
        {
            ASSERT_TEXT(params.target != nullptr, L"params.target != NULL");
            // The target is bombed and the owner named as the one doing it, the reverse of the
            // instant DoDamageToPlanet, where the owner is the planet hit.
            IPlanet* pVictim = params.target != nullptr ? params.target->GetIPlanetPtr() : nullptr;
            ASSERT_TEXT(pVictim != nullptr, L"params.target->GetIPlanetPtr() != NULL");
            if (pVictim == nullptr)
            {
                break;
            }
            float health = damageRate.GetValueAtLevel(level) * step;
            float population = populationKillRate.GetValueAtLevel(level) * step;
            // The rates are shares of the maximum for this kind: 0.01 on a planet of 2000 health
            // takes 20 per second.
            if (buffOverTimeActionType == BuffOverTimeActionType::DoPercOfMaxDamageToPlanet)
            {
                health *= pVictim->GetMaxHealth();
                population *= GetMaxPopulation(*pVictim);
            }
            pVictim->OnBombed(params.owner, health, population);
            break;
        }
        case BuffOverTimeActionType::StealPlanetProduction:
        {
            if (pPlanet == nullptr)
            {
                break;
            }
            // The thief takes a share of what the planet yields in credits; its owner keeps its own.
            PlanetTaxIncomeInfo info;
            pPlanet->GetPlanetResources().GetTaxIncomeInfo(info);
            // The income per second times the stolen share times the step: an income of 10 at a
            // share of 0.2 yields 2 credits a second.
            const float stolen = pPlanet->GetPlanetResources().ComputeTaxIncome(info) *
                                 stolenPlanetProductionPerc.GetValueAtLevel(level) * step;
            IPlayer* const pThief = GetActionPlayerPart(params.firstSpawnerPlayerOwner);
            // A planet without income or a buff without a spawner's player gives nothing.
            if (stolen > 0.0f && pThief != nullptr)
            {
                pThief->AddResource(ResourceType::Credits, stolen, ResourceChangeContext::GainedFromStealing);
            }
            break;
        }
        case BuffOverTimeActionType::DoDamage:
            DealBuffActionDamage(params.owner, params.firstSpawner, damageType, damageAffectType,
                                 damageRate.GetValueAtLevel(level) * step, isDamageShared);
            break;
        case BuffOverTimeActionType::DoDamageToTarget:
            // Hits the buff's target instead of its holder; when the target has gone,
            // DealBuffActionDamage does nothing.
            DealBuffActionDamage(params.target, params.firstSpawner, damageType, damageAffectType,
                                 damageRate.GetValueAtLevel(level) * step, isDamageShared);
            break;
        case BuffOverTimeActionType::RestoreShields:
            if (IDamage* pDamage = params.owner->GetIDamagePtr())
            {
                pDamage->AddShieldPoints(shieldRestoreRate.GetValueAtLevel(level) * step);
            }
            break;
        case BuffOverTimeActionType::RestoreHull:
            if (IDamage* pDamage = params.owner->GetIDamagePtr())
            {
                pDamage->AddHullPoints(hullRestoreRate.GetValueAtLevel(level) * step);
            }
            break;
        case BuffOverTimeActionType::Magnetize:
            RunMagnetize(*this, params);
            break;
        case BuffOverTimeActionType::DoModuleConstruction:
            // Level and step are passed along with the params they came from, so the helper need
            // not read them again.
            DoModuleConstruction(params, level, step);
            break;
        default:
            ASSERT(false);
            break;
    }
}

} // namespace Yarv
