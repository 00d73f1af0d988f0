#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Deals with the market: the player's bucket, its price share, selling and buying.
namespace ChangeMarketAction
{
enum Enum : int32_t
{
    ChangeBucketAmount = 0,
    ChangeBucketPricePerc = 1,
    Sell = 2,
    Buy = 3,
};
} // namespace ChangeMarketAction

class ChangeMarketCommand : public Command
{
public:
    ChangeMarketCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerIndex;
        return true;
    }

    int32_t action = -1;
    int32_t playerIndex = -1;
    int32_t resource = -1;
    float value = 0.0f;
};

} // namespace Yarv
