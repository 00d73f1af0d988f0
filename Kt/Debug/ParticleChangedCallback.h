#pragma once

#include "Engine/Debug/WatchedFiles.h"

namespace Yarv
{

// A particle effect's file changed while the game runs. No simulation may run the old definition
// while it is read again, so every effect is cleared and the particle simulations are made afresh
// first; the definition is then read in place, so every reference to it stays good.
class ParticleChangedCallback : public WatchedFileChangedCallback
{
public:
    void OnFileChanged(const wchar_t* fileName) override;
};

} // namespace Yarv
