#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstdint>
#include <map>

namespace Yarv::Testing
{

// The game's systems, keeping every tick's checksum by tick: the sum the checksum system takes on its
// due ticks (the random stream and where every entity is), here at every tick. A game loaded from a
// save goes on from the save's tick.
class TickCheckSumRecorder : public GameSystems
{
public:
    void RunTickStep(Game& game, SimulationTickStep step) override
    {
        if (step == SimulationTickStep::RECORD)
        {
            m_Tick = g_TimeSystem.GetTick();
        }
        GameSystems::RunTickStep(game, step);
        if (step == SimulationTickStep::CHECKSUM)
        {
            const CheckSum sum = CheckSum(g_Core.GetDeterministicRandomStream().GetState()) +
                                 CheckSum(game.GetGalaxy().GetCheckSum(false));
            checkSums[m_Tick] = sum.GetValue();
        }
    }

    std::map<int, int32_t> checkSums;

private:
    int m_Tick = 0;
};

} // namespace Yarv::Testing
