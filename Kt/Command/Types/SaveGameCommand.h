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

    // The name comes from a peer and names a file: one that is not a bare file name (a separator,
    // a "." or ".." of its own, empty) fails the stream and the command is dropped.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    static bool IsBareFileName(const wchar_t* name);

    FixedString<260> fileName;
};

} // namespace Yarv
