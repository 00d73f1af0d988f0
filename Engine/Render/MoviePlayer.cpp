#include "Engine/Render/MoviePlayer.h"

namespace Yarv
{

void MoviePlayer::Register(D3D9& d3d9)
{
    // Placeholder: movies play on the device from here, with the movie player's work.
    m_pD3D9 = &d3d9;
    d3d9.AddDeviceChangeCallback(this);
}

void MoviePlayer::ShutDown()
{
    if (m_pD3D9 != nullptr)
    {
        m_pD3D9->RemoveDeviceChangeCallback(this);
        m_pD3D9 = nullptr;
    }
}

} // namespace Yarv
