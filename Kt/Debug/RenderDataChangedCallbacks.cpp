/*
 * Two callbacks that each reload one fixed set of render data, then post a HUD notice; the file
 * name only fills in the notice and does not select what is reloaded.
 */
#include "Kt/Debug/RenderDataChangedCallbacks.h"

#include "Engine/Core/Core.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/PlanetElevators.h"
#include "Kt/Window/Support/HUD.h"

#include <cwchar>

namespace Yarv
{

void PlanetElevatorsChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    // The old data is released before Load fills the same global object again.
    g_PlanetElevatorsData.Release();
    g_PlanetElevatorsData.Load(g_Core.GetNonDeterministicRandomStream());
    wchar_t notice[512];
    std::swprintf(notice, 512, L"PlanetElevators Reloaded: %ls", fileName);
    g_HUD.PostNotice(notice);
}

void PipCloudBrushChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    g_CameraSystem.ReloadPipCloudBrushes();
    wchar_t notice[512];
    std::swprintf(notice, 512, L"PipCloudBrush Reloaded: %ls", fileName);
    g_HUD.PostNotice(notice);
}

} // namespace Yarv
