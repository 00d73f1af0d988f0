#pragma once

namespace Yarv
{

// The system clipboard's text (through the platform layer: the desktop's clipboard in a window, an
// in-memory one headless).
namespace Clipboard
{
// An empty text empties the clipboard.
void SetText(const wchar_t* text);
// At most size - 1 characters and a terminating 0; the buffer is emptied when the clipboard holds
// no text.
void GetText(wchar_t* buffer, int size);
} // namespace Clipboard

} // namespace Yarv
