#pragma once

#include "Engine/DirectX/D3D9.h"

namespace Yarv
{

// Plays movies on the device. Registered for device changes after the start chain.
class MoviePlayer : public D3D9DeviceChangeCallback
{
public:
    void Register(D3D9& d3d9);
    void ShutDown();
    bool IsRegistered() const { return m_pD3D9 != nullptr; }

private:
    D3D9* m_pD3D9 = nullptr;
};

} // namespace Yarv
