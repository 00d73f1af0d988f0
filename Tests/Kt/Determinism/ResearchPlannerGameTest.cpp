#include "Kt/AI/BuildAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::Harness;

constexpr int RESEARCH_SEAT_COUNT = 2;
constexpr int RESEARCH_GAME_TICKS = 15 * 60 * 100;

// Two computer players of different races on the generated small map. The research planner lists a
// subject before the prerequisite it lacks (the Sorr's logistics before their hull plating): the
// planner buys the prerequisite behind it instead of waiting on the head for ever, so that both
// races research within a quarter hour and the one whose first wish has a prerequisite has bought
// that prerequisite.
TEST(ResearchPlannerGameTest, ASubjectWaitingForItsPrerequisiteDoesNotStopTheResearch)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.humanName = nullptr;
    options.isCommanding = false;
    options.seatCount = RESEARCH_SEAT_COUNT;
    options.isSummedEveryTick = false;
    std::vector<float> spent(RESEARCH_SEAT_COUNT, 0.0f);
    std::vector<std::wstring> races(RESEARCH_SEAT_COUNT);
    int hullPlatingLevels = 0;
    options.inspectAtEnd = [&](Game& game)
    {
        PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
        for (int i = 0; i < RESEARCH_SEAT_COUNT; ++i)
        {
            const Entity* const pPlayer = players.GetNormalPlayer(i);
            const IPlayer& player = *pPlayer->GetIPlayerPtr();
            spent[static_cast<size_t>(i)] = player.GetBuildAI().GetSpending(BuildSpendingType::Research);
            races[static_cast<size_t>(i)] = pPlayer->GetEntityDef()->GetName().GetText();
            const EntityList& subjects = player.GetResearchSubjects();
            for (auto it = subjects.Begin(); it != subjects.End(); ++it)
            {
                if (std::wstring((*it)->GetEntityDef()->GetName().GetText()) == L"Research_Sorr_HullPlating")
                {
                    const IResearchSubject* const pSubject = (*it)->GetIResearchSubjectPtr();
                    hullPlatingLevels +=
                        pSubject->GetCurrentLevel(true) + pSubject->GetQueuedLevels(UISimulationContext::Simulation);
                }
            }
        }
    };
    Harness harness(options);
    harness.RunNewGame(RESEARCH_GAME_TICKS);

    bool isSorrSeated = false;
    for (int i = 0; i < RESEARCH_SEAT_COUNT; ++i)
    {
        EXPECT_GT(spent[static_cast<size_t>(i)], 0.0f) << "seat " << i << " researched";
        isSorrSeated = isSorrSeated || races[static_cast<size_t>(i)].find(L"Sorr") != std::wstring::npos;
    }
    ASSERT_TRUE(isSorrSeated);
    EXPECT_GT(hullPlatingLevels, 0) << "the prerequisite behind the head was bought";
}

} // namespace
} // namespace Yarv
