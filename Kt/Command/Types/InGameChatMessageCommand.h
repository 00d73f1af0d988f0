#pragma once

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Kt/Command/Command.h"

#include <cstdint>

namespace Yarv
{

// A chat line in the game, shown to the players it is addressed to.
class InGameChatMessageCommand : public Command
{
public:
    // One flag per normal player index.
    using SendToPlayersArray = FixedArray<bool, 10>;

    InGameChatMessageCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Shown on the machines of the players it is addressed to.
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = fromPlayer;
        return true;
    }

    FixedString<200> message;
    int32_t fromPlayer = -1;
    SendToPlayersArray sendToPlayer;
    int32_t messageType = -1;
};

} // namespace Yarv
