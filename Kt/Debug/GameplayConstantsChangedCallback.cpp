#include "Kt/Debug/GameplayConstantsChangedCallback.h"

#include "Kt/Core/GameplayConstantsSystem.h"

namespace Yarv
{

void GameplayConstantsChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    g_GameplayConstantsSystem.Reload();
    // The developer overlay that shows this notice does not exist yet; it goes to the log.
    LOG(L"Gameplay Constants Reloaded: %s\n", fileName);
}

} // namespace Yarv
