#pragma once

#include "Engine/DirectX/Window/VideoOptionList.h"

namespace Yarv
{

// The refresh rates of the applied adapter and format at the full-screen size of the settings;
// the one of the settings is selected, else the last.
class RefreshRateList : public VideoOptionList
{
public:
    explicit RefreshRateList(const D3D9& d3d9) : VideoOptionList(L"RefreshRateList"), m_D3D9(d3d9) {}

    void Fill() override;
    bool HasSelectedRefreshRate() const { return HasSelection(); }
    int GetSelectedRefreshRate() const;

private:
    const D3D9& m_D3D9;
};

} // namespace Yarv
