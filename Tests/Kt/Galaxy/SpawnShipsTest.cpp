#include "Kt/Galaxy/SpawnShips.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/EntitySystem.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace Yarv
{
namespace
{

// Fleet points by type name: "Four" 4, "Three" 3, "Two" 2, "Half" 0.5, anything else 1.
float PointsOf(const EntityDefName& type)
{
    static const std::map<std::wstring, float> points = {
        {L"Four", 4.0f}, {L"Three", 3.0f}, {L"Two", 2.0f}, {L"Half", 0.5f}};
    const auto found = points.find(type.GetText());
    return found != points.end() ? found->second : 1.0f;
}

std::map<std::wstring, int> CountsOf(const SpawnShips::Picks& picks)
{
    std::map<std::wstring, int> counts;
    for (const SpawnShips::Pick* pPick = picks.Begin(); pPick != picks.End(); ++pPick)
    {
        counts[pPick->type.GetText()] += pPick->count;
    }
    return counts;
}

void AddRequired(SpawnShips& ships, const wchar_t* type, int minCount, int maxCount)
{
    SpawnShipsRequiredEntity* const pEntry = ships.requiredShips.PushBackDefault();
    pEntry->type = type;
    pEntry->minCount = minCount;
    pEntry->maxCount = maxCount;
}

void AddRandom(SpawnShips& ships, const wchar_t* type, int weight)
{
    SpawnShipsRandomEntity* const pEntry = ships.randomShips.PushBackDefault();
    pEntry->type = type;
    pEntry->weight = weight;
}

// The fleet a budget buys, and how many numbers it draws: the budget, one count per required
// entry, one per random pick made (a pick that does not fit ends the picks).
TEST(SpawnShipsTest, TheBudgetBuysRequiredShipsFirstThenPicksWhatStillFits)
{
    struct Case
    {
        const char* name;
        float budget;
        std::map<std::wstring, int> required; // type -> count (min = max)
        std::map<std::wstring, int> random;   // type -> weight
        std::map<std::wstring, int> expected;
        int draws;
    };
    const Case cases[] = {
        // 10 - 2 x 4 leaves 2: the first random pick (3 points) does not fit and ends the picks.
        {"required then nothing fits", 10.0f, {{L"Four", 2}}, {{L"Three", 1}}, {{L"Four", 2}}, 3},
        // Exactly the required ships: nothing is left, so no pick is drawn.
        {"budget of exactly the required ships", 6.0f, {{L"Two", 3}}, {{L"Three", 1}}, {{L"Two", 3}}, 2},
        // A required entry stops where the budget ends.
        {"required beyond the budget", 5.0f, {{L"Two", 4}}, {}, {{L"Two", 2}}, 3},
        // 5.9 allows five picks however cheap the ships are.
        {"budget of 5.9", 5.9f, {}, {{L"Half", 1}}, {{L"Half", 5}}, 6},
        // Without random entries the picks find nothing and stop, without a report.
        {"no random entries", 3.0f, {}, {}, {}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpawnShips ships;
        for (const auto& [type, count] : c.required)
        {
            AddRequired(ships, type.c_str(), count, count);
        }
        for (const auto& [type, weight] : c.random)
        {
            AddRandom(ships, type.c_str(), weight);
        }
        RandomStream stream;
        stream.Seed(99);
        SpawnShips::Picks picks;
        ships.ChooseShips(stream, c.budget, c.budget, 1.0f, &PointsOf, picks);
        EXPECT_EQ(CountsOf(picks), c.expected);
        RandomStream reference;
        reference.Seed(99);
        for (int i = 0; i < c.draws; ++i)
        {
            reference.GetUnitFloat();
        }
        EXPECT_EQ(stream.GetState(), reference.GetState());
    }
}

// Weights 1 and 3 make the thresholds 0.25 and 1: a pick whose number is at most 0.25 takes the
// first type.
TEST(SpawnShipsTest, WeightsGiveTheirThresholds)
{
    SpawnShips ships;
    AddRandom(ships, L"Light", 1);
    AddRandom(ships, L"Heavy", 3);
    for (int seed = 1; seed <= 5; ++seed)
    {
        RandomStream stream;
        stream.Seed(seed);
        RandomStream reference = stream;
        SpawnShips::Picks picks;
        ships.ChooseShips(stream, 40.0f, 40.0f, 1.0f, &PointsOf, picks);
        reference.GetFloat(40.0f, 40.0f);
        std::map<std::wstring, int> expected;
        for (int i = 0; i < 40; ++i)
        {
            ++expected[reference.GetFloat(0.0f, 1.0f) <= 0.25f ? L"Light" : L"Heavy"];
        }
        EXPECT_EQ(CountsOf(picks), expected) << seed;
        EXPECT_EQ(stream.GetState(), reference.GetState()) << seed;
    }
}

} // namespace
} // namespace Yarv

namespace Yarv
{
namespace
{

// A shipped frigate costs the fleet supply its definition gives; a type that is no frigate is
// reported and counts 1, and so does a name the data does not know.
TEST(SpawnShipsFleetPointsTest, AFrigateCostsItsDefinitionsSupply)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    g_GameplayConstantsSystem.StartUp();
    EntitySystem entitySystem;
    entitySystem.Load();

    EXPECT_EQ(SpawnShips::GetFleetPoints(EntityDefName(L"Frigate_Halden_Light")), 4.0f);
    EXPECT_EQ(SpawnShips::GetFleetPoints(EntityDefName(L"Frigate_Sorr_Siege")), 11.0f);
    EXPECT_EQ(SpawnShips::GetFleetPoints(EntityDefName(L"NoSuchShip")), 1.0f);
    {
        Testing::ExpectedReports reports;
        EXPECT_EQ(SpawnShips::GetFleetPoints(EntityDefName(L"Planet_Terran")), 1.0f);
        EXPECT_EQ(reports.GetExpressions().size(), 1u);
    }

    entitySystem.Unload();
    g_GameplayConstantsSystem.ShutDown();
    dataFileSystem.Clear();
}

} // namespace
} // namespace Yarv
