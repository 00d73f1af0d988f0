/*
 * Checks the text of the particle statistics report line by line. The fixture starts the particle
 * definitions and the global simulation system and empties the statistics history; each test then
 * brings about a state, calls BuildReport and turns the resulting list into plain strings.
 * Expectations rely on fixed line positions and padded columns, so a change to the report's layout
 * has to be carried through the tests together.
 */
#include "Engine/Debug/DebugTextRender.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Effect/EffectParticleSimulation.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Tests/Kt/Render/Particle/ParticleDefinitionsTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// Loading and saving do nothing because the tests build the definition in memory; it exists only
// to construct the owner below.
class StatsOwnerDef : public EntityDef
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

class StatsOwner : public Entity
{
public:
    explicit StatsOwner(const EntityDef& def) : Entity(def) {}
};

// Copies the texts in report order, so an index into the result is the same as an index into the
// list.
std::vector<std::wstring> ReportLines(const DebugTextRender::StringInfoVector& list)
{
    std::vector<std::wstring> lines;
    for (const DebugTextRender::StringInfo* pInfo = list.Begin(); pInfo != list.End(); ++pInfo)
    {
        lines.emplace_back(pInfo->text.GetText());
    }
    return lines;
}

// Fills with spaces on the right, as the report's columns do. "Sims Updated" has 12 characters and
// gets 18 more at width 30; text already at or over the width is returned whole, not cut.
std::wstring ReportPadded(const std::wstring& text, size_t width)
{
    return text.size() >= width ? text : text + std::wstring(width - text.size(), L' ');
}

class ParticleStatsReportTest : public Testing::ParticleDefinitionsTest
{
protected:
    void SetUp() override
    {
        ParticleDefinitionsTest::SetUp();
        // Asking for 0 and 0 gives the smallest pools, the 6000 and 2000 that the idle report
        // shows.
        g_ParticleSimulationSystem.SetUp(0, 0);
        // A whole history of empty frames: nothing another test counted is averaged in.
        for (int i = 0; i < ParticleStats::HISTORY; ++i)
        {
            g_ParticleSimulationSystem.GetStats().NextFrame();
        }
    }
    void TearDown() override
    {
        // The reverse of SetUp: simulations refer to their definitions, so they have to go first.
        g_ParticleSimulationSystem.ShutDown();
        ParticleDefinitionsTest::TearDown();
    }
};

// With nothing run yet: the six values (the pools at their least sizes), and both tables say they
// are empty, in yellow.
TEST_F(ParticleStatsReportTest, AnIdleSystemReportsItsPoolsAndTwoEmptyTables)
{
    ParticleStats& stats = g_ParticleSimulationSystem.GetStats();
    g_ParticleSimulationSystem.Update();
    DebugTextRender::StringInfoVector list;
    stats.BuildReport(list, g_ParticleSimulationSystem, g_ParticleSimulationDefinitionSystem);
    const std::vector<std::wstring> lines = ReportLines(list);
    // These positions are the base for the other tests: six values at 1 to 6, the active table
    // from 8 and, while that table is a single line, the worst table from 10.
    const std::vector<std::wstring> expected = {
        L"",
        ReportPadded(L"Particle Pool - Max", 30) + L":6000",
        ReportPadded(L"Particle Pool - Used", 30) + L":0",
        ReportPadded(L"Sim Pool - Max", 30) + L":2000",
        ReportPadded(L"Sim Pool - Used", 30) + L":0",
        ReportPadded(L"Sims Updated", 30) + L":0",
        ReportPadded(L"Particles Affected", 30) + L":0",
        L"",
        L"No active particle simulations...",
        L"",
        L"No particle simulations created...",
        L"",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(list.Begin()[8].textColor, Color(NAMED_COLOR_YELLOW));
}

// The costliest definitions come first (most instances times longest update), ten of them, then
// "..."; a definition never instanced is left out.
TEST_F(ParticleStatsReportTest, TheWorstTableListsTenCostliestDefinitionsThenAnEllipsis)
{
    const wchar_t* const names[] = {L"Explosion_Small_Flash", L"Explosion_Medium_Flash", L"Explosion_Large_Flash",
                                    L"Explosion_Fire",        L"Explosion_Small_Debris", L"Explosion_Large_Debris",
                                    L"Effect_Ping",           L"Effect_RallyPoint",      L"Exhaust_Halden",
                                    L"Exhaust_Sorr",          L"Hit_Sorr_Ion",           L"Hit_Halden_Gauss"};
    // Index i costs i + 1, so the ranking runs backwards through the names, starting from index
    // 10.
    for (int i = 0; i < 12; ++i)
    {
        ParticleSimulationDefinition* const pDefinition = g_ParticleSimulationDefinitionSystem.GetDefinition(names[i]);
        ASSERT_NE(pDefinition, nullptr) << i;
        // Costs 1 ms x (i + 1) instances; the last one never ran.
        pDefinition->maxInstances = i < 11 ? i + 1 : 0;
        // Held in seconds but reported in milliseconds, so this appears as 1.00.
        pDefinition->maxUpdateTime = 0.001f;
        pDefinition->maxParticleCount = 10 * i;
    }
    DebugTextRender::StringInfoVector list;
    g_ParticleSimulationSystem.GetStats().BuildReport(list, g_ParticleSimulationSystem,
                                                      g_ParticleSimulationDefinitionSystem);
    const std::vector<std::wstring> lines = ReportLines(list);
    // Ten lines come before the table, then its heading, ten rows, the ellipsis and a closing
    // blank: 10 + 1 + 10 + 1 + 1 = 23.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[10], ReportPadded(L"(Worst Simulations)", 40) + L" " + ReportPadded(L"MaxParticleCount", 20) +
                             L" " + ReportPadded(L"MaxUpdateTime(ms)", 20) + L" " + ReportPadded(L"MaxInstances", 15));
    // Hit_Sorr_Ion: 11 instances, 100 particles.
    EXPECT_EQ(lines[11], ReportPadded(L"Hit_Sorr_Ion", 40) + L" " + ReportPadded(L"100", 20) + L" " +
                             ReportPadded(L"1.00", 20) + L" " + ReportPadded(L"11", 15));
    EXPECT_EQ(lines[12].substr(0, 12), L"Exhaust_Sorr");
    // The tenth and last row is index 1 with a cost of 2. Index 0 with a cost of 1 falls behind
    // the ellipsis, and index 11 without instances is not ranked.
    EXPECT_EQ(lines[20].substr(0, 22), L"Explosion_Medium_Flash");
    EXPECT_EQ(lines[21], L"...");
    EXPECT_EQ(lines[22], L"");
}

// Two running simulations of one definition make one row of two instances with their particles.
TEST_F(ParticleStatsReportTest, RunningSimulationsOfOneDefinitionShareARow)
{
    StatsOwnerDef def;
    StatsOwner owner(def);
    const ParticleSimulationDefinitionRef ref(L"Effect_Ping");
    EffectParticleSimulation first;
    EffectParticleSimulation second;
    for (EffectParticleSimulation* pEffect : {&first, &second})
    {
        pEffect->Setup(GalaxyOrientation(), GalaxyPositionOffset(), &owner, 0, 0, 0, 0);
        pEffect->Start(ref, 0.0f);
        // Stops the test early if an effect got no simulation, since the row below would then
        // count fewer than two.
        ASSERT_TRUE(pEffect->HasSimulation());
    }
    DebugTextRender::StringInfoVector list;
    g_ParticleSimulationSystem.GetStats().BuildReport(list, g_ParticleSimulationSystem,
                                                      g_ParticleSimulationDefinitionSystem);
    const std::vector<std::wstring> lines = ReportLines(list);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[8].substr(0, 20), L"(Active Simulations)");
    EXPECT_EQ(lines[9].substr(0, 11), L"Effect_Ping");
    // The instance count is the last column and 15 wide, so the final 15 characters are that
    // column with its padding.
    EXPECT_EQ(lines[9].substr(lines[9].size() - 15), ReportPadded(L"2", 15));
    // A blank line right after the first row shows that the second simulation did not get a row of
    // its own.
    EXPECT_EQ(lines[10], L"");
    first.Stop();
    second.Stop();
}

} // namespace
} // namespace Yarv
