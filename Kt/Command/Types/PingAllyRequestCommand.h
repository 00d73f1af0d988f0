#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// What a player asks an ally for with a ping; a withdrawal only reaches the ally's computer player.
namespace AllyPingRequest
{
enum Enum : int32_t
{
    Attack,
    Defend,
    Stop,
};
} // namespace AllyPingRequest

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

    int32_t requesteePlayerID = -1;
    int32_t requesterPlayerID = -1;
    int32_t requestType = -1;
    int32_t targetEntityID = -1;
};

} // namespace Yarv
