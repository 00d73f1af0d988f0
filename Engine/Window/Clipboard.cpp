/*
 * Passes text to and from the platform clipboard, turning null into empty text and ending a filled
 * buffer in 0.
 */
#include "Engine/Window/Clipboard.h"

#include "Engine/Platform/Window.h"

namespace Yarv
{

namespace Clipboard
{

void SetText(const wchar_t* text)
{
    Platform::SetClipboardText(text != nullptr ? text : L"");
}

void GetText(wchar_t* buffer, int size)
{
    if (size <= 0)
    {
        return;
    }
    Platform::GetClipboardText(buffer, size);
    buffer[size - 1] = 0;
}

} // namespace Clipboard

} // namespace Yarv
