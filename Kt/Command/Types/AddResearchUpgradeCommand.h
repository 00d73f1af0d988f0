#pragma once

#include "Kt/Command/Types/ResearchUpgradeCommandBase.h"

namespace Yarv
{

// Buys the next level of a research subject.
class AddResearchUpgradeCommand : public ResearchUpgradeCommandBase
{
public:
    AddResearchUpgradeCommand();
};

} // namespace Yarv
