/*
 * Brings a unit to its bomb target, places it, and bombs while it faces the planet. The state runs
 * from Approach through MoveIntoRange to Bombing; a unit under AI control first passes through
 * MoveToBombingPosition, which swings it round the planet away from fixed defences. At intervals
 * the AI scores its place again, and this can pull a unit that is already bombing back to
 * repositioning. The target is read from the bomber component at each step, and losing the right
 * to bomb it finishes the routine.
 */
#include "Kt/AI/Routine_CapitalShip_BombPlanet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/MovementConstants.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

constexpr int BOMB_CANDIDATE_COUNT = 10;
constexpr float BOMB_CANDIDATE_STEP = 36.0f * MovementConstants::ONE_DEGREE;
constexpr float BOMB_MAX_TURN = 10.0f * MovementConstants::ONE_DEGREE;
constexpr float BOMB_FACING_ANGLE = 15.0f * MovementConstants::ONE_DEGREE;
// A mine without weapons threatens as its detonation would.
constexpr float BOMB_MINE_DAMAGE_PER_SECOND = 600.0f;
constexpr float BOMB_MINE_RANGE = 1000.0f;

bool IsBombOrderAuto(const Entity* pUnit)
{
    const IOrder* const pOrder = pUnit->GetIOrderPtr();
    return pOrder != nullptr && pOrder->IsCurrentOrderAuto();
}

// Whether the ray from the origin along the unit direction passes within the radius of the centre.
bool DoesRayCrossSphere(const Vector3& direction, const Vector3& toCentre, float radius)
{
    const float squaredDistance = toCentre.GetLengthSquared();
    // An origin inside the sphere counts as a hit whatever the direction, even when the ray points
    // away from the centre.
    if (squaredDistance <= radius * radius)
    {
        return true;
    }
    const float along = Vector3::GetDot(toCentre, direction);
    // The direction must have unit length: then this difference is the squared distance from the
    // centre to the ray's line. For a centre at (3, 4, 0) and direction (1, 0, 0) it is 25 - 9 =
    // 16, a hit for radius 4 and a miss for radius 3. A centre behind the origin fails the first
    // test.
    return along > 0.0f && squaredDistance - along * along <= radius * radius;
}

} // namespace

Entity* Routine_CapitalShip_BombPlanet::GetTargetPlanet() const
{
    const IBombPlanet* const pBomber = GetThisEntity()->GetIBombPlanetPtr();
    return pBomber != nullptr ? pBomber->GetBombTarget() : nullptr;
}

void Routine_CapitalShip_BombPlanet::OnStart()
{
    const IBombPlanet* const pBomber = GetThisEntity()->GetIBombPlanetPtr();
    Entity* const pPlanet = GetTargetPlanet();
    // A planet that cannot be bombed gets no move; Update makes the same check and finishes the
    // routine.
    if (pBomber != nullptr && pBomber->CanBombPlanet(pPlanet, true, false))
    {
        m_State = Approach;
        MoveIntoBombingRange(pPlanet);
    }
}

void Routine_CapitalShip_BombPlanet::OnFinish()
{
    m_State = Finished;
    if (IMove* const pMove = GetThisEntity()->GetIMovePtr())
    {
        pMove->Stop();
    }
}

void Routine_CapitalShip_BombPlanet::Update(float)
{
    Entity* const pUnit = GetThisEntity();
    IBombPlanet* const pBomber = pUnit->GetIBombPlanetPtr();
    Entity* const pPlanet = GetTargetPlanet();
    const IAttacker* const pAttacker = pUnit->GetIAttackerPtr();
    if (IsBombOrderAuto(pUnit) &&
        (pAttacker == nullptr || !pAttacker->IsAutoAttackEnabled(UISimulationContext::Simulation)))
    {
        Finish();
    }
    if (pBomber == nullptr || !pBomber->CanBombPlanet(pPlanet, true, false))
    {
        Finish();
        return;
    }
    const bool isAI = PlayerAI::IsUnitAIControlActiveFor(pUnit);
    const bool isAtPlanet = IChild::GetEntityOrbitBody(pUnit) == pPlanet;
    // Approach ends as soon as the unit's orbit body is the planet, even with part of the move
    // left. ChooseBombingPosition asserts that same condition for a unit that can move, so it must
    // not be called earlier.
    if (m_State == Approach && isAtPlanet)
    {
        if (isAI)
        {
            m_State = MoveToBombingPosition;
            MoveToPosition(pPlanet, ChooseBombingPosition(pPlanet));
        }
        else
        {
            m_State = MoveIntoRange;
            MoveIntoBombingRange(pPlanet);
        }
    }
    bool isRefreshDue = false;
    if (isAI)
    {
        const float now = CombatRules::GetNow();
        if (now - m_LastRefreshTime > REFRESH_SECONDS)
        {
            m_LastRefreshTime = now;
            isRefreshDue = true;
            if (isAtPlanet)
            {
                const GalaxyPosition position = ChooseBombingPosition(pPlanet);
                const IShipPhysics* const pPhysics = pUnit->GetIShipPhysicsPtr();
                const float tolerance = pPhysics != nullptr ? pPhysics->GetDestinationReachedDistance() : 0.0f;
                // The chosen place is the unit's own when no candidate is less dangerous, so the
                // tolerance keeps small rounding differences from interrupting the bombing.
                if (ISpatial::GetDistanceToPosition(pUnit, position, false) > tolerance)
                {
                    m_State = MoveToBombingPosition;
                    MoveToPosition(pPlanet, position);
                    // The move has just been ordered; clearing the flag stops the
                    // MoveToBombingPosition branch below from choosing and ordering it a second
                    // time in this step.
                    isRefreshDue = false;
                }
            }
        }
    }
    IMove* const pMove = pUnit->GetIMovePtr();
    const bool hasNoMoveLeft = pMove == nullptr || pMove->IsSegmentListEmpty();
    if (m_State == MoveToBombingPosition)
    {
        ASSERT_TEXT(isAI, L"isAI");
        if (isRefreshDue)
        {
            MoveToPosition(pPlanet, ChooseBombingPosition(pPlanet));
        }
        // The move list is read again here because the refresh just above may have filled it since
        // hasNoMoveLeft was taken.
        if (pMove == nullptr || pMove->IsSegmentListEmpty())
        {
            m_State = MoveIntoRange;
            MoveIntoBombingRange(pPlanet);
        }
    }
    else if (m_State == MoveIntoRange && hasNoMoveLeft)
    {
        m_State = Bombing;
    }
    if (m_State == Bombing)
    {
        // The earlier checks pass false as the last argument; the stricter form applies only here,
        // once the unit has finished moving, and failing it ends the routine.
        if (!pBomber->CanBombPlanet(pPlanet, true, true))
        {
            Finish();
            return;
        }
        if (pMove != nullptr)
        {
            pMove->FacePosition(ISpatial::GetEntityPosition(pPlanet));
        }
        // Until the unit has turned to within 15 degrees of the planet, the step passes without
        // bombing and the turn goes on.
        if (ISpatial::IsFacing(pUnit, pPlanet, BOMB_FACING_ANGLE))
        {
            pBomber->BombingStep();
        }
    }
}

void Routine_CapitalShip_BombPlanet::MoveIntoBombingRange(Entity* pPlanet)
{
    Entity* const pUnit = GetThisEntity();
    IMove* const pMove = pUnit->GetIMovePtr();
    const IBombPlanet* const pBomber = pUnit->GetIBombPlanetPtr();
    if (pMove != nullptr && pBomber != nullptr)
    {
        // The planet's radius is added to the bombing range: a range of 2000 and a radius of 1500
        // give a distance of 3500.
        pMove->MoveToTarget(false, pPlanet, true, pBomber->GetBombingRange() + ISpatial::GetEntityRadius(pPlanet));
    }
}

void Routine_CapitalShip_BombPlanet::MoveToPosition(Entity* pPlanet, const GalaxyPosition& position)
{
    if (IMove* const pMove = GetThisEntity()->GetIMovePtr())
    {
        // The position is turned into an offset from the planet, since the move is ordered
        // relative to that target.
        pMove->GoToTargetWithOffset(ISpatial::GetVectorToPosition(pPlanet, position), pPlanet);
    }
}

// Scores the unit's own place and nine others on the same circle around the planet, then returns a
// point at most ten degrees along towards the least dangerous. A unit that cannot move gets its
// own position.
GalaxyPosition Routine_CapitalShip_BombPlanet::ChooseBombingPosition(Entity* pPlanet) const
{
    const Entity* const pUnit = GetThisEntity();
    const GalaxyPosition& own = ISpatial::GetEntityPosition(pUnit);
    if (!IShipPhysics::CanEntityMove(pUnit))
    {
        return own;
    }
    ASSERT_TEXT(IChild::GetEntityOrbitBody(pUnit) == pPlanet, L"orbitBody == target");
    const Vector3 fromPlanet = ISpatial::GetVectorBetween(pPlanet, pUnit);
    const Vector3& up = ISpatial::GetEntityBasis(pPlanet).rotation.GetUp();
    // Odd and even entity ids search in opposite directions, so ships at one planet do not all
    // swing the same way. Steps of 36 degrees put the last candidate at 324, one step short of the
    // start.
    const float step = (pUnit->GetEntityID() % 2) != 0 ? BOMB_CANDIDATE_STEP : -BOMB_CANDIDATE_STEP;
    const GalaxyPosition& planetPosition = ISpatial::GetEntityPosition(pPlanet);
    float bestAngle = 0.0f;
    float bestDanger = 0.0f;
    for (int k = 0; k < BOMB_CANDIDATE_COUNT; ++k)
    {
        const float angle = step * static_cast<float>(k);
        const GalaxyPosition candidate =
            k == 0 ? own : planetPosition + fromPlanet * Matrix33::CreateRotationAboutAxis(up, angle);
        const float danger = GetPositionDanger(pPlanet, candidate);
        // The strict comparison keeps the earlier candidate on a tie, so the unit stays put unless
        // another place is really less dangerous.
        if (k == 0 || danger < bestDanger)
        {
            bestDanger = danger;
            bestAngle = angle;
        }
        // Danger is a sum of positive amounts, so zero cannot be beaten and the search can stop.
        if (danger <= 0.0f)
        {
            break;
        }
    }
    // The best angle mostly gives the direction of travel: a best candidate at 108 degrees yields
    // a point only 10 degrees along, and later refreshes search again from wherever the unit then
    // is.
    const float clamped =
        bestAngle < -BOMB_MAX_TURN ? -BOMB_MAX_TURN : (bestAngle > BOMB_MAX_TURN ? BOMB_MAX_TURN : bestAngle);
    return planetPosition + fromPlanet * Matrix33::CreateRotationAboutAxis(up, clamped);
}

// Adds up the damage per second of the enemy planet modules and mines whose range reaches the line
// from the candidate to the planet. Without orbit body information for the owner the result is
// zero, which leaves the unit where it is.
float Routine_CapitalShip_BombPlanet::GetPositionDanger(const Entity* pPlanet, const GalaxyPosition& candidate) const
{
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(GetThisEntity());
    const IOrbitBody* const pBody = pPlanet->GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pInfo =
        pBody != nullptr && playerIndex != -1 ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    if (pInfo == nullptr)
    {
        return 0.0f;
    }
    const GalaxyPosition& planetPosition = ISpatial::GetEntityPosition(pPlanet);
    const Vector3 candidateToPlanet = GalaxyPosition::Difference(candidate, planetPosition).GetNormalized();
    float danger = 0.0f;
    const EntityList& enemies = pInfo->GetAttackableEnemyChildren();
    for (EntityList::ConstIterator it = enemies.Begin(); it != enemies.End(); ++it)
    {
        const Entity* const pEnemy = *it;
        // Other enemies, such as ships, are left out of the score.
        if (pEnemy->GetIPlanetModulePtr() == nullptr && pEnemy->GetISpaceMinePtr() == nullptr)
        {
            continue;
        }
        float damagePerSecond = 0.0f;
        float range = 0.0f;
        // Weapons take precedence, so a mine that has them is rated by them and not by the fixed
        // mine values.
        if (const IWeaponOwner* const pWeapons = pEnemy->GetIWeaponOwnerPtr())
        {
            damagePerSecond = pWeapons->GetTotalDamagePerSecond();
            range = pWeapons->GetWeaponRange();
        }
        else if (pEnemy->GetISpaceMinePtr() != nullptr)
        {
            damagePerSecond = BOMB_MINE_DAMAGE_PER_SECOND;
            range = BOMB_MINE_RANGE;
        }
        if (damagePerSecond <= 0.0f)
        {
            continue;
        }
        const Vector3 planetToEnemy = ISpatial::GetVectorFromPosition(pEnemy, planetPosition);
        // An enemy on the far side of the planet from the candidate, or exactly level with its
        // centre, is ignored even if its range would reach the line.
        if (Vector3::GetDot(planetToEnemy.GetNormalized(), candidateToPlanet) >= 0.0f)
        {
            continue;
        }
        const Vector3 candidateToEnemy = GalaxyPosition::Difference(candidate, ISpatial::GetEntityPosition(pEnemy));
        if (DoesRayCrossSphere(candidateToPlanet, candidateToEnemy, range))
        {
            danger += damagePerSecond;
        }
    }
    return danger;
}

void Routine_CapitalShip_BombPlanet::Load(Archive& archive)
{
    // The base flag is read first, as Save writes it. Restoring the state lets Update resume in
    // the middle of the sequence without running OnStart.
    Routine::Load(archive);
    archive.ReadInt(L"State", m_State);
    archive.ReadFloat(L"lastRefreshTime", m_LastRefreshTime);
}

void Routine_CapitalShip_BombPlanet::Save(Archive& archive) const
{
    Routine::Save(archive);
    archive.WriteInt(L"State", m_State);
    archive.WriteFloat(L"lastRefreshTime", m_LastRefreshTime);
}

uint32_t Routine_CapitalShip_BombPlanet::GetCheckSum() const
{
    // Covers the same three values that are saved, so a difference in state or refresh time shows
    // up as well as one in the done flag.
    return (CheckSum(Routine::GetCheckSum()) + CheckSum(m_State) + CheckSum::FromFloat(m_LastRefreshTime)).GetBits();
}

} // namespace Yarv
