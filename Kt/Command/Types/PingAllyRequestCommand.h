#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Asks an ally to attack or defend a planet, or withdraws the request.
class PingAllyRequestCommand : public Command
{
public:
    PingAllyRequestCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = requesterPlayerID;
        return true;
    }

    // What the requester asks for; a withdrawal only reaches the requestee's computer player.
    static constexpr int32_t REQUEST_ATTACK = 0;
    static constexpr int32_t REQUEST_DEFEND = 1;
    static constexpr int32_t REQUEST_STOP = 2;

    int32_t requesteePlayerID = -1;
    int32_t requesterPlayerID = -1;
    int32_t requestType = -1;
    int32_t targetEntityID = -1;
};

} // namespace Yarv
