#include "Kt/Debug/BrushesChangedCallback.h"

#include "Engine/Debug/Report.h"
#include "Engine/Window/BrushSystem.h"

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
    // Placeholder: the HUD's notice line shows this, with the HUD.
    LOG(L"Brushes Reloaded: %s\n", fileName);
}

} // namespace Yarv
