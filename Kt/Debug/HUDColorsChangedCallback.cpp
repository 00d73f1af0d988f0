#include "Kt/Debug/HUDColorsChangedCallback.h"

#include "Engine/Debug/Report.h"
#include "Kt/Window/Support/HUDColor.h"

namespace Yarv
{

void HUDColorsChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    g_HUDColor.Reload();
    // Placeholder: the notice goes to the chat window through HUD::PostNotice, with the chat window.
    LOG(L"Colors Reloaded: %s\n", fileName);
}

} // namespace Yarv
