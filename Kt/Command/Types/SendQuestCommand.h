#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// A computer player sends a quest to another player.
class SendQuestCommand : public Command
{
public:
    SendQuestCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    UnbuiltPayloadBlock quest;
};

} // namespace Yarv
