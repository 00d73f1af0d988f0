#include "Kt/Debug/WindowDefChangedCallback.h"

#include "Engine/Debug/Report.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Window/Support/HUD.h"

#include <cwchar>

namespace Yarv
{

void WindowDefChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    // Entries are addressed by position: one unregistered since the list was built reloads nothing.
    if (m_FileIndex < 0 || m_FileIndex >= m_pDefs->GetFileCount())
    {
        return;
    }
    m_pDefs->ReloadFile(m_FileIndex);
    wchar_t notice[512];
    std::swprintf(notice, 512, L"Window Reloaded: %ls", fileName);
    g_HUD.PostNotice(notice);
}

} // namespace Yarv
