#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Command/Command.h"

namespace Yarv
{

// Every machine saves the game at the command's tick under the name the player gave.
class SaveGameCommand : public Command
{
public:
    SaveGameCommand();

    // The name comes from a peer and names a file: one that is not a bare file name (1 to 63
    // characters without separators, "..", colons or control characters) fails the stream and the
    // command is dropped.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Every machine saves the game under the name (none while a record plays back).
    void Execute(Galaxy* galaxy) override;

    static bool IsBareFileName(const wchar_t* name);

    FixedString<260> fileName;
};

} // namespace Yarv
