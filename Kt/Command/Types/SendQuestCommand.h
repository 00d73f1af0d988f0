#pragma once

#include "Kt/AI/QuestManager.h"
#include "Kt/Command/Command.h"

#include <cstdint>

namespace Yarv
{

// A player sends another player a quest on its own terms; the sender pays the reward up front and
// has it back when the quest fails.
class SendQuestCommand : public Command
{
public:
    // The longest a player-created quest may run, and the most kills it may ask.
    static constexpr float MAX_DURATION = 3600.0f;
    static constexpr float MAX_KILL_VALUE = 1000.0f;

    SendQuestCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = quest.senderIndex;
        return true;
    }

    QuestInfo quest;
};

} // namespace Yarv
