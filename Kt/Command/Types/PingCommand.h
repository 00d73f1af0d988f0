/*
 * Holds a ping: who makes it and which entity it marks.
 */
#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Marks an entity for the pinging player's friends.
class PingCommand : public Command
{
public:
    PingCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerID;
        return true;
    }

    // An index among the normal players, not an entity ID: Execute looks it up with
    // GetNormalPlayer.
    int32_t playerID = -1;
    int32_t entityID = -1;
};

} // namespace Yarv
