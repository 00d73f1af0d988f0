/*
 * Declares the command that switches auto-attack for the listed entities, with its execution, its
 * local prediction and the prediction's removal.
 */
#pragma once

#include "Kt/Command/Types/EntityListSettingCommandBase.h"

namespace Yarv
{

// Switches auto-attack of a selection.
class ToggleAutoAttackCommand : public EntityListSettingCommandBase
{
public:
    ToggleAutoAttackCommand();

    void Execute(Galaxy* galaxy) override;
    void Predict(Galaxy* galaxy) override;
    void RevertPrediction(Galaxy* galaxy) override;
};

} // namespace Yarv
