#include "Kt/Core/Selection.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using PlayerOwnershipTest = Testing::GravityWellTest;

TEST_F(PlayerOwnershipTest, OwnersAreFoundThroughTheEntitysGalaxy)
{
    Entity* pShip = CreateOwned(L"TestCapitalShip", 1);
    Entity* pStar = CreateStar();
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pShip), 1);
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pStar), -1);
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(nullptr), -1);
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwner(pShip), Players().GetAnyPlayer(1));
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwner(pStar), nullptr);
    EXPECT_EQ(pShip->GetIPlayerOwnedPtr()->GetPlayerInGalaxy(m_OtherGalaxy), nullptr);

    Players().SetActivePlayerIndex(1);
    EXPECT_TRUE(IPlayerOwned::IsEntityOwnedByActivePlayer(pShip));
    EXPECT_EQ(IPlayerOwned::GetEntityVisiblePlayerOwnerIndex(pShip), 1);
    Players().SetActivePlayerIndex(-1);
    EXPECT_FALSE(IPlayerOwned::IsEntityOwnedByActivePlayer(pShip));
    EXPECT_EQ(IPlayerOwned::GetEntityVisiblePlayerOwnerIndex(pShip), -1);
}

// A star base whose building has not begun is nobody's target; a built one is its owner's and the
// other players' target, and a change of owner sorts it again in every view.
TEST_F(PlayerOwnershipTest, AChangeOfOwnerResortsTheWellsViews)
{
    Entity* pStar = CreateStar();
    const IOrbitBody& well = *pStar->GetIOrbitBodyPtr();
    Entity* pMarker = CreateOwned(L"TestStarBase", 0);
    pMarker->GetIChildPtr()->SetParent(pStar);
    EXPECT_EQ(well.GetPlayerOrbitBodyInfo(1)->GetAttackableEnemyChildren().Size(), 0);
    pMarker->GetIChildPtr()->SetParent(nullptr);

    Entity* pStarBase = CreateOwned(L"TestStarBase", 0);
    pStarBase->GetIBuildOverTimePtr()->FinishConstructionAtOnce(0);
    pStarBase->GetIChildPtr()->SetParent(pStar);
    EXPECT_EQ(well.GetPlayerOrbitBodyInfo(0)->GetOwnedStarBases().Size(), 1);
    EXPECT_EQ(Items(well.GetPlayerOrbitBodyInfo(1)->GetAttackableEnemyChildren()), (std::vector<Entity*>{pStarBase}));
    SetOwner(*pStarBase, 1);
    EXPECT_EQ(well.GetPlayerOrbitBodyInfo(0)->GetOwnedStarBases().Size(), 0);
    EXPECT_EQ(Items(well.GetPlayerOrbitBodyInfo(0)->GetAttackableEnemyChildren()), (std::vector<Entity*>{pStarBase}));
    EXPECT_EQ(Items(well.GetPlayerOrbitBodyInfo(1)->GetOwnedStarBases()), (std::vector<Entity*>{pStarBase}));
    EXPECT_EQ(well.GetPlayerOrbitBodyInfo(1)->GetAttackableEnemyChildren().Size(), 0);
}

class CountingSelectionListener : public Selection::Listener
{
public:
    void OnSelectionChanged() override { ++count; }
    int count = 0;
};

// What the action grid offers follows the owner: a change of owner of a selected entity tells the
// selection's listener, that of an entity outside the selection does not.
TEST_F(PlayerOwnershipTest, AChangeOfOwnerRefreshesTheSelectionThatHoldsTheEntity)
{
    Entity* const pSelected = CreateOwned(L"TestCapitalShip", 0);
    Entity* const pOther = CreateOwned(L"TestCapitalShip", 0);
    g_Selection.SelectOnly(pSelected);
    ASSERT_TRUE(g_Selection.IsSelected(pSelected));
    CountingSelectionListener listener;
    g_Selection.SetListener(&listener);

    SetOwner(*pOther, 1);
    EXPECT_EQ(listener.count, 0);
    SetOwner(*pSelected, 1);
    EXPECT_EQ(listener.count, 1);

    g_Selection.SetListener(nullptr);
    g_Selection.SelectOnly(nullptr);
    // The selection still remembers the entity as its last sub-selection; the fixture's entities go
    // without the game's release, so the selection lets go of it here, as a release would.
    g_Selection.OnEntityReleased(pSelected);
}

} // namespace
} // namespace Yarv
