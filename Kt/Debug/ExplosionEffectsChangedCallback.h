#pragma once

#include "Engine/Debug/WatchedFiles.h"

namespace Yarv
{

// The explosion data changed while the game runs: the groups are cleared and read again. Explosions
// keep the alternative they drew; their definitions are looked up anew in the new generation.
class ExplosionEffectsChangedCallback : public WatchedFileChangedCallback
{
public:
    void OnFileChanged(const wchar_t* fileName) override;
};

} // namespace Yarv
