#pragma once

#include "Kt/AI/BuildAIUpdater.h"

#include <cstdint>
#include <string>

namespace Yarv
{

// The planner through which a computer player that the pirates have chosen as their next target
// raises the bounty on a human player, so that the bounty on that player at least matches its own.
class BuildBountyAI : public BuildAIUpdater
{
public:
    // The step of the bounty the shipped pirate screen raises with one press, for a game whose
    // layout could not be read.
    static constexpr float DEFAULT_BOUNTY_STEP = 100.0f;

    explicit BuildBountyAI(BuildAI& buildAI) : BuildAIUpdater(buildAI) {}

    void Update() override {}
    bool HasPriorityRequest() const override { return CanBid(); }
    bool ProcessTurn() override;
    void OnTurnStart() override { ResetBidCount(); }
    uint32_t GetCheckSum() const override;
    std::wstring GetDebugText() const override;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Draws the bids this turn may place: 1 up to the style's weight (1 for a faction).
    void ResetBidCount();
    // Bids are left, and the pirates' raid waits to launch at this player.
    bool CanBid() const;
    // A human player the owner has met (not a teammate when teams are locked, not beaten) whose
    // bounty is close to the largest among them, drawn at random; -1 when none. The bounty on it is
    // given back.
    int ChooseBountyTarget(float& bountyOnTarget) const;
    float GetBountyToPay(float bountyOnTarget) const;
    // What closes the gap between the bounty on the owner and on the target: the gap itself when the
    // owner can pay it and it is less than a step, else whole steps (at least one); 0 when the target
    // carries more already.
    static float GetBountyToPay(float bountyOnOwner, float bountyOnTarget, float credits, float step);
    int GetBidCount() const { return m_BidCount; }
    // Bounty is paid in steps of one press of the pirate screen's change-bounty button (its
    // "changeBountyButtonPressAmount" without Shift), as a player raises it.
    static float GetBountyStep();

private:
    int32_t m_BidCount = 0;
};

} // namespace Yarv
