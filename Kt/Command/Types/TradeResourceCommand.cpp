/*
 * Moves an amount of one resource from the sending player to another and shows the loss early in
 * the local player's pending stock. Execute checks the amount, the sender and the receiver, makes
 * the transfer and raises a game event where the receiver is the active player. Predict and
 * RevertPrediction find the pending stock through the same helper, so an entry is added and
 * removed under the same conditions.
 */
#include "Kt/Command/Types/TradeResourceCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/String/String.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>

namespace Yarv
{

TradeResourceCommand::TradeResourceCommand() : Command(CommandID::TRADE_RESOURCE) {}

void TradeResourceCommand::Load(Archive& archive)
{
    CommandPayload::ReadPlayerIndex(archive, L"traderPlayerIndex", traderPlayerIndex);
    archive.ReadInt(L"tradeePlayerIndex", tradeePlayerIndex);
    CommandPayload::ReadEnum(archive, L"resource", resource);
    archive.ReadFloat(L"delta", delta);
}

void TradeResourceCommand::Save(Archive& archive) const
{
    CommandPayload::WritePlayerIndex(archive, L"traderPlayerIndex", traderPlayerIndex);
    archive.WriteInt(L"tradeePlayerIndex", tradeePlayerIndex);
    archive.WriteInt(L"resource", resource);
    archive.WriteFloat(L"delta", delta);
}

void TradeResourceCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr || !CommandEntities::IsPayableAmount(*this, delta))
    {
        return;
    }
    IPlayer* const pTrader = CommandEntities::GetSenderPlayer(*galaxy, *this, traderPlayerIndex);
    if (pTrader == nullptr)
    {
        return;
    }
    const ResourceType::Enum type = static_cast<ResourceType::Enum>(resource);
    // The order matters: the index is checked for range before it selects a slot, and
    // TransferResource, which makes the actual transfer, runs only after both tests have passed.
    if (!PlayerSystem::IsNormalPlayerIndex(tradeePlayerIndex) ||
        !galaxy->GetPlayerSystem().IsNormalPlayerSlotInUse(tradeePlayerIndex) ||
        !pTrader->TransferResource(tradeePlayerIndex, type, delta))
    {
        LOG(L"TradeResourceCommand: player %d cannot give resource %d to player %d: dropped.\n", traderPlayerIndex,
            resource, tradeePlayerIndex);
        return;
    }
    PlayerSystem& players = galaxy->GetPlayerSystem();
    // The event is meant for the receiver, so a machine whose active player is someone else raises
    // none.
    if (players.GetActivePlayerIndex() == tradeePlayerIndex)
    {
        wchar_t amount[32];
        // Shown as a whole number: 249.6 appears as 250.
        String::Format(StringBuffer(amount, 32), L"%.0f", delta);
        players.RaiseGameEvent(
            GameEvent(GameEventType::PlayerReceivedResourcesFromAlly,
                      GameEventText::Format(L"IDS_GAMEMESSAGE_PLAYERRECEIVEDRESOURCESFROMALLY",
                                            GameEventText::PlayerName(players, traderPlayerIndex), amount,
                                            GameEventText::Lookup(ResourceType::GetNameStringID(type)))
                          .GetText()));
    }
}

namespace
{

// The local player's pending entries of the command's resource; null for a resource that is none
// of the three.
UISimulationValue<float>* GetPredictedStock(Galaxy* galaxy, int32_t resource, IPlayer*& pActive)
{
    // pActive may be set even when the function returns null for a bad resource, so callers test
    // the returned pointer.
    pActive = galaxy != nullptr ? CommandEntities::GetLocalPlayer(*galaxy) : nullptr;
    if (pActive == nullptr || resource < 0 || resource >= ResourceType::Count)
    {
        return nullptr;
    }
    return pActive->GetPendingResourceEntries(static_cast<ResourceType::Enum>(resource));
}

} // namespace

void TradeResourceCommand::Predict(Galaxy* galaxy)
{
    IPlayer* pActive = nullptr;
    UISimulationValue<float>* const pStock = GetPredictedStock(galaxy, resource, pActive);
    if (pStock == nullptr)
    {
        return;
    }
    // The gift is at most the stock the simulation holds, and nothing for an amount it refuses.
    const float stock = pActive->GetResourceAmount(static_cast<ResourceType::Enum>(resource));
    // isfinite also turns away NaN, which Min and Max would not handle reliably.
    const bool isPayable = std::isfinite(delta) && delta >= 0.0f;
    // A refused amount still adds an entry, of zero, because RevertPrediction removes one entry
    // without looking at the amount. With a stock of 300, a delta of 500 adds -300, a delta of 100
    // adds -100 and a delta of -5 adds 0.
    pStock->AddPending(isPayable ? -Math::Max(0.0f, Math::Min(delta, stock)) : 0.0f);
}

void TradeResourceCommand::RevertPrediction(Galaxy* galaxy)
{
    IPlayer* pActive = nullptr;
    if (UISimulationValue<float>* const pStock = GetPredictedStock(galaxy, resource, pActive))
    {
        // Oldest first: with several gifts pending, the one predicted earliest is taken off.
        pStock->RemoveOldest();
    }
}

} // namespace Yarv
