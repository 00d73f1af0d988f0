#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Offers or withdraws an alliance type towards a player, or breaks off the pacts with it.
class RequestAllianceChangeCommand : public Command
{
public:
    RequestAllianceChangeCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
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
};

} // namespace Yarv
