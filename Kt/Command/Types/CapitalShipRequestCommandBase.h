#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Entity/EntityDefName.h"

#include <cstdint>

namespace Yarv
{

// A capital ship request at a ship builder, queued or cancelled. Shared by the kinds that carry the same payload.
class CapitalShipRequestCommandBase : public Command
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Queues (the add kind) or cancels one request for the sender at the builder; a payload naming
    // another player as the requester is dropped.
    void Execute(Galaxy* galaxy) override;
    // The builder and the local player's stocks, supply and slots count the request until it executes.
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = requestingPlayerIndex;
        return true;
    }

    int32_t shipBuilderID = -1;
    int32_t requestingPlayerIndex = -1;
    EntityDefName capitalShipType;

protected:
    explicit CapitalShipRequestCommandBase(int32_t commandId) : Command(commandId) {}
};

} // namespace Yarv
