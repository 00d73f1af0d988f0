#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Orders for a list of ships that need nothing but the ships. Shared by the kinds that carry the same payload.
class ShipMoverListCommandBase : public Command
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    EntityIDList moverIDs;

protected:
    explicit ShipMoverListCommandBase(int32_t commandId) : Command(commandId) {}
};

} // namespace Yarv
