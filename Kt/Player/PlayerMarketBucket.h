#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>

namespace Yarv
{

class IPlayer;

// What a player puts up for sale on the market, per resource: an amount taken out of its stock,
// and the share of the way from the market's sell price to its buy price at which it offers it.
// Buyers take from the cheapest buckets first and pay their owners.
class PlayerMarketBucket : public Archivable
{
public:
    class ResourceBucket : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        uint32_t GetCheckSum() const;

        float pricePerc = 0.5f;
        float amount = 0.0f;
    };

    explicit PlayerMarketBucket(IPlayer& owner) : m_Owner(owner) {}

    // A positive delta moves at most the owner's stock into the bucket; zero or a negative one takes
    // at most the bucket's amount out, back into the stock when refunded. Metal and crystal only;
    // a non-finite delta changes nothing.
    void ChangeAmount(ResourceType::Enum resource, float delta, bool isRefunded);
    // The share moves by delta and stays within 0 to 1.
    void ChangePricePerc(ResourceType::Enum resource, float delta);
    float GetAmount(ResourceType::Enum resource) const;
    float GetPricePerc(ResourceType::Enum resource) const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

private:
    ResourceBucket* FindBucket(ResourceType::Enum resource);
    const ResourceBucket* FindBucket(ResourceType::Enum resource) const;

    IPlayer& m_Owner;
    ResourceBucket m_Metal;
    ResourceBucket m_Crystal;
};

} // namespace Yarv
