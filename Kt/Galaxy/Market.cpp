/*
 * Runs a market for metal and crystal in which one shift per resource, from 0 to 1, sets both the
 * buying and the selling price. Update moves each shift along a timed drift between random targets
 * and starts a boom or a crash when the net change from trades passes a threshold. Buying and
 * selling read the price first, then move goods and credits, then change the shift and the net
 * change. Players' own offers, their buckets, are used up before a purchase presses on the shift.
 * MarketStats samples the shifts into a ring for later reading. StartUp has to run, or a save be
 * loaded, before the first Update.
 */
#include "Kt/Galaxy/Market.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/MarketDef.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Yarv
{

namespace
{

// Looked up by the value of the enum, so a new state needs its name at the matching position.
const wchar_t* const MARKET_STATE_NAMES[] = {L"Normal", L"Boom", L"Crash"};

float GetMarketNow()
{
    return g_TimeSystem.GetGameTime();
}

// min + u (max - min) from the simulation stream.
float DrawMarketValue(float minV, float maxV)
{
    ASSERT_TEXT(maxV >= minV, L"maxV >= minV");
    // Each draw moves the shared deterministic stream on, so the number and order of draws are
    // part of the simulation; an extra draw here would change later ones.
    return g_Core.GetDeterministicRandomStream().GetFloat(minV, maxV);
}

// Only normal players trade; a galaxy may hold none.
IPlayer* GetMarketPlayer(const Galaxy& galaxy, int playerIndex)
{
    // The index is tested before it is used, so a value such as -1 gives null instead of reaching
    // the player system.
    Entity* const pPlayer = PlayerSystem::IsNormalPlayerIndex(playerIndex)
                                ? galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)
                                : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// A normal player that is in play and has not lost: it trades and its buckets count.
IPlayer* GetMarketTrader(const Galaxy& galaxy, int playerIndex)
{
    IPlayer* const pPlayer = GetMarketPlayer(galaxy, playerIndex);
    return pPlayer != nullptr && pPlayer->IsInPlay() && !pPlayer->HasLost() ? pPlayer : nullptr;
}

// Other resources are reported and answered with false. FindState then gives null, and its callers
// have to cope with that.
bool IsTradedResource(ResourceType::Enum resource)
{
    const bool isTraded = resource == ResourceType::Metal || resource == ResourceType::Crystal;
    ASSERT_TEXT(isTraded, L"false");
    return isTraded;
}

} // namespace

const wchar_t* MarketState::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, MARKET_STATE_NAMES);
}

// The modifier is kept apart until this point, so GetBucketPrice can work from the bare market
// price without any player's research in it.
float MarketPrice::GetValue() const
{
    return price * ModifierToMultiplier(modifier);
}

// Ending the drift at the present moment makes the next Update see it as finished, so that update
// draws the first real target.
void Market::ResourceState::Reset(float now)
{
    *this = ResourceState();
    timeOfLerpEnd = now;
    stateStartTime = now;
}

// Both ends of the drift are stored with their times, so a loaded market goes on from the middle
// of a drift. The order matches Save.
void Market::ResourceState::Load(Archive& archive)
{
    archive.ReadFloat(L"shift", shift);
    archive.ReadFloat(L"shiftAtLerpStart", shiftAtLerpStart);
    archive.ReadFloat(L"timeOfLerpStart", timeOfLerpStart);
    archive.ReadFloat(L"shiftAtLerpEnd", shiftAtLerpEnd);
    archive.ReadFloat(L"timeOfLerpEnd", timeOfLerpEnd);
    archive.ReadFloat(L"netChange", netChange);
    archive.ReadFloat(L"totalAvailable", totalAvailable);
    archive.ReadFloat(L"stateStartTime", stateStartTime);
    archive.ReadFloat(L"stateEndTime", stateEndTime);
    ArchiveEnum::Read(archive, L"marketState", marketState, MarketState::Count, &MarketState::ToString);
}

void Market::ResourceState::Save(Archive& archive) const
{
    archive.WriteFloat(L"shift", shift);
    archive.WriteFloat(L"shiftAtLerpStart", shiftAtLerpStart);
    archive.WriteFloat(L"timeOfLerpStart", timeOfLerpStart);
    archive.WriteFloat(L"shiftAtLerpEnd", shiftAtLerpEnd);
    archive.WriteFloat(L"timeOfLerpEnd", timeOfLerpEnd);
    archive.WriteFloat(L"netChange", netChange);
    archive.WriteFloat(L"totalAvailable", totalAvailable);
    archive.WriteFloat(L"stateStartTime", stateStartTime);
    archive.WriteFloat(L"stateEndTime", stateEndTime);
    ArchiveEnum::Write(archive, L"marketState", marketState, &MarketState::ToString);
}

// Covers the same ten fields as Save. A new field that affects the simulation belongs in Load,
// Save and here.
uint32_t Market::ResourceState::GetCheckSum() const
{
    return (CheckSum::FromFloat(shift) + CheckSum::FromFloat(shiftAtLerpStart) + CheckSum::FromFloat(timeOfLerpStart) +
            CheckSum::FromFloat(shiftAtLerpEnd) + CheckSum::FromFloat(timeOfLerpEnd) + CheckSum::FromFloat(netChange) +
            CheckSum::FromFloat(totalAvailable) + CheckSum::FromFloat(stateStartTime) +
            CheckSum::FromFloat(stateEndTime) + CheckSum(static_cast<int32_t>(marketState)))
        .GetBits();
}

void Market::StartUp()
{
    const float now = GetMarketNow();
    m_Metal.Reset(now);
    m_Crystal.Reset(now);
}

Market::ResourceState* Market::FindState(ResourceType::Enum resource)
{
    if (!IsTradedResource(resource))
    {
        return nullptr;
    }
    return resource == ResourceType::Metal ? &m_Metal : &m_Crystal;
}

const Market::ResourceState* Market::GetState(ResourceType::Enum resource) const
{
    // FindState merely picks a member and the result is const again, so one selection serves both
    // kinds of caller.
    return const_cast<Market*>(this)->FindState(resource);
}

MarketPrice Market::GetSellPrice(ResourceType::Enum resource) const
{
    const ResourceState* const pState = GetState(resource);
    const MarketDef& def = g_GameplayConstantsSystem.GetMarketDef();
    MarketPrice price;
    if (pState != nullptr)
    {
        // Scaling the increase keeps the ratio of selling to buying price the same at every shift.
        // With prices of 200 and 400, an increase of 100 and a shift of 0.5, the scale is 0.5 and
        // the selling price 225, while the buying price is 450. A buying price of zero would
        // divide by zero, so the selling price then stays fixed.
        const float scale = def.buyPrice != 0.0f ? def.sellPrice / def.buyPrice : 0.0f;
        price.price = def.sellPrice + scale * def.priceIncreaseAtMaxShift * pState->shift;
    }
    return price;
}

MarketPrice Market::GetBuyPrice(ResourceType::Enum resource, int playerIndex) const
{
    const ResourceState* const pState = GetState(resource);
    const MarketDef& def = g_GameplayConstantsSystem.GetMarketDef();
    MarketPrice price;
    if (pState != nullptr)
    {
        price.price = def.buyPrice + def.priceIncreaseAtMaxShift * pState->shift;
    }
    // An index of -1 asks for the bare market price, with no player's research applied.
    if (const IPlayer* pPlayer = playerIndex != -1 ? GetMarketPlayer(m_Galaxy, playerIndex) : nullptr)
    {
        // Negated, so a positive research value becomes a negative modifier.
        price.modifier = -pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::BlackMarketBuyPriceAdjustment);
    }
    return price;
}

float Market::GetShift(ResourceType::Enum resource) const
{
    const ResourceState* const pState = GetState(resource);
    return pState != nullptr ? pState->shift : 0.0f;
}

// Places a bucket between the two market prices: 0 is the selling price, 1 the buying price, and
// more than 1 lies above it. With 225 and 450, a fraction of 0.5 gives 337.5. There is no upper
// limit here.
float Market::GetBucketPrice(ResourceType::Enum resource, float pricePerc) const
{
    ASSERT_TEXT(pricePerc >= 0.0f, L"perc >= 0.f");
    const float sell = GetSellPrice(resource).price;
    const float buy = GetBuyPrice(resource, -1).price;
    return sell + pricePerc * (buy - sell);
}

int Market::CountPlayersInPlay() const
{
    int count = 0;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        count += GetMarketTrader(m_Galaxy, i) != nullptr ? 1 : 0;
    }
    return count;
}

// The larger of two limits counts. With 4 players at 1000 each and a tenth of 50000 available, the
// limits are 4000 and 5000, so 5000 is used. The total comes from the last UpdateState, which
// refreshes it before asking.
float Market::GetBoomThreshold(ResourceType::Enum resource) const
{
    const ResourceState* const pState = GetState(resource);
    const MarketDef& def = g_GameplayConstantsSystem.GetMarketDef();
    const float perPlayer = def.boomThresholdPerPlayer * static_cast<float>(CountPlayersInPlay());
    return std::max(perPlayer, pState != nullptr ? def.netChangeForBoom * pState->totalAvailable : 0.0f);
}

float Market::GetCrashThreshold(ResourceType::Enum resource) const
{
    const ResourceState* const pState = GetState(resource);
    const MarketDef& def = g_GameplayConstantsSystem.GetMarketDef();
    const float perPlayer = def.crashThresholdPerPlayer * static_cast<float>(CountPlayersInPlay());
    // The mirror of the boom: with negative settings the minimum is the limit further from zero,
    // so of -4000 and -5000 the second is used.
    return std::min(perPlayer, pState != nullptr ? def.netChangeForCrash * pState->totalAvailable : 0.0f);
}

void Market::Update()
{
    // Both resources draw from the same random stream, so swapping these calls would give each of
    // them other values.
    UpdateState(ResourceType::Metal, m_Metal);
    UpdateState(ResourceType::Crystal, m_Crystal);
}

// Works in a fixed order: total goods, thresholds, change of state, new drift, shift. The shift is
// worked out afresh from the drift each time, which replaces whatever trades did to it since the
// last update.
void Market::UpdateState(ResourceType::Enum resource, ResourceState& state)
{
    const MarketDef& def = g_GameplayConstantsSystem.GetMarketDef();
    const float now = GetMarketNow();
    state.totalAvailable = 0.0f;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        if (const IPlayer* pPlayer = GetMarketTrader(m_Galaxy, i))
        {
            // Goods offered in a bucket count along with the stock, so putting them up for sale
            // does not shrink the total.
            state.totalAvailable +=
                pPlayer->GetResourceAmount(resource) + pPlayer->GetMarketBucket().GetAmount(resource);
        }
    }
    const float boomThreshold = GetBoomThreshold(resource);
    const float crashThreshold = GetCrashThreshold(resource);
    // The ordinary drift times, replaced below just for the drift that leads into a boom or a
    // crash. Later drifts within that state use the ordinary times again.
    float minDriftTime = def.minTimeForMarketChange;
    float maxDriftTime = def.maxTimeForMarketChange;
    // Both comparisons are strict. With no traders both thresholds are 0, and a net change of 0
    // then starts nothing.
    const bool isBoom = state.netChange > boomThreshold;
    if (isBoom || state.netChange < crashThreshold)
    {
        state.marketState = isBoom ? MarketState::Boom : MarketState::Crash;
        state.stateStartTime = now;
        state.stateEndTime = now + DrawMarketValue(def.minLengthOfCrashOrBoom, def.maxLengthOfCrashOrBoom);
        // Cuts the running drift short, so the block below draws a target from the new state's
        // range in this same update.
        state.timeOfLerpEnd = now;
        // Without this the same trades would still exceed the threshold at the next update and
        // start the state over again.
        state.netChange = 0.0f;
        minDriftTime = def.minTimeToCrashOrBoom;
        maxDriftTime = def.maxTimeToCrashOrBoom;
        const wchar_t* const resourceName = GameEventText::Lookup(ResourceType::GetNameStringID(resource));
        m_Galaxy.GetPlayerSystem().RaiseGameEvent(GameEvent(
            isBoom ? GameEventType::MarketBoom : GameEventType::MarketCrash,
            GameEventText::Format(isBoom ? L"IDS_GAMEMESSAGE_MARKETBOOM" : L"IDS_GAMEMESSAGE_MARKETCRASH", resourceName)
                .GetText(),
            GameEventFocusAction(GameEventFocusActionType::OpenMarketWindow)));
    }
    else if (now > state.stateEndTime &&
             (state.marketState == MarketState::Boom || state.marketState == MarketState::Crash))
    {
        // The running drift is left to finish; the normal range applies from the next target on.
        state.marketState = MarketState::Normal;
    }
    // A drift from 0.4 at time 100 to 0.8 at time 120 stands at 0.5 at time 105. Once time 120 is
    // reached, a new one is drawn here.
    if (state.timeOfLerpEnd <= now)
    {
        float minShift = def.normalMarketMinShift;
        float maxShift = def.normalMarketMaxShift;
        if (state.marketState == MarketState::Boom)
        {
            minShift = def.boomMinShift;
            maxShift = 1.0f;
        }
        else if (state.marketState == MarketState::Crash)
        {
            minShift = 0.0f;
            maxShift = def.crashMaxShift;
        }
        state.timeOfLerpStart = now;
        state.timeOfLerpEnd = now + DrawMarketValue(minDriftTime, maxDriftTime);
        // The old target becomes the new starting point, so a drift that has run its full time
        // passes into the next without a jump.
        state.shiftAtLerpStart = state.shiftAtLerpEnd;
        state.shiftAtLerpEnd = DrawMarketValue(minShift, maxShift);
    }
    // Data without drift times jumps straight to each new shift.
    state.shift = state.timeOfLerpEnd - state.timeOfLerpStart > 0.0001f
                      ? Math::InterpolateLinear(state.shiftAtLerpStart, state.timeOfLerpStart, state.shiftAtLerpEnd,
                                                state.timeOfLerpEnd, now)
                      : state.shiftAtLerpEnd;
}

// Buys up to the requested amount, limited by the buyer's credits. The goods come from other
// players' buckets first and from the market for the rest.
void Market::BuyResource(int playerIndex, ResourceType::Enum resource, float amount)
{
    ResourceState* const pState = FindState(resource);
    IPlayer* const pBuyer = GetMarketPlayer(m_Galaxy, playerIndex);
    if (pState == nullptr || pBuyer == nullptr)
    {
        return;
    }
    ASSERT_TEXT(!pBuyer->HasLost(),
                L"!galaxy->GetPlayerSystem().GetAnyPlayer(playerIndex)->GetIPlayerPtr()->HasLost()");
    ASSERT_TEXT(amount >= 0.0f, L"amount >= 0.f");
    // The negated comparison also catches a NaN, which fails every ordering test; an infinite
    // amount is turned away by the last condition.
    if (pBuyer->HasLost() || !(amount >= 0.0f) || !std::isfinite(amount))
    {
        return;
    }
    // Read once, before the shift moves, so the whole order has one price even if buckets fill
    // part of it.
    const float unitPrice = GetBuyPrice(resource, playerIndex).GetValue();
    const float credits = pBuyer->GetResourceAmount(ResourceType::Credits);
    // At a price of 4.5, an order of 100 costs 450; with 225 credits the cost is cut to 225 and
    // the next line gives 50 units. Credits below zero count as none.
    const float cost = std::min(unitPrice * amount, credits > 0.0f ? credits : 0.0f);
    // A price of zero cannot be divided by, so the full amount is handed over.
    const float bought = unitPrice > 0.0f ? cost / unitPrice : amount;
    pBuyer->AddResource(ResourceType::Credits, -cost, ResourceChangeContext::LostToStockMarketPurchase);
    pBuyer->AddResource(resource, bought, ResourceChangeContext::GainedFromStockMarketPurchase);
    // A computer player's purchase is entered in its build AI's spending, with the cost actually
    // paid rather than the one asked for.
    if (pBuyer->IsPlayerAIControlled())
    {
        pBuyer->GetBuildAI().AddSpending(
            resource == ResourceType::Metal ? BuildSpendingType::Metal : BuildSpendingType::Crystal, cost);
    }
    float remaining = bought;
    FillFromBuckets(playerIndex, resource, remaining);
    // Runs after the buckets, so just the part they could not supply presses on the shift.
    pState->shift = Math::Clamp(pState->shift + remaining, 0.0f, 1.0f);
    // The whole purchase counts towards a boom: of 50 bought with 30 from buckets, 20 go into the
    // shift and 50 into the net change.
    pState->netChange += bought;
}

// Takes goods from the cheapest offers first and pays their owners. On return the reference holds
// what no bucket could supply, which the caller needs for the shift.
void Market::FillFromBuckets(int buyerIndex, ResourceType::Enum resource, float& remaining)
{
    std::vector<IPlayer*> sellers;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        IPlayer* const pSeller = i != buyerIndex ? GetMarketPlayer(m_Galaxy, i) : nullptr;
        if (pSeller != nullptr && !pSeller->HasLost() && pSeller->GetMarketBucket().GetAmount(resource) > 0.0f)
        {
            sellers.push_back(pSeller);
        }
    }
    // Equal fractions keep the order of player index because the sort is stable, so ties are
    // settled the same way on every run.
    std::stable_sort(
        sellers.begin(), sellers.end(),
        [resource](const IPlayer* a, const IPlayer* b)
        { return a->GetMarketBucket().GetPricePerc(resource) < b->GetMarketBucket().GetPricePerc(resource); });
    for (IPlayer* pSeller : sellers)
    {
        if (remaining <= 0.0f)
        {
            break;
        }
        PlayerMarketBucket& bucket = pSeller->GetMarketBucket();
        // With 50 wanted and buckets of 30 and 40, the first gives 30, the second gives 20, and
        // the loop stops at 0 left.
        const float take = std::min(bucket.GetAmount(resource), remaining);
        // The seller is paid by its own fraction of the market prices, not by what the buyer paid.
        // The caller changes the shift afterwards, so all sellers in one purchase are priced at
        // the same shift.
        const float price = GetBucketPrice(resource, bucket.GetPricePerc(resource));
        bucket.ChangeAmount(resource, -take, false);
        pSeller->AddResource(ResourceType::Credits, price * take,
                             ResourceChangeContext::GainedFromStockMarketBucketPurchase);
        remaining -= take;
    }
}

void Market::SellResource(int playerIndex, ResourceType::Enum resource, float amount)
{
    ResourceState* const pState = FindState(resource);
    IPlayer* const pSeller = GetMarketPlayer(m_Galaxy, playerIndex);
    if (pState == nullptr || pSeller == nullptr)
    {
        return;
    }
    ASSERT_TEXT(!pSeller->HasLost(),
                L"!galaxy->GetPlayerSystem().GetAnyPlayer(playerIndex)->GetIPlayerPtr()->HasLost()");
    ASSERT_TEXT(amount >= 0.0f, L"amount >= 0.f");
    if (pSeller->HasLost() || !(amount >= 0.0f) || !std::isfinite(amount))
    {
        return;
    }
    const float stock = pSeller->GetResourceAmount(resource);
    // An order of 100 from a stock of 60 sells 60, and a stock below zero counts as none. Credits,
    // goods and net change below all use this limited amount.
    const float sold = std::min(amount, stock > 0.0f ? stock : 0.0f);
    pSeller->AddResource(ResourceType::Credits, GetSellPrice(resource).GetValue() * sold,
                         ResourceChangeContext::GainedFromStockMarketPurchase);
    pSeller->AddResource(resource, -sold, ResourceChangeContext::LostToStockMarketPurchase);
    pState->shift = Math::Clamp(pState->shift + sold, 0.0f, 1.0f);
    // Sales count downwards, against the purchases, and so lead towards a crash.
    pState->netChange -= sold;
}

// Answers -1 when no bucket holds any of the resource.
int Market::GetCheapestBucketSeller(ResourceType::Enum resource) const
{
    int best = -1;
    float bestPrice = 0.0f;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const IPlayer* const pPlayer = GetMarketPlayer(m_Galaxy, i);
        if (pPlayer == nullptr || pPlayer->GetMarketBucket().GetAmount(resource) == 0.0f)
        {
            continue;
        }
        const float price = GetBucketPrice(resource, pPlayer->GetMarketBucket().GetPricePerc(resource));
        // The strict comparison leaves a tie with the lower player index.
        if (best == -1 || price < bestPrice)
        {
            best = i;
            bestPrice = price;
        }
    }
    return best;
}

// Includes the bucket of whoever asks, while a purchase skips the buyer's own, so a player may be
// able to buy less from buckets than this total.
float Market::GetTotalBucketAmount(ResourceType::Enum resource) const
{
    float total = 0.0f;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const IPlayer* const pPlayer = GetMarketPlayer(m_Galaxy, i);
        if (pPlayer != nullptr && !pPlayer->HasLost())
        {
            total += pPlayer->GetMarketBucket().GetAmount(resource);
        }
    }
    return total;
}

void Market::Load(Archive& archive)
{
    archive.ReadBlock(L"metalState", m_Metal);
    archive.ReadBlock(L"crystalState", m_Crystal);
}

void Market::Save(Archive& archive) const
{
    archive.WriteBlock(L"metalState", m_Metal);
    archive.WriteBlock(L"crystalState", m_Crystal);
}

uint32_t Market::GetCheckSum() const
{
    return m_Crystal.GetCheckSum() + m_Metal.GetCheckSum();
}

void MarketStats::StartUp()
{
    // The old values may stay in the array, since a size of 0 puts them out of GetSample's reach.
    m_FirstSampleTime = 0.0f;
    m_Begin = 0;
    m_Size = 0;
}

void MarketStats::Update(const Market& market, int32_t tick)
{
    if (tick % SAMPLE_TICKS != 0)
    {
        return;
    }
    // The values are matched by position, metal before crystal, as in the members of StatValues.
    const StatValues sample = {market.GetShift(ResourceType::Metal), market.GetShift(ResourceType::Crystal)};
    if (m_Size < MAX_SAMPLES)
    {
        // While the ring is filling, the new sample goes just behind the newest one and the start
        // stays put.
        m_Samples[(m_Begin + m_Size) % MAX_SAMPLES] = sample;
        ++m_Size;
        return;
    }
    // When full, the newest sample takes the place of the oldest. With 4 places and the start at
    // 1, place 1 is overwritten and the start moves to 2, so the sample just written is now the
    // last.
    m_Samples[m_Begin] = sample;
    m_Begin = (m_Begin + 1) % MAX_SAMPLES;
    // The oldest sample is gone, so the time of the first one moves on by one sampling interval,
    // with 100 ticks to a unit of time.
    m_FirstSampleTime += static_cast<float>(SAMPLE_TICKS) / 100.0f;
}

// Index 0 is the oldest sample. In a full ring of 4 starting at 2, index 3 lands on place 1, the
// newest. A stat index of 0 picks metal and any other value crystal.
float MarketStats::GetSample(int sampleIndex, int statIndex) const
{
    ASSERT_TEXT(sampleIndex < m_Size, L"sampleIndex < sampledStats.Size()");
    if (sampleIndex < 0 || sampleIndex >= m_Size)
    {
        return 0.0f;
    }
    const StatValues& values = m_Samples[(m_Begin + sampleIndex) % MAX_SAMPLES];
    return statIndex == 0 ? values.metalShift : values.crystalShift;
}

namespace
{

// Lets one pair of values be read or written as an archive block. Both floats carry the same
// label, so their order alone tells metal from crystal.
class MarketStatValuesBlock : public Archivable
{
public:
    explicit MarketStatValuesBlock(MarketStats::StatValues& values) : m_Values(values) {}

    void Load(Archive& archive) override
    {
        archive.ReadFloat(L"marketStat", m_Values.metalShift);
        archive.ReadFloat(L"marketStat", m_Values.crystalShift);
    }
    void Save(Archive& archive) const override
    {
        archive.WriteFloat(L"marketStat", m_Values.metalShift);
        archive.WriteFloat(L"marketStat", m_Values.crystalShift);
    }

private:
    // A reference, so loading writes straight into the caller's values, which have to outlive the
    // block.
    MarketStats::StatValues& m_Values;
};

} // namespace

void MarketStats::Load(Archive& archive)
{
    archive.ReadFloat(L"firstSampleTime", m_FirstSampleTime);
    int32_t begin = 0;
    int32_t size = 0;
    int32_t maxSize = MAX_SAMPLES;
    archive.ReadInt(L"beginIndex", begin);
    archive.ReadInt(L"currentSize", size);
    archive.ReadInt(L"maxSize", maxSize);
    // Checked before the size is used, so the loop below stays within the array. A save made with
    // another capacity is refused as well.
    if (archive.HasFailed() || maxSize != MAX_SAMPLES || size < 0 || size > MAX_SAMPLES)
    {
        // The samples that follow cannot be placed: the save is broken.
        archive.SetFailed();
        return;
    }
    m_Begin = 0;
    m_Size = size;
    // The start index is read to keep its place in the saved layout but is not used.
    static_cast<void>(begin);
    for (int i = 0; i < size; ++i)
    {
        MarketStatValuesBlock block(m_Samples[i]);
        archive.ReadBlock(L"value", block);
    }
}

void MarketStats::Save(Archive& archive) const
{
    archive.WriteFloat(L"firstSampleTime", m_FirstSampleTime);
    // Written from the oldest, so the ring starts at 0 when read back.
    archive.WriteInt(L"beginIndex", 0);
    archive.WriteInt(L"currentSize", m_Size);
    archive.WriteInt(L"maxSize", MAX_SAMPLES);
    for (int i = 0; i < m_Size; ++i)
    {
        // A copy, because the block needs values it may change and the samples are const in here.
        StatValues values = m_Samples[(m_Begin + i) % MAX_SAMPLES];
        MarketStatValuesBlock block(values);
        archive.WriteBlock(L"value", block);
    }
}

} // namespace Yarv
