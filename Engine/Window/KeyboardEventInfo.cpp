/*
 * Answers the modifier queries from the platform's key state at the moment of the call, not from
 * any stored event.
 */
#include "Engine/Window/KeyboardEventInfo.h"

#include "Engine/Platform/Window.h"

namespace Yarv
{

bool KeyboardEventInfo::IsShiftDown()
{
    return Platform::IsKeyDown(Platform::VirtualKey::SHIFT);
}

bool KeyboardEventInfo::IsControlDown()
{
    return Platform::IsKeyDown(Platform::VirtualKey::CONTROL);
}

bool KeyboardEventInfo::IsAltDown()
{
    return Platform::IsKeyDown(Platform::VirtualKey::MENU);
}

} // namespace Yarv
