#include "Engine/DataStructures/UISimulationContext.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Kt/Entity/Interfaces/CarrierGameFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::WithCarrier;

constexpr int MINEFIELD_SLOT = 1;

// Lays the carrier's minefield at level 0 once and returns the mines that came of it.
std::vector<Entity*> LayMinefield(Game& game, Entity& carrier)
{
    const EntityList& mines = game.GetGalaxy().GetEntityListOfType(EntityType::SpaceMine);
    const int before = mines.Size();
    const Entity* const pAbility = carrier.GetIAbilityContainerPtr()->GetAbility(MINEFIELD_SLOT);
    Determinism::Harness::ApplyAbilityBuff(carrier, *pAbility);
    game.GetGalaxy().FlushCreatedEntities();
    std::vector<Entity*> laid;
    int index = 0;
    for (auto it = mines.Begin(); it != mines.End(); ++it, ++index)
    {
        if (index >= before)
        {
            laid.push_back(*it);
        }
    }
    return laid;
}

// The Halden minefield lays three mines of 300 s life at the carrier's centre, in its well; they
// count for player 0, wait out their activation delay and give nothing back when scuttled. The
// star allows eight mines a player: the third casting lays two, a fourth none.
TEST(MineLayingTest, TheMinefieldLaysShortLivedMinesAtTheLayerUntilTheWellIsFull)
{
    WithCarrier(
        [](Game& game, Entity& carrier, ISquadOwner&)
        {
            Entity* const pStar = IChild::GetEntityOrbitBody(&carrier);
            const std::vector<Entity*> first = LayMinefield(game, carrier);
            ASSERT_EQ(first.size(), 3u);
            for (Entity* pMine : first)
            {
                EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pMine), 0);
                EXPECT_EQ(pMine->GetIChildPtr()->GetParent(), pStar);
                EXPECT_FLOAT_EQ(pMine->GetIDamagePtr()->GetExpiryTime(), 300.0f);
                EXPECT_FALSE(pMine->GetISpaceMinePtr()->IsActivated());
                EXPECT_LT(ISpatial::GetVectorBetween(&carrier, pMine).GetLength(), 1.0f);
                const Price refund = pMine->GetIScuttlePtr()->GetRefundValue();
                EXPECT_EQ(refund.credits + refund.metal + refund.crystal, 0.0f);
            }
            const PlayerStats& stats = IPlayerOwned::GetEntityPlayerOwner(&carrier)->GetIPlayerPtr()->GetPlayerStats();
            EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::AllMines), 3);
            EXPECT_EQ(LayMinefield(game, carrier).size(), 3u);
            EXPECT_EQ(LayMinefield(game, carrier).size(), 2u);
            EXPECT_EQ(LayMinefield(game, carrier).size(), 0u);
        });
}

// An ability acts through its owner: a squad with every fighter in the hangar cannot use one, nor
// can a mine still waiting out its activation delay; once active, the mine meets the next test (the
// well is full of its player's mines).
TEST(MineLayingTest, ADockedSquadAndAnInactiveMineCannotUseTheirAbilities)
{
    WithCarrier(
        [](Game& game, Entity& carrier, ISquadOwner& hangar)
        {
            Galaxy& galaxy = game.GetGalaxy();
            Entity* const pAbility = galaxy.CreateEntity(EntityDefName(L"Ability_Halden_MineField"));
            galaxy.FlushCreatedEntities();
            // Learnt at its first level, as the carriers that know it from the start have it.
            IAbility& ability = *pAbility->GetIAbilityPtr();
            ability.IncreaseLevel();
            auto status = [&ability]()
            { return ability.GetCanUseAbilityStatus(true, false, UISimulationContext::Simulation); };

            hangar.AddSquadRequest(0);
            hangar.Update(0.5f);
            Entity& squad = **hangar.GetAllSquads().Begin();
            Entity* const pFighter = hangar.CreateFighter(&squad);
            ASSERT_NE(pFighter, nullptr);
            ability.SetOwner(&squad);
            EXPECT_EQ(status(), CanUseAbilityStatus::ISSQUADNOTIN3DSPACE);
            pFighter->GetIFighterPtr()->SetDocked(false);
            squad.GetISquadPtr()->Update(0.5f);
            EXPECT_EQ(status(), CanUseAbilityStatus::CANUSE);

            std::vector<Entity*> mines;
            for (int casting = 0; casting < 3; ++casting)
            {
                const std::vector<Entity*> laid = LayMinefield(game, carrier);
                mines.insert(mines.end(), laid.begin(), laid.end());
            }
            ASSERT_EQ(mines.size(), 8u);
            ability.SetOwner(mines.front());
            EXPECT_EQ(status(), CanUseAbilityStatus::MINEISNOTACTIVATED);
            mines.front()->GetISpaceMinePtr()->UpdateActivation(6.0f);
            EXPECT_EQ(status(), CanUseAbilityStatus::MINELIMITREACHED);
            ability.SetOwner(&carrier);
            galaxy.ReleaseEntity(pAbility);
        });
}

// Six mines of the minefield leave the star room for two more of player 0's: of three interceptors
// out in space the first two become mines and die, the third stays a fighter of its squad; a fourth
// in the hangar is never converted.
TEST(MineLayingTest, ASquadTurnsItsLaunchedFightersIntoMinesUntilTheWellIsFull)
{
    WithCarrier(
        [](Game& game, Entity& carrier, ISquadOwner& hangar)
        {
            ASSERT_EQ(LayMinefield(game, carrier).size(), 3u);
            ASSERT_EQ(LayMinefield(game, carrier).size(), 3u);
            hangar.AddSquadRequest(0);
            hangar.Update(0.5f);
            Entity& squad = **hangar.GetAllSquads().Begin();
            Entity* const pDocked = hangar.CreateFighter(&squad);
            std::vector<Entity*> launched;
            for (int i = 0; i < 3; ++i)
            {
                launched.push_back(hangar.CreateFighter(&squad));
                ASSERT_NE(launched.back(), nullptr);
                launched.back()->GetIFighterPtr()->SetDocked(false);
            }
            squad.GetISquadPtr()->Update(0.5f);
            Galaxy& galaxy = game.GetGalaxy();
            galaxy.FlushCreatedEntities();
            const int minesBefore = galaxy.GetEntityListOfType(EntityType::SpaceMine).Size();

            BuffInstantAction action;
            action.buffInstantActionType = BuffInstantActionType::ConvertSquadMembersToMines;
            action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
            action.entityTypeToCreate = EntityDefName(L"SpaceMine_Halden");
            BuffInstantActionParams params;
            params.owner = &squad;
            params.firstSpawner = &squad;
            params.firstSpawnerPlayerOwner = IPlayerOwned::GetEntityPlayerOwner(&squad);
            action.Execute(params);
            galaxy.FlushCreatedEntities();

            EXPECT_EQ(galaxy.GetEntityListOfType(EntityType::SpaceMine).Size(), minesBefore + 2);
            EXPECT_TRUE(IDamage::IsEntityDead(launched[0]));
            EXPECT_TRUE(IDamage::IsEntityDead(launched[1]));
            EXPECT_FALSE(IDamage::IsEntityDead(launched[2]));
            EXPECT_FALSE(IDamage::IsEntityDead(pDocked));
            EXPECT_EQ(squad.GetISquadPtr()->GetFighters().Size(), 2);
        });
}

} // namespace
} // namespace Yarv
