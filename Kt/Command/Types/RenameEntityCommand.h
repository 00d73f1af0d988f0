#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Gives an entity a name of the player's choice.
class RenameEntityCommand : public Command
{
public:
    RenameEntityCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // The sender renames an entity it owns; any other is left alone.
    void Execute(Galaxy* galaxy) override;

    int32_t entityID = -1;
    FixedString<25> newName;
};

} // namespace Yarv
