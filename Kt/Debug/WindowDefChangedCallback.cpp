#include "Kt/Debug/WindowDefChangedCallback.h"

#include "Engine/Debug/Report.h"
#include "Engine/Window/WindowDefs.h"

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
    // Placeholder: the HUD's notice line shows this, with the HUD.
    LOG(L"Window Reloaded: %s\n", fileName);
}

} // namespace Yarv
