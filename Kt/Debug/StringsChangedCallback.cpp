#include "Kt/Debug/StringsChangedCallback.h"

#include "Engine/String/StringSystem.h"

namespace Yarv
{

void StringsChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    g_StringSystem.Reload();
    // The front end has no texts of its own to refresh yet; the notice goes to the log.
    LOG(L"Strings Reloaded: %s\n", fileName);
}

} // namespace Yarv
