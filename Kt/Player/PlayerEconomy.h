#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerMarketBucket.h"
#include "Kt/Player/PlayerStats.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class File;
class IPlayer;

// Fleet supply and capital ship slots of one player: the limits its research gives and what its
// ships and queued requests use.
class PlayerEconomyShipSlots : public Archivable
{
public:
    void Clear();

    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float maxSupplySlots = 0.0f;
    float maxQueuedSupplySlots = 0.0f;
    float supplySlotsUsedByFrigateRequests = 0.0f;
    float supplySlotsUsedByCapitalShipRequests = 0.0f;
    float supplySlotsUsedByFrigates = 0.0f;
    float supplySlotsUsedByCapitalShips = 0.0f;
    int32_t maxCapitalShipSlots = 0;
    int32_t maxQueuedCapitalShipSlots = 0;
    int32_t usedCapitalShipSlots = 0;
    int32_t numFrigateRequests = 0;
    int32_t numCapitalShipRequests = 0;

    UISimulationValue<float> pendingSupplySlotsUsedByFrigates;
    UISimulationValue<float> pendingSupplySlotsUsedByCapitalShips;
    UISimulationValue<int> pendingUsedCapitalShipSlots;
};

// A player's credits, metal and crystal, and everything that spends or earns them. Every change of
// a stock passes through AddResource with its cause, so that the statistics see all of them.
//
// Amounts that come from outside the simulation (commands, definitions) are checked where they
// are spent: a price, refund or transfer that is negative or not a finite number is refused whole
// and changes nothing. No stock ever holds more than MAX_RESOURCE_AMOUNT either way, nor anything
// but a finite number: whatever peers send, sums of stocks and prices stay finite.
//
// A base of the player entity, which saves it as a block of its own: its Load and Save are not
// virtual, so that they never meet the entity's own.
class PlayerEconomy
{
public:
    static constexpr int MODULE_SLOT_TYPE_COUNT = 2;
    static constexpr float BUFF_CREDIT_WINDOW_SECONDS = 60.0f;
    // The most a stock holds, and the largest amount a command may carry: far beyond any game
    // (stocks run to tens of thousands), small enough that a sum or a product with a price stays
    // finite, and printed whole in ten digits.
    static constexpr float MAX_RESOURCE_AMOUNT = 1.0e9f;

    explicit PlayerEconomy(IPlayer& owner);

    // Stocks. An invalid type reads -1.
    float GetResourceAmount(ResourceType::Enum type, UISimulationContext context) const;
    float GetResourceAmount(ResourceType::Enum type) const
    {
        return GetResourceAmount(type, UISimulationContext::Simulation);
    }
    Price GetResources(UISimulationContext context) const;
    // Adds a signed amount to the stock and books it under the context. The stock stays within
    // MAX_RESOURCE_AMOUNT either way; an amount that is not a finite number is refused (logged).
    void AddResource(ResourceType::Enum type, float amount, ResourceChangeContext::Enum context);
    UISimulationValue<float>* GetPendingResourceEntries(ResourceType::Enum type);
    // A command in flight as the user interface shows it: one pending entry per resource, the
    // signed amounts it will add to the stocks (a payment negative, a refund positive); and the
    // oldest entry of each resource taken back just before the command executes.
    void AddPendingResources(const Price& signedAmounts);
    void RemoveOldestPendingResources();

    // Purchases. The show-message flag raises the refusal of the first resource missing for the
    // local player.
    bool CanMakePurchase(const Price& price, bool isMessageShown, UISimulationContext context) const;
    // False, and nothing charged, for a price with a negative or non-finite amount.
    bool MakePurchase(const Price& price, ResourceChangeContext::Enum context);
    Price GetRefund(const Entity* pEntity, const Price& price, float usedFraction) const;
    // False, and nothing given, for a price with a negative or non-finite amount, or a NaN fraction.
    bool RefundPrice(const Entity* pEntity, const Price& price, float usedFraction);
    // Gives at most what is in stock; false, and nothing moved, for a bad receiver, type or amount.
    bool TransferResource(int receiverIndex, ResourceType::Enum type, float amount);
    Price GetPriceAfterIncomeLoss(const Price& price) const;
    // What one unit of metal or crystal costs this player on the market, and what the market pays
    // for one; 0 for another type.
    float GetMarketBuyValue(ResourceType::Enum type) const;
    float GetMarketSellValue(ResourceType::Enum type) const;
    // The price in credits alone, metal and crystal at what this player would pay the market.
    float GetPriceValueInCredits(const Price& price) const;
    // Seconds until the stocks could pay the price at the current income; the largest float when
    // a resource is missing and nothing earns it.
    float GetTimeUntilAffordable(const Price& price) const;

    // Bounty this player places on others.
    void IncreaseBounty(int targetIndex, float amount, bool isCreditTaken);
    void DecreaseBounty(int targetIndex, float amount);
    float GetBountyOnPlayer(int targetIndex, UISimulationContext context) const;
    bool CanPlaceBountyOn(int targetIndex) const;
    float GetBountyValueOfEntity(const Entity& entity) const;
    Bounty& GetBounty() { return m_Bounty; }
    const Bounty& GetBounty() const { return m_Bounty; }
    // Announces increases of the bounty on this player once they are large or quiet enough.
    void UpdateBountyAnnouncement();

    // Supply and slots.
    const PlayerEconomyShipSlots& GetShipSlots() const { return m_ShipSlots; }
    PlayerEconomyShipSlots& GetShipSlots() { return m_ShipSlots; }
    float GetMaxSupplySlots(bool isQueued) const;
    float GetSupplySlotsUsedByShips(UISimulationContext context) const;
    float GetAvailableSupplySlots(bool isQueued, UISimulationContext context) const;
    int GetMaxCapitalShipSlots(bool isQueued) const;
    int GetUsedCapitalShipSlots(UISimulationContext context) const;
    int GetAvailableCapitalShipSlots(bool isQueued, UISimulationContext context) const;

    // Periodic steps.
    void RecalculateShipSlots();
    void RecalculatePopulation();
    void UpdateBuffCreditWindow(float seconds);
    // The highest price and supply cost among what the player's race can build, once its players
    // are set up.
    void UpdateHighestPrices();

    bool GetHasBuiltFirstCapitalShip() const { return m_HasBuiltFirstCapitalShip; }
    void SetHasBuiltFirstCapitalShip(bool hasBuilt) { m_HasBuiltFirstCapitalShip = hasBuilt; }
    float GetPopulation() const { return m_Population; }
    float GetHighestCapitalShipSlotCost() const { return m_HighestCapitalShipSlotCost; }
    float GetHighestFrigateSlotCost() const { return m_HighestFrigateSlotCost; }
    // The largest module slot cost of a planet upgrade slot type (0 civilian, 1 tactical).
    float GetHighestModuleSlotCost(int slotType) const;
    const Price& GetHighestPurchasePrice() const { return m_HighestPurchasePrice; }
    const Price& GetHighestFrigatePrice() const { return m_HighestFrigatePrice; }
    float GetBuffCredits() const { return m_BuffCredits; }
    void AddBuffCredits(float credits) { m_BuffCredits += credits; }

    uint32_t GetCheckSum() const;
    // The total, then the checksum of each part, on one line.
    void PrintCheckSum(File& file) const;
    void Load(Archive& archive);
    void Save(Archive& archive) const;

    const ResourceChangeTotals& GetResourceChangeTotals() const;

    PlayerMarketBucket& GetMarketBucket() { return m_MarketBucket; }
    const PlayerMarketBucket& GetMarketBucket() const { return m_MarketBucket; }

protected:
    ~PlayerEconomy() = default;

private:
    // Whether selling or buying on the market would make up the shortfall of one resource with
    // what the other stocks hold beyond their own shortfalls.
    bool CanMarketCover(ResourceType::Enum type, const float* pShortfalls) const;

    IPlayer& m_Owner;
    float m_Stocks[ResourceType::Count] = {};
    UISimulationValue<float> m_PendingStocks[ResourceType::Count];
    Bounty m_Bounty;
    Price m_HighestPurchasePrice;
    Price m_HighestFrigatePrice;
    float m_HighestCapitalShipSlotCost = 0.0f;
    float m_HighestFrigateSlotCost = 0.0f;
    float m_HighestModuleSlotCosts[MODULE_SLOT_TYPE_COUNT] = {};
    float m_Population = 0.0f;
    PlayerEconomyShipSlots m_ShipSlots;
    bool m_HasBuiltFirstCapitalShip = false;
    float m_BuffCredits = 0.0f;
    float m_BuffCreditWindowSeconds = 0.0f;
    PlayerMarketBucket m_MarketBucket;
};

} // namespace Yarv
