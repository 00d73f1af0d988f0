#pragma once

#include "Engine/Debug/WatchedFiles.h"

namespace Yarv
{

// The gameplay constants file changed while the game runs: the constants are read again, so that a
// designer sees a tuning change at once. Values only change between two updates, on the main thread.
class GameplayConstantsChangedCallback : public WatchedFileChangedCallback
{
public:
    void OnFileChanged(const wchar_t* fileName) override;
};

} // namespace Yarv
