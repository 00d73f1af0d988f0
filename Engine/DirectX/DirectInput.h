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
    // The graphics device changed: the keyboard is taken again on the next input update.
    void MarkKeyboardForReacquisition() { m_IsKeyboardReacquisitionNeeded = true; }
    bool IsKeyboardReacquisitionNeeded() const { return m_IsKeyboardReacquisitionNeeded; }

private:
    bool m_IsKeyboardReacquisitionNeeded = false;
};

extern DirectInput g_DirectInput;

} // namespace Yarv
