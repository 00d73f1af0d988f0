/*
 * Moves the income bonus per route jump to and from an archive; Load and Save must spell its
 * single key alike.
 */
#include "Kt/Player/PlayerTradeNetworkDef.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PlayerTradeNetworkDef::Load(Archive& archive)
{
    archive.ReadFloat(L"incomeRateBonusPerLongestNodeDistanceNode", incomeRateBonusPerLongestNodeDistanceNode);
}

void PlayerTradeNetworkDef::Save(Archive& archive) const
{
    archive.WriteFloat(L"incomeRateBonusPerLongestNodeDistanceNode", incomeRateBonusPerLongestNodeDistanceNode);
}

} // namespace Yarv
