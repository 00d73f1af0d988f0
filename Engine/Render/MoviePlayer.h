#pragma once

#include "Engine/DirectX/D3D9.h"

namespace Yarv
{

// Told once a movie has shown its last frame, on every update from then until the owner closes it.
class MoviePlayerCallback
{
public:
    virtual ~MoviePlayerCallback() = default;
    virtual void OnMovieFinished() = 0;
};

// Plays one movie at a time on the device. Registered for device changes after the start chain. A
// movie that cannot be opened is logged and leaves the player closed, which reads as finished: the
// owner's callback is told at the next update and the owner goes on at once.
class MoviePlayer : public D3D9DeviceChangeCallback
{
public:
    void Register(D3D9& d3d9);
    void ShutDown();
    bool IsRegistered() const { return m_pD3D9 != nullptr; }

    // False, after a line in the log, when the movie cannot be opened.
    bool Open(const wchar_t* path);
    void Close();
    bool IsOpen() const { return m_IsOpen; }
    bool IsFinished() const { return !m_IsOpen; }

    void SetCallback(MoviePlayerCallback* pCallback);
    void ClearCallback() { m_pCallback = nullptr; }
    MoviePlayerCallback* GetCallback() const { return m_pCallback; }

    // Once per drawn frame: draws the open movie and tells the callback when it has finished.
    void Update();

private:
    D3D9* m_pD3D9 = nullptr;
    MoviePlayerCallback* m_pCallback = nullptr;
    bool m_IsOpen = false;
};

} // namespace Yarv
