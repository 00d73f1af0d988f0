#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Raises the bounty on another player.
class ChangePlayerBountyCommand : public Command
{
public:
    ChangePlayerBountyCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // The placer, who must be the sender, pays at most its credits into its bounty on the other.
    void Execute(Galaxy* galaxy) override;
    // On the sending machine: the local player's credits and its bounty on the other player show
    // the payment until the command executes.
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerChangingBounty;
        return true;
    }

    int32_t playerChangingBounty = -1;
    int32_t bountyPlayerIndex = -1;
    float delta = 0.0f;
};

} // namespace Yarv
