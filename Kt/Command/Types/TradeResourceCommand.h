#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Gives an amount of a resource to another player.
class TradeResourceCommand : public Command
{
public:
    TradeResourceCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // The trader, who must be the sender, gives at most its stock of the resource to the tradee.
    void Execute(Galaxy* galaxy) override;
    // On the sending machine: the local player's stock shows the gift gone until the command executes.
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = traderPlayerIndex;
        return true;
    }

    int32_t traderPlayerIndex = -1;
    int32_t tradeePlayerIndex = -1;
    int32_t resource = -1;
    float delta = 0.0f;
};

} // namespace Yarv
