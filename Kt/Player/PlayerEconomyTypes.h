#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Kt/Player/PerNormalPlayerArray.h"

#include <cstdint>

namespace Yarv
{

class Entity;

namespace ResourceType
{

// Values and names are a file and save vocabulary; loops over resources run in this order.
enum Enum : int32_t
{
    Invalid = -1,
    Credits = 0,
    Metal = 1,
    Crystal = 2,
    Count = 3
};

// Null, after the assertion, for a value outside credits to crystal (and "Invalid" for -1).
const wchar_t* ToString(Enum type);
const wchar_t* GetNameStringID(Enum type);
const wchar_t* GetInfoCardTitleStringID(Enum type);

} // namespace ResourceType

// An amount of each resource at once: a cost, a refund, a stock. Nothing clamps it: charges are
// negated prices.
class Price : public Archivable
{
public:
    Price() = default;
    Price(float credits, float metal, float crystal) : credits(credits), metal(metal), crystal(crystal) {}
    Price(const Price& price, float scale)
        : credits(price.credits * scale), metal(price.metal * scale), crystal(price.crystal * scale)
    {
    }
    Price(const Price&) = default;
    Price& operator=(const Price&) = default;

    Price& Add(const Price& other);
    Price& Subtract(const Price& other);
    Price& SetToMax(const Price& other);

    float GetAmount(ResourceType::Enum type) const;
    void SetAmount(ResourceType::Enum type, float amount);

    // Every amount a finite number of 0 or more: what a purchase or a refund may move.
    bool IsSpendable() const;

    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // What the owner of the entity pays after its research; an unowned entity pays the price.
    static Price AdjustForOwner(const Price& price, const Entity* pEntity);

    float credits = 0.0f;
    float metal = 0.0f;
    float crystal = 0.0f;
};

// The credits a player has put on each normal player's head, and, on the record of the player
// whose head it is, the increases not yet announced.
class Bounty : public Archivable
{
public:
    // Before a game nothing is quiet for long: the first increase counts as 120 s after the last.
    static constexpr float INITIAL_LAST_INCREASE_TIME = -120.0f;

    Bounty() { Reset(); }

    void Reset();

    float GetAmountOnPlayer(int playerIndex, UISimulationContext context) const;
    // The simulation amount; callers have checked the index.
    float& AmountOnPlayer(int playerIndex) { return m_AmountOnPlayers[playerIndex]; }
    UISimulationValue<float>* GetPendingEntries(int playerIndex);

    void AddUnannounced(float amount, float now);
    void ClearUnannounced() { m_UnannouncedAmount = 0.0f; }
    float GetUnannouncedAmount() const { return m_UnannouncedAmount; }

    // localOwnBounty: what the local player itself has put on this record's player; an increase
    // made by the local player alone is never announced to it.
    bool TryTakeAnnouncement(float& amount, float totalBountyOnPlayer, bool isForced, float localOwnBounty, float now);

    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    FloatPerNormalPlayerArray m_AmountOnPlayers;
    UISimulationValue<float> m_PendingEntries[PerNormalPlayerArray<float>::NORMAL_PLAYER_COUNT];
    float m_LastIncreaseTime = INITIAL_LAST_INCREASE_TIME;
    float m_UnannouncedAmount = 0.0f;
    bool m_IsPending = false;
};

} // namespace Yarv
