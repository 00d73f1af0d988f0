#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormation.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

class ShipLaunchTest : public Testing::MovementTest
{
protected:
    // A finished frigate factory of player 0 beside a planet of player 0.
    void SetUp() override
    {
        Testing::MovementTest::SetUp();
        m_pPlanet = CreateWell(L"Planet_Barren", Vector3());
        m_pPlanet->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
        m_pFactory = m_pPlanet->GetIPlanetPtr()->modules.AddModule(
            ISpatial::GetEntityPosition(m_pPlanet) + Vector3(3000.0f, 0.0f, 0.0f), nullptr,
            EntityDefName(L"PlanetModule_Halden_FrigateFactory"), true, true);
        GetGalaxy().FlushCreatedEntities();
    }

    Entity* Launch(const wchar_t* type, bool isPlacedInFormation)
    {
        Entity* const pShip =
            m_pPlanet->GetIShipBuilderPtr()->LaunchShip(EntityDefName(type), 0, m_pFactory, isPlacedInFormation);
        GetGalaxy().FlushCreatedEntities();
        return pShip;
    }

    Entity* m_pPlanet = nullptr;
    Entity* m_pFactory = nullptr;
};

// With no rally point and no fleet to join, a ship leaving a factory forms a formation that the
// factory leads; the next one joins it, and every ship of it is sent to its slot, which becomes
// where it returns to. A ship placed in its formation stands in its slot at once.
TEST_F(ShipLaunchTest, ShipsFromAFactoryGatherInTheFormationTheFactoryLeads)
{
    ASSERT_NE(m_pFactory, nullptr);
    Entity* const pFirst = Launch(L"Frigate_Halden_Light", false);
    ASSERT_NE(pFirst, nullptr);
    Entity* const pFormation = IFormationMember::GetEntityFormation(pFirst);
    ASSERT_NE(pFormation, nullptr);
    EXPECT_EQ(pFormation->GetIFormationPtr()->GetLeader(), m_pFactory);
    EXPECT_EQ(IFleetMember::GetEntityFleet(pFirst), nullptr);

    Entity* const pSecond = Launch(L"Frigate_Halden_Light", false);
    EXPECT_EQ(IFormationMember::GetEntityFormation(pSecond), pFormation);
    EXPECT_EQ(pFormation->GetIFormationPtr()->GetShips().Size(), 3);
    for (Entity* pShip : {pFirst, pSecond})
    {
        EXPECT_EQ(OrderTypes(pShip), std::vector<OrderType::Enum>{OrderType::MOVEARBITRARY});
        const IOrder& order = *pShip->GetIOrderPtr();
        EXPECT_EQ(order.GetPreAutoActionTarget(), m_pFactory);
        EXPECT_EQ(order.GetPreAutoActionOffset().offset, pShip->GetIFormationMemberPtr()->GetOffset());
    }
    EXPECT_NE(pFirst->GetIFormationMemberPtr()->GetOffset(), pSecond->GetIFormationMemberPtr()->GetOffset());

    Entity* const pPlaced = Launch(L"Frigate_Halden_Light", true);
    EXPECT_EQ(IFormationMember::GetEntityFormation(pPlaced), pFormation);
    EXPECT_LT(GalaxyPosition::Difference(ISpatial::GetEntityPosition(pPlaced),
                                         pPlaced->GetIFormationMemberPtr()->GetSlotPosition())
                  .GetLength(),
              0.01f);
}

// A rally point sends the new ship out of the factory's formation towards it, and the place beside
// the target is where it idles: at the offset given, or at reach on the side it comes from.
TEST_F(ShipLaunchTest, ARallyPointSendsTheShipOutAndAnchorsItThere)
{
    Entity* const pElsewhere = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
    Connect(m_pPlanet, pElsewhere);
    IShipBuilder& builder = *m_pPlanet->GetIShipBuilderPtr();

    builder.SetRallyTargetWithOffset(0, pElsewhere, Vector3(0.0f, 0.0f, 4000.0f));
    Entity* const pOffset = Launch(L"Frigate_Halden_Light", false);
    EXPECT_EQ(IFormationMember::GetEntityFormation(pOffset), nullptr);
    EXPECT_EQ(OrderTypes(pOffset), std::vector<OrderType::Enum>{OrderType::MOVEARBITRARY});
    EXPECT_EQ(pOffset->GetIOrderPtr()->GetPreAutoActionTarget(), pElsewhere);
    EXPECT_EQ(pOffset->GetIOrderPtr()->GetPreAutoActionOffset().offset, Vector3(0.0f, 0.0f, 4000.0f));

    builder.SetRallyTarget(0, pElsewhere);
    Entity* const pReach = Launch(L"Frigate_Halden_Light", false);
    EXPECT_EQ(OrderTypes(pReach), std::vector<OrderType::Enum>{OrderType::MOVETOLERANCE});
    EXPECT_EQ(pReach->GetIOrderPtr()->GetPreAutoActionTarget(), pElsewhere);
    const Vector3 side = pReach->GetIOrderPtr()->GetPreAutoActionOffset().offset;
    EXPECT_LT(side.x, 0.0f) << "on the side the ship comes from";
    EXPECT_NEAR(side.GetLength(), IMove::GetReachDistance(pReach, pElsewhere), 0.1f);
}

// Colonising a planet with notice starts its new owner off with a module constructor launched
// there; a colonisation without notice launches nothing.
TEST_F(ShipLaunchTest, AColonisedPlanetStartsItsOwnerOffWithAModuleConstructor)
{
    auto countConstructorsAt = [this](const Entity* pWell)
    {
        int count = 0;
        const EntityList& frigates = GetGalaxy().GetEntityListOfType(EntityType::Frigate);
        for (auto it = frigates.Begin(); it != frigates.End(); ++it)
        {
            count += IModuleConstructor::IsEntityModuleConstructor(*it) && IChild::GetEntityOrbitBody(*it) == pWell &&
                             IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 0
                         ? 1
                         : 0;
        }
        return count;
    };
    Entity* const pNotified = CreateWell(L"Planet_Barren", Vector3(100000.0f, 0.0f, 0.0f));
    Entity* const pQuiet = CreateWell(L"Planet_Barren", Vector3(200000.0f, 0.0f, 0.0f));
    pNotified->GetIPlanetPtr()->StartColonizing(0, 1.0f, true, true);
    pQuiet->GetIPlanetPtr()->StartColonizing(0, 1.0f, true, false);
    GetGalaxy().FlushCreatedEntities();
    ASSERT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pNotified), 0);
    ASSERT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pQuiet), 0);
    EXPECT_EQ(countConstructorsAt(pNotified), 1);
    EXPECT_EQ(countConstructorsAt(pQuiet), 0);
}

} // namespace
} // namespace Yarv
