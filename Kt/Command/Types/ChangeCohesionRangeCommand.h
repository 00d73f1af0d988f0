#pragma once

#include "Kt/Command/Types/EntityListSettingCommandBase.h"

namespace Yarv
{

// Steps the cohesion range of the fleets of a selection.
class ChangeCohesionRangeCommand : public EntityListSettingCommandBase
{
public:
    ChangeCohesionRangeCommand();

    void Execute(Galaxy* galaxy) override;
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;
};

} // namespace Yarv
