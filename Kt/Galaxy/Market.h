#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>

namespace Yarv
{

class Galaxy;
class MarketDef;

namespace MarketState
{

// Saved by name; a name not listed reads as Invalid.
enum Enum : int32_t
{
    Invalid = -1,
    Normal = 0,
    Boom = 1,
    Crash = 2,
    Count = 3
};

const wchar_t* ToString(Enum value);

} // namespace MarketState

// A price per unit and the research modifier on it.
struct MarketPrice
{
    float price = 0.0f;
    float modifier = 0.0f;

    float GetValue() const;
};

// The galaxy's one market, where players buy and sell metal and crystal for credits. Each resource
// has a price shift between 0 and 1 that drifts towards targets drawn from the simulation stream,
// and a net change of purchases minus sales: far more buying than selling turns the market into a
// boom, the opposite into a crash, for a while. Buyers are served from other players' market buckets
// first, cheapest first; only what the buckets cannot fill moves the shift. Saved with the galaxy
// and summed into its checksum.
class Market final : public Archivable
{
public:
    // One resource's market.
    class ResourceState : public Archivable
    {
    public:
        void Reset(float now);
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        uint32_t GetCheckSum() const;

        float totalAvailable = 0.0f;
        float shift = 0.5f;
        float shiftAtLerpStart = 0.5f;
        float timeOfLerpStart = -1.0f;
        float shiftAtLerpEnd = 0.5f;
        float timeOfLerpEnd = 0.0f;
        float netChange = 0.0f;
        float stateStartTime = 0.0f;
        float stateEndTime = -1.0f;
        MarketState::Enum marketState = MarketState::Normal;
    };

    explicit Market(Galaxy& galaxy) : m_Galaxy(galaxy) {}

    void StartUp();
    // Every tick: metal, then crystal.
    void Update();

    // Metal and crystal only: any other resource is reported and reads as nothing.
    MarketPrice GetSellPrice(ResourceType::Enum resource) const;
    // With the buyer's research; no modifier for player -1.
    MarketPrice GetBuyPrice(ResourceType::Enum resource, int playerIndex) const;
    float GetShift(ResourceType::Enum resource) const;
    // The plain sell price plus the share of the way to the plain buy price.
    float GetBucketPrice(ResourceType::Enum resource, float pricePerc) const;
    float GetBoomThreshold(ResourceType::Enum resource) const;
    float GetCrashThreshold(ResourceType::Enum resource) const;
    const ResourceState* GetState(ResourceType::Enum resource) const;

    // Both do nothing for a player who has lost, a negative or non-finite amount, or a resource
    // that is not traded.
    void BuyResource(int playerIndex, ResourceType::Enum resource, float amount);
    void SellResource(int playerIndex, ResourceType::Enum resource, float amount);

    // The player with the cheapest bucket that holds the resource (the lower index on a tie); -1
    // when no bucket holds any.
    int GetCheapestBucketSeller(ResourceType::Enum resource) const;
    float GetTotalBucketAmount(ResourceType::Enum resource) const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

private:
    ResourceState* FindState(ResourceType::Enum resource);
    void UpdateState(ResourceType::Enum resource, ResourceState& state);
    void FillFromBuckets(int buyerIndex, ResourceType::Enum resource, float& remaining);
    // Normal players in play that have not lost.
    int CountPlayersInPlay() const;

    Galaxy& m_Galaxy;
    ResourceState m_Metal;
    ResourceState m_Crystal;
};

// The market graph's samples: both shifts every 5 seconds, the last 50 kept.
class MarketStats final : public Archivable
{
public:
    static constexpr int SAMPLE_TICKS = 500;
    static constexpr int MAX_SAMPLES = 50;

    struct StatValues
    {
        float metalShift = 0.0f;
        float crystalShift = 0.0f;
    };

    void StartUp();
    void Update(const Market& market, int32_t tick);
    int GetSampleCount() const { return m_Size; }
    // Oldest first; 0 beyond the ring. Stat 0 is metal, 1 crystal.
    float GetSample(int sampleIndex, int statIndex) const;
    float GetFirstSampleTime() const { return m_FirstSampleTime; }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    float m_FirstSampleTime = 0.0f;
    int32_t m_Begin = 0;
    int32_t m_Size = 0;
    StatValues m_Samples[MAX_SAMPLES];
};

} // namespace Yarv
