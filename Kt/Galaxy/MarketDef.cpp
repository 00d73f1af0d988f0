/*
 * Reads and writes the market's tuning as named float fields, with one list of names serving both
 * directions so that a saved set of values loads back under the same keys.
 */
#include "Kt/Galaxy/MarketDef.h"

#include "Engine/Archive/ArchiveFields.h"

namespace Yarv
{

void MarketDef::Load(Archive& archive)
{
    ArchiveFields fields(archive, false);
    Fields(fields);
}

void MarketDef::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    // Loading assigns the members through the shared list, so the list takes them as non-const;
    // saving has to cast its constness away to use it.
    const_cast<MarketDef&>(*this).Fields(fields);
}

// An entry added, renamed or moved here changes loading and saving together. A member left out of
// the list would be neither read nor written and would keep its 0.0f default.
void MarketDef::Fields(ArchiveFields& fields)
{
    fields.Float(L"sellPrice", sellPrice);
    fields.Float(L"buyPrice", buyPrice);
    fields.Float(L"priceIncreaseAtMaxShift", priceIncreaseAtMaxShift);
    fields.Float(L"minTimeForMarketChange", minTimeForMarketChange);
    fields.Float(L"maxTimeForMarketChange", maxTimeForMarketChange);
    fields.Float(L"minTimeToCrashOrBoom", minTimeToCrashOrBoom);
    fields.Float(L"maxTimeToCrashOrBoom", maxTimeToCrashOrBoom);
    fields.Float(L"minLengthOfCrashOrBoom", minLengthOfCrashOrBoom);
    fields.Float(L"maxLengthOfCrashOrBoom", maxLengthOfCrashOrBoom);
    fields.Float(L"normalMarketMinShift", normalMarketMinShift);
    fields.Float(L"normalMarketMaxShift", normalMarketMaxShift);
    fields.Float(L"boomThresholdPerPlayer", boomThresholdPerPlayer);
    fields.Float(L"crashThresholdPerPlayer", crashThresholdPerPlayer);
    fields.Float(L"boomMinShift", boomMinShift);
    fields.Float(L"crashMaxShift", crashMaxShift);
    fields.Float(L"netChangeForCrash", netChangeForCrash);
    fields.Float(L"netChangeForBoom", netChangeForBoom);
}

} // namespace Yarv
