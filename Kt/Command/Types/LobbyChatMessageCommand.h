#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// A chat line in the lobby, relayed by the host to every machine.
class LobbyChatMessageCommand : public Command
{
public:
    LobbyChatMessageCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // The lobby window shows the message, when there is one.
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = sender;
        return true;
    }

    FixedString<200> message;
    int32_t sender = -1;
};

} // namespace Yarv
