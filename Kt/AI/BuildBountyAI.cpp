/*
 * Raises the bounty on a human player when the pirates' waiting raid is aimed at the owner. A new
 * turn draws a number of bids; ProcessTurn then checks that a bid is possible, draws a target,
 * works out the amount and pays it through a command executed on the spot. The turn is held only
 * while the credits fall short of that amount; every other outcome passes it on. The bid count is
 * the planner's own state, so it is both saved and put in the checksum.
 */
#include "Kt/AI/BuildBountyAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Command/Types/ChangePlayerBountyCommand.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Player/PlayerSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Yarv
{

void BuildBountyAI::ResetBidCount()
{
    const IPlayer& player = GetPlayer();
    // A weight of 0 or less still gives one bid, which keeps the range of the draw from running
    // backwards.
    const int most =
        player.IsNormalPlayer() ? std::max(1, player.GetBuildWeight(BuildWeightKind::MaxBountyBidCount)) : 1;
    m_BidCount = g_Core.GetDeterministicRandomStream().GetInt(1, most);
}

bool BuildBountyAI::CanBid() const
{
    if (m_BidCount <= 0)
    {
        return false;
    }
    const IPlayer& player = GetPlayer();
    const Galaxy* const pGalaxy = player.GetOwner()->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return false;
    }
    const PirateRaidSystem& raids = pGalaxy->GetPirateRaidSystem();
    return raids.GetState() == PirateRaidState::WaitingToLaunch && raids.GetCurrentTargetPlayer() == player.GetOwner();
}

int BuildBountyAI::ChooseBountyTarget(float& bountyOnTarget) const
{
    bountyOnTarget = 0.0f;
    const IPlayer& player = GetPlayer();
    const PlayerSystem* const pPlayers = player.GetPlayerSystem();
    if (pPlayers == nullptr || player.HasLost())
    {
        return -1;
    }
    const bool areTeamsLocked = pPlayers->GetGameOptions().areTeamsLocked;
    // A player that is not a normal one has no setup slot read for it and is compared as team -1.
    const int ownTeam = player.IsNormalPlayer() ? pPlayers->GetPlayerSetupSlot(player.GetIndex()).teamIndex : -1;
    std::vector<std::pair<int, float>> candidates;
    float most = 0.0f;
    const AllPlayerSensorInfo::PlayerIndices discovered = player.GetSensorInfo().GetDiscoveredPlayerIndices();
    for (int i = 0; i < discovered.Size(); ++i)
    {
        const int index = discovered[i];
        const Entity* const pEntity = pPlayers->GetNormalPlayer(index);
        const IPlayer* const pOther = pEntity != nullptr ? pEntity->GetIPlayerPtr() : nullptr;
        if (pOther == nullptr || pOther->HasLost() || pOther->IsPlayerAIControlled() ||
            (areTeamsLocked && pPlayers->GetPlayerSetupSlot(index).teamIndex == ownTeam))
        {
            continue;
        }
        // The largest bounty is taken among the eligible players only, so a high bounty on an
        // excluded player doesn't narrow the choice.
        const float bounty = pPlayers->GetTotalBountyOnPlayer(index, UISimulationContext::Simulation);
        most = std::max(most, bounty);
        candidates.emplace_back(index, bounty);
    }
    std::vector<std::pair<int, float>> kept;
    for (const auto& candidate : candidates)
    {
        // The window is a quarter of the largest bounty, but at least 500. With 4000 as the
        // largest, 3000 and up stay; with 1000, 500 and up stay. The largest itself passes, so the
        // list ends up empty only when there were no candidates.
        if (most - candidate.second <= std::max(0.25f * most, 500.0f))
        {
            kept.push_back(candidate);
        }
    }
    if (kept.empty())
    {
        return -1;
    }
    const auto& chosen =
        kept[static_cast<size_t>(g_Core.GetDeterministicRandomStream().GetInt(0, static_cast<int>(kept.size()) - 1))];
    bountyOnTarget = chosen.second;
    return chosen.first;
}

float BuildBountyAI::GetBountyToPay(float bountyOnOwner, float bountyOnTarget, float credits, float step)
{
    const float gap = bountyOnOwner - bountyOnTarget;
    if (gap < 0.0f)
    {
        return 0.0f;
    }
    // With a step of 100, a gap of 250 costs 300. A gap of 40 costs 40 if the owner has 40
    // credits, else a full 100. Equal bounties leave a gap of 0, and an owner not in debt then
    // pays nothing.
    const float toPay = credits >= gap && step > gap ? gap : step * std::max(1.0f, std::ceil(gap / step));
    ASSERT_TEXT(toPay >= 0.0f, L"bountyToPay >= 0.f");
    return toPay;
}

float BuildBountyAI::GetBountyToPay(float bountyOnTarget) const
{
    const IPlayer& player = GetPlayer();
    const PlayerSystem* const pPlayers = player.GetPlayerSystem();
    const float onOwner = pPlayers != nullptr
                              ? pPlayers->GetTotalBountyOnPlayer(player.GetIndex(), UISimulationContext::Simulation)
                              : 0.0f;
    return GetBountyToPay(onOwner, bountyOnTarget, player.GetResourceAmount(ResourceType::Credits), GetBountyStep());
}

float BuildBountyAI::GetBountyStep()
{
    const float step = g_UserActionSystem.GetPressAmount(PressAmountKind::Bounty).GetIncrease(false);
    // The step is a divisor in GetBountyToPay, so it must be above zero.
    return step > 0.0f ? step : DEFAULT_BOUNTY_STEP;
}

bool BuildBountyAI::ProcessTurn()
{
    if (!CanBid())
    {
        return true;
    }
    float bountyOnTarget = 0.0f;
    const int target = ChooseBountyTarget(bountyOnTarget);
    if (target < 0)
    {
        return true;
    }
    const float toPay = GetBountyToPay(bountyOnTarget);
    if (toPay <= 0.0f)
    {
        return true;
    }
    // Funds are prepared before the credits are read, so the check below counts whatever this call
    // raised.
    m_BuildAI.PrepareFunds(Price(toPay, 0.0f, 0.0f));
    IPlayer& player = GetPlayer();
    if (player.GetResourceAmount(ResourceType::Credits) < toPay)
    {
        // Nothing is remembered while waiting: the next attempt draws the target again, so both
        // target and amount may differ.
        return false;
    }
    ChangePlayerBountyCommand command;
    command.playerChangingBounty = player.GetIndex();
    command.bountyPlayerIndex = target;
    command.delta = toPay;
    command.SetSenderPlayerIndex(player.GetIndex());
    command.Execute(player.GetOwner()->GetGalaxy());
    m_BuildAI.AddSpending(BuildSpendingType::Bounty, toPay);
    // A bid is used up only once it is paid. Bids left over keep CanBid true while the raid still
    // waits for this player, until the next turn start draws a new count.
    --m_BidCount;
    return true;
}

void BuildBountyAI::Load(Archive& archive)
{
    // The base class's part comes first, in the same order as Save writes it.
    BuildAIUpdater::Load(archive);
    archive.ReadInt(L"bidCount", m_BidCount);
}

void BuildBountyAI::Save(Archive& archive) const
{
    BuildAIUpdater::Save(archive);
    archive.WriteInt(L"bidCount", m_BidCount);
}

uint32_t BuildBountyAI::GetCheckSum() const
{
    return (CheckSum(BuildAIUpdater::GetCheckSum()) + CheckSum(m_BidCount)).GetBits();
}

std::wstring BuildBountyAI::GetDebugText() const
{
    // The longest text, with an eleven-character number, takes 31 characters including the
    // terminator.
    wchar_t line[64];
    std::swprintf(line, std::size(line), L"Bounty: BidCount: %d\n", m_BidCount);
    return line;
}

} // namespace Yarv
