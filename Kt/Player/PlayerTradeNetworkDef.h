#pragma once

#include "Engine/Archive/Archivable.h"

namespace Yarv
{

// The trade network's tuning, read with the gameplay constants.
class PlayerTradeNetworkDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Trade income modifier added per jump of a player's longest trade route.
    float incomeRateBonusPerLongestNodeDistanceNode = 0.0f;
};

} // namespace Yarv
