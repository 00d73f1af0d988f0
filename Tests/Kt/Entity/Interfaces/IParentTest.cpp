/*
 * Checks the tree that entities form through IChild and IParent. Attaching a child to a parent
 * files it in the parent's lists by kind and in the views each player has of that gravity well;
 * detaching or releasing it takes it out again. The tests build small trees from stars, planets
 * and owned ships, change a link, then read both sides back: the parent's lists and the child's
 * parent or ancestors. List comparisons cover order as well as content, so the order of the
 * SetParent calls matters.
 */
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using EntityTreeTest = Testing::GravityWellTest;

TEST_F(EntityTreeTest, ChildrenAreSortedIntoTheListsOfTheirKind)
{
    Entity* pStar = CreateStar();
    Entity* pPlanet = m_Galaxy.CreateEntity(EntityDefName(L"TestPlanet"));
    Entity* pShip = CreateOwned(L"TestCapitalShip", 0);
    Entity* pFrigate = CreateOwned(L"TestFrigate", 1);
    Entity* pStarBase = CreateOwned(L"TestStarBase", 0);
    for (Entity* pChild : {pPlanet, pShip, pFrigate, pStarBase})
    {
        // The lists keep the order in which children were attached, so the order of this loop is
        // the one expected below.
        pChild->GetIChildPtr()->SetParent(pStar);
    }
    const IParent& parent = *pStar->GetIParentPtr();
    EXPECT_EQ(Items(parent.GetChildren()), (std::vector<Entity*>{pPlanet, pShip, pFrigate, pStarBase}));
    EXPECT_EQ(Items(parent.GetPlanets()), (std::vector<Entity*>{pPlanet}));
    EXPECT_EQ(Items(parent.GetCapitalShips()), (std::vector<Entity*>{pShip}));
    EXPECT_EQ(Items(parent.GetStarBases()), (std::vector<Entity*>{pStarBase}));
    EXPECT_EQ(Items(parent.GetCapitalShipsAndFrigatesAndStarBases()),
              (std::vector<Entity*>{pShip, pFrigate, pStarBase}));
    // Star bases and frigates count as sensor ships along with the capital ship; the planet does
    // not.
    EXPECT_EQ(Items(parent.GetSensorShips()), (std::vector<Entity*>{pShip, pFrigate, pStarBase}));
    EXPECT_EQ(parent.GetPlanetModules().Size(), 0);

    // The well's views hear of every child: player 0 now counts its star base here.
    EXPECT_EQ(Items(pStar->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->GetOwnedStarBases()),
              (std::vector<Entity*>{pStarBase}));

    // Setting the same parent again changes nothing, not even the order.
    pShip->GetIChildPtr()->SetParent(pStar);
    EXPECT_EQ(Items(parent.GetChildren()), (std::vector<Entity*>{pPlanet, pShip, pFrigate, pStarBase}));

    // Leaving takes the child out of every list and out of the views.
    pStarBase->GetIChildPtr()->ApplyParentChange(IChild::PARENT_CHANGE_DETACH);
    EXPECT_EQ(pStarBase->GetIChildPtr()->GetParent(), nullptr);
    EXPECT_EQ(parent.GetStarBases().Size(), 0);
    EXPECT_EQ(Items(parent.GetSensorShips()), (std::vector<Entity*>{pShip, pFrigate}));
    EXPECT_EQ(pStar->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->GetOwnedStarBases().Size(), 0);
}

// Star, planet and ship form a chain, so a lookup from the ship passes the planet before it
// reaches the star.
TEST_F(EntityTreeTest, AncestorsAreFoundUpTheTree)
{
    Entity* pStar = CreateStar();
    Entity* pPlanet = m_Galaxy.CreateEntity(EntityDefName(L"TestPlanet"));
    Entity* pShip = CreateOwned(L"TestCapitalShip", 0);
    pPlanet->GetIChildPtr()->SetParent(pStar);
    pShip->GetIChildPtr()->SetParent(pPlanet);
    const IChild& ship = *pShip->GetIChildPtr();
    // The star is an orbit body too, but the nearest one wins.
    EXPECT_EQ(ship.GetOrbitBody(), pPlanet);
    EXPECT_EQ(ship.GetPlanet(), pPlanet);
    EXPECT_EQ(ship.GetStar(), pStar);
    EXPECT_EQ(pPlanet->GetIChildPtr()->GetOrbitBody(), pPlanet);
    // GetOrbitBody counts the planet itself, while FindAncestor with false starts at its parent:
    // no planet lies above it, and the next orbit body up is the star.
    EXPECT_EQ(pPlanet->GetIChildPtr()->FindAncestor(IChild::AncestorKind::Planet, false), nullptr);
    EXPECT_EQ(pPlanet->GetIChildPtr()->FindAncestor(IChild::AncestorKind::OrbitBody, false), pStar);
    EXPECT_EQ(IChild::GetEntityOrbitBody(nullptr), nullptr);
    EXPECT_EQ(IChild::GetEntityStar(pShip), pStar);

    // Outside the wells a star has its planets only; every descendant below them.
    EntityList outside;
    pStar->GetIParentPtr()->CollectDescendantsOutsideWells(outside, true);
    EXPECT_EQ(outside.Size(), 0);
    EntityList all;
    pStar->GetIParentPtr()->CollectDescendants(all, true);
    // The planet comes before the ship that hangs below it.
    EXPECT_EQ(Items(all), (std::vector<Entity*>{pPlanet, pShip}));
}

TEST_F(EntityTreeTest, AReleasedChildLeavesItsParentAndAParentLetsGoOfItsChildren)
{
    Entity* pStar = CreateStar();
    Entity* pShip = CreateOwned(L"TestCapitalShip", 0);
    Entity* pOther = CreateOwned(L"TestCapitalShip", 1);
    m_Galaxy.FlushCreatedEntities();
    pShip->GetIChildPtr()->SetParent(pStar);
    pOther->GetIChildPtr()->SetParent(pStar);
    m_Galaxy.ReleaseEntity(pShip);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(Items(pStar->GetIParentPtr()->GetChildren()), (std::vector<Entity*>{pOther}));
    m_Galaxy.ReleaseEntity(pStar);
    m_Galaxy.FlushReleasedEntities();
    // pOther outlives the star, so its parent pointer has to be cleared by the release or it would
    // go on naming a released entity.
    EXPECT_EQ(pOther->GetIChildPtr()->GetParent(), nullptr);
}

} // namespace
} // namespace Yarv
