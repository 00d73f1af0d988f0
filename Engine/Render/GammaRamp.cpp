#include "Engine/Render/GammaRamp.h"

namespace Yarv
{

void GammaRamp::StartUp(D3D9& d3d9)
{
    m_pD3D9 = &d3d9;
    d3d9.AddDeviceChangeCallback(this);
    Settings::AddCallback(this);
}

void GammaRamp::ShutDown()
{
    if (m_pD3D9 == nullptr)
    {
        return;
    }
    Settings::RemoveCallback(this);
    m_pD3D9->RemoveDeviceChangeCallback(this);
    m_pD3D9 = nullptr;
}

void GammaRamp::OnSettingChanged(int) {}

} // namespace Yarv
