#pragma once

#include "Kt/Command/Types/EntityListSettingCommandBase.h"

namespace Yarv
{

// Steps the auto-attack range of a selection.
class ChangeAutoAttackRangeCommand : public EntityListSettingCommandBase
{
public:
    ChangeAutoAttackRangeCommand();

    void Execute(Galaxy* galaxy) override;
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;
};

} // namespace Yarv
