#include "Engine/Render/MoviePlayer.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

void MoviePlayer::Register(D3D9& d3d9)
{
    m_pD3D9 = &d3d9;
    d3d9.AddDeviceChangeCallback(this);
}

void MoviePlayer::ShutDown()
{
    Close();
    if (m_pD3D9 != nullptr)
    {
        m_pD3D9->RemoveDeviceChangeCallback(this);
        m_pD3D9 = nullptr;
    }
}

bool MoviePlayer::Open(const wchar_t* path)
{
    Close();
    // Placeholder: a movie decoder behind Engine/Platform/ opens and decodes the file here. Without
    // one no movie opens, and the owner goes on as after a movie's last frame.
    LOG(L"Failed to open movie: %s\n", path != nullptr ? path : L"");
    return false;
}

void MoviePlayer::Close()
{
    m_IsOpen = false;
}

void MoviePlayer::SetCallback(MoviePlayerCallback* pCallback)
{
    ASSERT_TEXT(m_pCallback == nullptr, L"callback == NULL");
    m_pCallback = pCallback;
}

void MoviePlayer::Update()
{
    if (IsFinished() && m_pCallback != nullptr)
    {
        m_pCallback->OnMovieFinished();
    }
}

} // namespace Yarv
