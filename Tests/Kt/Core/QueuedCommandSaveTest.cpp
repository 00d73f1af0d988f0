#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// A command takes a tick or two from being sent to being executed. A save taken meanwhile keeps
// it: the game loaded from the save executes it at the same tick as the game that went on.
class QueuedCommandSaveTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pWell = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pFirst = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(3000.0f, 0.0f, 0.0f));
        m_pSecond = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(-3000.0f, 0.0f, 0.0f));
    }

    void SendMove(Entity* pShip, const Vector3& offset)
    {
        SetCapitalShipsMoveToTargetCommand move;
        move.moverIDs.PushBack(pShip->GetEntityID());
        move.targetID = m_pWell->GetEntityID();
        move.useTargetOffset = true;
        move.targetOffset = offset;
        m_Game.GetCommandSystem().SendCommand(move);
    }

    // The game's checksum after each of the ticks.
    std::vector<int32_t> Play(int tickCount)
    {
        std::vector<int32_t> checkSums;
        for (int i = 0; i < tickCount; ++i)
        {
            m_Game.UpdateSimulation();
            checkSums.push_back(GetGalaxy().GetCheckSum(true));
        }
        return checkSums;
    }

    float PositionZ(int entityID)
    {
        return ISpatial::GetEntityPosition(GetGalaxy().GetEntityByID(entityID)).SectorPosition.z;
    }

    Entity* m_pWell = nullptr;
    Entity* m_pFirst = nullptr;
    Entity* m_pSecond = nullptr;
};

TEST_F(QueuedCommandSaveTest, ASaveKeepsTheCommandsSentAndNotYetExecuted)
{
    constexpr int TICKS_AFTER_SAVE = 300;
    const int firstID = m_pFirst->GetEntityID();
    const int secondID = m_pSecond->GetEntityID();
    const float firstZ = PositionZ(firstID);
    const float secondZ = PositionZ(secondID);

    // The first order is a clump due after the save's tick, the second still waits for the tick to
    // end when the save is written.
    SendMove(m_pFirst, Vector3(3000.0f, 0.0f, 9000.0f));
    m_Game.UpdateSimulation();
    SendMove(m_pSecond, Vector3(-3000.0f, 0.0f, 9000.0f));
    ASSERT_EQ(m_Game.GetCommandSystem().GetPendingCommandCount(), 1);
    ASSERT_TRUE(m_Game.SaveGame(L"Queued"));
    m_Game.UpdateSimulation();
    const int savedTick = g_TimeSystem.GetTick();

    const std::vector<int32_t> wentOn = Play(TICKS_AFTER_SAVE);
    EXPECT_NE(PositionZ(firstID), firstZ) << "the first order moved its ship";
    EXPECT_NE(PositionZ(secondID), secondZ) << "the second order moved its ship";
    const float wentOnFirstZ = PositionZ(firstID);
    const float wentOnSecondZ = PositionZ(secondID);

    m_Game.ReleaseGame(false);
    m_Game.CreateGame();
    ASSERT_TRUE(m_Game.StartSimulationFromSave(GameSaveType::SavedSinglePlayer, L"Queued"));
    ASSERT_EQ(g_TimeSystem.GetTick(), savedTick);
    const std::vector<int32_t> loaded = Play(TICKS_AFTER_SAVE);
    EXPECT_EQ(loaded, wentOn);
    EXPECT_EQ(PositionZ(firstID), wentOnFirstZ);
    EXPECT_EQ(PositionZ(secondID), wentOnSecondZ);
}

} // namespace
} // namespace Yarv
