#pragma once

#include "Kt/Command/Types/FrigateRequestCommandBase.h"

namespace Yarv
{

// Takes a queued frigate off a ship builder.
class RemoveFrigateRequestCommand : public FrigateRequestCommandBase
{
public:
    RemoveFrigateRequestCommand();
};

} // namespace Yarv
