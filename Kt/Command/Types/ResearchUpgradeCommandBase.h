#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Entity/EntityDefName.h"

#include <cstdint>

namespace Yarv
{

// A research subject level of a player, queued or cancelled. Shared by the kinds that carry the same payload.
class ResearchUpgradeCommandBase : public Command
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Buys (the add kind) or cancels one level of the sender's own subject; a payload naming
    // another player is dropped.
    void Execute(Galaxy* galaxy) override;
    // On the sending machine: the subject's queued levels and the local player's stocks show the
    // level bought (its price taken) or cancelled (its price given back) until the command executes.
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = playerIndex;
        return true;
    }

    int32_t playerIndex = -1;
    EntityDefName researchSubjectType;

protected:
    explicit ResearchUpgradeCommandBase(int32_t commandId) : Command(commandId) {}
};

} // namespace Yarv
