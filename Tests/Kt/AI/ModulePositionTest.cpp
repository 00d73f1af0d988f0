#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Kt/Entity/Support/PlanetModulesFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using Role = PlanetModuleRoleType::Enum;
using Testing::PlanetModulesTest;

// How player 0 sees the wells of a case: every well explored and unowned but the unexplored one
// and the friendly one (seen owned by player 0); enemies seen at the threatened ones.
const Entity* s_pUnexploredWell = nullptr;
const Entity* s_pFriendlyWell = nullptr;
std::vector<const Entity*> s_ThreatenedWells;

PlanetContext::PlayerWellView SeenByTest(const Entity& well, int)
{
    PlanetContext::PlayerWellView view;
    view.isExplored = &well != s_pUnexploredWell;
    view.lastDetectedOwnerIndex = &well == s_pFriendlyWell ? 0 : -1;
    view.attackableEnemyChildren = std::count(s_ThreatenedWells.begin(), s_ThreatenedWells.end(), &well) > 0 ? 1 : 0;
    return view;
}

class ModulePositionTest : public PlanetModulesTest
{
protected:
    static constexpr float NEAR_DISTANCE = 1500.0f;
    static constexpr float FAR_DISTANCE = 4000.0f;

    void SetUp() override
    {
        PlanetModulesTest::SetUp();
        SetPlanetOwner(0);
        PlanetContext::SetPlayerViewSource(&SeenByTest);
    }

    void TearDown() override
    {
        PlanetContext::SetPlayerViewSource(nullptr);
        s_pUnexploredWell = nullptr;
        s_pFriendlyWell = nullptr;
        s_ThreatenedWells.clear();
        PlanetModulesTest::TearDown();
    }

    // A planet joined to the test planet by a phase lane, standing at the place.
    Entity* AddNeighbour(const Vector3& at)
    {
        Entity* pOther = m_Galaxy.CreateEntity(EntityDefName(L"TestPlanet"));
        GalaxyBasis basis;
        basis.position = GalaxyPosition() + at;
        PlanetContext::SetBasis(*pOther, basis);
        Entity* pLane = m_Galaxy.CreateEntity(EntityDefName(LANE));
        pLane->GetIPlanetConnectionPtr()->SetUp(PlanetConnectionType::PhaseLane, m_pPlanet, pOther, 1000.0f);
        m_pPlanet->GetIOrbitBodyPtr()->AddConnection(pLane);
        pOther->GetIOrbitBodyPtr()->AddConnection(pLane);
        return pOther;
    }

    Entity* AddFinished(const wchar_t* type, const Vector3& at)
    {
        Entity* pModule = Modules().AddModule(GalaxyPosition() + at, nullptr, EntityDefName(type), true, false);
        EXPECT_NE(pModule, nullptr);
        return pModule;
    }

    GalaxyPosition Preferred(int role, const wchar_t* type, RandomStream& stream)
    {
        const EntityDefName name(type);
        return BuildPlanetModulesAI::ChoosePreferredPosition(
            role, m_pPlanet, m_Galaxy.GetPlayerSystem().GetAnyPlayer(0), NEAR_DISTANCE, FAR_DISTANCE, &name, stream);
    }
};

// Each role tries its own steps in order: a factory goes beside a factory before it turns toward a
// neighbour; a port goes toward a friendly planet before an unexplored one and never beside a
// module; a mine goes toward an unexplored planet before it goes beside a defence; others go beside
// a weapon defence; with nothing to go by, every role takes a point of the ring.
TEST_F(ModulePositionTest, EachRoleTakesTheFirstStepOfItsOrderThatGivesASpot)
{
    const Vector3 east(20000.0f, 0.0f, 0.0f);
    const Vector3 north(0.0f, 0.0f, 20000.0f);
    const Vector3 factoryAt(2500.0f, 0.0f, 0.0f);
    const Vector3 gunAt(-2500.0f, 0.0f, 0.0f);
    // The modules stand where they were put, lifted off the plane by a drawn height.
    Entity* pFactory = nullptr;
    Entity* pGun = nullptr;
    // What the spot must be: beside a module (its place), toward a neighbour, or in the ring.
    enum class Expect
    {
        Factory,
        Gun,
        TowardEast,
        TowardNorth,
        Ring
    };
    struct Case
    {
        const char* name;
        int role;
        const wchar_t* type;
        std::function<void()> arrange;
        Expect expected;
    };
    const Case cases[] = {
        {"factory beside a factory before a neighbour", Role::FRIGATEFACTORY, FACTORY,
         [&]
         {
             s_pUnexploredWell = AddNeighbour(east);
             pFactory = AddFinished(FACTORY, factoryAt);
         },
         Expect::Factory},
        {"factory toward an unexplored planet when there is no factory", Role::FRIGATEFACTORY, FACTORY,
         [&] { s_pUnexploredWell = AddNeighbour(north); }, Expect::TowardNorth},
        {"factory beside any module at last", Role::CAPITALSHIPFACTORY, FACTORY,
         [&] { pGun = AddFinished(GUN, gunAt); }, Expect::Gun},
        {"port toward a friendly planet before an unexplored one", Role::TRADEPORT, TRADE_PORT,
         [&]
         {
             s_pUnexploredWell = AddNeighbour(east);
             s_pFriendlyWell = AddNeighbour(north);
         },
         Expect::TowardNorth},
        {"refinery never beside a module", Role::REFINERY, REFINERY,
         [&] { pFactory = AddFinished(FACTORY, factoryAt); }, Expect::Ring},
        {"mine toward an unexplored planet before beside a defence", Role::SPACEMINE, MINE,
         [&]
         {
             pGun = AddFinished(GUN, gunAt);
             s_pUnexploredWell = AddNeighbour(east);
         },
         Expect::TowardEast},
        {"mine toward a threat first", Role::SPACEMINE, MINE,
         [&]
         {
             // The unexplored well comes first, but only the threatened one qualifies.
             s_pUnexploredWell = AddNeighbour(north);
             s_ThreatenedWells = {m_pPlanet, AddNeighbour(east)};
         },
         Expect::TowardEast},
        {"mine beside a defence", Role::SPACEMINE, MINE,
         [&]
         {
             pFactory = AddFinished(FACTORY, factoryAt);
             pGun = AddFinished(GUN, gunAt);
         },
         Expect::Gun},
        {"jump blocker toward a neighbour before beside a module", Role::JUMPBLOCKER, FACTORY,
         [&]
         {
             pFactory = AddFinished(FACTORY, factoryAt);
             s_pFriendlyWell = AddNeighbour(north);
         },
         Expect::TowardNorth},
        {"jump blocker beside any module without a neighbour", Role::JUMPBLOCKER, FACTORY,
         [&] { pFactory = AddFinished(FACTORY, factoryAt); }, Expect::Factory},
        {"weapon defence beside the first factory that no defence covers", Role::WEAPONDEFENSE, GUN,
         [&]
         {
             AddFinished(FREE_SLOT, gunAt);
             pFactory = AddFinished(FACTORY, factoryAt);
         },
         Expect::Factory},
        {"a culture centre beside a weapon defence", Role::CULTURE, FREE_SLOT,
         [&]
         {
             pFactory = AddFinished(FACTORY, factoryAt);
             pGun = AddFinished(GUN, gunAt);
         },
         Expect::Gun},
        {"a culture centre in the ring with nothing near", Role::CULTURE, FREE_SLOT, [] {}, Expect::Ring},
    };
    const float jumpAngle = g_GameplayConstantsSystem.GetJumpAngle();
    ASSERT_GT(jumpAngle, 0.0f);
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        TearDown();
        SetUp();
        pFactory = nullptr;
        pGun = nullptr;
        testCase.arrange();
        m_Galaxy.FlushCreatedEntities();
        RandomStream stream;
        stream.Seed(11);
        const GalaxyPosition spot = Preferred(testCase.role, testCase.type, stream);
        const Vector3 offset = GalaxyPosition::Difference(GalaxyPosition(), spot);
        switch (testCase.expected)
        {
            case Expect::Factory:
                ASSERT_NE(pFactory, nullptr);
                EXPECT_LT(GalaxyPosition::Difference(ISpatial::GetEntityPosition(pFactory), spot).GetLength(), 0.01f);
                break;
            case Expect::Gun:
                ASSERT_NE(pGun, nullptr);
                EXPECT_LT(GalaxyPosition::Difference(ISpatial::GetEntityPosition(pGun), spot).GetLength(), 0.01f);
                break;
            case Expect::TowardEast:
            case Expect::TowardNorth:
            {
                // At the far distance, in the plane, turned at most the jump angle off the lane.
                const Vector3 lane = testCase.expected == Expect::TowardEast ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
                EXPECT_NEAR(offset.GetLength(), FAR_DISTANCE, 0.5f);
                EXPECT_NEAR(offset.y, 0.0f, 0.01f);
                EXPECT_GE(Vector3::GetDot(offset.GetNormalized(), lane), Math::Cos(jumpAngle) - 1e-4f);
                break;
            }
            case Expect::Ring:
                EXPECT_GE(offset.GetLength(), NEAR_DISTANCE - 0.5f);
                EXPECT_LE(offset.GetLength(), FAR_DISTANCE + 0.5f);
                if (pFactory != nullptr)
                {
                    EXPECT_GT(GalaxyPosition::Difference(ISpatial::GetEntityPosition(pFactory), spot).GetLength(),
                              1.0f);
                }
                break;
        }
    }
}

// A factory placed by the position choice stands near the factory already there, not anywhere in
// the ring, and on a free spot of its ring.
TEST_F(ModulePositionTest, AChosenFactoryPositionIsFreeAndNearTheFactoryThere)
{
    const Vector3 factoryAt(2500.0f, 0.0f, 0.0f);
    Entity* const pFactory = AddFinished(FACTORY, factoryAt);
    ASSERT_NE(pFactory, nullptr);
    m_Galaxy.FlushCreatedEntities();
    RandomStream stream;
    stream.Seed(5);
    for (int i = 0; i < 6; ++i)
    {
        GalaxyPosition position;
        ASSERT_TRUE(BuildPlanetModulesAI::ChooseModulePosition(m_pPlanet, EntityDefName(FACTORY), stream, position));
        EXPECT_TRUE(Modules().IsSpaceAvailable(EntityDefName(FACTORY), position));
        // The search steps 100 to 400 from it, a quarter further each try, and this ring has room.
        EXPECT_LT(GalaxyPosition::Difference(ISpatial::GetEntityPosition(pFactory), position).GetLength(), 1500.0f);
        ASSERT_NE(Modules().AddModule(position, nullptr, EntityDefName(FACTORY), true, false), nullptr);
    }
}

// An attack fleet gathering at player 0's planet, with the target 20,000 to the east.
class StagingGuardTest : public PlanetModulesTest
{
protected:
    void SetUp() override
    {
        PlanetModulesTest::SetUp();
        SetPlanetOwner(0);
        m_pTarget = m_Galaxy.CreateEntity(EntityDefName(L"TestPlanet"));
        GalaxyBasis basis;
        basis.position = GalaxyPosition() + Vector3(20000.0f, 0.0f, 0.0f);
        PlanetContext::SetBasis(*m_pTarget, basis);
        m_Galaxy.FlushCreatedEntities();
    }

    // A finished module (a forced build stands finished).
    Entity* Add(const wchar_t* type, const Vector3& at)
    {
        Entity* const pModule = Modules().AddModule(GalaxyPosition() + at, nullptr, EntityDefName(type), true, false);
        EXPECT_NE(pModule, nullptr);
        m_Galaxy.FlushCreatedEntities();
        if (pModule != nullptr)
        {
            EXPECT_TRUE(pModule->GetIBuildOverTimePtr()->IsConstructionFinished());
        }
        return pModule;
    }

    Entity* m_pTarget = nullptr;
};

// Without star bases of its own there, the fleet waits beside the weapon defence nearest the
// target, not beside a nearer module of another kind; a planet without weapon defences gives none.
TEST_F(StagingGuardTest, TheFleetGathersBesideTheWeaponDefenceNearestTheTarget)
{
    Add(FACTORY, Vector3(3000.0f, 0.0f, 0.0f));
    EXPECT_EQ(Mission_AttackPlanet::FindStagingGuard(m_pPlanet, nullptr, m_pTarget), nullptr);

    Entity* const pFarGun = Add(GUN, Vector3(-2500.0f, 0.0f, 0.0f));
    EXPECT_EQ(Mission_AttackPlanet::FindStagingGuard(m_pPlanet, nullptr, m_pTarget), pFarGun);
    Entity* const pNearestGun = Add(GUN, Vector3(0.0f, 0.0f, 2500.0f));

    EXPECT_EQ(Mission_AttackPlanet::FindStagingGuard(m_pPlanet, nullptr, m_pTarget), pNearestGun);
    // The player's star bases there come first; an empty list of them leaves the defences.
    const EntityList none;
    EXPECT_EQ(Mission_AttackPlanet::FindStagingGuard(m_pPlanet, &none, m_pTarget), pNearestGun);
}

} // namespace
} // namespace Yarv
