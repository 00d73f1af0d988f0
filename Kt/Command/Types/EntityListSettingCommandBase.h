#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

// A standing setting switched on a selection, the new value taken from its first entity. Shared by the kinds that carry
// the same payload.
class EntityListSettingCommandBase : public Command
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The listed live entities: for the execution only the sender's own, for the prediction (this
    // machine's own command) all of them, in list order.
    std::vector<Entity*> GatherListedEntities(Galaxy& galaxy, bool isExecuting) const;

    EntityIDList entityIDs;

protected:
    explicit EntityListSettingCommandBase(int32_t commandId) : Command(commandId) {}
};

} // namespace Yarv
