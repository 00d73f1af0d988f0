#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>

namespace Yarv
{

// Why a stock changed. The names are a file vocabulary.
namespace ResourceChangeContext
{

enum Enum : int32_t
{
    Invalid = -1,
    GainedFromDebug,
    GainedFromPlayerTransfer,
    GainedFromPlanetIncome,
    GainedFromBuff,
    GainedFromStealing,
    GainedFromBountyRewarded,
    GainedFromRefund,
    GainedFromCargoShip,
    GainedFromCargoShipKilling,
    GainedFromSalvage,
    GainedFromResourceAsteroid,
    GainedFromCreditTransferDerivatives,
    GainedFromStockMarketPurchase,
    GainedFromStockMarketBucketPurchase,
    GainedFromGameSetup,
    GainedFromTutorial,
    GainedFromQuest,
    GainedFromFailedQuestRefund,
    LostToPlanetIncome,
    LostToPlayerTransfer,
    LostToBountyIncrease,
    LostToStealing,
    LostToStockMarketPurchase,
    LostToStockMarketBucket,
    LostToCapitalShipLevelPurchase,
    LostToResearchSubjectPurchase,
    LostToShipPurchase,
    LostToModulePurchase,
    LostToPlanetUpgradePurchase,
    LostToStarBaseUpgradePurchase,
    LostToPayForQuestReward,
    Count
};

const wchar_t* ToString(Enum context);

} // namespace ResourceChangeContext

// Every gain and loss of each resource by its cause, as absolute amounts.
class ResourceChangeTotals : public Archivable
{
public:
    void AddChange(ResourceType::Enum type, ResourceChangeContext::Enum context, float amount);
    void Add(const ResourceChangeTotals& other);

    float GetContextTotal(ResourceType::Enum type, ResourceChangeContext::Enum context) const;
    float GetTotal(ResourceType::Enum type, bool isGained) const;
    // The context's part of all gains (a context that gained) or of all losses; 0 with no total.
    float GetContextShare(ResourceType::Enum type, ResourceChangeContext::Enum context) const;

    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    float m_ContextTotals[ResourceType::Count][ResourceChangeContext::Count] = {};
    float m_TotalGained[ResourceType::Count] = {};
    float m_TotalLost[ResourceType::Count] = {};
};

// What happened to a player during a game. So far it keeps the resource changes; the entity counts
// and the miscellaneous values join with the systems that count them.
class PlayerStats : public Archivable
{
public:
    ResourceChangeTotals& GetResourceChangeTotals() { return m_ResourceChangeTotals; }
    const ResourceChangeTotals& GetResourceChangeTotals() const { return m_ResourceChangeTotals; }

    uint32_t GetCheckSum() const { return m_ResourceChangeTotals.GetCheckSum(); }
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    ResourceChangeTotals m_ResourceChangeTotals;
};

} // namespace Yarv
