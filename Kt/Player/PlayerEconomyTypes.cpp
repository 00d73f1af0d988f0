/*
 * Gives the three resources their names, carries the arithmetic, checks and saving of a price, and
 * keeps the bounties placed on players. A price is three separate floats that nothing here clamps,
 * so IsSpendable tells whether it may be charged. Bounty holds two things apart: the amounts on
 * players, which are saved and enter the checksum, and the wait for an announcement, which does
 * neither. For that wait, AddUnannounced gathers increases until TryTakeAnnouncement finds them
 * due and hands them out as one sum.
 */
#include "Kt/Player/PlayerEconomyTypes.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>

namespace Yarv
{

namespace ResourceType
{

namespace
{

struct ResourceTypeNames
{
    const wchar_t* name;
    const wchar_t* nameStringID;
    const wchar_t* infoCardTitleStringID;
};

// Indexed by the enum's value, so the rows must stand in its order. A type added without a row
// would get null names, not a compile error.
constexpr ResourceTypeNames NAMES[Count] = {
    {L"Credits", L"IDS_RESOURCENAME_CREDITS", L"IDS_INFOCARD_TITLE_CREDITS"},
    {L"Metal", L"IDS_RESOURCENAME_METAL", L"IDS_INFOCARD_TITLE_METAL"},
    {L"Crystal", L"IDS_RESOURCENAME_CRYSTAL", L"IDS_INFOCARD_TITLE_CRYSTAL"},
};

// The one range check for all name lookups. A type out of range asserts and gives null, which the
// callers pass on as a null string.
const ResourceTypeNames* Find(Enum type)
{
    if (type < 0 || type >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return &NAMES[type];
}

} // namespace

const wchar_t* ToString(Enum type)
{
    // Invalid is a value that may be printed, so it is answered before Find would assert on it.
    if (type == Invalid)
    {
        return L"Invalid";
    }
    const ResourceTypeNames* pNames = Find(type);
    return pNames != nullptr ? pNames->name : nullptr;
}

const wchar_t* GetNameStringID(Enum type)
{
    const ResourceTypeNames* pNames = Find(type);
    return pNames != nullptr ? pNames->nameStringID : nullptr;
}

const wchar_t* GetInfoCardTitleStringID(Enum type)
{
    const ResourceTypeNames* pNames = Find(type);
    return pNames != nullptr ? pNames->infoCardTitleStringID : nullptr;
}

} // namespace ResourceType

Price& Price::Add(const Price& other)
{
    credits += other.credits;
    metal += other.metal;
    crystal += other.crystal;
    return *this;
}

// Amounts may go below 0 here; a caller that needs a payable price has to check the result.
Price& Price::Subtract(const Price& other)
{
    credits -= other.credits;
    metal -= other.metal;
    crystal -= other.crystal;
    return *this;
}

// Takes the maximum of each resource separately, so the result may equal neither price: (100, 50,
// 0) and (80, 70, 10) give (100, 70, 10).
Price& Price::SetToMax(const Price& other)
{
    credits = credits > other.credits ? credits : other.credits;
    metal = metal > other.metal ? metal : other.metal;
    crystal = crystal > other.crystal ? crystal : other.crystal;
    return *this;
}

float Price::GetAmount(ResourceType::Enum type) const
{
    switch (type)
    {
        case ResourceType::Credits:
            return credits;
        case ResourceType::Metal:
            return metal;
        case ResourceType::Crystal:
            return crystal;
        default:
            ASSERT(false);
            return 0.0f;
    }
}

void Price::SetAmount(ResourceType::Enum type, float amount)
{
    switch (type)
    {
        case ResourceType::Credits:
            credits = amount;
            break;
        case ResourceType::Metal:
            metal = amount;
            break;
        case ResourceType::Crystal:
            crystal = amount;
            break;
        default:
            ASSERT(false);
            break;
    }
}

// A price of 0 is spendable. The finite check is needed for infinity, which would pass the
// comparison with 0.
bool Price::IsSpendable() const
{
    return std::isfinite(credits) && std::isfinite(metal) && std::isfinite(crystal) && credits >= 0.0f &&
           metal >= 0.0f && crystal >= 0.0f;
}

uint32_t Price::GetCheckSum() const
{
    return (CheckSum::FromFloat(credits) + CheckSum::FromFloat(metal) + CheckSum::FromFloat(crystal)).GetBits();
}

void Price::Load(Archive& archive)
{
    archive.ReadFloat(L"credits", credits);
    archive.ReadFloat(L"metal", metal);
    archive.ReadFloat(L"crystal", crystal);
}

void Price::Save(Archive& archive) const
{
    archive.WriteFloat(L"credits", credits);
    archive.WriteFloat(L"metal", metal);
    archive.WriteFloat(L"crystal", crystal);
}

Price Price::AdjustForOwner(const Price& price, const Entity* pEntity)
{
    const IPlayerOwned* pOwned = pEntity != nullptr ? pEntity->GetIPlayerOwnedPtr() : nullptr;
    const int ownerIndex = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
    // An entity that is null, cannot be owned or has no owner has no research to apply, so its
    // price stays as it is.
    if (ownerIndex < 0)
    {
        return price;
    }
    const Entity* pOwner = g_Game.GetGalaxy().GetPlayerSystem().GetAnyPlayer(ownerIndex);
    if (pOwner == nullptr)
    {
        return price;
    }
    const PlayerResearch& research = *pOwner->GetIPlayerPtr();
    const float creditFactor =
        research.GetResearchFloatModifierMultiplier(ResearchFloatModifierType::CreditCostAdjustment);
    const float resourceFactor =
        research.GetResearchFloatModifierMultiplier(ResearchFloatModifierType::ResourceCostAdjustment);
    // Credits have a factor of their own, while metal and crystal share one. The factors divide:
    // 500 credits with a factor of 1.25 become 400.
    return Price(price.credits / creditFactor, price.metal / resourceFactor, price.crystal / resourceFactor);
}

void Bounty::Reset()
{
    for (int i = 0; i < PerNormalPlayerArray<float>::NORMAL_PLAYER_COUNT; ++i)
    {
        m_AmountOnPlayers[i] = 0.0f;
    }
    m_LastIncreaseTime = INITIAL_LAST_INCREASE_TIME;
    m_UnannouncedAmount = 0.0f;
    m_IsPending = false;
}

// An index out of range reads as no bounty, without an assert, whereas GetPendingEntries treats it
// as an error.
float Bounty::GetAmountOnPlayer(int playerIndex, UISimulationContext context) const
{
    if (playerIndex < 0 || playerIndex >= PerNormalPlayerArray<float>::NORMAL_PLAYER_COUNT)
    {
        return 0.0f;
    }
    return m_PendingEntries[playerIndex].Get(m_AmountOnPlayers[playerIndex], context);
}

UISimulationValue<float>* Bounty::GetPendingEntries(int playerIndex)
{
    if (playerIndex < 0 || playerIndex >= PerNormalPlayerArray<float>::NORMAL_PLAYER_COUNT)
    {
        ASSERT(false);
        return nullptr;
    }
    return &m_PendingEntries[playerIndex];
}

// Each increase restarts the quiet time, so several in quick succession are gathered into one
// announcement.
void Bounty::AddUnannounced(float amount, float now)
{
    m_LastIncreaseTime = now;
    m_IsPending = true;
    m_UnannouncedAmount += amount;
}

// Hands out the gathered amount once and starts again from 0. On false, amount is left untouched
// and the increases go on waiting, so this can be called repeatedly.
bool Bounty::TryTakeAnnouncement(float& amount, float totalBountyOnPlayer, bool isForced, float localOwnBounty,
                                 float now)
{
    // When the bounty on the player has fallen below the gathered increases, announcing them would
    // name more than is there.
    if (totalBountyOnPlayer < m_UnannouncedAmount || !m_IsPending)
    {
        return false;
    }
    const float quietSeconds = now - m_LastIncreaseTime;
    if (quietSeconds <= 1.0f)
    {
        return false;
    }
    // Holds back an announcement when the local player's own bounty could account for all of it:
    // 500 of its own against 500 gathered is not announced.
    const bool isNotLocalOnly = localOwnBounty < m_UnannouncedAmount;
    // An amount of 300 is due after more than 120 quiet seconds, and one of 2000 after just over
    // 1. Forcing lets any amount above 0 through, but not past the checks above or the local
    // player's share.
    const bool isQuietAndLarge = quietSeconds > 120.0f && m_UnannouncedAmount >= 250.0f;
    const bool isVeryLarge = m_UnannouncedAmount >= 2000.0f;
    const bool isForcedNow = isForced && m_UnannouncedAmount > 0.0f;
    if (!isNotLocalOnly || !(isQuietAndLarge || isVeryLarge || isForcedNow))
    {
        return false;
    }
    amount = m_UnannouncedAmount;
    m_IsPending = false;
    m_UnannouncedAmount = 0.0f;
    return true;
}

// Leaves out the announcement state, which may differ between machines and would make equal games
// look different.
uint32_t Bounty::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < PerNormalPlayerArray<float>::NORMAL_PLAYER_COUNT; ++i)
    {
        sum += CheckSum::FromFloat(m_AmountOnPlayers[i]);
    }
    return sum.GetBits();
}

void Bounty::Load(Archive& archive)
{
    // Announcements are the machine's own: a loaded game has none pending.
    Reset();
    archive.ReadBlock(L"amountOnPlayers", m_AmountOnPlayers);
}

void Bounty::Save(Archive& archive) const
{
    archive.WriteBlock(L"amountOnPlayers", m_AmountOnPlayers);
}

} // namespace Yarv
