#pragma once

#include "Engine/Archive/Archivable.h"

#include <cstdint>

namespace Yarv
{

// What the host last told every machine about one player's machine in a network game: whether it
// lags or migrates, how fast its ticks run, how far it has got and how busy its player is. Shown
// by the network status display; never saved nor checksummed.
class PlayerClientInfo : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool isLagging = false;
    bool isMigrating = false;
    float averageTickUpdateTime = 0.0f;
    // The host's measured round trip to the player, in seconds.
    float latency = 0.0f;
    int32_t lastKnownTick = -1;
    float userActionCount = 0.0f;
};

// What the lockstep game knows of one player's machine: its last tick report, how far that report
// lagged behind this machine, the host's lag verdict and the client information the host sent.
class PlayerSimulation
{
public:
    // A report of the player's machine reaching reportedTick, taken at this machine's currentTick.
    // A report not newer than the last one is reported and taken over all the same.
    void ReportTick(int32_t currentTick, int32_t reportedTick, float updateTime);
    void Reset() { *this = PlayerSimulation(); }

    int32_t lastKnownTick = -1;
    int32_t ticksBehind = 0;
    float simulationUpdateTime = 0.0f;
    bool isLagging = false;
    PlayerClientInfo clientInfo;
};

} // namespace Yarv
