#pragma once

#include "Kt/Command/Types/FrigateRequestCommandBase.h"

namespace Yarv
{

// Queues a frigate at a ship builder.
class AddFrigateRequestCommand : public FrigateRequestCommandBase
{
public:
    AddFrigateRequestCommand();
};

} // namespace Yarv
