#include "Kt/Debug/BrushesChangedCallback.h"

#include "Engine/Debug/Report.h"
#include "Engine/Window/BrushSystem.h"
#include "Kt/Window/Support/HUD.h"

#include <cwchar>

namespace Yarv
{

void BrushesChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    // The list is rebuilt whenever the sets change; an index it outlived reloads nothing.
    if (m_BrushSetIndex < 0 || m_BrushSetIndex >= m_pBrushSystem->GetBrushSetCount())
    {
        return;
    }
    m_pBrushSystem->ReloadBrushSet(m_BrushSetIndex);
    wchar_t notice[512];
    std::swprintf(notice, 512, L"Brushes Reloaded: %ls", fileName);
    g_HUD.PostNotice(notice);
}

} // namespace Yarv
