#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Deals with the market: the player's bucket, its price share, selling and buying.
class ChangeMarketCommand : public Command
{
public:
    ChangeMarketCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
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
