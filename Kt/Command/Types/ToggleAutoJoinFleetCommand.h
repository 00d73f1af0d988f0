#pragma once

#include "Kt/Command/Types/EntityListSettingCommandBase.h"

namespace Yarv
{

// Switches whether the ships of a selection join fleets by themselves.
class ToggleAutoJoinFleetCommand : public EntityListSettingCommandBase
{
public:
    ToggleAutoJoinFleetCommand();

    void Execute(Galaxy* galaxy) override;
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;
};

} // namespace Yarv
