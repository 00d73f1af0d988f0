/*
 * Rereads the global colour table when its watched file changes, then posts a HUD notice that
 * names the file.
 */
#include "Kt/Debug/HUDColorsChangedCallback.h"

#include "Engine/Debug/Report.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"

#include <cwchar>

namespace Yarv
{

void HUDColorsChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    g_HUDColor.Reload();
    wchar_t notice[512];
    std::swprintf(notice, 512, L"Colors Reloaded: %ls", fileName);
    g_HUD.PostNotice(notice);
}

} // namespace Yarv
