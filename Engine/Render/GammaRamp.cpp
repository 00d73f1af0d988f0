/*
 * Turns the Gamma setting into a table of 16-bit levels and hands it to the device for all three
 * colour channels. StartUp subscribes to device and settings events, both of which lead to Apply;
 * ShutDown unsubscribes and may be called again without effect.
 */
#include "Engine/Render/GammaRamp.h"

#include "Engine/Debug/Report.h"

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

void GammaRamp::OnSettingChanged(int index)
{
    if (index == SettingIndex::Gamma)
    {
        Apply();
    }
}

void GammaRamp::OnCreateDevice()
{
    Apply();
}

void GammaRamp::Compute(float gamma, uint16_t* pLevels)
{
    // The factor is the step between levels: gamma 0.5 gives 256, so level 255 becomes 65280.
    // Gamma 1 gives 512, so level 128 would be 65536 and is clamped to 65535.
    const int factor = static_cast<int>(0.0f + (512.0f - 0.0f) * gamma);
    for (int i = 0; i < LEVEL_COUNT; ++i)
    {
        int value = i * factor;
        value = value < 0 ? 0 : (value > 65535 ? 65535 : value);
        pLevels[i] = static_cast<uint16_t>(value);
    }
}

void GammaRamp::Apply()
{
    if (m_pD3D9 == nullptr || m_pD3D9->GetDevice() == nullptr)
    {
        return;
    }
    uint16_t levels[LEVEL_COUNT];
    Compute(Settings::GetFloat(SettingIndex::Gamma), levels);
    if (!m_pD3D9->GetDevice()->SetGammaRamp(levels, levels, levels))
    {
        // Many displays (a virtual one, most compositing desktops) take no ramp: not a fault.
        static bool s_IsLogged = false;
        if (!s_IsLogged)
        {
            s_IsLogged = true;
            LOG(L"The display takes no gamma ramp; the Gamma setting has no effect here.\n");
        }
    }
}

} // namespace Yarv
