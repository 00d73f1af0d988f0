#include "Kt/Debug/ExplosionEffectsChangedCallback.h"

#include "Engine/Debug/Report.h"
#include "Kt/Render/Effect/ExplosionEffectSystem.h"

namespace Yarv
{

void ExplosionEffectsChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    g_ExplosionEffectSystem.Clear();
    g_ExplosionEffectSystem.Load();
    LOG(L"Explosion Effects Reloaded: %s\n", fileName);
}

} // namespace Yarv
