#pragma once

#include "Engine/Core/Core.h"
#include "Engine/Platform/Window.h"

namespace Yarv::CoreWindowRun
{

// One whole run of the engine in a window of the title and its fixed size, driven by the functor:
// set up, the message pump until the functor ends it, shut down. The backend stays selected. On the
// headless backend its frames are drawn on the null device all the same: the scripted hand picks and
// band-boxes through what the frames list.
inline void Run(Core::Functor& functor, const wchar_t* title, int width, int height)
{
    Platform::WindowHandle window = Platform::CreateMainWindow(title, width, height, Core::WindowProc);
    g_Core.SetFunctor(&functor);
    Core::SetupParameters parameters(true);
    parameters.m_IsFixedWindowSize = true;
    parameters.m_FixedWidth = width;
    parameters.m_FixedHeight = height;
    parameters.m_AreUnseenFramesDrawn = true;
    if (g_Core.Setup(parameters, window))
    {
        g_Core.RunMessagePump();
    }
    g_Core.Shutdown();
    g_Core.RemoveFunctor(&functor);
}

} // namespace Yarv::CoreWindowRun
