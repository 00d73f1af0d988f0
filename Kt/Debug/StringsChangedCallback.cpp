#include "Kt/Debug/StringsChangedCallback.h"

#include "Engine/String/StringSystem.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

namespace Yarv
{

void StringsChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    g_StringSystem.Reload();
    // The cached card lines hold the old table's texts.
    InfoCardStringInfo::ClearCache();
    // The front end has no texts of its own to refresh yet; the notice goes to the log.
    LOG(L"Strings Reloaded: %s\n", fileName);
}

} // namespace Yarv
