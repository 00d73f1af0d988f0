#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/ChangeSquadRequestCommand.h"
#include "Kt/Command/Types/ChangeStarBaseUpgradeQueueCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// The constructor deploys at once; the star base (15 s at a neutral star) is done before the
// upgrades are bought, the two upgrades (7.5 s each, one after the other) before the raiders come.
constexpr int DEPLOY_TICK = 2;
constexpr int UPGRADE_TICK = 1700;
constexpr int SAVE_TICK = 2000;
constexpr int ATTACK_TICK = 3500;
constexpr int GAME_TICKS = 5500;

Entity& GetFirstStar(Game& game)
{
    return **game.GetGalaxy().GetEntityListOfType(EntityType::Star).Begin();
}

Entity* GetStarBase(Game& game)
{
    const EntityList& starBases = game.GetGalaxy().GetEntityListOfType(EntityType::StarBase);
    return starBases.Size() > 0 ? *starBases.Begin() : nullptr;
}

void DeployStarBase(Game& game)
{
    Entity& star = GetFirstStar(game);
    Harness::PrepareWellForBattle(game, star);
    IPlayer& owner = *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
    owner.AddResource(ResourceType::Credits, 5000.0f, ResourceChangeContext::GainedFromQuest);
    owner.AddResource(ResourceType::Metal, 2000.0f, ResourceChangeContext::GainedFromQuest);
    owner.AddResource(ResourceType::Crystal, 2000.0f, ResourceChangeContext::GainedFromQuest);
    Entity* pConstructor = Harness::PlaceShip(game, star, L"Frigate_Halden_Constructor", 0,
                                              Vector3(0.0f, 0.0f, 20000.0f), Vector3(1.0f, 0.0f, 0.0f));
    game.GetGalaxy().FlushCreatedEntities();
    Entity* pAbility =
        pConstructor->GetIAbilityContainerPtr()->FindAbility(EntityDefName(L"Ability_Halden_DeployStarBase"));
    ASSERT_NE(pAbility, nullptr);
    pAbility->GetIAbilityPtr()->UseAbility();
}

void QueueUpgrade(Game& game, int upgradeIndex)
{
    Entity* pStarBase = GetStarBase(game);
    ASSERT_NE(pStarBase, nullptr);
    ChangeStarBaseUpgradeQueueCommand command;
    command.upgradeEntityID = pStarBase->GetIStarBasePtr()->GetUpgrade(upgradeIndex)->GetEntityID();
    command.isIncrease = true;
    game.GetCommandSystem().SendCommand(command);
}

// The star base rides its star's turn: the raiders come out beside where it stands now.
void LaunchRaid(Game& game)
{
    Entity& star = GetFirstStar(game);
    const Vector3 here =
        GalaxyPosition::Difference(ISpatial::GetEntityPosition(&star), ISpatial::GetEntityPosition(GetStarBase(game)));
    const Vector3 west(-1.0f, 0.0f, 0.0f);
    Harness::PlaceShip(game, star, L"Frigate_Sorr_Light", 1, here + Vector3(1200.0f, 0.0f, 0.0f), west);
    Harness::PlaceShip(game, star, L"Frigate_Sorr_Scout", 1, here + Vector3(1200.0f, 0.0f, 300.0f), west);
}

struct StarBaseOutcome
{
    bool isStarBaseAlive = false;
    bool isFinished = false;
    int armorStage = 0;
    int weaponStage = 0;
    float maxHull = 0.0f;
    float damageMultiplier = 0.0f;
    int livingRaiders = 0;
    float raiderHullLost = 0.0f;
};

StarBaseOutcome InspectStarBase(Game& game)
{
    StarBaseOutcome outcome;
    Entity* pStarBase = GetStarBase(game);
    if (pStarBase != nullptr)
    {
        const IStarBase& starBase = *pStarBase->GetIStarBasePtr();
        outcome.isStarBaseAlive = !IDamage::IsEntityDead(pStarBase);
        outcome.isFinished = pStarBase->GetIBuildOverTimePtr()->IsConstructionFinished();
        outcome.armorStage = starBase.GetUpgrade(0)->GetIStarBaseUpgradePtr()->GetCurrentStage();
        outcome.weaponStage = starBase.GetUpgrade(2)->GetIStarBaseUpgradePtr()->GetCurrentStage();
        outcome.maxHull = pStarBase->GetIDamagePtr()->GetMaxHullPoints();
        outcome.damageMultiplier = pStarBase->GetIWeaponOwnerPtr()->GetDamageMultiplier();
    }
    const EntityList& frigates = game.GetGalaxy().GetEntityListOfType(EntityType::Frigate);
    for (auto it = frigates.Begin(); it != frigates.End(); ++it)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) != 1)
        {
            continue;
        }
        const IDamage& damage = *(*it)->GetIDamagePtr();
        outcome.livingRaiders += IDamage::IsEntityDead(*it) ? 0 : 1;
        outcome.raiderHullLost += damage.GetMaxHullPoints() - damage.GetCurrentHullPoints();
    }
    return outcome;
}

// A Halden constructor deploys a star base at a star; it builds over time, then a command of its
// owner buys the armour and weapon upgrades, which build one after the other and raise its hull and
// its guns. A Sorr raid arrives and the star base fights it off by itself. Two runs agree on every
// tick, and so does a run continued from a save taken while the upgrades were building.
TEST(StarBaseGameTest, ConstructorDeploysAStarBaseThatUpgradesAndDefendsItselfAlikeInEveryRunAndAcrossASave)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Shipped};
    options.localPlayerIndex = 0;
    options.isCommanding = false;
    options.script = [](Game& game, int tick)
    {
        if (tick == DEPLOY_TICK)
        {
            DeployStarBase(game);
        }
        else if (tick == UPGRADE_TICK)
        {
            QueueUpgrade(game, 0);
            QueueUpgrade(game, 2);
        }
        else if (tick == ATTACK_TICK)
        {
            LaunchRaid(game);
        }
    };
    StarBaseOutcome outcome;
    options.inspectAtEnd = [&outcome](Game& game) { outcome = InspectStarBase(game); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(GAME_TICKS, SAVE_TICK, L"StarBaseGame");
    const StarBaseOutcome firstOutcome = outcome;
    EXPECT_TRUE(firstOutcome.isStarBaseAlive);
    EXPECT_TRUE(firstOutcome.isFinished);
    EXPECT_EQ(firstOutcome.armorStage, 1);
    EXPECT_EQ(firstOutcome.weaponStage, 1);
    // Stage 1 of the Halden armour: 6000 hull, with 500 of the logistics; the weapons: 25 % more damage.
    EXPECT_FLOAT_EQ(firstOutcome.maxHull, 6500.0f);
    EXPECT_FLOAT_EQ(firstOutcome.damageMultiplier, 1.25f);
    EXPECT_GT(firstOutcome.raiderHullLost, 0.0f);

    const CheckSums second = harness.RunNewGame(GAME_TICKS);
    ASSERT_EQ(Determinism::FirstDifference(first, second), -1);

    const CheckSums continued = harness.ContinueSavedGame(L"StarBaseGame", GAME_TICKS);
    ASSERT_EQ(continued.size(), first.size() - SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[SAVE_TICK + i]) << "tick " << SAVE_TICK + i;
    }
    EXPECT_EQ(outcome.armorStage, firstOutcome.armorStage);
    EXPECT_EQ(outcome.livingRaiders, firstOutcome.livingRaiders);
}

// The logistics upgrade gives a star base a hangar: once its first stage is built its owner asks
// for a squad of interceptors, which the star base builds, and when raiders come its fighters leave
// the hangar to meet them. Before the stage is built the star base has no room for a squad.
constexpr int HANGAR_REQUEST_TICK = 2800;

TEST(StarBaseGameTest, AStarBaseWithAHangarUpgradeBuildsSquadsAndLaunchesThemAtRaiders)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Shipped};
    options.localPlayerIndex = 0;
    options.isCommanding = false;
    int squadsBeforeRaid = -1;
    int commandPointsBeforeRaid = -1;
    bool isFighterOut = false;
    CanAddSquadRequest::Enum requestBeforeHangar = CanAddSquadRequest::CanAdd;
    options.script = [&](Game& game, int tick)
    {
        if (tick == DEPLOY_TICK)
        {
            DeployStarBase(game);
        }
        else if (tick == UPGRADE_TICK)
        {
            requestBeforeHangar = GetStarBase(game)->GetISquadOwnerPtr()->GetCanAddSquadRequest(
                0, false, UISimulationContext::Simulation);
            QueueUpgrade(game, 3);
        }
        else if (tick == HANGAR_REQUEST_TICK)
        {
            ChangeSquadRequestCommand request;
            request.squadOwnerIDs.PushBack(GetStarBase(game)->GetEntityID());
            request.squadTypeIndex = 0;
            request.delta = 1;
            game.GetCommandSystem().SendCommand(request);
        }
        else if (tick == ATTACK_TICK)
        {
            const ISquadOwner& hangar = *GetStarBase(game)->GetISquadOwnerPtr();
            std::vector<Entity*> squads;
            hangar.GetSquads(-1, squads);
            squadsBeforeRaid = static_cast<int>(squads.size());
            commandPointsBeforeRaid = hangar.GetCommandPoints();
            LaunchRaid(game);
        }
        else if (tick > ATTACK_TICK && GetStarBase(game) != nullptr)
        {
            std::vector<Entity*> squads;
            GetStarBase(game)->GetISquadOwnerPtr()->GetSquads(-1, squads);
            for (const Entity* pSquad : squads)
            {
                const EntityList& fighters = pSquad->GetISquadPtr()->GetFighters();
                for (EntityList::ConstIterator i = fighters.Begin(); i != fighters.End(); ++i)
                {
                    isFighterOut = isFighterOut || !(*i)->GetIFighterPtr()->IsDocked();
                }
            }
        }
    };
    Harness harness(options);
    const CheckSums first = harness.RunNewGame(GAME_TICKS);
    EXPECT_EQ(requestBeforeHangar, CanAddSquadRequest::NotEnoughCommandPoints);
    EXPECT_EQ(commandPointsBeforeRaid, 1);
    EXPECT_EQ(squadsBeforeRaid, 1);
    EXPECT_TRUE(isFighterOut);
    EXPECT_EQ(Determinism::FirstDifference(first, harness.RunNewGame(GAME_TICKS)), -1);
}

// An ability answers for its owner first: while the star base it belongs to is still building, the
// answer is that the owner is not built, whether costs are asked about or not and before the
// ability's own lack of a level; once the star base is finished the unlearnt ability answers that
// it has no level, and once learnt that it may be used.
TEST(StarBaseGameTest, AnAbilityOfAStarBaseStillBuildingAnswersThatItsOwnerIsNotBuiltFirst)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Shipped};
    options.localPlayerIndex = 0;
    options.isCommanding = false;
    std::vector<CanUseAbilityStatus::Enum> building;
    std::vector<CanUseAbilityStatus::Enum> built;
    options.script = [&](Game& game, int tick)
    {
        if (tick == DEPLOY_TICK)
        {
            DeployStarBase(game);
            return;
        }
        Entity* pStarBase = GetStarBase(game);
        if (pStarBase == nullptr || (tick != DEPLOY_TICK + 10 && tick != UPGRADE_TICK))
        {
            return;
        }
        Galaxy& galaxy = game.GetGalaxy();
        // Unlearnt: the minefield's levels are bought.
        Entity* pAbility = galaxy.CreateEntity(EntityDefName(L"Ability_Halden_MineField"));
        galaxy.FlushCreatedEntities();
        IAbility& ability = *pAbility->GetIAbilityPtr();
        ability.SetOwner(pStarBase);
        std::vector<CanUseAbilityStatus::Enum>& statuses = tick == UPGRADE_TICK ? built : building;
        EXPECT_EQ(pStarBase->GetIBuildOverTimePtr()->IsConstructionFinished(), tick == UPGRADE_TICK);
        for (const bool isCostSkipped : {false, true})
        {
            statuses.push_back(ability.GetCanUseAbilityStatus(isCostSkipped, false, UISimulationContext::Simulation));
        }
        ability.IncreaseLevel();
        statuses.push_back(ability.GetCanUseAbilityStatus(true, false, UISimulationContext::Simulation));
        ability.SetOwner(nullptr);
        galaxy.ReleaseEntity(pAbility);
    };
    Harness harness(options);
    harness.RunNewGame(UPGRADE_TICK + 2);
    using S = CanUseAbilityStatus::Enum;
    EXPECT_EQ(building, (std::vector<S>{S::OWNERNOTBUILT, S::OWNERNOTBUILT, S::OWNERNOTBUILT}));
    EXPECT_EQ(built, (std::vector<S>{S::INVALIDLEVEL, S::INVALIDLEVEL, S::CANUSE}));
}

} // namespace
} // namespace Yarv
