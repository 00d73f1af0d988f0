#pragma once

#include "Engine/Render/Mesh/MeshSystem.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/MovementContext.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <string>

namespace Yarv
{
namespace Testing
{

// The gravity-well galaxy with ships that fly: every mesh a stand-in of radius 100, and ship
// definitions with round numbers whose steps can be worked out by hand (dt 0.1 s).
//   TestCapitalShip: mass 1000, top speed 300, acceleration 400 (it reaches any speed up to 40 in one
//   step), deceleration 80, angular 10 and 15 degrees/s^2, roll 8 degrees/s up to 12 degrees.
//   TestFrigate: mass 4, top speed 100, acceleration 40 (4 units/s per step), deceleration 50,
//   angular 30 and 45 degrees/s^2, roll 20 degrees/s up to 20 degrees.
//   TestFighter: mass 2, top speed 200, acceleration 100, deceleration 150.
class ShipMotionTest : public GravityWellTest
{
protected:
    static constexpr float MESH_RADIUS = 100.0f;
    static constexpr float DT = 0.1f;

    void SetUp() override
    {
        g_MeshSystem.SetMock(MESH_RADIUS, DynamicVector<FixedString<Mesh::TEXT_LENGTH>, 1>());
        GravityWellTest::SetUp();
    }

    void TearDown() override
    {
        MovementContext::SetBuffBoolModifierSource(nullptr);
        GravityWellTest::TearDown();
        g_MeshSystem.ClearMock();
    }

    std::string GetDefinitionKeys(const std::string& fileTitle) const override
    {
        if (fileTitle == "TestCapitalShip")
        {
            return Motion(1000, 300, 400, 10, 80, 10, 15, 8, 12);
        }
        if (fileTitle == "TestFrigate")
        {
            return Motion(4, 100, 40, 10, 50, 30, 45, 20, 20);
        }
        if (fileTitle == "TestFighter")
        {
            return Motion(2, 200, 100, 0, 150, 180, 270, 60, 30) + "meshName \"TestFighterMesh\"\n";
        }
        return "";
    }

    static std::string Motion(float mass, float speed, float acceleration, float strafe, float deceleration,
                              float angularAcceleration, float angularDeceleration, float rollRate, float rollAngle)
    {
        return "mass " + std::to_string(mass) + "\nmaxAccelerationLinear " + std::to_string(acceleration) +
               "\nmaxAccelerationStrafe " + std::to_string(strafe) + "\nmaxDecelerationLinear " +
               std::to_string(deceleration) + "\nmaxAccelerationAngular " + std::to_string(angularAcceleration) +
               "\nmaxDecelerationAngular " + std::to_string(angularDeceleration) + "\nmaxSpeedLinear " +
               std::to_string(speed) + "\nmaxRollRate " + std::to_string(rollRate) + "\nmaxRollAngle " +
               std::to_string(rollAngle) + "\n";
    }

    // A ship of nobody (so never safe in a well, and every limit its definition's own).
    Entity* CreateShip(const wchar_t* definitionName) { return m_Galaxy.CreateEntity(EntityDefName(definitionName)); }

    // A basis at the position in sector (1, 1, 1), facing +z with +y up.
    static GalaxyBasis BasisAt(const Vector3& position)
    {
        GalaxyBasis basis;
        basis.position = GalaxyPosition(1, 1, 1, position);
        return basis;
    }

    static Vector3 Offset(const GalaxyBasis& basis, const Vector3& origin)
    {
        return GalaxyPosition::Difference(GalaxyPosition(1, 1, 1, origin), basis.position);
    }

    // Steps of the ship's physics on the basis.
    static void Fly(Entity& ship, GalaxyBasis& basis, int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            ship.GetIShipPhysicsPtr()->Update(DT, basis);
        }
    }

    static IShipPhysics& Physics(Entity* pShip) { return *pShip->GetIShipPhysicsPtr(); }
    static IRigidBody& Body(Entity* pShip) { return *pShip->GetIRigidBodyPtr(); }
};

} // namespace Testing
} // namespace Yarv
