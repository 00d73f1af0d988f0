#pragma once

#include "Engine/DirectX/Window/VideoOptionList.h"

namespace Yarv
{

// The full-screen resolutions of the applied adapter and format at the refresh rate of the settings,
// from 1024 x 768 up ("%d x %d"); the one of the settings is selected, else the last.
class ResolutionList : public VideoOptionList
{
public:
    static constexpr int MIN_WIDTH = 1024;
    static constexpr int MIN_HEIGHT = 768;

    explicit ResolutionList(const D3D9& d3d9) : VideoOptionList(L"ResolutionList"), m_D3D9(d3d9) {}

    void Fill() override;
    bool HasSelectedResolution() const { return HasSelection(); }
    int GetSelectedWidth() const;
    int GetSelectedHeight() const;

private:
    const D3D9& m_D3D9;
};

} // namespace Yarv
