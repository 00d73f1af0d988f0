#pragma once

#include "Engine/Math/Vector3.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Sets where a ship builder sends the ships it builds for a player.
class MoveToRallyPointCommand : public Command
{
public:
    MoveToRallyPointCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;
    bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const override
    {
        actingPlayerIndex = rallySettingPlayerIndex;
        return true;
    }

    int32_t shipBuilderID = -1;
    int32_t rallySettingPlayerIndex = -1;
    int32_t targetID = -1;
    bool useTargetOffset = false;
    Vector3 targetOffset;
};

} // namespace Yarv
