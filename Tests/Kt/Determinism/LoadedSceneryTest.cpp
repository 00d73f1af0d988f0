#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;

// Which planets show an asteroid field and which dust, as the drawing finds them in the galaxy's
// scenery; and how many planets have any at all.
struct SceneryFacts
{
    std::string planets;
    int withAsteroids = 0;
    int withDust = 0;
};

SceneryFacts DescribeScenery(const Galaxy& galaxy)
{
    SceneryFacts facts;
    std::ostringstream text;
    const GalaxyGeneratorRecord& record = galaxy.GetGeneratorRecord();
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
    {
        const GalaxyGeneratorRecord::Body* const pBody = record.Find((*it)->GetEntityID());
        const bool hasAsteroids =
            pBody != nullptr && pBody->pAsteroids != nullptr && pBody->pAsteroids->GetInstanceCount() > 0;
        const bool hasDust =
            pBody != nullptr && pBody->pDustClouds != nullptr && pBody->pDustClouds->GetParticleCount() > 0;
        facts.withAsteroids += hasAsteroids ? 1 : 0;
        facts.withDust += hasDust ? 1 : 0;
        text << "planet " << (*it)->GetEntityID() << (hasAsteroids ? " asteroids" : "") << (hasDust ? " dust" : "")
             << "\n";
    }
    facts.planets = text.str();
    return facts;
}

// The asteroids and dust around the planets are the drawing's and are not saved: a loaded game lays
// them out again, so that every planet that had a field or dust in the game that was saved has
// them in the loaded one. Laying them out draws nothing from what the loaded game goes on with:
// every tick after the load sums as in the game that was never interrupted.
TEST(LoadedSceneryTest, ALoadedGameShowsThePlanetsAsteroidsAndDustAgainAndPlaysOnAlike)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    std::vector<SceneryFacts> seen;
    options.inspectAtEnd = [&seen](Game& game) { seen.push_back(DescribeScenery(game.GetGalaxy())); };
    Harness harness(options);
    const CheckSums uninterrupted = harness.RunNewGame(100, 50, L"Scenery");
    const CheckSums continued = harness.ContinueSavedGame(L"Scenery", 100);
    ASSERT_EQ(continued.size(), 50u);
    EXPECT_EQ(FirstDifference(CheckSums(uninterrupted.begin() + 50, uninterrupted.end()), continued), -1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[0].withAsteroids, 0) << seen[0].planets;
    EXPECT_GT(seen[0].withDust, 0) << seen[0].planets;
    EXPECT_EQ(seen[1].planets, seen[0].planets);
}

} // namespace
} // namespace Yarv
