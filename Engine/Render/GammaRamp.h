#pragma once

#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"

#include <cstdint>

namespace Yarv
{

// The display's gamma from the "Gamma" setting (0.5 leaves the levels as they are, 1 doubles them,
// 0 makes every level black). Applied when the device is created and whenever the setting changes;
// it has no state of its own. Registered at the end of the engine's start chain.
class GammaRamp : public D3D9DeviceChangeCallback, public SettingsCallback
{
public:
    static constexpr int LEVEL_COUNT = 256;

    void StartUp(D3D9& d3d9);
    void ShutDown();
    bool IsStartedUp() const { return m_pD3D9 != nullptr; }

    void OnSettingChanged(int index) override;
    void OnCreateDevice() override;

    // The ramp of one channel for a gamma value (all three channels get the same).
    static void Compute(float gamma, uint16_t* pLevels);

private:
    void Apply();

    D3D9* m_pD3D9 = nullptr;
};

} // namespace Yarv
