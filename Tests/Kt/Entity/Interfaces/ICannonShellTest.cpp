#include "Kt/Entity/Interfaces/ICannonShell.h"
#include "Engine/Math/Math.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IEntryVehicle.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Types/CannonShell.h"
#include "Kt/Entity/Types/EntryVehicle.h"
#include "Kt/Entity/Types/Planet.h"
#include "Kt/Entity/Types/SpaceMine.h"
#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Galaxy/SpaceMineSystem.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

#include <vector>

namespace Yarv
{
namespace
{

using Testing::CombatShipValues;

// A shell that starts at 10, gains 100 a second up to 50; an entry vehicle; a mine that arms after
// 5 s and hunts from 250 to 1000; a planet with no mesh of its own to fly at, and a ship to launch
// from. Every mesh is a stand-in of radius 0.
class MunitionsTest : public Testing::CombatTest
{
protected:
    std::vector<std::pair<std::string, CombatShipValues>> GetShips() const override
    {
        return {{"Launcher", CombatShipValues()}};
    }

    std::vector<std::pair<std::string, std::string>> GetExtraFiles() const override
    {
        CannonShellDef shell;
        shell.cannonShellDef.startingSpeed = 10.0f;
        shell.cannonShellDef.acceleration = 100.0f;
        shell.cannonShellDef.maxSpeed = 50.0f;
        shell.cannonShellDef.meshName = L"Shell";
        EntryVehicleDef vehicle;
        vehicle.meshName = L"Vehicle";
        vehicle.rigidBodyDef.m_mass = 10.0f;
        vehicle.shipPhysicsDef.maxAccelerationLinear = 900.0f;
        vehicle.shipPhysicsDef.maxDecelerationLinear = 1200.0f;
        vehicle.shipPhysicsDef.maxAccelerationAngular = 180.0f;
        vehicle.shipPhysicsDef.maxDecelerationAngular = 270.0f;
        vehicle.shipPhysicsDef.maxSpeedLinear = 1500.0f;
        SpaceMineDef mine;
        mine.meshName = L"Mine";
        mine.maxHullPoints = 100.0f;
        mine.spaceMineDef.spawnActivationDelay = 5.0f;
        mine.spaceMineDef.targetStartFollowRange = 250.0f;
        mine.spaceMineDef.targetMaxFollowRange = 1000.0f;
        mine.spaceMineDef.baseScuttleTime = 3.0f;
        mine.spaceMineDef.scuttleValue = Price(200.0f, 40.0f, 0.0f);
        return {{"TestPlanet", "TXT\nentityType \"Planet\"\n"},
                {"TestShell", ToText(shell, "CannonShell")},
                {"TestVehicle", ToText(vehicle, "EntryVehicle")},
                {"TestMine", ToText(mine, "SpaceMine")}};
    }

    Entity* SpawnPlanet(const Vector3& position)
    {
        Entity* pPlanet = m_Galaxy.CreateEntity(EntityDefName(L"TestPlanet"));
        GalaxyBasis basis;
        basis.position = GalaxyPosition(0, 0, 0, position);
        static_cast<Planet*>(pPlanet)->SetBasis(basis);
        m_Galaxy.FlushCreatedEntities();
        return pPlanet;
    }

    Entity* LaunchShell(Entity* pPlanet, int playerIndex)
    {
        Entity* pShell = m_Galaxy.CreateEntity(EntityDefName(L"TestShell"));
        GalaxyBasis start;
        start.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 0.0f));
        pShell->GetICannonShellPtr()->Launch(pPlanet, playerIndex, start);
        m_Galaxy.FlushCreatedEntities();
        return pShell;
    }

    static float PositionZ(const Entity* pEntity)
    {
        return pEntity->GetISpatialPtr()->GetSpatialPosition().SectorPosition.z;
    }
};

// Each update adds the gain times the elapsed time to the speed, up to the cap, and moves the whole
// speed: from 10 by 100 a second with updates of 0.01 s, the shell moves 11, 12, ... 50, 50.
TEST_F(MunitionsTest, AShellGainsSpeedEachUpdateAndMovesItsWholeSpeed)
{
    Entity* pShell = LaunchShell(SpawnPlanet(Vector3(0.0f, 0.0f, 50000.0f)), 1);
    ICannonShell& shell = *pShell->GetICannonShellPtr();
    EXPECT_FLOAT_EQ(shell.GetSpeed(), 10.0f);
    float travelled = 0.0f;
    for (int update = 1; update <= 45; ++update)
    {
        shell.Update(0.01f);
        const float expected = update < 40 ? 10.0f + static_cast<float>(update) : 50.0f;
        ASSERT_NEAR(shell.GetSpeed(), expected, 1e-3f) << "update " << update;
        travelled += expected;
        ASSERT_NEAR(PositionZ(pShell), travelled, 0.05f) << "update " << update;
    }
    EXPECT_FALSE(m_Galaxy.IsEntityReleased(pShell));
}

// The shell lands once it has passed the planet's centre, and goes; a shell whose planet has left
// the galaxy goes at its next update without landing anywhere.
TEST_F(MunitionsTest, AShellGoesOnceItPassesThePlanetOrLosesIt)
{
    Entity* pShell = LaunchShell(SpawnPlanet(Vector3(0.0f, 0.0f, 100.0f)), 1);
    EXPECT_EQ(m_Galaxy.GetCombatSystems().cannonShells.GetEntities().Size(), 1);
    SetTime(0.1);
    const GalaxyStepTime step = {0.1f, false};
    int updates = 0;
    while (!m_Galaxy.IsEntityReleased(pShell) && updates < 20)
    {
        GalaxySystems().RunUpdateStep(m_Galaxy, GalaxyUpdateStep::CANNON_SHELLS, step);
        ++updates;
    }
    // It stands at 20, 50 and 90, and the fourth update's 50 takes it past the centre at 100.
    EXPECT_EQ(updates, 4);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(m_Galaxy.GetCombatSystems().cannonShells.GetEntities().Size(), 0);

    Entity* pPlanet = SpawnPlanet(Vector3(0.0f, 0.0f, 50000.0f));
    Entity* pLost = LaunchShell(pPlanet, 1);
    EXPECT_EQ(pPlanet->GetIParentPtr()->GetChildren().Size(), 1);
    m_Galaxy.ReleaseEntity(pPlanet);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(pLost->GetICannonShellPtr()->GetTargetPlanet(), nullptr);
    pLost->GetICannonShellPtr()->Update(0.1f);
    EXPECT_TRUE(m_Galaxy.IsEntityReleased(pLost));
}

// A vehicle leaves the launcher moved by the launch offset in the launcher's axes and is listed by
// its planet; it enters the atmosphere only once close enough, and lands (the planet lets it go)
// when it has no way left to fly.
TEST_F(MunitionsTest, AnEntryVehicleTravelsEntersTheAtmosphereAndLands)
{
    Entity* pPlanet = SpawnPlanet(Vector3(0.0f, 0.0f, 20000.0f));
    Entity* pLauncher = Spawn(L"Launcher", 0, Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
    EntryVehicleImpactInfo impact;
    impact.pTargetPlanet = pPlanet;
    impact.impactPointOffset = GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, Vector3(0.0f, 0.0f, -10.0f));
    // Forward in the launcher's axes is +x in the galaxy's.
    Entity* pVehicle =
        IEntryVehicle::Launch(EntityDefName(L"TestVehicle"), *pLauncher,
                              GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, Vector3(0.0f, 0.0f, 30.0f)), impact);
    ASSERT_NE(pVehicle, nullptr);
    m_Galaxy.FlushCreatedEntities();
    const IEntryVehicle& vehicle = *pVehicle->GetIEntryVehiclePtr();
    EXPECT_NEAR(pVehicle->GetISpatialPtr()->GetSpatialPosition().SectorPosition.x, 30.0f, 1e-3f);
    EXPECT_EQ(vehicle.GetEntryState(), IEntryVehicle::STATE_TRAVELLING);
    EXPECT_TRUE(pPlanet->GetIPlanetPtr()->GetIncomingEntryVehicles().Contains(pVehicle));

    const GalaxyStepTime step = {0.1f, false};
    GalaxySystems().RunUpdateStep(m_Galaxy, GalaxyUpdateStep::ENTRY_VEHICLES, step);
    EXPECT_EQ(vehicle.GetEntryState(), IEntryVehicle::STATE_TRAVELLING);

    // This planet's sphere is its surface, so it has no atmosphere: the vehicle enters at the surface.
    GalaxyBasis atPlanet;
    atPlanet.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 20000.0f));
    pVehicle->GetISpatialModificationPtr()->SetSpatialBasis(atPlanet);
    GalaxySystems().RunUpdateStep(m_Galaxy, GalaxyUpdateStep::ENTRY_VEHICLES, step);
    EXPECT_EQ(vehicle.GetEntryState(), IEntryVehicle::STATE_ENTERING_ATMOSPHERE);
    EXPECT_FALSE(m_Galaxy.IsEntityReleased(pVehicle));

    GalaxySystems().RunUpdateStep(m_Galaxy, GalaxyUpdateStep::ENTRY_VEHICLES, step);
    EXPECT_EQ(vehicle.GetEntryState(), IEntryVehicle::STATE_IDLE);
    EXPECT_FALSE(pPlanet->GetIPlanetPtr()->GetIncomingEntryVehicles().Contains(pVehicle));
    EXPECT_TRUE(m_Galaxy.IsEntityReleased(pVehicle));
}

// Under its own engines a vehicle flies the 20,000 units to its point on the planet, never faster
// than its top speed, and stops there; its flight saves and sums with it. (This planet has no mesh,
// so no atmosphere: the landing itself is shown above.)
TEST_F(MunitionsTest, AnEntryVehicleFliesToItsPointUnderItsOwnEngines)
{
    Entity* pPlanet = SpawnPlanet(Vector3(0.0f, 0.0f, 20000.0f));
    Entity* pLauncher = Spawn(L"Launcher", 0, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
    EntryVehicleImpactInfo impact;
    impact.pTargetPlanet = pPlanet;
    impact.impactPointOffset = GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, Vector3(0.0f, 0.0f, -10.0f));
    Entity* pVehicle = IEntryVehicle::Launch(EntityDefName(L"TestVehicle"), *pLauncher,
                                             GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, Vector3()), impact);
    ASSERT_NE(pVehicle, nullptr);
    m_Galaxy.FlushCreatedEntities();

    const uint32_t restingSum = pVehicle->GetICheckSumPtr()->GetCheckSum();
    const GalaxyStepTime step = {0.1f, false};
    float topSpeed = 0.0f;
    for (int steps = 0; steps < 250; ++steps)
    {
        GalaxySystems().RunUpdateStep(m_Galaxy, GalaxyUpdateStep::ENTRY_VEHICLES, step);
        GalaxySystems().RunUpdateStep(m_Galaxy, GalaxyUpdateStep::DYNAMICS_FIGHTERS_AND_ENTRY_VEHICLES, step);
        topSpeed = Math::Max(topSpeed, pVehicle->GetIRigidBodyPtr()->GetLinearVelocity().GetLength());
        if (steps == 10)
        {
            EXPECT_NE(pVehicle->GetICheckSumPtr()->GetCheckSum(), restingSum);
        }
    }
    EXPECT_NEAR(topSpeed, 1500.0f, 1.0f);
    EXPECT_NEAR(pVehicle->GetISpatialPtr()->GetSpatialPosition().SectorPosition.z, 19990.0f, 20.0f);
    EXPECT_LT(pVehicle->GetIRigidBodyPtr()->GetLinearVelocity().GetLength(), 1.0f);
}

// A mine laid with a delay of 5 s is armed after 500 updates of 0.01 s, not before; the galaxy's
// step counts a second down each time. Targets count by edge-to-edge distance, and the mine may move
// to none beyond its maximum follow range.
TEST_F(MunitionsTest, AMineArmsAfterItsDelayAndMeasuresItsRangesEdgeToEdge)
{
    Entity* pMine = m_Galaxy.CreateEntity(EntityDefName(L"TestMine"));
    pMine->GetIChildPtr()->SetParent(m_pStar);
    ISpaceMine& mine = *pMine->GetISpaceMinePtr();
    mine.OnCreated(1);
    m_Galaxy.FlushCreatedEntities();
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pMine), 1);
    EXPECT_FLOAT_EQ(pMine->GetIDamagePtr()->GetCurrentHullPoints(), 100.0f);
    EXPECT_TRUE(ISpaceMine::IsSpaceMine(pMine));
    for (int update = 1; update <= 500; ++update)
    {
        ASSERT_FALSE(mine.IsActivated()) << "update " << update;
        mine.UpdateActivation(0.01f);
    }
    EXPECT_TRUE(mine.IsActivated());

    Entity* pOther = m_Galaxy.CreateEntity(EntityDefName(L"TestMine"));
    pOther->GetISpaceMinePtr()->OnCreated(1);
    m_Galaxy.FlushCreatedEntities();
    const GalaxyStepTime step = {1.0f, false};
    for (int i = 0; i < 4; ++i)
    {
        GalaxySystems().RunUpdateStep(m_Galaxy, GalaxyUpdateStep::SPACE_MINES, step);
    }
    EXPECT_FALSE(pOther->GetISpaceMinePtr()->IsActivated());
    GalaxySystems().RunUpdateStep(m_Galaxy, GalaxyUpdateStep::SPACE_MINES, step);
    EXPECT_TRUE(pOther->GetISpaceMinePtr()->IsActivated());

    const struct
    {
        float distance;
        bool isWithinStart;
        bool isBeyondMax;
    } cases[] = {{250.0f, true, false}, {300.0f, false, false}, {1000.0f, false, false}, {1001.0f, false, true}};
    for (const auto& c : cases)
    {
        Entity* pTarget = Spawn(L"Launcher", 0, Vector3(c.distance, 0.0f, 0.0f));
        EXPECT_EQ(mine.IsWithinStartFollowRange(pTarget), c.isWithinStart) << c.distance;
        EXPECT_EQ(mine.IsBeyondMaxFollowRange(pTarget), c.isBeyondMax) << c.distance;
        // A mine does not chase what lies past its maximum follow range.
        const int moveStatus = pMine->GetIMovePtr()->GetMoveTargetStatus(pTarget, false, true);
        EXPECT_EQ(moveStatus == IMove::MOVE_TARGET_OUT_OF_MINE_RANGE, c.isBeyondMax) << c.distance;
    }
}

// A mine scuttles in its own time and is worth its own value; the mine step runs the scuttle, so
// the mine dies at the first step after its time is up.
TEST_F(MunitionsTest, AScuttledMineTakesItsTimeAndValueAndDiesInTheMineStep)
{
    Entity* pMine = m_Galaxy.CreateEntity(EntityDefName(L"TestMine"));
    pMine->GetIChildPtr()->SetParent(m_pStar);
    pMine->GetISpaceMinePtr()->OnCreated(0);
    m_Galaxy.FlushCreatedEntities();
    IScuttle& scuttle = *pMine->GetIScuttlePtr();
    EXPECT_FLOAT_EQ(scuttle.GetScuttleTime(), 3.0f);
    EXPECT_EQ(scuttle.GetScuttlePrice().credits, 200.0f);
    EXPECT_EQ(scuttle.GetScuttlePrice().metal, 40.0f);
    SetTime(10.0);
    scuttle.ToggleScuttle();
    ASSERT_TRUE(scuttle.IsScuttled());
    const GalaxyStepTime step = {1.0f, false};
    SetTime(12.5);
    GalaxySystems().RunUpdateStep(m_Galaxy, GalaxyUpdateStep::SPACE_MINES, step);
    EXPECT_FALSE(IDamage::IsEntityDead(pMine));
    SetTime(13.0);
    GalaxySystems().RunUpdateStep(m_Galaxy, GalaxyUpdateStep::SPACE_MINES, step);
    EXPECT_TRUE(IDamage::IsEntityDead(pMine));
    EXPECT_FALSE(scuttle.IsScuttled());
}

} // namespace
} // namespace Yarv
