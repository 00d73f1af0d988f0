#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

class IPlayer;

// Offers or withdraws an alliance type towards a player, or breaks off the pacts with it.
class RequestAllianceChangeCommand : public Command
{
public:
    RequestAllianceChangeCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Action 0 toggles the requester's offer of the type when the offer may change; action 1 breaks
    // off the pacts with the requestee when that is allowed. Acts only for the stamped sender.
    void Execute(Galaxy* galaxy) override;
    // The requester's machine shows the new offer state at once (action 0 only).
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = requesterPlayerIndex;
        return true;
    }

    int32_t action = -1;
    int32_t requesterPlayerIndex = -1;
    int32_t requesteePlayerIndex = -1;
    int32_t allianceType = -1;
    bool isOffering = false;

    static constexpr int32_t ACTION_CHANGE_OFFER = 0;
    static constexpr int32_t ACTION_BREAK_OFF = 1;

private:
    // The requester's player component, or null for a request that names nobody it may act for.
    IPlayer* GetRequester(Galaxy* galaxy) const;
};

} // namespace Yarv
