#pragma once

#include "Engine/Debug/WatchedFiles.h"

namespace Yarv
{

// The string file changed while the game runs: the table is read again, so that a writer sees
// the new texts at once.
class StringsChangedCallback : public WatchedFileChangedCallback
{
public:
    void OnFileChanged(const wchar_t* fileName) override;
};

} // namespace Yarv
