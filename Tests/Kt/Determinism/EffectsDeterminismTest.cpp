/*
 * Runs one seeded duel twice through the same harness, first with no effect view or presenters and
 * then with them registered, and compares the checksums tick by tick. The effect system's running
 * count of created effects shows that the first run made none and the second made some.
 */
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Entity/Support/HyperspacePresentation.h"
#include "Kt/Entity/Support/WeaponEffects.h"
#include "Kt/Render/Effect/BuffEffectSpawner.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Effect/FlairEffects.h"
#include "Kt/Render/Effect/HyperspaceEffect.h"
#include "Kt/Render/Effect/MeshEffectSpawner.h"
#include "Kt/Render/Effect/WeaponEffectSpawner.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/SeeingEffectView.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// At 0.01 s a tick this is 15 s of battle; it must be long enough for at least one effect, or the
// count check after the second run fails.
constexpr int EFFECTS_DUEL_TICKS = 1500;

// The duel fought with every effect made, advanced and released each tick, and fought again with
// none: the effects read the battle and never change it, so both runs agree on every tick.
TEST(EffectsDeterminismTest, ADuelShownWithEffectsSumsAsTheSameDuelWithout)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Duel};
    // Declared before the harness, whose callback writes to it at the end of each run.
    int64_t madeAtEnd = 0;
    options.inspectAtEnd = [&madeAtEnd](Game&) { madeAtEnd = g_EffectSystem.GetCreatedCount(); };
    Harness harness(options);
    const int64_t madeBefore = g_EffectSystem.GetCreatedCount();
    const CheckSums without = harness.RunNewGame(EFFECTS_DUEL_TICKS);
    ASSERT_EQ(madeAtEnd, madeBefore) << "a game that shows nothing makes no effect";

    // These locals are registered globally by pointer, so no ASSERT may return before the resets
    // below.
    Testing::SeeingEffectView view;
    WeaponEffectSpawner weapons;
    MeshEffectSpawner meshes;
    BuffEffectSpawner buffs;
    g_EffectSystem.SetView(&view);
    WeaponEffectPresentation::SetPresenter(&weapons);
    MeshEffectPresentation::SetPresenter(&meshes);
    BuffPresentation::SetPresenter(&buffs);
    HyperspacePresentation::SetPresenter(&g_EffectSystem.GetHyperspaceEffects());
    const CheckSums with = harness.RunNewGame(EFFECTS_DUEL_TICKS);
    WeaponEffectPresentation::SetPresenter(nullptr);
    MeshEffectPresentation::SetPresenter(nullptr);
    BuffPresentation::SetPresenter(nullptr);
    HyperspacePresentation::SetPresenter(nullptr);
    // The view is withdrawn last, after the spawners have stopped and the system is cleared.
    meshes.StopAll();
    buffs.StopAll();
    g_EffectSystem.Clear();
    g_EffectSystem.SetView(nullptr);

    EXPECT_GT(madeAtEnd, madeBefore) << "the duel showed no shot, so the comparison proves nothing";
    ASSERT_EQ(with.size(), without.size());
    // Stops at the first differing tick, which names where the runs part.
    for (size_t i = 0; i < without.size(); ++i)
    {
        ASSERT_EQ(with[i], without[i]) << "tick " << i;
    }
}

} // namespace
} // namespace Yarv
