#pragma once

#include "Engine/Debug/WatchedFiles.h"

namespace Yarv
{

// The HUD colour table changed while the game runs: it is read again over the colours it had, so
// every window paints with the new colours from the next frame on.
class HUDColorsChangedCallback : public WatchedFileChangedCallback
{
public:
    void OnFileChanged(const wchar_t* fileName) override;
};

} // namespace Yarv
