#pragma once

#include "Engine/DirectX/Window/VideoOptionList.h"

namespace Yarv
{

// The multisample types of the applied device's combination up to four samples, leaving out those
// that conflict with the applied depth format. The row reached when the type of the settings comes
// up is selected (the last row added so far, even when that type itself was left out), else the
// last row.
class MultiSampleTypeList : public VideoOptionList
{
public:
    static constexpr int MAX_LISTED_TYPE = 4;

    explicit MultiSampleTypeList(const D3D9& d3d9) : VideoOptionList(L"MultiSampleTypeList"), m_D3D9(d3d9) {}

    void Fill() override;
    bool HasSelectedMultiSampleType() const { return HasSelection(); }
    int GetSelectedMultiSampleType() const;

private:
    const D3D9& m_D3D9;
};

} // namespace Yarv
