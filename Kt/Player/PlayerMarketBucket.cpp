/*
 * Holds what one player offers for sale as two buckets, metal and crystal, each an amount and a
 * price share. Every change and query picks its bucket through FindBucket, which asserts and
 * yields null for another resource, so callers test the pointer before using it. ChangeAmount
 * pairs a change of the bucket with an opposite change of the owner's stock, except when goods
 * leave without a refund.
 */
#include "Kt/Player/PlayerMarketBucket.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Kt/Entity/Interfaces/IPlayer.h"

#include <algorithm>
#include <cmath>

namespace Yarv
{

void PlayerMarketBucket::ResourceBucket::Load(Archive& archive)
{
    archive.ReadFloat(L"pricePerc", pricePerc);
    archive.ReadFloat(L"amount", amount);
}

void PlayerMarketBucket::ResourceBucket::Save(Archive& archive) const
{
    archive.WriteFloat(L"pricePerc", pricePerc);
    archive.WriteFloat(L"amount", amount);
}

uint32_t PlayerMarketBucket::ResourceBucket::GetCheckSum() const
{
    return (CheckSum::FromFloat(pricePerc) + CheckSum::FromFloat(amount)).GetBits();
}

PlayerMarketBucket::ResourceBucket* PlayerMarketBucket::FindBucket(ResourceType::Enum resource)
{
    if (resource == ResourceType::Metal)
    {
        return &m_Metal;
    }
    if (resource == ResourceType::Crystal)
    {
        return &m_Crystal;
    }
    ASSERT_TEXT(false, L"false");
    return nullptr;
}

const PlayerMarketBucket::ResourceBucket* PlayerMarketBucket::FindBucket(ResourceType::Enum resource) const
{
    // The cast is harmless because the other overload only picks an address and writes nothing;
    // the result turns const again on return.
    return const_cast<PlayerMarketBucket*>(this)->FindBucket(resource);
}

void PlayerMarketBucket::ChangeAmount(ResourceType::Enum resource, float delta, bool isRefunded)
{
    ResourceBucket* const pBucket = FindBucket(resource);
    if (pBucket == nullptr || !std::isfinite(delta))
    {
        return;
    }
    if (delta > 0.0f)
    {
        // A stock at or below zero offers nothing, so the bucket can't shrink here. With a stock
        // of 300 and a delta of 500, 300 moves: the bucket gains 300 and the owner loses the same
        // 300.
        const float stock = m_Owner.GetResourceAmount(resource);
        const float take = std::min(delta, stock > 0.0f ? stock : 0.0f);
        pBucket->amount += take;
        m_Owner.AddResource(resource, -take, ResourceChangeContext::LostToStockMarketBucket);
        return;
    }
    // Limited by what the bucket holds: with 120 inside and a delta of -200, 120 comes out and the
    // bucket ends at 0 rather than -80. Without a refund the owner's stock is left as it is.
    const float take = std::min(pBucket->amount, -delta);
    pBucket->amount -= take;
    if (isRefunded)
    {
        m_Owner.AddResource(resource, take, ResourceChangeContext::LostToStockMarketBucket);
    }
}

void PlayerMarketBucket::ChangePricePerc(ResourceType::Enum resource, float delta)
{
    ResourceBucket* const pBucket = FindBucket(resource);
    if (pBucket != nullptr && std::isfinite(delta))
    {
        // At 0.9 a delta of 0.25 ends at 1.0, and the excess is not remembered: a later -0.25
        // gives 0.75.
        pBucket->pricePerc = Math::Clamp(pBucket->pricePerc + delta, 0.0f, 1.0f);
    }
}

float PlayerMarketBucket::GetAmount(ResourceType::Enum resource) const
{
    const ResourceBucket* const pBucket = FindBucket(resource);
    return pBucket != nullptr ? pBucket->amount : 0.0f;
}

float PlayerMarketBucket::GetPricePerc(ResourceType::Enum resource) const
{
    const ResourceBucket* const pBucket = FindBucket(resource);
    return pBucket != nullptr ? pBucket->pricePerc : 0.0f;
}

void PlayerMarketBucket::Load(Archive& archive)
{
    // Keys and order mirror Save; change both together.
    archive.ReadBlock(L"metalResourceBucket", m_Metal);
    archive.ReadBlock(L"crystalResourceBucket", m_Crystal);
}

void PlayerMarketBucket::Save(Archive& archive) const
{
    archive.WriteBlock(L"metalResourceBucket", m_Metal);
    archive.WriteBlock(L"crystalResourceBucket", m_Crystal);
}

uint32_t PlayerMarketBucket::GetCheckSum() const
{
    return m_Metal.GetCheckSum() + m_Crystal.GetCheckSum();
}

} // namespace Yarv
