#pragma once

#include "Engine/Archive/Archivable.h"

namespace Yarv
{

class ArchiveFields;

// The market's tuning, read with the gameplay constants: prices, how prices drift, and when heavy
// buying or selling turns the market into a boom or a crash.
class MarketDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float sellPrice = 0.0f;
    float buyPrice = 0.0f;
    float priceIncreaseAtMaxShift = 0.0f;
    float minTimeForMarketChange = 0.0f;
    float maxTimeForMarketChange = 0.0f;
    float minTimeToCrashOrBoom = 0.0f;
    float maxTimeToCrashOrBoom = 0.0f;
    float minLengthOfCrashOrBoom = 0.0f;
    float maxLengthOfCrashOrBoom = 0.0f;
    float normalMarketMinShift = 0.0f;
    float normalMarketMaxShift = 0.0f;
    float boomThresholdPerPlayer = 0.0f;
    float crashThresholdPerPlayer = 0.0f;
    float boomMinShift = 0.0f;
    float crashMaxShift = 0.0f;
    float netChangeForCrash = 0.0f;
    float netChangeForBoom = 0.0f;

private:
    void Fields(ArchiveFields& fields);
};

} // namespace Yarv
