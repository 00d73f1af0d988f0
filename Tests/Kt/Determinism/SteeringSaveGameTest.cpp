#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <cwchar>
#include <gtest/gtest.h>
#include <map>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;

// The Halden battleship is sent far round to its right and the heavy frigate a short hop ahead; by
// the save the battleship is still turning and the frigate is braking for its stop.
constexpr int STEERING_ORDER_TICK = 2;
constexpr int STEERING_SAVE_TICK = 225;
constexpr int STEERING_END_TICK = STEERING_SAVE_TICK + 400;
constexpr const wchar_t* STEERING_TURNER = L"CapitalShip_Halden_Battleship";
constexpr const wchar_t* STEERING_BRAKER = L"Frigate_Halden_Heavy";

// Where a ship is and how it lies at the start of a tick, bit for bit.
struct SteeringSample
{
    GalaxyBasis basis;
    Vector3 linearVelocity;
    Vector3 angularVelocity;

    bool operator==(const SteeringSample& other) const
    {
        const GalaxyPosition& a = basis.position;
        const GalaxyPosition& b = other.basis.position;
        return a.SectorIndexX == b.SectorIndexX && a.SectorIndexY == b.SectorIndexY &&
               a.SectorIndexZ == b.SectorIndexZ && a.SectorPosition == b.SectorPosition &&
               basis.rotation.GetRow(0) == other.basis.rotation.GetRow(0) &&
               basis.rotation.GetRow(1) == other.basis.rotation.GetRow(1) &&
               basis.rotation.GetRow(2) == other.basis.rotation.GetRow(2) && linearVelocity == other.linearVelocity &&
               angularVelocity == other.angularVelocity;
    }
};

// Per ship (turner first), per tick.
using SteeringTrack = std::map<int, SteeringSample>[2];

// The state of the two ships when the game is saved, to show they were caught mid-manoeuvre.
struct SteeringAtSave
{
    bool isTurnerTurning = false;
    bool isBrakerBraking = false;
    float turnerAngularSpeed = 0.0f;
    float brakerSpeed = 0.0f;
};

Entity* FindSteeringShip(Galaxy& galaxy, const wchar_t* definition)
{
    for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate})
    {
        const EntityList& ships = galaxy.GetEntityListOfType(type);
        for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
        {
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == 0 &&
                std::wcscmp((*i)->GetEntityDef()->GetName().GetText(), definition) == 0)
            {
                return *i;
            }
        }
    }
    return nullptr;
}

void SendSteeringMove(Game& game, Entity& ship, const Vector3& by)
{
    Galaxy& galaxy = game.GetGalaxy();
    Entity* const pStar = *galaxy.GetEntityListOfType(EntityType::Star).Begin();
    SetCapitalShipsMoveToTargetCommand move;
    move.moverIDs.PushBack(ship.GetEntityID());
    move.targetID = pStar->GetEntityID();
    move.useTargetOffset = true;
    move.targetOffset = ISpatial::GetVectorBetween(pStar, &ship) + by;
    game.GetCommandSystem().SendCommand(move);
}

// A ship turning and a ship braking, saved mid-manoeuvre and loaded, fly on exactly as in the game
// that was never saved: the same place, facing and velocities on every tick for hundreds of ticks,
// and the same checksums. The steering works from what its last step worked out (its turning circle,
// its wanted speed, whether it must stop), so any of that lost in the save sends the loaded ships
// along other paths.
TEST(SteeringSaveGameTest, ShipsSavedMidTurnAndMidBrakeFlyOnAsTheUninterruptedGame)
{
    SteeringTrack uninterrupted;
    SteeringTrack loaded;
    std::map<int, SteeringSample>* pTrack = uninterrupted;
    SteeringAtSave atSave;

    Harness::Options options{4711, 0, Harness::GalaxyKind::Skirmish};
    options.isCommanding = false;
    options.isOrderingShips = false;
    options.script = [&pTrack, &atSave, &uninterrupted](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        Entity* const ships[2] = {FindSteeringShip(galaxy, STEERING_TURNER), FindSteeringShip(galaxy, STEERING_BRAKER)};
        ASSERT_NE(ships[0], nullptr);
        ASSERT_NE(ships[1], nullptr);
        if (tick == STEERING_ORDER_TICK)
        {
            // Both face east; the battleship is sent south-west, behind its right side, the frigate
            // 600 ahead.
            SendSteeringMove(game, *ships[0], Vector3(-2500.0f, 0.0f, -4000.0f));
            SendSteeringMove(game, *ships[1], Vector3(600.0f, 0.0f, 0.0f));
        }
        for (int i = 0; i < 2; ++i)
        {
            const IRigidBody& body = *ships[i]->GetIRigidBodyPtr();
            pTrack[i][tick] = {ISpatial::GetEntityBasis(ships[i]), body.GetLinearVelocity(), body.GetAngularVelocity()};
        }
        if (tick == STEERING_SAVE_TICK && pTrack == uninterrupted)
        {
            const IShipPhysics::State& turner = ships[0]->GetIShipPhysicsPtr()->GetShipPhysicsState();
            const IShipPhysics::State& braker = ships[1]->GetIShipPhysicsPtr()->GetShipPhysicsState();
            atSave.turnerAngularSpeed = ships[0]->GetIRigidBodyPtr()->GetAngularVelocity().GetLength();
            atSave.brakerSpeed = ships[1]->GetIRigidBodyPtr()->GetLinearVelocity().GetLength();
            atSave.isTurnerTurning = !turner.DoneAngular && !turner.DoneLinear;
            atSave.isBrakerBraking = !braker.DoneLinear && braker.TimeToStop;
        }
    };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(STEERING_END_TICK, STEERING_SAVE_TICK, L"SteeringSave");
    ASSERT_EQ(first.size(), static_cast<size_t>(STEERING_END_TICK));
    EXPECT_TRUE(atSave.isTurnerTurning);
    EXPECT_GT(atSave.turnerAngularSpeed, 0.0f) << "the battleship is turning when saved";
    EXPECT_TRUE(atSave.isBrakerBraking);
    EXPECT_GT(atSave.brakerSpeed, 0.0f) << "the frigate is still moving when saved";
    // The orders moved the ships: the turner faces elsewhere and the braker stands elsewhere by the end.
    const SteeringSample& turnerStart = uninterrupted[0].at(STEERING_ORDER_TICK);
    const SteeringSample& turnerEnd = uninterrupted[0].at(STEERING_END_TICK - 1);
    EXPECT_LT(Vector3::GetDot(turnerStart.basis.rotation.GetForward(), turnerEnd.basis.rotation.GetForward()), 0.9f);
    const SteeringSample& brakerStart = uninterrupted[1].at(STEERING_ORDER_TICK);
    const SteeringSample& brakerEnd = uninterrupted[1].at(STEERING_END_TICK - 1);
    EXPECT_GT(GalaxyPosition::Difference(brakerStart.basis.position, brakerEnd.basis.position).GetLength(), 300.0f);

    pTrack = loaded;
    const CheckSums continued = harness.ContinueSavedGame(L"SteeringSave", STEERING_END_TICK);
    ASSERT_EQ(continued.size(), static_cast<size_t>(STEERING_END_TICK - STEERING_SAVE_TICK));
    EXPECT_EQ(FirstDifference(CheckSums(first.begin() + STEERING_SAVE_TICK, first.end()), continued), -1);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i == 0 ? "turner" : "braker");
        int firstApart = -1;
        for (int tick = STEERING_SAVE_TICK; tick < STEERING_END_TICK && firstApart == -1; ++tick)
        {
            const auto found = loaded[i].find(tick);
            ASSERT_NE(found, loaded[i].end()) << "tick " << tick;
            firstApart = found->second == uninterrupted[i].at(tick) ? -1 : tick;
        }
        EXPECT_EQ(firstApart, -1) << "the loaded ship left the uninterrupted one's path";
    }
}

} // namespace
} // namespace Yarv
