#pragma once

#include "Kt/Command/Types/EntityListSettingCommandBase.h"

namespace Yarv
{

// Switches auto-attack of a selection.
class ToggleAutoAttackCommand : public EntityListSettingCommandBase
{
public:
    ToggleAutoAttackCommand();
};

} // namespace Yarv
