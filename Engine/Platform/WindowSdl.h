#pragma once

#include "Engine/Platform/Window.h"

union SDL_Event;

namespace Yarv::Platform::Sdl
{

// Turns one SDL event into the messages of the window it belongs to (keys also make their
// characters). Used by the SDL backend's poll, and by tests with synthetic events.
void TranslateEvent(const SDL_Event& event, WindowHandle window);

// The virtual key of an SDL key code, 0 for keys the game does not know.
int ToVirtualKey(int sdlKeyCode);

} // namespace Yarv::Platform::Sdl
