/*
 * Takes a ship from one gravity well to another, by a charged jump or through a wormhole.
 * BeginHyperspace starts the trip and Update, called with each time step, moves the state on:
 * charging, then transit, then arrival, with EnterTransit and Arrive doing the paired work at
 * either end. Where the trip goes is not kept here: GetLeg reads it from the ship's move each
 * time, so a state other than none needs a hyperspace segment there. The rest answers questions
 * about range, angle, timing and speed, works out where to leave and land, and tells the local
 * player of fleets on their way.
 */
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/BuffEntityModifierType.h"
#include "Kt/Entity/Support/HyperspacePresentation.h"
#include "Kt/Entity/Support/MovementContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Galaxy/SpawnShips.h"
#include "Kt/Player/PlayerDataDef.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include "Kt/Entity/Interfaces/IUnitSound.h"
#include <bit>
#include <cstdint>
#include <cwchar>

namespace Yarv
{

namespace
{

// A charging ship faces its destination this closely (0.05 degrees).
constexpr float CHARGE_FACING_TOLERANCE = 0.05f * MathConst::Pi() / 180.0f;
// The jump effects learn this long before the jump that it is imminent.
constexpr float JUMP_IMMINENT_SECONDS = 0.8f;
// A simple arrival lands this share of the exit distance from the destination's centre.
constexpr float SIMPLE_ARRIVAL_SHARE = 0.4f;

// Null when the entity has no owning player. Callers must allow for that; here they fall back to a
// neutral answer such as no speed, no effects or no research bonus.
IPlayer* GetJumperPlayer(const Entity* pEntity)
{
    Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(pEntity);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// The effects of a jump as the ship's race shows them: a jump that leaves the star's system has its
// own charge-up and travel effects, and a destabilised jump shows a second pair beside them.
HyperspaceJumpLook GetJumpLook(const Entity& ship, bool isBetweenStars)
{
    HyperspaceJumpLook look;
    const IPlayer* const pPlayer = GetJumperPlayer(&ship);
    // A ship without a player has no race data to take effects from, so the look goes back as it
    // was constructed.
    if (pPlayer == nullptr)
    {
        return look;
    }
    const PlayerDataDef::HyperspaceData& data = pPlayer->GetDef().data.hyperspaceData;
    look.chargeUpEffectName =
        isBetweenStars ? data.chargeUpEffectNameBetweenStars.c_str() : data.chargeUpEffectName.c_str();
    look.travelEffectName = isBetweenStars ? data.travelEffectNameBetweenStars.c_str() : data.travelEffectName.c_str();
    look.exitEffectName = data.exitEffectName.c_str();
    look.exitSoundID = data.exitEffectSoundID.c_str();
    const IBuffContainer* const pBuffs = ship.GetIBuffContainerPtr();
    if (pBuffs != nullptr && pBuffs->GetBoolModifier(BuffEntityBoolModifierType::HasDestabilizedHyperspaceEffect))
    {
        look.destabilizedChargeUpEffectName = data.chargeUpEffectNameDestabilized.c_str();
        look.destabilizedTravelEffectName = data.travelEffectNameDestabilized.c_str();
    }
    return look;
}

const GalaxyPosition& GetJumpPosition(const Entity* pEntity)
{
    return ISpatial::GetEntityBasis(pEntity).position;
}

// A null entity, or one without a spatial part, counts as a point of radius 0, so the sums built
// on this need no check of their own.
float GetJumpRadius(const Entity* pEntity)
{
    const ISpatial* const pSpatial = pEntity != nullptr ? pEntity->GetNotedISpatialPtr() : nullptr;
    return pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f;
}

// Null both for a missing entity and for one that is no orbit body, so that callers cover the two
// cases with one test.
const IOrbitBody* GetJumpWell(const Entity* pEntity)
{
    return pEntity != nullptr ? pEntity->GetIOrbitBodyPtr() : nullptr;
}

// Until the constants are started up the angle is 0, and then no bearing passes the angle test,
// since an arc cosine is never below 0 and the comparison there is strict.
float GetJumpAngle()
{
    return g_GameplayConstantsSystem.IsStartedUp() ? g_GameplayConstantsSystem.GetJumpAngle() : 0.0f;
}

// Both from the well's centre: to the position and to the target well.
bool IsWithinJumpAngleOf(const Vector3& toPosition, const Vector3& toTarget)
{
    // The dot product is clamped because rounding can carry that of two unit vectors just past 1,
    // where the arc cosine has no value. A position exactly at the jump angle is outside.
    return Math::ACos(Vector3::GetClampedDot(toPosition.GetNormalized(), toTarget.GetNormalized())) < GetJumpAngle();
}

// The jumper at that distance from the well's centre, its radius counted, reaches the exit distance.
bool IsJumperInRange(const Entity* pJumper, float fromCenter, float exitDistance)
{
    // With an exit distance of 1000 and a radius of 50 the jumper is in range from 950 outwards:
    // its rim has to reach the circle, not its centre.
    return fromCenter + GetJumpRadius(pJumper) >= exitDistance;
}

// The axis must have unit length. (3, 4, 0) without its part along (0, 1, 0) is (3, 0, 0); an axis
// of length 2 would take away four times too much.
Vector3 WithoutComponent(const Vector3& vector, const Vector3& axis)
{
    return vector - axis * Vector3::GetDot(vector, axis);
}

// Works out the sine and cosine at every call, which suits angles that differ from ship to ship;
// the fixed jump angle goes through TurnedByJumpAngle.
Vector3 Turned(const Vector3& vector, const Vector3& axis, float angle)
{
    return vector * Matrix33::CreateRotationAboutAxis(axis, angle);
}

// Turned by the jump angle or its negative. The angle is a constant of the data that every
// departure off the line to its destination turns by: its cosine and sine are worked out once for
// each value met (one memo per sign, and per thread, as tests may run galaxies on several).
Vector3 TurnedByJumpAngle(const Vector3& vector, const Vector3& axis, float angle)
{
    struct Turn
    {
        bool isKnown = false;
        uint32_t angleBits = 0;
        float cosine = 1.0f;
        float sine = 0.0f;
    };
    thread_local Turn turns[2];
    // Each sign has its own slot, so ships leaving to the left and to the right of their lines do
    // not push each other's values out. Zero shares the slot of the positive angle.
    Turn& turn = turns[angle < 0.0f ? 1 : 0];
    // Comparing the bits finds exactly the same angle and nothing near it, so a remembered turn
    // gives the same result as a fresh one, whatever was asked before.
    const uint32_t angleBits = std::bit_cast<uint32_t>(angle);
    if (!turn.isKnown || turn.angleBits != angleBits)
    {
        turn = Turn{true, angleBits, Math::Cos(angle), Math::Sin(angle)};
    }
    return vector * Matrix33::CreateRotationAboutAxis(axis, turn.cosine, turn.sine);
}

// A frigate whose roles make it no fleet (a scout, a colony ship, an envoy) raises no fleet notice.
bool IsQuietFrigate(const Entity& ship)
{
    const IFrigate* const pFrigate = ship.GetIFrigatePtr();
    // A ship that is no frigate is never quiet.
    if (pFrigate == nullptr)
    {
        return false;
    }
    const auto& roles = pFrigate->GetDefinition().roleTypes;
    for (const FrigateRoleType::Enum* pRole = roles.ConstBegin(); pRole != roles.ConstEnd(); ++pRole)
    {
        // One such role is enough, even when the list holds other roles too.
        if (*pRole == FrigateRoleType::Scout || *pRole == FrigateRoleType::Colony || *pRole == FrigateRoleType::Envoy)
        {
            return true;
        }
    }
    return false;
}

// Whether the player's sensors detect the ship now.
bool IsDetectedBy(const Entity& ship, int playerIndex)
{
    const Galaxy* const pGalaxy = ship.GetGalaxy();
    // An entity without an owner has player index -1, so the range is tested before the player is
    // looked up.
    if (pGalaxy == nullptr || playerIndex < 0 || playerIndex >= pGalaxy->GetPlayerSystem().GetPlayerCount())
    {
        return false;
    }
    const Entity* const pPlayer = pGalaxy->GetPlayerSystem().GetAnyPlayer(playerIndex);
    return pPlayer != nullptr && pPlayer->GetIPlayerPtr()->IsEntityDetected(ship);
}

// Whether the player sees the ship as it leaves or reaches the well. A ship in transit lies in no
// well, so only sensors that follow jumps detect it there; but a player who sees the well sees the
// ship go from it or come out into it.
bool IsSeenAtWell(const Entity& ship, const Entity* pWell, int playerIndex)
{
    if (IsDetectedBy(ship, playerIndex))
    {
        return true;
    }
    const Galaxy* const pGalaxy = ship.GetGalaxy();
    if (pWell == nullptr || pGalaxy == nullptr || playerIndex < 0 ||
        playerIndex >= pGalaxy->GetPlayerSystem().GetPlayerCount())
    {
        return false;
    }
    const Entity* const pPlayer = pGalaxy->GetPlayerSystem().GetAnyPlayer(playerIndex);
    return pPlayer != nullptr && pPlayer->GetIPlayerPtr()->IsEntityDetected(*pWell);
}

// The local player's view of the well lists attackable friendly ships there.
bool HasAttackableFriendlyShips(const PlayerOrbitBodyInfo& view)
{
    return view.GetAttackableFriendlyChildren().Size() > 0;
}

// A hostile arrival is crowed about by the pirates always; by anyone else only without a cease fire
// towards the local player and when, as it sees the well, its enemies there do not outweigh its
// friends.
bool IsHostileArrivalTaunted(const IPlayer* pArriving, int localIndex, const PlayerOrbitBodyInfo* pArrivingView)
{
    if (pArriving == nullptr)
    {
        return false;
    }
    if (pArriving->IsPirateRaider())
    {
        return true;
    }
    // Without the arriving player's own view of the well there are no strengths to compare, and no
    // taunt follows.
    if (pArriving->HasAllianceTypeWith(localIndex, AllianceType::CeaseFire) || pArrivingView == nullptr)
    {
        return false;
    }
    // Equal strengths still taunt: 300 against 300 does, and so does a well where both totals are
    // 0, while 301 enemies against 300 friends do not.
    return pArrivingView->GetLastDetectedFleetInfoOfEnemyEntities().GetTotalStrength() <=
           pArrivingView->GetLastDetectedFleetInfoOfAlliedEntities().GetTotalStrength();
}

// The destination's name in the notice's text.
void RaiseNotice(Entity& ship, GameEventType::Enum type, const wchar_t* textID, Entity* pDestination)
{
    // The ship only leads to the galaxy whose players are told. The event itself is tied to the
    // destination, which gives the text its name.
    Galaxy* const pGalaxy = ship.GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return;
    }
    pGalaxy->GetPlayerSystem().RaiseGameEvent(GameEvent(
        type, GameEventText::Format(textID, GameEventText::EntityName(pDestination)).GetText(), pDestination));
}

} // namespace

// Has no name for STATE_WORMHOLE_REQUESTED, which ends in the assertion of the default case.
// GetDebugText therefore deals with that state before it asks.
const wchar_t* IHyperspace::GetStateName(int state)
{
    switch (state)
    {
        case -1:
            return L"Invalid";
        case STATE_NONE:
            return L"None";
        case STATE_CHARGING:
            return L"Charging";
        case STATE_HYPERSPACE:
            return L"Hyperspace";
        case STATE_WORMHOLE:
            return L"Wormhole";
        default:
            ASSERT_TEXT(false, L"false");
            return L"";
    }
}

// Queries on any entity ---------------------------------------------------------------------------

int IHyperspace::GetHyperspaceState(const Entity* pEntity)
{
    // An entity that has no hyperspace part answers STATE_NONE, so the queries built on this treat
    // it as one that stays in normal space.
    const IHyperspace* const pHyperspace = pEntity != nullptr ? pEntity->GetIHyperspacePtr() : nullptr;
    return pHyperspace != nullptr ? pHyperspace->GetState() : STATE_NONE;
}

// Charging counts as locked here although IsInNormalSpace still holds then: a charging ship has
// not left, but it is no longer free of the jump.
bool IHyperspace::IsInLockedHyperspaceState(const Entity* pEntity)
{
    return GetHyperspaceState(pEntity) != STATE_NONE;
}

// A requested wormhole transit already counts as out of normal space, although EnterTransit runs
// only at the next Update.
bool IHyperspace::IsInNormalSpace(const Entity* pEntity)
{
    const int state = GetHyperspaceState(pEntity);
    return state == STATE_NONE || state == STATE_CHARGING;
}

bool IHyperspace::CanEntityHyperspace(const Entity* pEntity)
{
    if (pEntity == nullptr || pEntity->GetIHyperspacePtr() == nullptr || pEntity->GetISquadPtr() != nullptr)
    {
        return false;
    }
    // Module constructors are refused before the movement question is asked, so one that has a
    // hyperspace part and can move still may not jump.
    if (IModuleConstructor::IsEntityModuleConstructor(pEntity))
    {
        return false;
    }
    return IShipPhysics::CanEntityMove(pEntity);
}

Entity* IHyperspace::GetEntityOrbitBodyForObserver(const Entity* pEntity, const Entity* pObserver, bool ignoreObserver)
{
    if (pEntity == nullptr)
    {
        return nullptr;
    }
    // An orbit body is its own answer, whoever observes. The cast is there because the query takes
    // a const entity and hands out one that can be changed.
    if (pEntity->IsOrbitBodyKind())
    {
        return const_cast<Entity*>(pEntity);
    }
    const IHyperspace* const pHyperspace = pEntity->GetIHyperspacePtr();
    const int state = pHyperspace != nullptr ? pHyperspace->GetState() : STATE_NONE;
    if (state == STATE_NONE || state == STATE_CHARGING)
    {
        // In normal space: the well above it in the tree. The entity itself is known to be none, so
        // the walk starts at its parent (the move-target test asks this of every candidate target).
        const IChild* const pChild = pEntity->GetNotedIChildPtr();
        return pChild != nullptr ? pChild->GetOrbitBodyAbove() : nullptr;
    }
    // An entity without a hyperspace part got STATE_NONE above and has returned by now, so the
    // pointer is not null here.
    return pHyperspace->GetDestinationForObserver(pObserver, ignoreObserver);
}

Entity* IHyperspace::GetDestinationForObserver(const Entity* pObserver, bool ignoreObserver) const
{
    // Kept apart from the normal-space answer above, which most askers get: that one then needs no
    // room for what this one keeps.
    const Entity* const pEntity = GetOwner();
    Leg leg;
    // Without a leg the destination is null, and the observer's rules below then have nothing to
    // hide.
    Entity* const pDestination = GetLeg(leg) ? leg.pDestination : nullptr;
    if (!ignoreObserver && pObserver != nullptr)
    {
        const int shipOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity);
        const int observerOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(pObserver);
        const IPlayer* const pShipPlayer = GetJumperPlayer(pEntity);
        // The restriction needs two known and different owners. When either side has index -1, or
        // the ship's player shares its vision with the observer's, the destination is told
        // outright.
        if (shipOwner != -1 && observerOwner != -1 && shipOwner != observerOwner &&
            (pShipPlayer == nullptr || !pShipPlayer->SharesExternalVisionWith(observerOwner)))
        {
            // A foreign observer learns the destination only when it is itself in that well;
            // elsewhere it gets null, so a caller cannot read from this where the ship is bound.
            return pDestination == IChild::GetEntityOrbitBody(pObserver) ? pDestination : nullptr;
        }
    }
    return pDestination;
}

// Tests of this ship ------------------------------------------------------------------------------

bool IHyperspace::IsHyperspaceSyncedToIMove() const
{
    Leg leg;
    // Only a ship that is jumping needs a hyperspace segment in its move. In STATE_NONE a segment
    // may or may not be there, and GetLeg is not even asked.
    return m_State == STATE_NONE || GetLeg(leg);
}

// Joins a block on this ship with a ban that holds without regard to any ship. BeginHyperspace
// asks it before charging and Update asks it again at each charging step.
bool IHyperspace::IsJumpBlocked() const
{
    const Entity& owner = *GetOwner();
    return MovementContext::IsPhaseJumpDisabled(owner) || MovementContext::IsHyperspaceForbidden();
}

// The distance belongs to this ship, not just to the well: its player's research and its own buffs
// scale the well's radius. A radius of 1000 with a research multiplier of 0.9 gives 900 before the
// buffs are applied. Anything that is no orbit body gives 0.
float IHyperspace::GetHyperspaceExitDistance(const Entity* pWell) const
{
    const IOrbitBody* const pOrbitBody = GetJumpWell(pWell);
    if (pOrbitBody == nullptr)
    {
        return 0.0f;
    }
    float distance = pOrbitBody->GetHyperspaceExitRadius();
    if (const IPlayer* const pPlayer = GetJumperPlayer(GetOwner()))
    {
        distance *=
            pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::HyperspaceExitDistanceAdjustment);
    }
    // The buffs are read from the jumping ship, not from the well.
    distance *= ModifierToMultiplier(
        MovementContext::GetBuffFloatModifierTotal(*GetOwner(), BuffEntityModifierType::GravityWellRangeForHyperspace));
    return distance;
}

// Takes a position rather than the ship's own place, so a point can be tested before the ship gets
// there. It must agree with GetDeparturePoint, and both therefore go through IsJumperInRange.
bool IHyperspace::IsInJumpRange(const Entity* pWell, const GalaxyPosition& position) const
{
    if (pWell == nullptr)
    {
        return false;
    }
    const float fromCenter = GalaxyPosition::Difference(GetJumpPosition(pWell), position).GetLength();
    return IsJumperInRange(GetOwner(), fromCenter, GetHyperspaceExitDistance(pWell));
}

// The angle is measured at the well's centre, between the position and the target well. Which way
// the ship faces plays no part.
bool IHyperspace::IsWithinJumpAngle(const Entity* pWell, const GalaxyPosition& position,
                                    const Entity* pTargetWell) const
{
    if (pWell == nullptr || pTargetWell == nullptr)
    {
        return false;
    }
    const GalaxyPosition& center = GetJumpPosition(pWell);
    return IsWithinJumpAngleOf(GalaxyPosition::Difference(center, position),
                               GalaxyPosition::Difference(center, GetJumpPosition(pTargetWell)));
}

bool IHyperspace::CanEnterWormhole(const Entity* pWell) const
{
    const Entity* const pOwner = GetOwner();
    const IOrbitBody* const pOrbitBody = GetJumpWell(pWell);
    // The ship must be in the well of this very wormhole, and the wormhole must lead somewhere.
    if (pOrbitBody == nullptr || IChild::GetEntityOrbitBody(pOwner) != pWell || !pOrbitBody->IsWormhole() ||
        pOrbitBody->GetWormholeDestination() == nullptr)
    {
        return false;
    }
    const float distance = ISpatial::GetDistance(pOwner, pWell);
    // With a wormhole of radius 500 and a ship of radius 50 the ship must be closer than 600, and
    // 600 itself is too far. Written as a negated comparison, the test also refuses a distance
    // that is not a number.
    if (!(distance < GetJumpRadius(pWell) + 2.0f * GetJumpRadius(pOwner)))
    {
        return false;
    }
    const IPlayer* const pPlayer = GetJumperPlayer(pOwner);
    // The research belongs to the player, so a ship without one is refused. Of the two blocks in
    // IsJumpBlocked only the general ban is asked here.
    return pPlayer != nullptr && pPlayer->GetResearchBoolModifier(ResearchBoolModifierType::AllowWormHoleTravel) &&
           !MovementContext::IsHyperspaceForbidden();
}

// Timing and speed --------------------------------------------------------------------------------

float IHyperspace::GetChargeUpTime() const
{
    // Worked out afresh at each call, so a buff or research gained while charging changes the time
    // still to go. A base of 10 seconds, a buff rate of 1, a research rate of 1.25 and an offset
    // of 0.5 give 10 / 1.25 + 0.5 = 8.5 seconds. The floor of 0 matters when the offset of up to a
    // second below zero outweighs a very short charge.
    const IPlayer* const pPlayer = GetJumperPlayer(GetOwner());
    const float base = pPlayer != nullptr ? pPlayer->GetDef().data.hyperspaceData.baseHyperspaceChargeUpTime : 0.0f;
    const Entity& owner = *GetOwner();
    const float buffRate = owner.GetIBuffContainerPtr() != nullptr
                               ? ModifierToMultiplier(MovementContext::GetBuffFloatModifierTotal(
                                     owner, BuffEntityModifierType::HyperspaceChargeUpRate))
                               : 1.0f;
    const float researchRate =
        pPlayer != nullptr
            ? pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::HyperspaceChargeUpRateAdjustment)
            : 1.0f;
    // Both rates are multipliers, never below 0.
    return Math::Max(0.0f, base / (buffRate * researchRate) + m_RandomJumpTimeOffset);
}

bool IHyperspace::IsCharged() const
{
    // The progress is compared with the time as it stands now, not with one fixed when the
    // charging began. Ask this of a charging ship: the assertion objects to a charged result in
    // any other state.
    const bool charged = GetChargeUpTime() <= m_ChargeUpTimeProgress;
    ASSERT_TEXT(!charged || m_State == STATE_CHARGING, L"!charged || m_state == HyperspaceState::Charging");
    return charged;
}

float IHyperspace::GetHyperspaceSpeed() const
{
    const Entity& owner = *GetOwner();
    // These stand when the ship is not in a jump or its leg lacks an end: the answer is then the
    // speed between stars, with neither gate nor friendly well.
    bool isBetweenStars = true;
    bool isThroughPhaseGate = false;
    bool isToFriendlyWell = false;
    Leg leg;
    if (m_State == STATE_HYPERSPACE && GetLeg(leg) && leg.pSource != nullptr && leg.pDestination != nullptr)
    {
        // Both ends must be gate end points; a gate at one end alone changes nothing.
        isThroughPhaseGate = MovementContext::GetBuffBoolModifier(*leg.pSource, L"IsPhaseGateEndPoint") &&
                             MovementContext::GetBuffBoolModifier(*leg.pDestination, L"IsPhaseGateEndPoint");
        // Different stars at the two ends make this the slower or faster case that the player's
        // own speed query tells apart, and the phase gate flag goes to the same query.
        isBetweenStars = IChild::GetEntityStar(leg.pSource) != IChild::GetEntityStar(leg.pDestination);
        const IPlayer* const pPlayer = GetJumperPlayer(&owner);
        isToFriendlyWell = pPlayer != nullptr && pPlayer->IsAtPeaceWithEntity(leg.pDestination);
    }
    const IPlayer* const pPlayer = GetJumperPlayer(&owner);
    if (pPlayer == nullptr)
    {
        return 0.0f;
    }
    float speed = pPlayer->GetHyperspaceSpeed(isBetweenStars, isThroughPhaseGate);
    if (isToFriendlyWell)
    {
        speed *= pPlayer->GetDef().data.hyperspaceData.hyperspaceSpeedToFriendlyOrbitBodiesMultiplier;
    }
    speed *= ModifierToMultiplier(
        MovementContext::GetBuffFloatModifierTotal(owner, BuffEntityModifierType::HyperspaceSpeed));
    // The game's speed setting scales the jump as it does the ships' linear top speed. A ship
    // outside a galaxy is given default options, and before the constants are started up the step
    // is left out.
    if (g_GameplayConstantsSystem.IsStartedUp())
    {
        const Galaxy* const pGalaxy = owner.GetGalaxy();
        speed *= ModifierToMultiplier(g_GameplayConstantsSystem
                                          .GetShipPhysicsSpeedData(pGalaxy != nullptr
                                                                       ? pGalaxy->GetPlayerSystem().GetGameOptions()
                                                                       : GameOptions())
                                          .shipLinearMaxSpeedGameSpeedScalar);
    }
    return speed;
}

// Geometry ----------------------------------------------------------------------------------------

GalaxyPosition IHyperspace::GetDeparturePoint(const Entity* pSource, const Entity* pDestination,
                                              const GalaxyPosition& from, bool isRadiusLeftOut,
                                              DepartureFacts* pFacts) const
{
    // With no source well there is nothing to leave, so the starting point comes back unchanged.
    // The facts are not touched in that case, so isKnown keeps what the caller had in it.
    if (pSource == nullptr)
    {
        return from;
    }
    float exitDistance = GetHyperspaceExitDistance(pSource);
    const GalaxyBasis& sourceBasis = ISpatial::GetEntityBasis(pSource);
    const GalaxyPosition& center = sourceBasis.position;
    const Vector3& up = sourceBasis.rotation.GetUp();
    const Vector3 fromCenter = GalaxyPosition::Difference(center, from);
    // The bearing is levelled to the well's plane first; the ship's height is added back in the
    // result and so does not shorten the way outwards.
    const Vector3 bearing = WithoutComponent(fromCenter, up).GetNormalized();
    // The angle and range tests measure from the same centre to the same points as this does: the
    // differences are taken once for all of them.
    const Vector3 toDestination =
        pDestination != nullptr ? GalaxyPosition::Difference(center, GetJumpPosition(pDestination)) : Vector3();
    bool isRadiusAdded = !isRadiusLeftOut;
    Vector3 direction;
    // IsInJumpRange and IsWithinJumpAngle ask what is asked here, of the same differences.
    bool mayJump = false;
    if (pDestination != nullptr && IsWithinJumpAngleOf(fromCenter, toDestination))
    {
        // Already within the angle, the ship goes straight out on its own bearing instead of first
        // crossing over to the line.
        direction = bearing;
        const float distanceFromCenter = fromCenter.GetLength();
        if (IsJumperInRange(GetOwner(), distanceFromCenter, exitDistance))
        {
            mayJump = true;
            // In range the ship leaves from where it is. The larger distance is taken so that a
            // ship at 1200 with an exit distance of 1000 stays at 1200 and is not called back
            // inwards, and one at 960 with radius 50 moves out to 1000 without the extra radii.
            exitDistance = Math::Max(exitDistance, distanceFromCenter);
            isRadiusAdded = false;
        }
    }
    else
    {
        // Outside the angle the ship makes for the nearer edge of the allowed wedge, not for the
        // line itself.
        const Vector3 line = WithoutComponent(toDestination, up).GetNormalized();
        Matrix33 frame;
        frame.SetOrientation(line, up);
        const float jumpAngle = GetJumpAngle();
        // The sign of the dot product with the frame's sideways axis tells on which side of the
        // line the ship is. A ship exactly on the line's far side gives 0 and takes the positive
        // turn.
        direction =
            TurnedByJumpAngle(line, up, Vector3::GetDot(frame.GetCross(), bearing) >= 0.0f ? jumpAngle : -jumpAngle);
    }
    if (pFacts != nullptr)
    {
        pFacts->isKnown = true;
        pFacts->mayJump = mayJump;
    }
    if (isRadiusAdded)
    {
        // A ship of radius 50 with an exit distance of 1000 aims at 1100, while the range test is
        // met from 950: it may stop up to three radii short and still be in range. With the radius
        // left out only one radius is to spare.
        exitDistance = exitDistance + 2.0f * GetJumpRadius(GetOwner());
    }
    // The direction is level, so the ship's height above the well's plane is carried over: 30
    // above at the start is 30 above at the departure point.
    return center + (direction * exitDistance + up * Vector3::GetDot(fromCenter, up));
}

GalaxyPosition IHyperspace::GetArrivalPoint(const Entity* pSource, const Entity* pDestination, bool isSimple,
                                            const Vector3& offsetFromSource) const
{
    const Entity* const pOwner = GetOwner();
    const IOrbitBody* const pDestinationWell = GetJumpWell(pDestination);
    // Without a destination well the ship's present position is the answer, so a ship sent there
    // stays in place.
    if (pDestinationWell == nullptr)
    {
        return GetJumpPosition(pOwner);
    }
    const GalaxyPosition& center = GetJumpPosition(pDestination);
    const Vector3& destinationUp = ISpatial::GetEntityBasis(pDestination).rotation.GetUp();
    Vector3 direction;
    float distance;
    const IOrbitBody* const pSourceWell = GetJumpWell(pSource);
    const Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(pOwner);
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
    const auto isExplored = [playerIndex](const IOrbitBody* pWell)
    {
        // A well the player has no record of counts as unexplored. The branch that uses this asks
        // for a player first, so the index belongs to one by then.
        const PlayerOrbitBodyInfo* const pInfo = pWell->GetPlayerOrbitBodyInfo(playerIndex);
        return pInfo != nullptr && pInfo->IsExplored();
    };
    const float offsetLength = offsetFromSource.GetLength();
    if (isSimple)
    {
        const Vector3 fromShip = pSource != nullptr
                                     ? GalaxyPosition::Difference(GetJumpPosition(pOwner), GetJumpPosition(pSource))
                                     : Vector3();
        // The simple form needs no departure offset and no explored wells: it lays the direction
        // from the ship towards the source's centre off at the destination. With an exit distance
        // of 1000 the ship lands 400 from the centre.
        direction = fromShip.GetNormalized();
        distance = SIMPLE_ARRIVAL_SHARE * GetHyperspaceExitDistance(pDestination);
    }
    else if (pSourceWell != nullptr && pPlayer != nullptr && isExplored(pSourceWell) && isExplored(pDestinationWell) &&
             offsetLength > 0.0f)
    {
        // How far out in its move area the ship left, mirrored in the destination's.
        const float sourceExit = pSourceWell->GetHyperspaceExitRadius();
        const float sourceBand = pSourceWell->GetMoveAreaRadius() - sourceExit;
        float t;
        if (sourceBand > 0.0f)
        {
            // An exit radius of 1000, a move area of 1500 and a ship that left at 1250 give 0.5.
            // Leaving inside the exit circle gives 0 and leaving beyond the move area gives 1.
            t = Math::Clamp((offsetLength - sourceExit) / sourceBand, 0.0f, 1.0f);
        }
        else
        {
            // A well whose move area ends at its exit circle has no band: out or not.
            t = offsetLength > sourceExit ? 1.0f : 0.0f;
        }
        const Vector3 line = GalaxyPosition::Difference(GetJumpPosition(pSource), center);
        const Vector3& sourceUp = ISpatial::GetEntityBasis(pSource).rotation.GetUp();
        // The offset is split into its level part, which gives the bearing off the line, and the
        // rest, which gives the height.
        const Vector3 level = WithoutComponent(offsetFromSource, sourceUp);
        float bearing = Vector3::GetSignedAngle(line, level, sourceUp);
        // Straight backwards can come out as either half turn. Taking both as the positive one
        // sends such ships to the same side.
        if (bearing == -MathConst::Pi())
        {
            bearing = MathConst::Pi();
        }
        const float jumpAngle = GetJumpAngle();
        // With a jump angle of 45 degrees a departure at 30 gives two thirds and one at 90 is held
        // at 1. An angle of 0 would divide by zero, so it gives no share at all.
        const float share = jumpAngle > 0.0f ? Math::Clamp(bearing / jumpAngle, -1.0f, 1.0f) : 0.0f;
        // The elevation of the departure: a height of 300 on an offset of 500 is the arc sine of
        // 0.6. The clamp keeps rounding from going past 1, and the branch's test for an offset
        // above 0 keeps the division sound.
        const float height = Math::ASin(Math::Clamp((offsetFromSource - level).GetLength() / offsetLength, 0.0f, 1.0f));
        // Starts from the way back to the source and turns by the negated bearing. Seen from the
        // destination the line runs the other way, so the same turn without the minus would land
        // the ship across the line from the side it left on.
        direction = Turned(-line.GetNormalized(), destinationUp, -share * jumpAngle);
        // A nearly level departure is not tilted. Its offset and level part are almost parallel,
        // so their cross product would be a poor axis or none.
        if (!Math::IsNear(height, 0.0f, 0.1f))
        {
            direction = Turned(direction, Vector3::GetCross(offsetFromSource, level), height);
        }
        const float destinationExit = pDestinationWell->GetHyperspaceExitRadius();
        // Carries the share over to the destination's band: 0.5 with an exit radius of 2000 and a
        // move area of 2400 lands at 2200.
        distance = destinationExit + t * (pDestinationWell->GetMoveAreaRadius() - destinationExit);
    }
    else
    {
        const Entity* const pFrom = pSource != nullptr ? pSource : pOwner;
        // Otherwise the ship comes in on the side that faces the source, or its own position if
        // there is no source, at the exit distance as adjusted for this ship.
        direction = GalaxyPosition::Difference(center, GetJumpPosition(pFrom)).GetNormalized();
        distance = GetHyperspaceExitDistance(pDestination);
    }
    if (pOwner->GetGalaxy() != nullptr)
    {
        // In a galaxy the direction is laid into the destination's plane, which takes out the rise
        // from the tilt above. It is normalised again because removing a part shortens it and the
        // ship would land too near.
        direction = WithoutComponent(direction, destinationUp).GetNormalized();
    }
    return center + direction * distance;
}

// The state machine -------------------------------------------------------------------------------

void IHyperspace::BeginHyperspace(int mode)
{
    // A ship has one trip at a time: end or reset the current one before another begins.
    ASSERT_TEXT(m_State == STATE_NONE, L"m_state == HyperspaceState::None");
    if (mode == BEGIN_WORMHOLE)
    {
        // Only a mark for now. The next Update calls EnterTransit and the one after it Arrive,
        // with no charging in between.
        m_State = STATE_WORMHOLE_REQUESTED;
        return;
    }
    // A blocked jump changes nothing and reports nothing; the caller can only tell from the state,
    // which stays STATE_NONE.
    if (IsJumpBlocked())
    {
        return;
    }
    m_State = STATE_CHARGING;
    // Spreads the jumps of ships that charge together by up to a second either way. The number
    // comes from the shared deterministic stream, so every machine must draw it at the same point;
    // a draw made under a condition that differs between them would put the games out of step.
    m_RandomJumpTimeOffset = g_Core.GetDeterministicRandomStream().GetFloat(-1.0f, 1.0f);
    m_ChargeUpTimeProgress = 0.0f;
    g_Selection.RefreshIfSelected(GetOwner());
    IUnitSound::PlayForLocalPlayer(GetOwner(), UnitSoundType::ONSTARTPHASEJUMP);
    // Placeholder: the throttled voice event and the tutorial's hearing of the jump, with the game
    // events and the tutorial.
    if (HyperspacePresenter* const pPresenter = HyperspacePresentation::GetPresenter())
    {
        Leg leg;
        // The look is chosen when the charging starts. If no leg can be read, the ship gets the
        // look of a jump within one star's system.
        const bool isBetweenStars =
            GetLeg(leg) && IChild::GetEntityStar(leg.pSource) != IChild::GetEntityStar(leg.pDestination);
        pPresenter->StartCharging(*GetOwner(), GetJumpLook(*GetOwner(), isBetweenStars));
    }
}

void IHyperspace::Update(float dt)
{
    if (m_State == STATE_NONE)
    {
        return;
    }
    ASSERT_TEXT(IsHyperspaceSyncedToIMove(), L"IsHyperspaceSyncedToIMove()");
    Leg leg;
    // A ship whose move no longer holds a hyperspace segment has no destination left to work with,
    // so the state falls back to none.
    if (!GetLeg(leg))
    {
        ASSERT_TEXT(false, L"segment != 0");
        m_State = STATE_NONE;
        return;
    }
    ASSERT_TEXT(leg.pDestination != nullptr, L"hyperspaceTarget != NULL");
    ASSERT_TEXT(leg.pDestination == nullptr || leg.pDestination->GetIOrbitBodyPtr() != nullptr,
                L"hyperspaceTarget->GetIOrbitBodyPtr() != NULL");
    // The jump effects follow the ship's drawn place by themselves.

    Entity& owner = *GetOwner();
    switch (m_State)
    {
        case STATE_CHARGING:
            // Asked at every step, so a block that comes up in the middle of a charge ends it. The
            // progress is lost and a later jump charges from the start.
            if (IsJumpBlocked())
            {
                CancelCharging();
                break;
            }
            if (IShipPhysics* const pPhysics = owner.GetIShipPhysicsPtr())
            {
                // Repeated at each step of the charge: the ship is held in place while it turns to
                // its destination.
                pPhysics->SetAtRest();
                const Vector3 toDestination =
                    leg.pDestination != nullptr
                        ? GalaxyPosition::Difference(GetJumpPosition(&owner), GetJumpPosition(leg.pDestination))
                        : Vector3();
                pPhysics->Face(toDestination, CHARGE_FACING_TOLERANCE);
            }
            m_ChargeUpTimeProgress += dt;
            // For a charge of 8.5 seconds this starts at 7.7. The presenter is told at each step
            // from then until the jump, so it must bear hearing the same thing repeatedly.
            if (GetChargeUpTime() <= m_ChargeUpTimeProgress + JUMP_IMMINENT_SECONDS)
            {
                if (HyperspacePresenter* const pPresenter = HyperspacePresentation::GetPresenter())
                {
                    pPresenter->OnJumpImminent(owner);
                }
            }
            if (IsCharged())
            {
                // The state changes before EnterTransit runs, so that what it calls already finds
                // the ship out of normal space, and GetHyperspaceSpeed, which reads the leg only
                // in this state, answers for this trip.
                m_State = STATE_HYPERSPACE;
                EnterTransit(BEGIN_HYPERSPACE, leg);
            }
            break;
        case STATE_HYPERSPACE:
        {
            // Asked throughout the flight, because the ship may be detected only when it is part
            // of the way there.
            NotifyHostileEnRoute(leg);
            const IShipPhysics* const pPhysics = owner.GetIShipPhysicsPtr();
            // The flight is over when the ship's physics has reached the goal EnterTransit gave
            // it. A ship without physics has no flight and arrives at the first step.
            if (pPhysics == nullptr || pPhysics->IsDone())
            {
                // The state is still the transit's while Arrive works, so its notices and the
                // parts it calls see a ship that is only just coming out.
                Arrive(BEGIN_HYPERSPACE, leg.pDestination);
                m_State = STATE_NONE;
            }
            break;
        }
        case STATE_WORMHOLE_REQUESTED:
            EnterTransit(BEGIN_WORMHOLE, leg);
            m_State = STATE_WORMHOLE;
            break;
        case STATE_WORMHOLE:
        {
            // The owner knows this wormhole from now on: its routes may take it, its explorers
            // need not try it.
            IPlayer* const pPlayer = GetJumperPlayer(&owner);
            const IOrbitBody* const pSource = leg.pSource != nullptr ? leg.pSource->GetIOrbitBodyPtr() : nullptr;
            Entity* const pConnection = pSource != nullptr ? pSource->GetWormholeConnection() : nullptr;
            if (pPlayer != nullptr && pConnection != nullptr)
            {
                pPlayer->AddTravelledWormHoleConnection(*pConnection);
            }
            // Unlike a jump, this does not wait for the physics to be done: the transit ends at
            // the Update after the one that entered it.
            Arrive(BEGIN_WORMHOLE, leg.pDestination);
            m_State = STATE_NONE;
            break;
        }
        default:
            ASSERT_TEXT(false, L"false");
            m_State = STATE_NONE;
            break;
    }
}

// Undoes what BeginHyperspace set up. Nothing was spent or registered while charging, so no
// antimatter comes back and the orbit system needs no word. The random offset stays until the next
// jump draws a new one.
void IHyperspace::CancelCharging()
{
    if (HyperspacePresenter* const pPresenter = HyperspacePresentation::GetPresenter())
    {
        pPresenter->CancelCharging(*GetOwner());
    }
    m_ChargeUpTimeProgress = 0.0f;
    m_State = STATE_NONE;
    g_Selection.RefreshIfSelected(GetOwner());
}

void IHyperspace::EnterTransit(int mode, const Leg& leg)
{
    Entity& owner = *GetOwner();
    m_ChargeUpTimeProgress = 0.0f;
    // Fighters cannot jump: a carrier stows its squads for the trip.
    if (ISquadOwner::CanEntityHaveSquads(&owner))
    {
        owner.GetISquadOwnerPtr()->DockAllSquads();
    }
    const Entity* const pSourceStar = IChild::GetEntityStar(leg.pSource);
    const Entity* const pDestinationStar = IChild::GetEntityStar(leg.pDestination);
    // Both stars must be known as well as different; a well that belongs to no star does not count
    // as the end of a star lane.
    if (pSourceStar != nullptr && pDestinationStar != nullptr && pSourceStar != pDestinationStar)
    {
        if (IPlayer* const pPlayer = GetJumperPlayer(&owner))
        {
            pPlayer->SetHasTravelledStarLane();
        }
    }
    if (Galaxy* const pGalaxy = owner.GetGalaxy())
    {
        // Arrive takes the ship out again with its destination, so the two calls have to name the
        // same one.
        pGalaxy->GetOrbitSystem().AddShipInHyperspace(&owner, leg.pDestination);
    }

    const float capacity = MovementContext::GetAntiMatterCapacity(owner);
    // A ship without room for antimatter jumps free of charge.
    if (capacity > 0.0f)
    {
        const IPlayer* const pPlayer = GetJumperPlayer(&owner);
        if (pPlayer != nullptr)
        {
            const float adjustment =
                pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::HyperspaceAntimatterCostAdjustment);
            // A base cost of 100 with an adjustment of -0.25 costs 75. An adjustment below -1
            // costs 0, where the plain sum would turn the cost into a gain.
            MovementContext::SpendAntiMatter(owner, pPlayer->GetDef().data.hyperspaceData.baseHyperspaceAntiMatterCost *
                                                        Math::Max(0.0f, 1.0f + adjustment));
        }
    }
    // Leaving normal space, the ship lets go of what its weapons and its own choice were aimed at.
    if (IAttacker* const pAttacker = owner.GetIAttackerPtr())
    {
        pAttacker->ClearBankTargets();
        pAttacker->ClearAITarget();
        pAttacker->SetTauntTarget(nullptr);
    }
    // A wormhole transit was never announced to the presenter as charging, so it is left out here,
    // as it is in Arrive.
    if (HyperspacePresenter* const pPresenter = HyperspacePresentation::GetPresenter();
        pPresenter != nullptr && mode == BEGIN_HYPERSPACE)
    {
        pPresenter->EnterTransit(owner);
    }

    if (IShipPhysics* const pPhysics = owner.GetIShipPhysicsPtr())
    {
        // The landing point is fixed once, at the start of the flight, from the offset at which
        // the ship left its source well.
        pPhysics->GoTo(GetArrivalPoint(leg.pSource, leg.pDestination, false, leg.offsetFromSource));
    }
    if (IBuffContainer* const pBuffs = owner.GetIBuffContainerPtr())
    {
        pBuffs->OnEnterHyperspace();
    }
    if (mode == BEGIN_HYPERSPACE)
    {
        NotifyEnRoute(leg);
    }
    ASSERT_TEXT(IsHyperspaceSyncedToIMove(), L"m_owner->GetIMovePtr()->IsIHyperspaceSynced()");
}

void IHyperspace::Arrive(int mode, Entity* pDestination)
{
    Entity& owner = *GetOwner();
    // Placeholder: the tutorial hears of the arrival (in a jump) and the owner's computer player
    // and those of every player with ships at the destination learn of it, with the tutorial and
    // the computer players.
    m_IsEnRouteNotified = false;
    // Comes before the orbit system and the views are brought up to date, so the notices judge the
    // well as it was before this ship was added.
    if (mode == BEGIN_HYPERSPACE)
    {
        NotifyArrival(pDestination);
    }
    if (Galaxy* const pGalaxy = owner.GetGalaxy())
    {
        pGalaxy->GetOrbitSystem().RemoveShipInHyperspace(&owner, pDestination);
    }

    const IPlayer* const pPlayer = GetJumperPlayer(&owner);
    IOrbitBody* const pWell = pDestination != nullptr ? pDestination->GetIOrbitBodyPtr() : nullptr;
    if (pPlayer != nullptr && pWell != nullptr)
    {
        const int ownerIndex = pPlayer->GetIndex();
        const PlayerSystem* const pPlayers = pPlayer->GetPlayerSystem();
        const int playerCount = pPlayers != nullptr ? pPlayers->GetPlayerCount() : 0;
        for (int i = 0; i < playerCount; ++i)
        {
            // Reads the other way round: the ship's owner and the players it shares its vision
            // with get past this, and everyone else is skipped.
            if (i != ownerIndex && !pPlayer->SharesExternalVisionWith(i))
            {
                continue;
            }
            if (PlayerOrbitBodyInfo* const pInfo = pWell->GetPlayerOrbitBodyInfo(i))
            {
                pInfo->MarkDetected();
            }
        }
    }
    if (IBuffContainer* const pBuffs = owner.GetIBuffContainerPtr())
    {
        pBuffs->OnExitHyperspace();
    }
    // A ship that has come where it was sent, or that was sent nowhere in particular, may join a
    // fleet there; one still passing through flies on alone.
    const IOrder* const pOrder = owner.GetIOrderPtr();
    const Entity* const pTarget = pOrder != nullptr ? pOrder->GetLastOrderTarget() : nullptr;
    // A ship without an order part counts as sent nowhere in particular.
    if (pTarget == nullptr || IChild::GetEntityOrbitBody(pTarget) == pDestination)
    {
        IFleetMember::TryAutoJoinFleet(&owner);
    }
    if (HyperspacePresenter* const pPresenter = HyperspacePresentation::GetPresenter();
        pPresenter != nullptr && mode == BEGIN_HYPERSPACE)
    {
        pPresenter->Arrive(owner);
    }
    if (ISquadOwner::CanEntityHaveSquads(&owner))
    {
        // The counterpart of the docking in EnterTransit, left until the ship is out of transit in
        // every other respect.
        owner.GetISquadOwnerPtr()->RelaunchAutoDockedSquads();
    }
}

void IHyperspace::FinishHyperspaceNow(Entity* pDestination)
{
    // A ship that is still charging has not left its well, so it stays there and the destination
    // is ignored.
    if (m_State == STATE_CHARGING)
    {
        CancelCharging();
        return;
    }
    if (m_State == STATE_HYPERSPACE || m_State == STATE_WORMHOLE)
    {
        // In transit: the ship is put where its jump was to end and arrives there.
        Entity& owner = *GetOwner();
        const IShipPhysics* const pPhysics = owner.GetIShipPhysicsPtr();
        ISpatialModification* const pModification = owner.GetISpatialModificationPtr();
        if (pPhysics != nullptr && pModification != nullptr)
        {
            // Moved before Arrive is called, so that the fleet and squad steps there find the ship
            // at the end of its jump and not somewhere on the way.
            pModification->GetBasis().position = pPhysics->GetDestinationPosition();
        }
        // The mode is taken from the state, which must therefore still be the transit's at this
        // point; with it a wormhole arrival stays without notices and effects.
        Arrive(m_State == STATE_HYPERSPACE ? BEGIN_HYPERSPACE : BEGIN_WORMHOLE, pDestination);
    }
    // A wormhole transit asked for but not entered has left nothing to undo.
    m_State = STATE_NONE;
    m_ChargeUpTimeProgress = 0.0f;
}

// Only clears the fields: no presenter, orbit system, buffs or squads hear of it, and the spawn
// type and random offset keep their values. To end a running jump together with its clean-up, use
// FinishHyperspaceNow.
void IHyperspace::ResetState()
{
    m_State = STATE_NONE;
    m_ChargeUpTimeProgress = 0.0f;
    m_IsEnRouteNotified = false;
}

// Notices -----------------------------------------------------------------------------------------

void IHyperspace::NotifyEnRoute(const Leg& leg)
{
    Entity& owner = *GetOwner();
    const Galaxy* const pGalaxy = owner.GetGalaxy();
    const IOrbitBody* const pWell = GetJumpWell(leg.pDestination);
    if (pGalaxy == nullptr || pWell == nullptr || MovementContext::IsCargoShip(owner) || IsQuietFrigate(owner))
    {
        return;
    }
    const int localIndex = pGalaxy->GetPlayerSystem().GetActivePlayerIndex();
    const Entity* const pLocalPlayer = pGalaxy->GetPlayerSystem().GetActivePlayer();
    const IPlayer* const pLocalIPlayer = pLocalPlayer != nullptr ? pLocalPlayer->GetIPlayerPtr() : nullptr;
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&owner);
    // This notice is for an ally's ship only. The player's own ships and hostile ones are left to
    // NotifyHostileEnRoute.
    if (pLocalIPlayer == nullptr || ownerIndex == localIndex || !pLocalIPlayer->IsAtPeaceWith(ownerIndex) ||
        !IsSeenAtWell(owner, leg.pSource, localIndex))
    {
        return;
    }
    const PlayerOrbitBodyInfo* const pView = pWell->GetPlayerOrbitBodyInfo(localIndex);
    // Help is only news where there is a fight: the local player's view of the destination must
    // list attackable ships on both sides.
    if (pView != nullptr && HasAttackableFriendlyShips(*pView) && pView->GetAttackableEnemyChildren().Size() > 0)
    {
        RaiseNotice(owner, GameEventType::AllyBackUpEnRoute, L"IDS_GAMEMESSAGE_ALLYBACKUPENROUTE", leg.pDestination);
        PlayerDiplomacyAI::SendTaunt(ownerIndex, TauntType::AllyBackUpEnRoute,
                                     GameEventText::EntityName(leg.pDestination), pGalaxy->GetPlayerSystem());
    }
}

void IHyperspace::NotifyHostileEnRoute(const Leg& leg)
{
    Entity& owner = *GetOwner();
    const Galaxy* const pGalaxy = owner.GetGalaxy();
    // Runs at every step of a jump, so the flag limits it to one message per trip; Arrive clears
    // it for the next.
    if (m_IsEnRouteNotified || pGalaxy == nullptr || leg.pDestination == nullptr || MovementContext::IsCargoShip(owner))
    {
        return;
    }
    const int localIndex = pGalaxy->GetPlayerSystem().GetActivePlayerIndex();
    const Entity* const pLocalPlayer = pGalaxy->GetPlayerSystem().GetActivePlayer();
    const IPlayer* const pLocal = pLocalPlayer != nullptr ? pLocalPlayer->GetIPlayerPtr() : nullptr;
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&owner);
    const int destinationOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(leg.pDestination);
    if (pLocal != nullptr && ownerIndex == localIndex)
    {
        // The local player's own ship: the well's owner calls it out once it sees it coming.
        if (destinationOwnerIndex != -1 && destinationOwnerIndex != localIndex &&
            IsDetectedBy(owner, destinationOwnerIndex))
        {
            // Set only once the message goes out, so a ship not yet seen is looked for again at
            // the next step.
            m_IsEnRouteNotified = true;
            PlayerDiplomacyAI::SendTaunt(destinationOwnerIndex, TauntType::PlayerDetectedEnroute,
                                         GameEventText::EntityName(leg.pDestination), pGalaxy->GetPlayerSystem());
        }
        return;
    }
    // What is left is a hostile ship: it must be heading for a well the local player owns and be
    // detected on the way.
    if (pLocal == nullptr || pLocal->IsAtPeaceWith(ownerIndex) || destinationOwnerIndex != localIndex ||
        !IsDetectedBy(owner, localIndex))
    {
        return;
    }
    // Set for a quiet frigate too, which raises no notice, so that the remaining steps of its
    // flight stop at the first test.
    m_IsEnRouteNotified = true;
    if (!IsQuietFrigate(owner))
    {
        RaiseNotice(owner, GameEventType::HostileFleetEnRoute, L"IDS_GAMEMESSAGE_HOSTILEFLEETENROUTE",
                    leg.pDestination);
    }
}

void IHyperspace::NotifyArrival(Entity* pDestination)
{
    Entity& owner = *GetOwner();
    const Galaxy* const pGalaxy = owner.GetGalaxy();
    const IOrbitBody* const pWell = GetJumpWell(pDestination);
    if (pGalaxy != nullptr && pWell != nullptr && !IsQuietFrigate(owner))
    {
        const PlayerSystem& players = pGalaxy->GetPlayerSystem();
        const int localIndex = players.GetActivePlayerIndex();
        const Entity* const pLocalPlayer = players.GetActivePlayer();
        const IPlayer* const pLocal = pLocalPlayer != nullptr ? pLocalPlayer->GetIPlayerPtr() : nullptr;
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&owner);
        const PlayerOrbitBodyInfo* const pView = pWell->GetPlayerOrbitBodyInfo(localIndex);
        // Both lists come from the local player's view, so enemies means that player's enemies,
        // whoever owns the arriving ship.
        const bool hasEnemies = pView != nullptr && pView->GetAttackableEnemyChildren().Size() > 0;
        const bool hasFriends = pView != nullptr && HasAttackableFriendlyShips(*pView);
        const bool ownsDestination =
            localIndex != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(pDestination) == localIndex;
        // The ship is still in transit here: it counts as seen when its destination is.
        const bool isSeen = IsSeenAtWell(owner, pDestination, localIndex);
        if (pLocal == nullptr)
        {
            // A machine without a seat is told nothing.
        }
        else if (ownerIndex == localIndex)
        {
            // The beacon comes first: a fleet it brought in is reported as such even when it lands
            // in the middle of a battle.
            if (m_SpawnType == HyperspaceSpawnType::FleetBeacon)
            {
                RaiseNotice(owner, GameEventType::PlayerFleetArrivedToFleetBeacon,
                            L"IDS_GAMEMESSAGE_PLAYERFLEETARRIVEDTOFLEETBEACON", pDestination);
            }
            else if (hasEnemies && hasFriends)
            {
                RaiseNotice(owner, GameEventType::PlayerBackUpArrived, L"IDS_GAMEMESSAGE_PLAYERBACKUPARRIVED",
                            pDestination);
            }
            else
            {
                RaiseNotice(owner, GameEventType::PlayerFleetArrived, L"IDS_GAMEMESSAGE_PLAYERFLEETARRIVED",
                            pDestination);
            }
        }
        else if (pLocal->IsAtPeaceWith(ownerIndex) && isSeen)
        {
            // An ally's arrival matters where there are enemies or where the well is the local
            // player's. With enemies present it is backup, and an ally passing through a quiet
            // foreign well goes unmentioned.
            if (hasEnemies || ownsDestination)
            {
                if (!hasEnemies)
                {
                    RaiseNotice(owner, GameEventType::AllyFleetArrived, L"IDS_GAMEMESSAGE_ALLYFLEETARRIVED",
                                pDestination);
                }
                else
                {
                    RaiseNotice(owner, GameEventType::AllyBackUpArrived, L"IDS_GAMEMESSAGE_ALLYBACKUPARRIVED",
                                pDestination);
                    PlayerDiplomacyAI::SendTaunt(ownerIndex, TauntType::AllyBackUpArrived,
                                                 GameEventText::EntityName(pDestination), players);
                }
            }
        }
        else if (isSeen && ownsDestination)
        {
            const IPlayer* const pOwnerPlayer = GetJumperPlayer(&owner);
            // Pirates and rebels get a text of their own; everyone else, including a ship whose
            // player cannot be found, is a plain hostile fleet.
            if (pOwnerPlayer != nullptr && pOwnerPlayer->IsPirateRaider())
            {
                RaiseNotice(owner, GameEventType::PirateFleetArrived, L"IDS_GAMEMESSAGE_PIRATEFLEETARRIVED",
                            pDestination);
            }
            else if (pOwnerPlayer != nullptr && pOwnerPlayer->IsRebel())
            {
                RaiseNotice(owner, GameEventType::HostileFleetArrived, L"IDS_GAMEMESSAGE_REBELFLEETARRIVED",
                            pDestination);
            }
            else
            {
                RaiseNotice(owner, GameEventType::HostileFleetArrived, L"IDS_GAMEMESSAGE_HOSTILEFLEETARRIVED",
                            pDestination);
            }
            // The strengths are judged from the arriving player's view of the well, not the local
            // player's, so it boasts on what it knows itself.
            if (IsHostileArrivalTaunted(pOwnerPlayer, localIndex, pWell->GetPlayerOrbitBodyInfo(ownerIndex)))
            {
                PlayerDiplomacyAI::SendTaunt(ownerIndex, TauntType::HostileFleetArrived,
                                             GameEventText::EntityName(pDestination), players);
            }
        }
    }
    // The beacon holds for one arrival. Being outside the tests above, this also clears it for a
    // quiet frigate, so the next ordinary jump is reported normally; other spawn types are kept.
    if (m_SpawnType == HyperspaceSpawnType::FleetBeacon)
    {
        m_SpawnType = -1;
    }
}

// The leg -----------------------------------------------------------------------------------------

bool IHyperspace::GetLeg(Leg& leg) const
{
    // The move is the one place that knows the trip, and reading it here each time means no copy
    // can fall behind. When this returns false the caller's leg is left as it was.
    const IMove* const pMove = GetOwner()->GetIMovePtr();
    const IMove::MoveSegment* const pSegment = pMove != nullptr ? pMove->GetHyperspaceSegment() : nullptr;
    if (pSegment == nullptr)
    {
        return false;
    }
    leg.pSource = pSegment->m_hyperspaceSource;
    leg.pDestination = pSegment->m_hyperspaceTarget;
    leg.offsetFromSource = pSegment->m_offsetFromOrbitBodyWhenHyperspaceEntered;
    return true;
}

// Archive -----------------------------------------------------------------------------------------

void IHyperspace::Load(Archive& archive)
{
    archive.ReadInt(L"state", m_State);
    // The check takes STATE_NONE and STATE_WORMHOLE as the lowest and highest states, so a new
    // state has to lie between them. A value outside fails the archive and leaves the other three
    // fields unread.
    if (m_State < STATE_NONE || m_State > STATE_WORMHOLE)
    {
        LOG(L"A saved ship's hyperspace state %d is none of the known states.\n", m_State);
        m_State = STATE_NONE;
        archive.SetFailed();
        return;
    }
    archive.ReadFloat(L"chargeUpTimeProgress", m_ChargeUpTimeProgress);
    archive.ReadInt(L"spawnType", m_SpawnType);
    archive.ReadFloat(L"randomJumpTimeOffset", m_RandomJumpTimeOffset);
}

// Source and destination are not among these fields, as they belong to the move. A ship saved in
// mid-jump therefore needs its hyperspace segment restored along with this state.
void IHyperspace::Save(Archive& archive) const
{
    archive.WriteInt(L"state", m_State);
    archive.WriteFloat(L"chargeUpTimeProgress", m_ChargeUpTimeProgress);
    archive.WriteInt(L"spawnType", m_SpawnType);
    archive.WriteFloat(L"randomJumpTimeOffset", m_RandomJumpTimeOffset);
}

CheckSum IHyperspace::GetCheckSum() const
{
    // Covers the four saved fields. The en route flag is left out of both, since it depends on
    // which player is the local one and so can differ between machines.
    return CheckSum(m_State) + CheckSum(m_SpawnType) + CheckSum::FromFloat(m_ChargeUpTimeProgress) +
           CheckSum::FromFloat(m_RandomJumpTimeOffset);
}

void IHyperspace::GetDebugText(wchar_t* buffer, int bufferSize) const
{
    // The state is tested first and the comparison written out, because IsCharged would assert on
    // a charged result in another state.
    const bool isCharged = m_State == STATE_CHARGING && GetChargeUpTime() <= m_ChargeUpTimeProgress;
    String::Format(StringBuffer(buffer, bufferSize), L"HyperState: %s HyperChargeUpProg: %.2f Charged: %d",
                   m_State == STATE_WORMHOLE_REQUESTED ? L"" : GetStateName(m_State), m_ChargeUpTimeProgress,
                   isCharged ? 1 : 0);
}

} // namespace Yarv
