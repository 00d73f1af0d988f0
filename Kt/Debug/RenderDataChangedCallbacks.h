#pragma once

#include "Engine/Debug/WatchedFiles.h"

namespace Yarv
{

// The planet elevators' data changed while the game runs: the car settings, the car animation and
// the car paths are read again (the paths from the render-only stream). The elevators standing on
// the planets keep their stations and take the new cars at the next frame.
class PlanetElevatorsChangedCallback : public WatchedFileChangedCallback
{
public:
    void OnFileChanged(const wchar_t* fileName) override;
};

// The pip clouds' ring layout changed while the game runs: every camera's icons read it again.
class PipCloudBrushChangedCallback : public WatchedFileChangedCallback
{
public:
    void OnFileChanged(const wchar_t* fileName) override;
};

} // namespace Yarv
