#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// Both races' mines are armed within 6 s of being laid; the enemy comes a second later, and the
// save is taken while the mines close on it.
constexpr int MINE_INTRUDER_TICK = 700;
constexpr int MINE_SAVE_TICK = 760;
constexpr int MINE_GAME_TICKS = 2000;
constexpr int MINE_FIELD_SIZE = 3;
// Clear of the star's body, which pushes colliding ships out of it.
const Vector3 MINE_FIELD_PLACE(0.0f, 0.0f, 20000.0f);

// One race's field and the other race's unarmed constructor (600 hull, no shields) that meets it.
struct MineFieldCase
{
    const char* name;
    const wchar_t* layer;
    const wchar_t* mineField;
    int layerPlayer;
    const wchar_t* intruder;
    int intruderPlayer;
    // The damage of one strike, before the constructor's armour.
    float strike;
};

Entity& GetFirstStarOf(Game& game)
{
    return **game.GetGalaxy().GetEntityListOfType(EntityType::Star).Begin();
}

// The mine layer lays its field at level 0 and is taken away at once (unseen), so that only the
// mines stay to meet the intruder.
void LayFieldAndLeave(Game& game, const MineFieldCase& field)
{
    Entity& star = GetFirstStarOf(game);
    Harness::PrepareWellForBattle(game, star);
    Entity* pLayer =
        Harness::PlaceShip(game, star, field.layer, field.layerPlayer, MINE_FIELD_PLACE, Vector3(1.0f, 0.0f, 0.0f));
    const Entity* pField = pLayer->GetIAbilityContainerPtr()->FindAbility(EntityDefName(field.mineField));
    ASSERT_NE(pField, nullptr);
    Harness::ApplyAbilityBuff(*pLayer, *pField);
    pLayer->GetIDamagePtr()->Kill(false);
    game.GetGalaxy().FlushCreatedEntities();
}

struct MineStrikeOutcome
{
    int minesLeft = 0;
    int intruders = 0;
    float intruderHullLost = 0.0f;
};

MineStrikeOutcome InspectField(Game& game, int intruderPlayer)
{
    MineStrikeOutcome outcome;
    const EntityList& mines = game.GetGalaxy().GetEntityListOfType(EntityType::SpaceMine);
    for (auto it = mines.Begin(); it != mines.End(); ++it)
    {
        outcome.minesLeft += IDamage::IsEntityDead(*it) ? 0 : 1;
    }
    const EntityList& frigates = game.GetGalaxy().GetEntityListOfType(EntityType::Frigate);
    for (auto it = frigates.Begin(); it != frigates.End(); ++it)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == intruderPlayer && !IDamage::IsEntityDead(*it))
        {
            const IDamage& damage = *(*it)->GetIDamagePtr();
            ++outcome.intruders;
            outcome.intruderHullLost += damage.GetMaxHullPoints() - damage.GetCurrentHullPoints();
        }
    }
    return outcome;
}

// A field of three mines waits at a star. An unarmed constructor of the other race comes within the
// mines' reach once they are armed: a mine closes on it and strikes, the constructor loses hull, and
// the striking mine is spent (nothing else can end a mine here: the constructor has no guns and the
// mines live for minutes). Two runs agree on every tick, and so does one continued from a save
// taken while the mines close in.
TEST(MineStrikeGameTest, AnArmedMineStrikesAnEnemyInReachAndIsSpentAlikeInEveryRunAndAcrossASave)
{
    const MineFieldCase cases[] = {
        {"Halden field", L"Frigate_Halden_MineLayer", L"Ability_Halden_MineField", 0, L"Frigate_Sorr_Constructor", 1,
         320.0f},
        {"Sorr field", L"Frigate_Sorr_MineLayer", L"Ability_Sorr_MineField", 1, L"Frigate_Halden_Constructor", 0,
         260.0f},
    };
    for (const MineFieldCase& field : cases)
    {
        SCOPED_TRACE(field.name);
        Harness::Options options{4711, 0, Harness::GalaxyKind::Shipped};
        options.localPlayerIndex = 0;
        options.isCommanding = false;
        options.setUp = [&field](Game& game) { LayFieldAndLeave(game, field); };
        MineStrikeOutcome beforeIntruder;
        options.script = [&](Game& game, int tick)
        {
            if (tick != MINE_INTRUDER_TICK)
            {
                return;
            }
            beforeIntruder = InspectField(game, field.intruderPlayer);
            const EntityList& mines = game.GetGalaxy().GetEntityListOfType(EntityType::SpaceMine);
            for (auto it = mines.Begin(); it != mines.End(); ++it)
            {
                EXPECT_TRUE((*it)->GetISpaceMinePtr()->IsActivated());
            }
            Harness::PlaceShip(game, GetFirstStarOf(game), field.intruder, field.intruderPlayer,
                               MINE_FIELD_PLACE + Vector3(700.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f));
        };
        MineStrikeOutcome outcome;
        options.inspectAtEnd = [&](Game& game) { outcome = InspectField(game, field.intruderPlayer); };
        Harness harness(options);

        const CheckSums first = harness.RunNewGame(MINE_GAME_TICKS, MINE_SAVE_TICK, L"MineStrikeGame");
        const MineStrikeOutcome firstOutcome = outcome;
        EXPECT_EQ(beforeIntruder.minesLeft, MINE_FIELD_SIZE);
        EXPECT_EQ(beforeIntruder.intruders, 0);
        EXPECT_LT(firstOutcome.minesLeft, MINE_FIELD_SIZE) << "a mine that struck is spent";
        // The constructor lives through one strike and not through two.
        const int spent = MINE_FIELD_SIZE - firstOutcome.minesLeft;
        if (firstOutcome.intruders == 1)
        {
            EXPECT_EQ(spent, 1);
            EXPECT_GT(firstOutcome.intruderHullLost, 0.0f);
            EXPECT_LE(firstOutcome.intruderHullLost, field.strike);
        }
        else
        {
            EXPECT_GE(spent, 2);
        }

        const CheckSums second = harness.RunNewGame(MINE_GAME_TICKS);
        ASSERT_EQ(Determinism::FirstDifference(first, second), -1);

        const CheckSums continued = harness.ContinueSavedGame(L"MineStrikeGame", MINE_GAME_TICKS);
        ASSERT_EQ(continued.size(), first.size() - MINE_SAVE_TICK);
        for (size_t i = 0; i < continued.size(); ++i)
        {
            ASSERT_EQ(continued[i], first[MINE_SAVE_TICK + i]) << "tick " << MINE_SAVE_TICK + i;
        }
        EXPECT_EQ(outcome.minesLeft, firstOutcome.minesLeft);
        EXPECT_EQ(outcome.intruderHullLost, firstOutcome.intruderHullLost);
    }
}

} // namespace
} // namespace Yarv
