#pragma once

#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"

namespace Yarv
{

// The display's gamma, from the Gamma setting; follows device changes and setting changes.
class GammaRamp : public D3D9DeviceChangeCallback, public SettingsCallback
{
public:
    void StartUp(D3D9& d3d9);
    void ShutDown();
    bool IsStartedUp() const { return m_pD3D9 != nullptr; }

    void OnSettingChanged(int index) override;

private:
    D3D9* m_pD3D9 = nullptr;
};

} // namespace Yarv
