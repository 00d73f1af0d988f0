#pragma once

#include "Engine/Platform/Window.h"

namespace Yarv
{

// Loads requested textures on a thread of its own and hands finished ones to the texture system.
class TextureBackgroundLoader
{
public:
    static void Start(Platform::WindowHandle window);
    static void Stop();
    // Main thread only.
    static void Collect();
    static bool IsRunning();
};

} // namespace Yarv
