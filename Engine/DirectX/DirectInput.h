#pragma once

#include "Engine/Core/StartableSystem.h"
#include "Engine/Platform/Window.h"

namespace Yarv
{

// Started by the core's start chain once the graphics device exists, stopped by its reverse chain.
class DirectInput : public StartableSystem
{
public:
    bool Setup(Platform::WindowHandle window);
    void ShutDown();
    // Takes the keyboard, mouse and game pads again (the window became active).
    void Acquire();
};

extern DirectInput g_DirectInput;

} // namespace Yarv
