/*
 * Carries one dealing of a player with the market, either a change to its bucket or a direct sale
 * or purchase. Execute narrows the payload in steps, first the sender, then the resource, then the
 * value under the rule for the action, and only then calls the player's bucket or the galaxy's
 * market.
 */
#include "Kt/Command/Types/ChangeMarketCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"

#include <cmath>

namespace Yarv
{

ChangeMarketCommand::ChangeMarketCommand() : Command(CommandID::CHANGE_MARKET) {}

void ChangeMarketCommand::Load(Archive& archive)
{
    CommandPayload::ReadEnum(archive, L"action", action);
    archive.ReadInt(L"playerIndex", playerIndex);
    CommandPayload::ReadEnum(archive, L"resource", resource);
    archive.ReadFloat(L"value", value);
}

void ChangeMarketCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"action", action);
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteInt(L"resource", resource);
    archive.WriteFloat(L"value", value);
}

// Only the sender trades for itself, and only metal and crystal. A bucket change or a price share
// may go either way but must be a finite number within what a stock holds; what is sold or bought
// must be such an amount of zero or more.
void ChangeMarketCommand::Execute(Galaxy* galaxy)
{
    // This lookup ties playerIndex to the sender, and the sell and buy calls below rely on that
    // when they pass the index on.
    IPlayer* const pPlayer =
        galaxy != nullptr ? CommandEntities::GetSenderPlayer(*galaxy, *this, playerIndex) : nullptr;
    if (pPlayer == nullptr)
    {
        return;
    }
    const ResourceType::Enum traded = static_cast<ResourceType::Enum>(resource);
    // The cast above is not a check; traded may be used only after this test, which also ends a
    // command whose resource is Credits or still -1.
    if (traded != ResourceType::Metal && traded != ResourceType::Crystal)
    {
        LOG(L"ChangeMarketCommand: resource %d is not traded: dropped.\n", resource);
        return;
    }
    IPlayer& player = *pPlayer;
    switch (action)
    {
        case ChangeMarketAction::ChangeBucketAmount:
        case ChangeMarketAction::ChangeBucketPricePerc:
            // A value of -100 passes here, where it can lower a setting, but is refused for a sale
            // or purchase.
            if (!CommandEntities::IsBoundedAmount(*this, value))
            {
                return;
            }
            if (action == ChangeMarketAction::ChangeBucketAmount)
            {
                player.GetMarketBucket().ChangeAmount(traded, value, true);
            }
            else
            {
                player.GetMarketBucket().ChangePricePerc(traded, value);
            }
            break;
        case ChangeMarketAction::Sell:
        case ChangeMarketAction::Buy:
            // A player who has lost can still change its bucket, but neither sells nor buys.
            if (!CommandEntities::IsPayableAmount(*this, value) || player.HasLost())
            {
                return;
            }
            if (action == ChangeMarketAction::Sell)
            {
                galaxy->GetMarket().SellResource(playerIndex, traded, value);
            }
            else
            {
                galaxy->GetMarket().BuyResource(playerIndex, traded, value);
            }
            break;
        // An action outside the four, such as the initial -1, ends here without a log line.
        default:
            break;
    }
}

} // namespace Yarv
