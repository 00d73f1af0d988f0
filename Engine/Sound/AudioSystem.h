#pragma once

#include "Engine/Core/StartableSystem.h"
#include "Engine/Platform/Window.h"

namespace Yarv
{

// Started by the core's start chain once the graphics device exists, stopped by its reverse chain.
class AudioSystem : public StartableSystem
{
public:
    bool Setup(Platform::WindowHandle window);
    void ShutDown();
};

extern AudioSystem g_AudioSystem;

} // namespace Yarv
