/*
 * Keeps one player's credits, metal and crystal, and what is measured beside them: ship slots,
 * bounties, population and the highest prices of its race. Apart from Load, changes to the stocks
 * go through AddResource, which bounds them and books them in the player's statistics; purchases,
 * refunds, gifts and bounties are built on it. Many reads take a context and pass the simulated
 * value through its pending entries. The slot, population and price figures are rebuilt from
 * nothing by their own methods, so they are as fresh as the last such call. They are also saved
 * and enter the checksum.
 */
#include "Kt/Player/PlayerEconomy.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/Math.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IQuest.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Player/PlayerSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Yarv
{

namespace
{

// Guards the array indexing below, since a type may have been cast from a plain number.
bool IsValidResource(ResourceType::Enum type)
{
    return type >= 0 && type < ResourceType::Count;
}

// Normal players hold the indices from 0 up to the count, which itself is already outside.
// Bounties are placed on and announced for these players alone.
bool IsNormalIndex(int index)
{
    return index >= 0 && index < PlayerSystem::NORMAL_PLAYER_COUNT;
}

constexpr ResourceChangeContext::Enum REFUND_CONTEXT = ResourceChangeContext::GainedFromRefund;

// The event and the message raised when one resource is too short for a purchase.
struct PurchaseRefusal
{
    GameEventType::Enum eventType;
    const wchar_t* textID;
};

// Indexed by resource type, so the rows must keep the enum's order. A resource added to the enum
// without a row here would get a zeroed entry, with a null text.
constexpr PurchaseRefusal PURCHASE_REFUSALS[ResourceType::Count] = {
    {GameEventType::BuyNoCredits, L"IDS_GAMEMESSAGE_NOCREDITS"},
    {GameEventType::BuyNoMetal, L"IDS_GAMEMESSAGE_NOMETAL"},
    {GameEventType::BuyNoCrystal, L"IDS_GAMEMESSAGE_NOCRYSTAL"},
};

} // namespace

// RecalculateShipSlots adds onto these fields, so one that is missed here would carry its last
// total into the next. The pending members are left as they are: they are not totals that a
// recount could restore.
void PlayerEconomyShipSlots::Clear()
{
    maxSupplySlots = 0.0f;
    maxQueuedSupplySlots = 0.0f;
    supplySlotsUsedByFrigateRequests = 0.0f;
    supplySlotsUsedByCapitalShipRequests = 0.0f;
    supplySlotsUsedByFrigates = 0.0f;
    supplySlotsUsedByCapitalShips = 0.0f;
    maxCapitalShipSlots = 0;
    maxQueuedCapitalShipSlots = 0;
    usedCapitalShipSlots = 0;
    numFrigateRequests = 0;
    numCapitalShipRequests = 0;
}

// Sums the simulated fields and leaves the pending members out. A new field that the simulation
// depends on belongs here as well as in Clear, Load and Save.
uint32_t PlayerEconomyShipSlots::GetCheckSum() const
{
    const CheckSum sum = CheckSum::FromFloat(maxSupplySlots) + CheckSum::FromFloat(maxQueuedSupplySlots) +
                         CheckSum::FromFloat(supplySlotsUsedByFrigateRequests) +
                         CheckSum::FromFloat(supplySlotsUsedByCapitalShipRequests) +
                         CheckSum::FromFloat(supplySlotsUsedByFrigates) +
                         CheckSum::FromFloat(supplySlotsUsedByCapitalShips) + CheckSum(maxCapitalShipSlots) +
                         CheckSum(maxQueuedCapitalShipSlots) + CheckSum(usedCapitalShipSlots) +
                         CheckSum(numFrigateRequests) + CheckSum(numCapitalShipRequests);
    return sum.GetBits();
}

// The totals are read back and not counted anew, so a loaded player has the slots it was saved
// with until the next RecalculateShipSlots. The keys must match those in Save.
void PlayerEconomyShipSlots::Load(Archive& archive)
{
    archive.ReadFloat(L"maxSupplySlots", maxSupplySlots);
    archive.ReadFloat(L"maxQueuedSupplySlots", maxQueuedSupplySlots);
    archive.ReadFloat(L"supplySlotsUsedByFrigateRequests", supplySlotsUsedByFrigateRequests);
    archive.ReadFloat(L"supplySlotsUsedByCapitalShipRequests", supplySlotsUsedByCapitalShipRequests);
    archive.ReadFloat(L"supplySlotsUsedByFrigates", supplySlotsUsedByFrigates);
    archive.ReadFloat(L"supplySlotsUsedByCapitalShips", supplySlotsUsedByCapitalShips);
    archive.ReadInt(L"maxCapitalShipSlots", maxCapitalShipSlots);
    archive.ReadInt(L"maxQueuedCapitalShipSlots", maxQueuedCapitalShipSlots);
    archive.ReadInt(L"usedCapitalShipSlots", usedCapitalShipSlots);
    archive.ReadInt(L"numFrigateRequests", numFrigateRequests);
    archive.ReadInt(L"numCapitalShipRequests", numCapitalShipRequests);
}

void PlayerEconomyShipSlots::Save(Archive& archive) const
{
    archive.WriteFloat(L"maxSupplySlots", maxSupplySlots);
    archive.WriteFloat(L"maxQueuedSupplySlots", maxQueuedSupplySlots);
    archive.WriteFloat(L"supplySlotsUsedByFrigateRequests", supplySlotsUsedByFrigateRequests);
    archive.WriteFloat(L"supplySlotsUsedByCapitalShipRequests", supplySlotsUsedByCapitalShipRequests);
    archive.WriteFloat(L"supplySlotsUsedByFrigates", supplySlotsUsedByFrigates);
    archive.WriteFloat(L"supplySlotsUsedByCapitalShips", supplySlotsUsedByCapitalShips);
    archive.WriteInt(L"maxCapitalShipSlots", maxCapitalShipSlots);
    archive.WriteInt(L"maxQueuedCapitalShipSlots", maxQueuedCapitalShipSlots);
    archive.WriteInt(L"usedCapitalShipSlots", usedCapitalShipSlots);
    archive.WriteInt(L"numFrigateRequests", numFrigateRequests);
    archive.WriteInt(L"numCapitalShipRequests", numCapitalShipRequests);
}

// The owner is held by reference and reached for statistics, research and the player system, so it
// must outlive its economy.
PlayerEconomy::PlayerEconomy(IPlayer& owner) : m_Owner(owner), m_MarketBucket(owner) {}

// An invalid type gives -1, which no positive price can be met with. It is no unique sign of
// failure, because a stock may itself lie below zero.
float PlayerEconomy::GetResourceAmount(ResourceType::Enum type, UISimulationContext context) const
{
    if (!IsValidResource(type))
    {
        ASSERT(false);
        return -1.0f;
    }
    return m_PendingStocks[type].Get(m_Stocks[type], context);
}

Price PlayerEconomy::GetResources(UISimulationContext context) const
{
    return Price(GetResourceAmount(ResourceType::Credits, context), GetResourceAmount(ResourceType::Metal, context),
                 GetResourceAmount(ResourceType::Crystal, context));
}

// The one way into the stocks during play. Gains are positive and losses negative, and the context
// says under which heading the statistics book the change.
void PlayerEconomy::AddResource(ResourceType::Enum type, float amount, ResourceChangeContext::Enum context)
{
    if (!IsValidResource(type))
    {
        ASSERT(false);
        m_Owner.GetPlayerStats().GetResourceChangeTotals().AddChange(type, context, amount);
        return;
    }
    // A NaN added once would stay in the stock for good, as each later sum with it is NaN again,
    // so such a change is dropped before it touches the stock or the statistics.
    if (!std::isfinite(amount))
    {
        LOG(L"PlayerEconomy: player %d: a change of resource %d that is not a finite number: refused.\n",
            m_Owner.GetIndex(), static_cast<int>(type));
        return;
    }
    // Were the bound 1000, a stock of 950 given 100 would sum to 1050, be held at 1000 and book
    // 50. When nothing is cut the amount itself is booked, because subtracting the two stocks
    // could differ from it by a rounding error.
    const float stock = m_Stocks[type];
    const float sum = stock + amount;
    // The bound works in both directions. A stock may fall below zero, since nothing here stops a
    // loss larger than what is there.
    m_Stocks[type] = Math::Clamp(sum, -MAX_RESOURCE_AMOUNT, MAX_RESOURCE_AMOUNT);
    // The statistics book what the stock took: all of the amount unless the bound cut it.
    const float booked = m_Stocks[type] == sum ? amount : m_Stocks[type] - stock;
    m_Owner.GetPlayerStats().GetResourceChangeTotals().AddChange(type, context, booked);
}

// Hands out the live pending entries of one resource, not a copy; an invalid type gives null,
// which the caller has to test for.
UISimulationValue<float>* PlayerEconomy::GetPendingResourceEntries(ResourceType::Enum type)
{
    if (!IsValidResource(type))
    {
        ASSERT(false);
        return nullptr;
    }
    return &m_PendingStocks[type];
}

// Spending is passed as negative amounts. Each resource gets its call even when its amount is
// zero, because RemoveOldestPendingResources takes one entry from all three; leaving zeros out
// would put their entries out of step.
void PlayerEconomy::AddPendingResources(const Price& signedAmounts)
{
    m_PendingStocks[ResourceType::Credits].AddPending(signedAmounts.credits);
    m_PendingStocks[ResourceType::Metal].AddPending(signedAmounts.metal);
    m_PendingStocks[ResourceType::Crystal].AddPending(signedAmounts.crystal);
}

// Undoes the earliest AddPendingResources, one entry per resource. It does not touch the stocks.
void PlayerEconomy::RemoveOldestPendingResources()
{
    for (UISimulationValue<float>& pending : m_PendingStocks)
    {
        pending.RemoveOldest();
    }
}

const ResourceChangeTotals& PlayerEconomy::GetResourceChangeTotals() const
{
    return m_Owner.GetPlayerStats().GetResourceChangeTotals();
}

// Checks the resources in the enum's order and stops at the first that is short, so a player
// lacking both credits and metal is told of the credits alone. With the message off, the test has
// no side effect.
bool PlayerEconomy::CanMakePurchase(const Price& price, bool isMessageShown, UISimulationContext context) const
{
    for (int i = 0; i < ResourceType::Count; ++i)
    {
        const ResourceType::Enum type = static_cast<ResourceType::Enum>(i);
        // A resource the price does not ask for is skipped before its stock is looked at, so a
        // player whose stock is below zero can still take what costs none of it.
        const float needed = price.GetAmount(type);
        // A NaN amount compares false both ways: it is never affordable.
        if (needed <= 0.0f)
        {
            continue;
        }
        // An exact match is enough: 500 credits buy what costs 500.
        if (GetResourceAmount(type, context) >= needed)
        {
            continue;
        }
        PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
        // A player without a player system has nowhere to raise the event; the purchase is refused
        // all the same.
        if (isMessageShown && pPlayerSystem != nullptr)
        {
            pPlayerSystem->RaiseGameEvent(PURCHASE_REFUSALS[i].eventType, PURCHASE_REFUSALS[i].textID);
        }
        return false;
    }
    return true;
}

// Takes the price from the stocks and returns false only for a price that is not spendable.
// Whether the player can afford it is asserted but does not stop the purchase, so callers must ask
// CanMakePurchase first.
bool PlayerEconomy::MakePurchase(const Price& price, ResourceChangeContext::Enum context)
{
    if (!price.IsSpendable())
    {
        ASSERT_TEXT(false, L"price.IsSpendable()");
        return false;
    }
    // The pirate raider is exempt from the check and may buy beyond its stock, which then goes
    // below zero.
    if (!m_Owner.IsPirateRaider())
    {
        ASSERT_TEXT(CanMakePurchase(price, false, UISimulationContext::Simulation),
                    L"CanMakePurchase(price, false, UISimulationContext::Simulation)");
    }
    // The three losses are booked one by one, so the statistics show the purchase under the same
    // context for each resource.
    AddResource(ResourceType::Credits, -price.credits, context);
    AddResource(ResourceType::Metal, -price.metal, context);
    AddResource(ResourceType::Crystal, -price.crystal, context);
    // Reports the credits spent, with this player as their source. RefundPrice makes the same call
    // with the sign turned round.
    if (PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem())
    {
        pPlayerSystem->GiveDerivativeCredits(price.credits, m_Owner.GetIndex());
    }
    return true;
}

// The unused part of the price comes back in full, the used part only at the salvage rate. For 400
// credits, a quarter used and a rate of 0.5, that is 300 plus 400 * 0.25 * 0.5 = 50, so 350. With
// all of it used and half the hull left, it is 0 plus 400 * 0.5 * 0.5 = 100.
Price PlayerEconomy::GetRefund(const Entity* pEntity, const Price& price, float usedFraction) const
{
    // Held within 0 and 1, so the refund can neither charge for the unused part nor return more
    // than all of it. A NaN would pass both comparisons and come out unchanged, which is why
    // RefundPrice refuses it beforehand.
    const float fraction = usedFraction < 0.0f ? 0.0f : (usedFraction > 1.0f ? 1.0f : usedFraction);
    Price refund(price, 1.0f - fraction);
    float hullFactor = 1.0f;
    const IDamage* const pDamage = pEntity != nullptr ? pEntity->GetIDamagePtr() : nullptr;
    // Hull damage lowers the refund only once the whole price has been used; anything unfinished
    // keeps a factor of 1. The test for a product above zero also keeps the division below from
    // dividing by zero.
    if (fraction == 1.0f && pDamage != nullptr && fraction * pDamage->GetMaxHullPoints() > 0.0f)
    {
        const float hull = pDamage->GetCurrentHullPoints();
        // Hull points below zero count as zero, so a destroyed entity adds nothing and cannot make
        // the refund negative.
        hullFactor = (hull > 0.0f ? hull : 0.0f) / (fraction * pDamage->GetMaxHullPoints());
    }
    // The research adjustment is added to the base rate, not multiplied with it: a base of 0.5 and
    // an adjustment of 0.1 give 0.6.
    const float salvagePercent = g_GameplayConstantsSystem.GetEconomyData().defaultSalvageRefundPercent +
                                 m_Owner.GetResearchFloatModifier(ResearchFloatModifierType::ScuttleValueAdjustment);
    refund.Add(Price(price, fraction * hullFactor * salvagePercent));
    return refund;
}

// Pays out what GetRefund works out. An unusable price or fraction is refused before any stock
// changes, so a false result means that nothing happened.
bool PlayerEconomy::RefundPrice(const Entity* pEntity, const Price& price, float usedFraction)
{
    if (!price.IsSpendable() || std::isnan(usedFraction))
    {
        ASSERT_TEXT(false, L"price.IsSpendable() && !std::isnan(usedFraction)");
        return false;
    }
    const Price refund = GetRefund(pEntity, price, usedFraction);
    AddResource(ResourceType::Credits, refund.credits, REFUND_CONTEXT);
    AddResource(ResourceType::Metal, refund.metal, REFUND_CONTEXT);
    AddResource(ResourceType::Crystal, refund.crystal, REFUND_CONTEXT);
    // Negative, since these credits count as no longer spent. It is the refunded amount that goes
    // in, which can be less than the price once paid.
    if (PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem())
    {
        pPlayerSystem->GiveDerivativeCredits(-refund.credits, m_Owner.GetIndex());
    }
    return true;
}

// Three amounts are at play: what was asked, what the giver had, and what arrives. Asked for 500
// with a stock of 300 and a receiver losing 0.1 of its income, the giver loses 300 and the
// receiver gains 270; its diplomacy hears of 500, while the player system is told of a gift of
// 300.
bool PlayerEconomy::TransferResource(int receiverIndex, ResourceType::Enum type, float amount)
{
    PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    Entity* pReceiver =
        pPlayerSystem != nullptr && receiverIndex >= 0 ? pPlayerSystem->GetAnyPlayer(receiverIndex) : nullptr;
    // A gift to oneself, of nothing, or of a negative amount would take from the receiver.
    if (pReceiver == nullptr || receiverIndex == m_Owner.GetIndex() || !IsValidResource(type) ||
        !std::isfinite(amount) || amount < 0.0f)
    {
        return false;
    }
    const float stock = m_Stocks[type];
    // No more than the stock is given. A giver already below zero gives nothing, as a negative
    // gift would draw from the receiver, but the call still counts as done.
    float given = amount < stock ? amount : stock;
    if (given < 0.0f)
    {
        given = 0.0f;
    }
    AddResource(type, -given, ResourceChangeContext::LostToPlayerTransfer);
    // Used without a null test: what GetAnyPlayer returns is relied on to be a player.
    IPlayer& receiver = *pReceiver->GetIPlayerPtr();
    const float lost = receiver.GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost);
    receiver.AddResource(type, given * (1.0f - lost), ResourceChangeContext::GainedFromPlayerTransfer);
    // The receiver regards the giver by what was asked to be given, and thanks the local player.
    receiver.GetDiplomacyAI().ResourcesGiven(type, m_Owner.GetIndex(), amount);
    // Looked up before OnResourcesGiven, so the answer describes the state before the gift was
    // reported and cannot be changed by whatever that report sets off.
    const Entity* const pDemand = receiver.GetQuestManager().GetSentQuest(m_Owner.GetIndex());
    const bool isDemanded = pDemand != nullptr && pDemand->GetIQuestPtr()->GetQuestType() == QuestType::GiveResources;
    Price gift;
    gift.SetAmount(type, given);
    pPlayerSystem->OnResourcesGiven(m_Owner.GetIndex(), receiverIndex, gift);
    // The thanks go out only when the local player gave of its own accord. A gift that answers a
    // demand for resources gets none.
    if (!isDemanded && m_Owner.GetIndex() == pPlayerSystem->GetActivePlayerIndex())
    {
        receiver.GetDiplomacyAI().SendTaunt(TauntType::AllyResourcesReceived, L"");
    }
    return true;
}

// Applies the same income loss that a receiver of a transfer bears, to each resource alike: with
// 0.25 lost, 200 metal become 150. The price passed in is not changed.
Price PlayerEconomy::GetPriceAfterIncomeLoss(const Price& price) const
{
    const float lost = m_Owner.GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost);
    return Price(price.credits - price.credits * lost, price.metal - price.metal * lost,
                 price.crystal - price.crystal * lost);
}

namespace
{

// The galaxy's market, for a player that belongs to a galaxy.
const Market* GetEconomyMarket(const IPlayer& owner)
{
    const PlayerSystem* const pPlayerSystem = owner.GetPlayerSystem();
    return pPlayerSystem != nullptr ? &pPlayerSystem->GetGalaxy().GetMarket() : nullptr;
}

// Credits are what the market trades in, so they have no market price of their own.
bool IsMarketResource(ResourceType::Enum type)
{
    return type == ResourceType::Metal || type == ResourceType::Crystal;
}

} // namespace

// What the owner pays in credits for one unit. An invalid type is asserted, while a missing market
// quietly gives 0, as a player outside a galaxy has none to ask.
float PlayerEconomy::GetMarketBuyValue(ResourceType::Enum type) const
{
    const Market* const pMarket = GetEconomyMarket(m_Owner);
    if (!IsMarketResource(type) || pMarket == nullptr)
    {
        ASSERT(IsMarketResource(type));
        return 0.0f;
    }
    // The owner's research, not the market's lookup: factions buy at their own rates as well.
    const float modifier = -m_Owner.GetResearchFloatModifier(ResearchFloatModifierType::BlackMarketBuyPriceAdjustment);
    return pMarket->GetBuyPrice(type, -1).price * ModifierToMultiplier(modifier);
}

// What one sold unit brings in. No research of the owner is applied here, unlike in the buying
// price.
float PlayerEconomy::GetMarketSellValue(ResourceType::Enum type) const
{
    const Market* const pMarket = GetEconomyMarket(m_Owner);
    if (!IsMarketResource(type) || pMarket == nullptr)
    {
        ASSERT(IsMarketResource(type));
        return 0.0f;
    }
    return pMarket->GetSellPrice(type).GetValue();
}

// Values materials at what it would cost to buy them: 100 credits, 50 metal at 2 and 20 crystal at
// 3 make 260. Without a market the materials count for nothing and only the credits remain.
float PlayerEconomy::GetPriceValueInCredits(const Price& price) const
{
    return price.credits + price.metal * GetMarketBuyValue(ResourceType::Metal) +
           price.crystal * GetMarketBuyValue(ResourceType::Crystal);
}

// Estimates the wait in seconds from the present stocks and income. All incomes run side by side,
// so the slowest resource decides: 100 credits short at 5 a second take 20 seconds, 30 metal short
// at 1 a second take 30, and the answer is 30. An affordable price gives 0, and the largest float
// stands for never.
float PlayerEconomy::GetTimeUntilAffordable(const Price& price) const
{
    float shortfalls[ResourceType::Count];
    // The shortfalls are all worked out before the main loop, because CanMarketCover weighs one
    // resource against the others. A surplus counts as a shortfall of zero.
    for (int i = 0; i < ResourceType::Count; ++i)
    {
        const float missing = price.GetAmount(static_cast<ResourceType::Enum>(i)) - m_Stocks[i];
        shortfalls[i] = missing > 0.0f ? missing : 0.0f;
    }
    float longest = 0.0f;
    for (int i = 0; i < ResourceType::Count; ++i)
    {
        const ResourceType::Enum type = static_cast<ResourceType::Enum>(i);
        const float shortfall = shortfalls[i];
        const float rate = m_Owner.GetIncomeRate(type);
        float seconds = 0.0f;
        // With an income the wait is taken from it alone and the market is not asked. Without one,
        // a shortfall the market can cover costs no time, and one it cannot cover makes the price
        // unreachable.
        if (rate > 0.0f)
        {
            seconds = shortfall / rate;
        }
        else if (shortfall > 0.0f && !CanMarketCover(type, shortfalls))
        {
            seconds = std::numeric_limits<float>::max();
        }
        longest = seconds > longest ? seconds : longest;
    }
    return longest;
}

// Whether trading could make up for one resource without income. It reads a shortfall for each
// resource type from the array, indexed by the enum, and it changes no stock.
bool PlayerEconomy::CanMarketCover(ResourceType::Enum type, const float* pShortfalls) const
{
    if (type == ResourceType::Credits)
    {
        const ResourceType::Enum materials[] = {ResourceType::Metal, ResourceType::Crystal};
        // Either material has to bring in the missing credits by itself; the proceeds of the two
        // are not added together. With 40 metal to spare at a selling price of 2, a shortfall of
        // 80 credits is just covered.
        for (ResourceType::Enum material : materials)
        {
            const float surplus = m_Stocks[material] - pShortfalls[material];
            if (surplus > 0.0f && surplus * GetMarketSellValue(material) >= pShortfalls[ResourceType::Credits])
            {
                return true;
            }
        }
        return false;
    }
    // Compared as a product, so that a market definition without a buy price cannot divide by 0.
    const float surplus = m_Stocks[ResourceType::Credits] - pShortfalls[ResourceType::Credits];
    // With 300 credits to spare, 100 missing metal at 2.5 each cost 250 and are covered; at 3.5
    // they would cost 350 and are not.
    return surplus > 0.0f && surplus >= pShortfalls[type] * GetMarketBuyValue(type);
}

// Places a bounty on another player and tells everyone concerned: the amount is kept with the
// placer, the pirates choose a target again, and the target notes it for a later announcement.
// Without isCreditTaken the bounty costs nothing and is not limited by the placer's credits.
void PlayerEconomy::IncreaseBounty(int targetIndex, float amount, bool isCreditTaken)
{
    ASSERT_TEXT(targetIndex != m_Owner.GetIndex(), L"playerIndex != thisEntity->GetIPlayerPtr()->GetIndex()");
    // A negative amount would pay the placer credits and sink the bounty below 0: it is refused.
    if (!IsNormalIndex(targetIndex) || !std::isfinite(amount) || amount < 0.0f)
    {
        ASSERT_TEXT(false, L"IsNormalIndex(targetIndex) && std::isfinite(amount) && amount >= 0.f");
        return;
    }
    float placed = amount;
    if (isCreditTaken)
    {
        const float credits = m_Stocks[ResourceType::Credits];
        // The placer pays no more than it has, so the bounty may turn out smaller than asked.
        placed = placed < credits ? placed : credits;
        AddResource(ResourceType::Credits, -placed, ResourceChangeContext::LostToBountyIncrease);
    }
    // The research multiplier comes after the payment, so it raises the bounty and not its cost.
    // Asked for 500 with 400 credits and a multiplier of 1.25, the player pays 400 and places 500.
    placed *= m_Owner.GetResearchFloatModifierMultiplier(ResearchFloatModifierType::BountyBoughtAdjustment);
    m_Bounty.AmountOnPlayer(targetIndex) += placed;
    PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    // The raid system chooses only after the new amount is stored, so that its choice can take it
    // into account. A bounty of zero gives no reason to choose again.
    if (placed > 0.0f && pPlayerSystem != nullptr)
    {
        pPlayerSystem->GetGalaxy().GetPirateRaidSystem().ChooseTarget();
    }
    Entity* pTarget = pPlayerSystem != nullptr ? pPlayerSystem->GetNormalPlayer(targetIndex) : nullptr;
    if (pTarget != nullptr)
    {
        // Noted on the target's side, not the placer's, because UpdateBountyAnnouncement runs for
        // the player the bounty is on and gathers what several placers have added.
        pTarget->GetIPlayerPtr()->GetBounty().AddUnannounced(placed, g_TimeSystem.GetGameTime());
    }
}

// Lowers what this player has placed on the target. No credits come back, and bounties placed by
// others stay as they are.
void PlayerEconomy::DecreaseBounty(int targetIndex, float amount)
{
    if (!IsNormalIndex(targetIndex) || !std::isfinite(amount) || amount < 0.0f)
    {
        ASSERT_TEXT(false, L"IsNormalIndex(targetIndex) && std::isfinite(amount) && amount >= 0.f");
        return;
    }
    float& onTarget = m_Bounty.AmountOnPlayer(targetIndex);
    const float before = onTarget;
    // Stops at zero: taking 500 from a bounty of 300 leaves 0.
    onTarget = before - amount > 0.0f ? before - amount : 0.0f;
    // A bounty already at zero, or an amount of zero, changes nothing, so neither the pirates nor
    // the target need to hear of it.
    if (onTarget == before)
    {
        return;
    }
    PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    if (pPlayerSystem != nullptr)
    {
        pPlayerSystem->GetGalaxy().GetPirateRaidSystem().ChooseTarget();
    }
    Entity* pTarget = pPlayerSystem != nullptr ? pPlayerSystem->GetNormalPlayer(targetIndex) : nullptr;
    if (pTarget != nullptr)
    {
        pTarget->GetIPlayerPtr()->GetBounty().AddUnannounced(-amount, g_TimeSystem.GetGameTime());
    }
}

float PlayerEconomy::GetBountyOnPlayer(int targetIndex, UISimulationContext context) const
{
    return m_Bounty.GetAmountOnPlayer(targetIndex, context);
}

// The target must be a normal player who exists and has not lost. An index outside the range is
// refused before the lookup.
bool PlayerEconomy::CanPlaceBountyOn(int targetIndex) const
{
    PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    const Entity* pTarget =
        pPlayerSystem != nullptr && IsNormalIndex(targetIndex) ? pPlayerSystem->GetNormalPlayer(targetIndex) : nullptr;
    if (pTarget == nullptr || pTarget->GetIPlayerPtr()->HasLost())
    {
        return false;
    }
    // When teams are locked, a player who has lost may still place bounties; otherwise the placer
    // must be in the game.
    return pPlayerSystem->GetGameOptions().areTeamsLocked || !m_Owner.HasLost();
}

// What destroying the entity is worth in bounty: its experience value times a rate that grows with
// the total bounty on its owner. If the rate runs from 1 at a total of 1000 to 3 at 5000, a total
// of 3000 gives 2, so 50 experience points are worth 100. Beyond either threshold the rate stays
// at its end value.
float PlayerEconomy::GetBountyValueOfEntity(const Entity& entity) const
{
    // Ships and structures are worth the experience their damage part gives for destroying them.
    const IPlanet* const pPlanet = entity.GetIPlanetPtr();
    const IDamage* const pDamage = entity.GetIDamagePtr();
    // A planet is asked first, so its own value is used even if it has a damage part too. An
    // entity with neither part is worth 0.
    const float experienceValue = pPlanet != nullptr   ? pPlanet->GetExperienceForDestroying()
                                  : pDamage != nullptr ? pDamage->GetExperienceForDestroying()
                                                       : 0.0f;
    const IPlayerOwned* pOwned = entity.GetIPlayerOwnedPtr();
    PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    // An entity without an owner counts as having no bounty on it, which leads to a rate from the
    // low end.
    const float totalBounty =
        pOwned != nullptr && pPlayerSystem != nullptr
            ? pPlayerSystem->GetTotalBountyOnPlayer(pOwned->GetPlayerIndex(), UISimulationContext::Simulation)
            : 0.0f;
    const GameplayConstantsSystem::EconomyData& data = g_GameplayConstantsSystem.GetEconomyData();
    return experienceValue * Math::InterpolateLinearClamped(data.bountyPerExperiencePointMin, data.bountyThresholdMin,
                                                            data.bountyPerExperiencePointMax, data.bountyThresholdMax,
                                                            totalBounty);
}

// Tells the local player when the bounty on this player has grown. It speaks of the owner as the
// target, so it uses the total from all placers and not what the owner placed on others.
void PlayerEconomy::UpdateBountyAnnouncement()
{
    PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    const int index = m_Owner.GetIndex();
    if (pPlayerSystem == nullptr || !IsNormalIndex(index))
    {
        return;
    }
    const float total = pPlayerSystem->GetTotalBountyOnPlayer(index, UISimulationContext::Simulation);
    // While a raid is about to be launched, every bounty change is announced at once.
    const bool isForced =
        pPlayerSystem->GetGalaxy().GetPirateRaidSystem().GetState() == PirateRaidState::WaitingToLaunch;
    const Entity* pActive = pPlayerSystem->GetActivePlayer();
    // How much of the bounty the local player placed itself. It is handed over with the total so
    // that the decision can weigh it, and it is 0 when there is no active player.
    const float localOwnBounty =
        pActive != nullptr ? pActive->GetIPlayerPtr()->GetBountyOnPlayer(index, UISimulationContext::Simulation) : 0.0f;
    float amount = 0.0f;
    // The bounty object keeps the unannounced amounts and decides whether the time has come. On
    // false nothing is raised, and the next call asks again.
    if (!m_Bounty.TryTakeAnnouncement(amount, total, isForced, localOwnBounty, g_TimeSystem.GetGameTime()))
    {
        return;
    }
    // The local player is addressed directly; a bounty on someone else is reported with that
    // player's name. Either event leads to the pirate window.
    if (index == pPlayerSystem->GetActivePlayerIndex())
    {
        pPlayerSystem->RaiseGameEvent(GameEvent(GameEventType::BountyIncreasedPlayer,
                                                GameEventText::Lookup(L"IDS_GAMEMESSAGE_BOUNTYINCREASEDPLAYER"),
                                                GameEventFocusAction(GameEventFocusActionType::OpenPirateWindow)));
    }
    else
    {
        pPlayerSystem->RaiseGameEvent(GameEvent(GameEventType::BountyIncreasedOther,
                                                GameEventText::Format(L"IDS_GAMEMESSAGE_BOUNTYINCREASEDOTHER",
                                                                      GameEventText::PlayerName(*pPlayerSystem, index))
                                                    .GetText(),
                                                GameEventFocusAction(GameEventFocusActionType::OpenPirateWindow)));
        // A computer player tells the local player of the bounty on this one.
        const std::wstring name = GameEventText::PlayerName(*pPlayerSystem, index);
        // Goes through the players in index order and stops at the first whose taunt is sent, so
        // at most one speaks. The player with the bounty is passed over.
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            if (i != index &&
                PlayerDiplomacyAI::SendTaunt(i, TauntType::BountyIncreasedOther, name.c_str(), *pPlayerSystem))
            {
                break;
            }
        }
    }
}

// The queued maximum is worked out by RecalculateShipSlots with queued research counted in, the
// other without it.
float PlayerEconomy::GetMaxSupplySlots(bool isQueued) const
{
    return isQueued ? m_ShipSlots.maxQueuedSupplySlots : m_ShipSlots.maxSupplySlots;
}

// Each share is passed through its own pending entries before the two are added, since capital
// ships and frigates keep theirs apart. Ships still on order are part of both shares.
float PlayerEconomy::GetSupplySlotsUsedByShips(UISimulationContext context) const
{
    return m_ShipSlots.pendingSupplySlotsUsedByCapitalShips.Get(m_ShipSlots.supplySlotsUsedByCapitalShips, context) +
           m_ShipSlots.pendingSupplySlotsUsedByFrigates.Get(m_ShipSlots.supplySlotsUsedByFrigates, context);
}

// Can fall below zero when the maximum shrinks under what is in use, so callers should compare it
// with what they need and not take it for a count.
float PlayerEconomy::GetAvailableSupplySlots(bool isQueued, UISimulationContext context) const
{
    return GetMaxSupplySlots(isQueued) - GetSupplySlotsUsedByShips(context);
}

int PlayerEconomy::GetMaxCapitalShipSlots(bool isQueued) const
{
    return isQueued ? m_ShipSlots.maxQueuedCapitalShipSlots : m_ShipSlots.maxCapitalShipSlots;
}

int PlayerEconomy::GetUsedCapitalShipSlots(UISimulationContext context) const
{
    return m_ShipSlots.pendingUsedCapitalShipSlots.Get(m_ShipSlots.usedCapitalShipSlots, context);
}

int PlayerEconomy::GetAvailableCapitalShipSlots(bool isQueued, UISimulationContext context) const
{
    return GetMaxCapitalShipSlots(isQueued) - GetUsedCapitalShipSlots(context);
}

// Counts all slots afresh: first the maxima from research, then the ships on order, then the ships
// in play. It must run again whenever one of these changes, because the getters read the stored
// result.
void PlayerEconomy::RecalculateShipSlots()
{
    m_ShipSlots.Clear();
    const PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    // A player outside a player system has no game options to read the scale from, so its supply
    // is not scaled.
    const float supplyScalar =
        pPlayerSystem != nullptr
            ? g_GameplayConstantsSystem.GetFleetSupplyData(pPlayerSystem->GetGameOptions()).fleetSupplyScalar
            : 1.0f;
    for (int queued = 0; queued < 2; ++queued)
    {
        const bool isQueued = queued == 1;
        // Base slots, times the research multiplier, times the scale of the game options: 100
        // slots with a multiplier of 1.2 and a scale of 2 give 240. Both research values are read
        // with the same queued flag, so one maximum never mixes the two states.
        const float supply = m_Owner.GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots, isQueued) *
                             ModifierToMultiplier(m_Owner.GetResearchFloatModifier(
                                 ResearchFloatModifierType::PlanetSlotsShipsAdjustment, isQueued)) *
                             supplyScalar;
        // Capital ship slots are whole, so a fraction is dropped: 2.75 gives 2. The supply scale
        // does not apply to them.
        const int capitalShipSlots = static_cast<int>(
            std::floor(m_Owner.GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipMaxSlots, isQueued)));
        (isQueued ? m_ShipSlots.maxQueuedSupplySlots : m_ShipSlots.maxSupplySlots) = supply;
        (isQueued ? m_ShipSlots.maxQueuedCapitalShipSlots : m_ShipSlots.maxCapitalShipSlots) = capitalShipSlots;
    }
    // Queued ships hold their slots from the moment they are paid for, at every planet's and star's
    // builder.
    if (pPlayerSystem != nullptr)
    {
        const int index = m_Owner.GetIndex();
        const EntityType::Enum builderTypes[] = {EntityType::Planet, EntityType::Star};
        for (const EntityType::Enum type : builderTypes)
        {
            // The lists hold all planets and stars of the galaxy, not just the owner's. A builder
            // is asked for this player's requests by index, so an order at someone else's planet
            // is counted too.
            const EntityList& builders = pPlayerSystem->GetGalaxy().GetEntityListOfType(type);
            for (EntityList::ConstIterator i = builders.Begin(); i != builders.End(); ++i)
            {
                const IShipBuilder* const pBuilder = (*i)->GetIShipBuilderPtr();
                if (pBuilder == nullptr)
                {
                    continue;
                }
                m_ShipSlots.supplySlotsUsedByCapitalShipRequests += pBuilder->GetSlotsUsedByCapitalShips(index);
                m_ShipSlots.supplySlotsUsedByFrigateRequests += pBuilder->GetSlotsUsedByFrigates(index);
                m_ShipSlots.numCapitalShipRequests += pBuilder->GetNumCapitalShipRequestsOfPlayer(index);
            }
        }
        // Added once the loop has finished, since the request fields are running sums. With two
        // builders of 10 and 20 slots the right addition is 30; adding inside the loop would give
        // 10 + 30 = 40.
        m_ShipSlots.supplySlotsUsedByCapitalShips += m_ShipSlots.supplySlotsUsedByCapitalShipRequests;
        m_ShipSlots.supplySlotsUsedByFrigates += m_ShipSlots.supplySlotsUsedByFrigateRequests;
        m_ShipSlots.usedCapitalShipSlots += m_ShipSlots.numCapitalShipRequests;
    }
    // Dead ships, waiting to leave the galaxy, take no slot.
    const EntityList& capitalShips = m_Owner.GetOwnedCapitalShips();
    for (EntityList::ConstIterator i = capitalShips.Begin(); i != capitalShips.End(); ++i)
    {
        if (IDamage::IsEntityDead(*i))
        {
            continue;
        }
        // Each living capital ship takes one ship slot and, besides that, as much supply as its
        // definition asks for.
        m_ShipSlots.usedCapitalShipSlots += 1;
        if (const ICapitalShip* pShip = (*i)->GetICapitalShipPtr())
        {
            m_ShipSlots.supplySlotsUsedByCapitalShips += pShip->GetDefinition().slotCount;
        }
    }
    const EntityList& frigates = m_Owner.GetOwnedFrigates();
    for (EntityList::ConstIterator i = frigates.Begin(); i != frigates.End(); ++i)
    {
        const IFrigate* const pFrigate = (*i)->GetIFrigatePtr();
        if (pFrigate != nullptr && !IDamage::IsEntityDead(*i))
        {
            m_ShipSlots.supplySlotsUsedByFrigates += pFrigate->GetDefinition().slotCount;
        }
    }
}

// Starts from zero and adds up the owned planets. The sum enters the checksum, and float addition
// depends on order, so the planets have to be visited in the same order wherever checksums are
// compared.
void PlayerEconomy::RecalculatePopulation()
{
    m_Population = 0.0f;
    const EntityList& planets = m_Owner.GetOwnedPlanets();
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        if (const IPlanet* pPlanet = (*i)->GetIPlanetPtr())
        {
            m_Population += pPlanet->GetPlanetResources().GetPopulation();
        }
    }
}

// Clears the credits gained from buffs when the window has run out. The comparison is strict and
// the time left over is dropped: with a window of 10 seconds, 9.5 plus 1 starts again at 0 and not
// at 0.5.
void PlayerEconomy::UpdateBuffCreditWindow(float seconds)
{
    m_BuffCreditWindowSeconds += seconds;
    if (m_BuffCreditWindowSeconds > BUFF_CREDIT_WINDOW_SECONDS)
    {
        m_BuffCreditWindowSeconds = 0.0f;
        m_BuffCredits = 0.0f;
    }
}

// Finds the dearest prices and the largest slot needs among the types the race has on its build
// pages. It reads the pages and not the derived lists, so it does not depend on their having been
// resolved.
void PlayerEconomy::UpdateHighestPrices()
{
    // Reset before the test for an entity system, so that without one the figures are zero and not
    // left from an earlier call.
    m_HighestPurchasePrice = Price();
    m_HighestFrigatePrice = Price();
    m_HighestCapitalShipSlotCost = 0.0f;
    m_HighestFrigateSlotCost = 0.0f;
    for (float& cost : m_HighestModuleSlotCosts)
    {
        cost = 0.0f;
    }
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    if (pEntitySystem == nullptr)
    {
        return;
    }
    const PlayerDefEntities& buildable = m_Owner.GetDef().entities;
    const GroupedEntityDefNames& capitalShipTypes = buildable.GetCapitalShipInfo();
    for (int i = 0; i < capitalShipTypes.Size(); ++i)
    {
        const Entity* const pRef = pEntitySystem->GetEntityRef(capitalShipTypes[i]);
        // A name that is not found, or is of another kind, is passed over here without a message,
        // and so it is for frigates and modules below.
        const ICapitalShip* const pShip = pRef != nullptr ? pRef->GetICapitalShipPtr() : nullptr;
        if (pShip != nullptr)
        {
            const ICapitalShipDefinition& def = pShip->GetDefinition();
            m_HighestPurchasePrice.SetToMax(def.basePrice);
            m_HighestCapitalShipSlotCost = std::max(m_HighestCapitalShipSlotCost, def.slotCount);
        }
    }
    // Frigates and modules have two pages each and share this loop. Frigates listed on no page are
    // not visited, so they do not raise the figures.
    for (int page = 0; page < 2; ++page)
    {
        const GroupedEntityDefNames& frigates = buildable.GetFrigatePage(page);
        for (int i = 0; i < frigates.Size(); ++i)
        {
            const Entity* const pRef = pEntitySystem->GetEntityRef(frigates[i]);
            const IFrigate* const pFrigate = pRef != nullptr ? pRef->GetIFrigatePtr() : nullptr;
            if (pFrigate != nullptr)
            {
                const IFrigateDefinition& def = pFrigate->GetDefinition();
                m_HighestPurchasePrice.SetToMax(def.basePrice);
                // Frigates keep a highest price of their own besides the one shared with capital
                // ships and modules.
                m_HighestFrigatePrice.SetToMax(def.basePrice);
                m_HighestFrigateSlotCost = std::max(m_HighestFrigateSlotCost, def.slotCount);
            }
        }
        const GroupedEntityDefNames& modules = buildable.GetPlanetModulePage(page);
        for (int i = 0; i < modules.Size(); ++i)
        {
            const Entity* const pRef = pEntitySystem->GetEntityRef(modules[i]);
            const IPlanetModule* const pModule = pRef != nullptr ? pRef->GetIPlanetModulePtr() : nullptr;
            if (pModule != nullptr)
            {
                const IPlanetModuleDefinition& def = pModule->GetDefinition();
                m_HighestPurchasePrice.SetToMax(def.basePrice);
                const int slotType = static_cast<int>(def.planetUpgradeSlotType);
                // A module whose slot type lies outside the array still counts for the price, but
                // it has no slot cost to compare.
                if (slotType >= 0 && slotType < MODULE_SLOT_TYPE_COUNT)
                {
                    m_HighestModuleSlotCosts[slotType] =
                        std::max(m_HighestModuleSlotCosts[slotType], def.planetUpgradeSlotCount);
                }
            }
        }
    }
}

// The slot type indexes the array, so one outside it is asserted and answered with 0.
float PlayerEconomy::GetHighestModuleSlotCost(int slotType) const
{
    if (slotType < 0 || slotType >= MODULE_SLOT_TYPE_COUNT)
    {
        ASSERT(false);
        return 0.0f;
    }
    return m_HighestModuleSlotCosts[slotType];
}

// Covers the stocks, the derived slot, price and population figures, the bounties and the market
// bucket. Pending amounts stay out, so what is waiting there does not alter the sum. The order and
// set of terms must be the same on all machines that compare it.
uint32_t PlayerEconomy::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromFloat(m_Stocks[ResourceType::Credits]) +
                   CheckSum::FromFloat(m_Stocks[ResourceType::Metal]) +
                   CheckSum::FromFloat(m_Stocks[ResourceType::Crystal]);
    sum += CheckSum(m_ShipSlots.GetCheckSum());
    sum += CheckSum(m_Bounty.GetCheckSum());
    sum += CheckSum::FromFloat(m_HighestCapitalShipSlotCost) + CheckSum::FromFloat(m_HighestFrigateSlotCost);
    sum += CheckSum(m_HighestPurchasePrice.GetCheckSum()) + CheckSum(m_HighestFrigatePrice.GetCheckSum());
    for (float cost : m_HighestModuleSlotCosts)
    {
        sum += CheckSum::FromFloat(cost);
    }
    sum += CheckSum::FromFloat(m_Population);
    sum += CheckSum::FromBool(m_HasBuiltFirstCapitalShip);
    sum += CheckSum(m_MarketBucket.GetCheckSum());
    return sum.GetBits();
}

// Writes the whole sum and then the sums of single parts, so that two logs with differing totals
// can be compared part by part.
void PlayerEconomy::PrintCheckSum(File& file) const
{
    const CheckSum slotCosts =
        CheckSum::FromFloat(m_HighestCapitalShipSlotCost) + CheckSum::FromFloat(m_HighestFrigateSlotCost);
    CheckSum moduleSlotCosts;
    for (float cost : m_HighestModuleSlotCosts)
    {
        moduleSlotCosts += CheckSum::FromFloat(cost);
    }
    // The arguments are matched to the format by position alone, so a part added to one must be
    // added at the same place in the other.
    file.Printf(L"PlayerEconomy%d Cr%d Me%d Cr%d Ss%d Bo%d Hp%d Hfp%d LS%d LM%d Po%d\n",
                CheckSum(GetCheckSum()).GetValue(), CheckSum::FromFloat(m_Stocks[ResourceType::Credits]).GetValue(),
                CheckSum::FromFloat(m_Stocks[ResourceType::Metal]).GetValue(),
                CheckSum::FromFloat(m_Stocks[ResourceType::Crystal]).GetValue(),
                CheckSum(m_ShipSlots.GetCheckSum()).GetValue(), CheckSum(m_Bounty.GetCheckSum()).GetValue(),
                CheckSum(m_HighestPurchasePrice.GetCheckSum()).GetValue(),
                CheckSum(m_HighestFrigatePrice.GetCheckSum()).GetValue(), slotCosts.GetValue(),
                moduleSlotCosts.GetValue(), CheckSum::FromFloat(m_Population).GetValue());
}

// Reads the values in the order in which Save writes them. The slot, price and population figures
// come from the save too, so they hold before any recalculation.
void PlayerEconomy::Load(Archive& archive)
{
    archive.ReadFloat(L"credits", m_Stocks[ResourceType::Credits]);
    archive.ReadFloat(L"metal", m_Stocks[ResourceType::Metal]);
    archive.ReadFloat(L"crystal", m_Stocks[ResourceType::Crystal]);
    archive.ReadBlock(L"shipSlots", m_ShipSlots);
    archive.ReadBlock(L"bounty", m_Bounty);
    archive.ReadBlock(L"highestPurchasePrice", m_HighestPurchasePrice);
    archive.ReadBlock(L"highestFrigatePrice", m_HighestFrigatePrice);
    archive.ReadFloat(L"highestCapitalShipSlotCost", m_HighestCapitalShipSlotCost);
    archive.ReadFloat(L"highestFrigateSlotCost", m_HighestFrigateSlotCost);
    // The number of slot types is stored ahead of their costs, which lets a save made with a
    // different number be recognised before any cost is read into the wrong place.
    int elementCount = MODULE_SLOT_TYPE_COUNT;
    archive.ReadInt(L"type", elementCount);
    if (elementCount != MODULE_SLOT_TYPE_COUNT)
    {
        // The values that follow cannot be placed: the save is broken.
        ASSERT_TEXT(false, L"elementCount == data->Size()");
        // Marks the whole archive as failed. The module slot costs, the population, the market
        // bucket and the flag for the first capital ship keep the values they had before the load.
        archive.SetFailed();
        return;
    }
    for (float& cost : m_HighestModuleSlotCosts)
    {
        archive.ReadFloat(L"HighestModuleSlotCostArray", cost);
    }
    archive.ReadFloat(L"population", m_Population);
    archive.ReadBlock(L"marketBucket", m_MarketBucket);
    archive.ReadBool(L"hasBuiltFirstCapitalShip", m_HasBuiltFirstCapitalShip);
}

// Keys and order must stay in step with Load. Pending amounts are not written.
void PlayerEconomy::Save(Archive& archive) const
{
    archive.WriteFloat(L"credits", m_Stocks[ResourceType::Credits]);
    archive.WriteFloat(L"metal", m_Stocks[ResourceType::Metal]);
    archive.WriteFloat(L"crystal", m_Stocks[ResourceType::Crystal]);
    archive.WriteBlock(L"shipSlots", m_ShipSlots);
    archive.WriteBlock(L"bounty", m_Bounty);
    archive.WriteBlock(L"highestPurchasePrice", m_HighestPurchasePrice);
    archive.WriteBlock(L"highestFrigatePrice", m_HighestFrigatePrice);
    archive.WriteFloat(L"highestCapitalShipSlotCost", m_HighestCapitalShipSlotCost);
    archive.WriteFloat(L"highestFrigateSlotCost", m_HighestFrigateSlotCost);
    // Load compares this count with its own before it reads the costs that follow, so it has to be
    // written first.
    archive.WriteInt(L"type", MODULE_SLOT_TYPE_COUNT);
    for (const float& cost : m_HighestModuleSlotCosts)
    {
        archive.WriteFloat(L"HighestModuleSlotCostArray", cost);
    }
    archive.WriteFloat(L"population", m_Population);
    archive.WriteBlock(L"marketBucket", m_MarketBucket);
    archive.WriteBool(L"hasBuiltFirstCapitalShip", m_HasBuiltFirstCapitalShip);
}

} // namespace Yarv
