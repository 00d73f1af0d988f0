#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"

namespace Yarv
{

class Command;

// A list of commands in the order they execute: a host's turn on the wire and a clump in a record.
// Stored as "commandCount", then per command its "commandId", its "senderPlayerIndex" and its
// payload as the block "command".
//
// A vector owns its commands only where its owner says so (a clump, a received turn): DeleteAll
// deletes them. Loading reads from a peer or a record file: an unknown id or a count beyond
// MAX_COMMANDS fails the archive before anything is created for it, and what was read is deleted.
class CommandVector : public DynamicVector<Command*, 1>, public Archivable
{
public:
    // The commands of one turn: far more than all players together can give in a tenth of a second.
    static constexpr int MAX_COMMANDS = 4096;

    ~CommandVector() override = default;

    void DeleteAll();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

} // namespace Yarv
