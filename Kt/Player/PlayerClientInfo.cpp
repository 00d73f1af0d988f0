/*
 * Carries a client's network status through an archive field by field and records the tick reports
 * of a player's machine.
 */
#include "Kt/Player/PlayerClientInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

void PlayerClientInfo::Load(Archive& archive)
{
    archive.ReadBool(L"isLagging", isLagging);
    archive.ReadBool(L"isMigrating", isMigrating);
    archive.ReadFloat(L"averageTickUpdateTime", averageTickUpdateTime);
    archive.ReadFloat(L"latency", latency);
    archive.ReadInt(L"lastKnownTick", lastKnownTick);
    archive.ReadFloat(L"userActionCount", userActionCount);
}

void PlayerClientInfo::Save(Archive& archive) const
{
    archive.WriteBool(L"isLagging", isLagging);
    archive.WriteBool(L"isMigrating", isMigrating);
    archive.WriteFloat(L"averageTickUpdateTime", averageTickUpdateTime);
    archive.WriteFloat(L"latency", latency);
    archive.WriteInt(L"lastKnownTick", lastKnownTick);
    archive.WriteFloat(L"userActionCount", userActionCount);
}

void PlayerSimulation::ReportTick(int32_t currentTick, int32_t reportedTick, float updateTime)
{
    // The starting value of -1 lets a first report of tick 0 pass.
    ASSERT_TEXT(lastKnownTick < reportedTick, L"lastKnownTick < _lastKnownTick");
    simulationUpdateTime = updateTime;
    lastKnownTick = reportedTick;
    // At tick 120 a report of 115 gives 5 ticks behind; a report of 123, ahead of this machine,
    // gives 0 rather than -3.
    ticksBehind = currentTick > reportedTick ? currentTick - reportedTick : 0;
}

} // namespace Yarv
