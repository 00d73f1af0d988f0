#include "Kt/AI/MissionManagement.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// Player 0's mission list over the shipped mission definitions of two kinds, and frigates of its
// own that serve no mission yet.
class MissionManagementTest : public Testing::GravityWellTest
{
protected:
    std::vector<std::pair<std::string, std::string>> GetExtraDefinitions() const override
    {
        return {{"MissionExplore", "entityType \"MissionExplore\"\nmissionType \"Explore\"\n"},
                {"MissionColonize", "entityType \"MissionColonize\"\nmissionType \"Colonize\"\n"}};
    }

    void TearDown() override
    {
        Missions().RemoveAllMissions();
        GravityWellTest::TearDown();
    }

    MissionManagement& Missions() { return PlayerAt(0).GetMissionManagement(); }

    // An explore mission (it has no target and recruits nothing here) at the priority, not started.
    IMission& AddMission(float priority)
    {
        Entity* pMission = Missions().CreateMission(EntityDefName(L"MissionExplore"), nullptr, priority);
        IMission& mission = *pMission->GetIMissionPtr();
        mission.Start();
        return mission;
    }

    std::vector<float> PrioritiesInOrder()
    {
        std::vector<float> priorities;
        for (auto it = Missions().GetMissions().Begin(); it != Missions().GetMissions().End(); ++it)
        {
            priorities.push_back((*it)->GetIMissionPtr()->GetPriority());
        }
        return priorities;
    }
};

// The update sorts the list by priority, keeps equal priorities in their order, and removes a mission
// that was done before its turn; a later one is still updated.
TEST_F(MissionManagementTest, UpdateOrdersByPriorityStablyAndRemovesDoneMissions)
{
    IMission& first = AddMission(14.0f);
    AddMission(15.0f);
    IMission& done = AddMission(20.0f);
    IMission& second = AddMission(14.0f);
    AddMission(1.0f);
    done.Finish();
    Missions().Update();
    EXPECT_EQ(PrioritiesInOrder(), (std::vector<float>{15.0f, 14.0f, 14.0f, 1.0f}));
    auto it = Missions().GetMissions().Begin();
    ++it;
    EXPECT_EQ((*it)->GetIMissionPtr(), &first);
    ++it;
    EXPECT_EQ((*it)->GetIMissionPtr(), &second);
}

// A mission is found by its kind and target together; the list forgets a target that is removed.
TEST_F(MissionManagementTest, FindMissionNeedsKindAndTargetAndForgetsRemovedTargets)
{
    Entity* pPlanet = CreateOwned(L"TestPlanet", -1);
    m_Galaxy.FlushCreatedEntities();
    Entity* pMission = Missions().CreateMission(EntityDefName(L"MissionColonize"), pPlanet, 15.0f);
    EXPECT_EQ(Missions().FindMission(pPlanet, MissionType::Colonize), pMission);
    EXPECT_EQ(Missions().FindMission(pPlanet, MissionType::Explore), nullptr);
    EXPECT_EQ(Missions().FindMission(nullptr, MissionType::Colonize), nullptr);
    Missions().ClearTarget(*pPlanet);
    EXPECT_EQ(pMission->GetIMissionPtr()->GetTarget(), nullptr);
    EXPECT_EQ(Missions().FindMission(nullptr, MissionType::Colonize), pMission);
}

// Which ship a mission may take from another: a free ship always; from a mission it comes before only
// while its own roster is not complete; and a ship its mission marked as not needed goes to a
// mission whose roster is not complete.
TEST_F(MissionManagementTest, ShipTransferFollowsPriorityAndRosterCompleteness)
{
    struct Case
    {
        const char* name;
        float currentPriority;
        float newPriority;
        bool newHasShip;
        bool isShipNotNeeded;
        bool expected;
    };
    const Case cases[] = {
        {"a preferred mission with an empty roster takes it", 1.0f, 15.0f, false, false, true},
        {"equal priority does not take it", 15.0f, 15.0f, false, false, false},
        {"a lower priority does not take a needed ship", 15.0f, 14.0f, false, false, false},
        {"a lower priority takes a ship not needed", 15.0f, 14.0f, false, true, true},
        {"a preferred but complete mission leaves a needed ship", 1.0f, 15.0f, true, false, false},
        {"a preferred complete mission takes a ship not needed", 1.0f, 15.0f, true, true, true},
    };
    for (const Case& testCase : cases)
    {
        Entity* pShip = CreateOwned(L"TestFrigate", 0);
        Entity* pOther = CreateOwned(L"TestFrigate", 0);
        m_Galaxy.FlushCreatedEntities();
        IMission& newMission = AddMission(testCase.newPriority);
        EXPECT_TRUE(IMission::CanTakeShip(pShip, newMission)) << "a free ship: " << testCase.name;
        IMission& current = AddMission(testCase.currentPriority);
        current.AddToRoster(pShip);
        if (testCase.newHasShip)
        {
            newMission.AddToRoster(pOther);
        }
        pShip->GetIMissionRosterMemberPtr()->SetIsNotNeededInCurrentRoster(testCase.isShipNotNeeded);
        EXPECT_EQ(IMission::CanTakeShip(pShip, newMission), testCase.expected) << testCase.name;
        newMission.TakeShip(pShip);
        EXPECT_EQ(IMissionRosterMember::GetMissionOf(pShip), newMission.GetOwner()) << testCase.name;
        EXPECT_EQ(current.GetRoster().Size(), 0) << testCase.name;
        Missions().RemoveAllMissions();
        EXPECT_FALSE(IMissionRosterMember::IsInMission(pShip)) << testCase.name;
        EXPECT_TRUE(pShip->GetIMissionRosterMemberPtr()->IsNotNeededInCurrentRoster()) << testCase.name;
    }
}

// A roster ship that dies leaves the roster.
TEST_F(MissionManagementTest, AShipThatIsRemovedLeavesItsRoster)
{
    Entity* pShip = CreateOwned(L"TestFrigate", 0);
    m_Galaxy.FlushCreatedEntities();
    IMission& mission = AddMission(15.0f);
    mission.AddToRoster(pShip);
    EXPECT_TRUE(mission.IsRosterComplete());
    m_Galaxy.ReleaseEntity(pShip);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(mission.GetRoster().Size(), 0);
    EXPECT_FALSE(mission.IsRosterComplete());
}

} // namespace
} // namespace Yarv
