#include "Engine/Window/KeyboardEventInfo.h"

#include "Engine/Platform/Window.h"

namespace Yarv
{

bool KeyboardEventInfo::IsShiftDown() const
{
    return Platform::IsKeyDown(Platform::VirtualKey::SHIFT);
}

bool KeyboardEventInfo::IsControlDown() const
{
    return Platform::IsKeyDown(Platform::VirtualKey::CONTROL);
}

} // namespace Yarv
