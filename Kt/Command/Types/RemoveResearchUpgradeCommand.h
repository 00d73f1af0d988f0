#pragma once

#include "Kt/Command/Types/ResearchUpgradeCommandBase.h"

namespace Yarv
{

// Cancels the last queued level of a research subject.
class RemoveResearchUpgradeCommand : public ResearchUpgradeCommandBase
{
public:
    RemoveResearchUpgradeCommand();
};

} // namespace Yarv
